// The picture list: every picture of the game by its key ("blackpixel.image"), each a sheet of equally
// sized patterns (animation frames) laid out row-major, uploaded as one or more textures. The pixels live
// only in the textures, and identical patterns of a picture share one place in them.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics_types.h"

namespace orvane::platform {

class Canvas;
class Texture;

// One picture. Owned by its TImageList; the address stays valid until the list is destroyed, even
// while more pictures are added (sprites keep TImage pointers).
class TImage {
 public:
  [[nodiscard]] const std::string& Name() const { return FName; }
  // Size of one pattern in pixels. The visible size (what a quad shows) equals the pattern size.
  [[nodiscard]] int32_t PatternWidth() const { return FPatternWidth; }
  [[nodiscard]] int32_t PatternHeight() const { return FPatternHeight; }
  [[nodiscard]] int32_t VisibleWidth() const { return FPatternWidth; }
  [[nodiscard]] int32_t VisibleHeight() const { return FPatternHeight; }
  [[nodiscard]] int32_t PatternCount() const { return FPatternCount; }
  // Size of the whole sheet the picture was made from.
  [[nodiscard]] int32_t SheetWidth() const { return FSheetWidth; }
  [[nodiscard]] int32_t SheetHeight() const { return FSheetHeight; }

  // Where pattern `pattern` lies: its texture (nullptr in a list without a canvas) and its pixel
  // rectangle inside that texture (patterns equal in pixels and edges share one). False for a pattern
  // outside 0..PatternCount-1.
  bool PatternSource(int32_t pattern, const Texture*& texture, TRect& rect) const;
  [[nodiscard]] const Texture* FirstTexture() const;
  // Textures made for this picture and the bytes of RGBA they hold (0 without a canvas).
  [[nodiscard]] int32_t TextureCount() const { return static_cast<int32_t>(FTextures.size()); }
  [[nodiscard]] int64_t TextureBytes() const { return FTextureBytes; }

 private:
  friend class TImageList;
  std::string FName;
  int32_t FPatternWidth = 0;
  int32_t FPatternHeight = 0;
  int32_t FPatternCount = 0;
  int32_t FSheetWidth = 0;
  int32_t FSheetHeight = 0;
  int32_t FColumns = 1;  // patterns per row of the sheet
  struct Place {
    int32_t texture = 0;  // index into FTextures
    TRect rect;
  };
  std::vector<std::unique_ptr<Texture>> FTextures;
  std::vector<Place> FPlaces;  // one per pattern; identical patterns share a place
  int64_t FTextureBytes = 0;
  mutable bool FPatternRangeLogged = false;
};

// Owns the pictures. Lookups are by name without regard to ASCII case; when two pictures share a name
// the first one added wins. Pictures are never removed before the list is destroyed.
class TImageList {
 public:
  // `canvas` uploads textures; without one (nullptr) the list keeps sizes only, for logic tests.
  explicit TImageList(Canvas* canvas);
  ~TImageList();
  TImageList(const TImageList&) = delete;
  TImageList& operator=(const TImageList&) = delete;

  // Adds a picture from straight-alpha RGBA8 pixels (width*height*4 bytes, rows top to bottom), which
  // are copied into textures and not kept: the caller may free or reuse them on return.
  // The sheet holds `patternCount` patterns of patternWidth x patternHeight, row-major from the top-left.
  // Returns nullptr (and logs) when the sizes do not fit the pixels. A sheet larger than the renderer's
  // texture limit is split by whole patterns.
  //
  // Under linear filtering a pattern's edges look as they would in the sheet uploaded as it is, with a
  // transparent gutter between neighbouring patterns: an edge on the sheet's border repeats its outer
  // pixels, an edge facing another pattern fades to transparent. Each pattern carries a one-pixel apron
  // that keeps its edges so wherever it is placed, and patterns equal in pixels and apron share a place.
  TImage* AddImage(std::string_view name, const uint8_t* rgba, int32_t width, int32_t height,
                   int32_t patternWidth, int32_t patternHeight, int32_t patternCount);

  // nullptr when missing; a missing name is logged once.
  [[nodiscard]] TImage* Find(std::string_view name) const;
  // -1 when missing.
  [[nodiscard]] int32_t IndexOf(std::string_view name) const;
  [[nodiscard]] TImage* Item(int32_t index) const;
  [[nodiscard]] int32_t Count() const { return static_cast<int32_t>(FImages.size()); }
  // The bytes of RGBA held by the textures of every picture.
  [[nodiscard]] int64_t TextureBytes() const { return FTextureBytes; }

 private:
  Canvas* FCanvas;
  std::vector<std::unique_ptr<TImage>> FImages;
  int64_t FTextureBytes = 0;
  // lower-cased name -> index, first added wins
  struct Index;
  std::unique_ptr<Index> FIndex;
};

}  // namespace orvane::platform
