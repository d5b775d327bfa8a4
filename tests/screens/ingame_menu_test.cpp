// The in-game menu: opening over a level and Continue (the state given back, the Escape that waits for
// the backdrop), the three questions and their Yes through the scene change, which must leave nothing
// of the menu behind and the right state, No that keeps the menu, Options over the level, and the
// Escape of a level that opens the menu only when nothing else has it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/screen_scale.h"
#include "engine/sprites/sprite_engine.h"
#include "platform/image_list.h"
#include "screens/ingame_menu.h"
#include "screens/options_screen.h"
#include "screen_test_support.h"
#include "shell/frame_loop.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/message_box_scene.h"
#include "shell/profiles.h"
#include "shell/scene_table.h"
#include "shell/scene_transitions.h"
#include "shell/text_file.h"

namespace orvane {
namespace {

class IngameMenuTest : public testing_screens::ScreenFixture {
 protected:
  void SetUp() override {
    ResetSharedModules();
    ResetInGameMenu();
    ResetOptionsScreen();
    ResetMessageBox();
    ResetSceneTransitions();
    AddPicture("igm_panel.image", 600, 560);
    AddPicture("blackpixel.image", 1, 1);
    AddPicture("Button_1_208_shadow.image", 208, 72);
    AddPicture("msg_panel_1.image", 760, 420);
    OpenScene();
    for (TKMTextButton* caption : {&igm_button_continue, &igm_button_options, &igm_button_restart, &igm_button_map,
                                   &igm_button_exit}) {
      caption->ButtonWidth = 208;
      caption->ButtonScale = TPoint2{1.0f, 1.0f};
    }
    RegisterSceneTransitions();
    RegisterMessageBox();
    CreateChangeSceneFx();
    // The level's side of the scene changes, recorded. The in-level panels are registered before the
    // menu, as the board's registration comes first.
    SceneChangeHooks.GameInterfaceScene = [this](TKM_Message Msg) { Calls.push_back(Msg == msg_Destroy ? "hud-" : "hud+"); };
    SceneChangeHooks.RestartLevel = [this] { Calls.push_back("restart"); };
    SceneChangeHooks.FreeLocation = [this] { Calls.push_back("free"); };
    SceneChangeHooks.ClearLevel = [this] { Calls.push_back("clear"); };
    SceneChangeHooks.ClearBoardObjects = [this] { Calls.push_back("objects"); };
    SceneChangeHooks.MapScene = [this](TKM_Message) { Calls.push_back("map"); };
    SceneChangeHooks.MainMenuScene = [this](TKM_Message) { Calls.push_back("menu"); };
    RegisterInGameMenu();
    SetUiSoundRoutine([](int32_t) {});
    GameState = 0;
    Baseline = SceneEngine->Count();
  }
  void TearDown() override {
    ResetInGameMenu();
    ResetOptionsScreen();
    ResetMessageBox();
    CloseScene();
    ResetSceneTransitions();
    ResetSharedModules();
  }
  // One process step as the frame loop runs it, then the purge after the draw.
  void Step() {
    ProcessTick();
    SceneEngine->Purge();
  }
  void ClickButton(int32_t index) {
    const TPoint2 at = IGMButtons[static_cast<size_t>(index)]->Position();
    FormMouseMove(static_cast<int32_t>(at.x) + 50, static_cast<int32_t>(at.y) + 30);
    FormMouseDown(platform::TMouseButton::Left);
    FormMouseUp(platform::TMouseButton::Left);
    FormClick();
  }
  // The message box's button `which` (1 Yes, 2 No) clicked.
  void Answer(int which) {
    ASSERT_NE(GameMessageSprite, nullptr);
    MouseClicked = true;
    GameMessageButtonClick(which == 1 ? GameMessageSprite->FButton1 : GameMessageSprite->FButton2);
    SceneEngine->Purge();
  }
  // The menu's sprites as they are now, to check after they are gone.
  std::vector<TSprite*> MenuSprites() const {
    std::vector<TSprite*> sprites{IGMPanel, IGMBackdrop};
    for (TIGM_Button* b : IGMButtons) {
      sprites.push_back(b);
      sprites.push_back(b->LightSprite());
    }
    return sprites;
  }

  std::vector<std::string> Calls;
  int32_t Baseline = 0;
};

TEST_F(IngameMenuTest, OpensOverTheLevelAndContinueGivesItBack) {
  InGameMenuScene(msg_Create, true);
  EXPECT_EQ(GameState, 14);
  EXPECT_TRUE(IGMOpen);
  ASSERT_NE(IGMPanel, nullptr);
  EXPECT_EQ(IGMPanel->X(), 960.0f - 300.0f);
  EXPECT_EQ(IGMPanel->Y(), 540.0f - 280.0f);
  const float tops[] = {360.0f, 440.0f, 520.0f, 600.0f, 680.0f};
  for (int32_t i = 0; i < IGMButtonCount; ++i) {
    EXPECT_EQ(IGMButtons[static_cast<size_t>(i)]->Y(), tops[i]);
    EXPECT_EQ(IGMButtons[static_cast<size_t>(i)]->X(), 960.0f - 104.0f);
  }
  // A second opening changes nothing: Continue must still lead back to the level.
  InGameMenuScene(msg_Create, true);
  EXPECT_EQ(IGMSavedState, 0);

  // Escape waits until the backdrop is fully dark (40 steps).
  for (int i = 0; i < 39; ++i) Step();
  EXPECT_EQ(IGMBackdrop->Alpha(), 195);
  EscapeButtonPressed();
  EXPECT_TRUE(IGMOpen);
  Step();
  EXPECT_EQ(IGMBackdrop->Alpha(), 200);
  Step();
  EXPECT_EQ(IGMBackdrop->Alpha(), 200);

  const std::vector<TSprite*> sprites = MenuSprites();
  ClickButton(0);
  EXPECT_EQ(GameState, 0);
  EXPECT_FALSE(IGMOpen);
  for (TSprite* s : sprites) EXPECT_TRUE(s->isDead());
  SceneEngine->Purge();
  EXPECT_EQ(SceneEngine->Count(), Baseline);
}

TEST_F(IngameMenuTest, RestartMapAndExitLeaveNothingOfTheMenuBehind) {
  struct Case {
    const char* name;
    int32_t button;
    TChangeSceneNames change;
    uint8_t stateAfter;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"restart", 2, fl_Game_RestartLevel, 0, {"hud-", "restart"}},
      {"map", 3, fl_Game_GotoMap, 1, {"hud-", "free", "clear", "objects", "map"}},
      {"main menu", 4, fl_Game_GotoMainMenu, 6, {"hud-", "free", "clear", "objects", "menu"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Calls.clear();
    GameState = 0;
    InGameMenuScene(msg_Create, true);
    for (int i = 0; i < 40; ++i) Step();

    // No keeps the menu as it was.
    ClickButton(c.button);
    ASSERT_TRUE(IsMessageVisible());
    Answer(2);
    EXPECT_FALSE(IsMessageVisible());
    EXPECT_TRUE(IGMOpen);
    EXPECT_EQ(GameState, 14);
    EXPECT_FALSE(IsChangingScene());

    ClickButton(c.button);
    const std::vector<TSprite*> sprites = MenuSprites();
    Answer(1);
    ASSERT_TRUE(IsChangingScene());
    EXPECT_EQ(ChangeSceneFx->Kind(), c.change);
    int steps = 0;
    while (IsChangingScene() && steps < 200) {
      Step();
      ++steps;
    }
    EXPECT_FALSE(IsChangingScene());
    EXPECT_EQ(Calls, c.calls);
    EXPECT_EQ(GameState, c.stateAfter);
    EXPECT_FALSE(IGMOpen);
    EXPECT_EQ(IGMPanel, nullptr);
    EXPECT_EQ(IGMBackdrop, nullptr);
    for (TIGM_Button* b : IGMButtons) EXPECT_EQ(b, nullptr);
    // The sprites were marked dead at black and have been purged since; nothing else was left.
    (void)sprites;
    EXPECT_EQ(SceneEngine->Count(), Baseline);
  }
}

TEST_F(IngameMenuTest, OptionsOpenOverTheLevelAsDarkAsTheMenu) {
  InGameMenuScene(msg_Create, true);
  for (int i = 0; i < 40; ++i) Step();
  ClickButton(1);
  EXPECT_FALSE(IGMOpen);
  EXPECT_EQ(IGMPanel, nullptr);
  EXPECT_EQ(GameState, 7);
  ASSERT_NE(OptionsBackdrop, nullptr);
  EXPECT_EQ(OptionsBackdrop->Alpha(), 200);
  // Closing the options returns to the level, not to the menu.
  OptionsScene(msg_Destroy);
  EXPECT_EQ(GameState, 0);
}

TEST_F(IngameMenuTest, EscapeInALevelOpensTheMenuOnlyWhenNothingElseHasIt) {
  bool dragging = true;
  SceneTable.IsDragging = [&dragging] { return dragging; };
  EscapeButtonPressed();
  EXPECT_FALSE(IGMOpen);
  dragging = false;
  bool resultPanel = true;
  SceneTable.IsResultPanelOpen = [&resultPanel] { return resultPanel; };
  EscapeButtonPressed();
  EXPECT_FALSE(IGMOpen);
  resultPanel = false;
  EscapeButtonPressed();
  EXPECT_TRUE(IGMOpen);
  EXPECT_EQ(GameState, 14);
}

TEST_F(IngameMenuTest, ClosingWithThePanelsWorksWhenTheMenuWasNeverOpen) {
  // Every removal of the in-level panels closes the menu; without one open the state stays the level's.
  SceneChangeHooks.GameInterfaceScene(msg_Destroy);
  EXPECT_EQ(GameState, 0);
  EXPECT_FALSE(IGMOpen);
  EXPECT_EQ(SceneEngine->Count(), Baseline);
}

}  // namespace
}  // namespace orvane
