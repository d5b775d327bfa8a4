/*
 * Fills the game's global text records from an XML document and answers look-ups on them by key. A
 * table ties section and key to a record's address and kind; ParseTexts walks the document's
 * sections against that table, while hints, credits, dialogs and tutorials go to list readers of
 * their own. LoadDocument supplies the XML, preferring a loose file to the common archive, which
 * is opened on first need and kept. Loading writes over the records in place, so whatever a
 * document lacks generally keeps its earlier value until ResetTexts. Fonts should be ready before
 * a load, because some texts are broken into lines while they are read.
 */
#include "shell/text_file.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "engine/font_list.h"
#include "engine/numbers.h"
#include "engine/shared_routines.h"
#include "platform/archive.h"
#include "platform/files.h"
#include "platform/xml.h"
#include "platform/diagnostics.h"

namespace orvane {

using platform::AttrCI;
using platform::ChildCI;
using platform::ChildElements;
using platform::ElementName;
using platform::TXMLNode;

// Set by PreloadTexts alone. Neither this nor Application2_msg has a table row, so ParseTexts,
// FindTextString and MissingTextKeys know nothing of them.
std::u16string Application_Name;
std::u16string Application2_msg;

// From here to Map_Start_button, a record is tied to the XML by its row in BuildTable and emptied
// by its own line in ResetTexts. A new text needs all three places.
std::u16string Default_Player_Name;
std::u16string Nestling_1_Variation_1;
std::u16string Nestling_1_Variation_max;
std::u16string Cat_1_Variation_1;
std::u16string Cat_1_Variation_max;
TKMTextMessage msg_ays_exitgame;
TKMTextMessage msg_ays_igm_restart;
TKMTextMessage msg_ays_igm_map;
TKMTextMessage msg_ays_igm_menu;
TKMTextMessage msg_ays;
TKMTextMessage msg_profilescount;
TKMTextMessage msg_profilename;
TKMTextMessage msg_profileempty;
TKMTextMessage msg_profilenotfound;
TKMTextMessage msg_badprofile;
TKMTextMessage msg_deleteprofile;
TKMTextMessage msg_noprofiles;
TKMTextMessage msg_smallresolution;
TKMTextMessage msg_levelunplayable;
TKMTextButton msg_button_continue;
TKMTextButton msg_button_yes;
TKMTextButton msg_button_no;
TKMTextButton msg_button_ok;
TKMTextButton msg_button_cancel;
TKMTextButton Menu_button;
TKMTextButton Hint_button;
TWrapedKMText Popap_SaveNestlings_1;
TWrapedKMText Popap_Boss_1;
TKMText Popap_MatchCats_1;
TKMText result_title;
TKMText result_score;
TKMText result_award;
TKMText result_commonscore;
TKMText result_nestlings_saved;
TKMText result_boss_defeated;
TKMText result_boss_not_defeated;
TWrapedKMText result_task_completed;
TWrapedKMText result_task_uncompleted;
TWrapedKMText result_gameover;
// Slot 0 has no table row, so the subscript equals the number in the key: result_task_1 to
// result_task_12 fill slots 1 to 12. The two colour arrays below work the same way with 1 to 6.
std::array<TWrapedKMText, 13> result_task_;
std::array<std::u16string, 7> result_task_color_;
std::array<std::u16string, 7> result_task11_color_;
TKMTextButton result_button_1;
TKMTextButton result_button_2;
TKMTextButton result_button_3;
TKMTextButton result_button_4;
std::u16string Loading;
// Kept as finished lines, although the XML holds it as one string with a width; the WrappedLines
// kind does the conversion at load time.
TKMText loading_click;
std::u16string Version;
TWrapedKMText igm_title;
TKMTextButton igm_button_continue;
TKMTextButton igm_button_options;
TKMTextButton igm_button_restart;
TKMTextButton igm_button_map;
TKMTextButton igm_button_exit;
TWrapedKMText help_title;
// Unlike the other numbered arrays this one starts at zero: help_0 to help_20 fill all 21 slots.
std::array<TWrapedKMText, 21> help_;
TKMText Welcome_message_1;
TKMText Welcome_message_2;
// A plain TKMText, and its row says Lines, so FindKMText finds it and FindTextButton does not.
TKMText Start_button;
TKMTextButton Awards_button;
TKMTextButton Options_button;
TKMTextButton Credits_button;
TKMTextButton Exit_button;
TKMText Options_Title;
TKMText Options_Music_Volume;
TKMText Options_SoundFx_Volume;
TKMText Options_Fullscreen;
TKMText Options_Cursor;
TKMText Options_Tutorial;
TKMText Options_VSync;
TKMText cp_Title;
TKMTextButton cp_Choose_Button;
TKMTextButton cp_Create_Button;
TKMTextButton cp_Delete_Button;
TKMText en_Title;
TKMTextButton en_Create_Button;
TKMText Awards_Title;
TKMTextButton Awards_Back_Button;
// Slot 0 stays without a key here too; the keys run from 1 to 10.
std::array<TWrapedKMText, 11> Awards_Name_;
std::array<TWrapedKMText, 11> Awards_Text_;
TKMTextButton Credits_Back_Button;
TKMTextButton Map_Menu_button;
TKMTextButton Map_Start_button;

// The lists below have no table rows. Their readers rebuild them whenever the matching section
// turns up, and a document without that section leaves them alone.
std::vector<TKMText> LoadingHints;
std::vector<TKMCreditText> CreditTexts;
// Subscripted by the level number itself, hence the extra slot: ReadDialogs fills 1 to
// kDialogLevels and leaves slot 0 empty.
std::array<std::vector<TDialogKMText>, kDialogLevels + 1> DialogTexts;
// Counted from zero, unlike DialogTexts: the entry tutorial_1_1 becomes TutorialTexts[0][0].
std::vector<std::vector<TTutorialKMText>> TutorialTexts;

namespace {

// Through the platform's report line, which the log turns into a timed line once it is open.
void Log(const std::string& line) { platform::ReportLine(line); }

// 16 shifted left by 20 bits is 16,777,216 bytes. The limit is given to ReadWholeFile for loose
// copies; archive records are read without it.
constexpr std::size_t kMaxTextFileBytes = 16u << 20;
constexpr const char* kLooseFolder = "Data\\tData\\Common\\";
constexpr const char* kArchiveFile = "Data\\tData_Common.dan";

// Null until CommonArchive first runs, and null again after FreeTextCommonArchive or ResetTexts;
// the next load that needs it opens it anew.
std::unique_ptr<platform::TArchive> gArchive;
// Keys, in the table's spelling, whose entries were present in the last document ParseTexts
// accepted. MissingTextKeys reports the table's keys that are not here.
std::set<std::string> gFoundKeys;

// ---- the table of fixed records ---------------------------------------------------------------------

struct TEntry {
  // Must be written in lower case, since ParseTexts lowers the element name and then compares
  // exactly. The pointer is stored as it is, so it has to outlive the table; string literals do.
  const char* Section;
  // An owned string, because AddArray builds its keys in temporaries that are gone once the row is
  // added.
  std::string Key;
  // Has to agree with the real type behind Record. ReadEntry and FindRecord cast by it with no
  // further check, so a wrong kind here means memory used as the wrong type.
  TTextKind Kind;
  // Points at one of the globals above and is not owned.
  void* Record;
};

void Add(std::vector<TEntry>& table, const char* section, const char* key, TTextKind kind, void* record) {
  table.push_back(TEntry{section, key, kind, record});
}

// Adds one row for each slot from first up to N - 1, with the slot number as the key's ending. For
// result_task_color_, first is 1 and N is 7, which gives result_task_color_1 to
// result_task_color_6, each pointing at the slot of the same number.
template <typename T, std::size_t N>
void AddArray(std::vector<TEntry>& table, const char* section, const char* prefix, std::size_t first,
              TTextKind kind, std::array<T, N>& records) {
  for (std::size_t k = first; k < N; ++k) Add(table, section, (prefix + std::to_string(k)).c_str(), kind, &records[k]);
}

// Row order decides the order of TextFileKeys and MissingTextKeys. Keys should stay unique across
// sections, because gFoundKeys and the look-ups go by key without the section.
std::vector<TEntry> BuildTable() {
  std::vector<TEntry> table;
  Add(table, "words", "Default_Player_Name", TTextKind::String, &Default_Player_Name);
  Add(table, "words_variations", "Nestling_1_Variation_1", TTextKind::String, &Nestling_1_Variation_1);
  Add(table, "words_variations", "Nestling_1_Variation_max", TTextKind::String, &Nestling_1_Variation_max);
  Add(table, "words_variations", "Cat_1_Variation_1", TTextKind::String, &Cat_1_Variation_1);
  Add(table, "words_variations", "Cat_1_Variation_max", TTextKind::String, &Cat_1_Variation_max);
  Add(table, "messages", "msg_ays_exitgame", TTextKind::Message, &msg_ays_exitgame);
  Add(table, "messages", "msg_ays_igm_restart", TTextKind::Message, &msg_ays_igm_restart);
  Add(table, "messages", "msg_ays_igm_map", TTextKind::Message, &msg_ays_igm_map);
  Add(table, "messages", "msg_ays_igm_menu", TTextKind::Message, &msg_ays_igm_menu);
  Add(table, "messages", "msg_ays", TTextKind::Message, &msg_ays);
  Add(table, "messages", "msg_profilescount", TTextKind::Message, &msg_profilescount);
  Add(table, "messages", "msg_profilename", TTextKind::Message, &msg_profilename);
  Add(table, "messages", "msg_profileempty", TTextKind::Message, &msg_profileempty);
  Add(table, "messages", "msg_profilenotfound", TTextKind::Message, &msg_profilenotfound);
  Add(table, "messages", "msg_badprofile", TTextKind::Message, &msg_badprofile);
  Add(table, "messages", "msg_deleteprofile", TTextKind::Message, &msg_deleteprofile);
  Add(table, "messages", "msg_noprofiles", TTextKind::Message, &msg_noprofiles);
  Add(table, "messages", "msg_smallresolution", TTextKind::Message, &msg_smallresolution);
  Add(table, "messages", "msg_levelunplayable", TTextKind::Message, &msg_levelunplayable);
  Add(table, "messages", "msg_button_continue", TTextKind::Button, &msg_button_continue);
  Add(table, "messages", "msg_button_yes", TTextKind::Button, &msg_button_yes);
  Add(table, "messages", "msg_button_no", TTextKind::Button, &msg_button_no);
  Add(table, "messages", "msg_button_ok", TTextKind::Button, &msg_button_ok);
  Add(table, "messages", "msg_button_cancel", TTextKind::Button, &msg_button_cancel);
  Add(table, "interface", "Menu_button", TTextKind::Button, &Menu_button);
  Add(table, "interface", "Hint_button", TTextKind::Button, &Hint_button);
  Add(table, "interface", "Popap_SaveNestlings_1", TTextKind::Wrapped, &Popap_SaveNestlings_1);
  Add(table, "interface", "Popap_Boss_1", TTextKind::Wrapped, &Popap_Boss_1);
  Add(table, "interface", "Popap_MatchCats_1", TTextKind::Lines, &Popap_MatchCats_1);
  Add(table, "interface", "result_title", TTextKind::Lines, &result_title);
  Add(table, "interface", "result_score", TTextKind::Lines, &result_score);
  Add(table, "interface", "result_award", TTextKind::Lines, &result_award);
  Add(table, "interface", "result_commonscore", TTextKind::Lines, &result_commonscore);
  Add(table, "interface", "result_nestlings_saved", TTextKind::Lines, &result_nestlings_saved);
  Add(table, "interface", "result_boss_defeated", TTextKind::Lines, &result_boss_defeated);
  Add(table, "interface", "result_boss_not_defeated", TTextKind::Lines, &result_boss_not_defeated);
  Add(table, "interface", "result_task_completed", TTextKind::Wrapped, &result_task_completed);
  Add(table, "interface", "result_task_uncompleted", TTextKind::Wrapped, &result_task_uncompleted);
  Add(table, "interface", "result_gameover", TTextKind::Wrapped, &result_gameover);
  AddArray(table, "interface", "result_task_", 1, TTextKind::Wrapped, result_task_);
  AddArray(table, "interface", "result_task_color_", 1, TTextKind::String, result_task_color_);
  AddArray(table, "interface", "result_task11_color_", 1, TTextKind::String, result_task11_color_);
  Add(table, "interface", "result_button_1", TTextKind::Button, &result_button_1);
  Add(table, "interface", "result_button_2", TTextKind::Button, &result_button_2);
  Add(table, "interface", "result_button_3", TTextKind::Button, &result_button_3);
  Add(table, "interface", "result_button_4", TTextKind::Button, &result_button_4);
  Add(table, "loading", "Loading", TTextKind::String, &Loading);
  // Its kind differs from the Lines rows although the record type is the same: the entry is read
  // in the wrapped form, then split into lines.
  Add(table, "loading", "loading_click", TTextKind::WrappedLines, &loading_click);
  Add(table, "loading", "Version", TTextKind::String, &Version);
  Add(table, "ingamemenu", "igm_title", TTextKind::Wrapped, &igm_title);
  Add(table, "ingamemenu", "igm_button_continue", TTextKind::Button, &igm_button_continue);
  Add(table, "ingamemenu", "igm_button_options", TTextKind::Button, &igm_button_options);
  Add(table, "ingamemenu", "igm_button_restart", TTextKind::Button, &igm_button_restart);
  Add(table, "ingamemenu", "igm_button_map", TTextKind::Button, &igm_button_map);
  Add(table, "ingamemenu", "igm_button_exit", TTextKind::Button, &igm_button_exit);
  Add(table, "help", "help_title", TTextKind::Wrapped, &help_title);
  AddArray(table, "help", "help_", 0, TTextKind::Wrapped, help_);
  Add(table, "mainmenu", "Welcome_message_1", TTextKind::Lines, &Welcome_message_1);
  Add(table, "mainmenu", "Welcome_message_2", TTextKind::Lines, &Welcome_message_2);
  Add(table, "mainmenu", "Start_button", TTextKind::Lines, &Start_button);
  Add(table, "mainmenu", "Awards_button", TTextKind::Button, &Awards_button);
  Add(table, "mainmenu", "Options_button", TTextKind::Button, &Options_button);
  Add(table, "mainmenu", "Credits_button", TTextKind::Button, &Credits_button);
  Add(table, "mainmenu", "Exit_button", TTextKind::Button, &Exit_button);
  Add(table, "options", "Options_Title", TTextKind::Lines, &Options_Title);
  Add(table, "options", "Options_Music_Volume", TTextKind::Lines, &Options_Music_Volume);
  Add(table, "options", "Options_SoundFx_Volume", TTextKind::Lines, &Options_SoundFx_Volume);
  Add(table, "options", "Options_Fullscreen", TTextKind::Lines, &Options_Fullscreen);
  Add(table, "options", "Options_Cursor", TTextKind::Lines, &Options_Cursor);
  Add(table, "options", "Options_Tutorial", TTextKind::Lines, &Options_Tutorial);
  Add(table, "options", "Options_VSync", TTextKind::Lines, &Options_VSync);
  Add(table, "chooseplayer", "cp_Title", TTextKind::Lines, &cp_Title);
  Add(table, "chooseplayer", "cp_Choose_Button", TTextKind::Button, &cp_Choose_Button);
  Add(table, "chooseplayer", "cp_Create_Button", TTextKind::Button, &cp_Create_Button);
  Add(table, "chooseplayer", "cp_Delete_Button", TTextKind::Button, &cp_Delete_Button);
  Add(table, "entername", "en_Title", TTextKind::Lines, &en_Title);
  Add(table, "entername", "en_Create_Button", TTextKind::Button, &en_Create_Button);
  Add(table, "awards", "Awards_Title", TTextKind::Lines, &Awards_Title);
  Add(table, "awards", "Awards_Back_Button", TTextKind::Button, &Awards_Back_Button);
  AddArray(table, "awards", "Awards_Name_", 1, TTextKind::Wrapped, Awards_Name_);
  AddArray(table, "awards", "Awards_Text_", 1, TTextKind::Wrapped, Awards_Text_);
  Add(table, "credits", "Credits_Back_Button", TTextKind::Button, &Credits_Back_Button);
  Add(table, "map", "Map_Menu_button", TTextKind::Button, &Map_Menu_button);
  Add(table, "map", "Map_Start_button", TTextKind::Button, &Map_Start_button);
  return table;
}

// Built on the first call and not changed afterwards, so pointers to its rows, as FindEntry
// returns them, stay valid.
const std::vector<TEntry>& Table() {
  static const std::vector<TEntry> table = BuildTable();
  return table;
}

// Linear search, ignoring the key's case. The kind must match as well, which is what makes the
// cast in FindRecord correct; a known key asked for under another kind gives null.
const TEntry* FindEntry(std::string_view key, TTextKind kind) {
  for (const TEntry& entry : Table())
    if (entry.Kind == kind && SameTextCI(entry.Key, key)) return &entry;
  return nullptr;
}

// ---- value readers ------------------------------------------------------------------------------------

std::u16string ReadText(const TXMLNode& node, std::string_view name) { return Utf8ToUtf16(AttrCI(node, name)); }

// Accepts yes, true, no and false in any case and with blanks around them. Anything else gives the
// fallback, numbers included: "1" does not count as true.
bool ReadBoolean(const TXMLNode& node, std::string_view name, bool fallback) {
  const std::string value(TrimBlanks(AttrCI(node, name)));
  if (SameTextCI(value, "yes") || SameTextCI(value, "true")) return true;
  if (SameTextCI(value, "no") || SameTextCI(value, "false")) return false;
  return fallback;
}

int32_t ReadInteger(const TXMLNode& node, std::string_view name, int32_t fallback) {
  return ParseIntegerDef(AttrCI(node, name), fallback);
}

float ReadDecimal(const TXMLNode& node, std::string_view name, float fallback) {
  return ParseSingleDef(AttrCI(node, name), fallback);
}

// A missing child leaves the point as it was; a missing coordinate takes the form's default.
void ReadPoint2(const TXMLNode& parent, std::string_view child, TPoint2& point, float fallback) {
  const TXMLNode node = ChildCI(parent, child);
  if (!node) return;
  point.x = ReadDecimal(node, "X", fallback);
  point.y = ReadDecimal(node, "Y", fallback);
}

// The whole-number form for offsets and positions, with zero for a coordinate that can't be read;
// a missing child again leaves the point alone.
void ReadPoint(const TXMLNode& parent, std::string_view child, TPoint& point) {
  const TXMLNode node = ChildCI(parent, child);
  if (!node) return;
  point.x = ReadInteger(node, "X", 0);
  point.y = ReadInteger(node, "Y", 0);
}

// The lines of a "Text" child, from its children named exactly "string"; none leaves the list alone.
void ReadLines(const TXMLNode& entry, TKMTextArray& lines) {
  const TXMLNode text = ChildCI(entry, "Text");
  if (!text) return;
  TKMTextArray read;
  for (const TXMLNode& line : ChildElements(text))
    if (ElementName(line) == "string") read.push_back(ReadText(line, "Value"));
  if (!read.empty()) lines = std::move(read);
}

// ---- entry readers (false only when the entry is missing) ------------------------------------------------

bool ReadTextString(const TXMLNode& section, std::string_view key, std::u16string& record) {
  const TXMLNode entry = ChildCI(section, key);
  if (!entry) return false;
  record = ReadText(entry, "string");
  return true;
}

// Two levels of absence behave differently, here and in the readers below that fill a record in
// place. With no Parameters element the layout keeps its current values, but once the element
// exists, a missing scalar attribute is set to its default. Either way the result is true, since
// the entry was found.
bool ReadKMText(const TXMLNode& section, std::string_view key, TKMText& record) {
  const TXMLNode entry = ChildCI(section, key);
  if (!entry) return false;
  ReadLines(entry, record.Text);
  const TXMLNode params = ChildCI(entry, "Parameters");
  if (!params) return true;
  record.Centered = ReadBoolean(params, "Centered", false);
  record.Leading = ReadInteger(params, "Leading", 0);
  ReadPoint2(params, "Scale", record.Scale, 0.0f);
  ReadPoint(params, "OffSet", record.OffSet);
  return true;
}

// Adds the button's own size, offset and scale to the fields of ReadKMText. Both scales default to
// 0 per coordinate, so a Scale or ButtonScale element needs X and Y both.
bool ReadTextButton(const TXMLNode& section, std::string_view key, TKMTextButton& record) {
  const TXMLNode entry = ChildCI(section, key);
  if (!entry) return false;
  ReadLines(entry, record.Text);
  const TXMLNode params = ChildCI(entry, "Parameters");
  if (!params) return true;
  record.Centered = ReadBoolean(params, "Centered", false);
  record.Leading = ReadInteger(params, "Leading", 0);
  record.ButtonExactSize = ReadBoolean(params, "ButtonExactSize", false);
  record.ButtonWidth = ReadInteger(params, "ButtonWidth", 0);
  ReadPoint(params, "ButtonOffSet", record.ButtonOffSet);
  ReadPoint2(params, "Scale", record.Scale, 0.0f);
  ReadPoint(params, "OffSet", record.OffSet);
  ReadPoint2(params, "ButtonScale", record.ButtonScale, 0.0f);
  return true;
}

// The text stays one string with a Width to break it at; no breaking happens here. Callers that
// need finished lines go through ReadWrapedKMText.
bool ReadWrapedText(const TXMLNode& section, std::string_view key, TWrapedKMText& record) {
  const TXMLNode entry = ChildCI(section, key);
  if (!entry) return false;
  record.Text = ReadText(entry, "text");
  const TXMLNode params = ChildCI(entry, "Parameters");
  if (!params) return true;
  record.Width = ReadInteger(params, "Width", 0);
  record.Centered = ReadBoolean(params, "Centered", false);
  record.Leading = ReadInteger(params, "Leading", 0);
  ReadPoint2(params, "Scale", record.Scale, 1.0f);
  ReadPoint(params, "OffSet", record.OffSet);
  return true;
}

// Like ReadWrapedText, with a panel added: the template number defaults to 1 and the panel has a
// scale apart from the text's.
bool ReadTextMessage(const TXMLNode& section, std::string_view key, TKMTextMessage& record) {
  const TXMLNode entry = ChildCI(section, key);
  if (!entry) return false;
  record.Text = ReadText(entry, "text");
  const TXMLNode params = ChildCI(entry, "Parameters");
  if (!params) return true;
  record.Width = ReadInteger(params, "Width", 0);
  record.Centered = ReadBoolean(params, "Centered", false);
  record.PanelTemplate = ReadInteger(params, "PanelTemplate", 1);
  record.Leading = ReadInteger(params, "Leading", 0);
  ReadPoint2(params, "Scale", record.Scale, 1.0f);
  ReadPoint(params, "OffSet", record.OffSet);
  ReadPoint2(params, "PanelScale", record.PanelScale, 1.0f);
  return true;
}

// ReadDialogs calls this with rising numbers and takes false as the end of a level's lines, so
// false must keep meaning that the entry is absent and not that a parameter is bad.
bool ReadDialogText(const TXMLNode& section, std::string_view key, TDialogKMText& record) {
  const TXMLNode entry = ChildCI(section, key);
  if (!entry) return false;
  record.Text = ReadText(entry, "text");
  const TXMLNode params = ChildCI(entry, "Parameters");
  if (!params) return true;
  record.Character = ReadInteger(params, "Character", 1);
  record.Voice = ReadInteger(params, "Voice", 1);
  record.SpeakSpeed = ReadDecimal(params, "SpeakSpeed", 1.0f);
  record.Width = ReadInteger(params, "Width", 0);
  record.Centered = ReadBoolean(params, "Centered", false);
  record.Leading = ReadInteger(params, "Leading", 0);
  // A byte field: a value outside 0..255 is refused and takes the default.
  const int32_t direction = ReadInteger(params, "Direction", 0);
  // The range test has to come before the cast, which would keep only the low byte: 300 would turn
  // into 44 instead of 0.
  record.Direction = direction >= 0 && direction <= 255 ? static_cast<uint8_t>(direction) : 0;
  ReadPoint(params, "Pos", record.Pos);
  ReadPoint2(params, "Scale", record.Scale, 1.0f);
  // Spelled differently from the OffSet of the other forms, which makes no difference because
  // ChildCI ignores case.
  ReadPoint(params, "Offset", record.Offset);
  return true;
}

// ReadTutorials relies on the false result in the same way, both to end a tutorial and to end the
// whole list.
bool ReadTutorialText(const TXMLNode& section, std::string_view key, TTutorialKMText& record) {
  const TXMLNode entry = ChildCI(section, key);
  if (!entry) return false;
  record.Text = ReadText(entry, "text");
  const TXMLNode params = ChildCI(entry, "Parameters");
  if (!params) return true;
  record.Template = ReadInteger(params, "Template", 1);
  record.Width = ReadInteger(params, "Width", 0);
  record.Centered = ReadBoolean(params, "Centered", false);
  record.Leading = ReadInteger(params, "Leading", 0);
  ReadPoint(params, "Pos", record.Pos);
  ReadPoint(params, "OffSet", record.OffSet);
  ReadPoint2(params, "Scale", record.Scale, 1.0f);
  return true;
}

void ReadCreditText(const TXMLNode& credit, TKMCreditText& record) {
  record.Title = ReadText(credit, "title");
  const std::vector<TXMLNode> children = ChildElements(credit);
  // One slot for each child element, whatever its name, so positions match the XML. Children name,
  // gap, name give three slots with the middle one empty.
  record.Names.assign(children.size(), std::u16string());
  for (std::size_t i = 0; i < children.size(); ++i)
    if (ElementName(children[i]) == "name") record.Names[i] = ReadText(children[i], "string");
}

// A wrapped record turned into lines with the shadow font at the record's scale; the offset is dropped.
void WrapKMText(const TWrapedKMText& wrapped, TKMText& record) {
  TAsphyreFont* font = FontList != nullptr ? FontList->Items(ShadowFontIndex) : nullptr;
  if (font != nullptr) {
    // The font object is used by others too, so its scale is put back afterwards. It has to be
    // changed first because the breaks depend on glyph size: a larger scale fits fewer words into
    // the same Width.
    const TPoint2 saved = font->Scale();
    font->SetScale(wrapped.Scale);
    record.Text = font->GetWordWrapedTextFromString(wrapped.Text, wrapped.Width);
    font->SetScale(saved);
  } else {
    record.Text = TKMTextArray{wrapped.Text};
  }
  record.Scale = wrapped.Scale;
  record.OffSet = TPoint{};
  record.Leading = wrapped.Leading;
  record.Centered = wrapped.Centered;
}

// Reads into a fresh record, so nothing of the old one shows through: without Parameters the
// layout comes from the defaults of TWrapedKMText, not from the previous load. A missing entry
// leaves the target as it was.
bool ReadWrapedKMText(const TXMLNode& section, std::string_view key, TKMText& record) {
  TWrapedKMText wrapped;
  if (!ReadWrapedText(section, key, wrapped)) return false;
  WrapKMText(wrapped, record);
  return true;
}

// The one place where a table row turns into a typed read. A new TTextKind needs a case here,
// otherwise its entries end at the final false and are reported as missing.
bool ReadEntry(const TXMLNode& section, const TEntry& entry) {
  switch (entry.Kind) {
    case TTextKind::String:
      return ReadTextString(section, entry.Key, *static_cast<std::u16string*>(entry.Record));
    case TTextKind::Lines:
      return ReadKMText(section, entry.Key, *static_cast<TKMText*>(entry.Record));
    case TTextKind::Button:
      return ReadTextButton(section, entry.Key, *static_cast<TKMTextButton*>(entry.Record));
    case TTextKind::Wrapped:
      return ReadWrapedText(section, entry.Key, *static_cast<TWrapedKMText*>(entry.Record));
    case TTextKind::Message:
      return ReadTextMessage(section, entry.Key, *static_cast<TKMTextMessage*>(entry.Record));
    case TTextKind::WrappedLines:
      return ReadWrapedKMText(section, entry.Key, *static_cast<TKMText*>(entry.Record));
  }
  return false;
}

// ---- list readers ----------------------------------------------------------------------------------------

void ReadLoadingHints(const TXMLNode& section) {
  LoadingHints.clear();
  const TXMLNode hints = ChildCI(section, "Loading_Hints");
  if (!hints) return;
  for (int32_t n = 0;; ++n) {
    TKMText hint;
    if (!ReadWrapedKMText(hints, "loading_hint_" + std::to_string(n), hint)) break;
    LoadingHints.push_back(std::move(hint));
  }
}

void ReadCredits(const TXMLNode& section) {
  const std::vector<TXMLNode> children = ChildElements(section);
  // Sized by all child elements before reading, so a child that is not a credit leaves a blank
  // record at its place. Code that walks CreditTexts has to cope with blanks.
  CreditTexts.assign(children.size(), TKMCreditText{});
  for (std::size_t i = 0; i < children.size(); ++i)
    if (SameTextCI(ElementName(children[i]), "credit")) ReadCreditText(children[i], CreditTexts[i]);
}

void ReadDialogs(const TXMLNode& section) {
  for (int32_t level = 1; level <= kDialogLevels; ++level) {
    std::vector<TDialogKMText>& lines = DialogTexts[static_cast<std::size_t>(level)];
    lines.clear();
    const std::string prefix = "dialog_" + std::to_string(level) + "_";
    for (int32_t n = 1;; ++n) {
      TDialogKMText line;
      if (!ReadDialogText(section, prefix + std::to_string(n), line)) break;
      lines.push_back(std::move(line));
    }
  }
}

void ReadTutorials(const TXMLNode& section) {
  TutorialTexts.clear();
  for (int32_t t = 1;; ++t) {
    std::vector<TTutorialKMText> lines;
    const std::string prefix = "tutorial_" + std::to_string(t) + "_";
    for (int32_t n = 1;; ++n) {
      TTutorialKMText line;
      if (!ReadTutorialText(section, prefix + std::to_string(n), line)) break;
      lines.push_back(std::move(line));
    }
    if (lines.empty()) break;
    TutorialTexts.push_back(std::move(lines));
  }
}

bool IsTextRoot(const TXMLNode& root) { return root && SameTextCI(ElementName(root), "text"); }

// Returns true for any document with the right root, however few entries it has; MissingTextKeys
// tells what was lacking.
bool ParseTexts(const TXMLNode& root, std::string_view sourceName) {
  if (!IsTextRoot(root)) {
    Log("Text file \"" + std::string(sourceName) + "\" ignored: its root is not \"text\"");
    return false;
  }
  // Done only after the root check, so a rejected document leaves both the records and the found
  // keys of the previous load in place.
  gFoundKeys.clear();
  for (const TXMLNode& section : ChildElements(root)) {
    const std::string name = LowerCaseASCII(ElementName(section));
    // The whole table is tried against each section, so sections may come in any order. If a
    // section occurs twice, entries in the later one overwrite the same records, and the list
    // readers below start their lists afresh.
    for (const TEntry& entry : Table())
      if (name == entry.Section && ReadEntry(section, entry)) gFoundKeys.insert(entry.Key);
    if (name == "loading") ReadLoadingHints(section);
    if (name == "credits") ReadCredits(section);
    if (name == "dialogs") ReadDialogs(section);
    if (name == "tutorial") ReadTutorials(section);
  }
  return true;
}

// Whatever OpenOrEmpty returns is kept, so the file isn't tried again until the archive is
// released.
platform::TArchive& CommonArchive() {
  if (!gArchive)
    gArchive = std::make_unique<platform::TArchive>(platform::TArchive::OpenOrEmpty(platform::ResolveGamePath(kArchiveFile)));
  return *gArchive;
}

// The document of text file `name`: the loose copy when it exists, else the archive's record.
bool LoadDocument(std::string_view name, platform::TXMLDocument& doc, std::string& sourceName) {
  const std::filesystem::path loose = platform::ResolveGamePath(std::string(kLooseFolder) + std::string(name));
  std::vector<uint8_t> bytes;
  // An existing loose copy decides the outcome: if it can't be read or parsed, the load fails and
  // the archive is not tried instead.
  if (platform::FileExists(loose)) {
    sourceName = platform::PathText(loose);
    std::optional<std::vector<uint8_t>> read = platform::ReadWholeFile(loose, kMaxTextFileBytes);
    if (!read) return false;
    bytes = std::move(*read);
  } else {
    const platform::TArchive& archive = CommonArchive();
    // Set before the first step that can fail, so the log lines below can name the source.
    sourceName = archive.Name() + " | " + std::string(name);
    const int32_t index = archive.IndexOf(name);
    std::string error;
    // A negative index means the archive has no such record, and it must be caught before ReadFile
    // uses it.
    if (index < 0) {
      Log("Text file \"" + sourceName + "\" not found");
      return false;
    }
    if (!archive.ReadFile(index, bytes, &error)) {
      Log("Text file \"" + sourceName + "\" unreadable: " + error);
      return false;
    }
  }
  if (!doc.LoadFromMemory(bytes.data(), bytes.size())) {
    Log("Text file \"" + sourceName + "\" unreadable: " + doc.Error());
    return false;
  }
  return true;
}

template <typename T>
const T* FindRecord(std::string_view key, TTextKind kind) {
  const TEntry* entry = FindEntry(key, kind);
  return entry != nullptr ? static_cast<const T*>(entry->Record) : nullptr;
}

}  // namespace

// Doesn't open anything, so it is null before the first use. The pointer dies with
// FreeTextCommonArchive or ResetTexts; don't keep it across them.
const platform::TArchive* TextCommonArchive() { return gArchive.get(); }

void FreeTextCommonArchive() { gArchive.reset(); }

// Picks out just two strings from the words section and touches neither the table's records nor
// gFoundKeys, so it can run ahead of the full load and before fonts exist.
void PreloadTexts(std::string_view name) {
  // Opened even when a loose copy will supply the text, so TextCommonArchive has an archive to
  // return afterwards.
  CommonArchive();
  platform::TXMLDocument doc;
  std::string sourceName;
  if (!LoadDocument(name, doc, sourceName) || !IsTextRoot(doc.Root())) return;
  const TXMLNode words = ChildCI(doc.Root(), "words");
  if (const TXMLNode entry = ChildCI(words, "Application_Name"))
    Application_Name = Utf8ToUtf16(RemoveFirst(AttrCI(entry, "string"), "amp;"));
  ReadTextString(words, "Application2_msg", Application2_msg);
}

// On false the records are as they were before the call, since nothing is written until the root
// has been accepted.
bool LoadTextsFile(std::string_view name) {
  platform::TXMLDocument doc;
  std::string sourceName;
  if (!LoadDocument(name, doc, sourceName)) return false;
  return ParseTexts(doc.Root(), sourceName);
}

// Reads from the caller's archive only; neither the loose folder nor the common archive is
// consulted.
bool LoadTextsFromArchive(std::string_view name, const platform::TArchive& archive) {
  const int32_t index = archive.IndexOf(name);
  std::vector<uint8_t> bytes;
  std::string error;
  const std::string sourceName = archive.Name() + " | " + std::string(name);
  // The index is tested first, so ReadFile isn't called for an absent name. In that case error
  // stays empty and the log line ends at "not found"; after a failed read it carries the reason.
  if (index < 0 || !archive.ReadFile(index, bytes, &error)) {
    Log("Text file \"" + sourceName + "\" not found" + (error.empty() ? "" : ": " + error));
    return false;
  }
  return LoadTextsFromMemory(bytes.data(), bytes.size(), sourceName);
}

// sourceName serves only the log lines and need not be a real path.
bool LoadTextsFromMemory(const void* data, std::size_t size, std::string_view sourceName) {
  platform::TXMLDocument doc;
  if (!doc.LoadFromMemory(data, size)) {
    Log("Text file \"" + std::string(sourceName) + "\" unreadable: " + doc.Error());
    return false;
  }
  return ParseTexts(doc.Root(), sourceName);
}

// The result is dropped: if the load fails, the game goes on with the texts it has. Entries
// removed from the file also keep their old text, because nothing is reset first.
void ReloadTexts() { LoadTextsFile("Text.xml"); }

// The finders return addresses of the globals, so a pointer stays valid across reloads while the
// text behind it changes. Null means the key is unknown or of another kind, not that the text is
// empty.
const std::u16string* FindTextString(std::string_view key) { return FindRecord<std::u16string>(key, TTextKind::String); }
const TKMText* FindKMText(std::string_view key) {
  // Lines and WrappedLines both end up in a TKMText, so both kinds are tried; loading_click is
  // found only by the second look-up.
  if (const TKMText* record = FindRecord<TKMText>(key, TTextKind::Lines)) return record;
  return FindRecord<TKMText>(key, TTextKind::WrappedLines);
}
const TKMTextButton* FindTextButton(std::string_view key) { return FindRecord<TKMTextButton>(key, TTextKind::Button); }
const TWrapedKMText* FindWrapedText(std::string_view key) { return FindRecord<TWrapedKMText>(key, TTextKind::Wrapped); }
const TKMTextMessage* FindTextMessage(std::string_view key) {
  return FindRecord<TKMTextMessage>(key, TTextKind::Message);
}

// Lists what the table can read, whether or not a loaded document contained it.
std::vector<TTextKey> TextFileKeys() {
  std::vector<TTextKey> keys;
  for (const TEntry& entry : Table()) keys.push_back(TTextKey{entry.Section, entry.Key, entry.Kind});
  return keys;
}

// Before the first accepted document this returns the whole table. Presence is what counts: an
// entry with an empty text is not missing. Hints, credits, dialogs and tutorials are not covered.
std::vector<std::string> MissingTextKeys() {
  std::vector<std::string> missing;
  for (const TEntry& entry : Table())
    if (gFoundKeys.count(entry.Key) == 0) missing.push_back(entry.Key);
  return missing;
}

// Written out by hand rather than driven by the table, so a record left out here would carry its
// text into the next load. Assigning {} also puts layout fields back to their defaults, which
// matters because most readers keep the old layout when an entry has no Parameters.
void ResetTexts() {
  Application_Name.clear();
  Application2_msg.clear();
  Default_Player_Name = {};
  Nestling_1_Variation_1 = {};
  Nestling_1_Variation_max = {};
  Cat_1_Variation_1 = {};
  Cat_1_Variation_max = {};
  msg_ays_exitgame = {};
  msg_ays_igm_restart = {};
  msg_ays_igm_map = {};
  msg_ays_igm_menu = {};
  msg_ays = {};
  msg_profilescount = {};
  msg_profilename = {};
  msg_profileempty = {};
  msg_profilenotfound = {};
  msg_badprofile = {};
  msg_deleteprofile = {};
  msg_noprofiles = {};
  msg_smallresolution = {};
  msg_levelunplayable = {};
  msg_button_continue = {};
  msg_button_yes = {};
  msg_button_no = {};
  msg_button_ok = {};
  msg_button_cancel = {};
  Menu_button = {};
  Hint_button = {};
  Popap_SaveNestlings_1 = {};
  Popap_Boss_1 = {};
  Popap_MatchCats_1 = {};
  result_title = {};
  result_score = {};
  result_award = {};
  result_commonscore = {};
  result_nestlings_saved = {};
  result_boss_defeated = {};
  result_boss_not_defeated = {};
  result_task_completed = {};
  result_task_uncompleted = {};
  result_gameover = {};
  result_task_ = {};
  result_task_color_ = {};
  result_task11_color_ = {};
  result_button_1 = {};
  result_button_2 = {};
  result_button_3 = {};
  result_button_4 = {};
  Loading = {};
  loading_click = {};
  Version = {};
  igm_title = {};
  igm_button_continue = {};
  igm_button_options = {};
  igm_button_restart = {};
  igm_button_map = {};
  igm_button_exit = {};
  help_title = {};
  help_ = {};
  Welcome_message_1 = {};
  Welcome_message_2 = {};
  Start_button = {};
  Awards_button = {};
  Options_button = {};
  Credits_button = {};
  Exit_button = {};
  Options_Title = {};
  Options_Music_Volume = {};
  Options_SoundFx_Volume = {};
  Options_Fullscreen = {};
  Options_Cursor = {};
  Options_Tutorial = {};
  Options_VSync = {};
  cp_Title = {};
  cp_Choose_Button = {};
  cp_Create_Button = {};
  cp_Delete_Button = {};
  en_Title = {};
  en_Create_Button = {};
  Awards_Title = {};
  Awards_Back_Button = {};
  Awards_Name_ = {};
  Awards_Text_ = {};
  Credits_Back_Button = {};
  Map_Menu_button = {};
  Map_Start_button = {};
  LoadingHints.clear();
  CreditTexts.clear();
  // The outer array has a fixed size indexed by level, so only the inner lists are emptied.
  for (std::vector<TDialogKMText>& lines : DialogTexts) lines.clear();
  TutorialTexts.clear();
  gFoundKeys.clear();
  // Ends the life of any pointer handed out by TextCommonArchive.
  gArchive.reset();
}

}  // namespace orvane
