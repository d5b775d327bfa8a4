// The result panel without a window: its count-up, its stages to the buttons for a won and a lost
// level, the skip, which buttons an outcome offers and what they start, the input block cleared by
// the first wait, and the task texts.
#include "screens/result_panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "board/level_flow.h"
#include "board/level_panels.h"
#include "engine/sprites/sprite_engine.h"
#include "platform/image_list.h"
#include "shell/input_routing.h"
#include "shell/level_data.h"
#include "shell/profiles.h"
#include "shell/scene_transitions.h"
#include "shell/sound_service.h"
#include "shell/text_file.h"

namespace orvane {
namespace {

// Drives the result panel step by step through a scene engine that has no canvas.
// ResultMessageScene opens and destroys the panel, whose state sits in module globals such as
// ResultPanel, ResultDisplayedScore and ResultWon, so the tests set up Player, open the panel,
// move the engine and read the globals back. The fixture resets these modules around each test and
// sorts the flow sounds into Started and Stopped. The button choice and the task text are checked
// by direct calls, without a panel.
class ResultPanelTest : public ::testing::Test {
 public:
  void SetUp() override {
    ResetResultPanel();
    ResetLevelPanels();
    ResetLevelFlow();
    ResetProfilesState();
    ResetLevelDataModule();
    ResetInputRouting();
    ResetSceneTransitions();
    FImages = std::make_unique<platform::TImageList>(nullptr);
    std::vector<uint8_t> pixels(static_cast<size_t>(600 * 500 * 4), 0);
    FImages->AddImage("msg_panel_7.image", pixels.data(), 600, 500, 600, 500, 1);
    FImages->AddImage("blackpixel.image", pixels.data(), 1, 1, 1, 1, 1);
    CreateSceneEngine(FImages.get(), nullptr);
    // The routine captures this fixture, so it must not be called once the test object is gone.
    SetFlowSoundRoutine([this](TKM_Message Msg, int32_t Index, bool) {
      if (Msg == msg_Start) Started.push_back(Index);
      if (Msg == msg_Stop) Stopped.push_back(Index);
    });
    Player.Levels.assign(5, TPlayerSavedLevel{});
    LevelsList.assign(5, TLevelListElement{1, "level", {}, true});
  }
  void TearDown() override {
    // The panel is destroyed while its engine still exists, and the pictures go after the engine,
    // which was given a raw pointer to them.
    ResultMessageScene(msg_Destroy, false);
    FreeSceneEngine();
    FImages.reset();
    ResetResultPanel();
    ResetLevelFlow();
    ResetProfilesState();
    ResetLevelDataModule();
  }
  static void Step(int32_t n = 1) {
    for (int32_t i = 0; i < n; ++i) SceneEngine->Move(1.0f);
  }
  // Steps until the panel reaches `stage`; the number of steps taken.
  static int32_t StepsTo(int32_t stage) {
    int32_t n = 0;
    // Stops at or past the wanted stage, so the result is 0 if the panel is already there; the cap
    // of 1000 ends the loop for a panel that is stuck.
    while (ResultPanel->Stage() < stage && n < 1000) {
      Step();
      ++n;
    }
    return n;
  }
  // Started is not cleared between steps, so this answers for the whole test so far.
  bool Played(int32_t index) const { return std::find(Started.begin(), Started.end(), index) != Started.end(); }

  std::unique_ptr<platform::TImageList> FImages;
  std::vector<int32_t> Started;
  std::vector<int32_t> Stopped;
};

TEST_F(ResultPanelTest, WonPanelCountsUpInFiftyStepsAndClearsTheInputBlockAfterItsFirstWait) {
  Player.LevelScore = 997;  // a step of 19.94 whose float sum misses the score
  InputBlocked = true;
  ResultMessageScene(msg_Create, true);
  ASSERT_NE(ResultPanel, nullptr);
  EXPECT_TRUE(IsResultMessageVisible());
  EXPECT_TRUE(Played(sfx_win));

  EXPECT_EQ(StepsTo(3), 22);  // stage 1, then 20 steps of waiting, then the step that moves on
  EXPECT_FALSE(InputBlocked);
  EXPECT_TRUE(Played(sfx_result_score));
  int32_t counting = 0;
  while (ResultPanel->Stage() == 3) {
    Step();
    ++counting;
  }
  EXPECT_EQ(counting, 50);
  // Fifty float additions of 19.94 need not land on 997, so this exact comparison needs the
  // count-up to end on the score itself.
  EXPECT_EQ(ResultDisplayedScore, 997.0);
  EXPECT_EQ(Stopped.back(), sfx_result_score);

  StepsTo(14);
  EXPECT_TRUE(Played(sfx_result_task_fail));
  EXPECT_FALSE(Played(sfx_result_task_win));
  // Stage 14 is reached before the buttons show; one more step brings them up.
  Step();
  EXPECT_TRUE(ResultPanel->FButton1->GVisible());
  EXPECT_TRUE(ResultPanel->FButton2->GVisible());
}

TEST_F(ResultPanelTest, ZeroScoreSkipsTheCountUpAndALostPanelShowsNoTask) {
  Player.LevelScore = 0;
  // Completed on purpose: the absent task sounds below are then due to the loss and not to an
  // unfinished task.
  Player.TaskCompleted = true;
  ResultMessageScene(msg_Create, false);
  EXPECT_TRUE(Played(sfx_gameover));
  StepsTo(3);
  Step();
  EXPECT_EQ(ResultPanel->Stage(), 4);
  EXPECT_EQ(ResultDisplayedScore, 0.0);
  StepsTo(14);
  EXPECT_FALSE(Played(sfx_result_task_win));
  EXPECT_FALSE(Played(sfx_result_task_fail));
  EXPECT_FALSE(ResultEgg->Visible());
}

TEST_F(ResultPanelTest, AClickBeforeTheButtonsSkipsToThemAndASecondClickActs) {
  Player.LevelScore = 400;
  Player.Level = 0;
  ResultMessageScene(msg_Create, true);
  StepsTo(3);
  // The click is set by hand in place of a mouse event, and the null sprite stands for a click
  // that hit no button.
  MouseClicked = true;
  ResultMessageButtonClick(nullptr);
  EXPECT_EQ(ResultPanel->Stage(), 14);
  EXPECT_EQ(ResultDisplayedScore, 400.0);
  EXPECT_FALSE(MouseClicked);
  Step();
  ASSERT_TRUE(ResultPanel->FButton1->GVisible());
  EXPECT_EQ(ResultPanel->FButton1->ButtonName(), button_Result_Continue);

  // A hidden button neither lights nor acts; a shown one starts its scene change.
  MouseClicked = true;
  ResultMessageButtonClick(ResultPanel->FButton2);
  EXPECT_FALSE(MouseClicked);
  EXPECT_TRUE(Played(sfx_button_click));
}

TEST_F(ResultPanelTest, OutcomeDecidesTheButtons) {
  struct TCase {
    bool Won;
    int32_t Reached, Level;
    bool Completed;
    TButtonName First, Second;
  } cases[] = {
      {true, 3, 2, false, button_Result_Continue, button_Result_Restart},   // the newest level
      {true, 4, 2, false, button_Result_Restart, button_Result_Exit},       // an older level replayed
      {true, 3, 2, true, button_Result_Restart, button_Result_Exit},        // the game completed
      {false, 3, 2, false, button_Result_Restart, button_Result_Exit},      // lost
  };
  for (const TCase& c : cases) {
    const TResultButtons b = ResultButtonsFor(c.Won, c.Reached, c.Level, c.Completed);
    EXPECT_EQ(b.First, c.First);
    EXPECT_EQ(b.Second, c.Second);
  }
}

TEST_F(ResultPanelTest, SecondOpeningKeepsTheFirstPanel) {
  ResultMessageScene(msg_Create, false);
  TResultMessageSprite* first = ResultPanel;
  // This call asks for a won panel, so the unchanged pointer and ResultWon still being false show
  // that it was ignored.
  ResultMessageScene(msg_Create, true);
  EXPECT_EQ(ResultPanel, first);
  EXPECT_FALSE(ResultWon);
}

TEST_F(ResultPanelTest, FormatTaskTextFillsTheTaskValues) {
  result_task_color_[3] = u"blue";
  result_task11_color_[3] = u"blue ones";
  // The second task field fills %{0} and the third picks the colour for %{1}. Task 1 turns 125
  // into 02:05, two minutes and five seconds; task 4 reads the general colour table and task 11
  // its own. Task 5 leaves both placeholders standing.
  struct TCase {
    TLevelTask Task;
    const char16_t* Expected;
  } cases[] = {
      {{1, 125, 0}, u"in 02:05 ()"},
      {{2, 12, 0}, u"in 12 ()"},
      {{4, 7, 3}, u"in 7 (blue)"},
      {{4, 7, 8}, u"in 7 ()"},  // a colour outside 1..6 reads no table entry
      {{11, 4, 3}, u"in 4 (blue ones)"},
      {{5, 9, 0}, u"in %{0} (%{1})"},
  };
  for (const TCase& c : cases) {
    LevelData.Task = c.Task;
    // Built anew on each pass because FormatTaskText rewrites the string in place.
    std::u16string text = u"in %{0} (%{1})";
    FormatTaskText(text);
    EXPECT_EQ(text, std::u16string(c.Expected)) << c.Task.Index;
  }
}

}  // namespace
}  // namespace orvane
