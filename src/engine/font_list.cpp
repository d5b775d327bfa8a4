/*
 * Keeps a list of bitmap fonts and a table of named colour tags, and loads the game's two fonts
 * into that list. A font needs its picture in the image list first; its description is then read
 * and parsed, and only a font that parses is appended. Fonts are addressed by position, and the
 * two global indices hold such positions. LoadGameFonts sets both and fills a failed place with a
 * null font, so each index still leads to an entry. WrapShadowText finds its font through the
 * global FontList, which has to be set separately.
 */
#include "engine/font_list.h"

#include <algorithm>
#include <string>

#include "engine/numbers.h"
#include "platform/archive.h"
#include "platform/diagnostics.h"
#include "platform/files.h"
#include "platform/image_list.h"

namespace orvane {

int32_t ToonFontIndex = 0;
int32_t ShadowFontIndex = 1;
// Borrowed: ResetFontGlobals forgets the list without freeing it.
TAsphyreFonts* FontList = nullptr;

void ResetFontGlobals() {
  ToonFontIndex = 0;
  ShadowFontIndex = 1;
  FontList = nullptr;
}

// "a.dat | b.xml" gives "a.dat" and "b.xml"; later bars stay in the key. Without a bar the outputs
// are left untouched, but a link with one blank half returns false after both were written.
bool SplitResourceLink(std::string_view link, std::string& archiveFile, std::string& key) {
  const std::size_t bar = link.find('|');
  if (bar == std::string_view::npos) return false;
  archiveFile = std::string(TrimBlanks(link.substr(0, bar)));
  key = std::string(TrimBlanks(link.substr(bar + 1)));
  return !archiveFile.empty() && !key.empty();
}

TAsphyreFonts::TAsphyreFonts(platform::TImageList* images, platform::Canvas* canvas)
    : FImages(images), FCanvas(canvas) {}

TAsphyreFonts::~TAsphyreFonts() = default;

bool TAsphyreFonts::ReadLink(std::string_view link, std::vector<uint8_t>& out) const {
  std::string archiveFile;
  std::string key;
  if (!SplitResourceLink(link, archiveFile, key)) {
    platform::ReportLine("Font description link \"" + std::string(link) + "\" names no archive record");
    return false;
  }
  // A reader, when set, replaces the archive files entirely: if it fails, no file is tried.
  if (FReader) return FReader(archiveFile, key, out);
  const std::filesystem::path path = FProgramFolder.empty() ? platform::ResolveGamePath(archiveFile)
                                                            : platform::ResolveGamePath(FProgramFolder, archiveFile);
  std::string error;
  const std::optional<platform::TArchive> archive = platform::TArchive::Open(path, &error);
  if (!archive) {
    platform::ReportLine(error);
    return false;
  }
  const int32_t index = archive->IndexOf(key);
  if (index < 0) {
    platform::ReportLine("Archive \"" + archiveFile + "\" holds no record \"" + key + "\"");
    return false;
  }
  if (!archive->ReadFile(index, out, &error)) {
    platform::ReportLine(error);
    return false;
  }
  return true;
}

int32_t TAsphyreFonts::Insert(std::string_view descLink, std::string_view imageName) {
  std::vector<uint8_t> bytes;
  std::string archiveFile;
  std::string key;
  // The whole link stands in as the name only for the reports below, because ReadLink rejects the
  // same link.
  if (!SplitResourceLink(descLink, archiveFile, key)) key = std::string(descLink);
  // The font is named after its record, without the extension.
  std::string name = key.substr(0, key.rfind('.'));
  if (FImages == nullptr || FImages->IndexOf(imageName) < 0) {
    platform::ReportLine("Font \"" + name + "\": picture \"" + std::string(imageName) + "\" not found");
    return -1;
  }
  if (!ReadLink(descLink, bytes)) {
    platform::ReportLine("Font \"" + name + "\": description \"" + std::string(descLink) + "\" not found");
    return -1;
  }
  return InsertDescription(name, bytes.data(), bytes.size(), imageName);
}

int32_t TAsphyreFonts::InsertDescription(std::string_view name, const void* data, std::size_t size,
                                         std::string_view imageName) {
  const int32_t imageIndex = FImages != nullptr ? FImages->IndexOf(imageName) : -1;
  if (imageIndex < 0) {
    platform::ReportLine("Font \"" + std::string(name) + "\": picture \"" + std::string(imageName) + "\" not found");
    return -1;
  }
  auto font = std::make_unique<TAsphyreFont>(this);
  font->SetName(std::string(name));
  if (!font->ParseDescription(data, size)) return -1;
  font->SetImageIndex(imageIndex);
  FFonts.push_back(std::move(font));
  return Count() - 1;
}

int32_t TAsphyreFonts::InsertNull(std::string_view name) {
  auto font = std::make_unique<TAsphyreFont>(this);
  font->SetName(std::string(name));
  font->FNull = true;
  FFonts.push_back(std::move(font));
  return Count() - 1;
}

// The pointer stays valid while other fonts are added, since the list holds owning pointers, and
// ends with the font's removal.
TAsphyreFont* TAsphyreFonts::Items(int32_t index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return FFonts[static_cast<std::size_t>(index)].get();
}

// Fonts after the removed one move down by one, so indices held elsewhere, the two globals
// included, have to be renewed by the caller.
void TAsphyreFonts::RemoveFont(int32_t index) {
  if (index < 0 || index >= Count()) return;
  FFonts.erase(FFonts.begin() + index);
}

void TAsphyreFonts::RemoveAll() { FFonts.clear(); }

void TAsphyreFonts::InsertTag(std::string_view name, const TColor2& colors, uint32_t style) {
  FTags.push_back(TFontTag{std::string(name), colors, style});
  FTagsDirty = true;
}

// Sorts only when tags were added since the last search. The stable sort and lower_bound make the
// first inserted of several equal names win. The returned pointer holds only until the tags are
// next changed or sorted.
const TFontTag* TAsphyreFonts::FindTag(std::string_view name) {
  if (FTags.empty()) return nullptr;
  if (FTagsDirty) {
    std::stable_sort(FTags.begin(), FTags.end(),
                     [](const TFontTag& a, const TFontTag& b) { return a.Name < b.Name; });
    FTagsDirty = false;
  }
  const auto it = std::lower_bound(FTags.begin(), FTags.end(), name,
                                   [](const TFontTag& tag, std::string_view key) { return tag.Name < key; });
  if (it == FTags.end() || it->Name != name) return nullptr;
  return &*it;
}

// Searches linearly because the tags may be unsorted at this point. Erasing keeps their order, so
// the dirty flag needs no change; a later duplicate of the name then becomes the one found.
void TAsphyreFonts::RemoveTag(std::string_view name) {
  const auto it = std::find_if(FTags.begin(), FTags.end(), [&](const TFontTag& tag) { return tag.Name == name; });
  if (it != FTags.end()) FTags.erase(it);
}

void TAsphyreFonts::RemoveTags() {
  FTags.clear();
  FTagsDirty = false;
}

int32_t LoadGameFonts(TAsphyreFonts& fonts, const platform::TArchive& fontsArchive) {
  int32_t loaded = 0;
  std::vector<uint8_t> bytes;
  for (const char* fontName : {kToonFontName, kShadowFontName}) {
    const std::string name(fontName);
    const std::string imageName = name + ".image";
    std::string error;
    int32_t index = -1;
    const int32_t pictureRecord = fontsArchive.IndexOf(imageName);
    const int32_t descRecord = fontsArchive.IndexOf(name + ".xml");
    if (pictureRecord < 0 || descRecord < 0) {
      error = "\"" + fontsArchive.Name() + "\" lacks its picture or description";
    } else if (fonts.Images() == nullptr) {
      error = "no picture list";
    } else if (fontsArchive.ReadPicture(pictureRecord, bytes, &error)) {
      const platform::TArchiveRecordInfo& info = fontsArchive.Info(pictureRecord);
      // A picture already listed is kept, so loading again adds no second copy. It is added before
      // the description is read, because that read reuses the same buffer.
      if (fonts.Images()->IndexOf(imageName) < 0)
        fonts.Images()->AddImage(imageName, bytes.data(), info.Width, info.Height, info.PatternWidth,
                                 info.PatternHeight, info.PatternCount);
      if (fontsArchive.ReadFile(descRecord, bytes, &error))
        index = fonts.InsertDescription(name, bytes.data(), bytes.size(), imageName);
    }
    if (index < 0) {
      platform::ReportLine("Font \"" + name + "\" not loaded" + (error.empty() ? "" : ": " + error));
      // The null font gives the settings below an object to work on and the global index a valid
      // place, but it is not counted in the result.
      index = fonts.InsertNull(name);
    } else {
      ++loaded;
    }
    TAsphyreFont* font = fonts.Items(index);
    font->SetKerning(0.0f);
    font->SetWhitespace(15.0f);
    if (name == kToonFontName) {
      ToonFontIndex = index;
    } else {
      ShadowFontIndex = index;
    }
  }
  return loaded;
}

TKMText WrapShadowText(const TWrapedKMText& record, const std::u16string& text) {
  TKMText out;
  out.Scale = record.Scale;
  out.OffSet = record.OffSet;
  out.Leading = record.Leading;
  out.Centered = record.Centered;
  TAsphyreFont* font = FontList != nullptr ? FontList->Items(ShadowFontIndex) : nullptr;
  if (font != nullptr) {
    // The scale is set before wrapping so that the lines are measured at the record's size. The
    // shared font keeps this scale afterwards, so other users must set their own.
    font->SetScale(record.Scale);
    out.Text = font->GetWordWrapedTextFromString(text, record.Width);
  } else {
    out.Text = TKMTextArray{text};
  }
  return out;
}

}  // namespace orvane
