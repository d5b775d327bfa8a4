// textcheck: the build-time check of the text file.
//
//   textcheck --text Text.xml [--fonts Fonts.dan] [--stamp FILE]
//
// Reads the file with the game's own reader and fails (exit 1) when the reader reports anything, when
// a fixed key is missing, when the hint, credit, dialog or tutorial lists are empty, when a dialog line
// names a character, voice or direction the game has none of, or (with the fonts) when a text uses a
// character neither font has a glyph for. Writes the stamp file on success.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/font_list.h"
#include "engine/numbers.h"
#include "engine/screen_scale.h"
#include "platform/archive.h"
#include "platform/diagnostics.h"
#include "platform/image_list.h"
#include "shell/text_file.h"

using namespace orvane;

namespace {

// Every check appends its finding here instead of stopping, so one run lists all the problems in
// the text file. Lines the engine logs land here too, through the sink main installs before
// anything is loaded. main first loads the fonts, then the texts, then runs the checks over the
// loaded lists; the exit code depends only on whether this list is empty at the end.
std::vector<std::string> gProblems;

// A character needs a glyph in every font passed in: the first font that lacks it is named and the
// rest are not asked. The set lives for one text, so a character missing twice in one line gives
// one problem, but a second text with it gives another.
void CheckGlyphs(const std::vector<TAsphyreFont*>& fonts, const std::u16string& text, const std::string& where) {
  std::set<char16_t> reported;
  for (const char16_t c : text) {
    if (c == u' ' || reported.count(c) != 0) continue;
    for (const TAsphyreFont* font : fonts) {
      if (font->HasGlyph(c)) continue;
      reported.insert(c);
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
      gProblems.push_back(where + ": " + font->Name() + " has no glyph for " + code);
      break;
    }
  }
}

// Each key is looked up in all five tables, and a null result just means that table does not hold
// it.
void CheckAllGlyphs(const std::vector<TAsphyreFont*>& fonts) {
  for (const TTextKey& key : TextFileKeys()) {
    std::vector<std::u16string> texts;
    if (const std::u16string* s = FindTextString(key.Key)) texts.push_back(*s);
    if (const TKMText* t = FindKMText(key.Key)) texts.insert(texts.end(), t->Text.begin(), t->Text.end());
    if (const TKMTextButton* b = FindTextButton(key.Key)) texts.insert(texts.end(), b->Text.begin(), b->Text.end());
    if (const TWrapedKMText* w = FindWrapedText(key.Key)) texts.push_back(w->Text);
    if (const TKMTextMessage* m = FindTextMessage(key.Key)) texts.push_back(m->Text);
    for (const std::u16string& text : texts) CheckGlyphs(fonts, text, key.Key);
  }
  // These lists have no keys, so a fixed label says where the text came from.
  for (const TKMText& hint : LoadingHints)
    for (const std::u16string& line : hint.Text) CheckGlyphs(fonts, line, "loading hint");
  for (const TKMCreditText& credit : CreditTexts) {
    CheckGlyphs(fonts, credit.Title, "credits");
    for (const std::u16string& name : credit.Names) CheckGlyphs(fonts, name, "credits");
  }
  for (const auto& level : DialogTexts)
    for (const TDialogKMText& line : level) CheckGlyphs(fonts, line.Text, "dialogs");
  for (const auto& tutorial : TutorialTexts)
    for (const TTutorialKMText& line : tutorial) CheckGlyphs(fonts, line.Text, "tutorial");
}

// The game mends a dialog line it cannot use (no figure, a silent voice, an entry from the left), so a
// slip in the data would pass unseen at run time; here it fails the build.
void CheckDialogLines() {
  for (size_t level = 1; level < DialogTexts.size(); ++level) {
    for (size_t n = 0; n < DialogTexts[level].size(); ++n) {
      const TDialogKMText& line = DialogTexts[level][n];
      const std::string key = "dialog_" + std::to_string(level) + "_" + std::to_string(n + 1);
      if (line.Character < 1 || line.Character > 4)
        gProblems.push_back(key + ": Character " + std::to_string(line.Character) + " is not 1..4");
      if ((line.Voice < 1 || line.Voice > 8) && line.Voice != 99)
        gProblems.push_back(key + ": Voice " + std::to_string(line.Voice) + " is neither 1..8 nor 99");
      if (line.Direction > 1)
        gProblems.push_back(key + ": Direction " + std::to_string(line.Direction) + " is neither 0 nor 1");
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string textPath;
  std::string fontsPath;
  std::string stamp;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--text") textPath = argv[i + 1];
    else if (arg == "--fonts") fontsPath = argv[i + 1];
    else if (arg == "--stamp") stamp = argv[i + 1];
  }
  if (textPath.empty()) {
    std::fprintf(stderr, "usage: textcheck --text Text.xml [--fonts Fonts.dan] [--stamp FILE]\n");
    return 2;
  }
  platform::SetLogSink([](std::string_view line) { gProblems.emplace_back(line); });

  std::ifstream in(textPath, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "textcheck: cannot read %s\n", textPath.c_str());
    return 1;
  }
  const std::string bytes(std::istreambuf_iterator<char>(in), {});

  platform::TImageList images(nullptr);
  TAsphyreFonts fonts(&images, nullptr);
  std::vector<TAsphyreFont*> checked;
  if (!fontsPath.empty()) {
    std::string error;
    std::optional<platform::TArchive> archive = platform::TArchive::Open(fontsPath, &error);
    if (!archive) gProblems.push_back(error);
    else if (LoadGameFonts(fonts, *archive) == 2) checked = {fonts.Items(ToonFontIndex), fonts.Items(ShadowFontIndex)};
    FontList = &fonts;
  }
  ScreenScale = TPoint2{1.0f, 1.0f};

  if (LoadTextsFromMemory(bytes.data(), bytes.size(), textPath)) {
    for (const std::string& key : MissingTextKeys()) gProblems.push_back("missing entry \"" + key + "\"");
    if (LoadingHints.empty()) gProblems.push_back("no loading hints");
    if (CreditTexts.empty()) gProblems.push_back("no credits");
    if (TutorialTexts.empty()) gProblems.push_back("no tutorial lines");
    bool anyDialog = false;
    for (const auto& level : DialogTexts) anyDialog = anyDialog || !level.empty();
    if (!anyDialog) gProblems.push_back("no dialog lines");
    CheckDialogLines();
    if (!checked.empty()) CheckAllGlyphs(checked);
  }
  FontList = nullptr;
  platform::SetLogSink({});

  for (const std::string& problem : gProblems) std::fprintf(stderr, "textcheck: %s: %s\n", textPath.c_str(), problem.c_str());
  if (!gProblems.empty()) return 1;
  if (!stamp.empty()) std::ofstream(stamp) << "ok\n";
  return 0;
}
