// The tutorial: what every kind of step lets through, the scripts walked by the player's actions, the
// start conditions, the reading clicks after the fade-in, the arrows and their cell lights, and the ends.
#include "board/tutorial.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/board_hooks.h"
#include "board/level_panels.h"
#include "board_test_support.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/options.h"
#include "shell/profiles.h"
#include "shell/scene_table.h"
#include "shell/scene_transitions.h"
#include "shell/text_file.h"

namespace orvane {
namespace {

// Every tutorial text present, each on a panel picture of template 1.
void FillTutorialTexts() {
  TutorialTexts.assign(TutorialCount, {});
  for (int32_t t = 0; t < TutorialCount; ++t) {
    for (int32_t r = 0; r <= TutorialLastText(t); ++r) {
      TTutorialKMText text;
      text.Template = 1;
      text.Pos = TPoint{960, 700};
      text.Text = u"tutorial text";
      text.Scale = TPoint2{1.0f, 1.0f};
      TutorialTexts[static_cast<size_t>(t)].push_back(text);
    }
  }
}

class TutorialTest : public testing::BoardTest {
 public:
  void SetUp() override {
    BoardTest::SetUp();
    ResetTutorial();
    ResetGameState();
    ResetInputRouting();
    ResetSceneTable();
    ResetSceneTransitions();
    ResetOptionsState();
    ResetTexts();
    GameOptions = TGameOptions{};
    GameState = 0;
    AddPicture("tutorial_Arrow_2.image", 96, 96, 16);
    AddPicture("tutorial_Arrow_3.image", 96, 96, 16);
    AddPicture("tutorial_Arrow_4.image", 96, 96, 16);
    AddPicture("tutorial_Panel_1.image", 520, 160, 1);
    AddPicture("light.image", 112, 112, 1);
    FillTutorialTexts();
    RegisterTutorial();
  }
  void TearDown() override {
    ClearTutorialSprites();
    ResetTutorial();
    ResetTexts();
    LevelPanelHooks = TLevelPanelHooks{};
    ResetSceneTable();
    ResetSceneTransitions();
    BoardTest::TearDown();
  }

  // Starts tutorial `kind` at `step` with its panel already faded in.
  static void StartAt(int32_t kind, int32_t step) {
    TutorialScene(msg_Create, kind);
    ClearTutorialSprites();
    BuildTutorialStep(kind, step);
    FadeIn();
  }
  static void FadeIn() { Tick(30); }

  // A cell sprite with its light, as the board build makes them.
  static TLevelSprite* MakeCell(int32_t x, int32_t y) {
    auto* cell = CreateSprite<TLevelSprite>(SceneEngine);
    cell->pX = x;
    cell->pY = y;
    cell->FLightSprite = CreateSprite<TAnimatedSprite>(SceneEngine);
    cell->FLightSprite->WriteImageName("light.image");
    LevelSprites[x][y] = cell;
    return cell;
  }
};

// Each kind of step against each action: what is allowed and where the script goes.
TEST_F(TutorialTest, EachStepAllowsAndRefusesItsActions) {
  struct Case {
    const char* name;
    int32_t kind, step;
    uint8_t action;
    TCoord2 cell;
    bool allowed;
    int32_t stepAfter;  // -1: the tutorial has ended
  };
  const Case cases[] = {
      {"read locks the board", 0, 0, 0, {8, 3}, false, 0},
      {"read lets a pick through", 0, 0, 1, {8, 3}, true, 0},
      {"read lets a drop through", 0, 4, 2, {2, 2}, true, 4},
      {"read lets an arrival through", 1, 0, 3, {1, 1}, true, 0},
      {"read lets a cat's end through", 5, 0, 4, {1, 1}, true, 0},
      {"pick: board handled", 0, 1, 0, {2, 2}, true, 1},
      {"pick on its cell moves on", 0, 1, 1, {8, 3}, true, 2},
      {"pick elsewhere refused", 0, 1, 1, {7, 3}, false, 1},
      {"second pick of tutorial 0", 0, 5, 1, {7, 5}, true, 6},
      {"pick step ignores a drop", 2, 1, 2, {3, 3}, true, 1},
      {"pick step ignores an arrival", 3, 1, 3, {1, 1}, true, 1},
      {"cat tutorial pick", 1, 1, 1, {12, 5}, true, 2},
      {"kind-2 pick of the bonus", 3, 1, 1, {11, 1}, true, 2},
      {"drop: board handled", 0, 2, 0, {1, 1}, true, 2},
      {"drop: a second pick allowed", 0, 2, 1, {1, 1}, true, 2},
      {"drop on its cell moves on", 0, 2, 2, {6, 3}, true, 3},
      {"drop elsewhere goes back to the pick", 0, 2, 2, {5, 3}, false, 1},
      {"drop outside every cell goes back", 0, 6, 2, {-1, -1}, false, 5},
      {"second drop of tutorial 0", 0, 6, 2, {4, 4}, true, 7},
      {"boss: first boss cell", 5, 2, 2, {14, 3}, true, 3},
      {"boss: second boss cell", 5, 2, 2, {15, 3}, true, 3},
      {"boss: beside the boss", 5, 2, 2, {13, 3}, false, 1},
      {"wait locks the board", 0, 3, 0, {6, 3}, false, 3},
      {"wait: arrival moves on", 0, 3, 3, {6, 3}, true, 4},
      {"wait: a cat's end does not", 2, 3, 4, {1, 1}, true, 3},
      {"wait: arrival ends tutorial 4", 4, 3, 3, {5, 2}, true, -1},
      {"cat wait locks the board", 1, 3, 0, {14, 3}, false, 3},
      {"cat wait: arrival does not move on", 1, 3, 3, {14, 3}, true, 3},
      {"cat wait: the cat's end moves on", 1, 3, 4, {1, 1}, true, 4},
      {"free step after the last text", 6, 1, 0, {1, 1}, true, 1},
      {"free step allows picks anywhere", 7, 1, 1, {9, 9}, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartAt(c.kind, c.step);
    if (c.action == 2) {
      // The board's question before a walk gives the same answer and leaves the script where it is.
      EXPECT_EQ(TutorialTakesDrop(c.cell.x, c.cell.y), c.allowed);
      EXPECT_EQ(TutorialStep, c.step);
    }
    EXPECT_EQ(TutorialAllows(c.action, c.cell.x, c.cell.y), c.allowed);
    if (c.stepAfter < 0) {
      EXPECT_FALSE(TutorialActive);
    } else {
      EXPECT_TRUE(TutorialActive);
      EXPECT_EQ(TutorialStep, c.stepAfter);
    }
    TutorialScene(msg_Destroy);
  }
}

TEST_F(TutorialTest, NothingIsFilteredWhileNoTutorialRuns) {
  for (uint8_t action = 0; action <= 4; ++action) EXPECT_TRUE(TutorialAllows(action, -1, -1));
  EXPECT_TRUE(HookTutorialAllows(0, TCoord2{3, 3})) << "through the board's hook as well";
}

// The first tutorial walked as a player does it: read, pick, drop, arrival, read, and so on.
TEST_F(TutorialTest, FirstTutorialWalksThroughItsScript) {
  Player.Level = 0;
  LevelPanelHooks.CheckTutorialStart();
  ASSERT_TRUE(TutorialActive);
  EXPECT_EQ(TutorialKind, 0);

  auto expectStep = [](int32_t step, size_t arrows, size_t panels) {
    EXPECT_EQ(TutorialStep, step);
    EXPECT_EQ(TutorialArrows.size(), arrows);
    EXPECT_EQ(TutorialPanels.size(), panels);
  };
  expectStep(0, 0, 1);
  // A click before the panel has faded in is lost.
  SceneTable.TutorialClick();
  expectStep(0, 0, 1);
  Tick(25);
  EXPECT_FALSE(TutorialPanelShown) << "10 alpha per tick reaches 255 on the 26th";
  Tick();
  EXPECT_TRUE(TutorialPanelShown);
  SceneTable.TutorialClick();
  expectStep(1, 1, 1);
  EXPECT_EQ(TutorialArrows[0]->FMarkObject, (TPoint{8, 3}));

  // A click on a move step does nothing; the moves go through the board's hook.
  FadeIn();
  SceneTable.TutorialClick();
  EXPECT_EQ(TutorialStep, 1);
  EXPECT_TRUE(HookTutorialAllows(1, TCoord2{8, 3}));
  expectStep(2, 1, 1);
  EXPECT_EQ(TutorialArrows[0]->FMarkObject, (TPoint{6, 3}));
  EXPECT_FALSE(HookTutorialAllows(2, TCoord2{7, 3}));
  expectStep(1, 1, 1);
  EXPECT_TRUE(HookTutorialAllows(1, TCoord2{8, 3}));
  EXPECT_TRUE(HookTutorialAllows(2, TCoord2{6, 3}));
  expectStep(3, 0, 0);
  EXPECT_TRUE(TutorialPanelShown) << "a step without a panel waits for no fade";
  SceneTable.TutorialClick();
  EXPECT_EQ(TutorialStep, 3) << "the arrival, not a click, ends the wait";
  EXPECT_TRUE(HookTutorialAllows(3, TCoord2{6, 3}));
  expectStep(4, 0, 1);
  FadeIn();
  SceneTable.TutorialClick();
  expectStep(5, 1, 1);
  EXPECT_TRUE(HookTutorialAllows(1, TCoord2{7, 5}));
  EXPECT_TRUE(HookTutorialAllows(2, TCoord2{4, 4}));
  EXPECT_TRUE(HookTutorialAllows(3, TCoord2{4, 4}));
  expectStep(8, 0, 1);
  FadeIn();
  SceneTable.TutorialClick();
  EXPECT_FALSE(TutorialActive);
  EXPECT_TRUE(TutorialArrows.empty());
  EXPECT_TRUE(TutorialPanels.empty());
  EXPECT_TRUE(std::filesystem::exists(OptionsFilePath())) << "ending the tutorial writes Game.ini";
}

TEST_F(TutorialTest, ScriptsMatchTheirLevelsAndTexts) {
  const int32_t levels[TutorialCount] = {0, 1, 3, 6, 8, 23, 31, 36};
  const int32_t lastText[TutorialCount] = {6, 3, 3, 3, 2, 3, 0, 0};
  for (int32_t k = 0; k < TutorialCount; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(TutorialLevelOfKind(k), levels[k]);
    EXPECT_EQ(TutorialKindOfLevel(levels[k]), k);
    EXPECT_EQ(TutorialLastText(k), lastText[k]);
  }
  EXPECT_FALSE(TutorialKindOfLevel(2).has_value());
  EXPECT_EQ(TutorialStepScript(8, 0), nullptr);
  EXPECT_EQ(TutorialStepScript(0, 9), nullptr);

  // The arrows of a step and the Z of its panel, as the game places them.
  StartAt(5, 0);
  ASSERT_EQ(TutorialArrows.size(), 2u);
  EXPECT_EQ(TutorialArrows[0]->FKind, 2);
  EXPECT_EQ(TutorialArrows[0]->ImageName(), "tutorial_Arrow_2.image");
  EXPECT_EQ(TutorialArrows[0]->Z(), 1000);
  EXPECT_EQ(TutorialArrows[1]->FKind, 4);
  ASSERT_EQ(TutorialPanels.size(), 1u);
  EXPECT_EQ(TutorialPanels[0]->Z(), 2001);
  EXPECT_EQ(TutorialPanels[0]->ImageName(), "tutorial_Panel_1.image");
  // Centred on the text's Pos and 2 units lower.
  EXPECT_FLOAT_EQ(TutorialPanels[0]->FStartPos.x, 960.0f - 260.0f);
  EXPECT_FLOAT_EQ(TutorialPanels[0]->FStartPos.y, 700.0f - 80.0f + 2.0f);
}

TEST_F(TutorialTest, ArrowsSitOnTheirSideOfThePoint) {
  struct Case {
    int32_t kind;
    TPoint2 at;
  };
  for (const Case& c : {Case{2, {500.0f - 96.0f, 300.0f - 48.0f}}, Case{3, {500.0f - 48.0f, 300.0f - 96.0f}},
                        Case{4, {500.0f, 300.0f - 48.0f}}}) {
    SCOPED_TRACE(c.kind);
    ClearTutorialSprites();
    AddTutorialArrowOfKind(TPoint{500, 300}, 1000, TPoint{-1, -1}, c.kind);
    ASSERT_EQ(TutorialArrows.size(), 1u);
    EXPECT_FLOAT_EQ(TutorialArrows[0]->X(), c.at.x);
    EXPECT_FLOAT_EQ(TutorialArrows[0]->Y(), c.at.y);
    // The bob runs along the arrow's own direction only.
    for (int32_t i = 0; i < 40; ++i) {
      Tick();
      if (c.kind == 3) {
        EXPECT_FLOAT_EQ(TutorialArrows[0]->X(), c.at.x);
        EXPECT_LE(std::abs(TutorialArrows[0]->Y() - c.at.y), 4.0f);
      } else {
        EXPECT_FLOAT_EQ(TutorialArrows[0]->Y(), c.at.y);
        EXPECT_LE(std::abs(TutorialArrows[0]->X() - c.at.x), 4.0f);
      }
    }
  }
}

TEST_F(TutorialTest, MarkedCellPulsesAndAMissingCellIsSkipped) {
  TLevelSprite* cell = MakeCell(8, 3);
  StartAt(0, 1);  // marks (8, 3)
  int32_t low = 255, high = 0;
  for (int32_t i = 0; i < 120; ++i) {
    Tick();
    ASSERT_TRUE(cell->FLightSprite->Visible());
    EXPECT_EQ(cell->FLightSprite->Alpha(), RoundEven(cell->FLightLevel));
    low = std::min(low, cell->FLightSprite->Alpha());
    high = std::max(high, cell->FLightSprite->Alpha());
  }
  EXPECT_GE(low, 30);
  EXPECT_LE(high, 190);
  EXPECT_GT(high - low, 100) << "the light pulses with the arrow";

  // Tutorial 1 marks (15, 3), (4, 2) and (1, 7); none of them exists here.
  StartAt(1, 0);
  Tick(5);
  EXPECT_EQ(TutorialArrows.size(), 3u);
}

TEST_F(TutorialTest, StartsOnlyWithTheOptionOnInALevelThatHasOne) {
  struct Case {
    const char* name;
    bool option;
    uint8_t state;
    int32_t level;
    bool starts;
  };
  for (const Case& c : {Case{"tutorial level", true, 0, 3, true}, Case{"option off", false, 0, 3, false},
                        Case{"not in a level", true, 7, 3, false}, Case{"level without one", true, 0, 4, false}}) {
    SCOPED_TRACE(c.name);
    GameOptions.ShowTutorial = c.option;
    GameState = c.state;
    Player.Level = c.level;
    CheckTutorialStart();
    EXPECT_EQ(TutorialActive, c.starts);
    if (c.starts) {
      EXPECT_EQ(TutorialKind, 2);
    }
    TutorialScene(msg_Destroy);
  }
  // A running tutorial is not started again on top of itself.
  GameState = 0;
  GameOptions.ShowTutorial = true;
  Player.Level = 0;
  CheckTutorialStart();
  FadeIn();
  SceneTable.TutorialClick();
  CheckTutorialStart();
  EXPECT_EQ(TutorialStep, 1);
}

// The options screen and every scene change end a running tutorial through the registered scene routine.
TEST_F(TutorialTest, ClosingFromOutsideEndsTheTutorialAndWritesTheOptions) {
  StartAt(7, 0);
  ASSERT_EQ(TutorialArrows.size(), 4u);
  std::filesystem::remove(OptionsFilePath());
  GameOptions.ShowTutorial = false;
  SceneChangeHooks.TutorialScene(msg_Destroy);
  EXPECT_FALSE(TutorialActive);
  EXPECT_TRUE(TutorialArrows.empty());
  EXPECT_TRUE(TutorialPanels.empty());
  EXPECT_TRUE(HookTutorialAllows(0, TCoord2{5, 5})) << "the board is free again";
  EXPECT_TRUE(std::filesystem::exists(OptionsFilePath()));
  GameOptions.ShowTutorial = true;
  LoadOptions();
  EXPECT_FALSE(GameOptions.ShowTutorial);
}

// Without its text a reading step would lock the board for good: it counts as read at once instead.
TEST_F(TutorialTest, MissingTextLeavesNoLock) {
  TutorialTexts[2].resize(1);
  StartAt(2, 0);
  EXPECT_EQ(TutorialPanels.size(), 1u);
  SceneTable.TutorialClick();
  EXPECT_EQ(TutorialStep, 1);
  EXPECT_TRUE(TutorialAllows(1, 10, 5));
  EXPECT_TRUE(TutorialPanels.empty()) << "text 2 is missing";
  EXPECT_TRUE(TutorialPanelShown);
  EXPECT_TRUE(TutorialAllows(2, 11, 4));
  EXPECT_TRUE(TutorialAllows(3, 11, 4));
  EXPECT_EQ(TutorialStep, 4);
  SceneTable.TutorialClick();
  EXPECT_FALSE(TutorialActive) << "the last panel's text is missing too, and its click still ends it";
}

// A click on the options screen opened over a level reaches no tutorial panel behind it.
TEST_F(TutorialTest, ClicksReachTheTutorialOnlyInALevel) {
  int32_t clicks = 0;
  SceneTable.TutorialClick = [&] { ++clicks; };
  TutorialActive = true;
  for (uint8_t state : {uint8_t{7}, uint8_t{0}}) {
    GameState = state;
    MouseDown = true;
    FormClick();
  }
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace orvane
