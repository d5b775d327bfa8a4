// Scene changes: the fade's alpha at two speeds, the switch at full black, the follow-up once clear,
// the order of the at-black actions, and the input gate while a change runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/numbers.h"
#include "shell/frame_loop.h"
#include "shell/button_test_support.h"

namespace orvane {
namespace {

using testing_ui::UiSceneFixture;

class SceneTransitionTest : public UiSceneFixture {
 protected:
  void SetUp() override {
    UiSceneFixture::SetUp();
    ResetFrameLoop();
    CreateChangeSceneFx();
    RegisterSceneTransitions();
    GameState = 6;
    auto record = [this](std::string what) {
      return [this, what](TKM_Message msg) {
        Calls.push_back(what + (msg == msg_Create ? "+" : "-") + "@" + std::to_string(GameState));
        if (what == "menu") BlackAlphaSeen.push_back(ChangeSceneFx->Alpha());
      };
    };
    SceneChangeHooks.MainMenuScene = record("menu");
    SceneChangeHooks.MapScene = record("map");
    SceneChangeHooks.ResultMessageScene = record("result");
    SceneChangeHooks.GameInterfaceScene = record("panels");
    SceneChangeHooks.TutorialScene = record("tutorial");
    SceneChangeHooks.FreeLocation = [this] { Calls.push_back("free"); };
    SceneChangeHooks.ClearLevel = [this] { Calls.push_back("clear"); };
    SceneChangeHooks.ClearBoardObjects = [this] { Calls.push_back("objects"); };
    SceneChangeHooks.StartLevelDialog = [this] { Calls.push_back("dialog"); };
    SceneChangeHooks.ResetWelcomePanels = [this] { Calls.push_back("welcome"); };
  }
  void TearDown() override {
    ResetFrameLoop();
    UiSceneFixture::TearDown();
  }

  // Runs steps until the change has cleared; each step advances the fade `advances` times. Gives the
  // alpha after every step and the step (1-based) in which the switch at black ran.
  std::vector<int32_t> RunChange(int advances, int& blackStep) {
    std::vector<int32_t> alphas;
    blackStep = 0;
    for (int step = 1; step <= 1000 && IsChangingScene(); ++step) {
      const size_t before = Calls.size();
      for (int i = 0; i < advances; ++i) MoveSceneFade();
      if (blackStep == 0 && Calls.size() > before) blackStep = step;
      alphas.push_back(ChangeSceneFx->Alpha());
    }
    return alphas;
  }

  std::vector<std::string> Calls;
  std::vector<int32_t> BlackAlphaSeen;
};

TEST_F(SceneTransitionTest, FadeAlphaAtTwoSpeedsAndTheSwitchAtFullBlack) {
  struct Case {
    double speed;
    int advances;  // 1: states that move only the fade; 2: states that also move the whole engine
    int stepsToBlack;
    size_t stepsInAll;
    int32_t alphaAtBlackStep;  // two advances may pass black in the first and clear a little in the second
    std::vector<int32_t> firstAlphas;
  };
  const Case cases[] = {
      // 7.0 x 1.5 = 10.5 per advance; halves go to the even neighbour (31.5 -> 32, 52.5 -> 52).
      {7.0, 1, 25, 50, 255, {10, 21, 32, 42, 52, 63}},
      {7.0, 2, 13, 25, 244, {21, 42, 63, 84, 105}},
      // 1.75 x 1.5 = 2.625 per advance.
      {1.75, 1, 98, 196, 255, {3, 5, 8, 10, 13, 16}},
      {1.75, 2, 49, 98, 255, {5, 10, 16, 21, 26}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.speed) + " x" + std::to_string(c.advances));
    Calls.clear();
    BlackAlphaSeen.clear();
    StartChangeScene(fl_Map_MainMenu, c.speed);
    EXPECT_TRUE(IsChangingScene());
    int blackStep = 0;
    const std::vector<int32_t> alphas = RunChange(c.advances, blackStep);
    ASSERT_GE(alphas.size(), c.firstAlphas.size());
    EXPECT_EQ(std::vector<int32_t>(alphas.begin(), alphas.begin() + static_cast<long>(c.firstAlphas.size())),
              c.firstAlphas);
    EXPECT_EQ(blackStep, c.stepsToBlack);
    // The old scene goes and the new one comes while the screen is fully black.
    EXPECT_EQ(BlackAlphaSeen, std::vector<int32_t>{255});
    EXPECT_EQ(Calls, (std::vector<std::string>{"map-@6", "menu+@6", "welcome"}));
    // Rising then falling, never outside 0..255, and clear (hidden) at the end.
    const size_t black = static_cast<size_t>(c.stepsToBlack) - 1;  // index of the step that reached black
    for (size_t i = 1; i < alphas.size(); ++i) {
      if (i < black) {
        EXPECT_GT(alphas[i], alphas[i - 1]);
      }
      if (i > black) {
        EXPECT_LE(alphas[i], alphas[i - 1]);
      }
    }
    EXPECT_EQ(alphas[black], c.alphaAtBlackStep);
    EXPECT_EQ(alphas.back(), 0);
    EXPECT_EQ(alphas.size(), c.stepsInAll);
    EXPECT_FALSE(IsChangingScene());
    EXPECT_EQ(GameState, 6);
  }
}

TEST_F(SceneTransitionTest, AtBlackActionsRunInTheirOrderWithTheirStates) {
  GameState = 0;
  StartChangeScene(fl_Game_GotoMap, 7.0);
  int blackStep = 0;
  RunChange(2, blackStep);
  EXPECT_EQ(Calls, (std::vector<std::string>{"result-@0", "panels-@12", "tutorial-@12", "free", "clear", "objects",
                                             "map+@12"}));
  EXPECT_EQ(GameState, 1);

  Calls.clear();
  StartChangeScene(fl_Game_GotoMainMenu, 7.0);
  RunChange(2, blackStep);
  EXPECT_EQ(Calls, (std::vector<std::string>{"panels-@12", "tutorial-@12", "free", "clear", "objects", "menu+@12",
                                             "welcome"}));
  EXPECT_EQ(GameState, 6);
}

TEST_F(SceneTransitionTest, AKindWithoutActionsFadesToBlackAndBackWithNothingChanged) {
  MouseDown = true;
  StartChangeScene(fl_mm_exit, 7.0);
  EXPECT_FALSE(MouseDown);
  int blackStep = 0;
  const std::vector<int32_t> alphas = RunChange(1, blackStep);
  EXPECT_TRUE(Calls.empty());
  EXPECT_EQ(alphas.size(), 50u);
  EXPECT_EQ(GameState, 6);
}

TEST_F(SceneTransitionTest, ARestartDuringAChangeBeginsAgainFromClearWithTheNewKind) {
  StartChangeScene(fl_mm_exit, 7.0);
  for (int i = 0; i < 10; ++i) MoveSceneFade();
  EXPECT_EQ(ChangeSceneFx->Alpha(), 105);
  StartChangeScene(fl_Map_MainMenu, 7.0);
  EXPECT_EQ(ChangeSceneFx->Alpha(), 0);
  EXPECT_EQ(ChangeSceneFx->Direction(), 1);
  int blackStep = 0;
  RunChange(1, blackStep);
  EXPECT_EQ(blackStep, 25);
  EXPECT_EQ(Calls.front(), "map-@6");
}

TEST_F(SceneTransitionTest, ALoadBehindTheLoadingScreenHoldsTheFade) {
  StartChangeScene(fl_mm_exit, 7.0);
  MoveSceneFade();
  GameState = 2;
  for (int i = 0; i < 30; ++i) MoveSceneFade();
  EXPECT_DOUBLE_EQ(ChangeSceneFx->Brightness(), 10.5);
  EXPECT_TRUE(IsChangingScene());
}

TEST_F(SceneTransitionTest, TheLevelDialogOpensOnlyOverALevelThatReallyStarted) {
  // The last level won again once the game was completed: the next-level step opens the map.
  SceneChangeHooks.GoToNextLevel = [] { GameState = 1; };
  GameState = 0;
  StartChangeScene(fl_Game_GoToNextLevel, 7.0);
  int blackStep = 0;
  RunChange(2, blackStep);
  EXPECT_EQ(std::count(Calls.begin(), Calls.end(), "dialog"), 0);

  SceneChangeHooks.GoToNextLevel = [] { GameState = 0; };
  StartChangeScene(fl_Game_GoToNextLevel, 7.0);
  RunChange(2, blackStep);
  EXPECT_EQ(std::count(Calls.begin(), Calls.end(), "dialog"), 1);
}

TEST_F(SceneTransitionTest, LeavingTheLevelsStartsThePlayersLevelAndExitQuitsAtBlack) {
  std::vector<int32_t> started;
  SceneChangeHooks.StartLevel = [&](int32_t level) { started.push_back(level); };
  Player.Level = 7;
  GameState = 1;
  StartChangeScene(fl_Map_Start, 7.0);
  int blackStep = 0;
  RunChange(2, blackStep);
  EXPECT_EQ(started, std::vector<int32_t>{7});
  EXPECT_EQ(GameState, 0);
  Player = TPlayer{};

  EXPECT_FALSE(QuitRequested());
  StartChangeScene(fl_exitgame, 1.75);
  // 97 advances of 2.625 leave 254.6; the 98th reaches black.
  for (int i = 0; i < 97; ++i) MoveSceneFade();
  EXPECT_FALSE(QuitRequested());
  MoveSceneFade();
  EXPECT_TRUE(QuitRequested());
}

TEST_F(SceneTransitionTest, InputIsRefusedWhileAChangeRuns) {
  std::vector<TSprite*> hits;
  SceneTable.ButtonClick[6] = [&](TSprite* s) {
    if (MouseClicked) hits.push_back(s);
  };
  auto* b = CreateSprite<TButtonSprite2>(SceneEngine);
  b->WriteButtonImage("Button_1");
  b->WriteButtonShadow(true);
  b->WritePosition(TPoint2{100, 100});
  b->UpdateCollisionParameters();
  StartChangeScene(fl_mm_exit, 7.0);
  ClickAt(200, 130);
  EXPECT_TRUE(hits.empty());
  EXPECT_FALSE(MouseDown);
}

TEST(SceneTransitionWithoutFade, NothingRunsBeforeTheFadeSpriteExists) {
  ResetSceneTransitions();
  EXPECT_FALSE(IsChangingScene());
  StartChangeScene(fl_Map_MainMenu, 7.0);
  MoveSceneFade();
  EXPECT_FALSE(IsChangingScene());
}

}  // namespace
}  // namespace orvane
