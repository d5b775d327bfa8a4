// The one place where the scenes put their routines into the shell's tables. Each scene adds its
// entries here as it is built; until then every entry does nothing.
#include <utility>

#include "board/board_effects.h"
#include "board/board_input.h"
#include "board/bonus_pieces.h"
#include "board/cats.h"
#include "board/level_flow.h"
#include "board/nestlings.h"
#include "board/path_preview.h"
#include "board/turn_end.h"
#include "board/tutorial.h"
#include "engine/particles/particle_system.h"
#include "shell/message_box_scene.h"
#include "shell/profiles.h"
#include "shell/resource_loading.h"
#include "shell/scene_table.h"
#include "shell/scene_transitions.h"
#include "shell/text_file.h"
#include "screens/awards.h"
#include "screens/choose_player.h"
#include "screens/credits.h"
#include "screens/enter_name.h"
#include "screens/main_menu.h"
#include "screens/main_menu_decorations.h"
// --- map, in-game menu and help ---
#include "screens/help_screen.h"
#include "screens/ingame_menu.h"
#include "screens/level_map.h"
// --- end of map, in-game menu and help ---
// --- options screen and story dialogs ---
#include "screens/options_screen.h"
#include "screens/story_dialogs.h"
// --- end of options screen and story dialogs ---
// --- cut-scenes ---
#include "cutscenes/register_cutscenes.h"
// --- end of cut-scenes ---

namespace orvane {

namespace {

// An overlay of the main menu runs the menu's tick first, then its own (which may already be in the
// table: the awards register theirs).
void UnderMainMenu(uint8_t state, TSceneRoutine own) {
  SceneTable.Update[state] = [own = std::move(own)] {
    UpdateMainMenu();
    if (own) own();
  };
}

void RegisterShellServices() {
  RegisterResourceLoading(SceneTable);
  RegisterSceneTransitions();
  RegisterMessageBox();
}

void RegisterMainMenuScenes() {
  SceneChangeHooks.MainMenuScene = [](TKM_Message Msg) { MainMenuScene(Msg); };
  SceneChangeHooks.ResetWelcomePanels = [] { ResetWelcomePanels(); };
  MainMenuHooks.AwardsScene = [](TKM_Message Msg) { AwardsScene(Msg); };
  AwardsHooks.ShowMainMenuLogo = [](bool Visible) {
    if (MainMenuHooks.ShowLogo) MainMenuHooks.ShowLogo(Visible);
  };
  AwardsHooks.MainMenuIsDay = [] { return MainMenuTimeOfDay == msg_Day; };

  // State 6: the menu itself.
  SceneTable.Update[6] = [] { UpdateMainMenu(); };
  SceneTable.ButtonClick[6] = [](TSprite* Sprite) { MainMenuButtonClick(Sprite); };
  SceneTable.Escape[6] = [] { ShowGameMessage(message_mm_ays_exit, 2, msg_ays_exitgame, TPoint{960, 540}); };

  // State 8: the choose-player dialog. Its tick also runs before every hit, so that a click on a row
  // is handled inside the click's own collision test.
  UnderMainMenu(8, [] { UpdateChoosePlayer(); });
  SceneTable.ButtonClick[8] = [](TSprite* Sprite) {
    UpdateChoosePlayer();
    ChoosePlayerButtonClick(Sprite);
  };
  SceneTable.Escape[8] = [] {
    if (!ProfilesList.empty())
      ChoosePlayerScene(msg_Destroy);
    else
      ShowDefaultMessage("msg_noprofiles");
  };
  SceneTable.Release[8] = [] {
    ChoosePlayerDragState = -1;
    ChoosePlayerScrollRelease();
  };
  MessageBoxHooks.SelectedProfileFile = [] { return ChoosePlayerSelectedFile(); };
  MessageBoxHooks.ResetChoosePlayerRows = [] { ResetChoosePlayerRows(); };

  // State 9: the enter-name dialog (Enter in the name field is the shell's, ending in CloseEnterName).
  UnderMainMenu(9, [] { UpdateEnterName(); });
  SceneTable.ButtonClick[9] = [](TSprite* Sprite) { EnterNameButtonClick(Sprite); };
  SceneTable.Escape[9] = [] { EnterNameBack(); };
  SceneTable.CloseEnterName = [] { EnterNameScene(msg_Destroy); };

  // State 11: the awards over the menu.
  UnderMainMenu(11, SceneTable.Update[11]);

  // The decorations live in the menu's hooks; state 10: the credits over the menu.
  RegisterMainMenuDecorations();
  RegisterCredits();
  UnderMainMenu(10, SceneTable.Update[10]);

  TProfileHooks profileHooks;
  FillBoardProfileHooks(profileHooks);
  profileHooks.CheckAward = [](int32_t award) { CheckAward(award); };
  profileHooks.ClearNewAwards = [] { ClearNewAwards(); };
  profileHooks.ShowMessage = [](std::string_view key, const std::u16string& name) { ShowNamedMessage(key, name); };
  profileHooks.NoValidProfile = [] {
    ChoosePlayerScene(msg_Destroy);
    EnterNameScene(msg_Create);
  };
  SetProfileHooks(std::move(profileHooks));
}

}  // namespace

// The board: input and dragging, the turn end, the level flow with its panels and result.
static void RegisterBoard() {
  RegisterBoardInput();
  RegisterBoardEffects();
  RegisterTurnEnd();
  RegisterLevelFlow();
  RegisterCats();  // after the level flow: it adds a teardown
  RegisterBonuses();
  RegisterNestlingsAndBoss();  // last: it wraps entries the others filled
  RegisterTutorial();
  // After the level's sprites have moved: the path preview follows the hovered cell, and the dragged
  // bird's feathers advance by the particle step.
  LevelFlowHooks.AfterMove = [] {
    UpdatePathPreview();
    if (DragedBirdFx != nullptr) DragedBirdFx->Update(0.01f);
  };
}

void RegisterScenes() {
  RegisterShellServices();
  RegisterBoard();
  RegisterAwards();
  RegisterMainMenuScenes();
  // --- options screen and story dialogs ---
  RegisterOptionsScreen();
  RegisterStoryDialogs();
  // --- end of options screen and story dialogs ---
  // --- map, in-game menu and help ---
  RegisterLevelMap();
  RegisterInGameMenu();
  RegisterHelpScreen();
  // --- end of map, in-game menu and help ---
  // --- cut-scenes ---
  RegisterCutscenes();  // after the menu: it replaces the first start's stand-in
  // --- end of cut-scenes ---
}

}  // namespace orvane
