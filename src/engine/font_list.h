// The font list: owns the game's bitmap fonts, resolves their pictures through the picture list and
// draws through the canvas. The game keeps its two fonts in fixed slots (toon 0, shadow 1).
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bitmap_font.h"

namespace orvane {

namespace platform {
class Canvas;
class TArchive;
class TImageList;
}  // namespace platform

// Reads record `key` of archive `archiveFile` (as written in a link, e.g. "Data\Fonts.dan") into out.
using TFontRecordReader =
    std::function<bool(std::string_view archiveFile, std::string_view key, std::vector<uint8_t>& out)>;

class TAsphyreFonts {
 public:
  // Either may be nullptr (measuring only); nothing is drawn then.
  TAsphyreFonts(platform::TImageList* images, platform::Canvas* canvas);
  ~TAsphyreFonts();
  TAsphyreFonts(const TAsphyreFonts&) = delete;
  TAsphyreFonts& operator=(const TAsphyreFonts&) = delete;

  // Appends a font reading its description from `descLink` ("<archive file> | <record key>") with the
  // picture `imageName` of the picture list. Its list index, or -1 (logged) when the list has no
  // picture list, the picture is unknown or the description cannot be read.
  int32_t Insert(std::string_view descLink, std::string_view imageName);
  // The same with the description already in memory; `name` names the font.
  int32_t InsertDescription(std::string_view name, const void* data, std::size_t size,
                            std::string_view imageName);
  // Appends a font with no glyphs and no picture, which draws nothing and measures 0: it keeps a
  // failed font's slot so that the fixed font indices stay right.
  int32_t InsertNull(std::string_view name);

  // The font, or nullptr for an index out of range.
  [[nodiscard]] TAsphyreFont* Items(int32_t index) const;
  [[nodiscard]] int32_t Count() const { return static_cast<int32_t>(FFonts.size()); }
  void RemoveFont(int32_t index);
  void RemoveAll();

  // Markup tags (the game inserts none). FindTag gives nullptr when absent.
  void InsertTag(std::string_view name, const TColor2& colors, uint32_t style);
  [[nodiscard]] const TFontTag* FindTag(std::string_view name);
  [[nodiscard]] bool HasTags() const { return !FTags.empty(); }
  void RemoveTag(std::string_view name);
  void RemoveTags();

  [[nodiscard]] platform::TImageList* Images() const { return FImages; }
  [[nodiscard]] platform::Canvas* Canvas() const { return FCanvas; }

  // Where description links are read from. By default a link's archive file ("Data\Fonts.dan") is
  // opened below the program folder (or `programFolder` when set), once per read.
  void SetProgramFolder(std::filesystem::path programFolder) { FProgramFolder = std::move(programFolder); }
  void SetRecordReader(TFontRecordReader reader) { FReader = std::move(reader); }
  bool ReadLink(std::string_view link, std::vector<uint8_t>& out) const;

 private:
  std::vector<std::unique_ptr<TAsphyreFont>> FFonts;
  std::vector<TFontTag> FTags;
  bool FTagsDirty = false;
  platform::TImageList* FImages;
  platform::Canvas* FCanvas;
  std::filesystem::path FProgramFolder;
  TFontRecordReader FReader;
};

// Splits "<archive file> | <record key>"; false when the bar is missing or a side is empty.
bool SplitResourceLink(std::string_view link, std::string& archiveFile, std::string& key);

// The game's fonts and their fixed list slots.
inline constexpr const char* kToonFontName = "WhizBangPow_Toon_32_1";
inline constexpr const char* kShadowFontName = "WhizBangPow_Shadow_32_1";
extern int32_t ToonFontIndex;
extern int32_t ShadowFontIndex;
// The font list of the running game (set by start-up; nullptr before and in tests that need none).
extern TAsphyreFonts* FontList;

// Loads both game fonts from the fonts archive: each picture "<font>.image" goes into the picture
// list, the font reads "<font>.xml", then gets Kerning 0 and Whitespace 15. A font that fails keeps
// its slot as a null font (logged), so ToonFontIndex is 0 and ShadowFontIndex 1 on an empty list.
// Returns how many of the two fonts loaded.
int32_t LoadGameFonts(TAsphyreFonts& fonts, const platform::TArchive& fontsArchive);

// A wrapped text record laid out for drawing with the shadow font: `text` wrapped at the record's width
// at its scale, with its offset, leading and centring. Without the font the text stays one line.
TKMText WrapShadowText(const TWrapedKMText& record, const std::u16string& text);

// Puts the module's globals back to their start values (tests).
void ResetFontGlobals();

}  // namespace orvane
