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
    if (!FPatternRangeLogged) {
      ReportLine("Picture \"" + FName + "\" has no pattern " + std::to_string(pattern) + " (it has " +
                 std::to_string(FPatternCount) + ")");
      FPatternRangeLogged = true;
    }
    return false;
  }
  if (FPlaces.empty()) {
    // Sizes only: the pattern's place in the sheet it came from.
    const int32_t column = pattern % FColumns;
    const int32_t row = pattern / FColumns;
    rect = TRect{column * FPatternWidth, row * FPatternHeight, (column + 1) * FPatternWidth,
                 (row + 1) * FPatternHeight};
    return true;
  }
  const Place& place = FPlaces[static_cast<size_t>(pattern)];
  texture = FTextures[static_cast<size_t>(place.texture)].get();
  rect = place.rect;
  return true;
}

const Texture* TImage::FirstTexture() const { return FTextures.empty() ? nullptr : FTextures.front().get(); }

namespace {

// The sides of a pattern that lie on the border of its texture in the sheet's plain layout (the sheet's
// own columns when it fits one texture, else as many whole patterns per texture as fit, a gutter of
// kGutter transparent pixels between neighbours). There the texture clamps and filtering repeats the
// pattern's outer pixels; every other side fades into the gutter.
struct TBorderSides {
  bool Left = false;
  bool Top = false;
  bool Right = false;
  bool Bottom = false;
};

constexpr int32_t kGutter = 2;
// Each pattern's own share of the gutter: filtering never reads more than one pixel past a pattern.
constexpr int32_t kApron = 1;

// False when not even one pattern fits the texture limit.
bool PlainLayoutSides(int32_t columns, int32_t patternCount, int32_t patternWidth, int32_t patternHeight,
                      int32_t limit, std::vector<TBorderSides>& sides) {
  auto side = [](int64_t cells, int64_t size) { return cells * (size + kGutter) - kGutter; };
  int32_t pieceColumns = std::min(columns, patternCount);
  int32_t perPiece = patternCount;
  const int32_t sheetRows = (patternCount + pieceColumns - 1) / pieceColumns;
  if (side(pieceColumns, patternWidth) > limit || side(sheetRows, patternHeight) > limit) {
    pieceColumns = (limit + kGutter) / (patternWidth + kGutter);
    const int32_t pieceRows = (limit + kGutter) / (patternHeight + kGutter);
    if (pieceColumns < 1 || pieceRows < 1) return false;
    perPiece = pieceColumns * pieceRows;
  }
  sides.assign(static_cast<size_t>(patternCount), TBorderSides{});
  for (int32_t first = 0; first < patternCount; first += perPiece) {
    const int32_t count = std::min(perPiece, patternCount - first);
    const int32_t pieceCols = std::min(pieceColumns, count);
    const int32_t pieceRows = (count + pieceCols - 1) / pieceCols;
    for (int32_t local = 0; local < count; ++local) {
      const int32_t column = local % pieceCols;
      const int32_t row = local / pieceCols;
      sides[static_cast<size_t>(first + local)] =
          TBorderSides{column == 0, row == 0, column == pieceCols - 1, row == pieceRows - 1};
    }
  }
  return true;
}

// A pattern with its apron, (width + 2) x (height + 2) pixels: a clamped side repeats the pattern's
// outer pixels, a side facing the gutter is transparent.
void BuildCell(const uint8_t* rgba, int32_t sheetWidth, int32_t sourceX, int32_t sourceY, int32_t width,
               int32_t height, const TBorderSides& sides, uint8_t* cell) {
  const size_t cellRow = static_cast<size_t>(width + 2 * kApron) * 4;
  const size_t patternRow = static_cast<size_t>(width) * 4;
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* target = cell + static_cast<size_t>(y + kApron) * cellRow;
    const uint8_t* source =
        rgba + ((static_cast<size_t>(sourceY) + static_cast<size_t>(y)) * static_cast<size_t>(sheetWidth) +
                static_cast<size_t>(sourceX)) * 4;
    std::memcpy(target + 4, source, patternRow);
    if (sides.Left)
      std::memcpy(target, source, 4);
    else
      std::memset(target, 0, 4);
    if (sides.Right)
      std::memcpy(target + 4 + patternRow, source + patternRow - 4, 4);
    else
      std::memset(target + 4 + patternRow, 0, 4);
  }
  uint8_t* top = cell;
  uint8_t* bottom = cell + static_cast<size_t>(height + kApron) * cellRow;
  if (sides.Top)
    std::memcpy(top, top + cellRow, cellRow);
  else
    std::memset(top, 0, cellRow);
  if (sides.Bottom)
    std::memcpy(bottom, bottom - cellRow, cellRow);
  else
    std::memset(bottom, 0, cellRow);
}

uint64_t HashBytes(const uint8_t* bytes, size_t count) {
  uint64_t hash = 0x9E3779B97F4A7C15ull ^ count;
  size_t at = 0;
  for (; at + 8 <= count; at += 8) {
    uint64_t word;
    std::memcpy(&word, bytes + at, 8);
    hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 32;
  }
  for (; at < count; ++at) hash = (hash ^ bytes[at]) * 0x100000001B3ull;
  return hash;
}

// The part of a cell that a texture of its own holds, in cell pixels: a repeated side of the apron is
// dropped, since the texture's clamp repeats the pattern's outer pixels the same way.
TRect OwnTextureRegion(int32_t cellWidth, int32_t cellHeight, const TBorderSides& sides) {
  return TRect{sides.Left ? kApron : 0, sides.Top ? kApron : 0, cellWidth - (sides.Right ? kApron : 0),
               cellHeight - (sides.Bottom ? kApron : 0)};
}

// Columns of the smallest grid of `count` cells that fits one texture of `limit` pixels a side; 0 when
// none does. Every cell carries its own apron, so the grid's shape changes nothing that is drawn.
int32_t GridColumns(int32_t count, int32_t cellWidth, int32_t cellHeight, int32_t limit) {
  int32_t best = 0;
  int64_t bestArea = 0;
  const int32_t widest = std::min(count, limit / cellWidth);
  for (int32_t columns = 1; columns <= widest; ++columns) {
    const int64_t rows = (count + columns - 1) / columns;
    if (rows * cellHeight > limit) continue;
    const int64_t area = int64_t{columns} * cellWidth * rows * cellHeight;
    if (best == 0 || area < bestArea) {
      best = columns;
      bestArea = area;
    }
  }
  return best;
}

}  // namespace

TImageList::TImageList(Canvas* canvas) : FCanvas(canvas), FIndex(std::make_unique<Index>()) {}
// Defined here because Index is incomplete in the header, and unique_ptr needs the full type to
// delete it.
TImageList::~TImageList() = default;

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
  const int32_t columns = width / patternWidth;
  const int32_t rows = height / patternHeight;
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
    const int32_t limit = FCanvas->MaxTextureSize();
    std::vector<TBorderSides> sides;
    if (!PlainLayoutSides(columns, patternCount, patternWidth, patternHeight, limit, sides))
      return refuse("pattern size " + SizeText(patternWidth, patternHeight) + " exceeds the texture limit " +
                    std::to_string(limit));

    // Every distinct cell once, in the order of first use.
    const int32_t cellWidth = patternWidth + 2 * kApron;
    const int32_t cellHeight = patternHeight + 2 * kApron;
    const size_t cellBytes = static_cast<size_t>(cellWidth) * static_cast<size_t>(cellHeight) * 4;
    std::vector<uint8_t> cells;
    cells.reserve(static_cast<size_t>(patternCount) * cellBytes);  // pages of places never used stay untouched
    std::vector<int32_t> slotOfPattern(static_cast<size_t>(patternCount));
    std::vector<TBorderSides> slotSides;
    std::unordered_multimap<uint64_t, int32_t> slotsByHash;
    std::vector<uint8_t> cell(cellBytes);
    for (int32_t pattern = 0; pattern < patternCount; ++pattern) {
      const TBorderSides& patternSides = sides[static_cast<size_t>(pattern)];
      BuildCell(rgba, width, (pattern % columns) * patternWidth, (pattern / columns) * patternHeight, patternWidth,
                patternHeight, patternSides, cell.data());
      const uint64_t hash = HashBytes(cell.data(), cellBytes);
      int32_t slot = -1;
      for (auto [at, end] = slotsByHash.equal_range(hash); at != end; ++at) {
        if (std::memcmp(cells.data() + static_cast<size_t>(at->second) * cellBytes, cell.data(), cellBytes) == 0) {
          slot = at->second;
          break;
        }
      }
      if (slot < 0) {
        slot = static_cast<int32_t>(slotSides.size());
        cells.insert(cells.end(), cell.begin(), cell.end());
        slotSides.push_back(patternSides);
        slotsByHash.emplace(hash, slot);
      }
      slotOfPattern[static_cast<size_t>(pattern)] = slot;
    }

    // The distinct cells in as few textures as the limit allows, each a grid of the smallest area.
    const auto slotCount = static_cast<int32_t>(slotSides.size());
    int32_t perPiece = slotCount;
    if (GridColumns(slotCount, cellWidth, cellHeight, limit) == 0)
      perPiece = std::max((limit / cellWidth) * (limit / cellHeight), 1);
    std::vector<TRect> slotRects(static_cast<size_t>(slotCount));
    std::vector<int32_t> slotTextures(static_cast<size_t>(slotCount));
    std::vector<uint8_t> staging;
    for (int32_t first = 0; first < slotCount; first += perPiece) {
      const int32_t count = std::min(perPiece, slotCount - first);
      const uint8_t* pixels = nullptr;
      int32_t textureWidth = 0;
      int32_t textureHeight = 0;
      int32_t pitch = 0;
      if (count == 1) {
        // A texture of its own: a picture of one pattern gets exactly its pixels.
        const uint8_t* own = cells.data() + static_cast<size_t>(first) * cellBytes;
        const TRect region = OwnTextureRegion(cellWidth, cellHeight, slotSides[static_cast<size_t>(first)]);
        pixels = own + (static_cast<size_t>(region.Top) * static_cast<size_t>(cellWidth) +
                        static_cast<size_t>(region.Left)) * 4;
        textureWidth = region.Width();
        textureHeight = region.Height();
        pitch = cellWidth * 4;
        slotRects[static_cast<size_t>(first)] = TRect{kApron - region.Left, kApron - region.Top,
                                                      kApron - region.Left + patternWidth,
                                                      kApron - region.Top + patternHeight};
      } else {
        const int32_t pieceCols = GridColumns(count, cellWidth, cellHeight, limit);
        const int32_t pieceRows = (count + pieceCols - 1) / pieceCols;
        textureWidth = pieceCols * cellWidth;
        textureHeight = pieceRows * cellHeight;
        pitch = textureWidth * 4;
        staging.assign(static_cast<size_t>(textureWidth) * static_cast<size_t>(textureHeight) * 4, 0);
        for (int32_t local = 0; local < count; ++local) {
          const int32_t left = (local % pieceCols) * cellWidth;
          const int32_t top = (local / pieceCols) * cellHeight;
          const uint8_t* source = cells.data() + static_cast<size_t>(first + local) * cellBytes;
          for (int32_t y = 0; y < cellHeight; ++y)
            std::memcpy(staging.data() + ((static_cast<size_t>(top) + static_cast<size_t>(y)) *
                                              static_cast<size_t>(textureWidth) + static_cast<size_t>(left)) * 4,
                        source + static_cast<size_t>(y) * static_cast<size_t>(cellWidth) * 4,
                        static_cast<size_t>(cellWidth) * 4);
          slotRects[static_cast<size_t>(first + local)] =
              TRect{left + kApron, top + kApron, left + kApron + patternWidth, top + kApron + patternHeight};
        }
        pixels = staging.data();
      }
      if (textureWidth > limit || textureHeight > limit)
        return refuse("texture " + SizeText(textureWidth, textureHeight) + " exceeds the texture limit " +
                      std::to_string(limit));
      std::unique_ptr<Texture> texture = FCanvas->CreateTexture(pixels, textureWidth, textureHeight, pitch);
      if (!texture) return refuse("texture " + SizeText(textureWidth, textureHeight) + " not created");
      for (int32_t local = 0; local < count; ++local)
        slotTextures[static_cast<size_t>(first + local)] = static_cast<int32_t>(image->FTextures.size());
      image->FTextureBytes += int64_t{textureWidth} * textureHeight * 4;
      image->FTextures.push_back(std::move(texture));
    }
    image->FPlaces.reserve(static_cast<size_t>(patternCount));
    for (const int32_t slot : slotOfPattern)
      image->FPlaces.push_back(
          TImage::Place{slotTextures[static_cast<size_t>(slot)], slotRects[static_cast<size_t>(slot)]});
  }

  const int32_t index = Count();
  FTextureBytes += image->FTextureBytes;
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
