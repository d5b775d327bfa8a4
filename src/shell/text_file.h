// The display texts: every text the game shows, read from "Text.xml" (a loose copy in
// Data/tData/Common/ wins over the record in Data/tData_Common.dan) into one global record per key.
// Screens read the records directly; rereading overwrites the entries the file holds and leaves the rest.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text_records.h"

namespace orvane {

namespace platform {
class TArchive;
}

// Read by the preload only (before the window exists): the application's name and the text shown by a
// second instance.
extern std::u16string Application_Name;
extern std::u16string Application2_msg;

// One record per key of the text file, named after the key. The numbered families are arrays indexed
// by the key's own number (result_task_[3] is "result_task_3"); entries below the first number stay empty.
// words
extern std::u16string Default_Player_Name;
// words_variations
extern std::u16string Nestling_1_Variation_1;
extern std::u16string Nestling_1_Variation_max;
extern std::u16string Cat_1_Variation_1;
extern std::u16string Cat_1_Variation_max;
// messages
extern TKMTextMessage msg_ays_exitgame;
extern TKMTextMessage msg_ays_igm_restart;
extern TKMTextMessage msg_ays_igm_map;
extern TKMTextMessage msg_ays_igm_menu;
extern TKMTextMessage msg_ays;
extern TKMTextMessage msg_profilescount;
extern TKMTextMessage msg_profilename;
extern TKMTextMessage msg_profileempty;
extern TKMTextMessage msg_profilenotfound;
extern TKMTextMessage msg_badprofile;
extern TKMTextMessage msg_deleteprofile;
extern TKMTextMessage msg_noprofiles;
extern TKMTextMessage msg_smallresolution;
extern TKMTextMessage msg_levelunplayable;
// messages
extern TKMTextButton msg_button_continue;
extern TKMTextButton msg_button_yes;
extern TKMTextButton msg_button_no;
extern TKMTextButton msg_button_ok;
extern TKMTextButton msg_button_cancel;
// interface
extern TKMTextButton Menu_button;
extern TKMTextButton Hint_button;
// interface
extern TWrapedKMText Popap_SaveNestlings_1;
extern TWrapedKMText Popap_Boss_1;
// interface
extern TKMText Popap_MatchCats_1;
extern TKMText result_title;
extern TKMText result_score;
extern TKMText result_award;
extern TKMText result_commonscore;
extern TKMText result_nestlings_saved;
extern TKMText result_boss_defeated;
extern TKMText result_boss_not_defeated;
// interface
extern TWrapedKMText result_task_completed;
extern TWrapedKMText result_task_uncompleted;
extern TWrapedKMText result_gameover;
extern std::array<TWrapedKMText, 13> result_task_;  // [1..12]
// interface
extern std::array<std::u16string, 7> result_task_color_;  // [1..6]
extern std::array<std::u16string, 7> result_task11_color_;  // [1..6]
// interface
extern TKMTextButton result_button_1;
extern TKMTextButton result_button_2;
extern TKMTextButton result_button_3;
extern TKMTextButton result_button_4;
// loading
extern std::u16string Loading;
// loading
extern TKMText loading_click;
// loading
extern std::u16string Version;
// ingamemenu
extern TWrapedKMText igm_title;
// ingamemenu
extern TKMTextButton igm_button_continue;
extern TKMTextButton igm_button_options;
extern TKMTextButton igm_button_restart;
extern TKMTextButton igm_button_map;
extern TKMTextButton igm_button_exit;
// help
extern TWrapedKMText help_title;
extern std::array<TWrapedKMText, 21> help_;  // [0..20]
// mainmenu
extern TKMText Welcome_message_1;
extern TKMText Welcome_message_2;
extern TKMText Start_button;
// mainmenu
extern TKMTextButton Awards_button;
extern TKMTextButton Options_button;
extern TKMTextButton Credits_button;
extern TKMTextButton Exit_button;
// options
extern TKMText Options_Title;
extern TKMText Options_Music_Volume;
extern TKMText Options_SoundFx_Volume;
extern TKMText Options_Fullscreen;
extern TKMText Options_Cursor;
extern TKMText Options_Tutorial;
extern TKMText Options_VSync;
// chooseplayer
extern TKMText cp_Title;
// chooseplayer
extern TKMTextButton cp_Choose_Button;
extern TKMTextButton cp_Create_Button;
extern TKMTextButton cp_Delete_Button;
// entername
extern TKMText en_Title;
// entername
extern TKMTextButton en_Create_Button;
// awards
extern TKMText Awards_Title;
// awards
extern TKMTextButton Awards_Back_Button;
// awards
extern std::array<TWrapedKMText, 11> Awards_Name_;  // [1..10]
extern std::array<TWrapedKMText, 11> Awards_Text_;  // [1..10]
// credits
extern TKMTextButton Credits_Back_Button;
// map
extern TKMTextButton Map_Menu_button;
extern TKMTextButton Map_Start_button;

// loading: the hints "loading_hint_0", "loading_hint_1" ... up to the first gap, wrapped into lines.
extern std::vector<TKMText> LoadingHints;
// credits: one slot per child of the section; the slots of children that are no credits stay empty.
extern std::vector<TKMCreditText> CreditTexts;
// dialogs: the lines "dialog_<level>_<n>" of level 1..56 (index 0 unused), each list up to its first gap.
inline constexpr int32_t kDialogLevels = 56;
extern std::array<std::vector<TDialogKMText>, kDialogLevels + 1> DialogTexts;
// tutorial: TutorialTexts[t][r] is "tutorial_<t + 1>_<r + 1>"; the list ends at the first tutorial
// without its first line.
extern std::vector<std::vector<TTutorialKMText>> TutorialTexts;

// The common text archive, opened read-only by the first preload and kept until FreeTextCommonArchive.
[[nodiscard]] const platform::TArchive* TextCommonArchive();
void FreeTextCommonArchive();

// Reads only Application_Name (its first "amp;" removed) and Application2_msg from the file `name`.
void PreloadTexts(std::string_view name = "Text.xml");
// Reads every text from "Text.xml". A missing or broken file leaves the records as they were and logs
// one line.
void ReloadTexts();
// The steps of ReloadTexts. Each returns false (after one log line) when no document results.
bool LoadTextsFile(std::string_view name);
bool LoadTextsFromArchive(std::string_view name, const platform::TArchive& archive);
// Parses a whole text document from bytes (tests, fuzzing, the build-time check).
bool LoadTextsFromMemory(const void* data, std::size_t size, std::string_view sourceName);

// The record of a fixed key (any ASCII case, numbered keys included: "help_3"), or nullptr when the key
// is not one of that kind.
[[nodiscard]] const std::u16string* FindTextString(std::string_view key);
[[nodiscard]] const TKMText* FindKMText(std::string_view key);
[[nodiscard]] const TKMTextButton* FindTextButton(std::string_view key);
[[nodiscard]] const TWrapedKMText* FindWrapedText(std::string_view key);
[[nodiscard]] const TKMTextMessage* FindTextMessage(std::string_view key);

// Every fixed key with its section, for the build-time check of the text file.
enum class TTextKind : uint8_t { String, Lines, Button, Wrapped, Message, WrappedLines };
struct TTextKey {
  std::string Section;
  std::string Key;
  TTextKind Kind;
};
[[nodiscard]] std::vector<TTextKey> TextFileKeys();
// The keys of the fixed records that the last ReloadTexts/LoadTextsFromMemory did not find.
[[nodiscard]] std::vector<std::string> MissingTextKeys();

// Empties every record and closes the archive (tests).
void ResetTexts();

}  // namespace orvane
