/*
 * Stores pictures as sheets of equal patterns, repacks them into textures and finds them again by
 * name or index. AddImage checks the sizes, copies the patterns with gaps between them into one or
 * more pieces, uploads each and then enters the picture in the list and the name index.
 * PatternSource reverses that layout, turning a pattern number into a texture and a rectangle, so
 * the two must agree on gutter and columns. Without a canvas no pieces exist and rectangles refer
 * to the original sheet.
 */
#include "platform/image_list.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/canvas.h"
#include "platform/diagnostics.h"

namespace orvane::platform {
namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Hashing and comparison without regard to ASCII case, usable with a string_view key so that a lookup
// builds no string.
struct CaseInsensitiveHash {
  using is_transparent = void;
  // Letters are lowered before mixing because names that compare equal must hash equal; otherwise
  // a lookup would search the wrong bucket.
  size_t operator()(std::string_view text) const {
    size_t hash = 1469598103934665603ull;
    for (char c : text) hash = (hash ^ static_cast<unsigned char>(LowerAscii(c))) * 1099511628211ull;
    return hash;
  }
};
// Lookup by string_view needs is_transparent on both the hash and this comparison. The size test
// comes first, since std::equal reads as many characters of b as a has.
struct CaseInsensitiveEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
  }
};

// Large enough for any picture of the game, small enough that width * height * 4 stays far from overflow.
constexpr int32_t kMaxSheetSide = 32768;

std::string SizeText(int32_t width, int32_t height) { return std::to_string(width) + "x" + std::to_string(height); }

}  // namespace

// Keys are copies in their original spelling; case is ignored by the hash and comparison.
// missingLogged holds the names Find has already reported.
struct TImageList::Index {
  std::unordered_map<std::string, int32_t, CaseInsensitiveHash, CaseInsensitiveEqual> byName;
  std::unordered_set<std::string, CaseInsensitiveHash, CaseInsensitiveEqual> missingLogged;
};

bool TImage::PatternSource(int32_t pattern, const Texture*& texture, TRect& rect) const {
  texture = nullptr;
  if (pattern < 0 || pattern >= FPatternCount) {
    // Logged once per picture, because a wrong frame number would otherwise fill the log on every
    // draw. The flag is mutable so that this const method can set it.
    if (!FPatternRangeLogged) {
      ReportLine("Picture \"" + FName + "\" has no pattern " + std::to_string(pattern) + " (it has " +
                 std::to_string(FPatternCount) + ")");
      FPatternRangeLogged = true;
    }
    return false;
  }
  if (FPieces.empty()) {
    // Sizes only: the pattern's place in the sheet it came from.
    const int32_t column = pattern % FColumns;
    const int32_t row = pattern / FColumns;
    // No gutter here: with 4 columns of 32x32, pattern 6 is column 2, row 1 and gives {64, 32, 96,
    // 64}.
    rect = TRect{column * FPatternWidth, row * FPatternHeight, (column + 1) * FPatternWidth,
                 (row + 1) * FPatternHeight};
    return true;
  }
  for (const Piece& piece : FPieces) {
    // Pieces hold consecutive runs of patterns, so a local number outside 0..patternCount-1 means
    // the pattern lies in another piece.
    const int32_t local = pattern - piece.firstPattern;
    if (local < 0 || local >= piece.patternCount) continue;
    const int32_t column = local % piece.columns;
    const int32_t row = local / piece.columns;
    // Each cell is a pattern plus its gutter: pattern 6 in a piece of 4 columns of 32x32 starts at
    // 2*34 = 68, 1*34 = 34. The rectangle leaves the gutter out.
    const int32_t left = column * (FPatternWidth + kGutter);
    const int32_t top = row * (FPatternHeight + kGutter);
    texture = piece.texture.get();
    rect = TRect{left, top, left + FPatternWidth, top + FPatternHeight};
    return true;
  }
  // AddImage's pieces cover every pattern up to FPatternCount, so a picture it built returns
  // inside the loop.
  return false;
}

// A split picture has further textures, so patterns beyond the first piece need PatternSource.
const Texture* TImage::FirstTexture() const { return FPieces.empty() ? nullptr : FPieces.front().texture.get(); }

TImageList::TImageList(Canvas* canvas) : FCanvas(canvas), FIndex(std::make_unique<Index>()) {}
// Defined here because Index is incomplete in the header, and unique_ptr needs the full type to
// delete it.
TImageList::~TImageList() = default;

// The picture stays local until everything has succeeded, so a refusal leaves the list and its
// indices unchanged. A repeated name is still added, but is reachable through Item and the
// returned pointer, not by name.
TImage* TImageList::AddImage(std::string_view name, const uint8_t* rgba, int32_t width, int32_t height,
                             int32_t patternWidth, int32_t patternHeight, int32_t patternCount) {
  auto refuse = [&](const std::string& why) -> TImage* {
    ReportLine("Picture \"" + std::string(name) + "\" refused: " + why);
    return nullptr;
  };
  if (rgba == nullptr) return refuse("no pixels");
  if (width <= 0 || height <= 0 || width > kMaxSheetSide || height > kMaxSheetSide)
    return refuse("sheet size " + SizeText(width, height));
  if (patternWidth <= 0 || patternHeight <= 0 || patternWidth > width || patternHeight > height)
    return refuse("pattern size " + SizeText(patternWidth, patternHeight) + " in a sheet of " +
                  SizeText(width, height));
  // Integer division drops a partial column or row: a sheet 100 wide with patterns of 32 has 3
  // columns, and its last 4 pixels are not used.
  const int32_t columns = width / patternWidth;
  const int32_t rows = height / patternHeight;
  // With both sides capped at 32768, columns * rows is at most 2^30 even for 1x1 patterns and fits
  // int32_t.
  if (patternCount <= 0 || patternCount > columns * rows)
    return refuse(std::to_string(patternCount) + " patterns of " + SizeText(patternWidth, patternHeight) +
                  " in a sheet of " + SizeText(width, height));

  auto image = std::make_unique<TImage>();
  image->FName = std::string(name);
  image->FPatternWidth = patternWidth;
  image->FPatternHeight = patternHeight;
  image->FPatternCount = patternCount;
  image->FSheetWidth = width;
  image->FSheetHeight = height;
  image->FColumns = columns;

  if (FCanvas != nullptr) {
    constexpr int32_t gutter = TImage::kGutter;
    const int32_t limit = FCanvas->MaxTextureSize();
    // Gutters lie between cells, not after the last: 4 cells of 32 need 4*34 - 2 = 134 pixels.
    auto side = [](int32_t cells, int32_t size) { return cells * (size + gutter) - gutter; };
    // The sheet's own layout when it fits one texture; otherwise as many whole patterns per texture as fit.
    int32_t pieceColumns = std::min(columns, patternCount);
    int32_t perPiece = patternCount;
    // Rounds up: 10 patterns in 4 columns take (10 + 3) / 4 = 3 rows.
    const int32_t sheetRows = (patternCount + pieceColumns - 1) / pieceColumns;
    if (side(pieceColumns, patternWidth) > limit || side(sheetRows, patternHeight) > limit) {
      // Solves side() <= limit for the number of cells. With a limit of 2048 and patterns of 300,
      // 2050 / 302 = 6 cells take 1810 pixels, while 7 would need 2112.
      pieceColumns = (limit + gutter) / (patternWidth + gutter);
      const int32_t pieceRows = (limit + gutter) / (patternHeight + gutter);
      if (pieceColumns < 1 || pieceRows < 1)
        return refuse("pattern size " + SizeText(patternWidth, patternHeight) + " exceeds the texture limit " +
                      std::to_string(limit));
      perPiece = pieceColumns * pieceRows;
    }
    std::vector<uint8_t> staging;
    for (int32_t first = 0; first < patternCount; first += perPiece) {
      const int32_t count = std::min(perPiece, patternCount - first);
      // The last piece may be narrower: 40 patterns at 36 per piece leave 4, placed in one row of
      // 4 columns. Each Piece therefore records its own column count.
      const int32_t pieceCols = std::min(pieceColumns, count);
      const int32_t pieceRows = (count + pieceCols - 1) / pieceCols;
      const int32_t textureWidth = side(pieceCols, patternWidth);
      const int32_t textureHeight = side(pieceRows, patternHeight);
      // Zero fill makes gutters and unused cells transparent, and clears what the previous piece
      // left in the reused buffer.
      staging.assign(static_cast<size_t>(textureWidth) * static_cast<size_t>(textureHeight) * 4, 0);
      for (int32_t local = 0; local < count; ++local) {
        const int32_t pattern = first + local;
        // The source position counts in the whole sheet's columns by the global number, the target
        // in this piece's columns by the local one. Mixing them would scramble the frames of a
        // split sheet.
        const size_t sourceX = static_cast<size_t>(pattern % columns) * static_cast<size_t>(patternWidth);
        const size_t sourceY = static_cast<size_t>(pattern / columns) * static_cast<size_t>(patternHeight);
        const size_t targetX = static_cast<size_t>(local % pieceCols) * static_cast<size_t>(patternWidth + gutter);
        const size_t targetY = static_cast<size_t>(local / pieceCols) * static_cast<size_t>(patternHeight + gutter);
        // Copied row by row because sheet and texture have different row lengths.
        for (int32_t y = 0; y < patternHeight; ++y) {
          const uint8_t* source = rgba + ((sourceY + static_cast<size_t>(y)) * static_cast<size_t>(width) + sourceX) * 4;
          uint8_t* target =
              staging.data() + ((targetY + static_cast<size_t>(y)) * static_cast<size_t>(textureWidth) + targetX) * 4;
          std::memcpy(target, source, static_cast<size_t>(patternWidth) * 4);
        }
      }
      std::unique_ptr<Texture> texture =
          FCanvas->CreateTexture(staging.data(), textureWidth, textureHeight, textureWidth * 4);
      // Returning here destroys the unfinished picture along with the textures already made for
      // it.
      if (!texture) return refuse("texture " + SizeText(textureWidth, textureHeight) + " not created");
      image->FPieces.push_back(TImage::Piece{std::move(texture), first, count, pieceCols});
    }
  }

  // Taken before push_back, so it is the position the new picture gets.
  const int32_t index = Count();
  FImages.push_back(std::move(image));
  FIndex->byName.emplace(FImages.back()->FName, index);  // keeps the first picture of a name
  return FImages.back().get();
}

// Unlike IndexOf, a miss here is logged. Spellings differing in ASCII case count as one name, so
// "A.image" and "a.image" give a single line.
TImage* TImageList::Find(std::string_view name) const {
  const int32_t index = IndexOf(name);
  if (index >= 0) return FImages[static_cast<size_t>(index)].get();
  if (FIndex->missingLogged.find(name) == FIndex->missingLogged.end()) {
    FIndex->missingLogged.emplace(name);
    ReportLine("Picture \"" + std::string(name) + "\" not found");
  }
  return nullptr;
}

int32_t TImageList::IndexOf(std::string_view name) const {
  const auto found = FIndex->byName.find(name);
  return found == FIndex->byName.end() ? -1 : found->second;
}

// An index out of range gives nullptr without a log line, so -1 from IndexOf can be passed
// straight in.
TImage* TImageList::Item(int32_t index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return FImages[static_cast<size_t>(index)].get();
}

}  // namespace orvane::platform
