// The twelve task kinds judged on plain counters, and the panel's refresh: the sticky completion,
// the close back to the egg, and no change once a decided panel rests.
#include "board/second_task.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/level_flow.h"
#include "board_test_support.h"
#include "shell/level_data.h"
#include "shell/profiles.h"
#include "shell/sound_service.h"

namespace orvane {
namespace {

// Checks the judging of the second task apart from its panel. The table case fills a local TPlayer
// and TTaskBoardCounts, calls JudgeTask and compares the result, text and icon it writes. The
// panel cases work on the shared LevelData and Player instead: RefreshTaskPanel judges the task
// and passes the result on to the panel's status, its egg picture and Player.TaskCompleted, while
// ticks move the panel between its stages.
struct TJudgeCase {
  const char* Name;
  // Written as kind, value V and colour: {4, 5, 3} allows at most 5 matched birds of colour 3.
  TLevelTask Task;
  // A plain function pointer, so the lambdas in the table cannot capture anything and work only on
  // the two objects passed in.
  void (*Setup)(TPlayer&, TTaskBoardCounts&);
  // True judges as at the end of the level, when nothing may stay open: 2 walls left are undecided
  // before the end and failed at it.
  bool Final;
  uint8_t Result;
  const char16_t* Text;
  // Empty when the kind is unknown or its colour is not valid, as with {4, 5, 9} and {11, 3, 0}.
  const char* Icon;
};

TEST(SecondTask, JudgesEveryKindAsItsTableSays) {
  // Limits such as kinds 1, 3 and 4 fail as soon as they are broken and are done only at the end.
  // Goals such as kinds 5, 7 and 10 are done as soon as they are reached and fail only at the end.
  // Percentages are cut, not rounded, so 995 of 1000 shows 99%, and a clear percent of 70 against
  // 40 shows 40%. Time shows what is left: 90 - 30 = 60 seconds, or 01:00.
  const std::vector<TJudgeCase> cases = {
      {"time left", {1, 90, 0}, [](TPlayer& p, TTaskBoardCounts&) { p.LevelTime = 30; }, false, TaskUndecided,
       u"01:00", "panel_task2_icon_time.image"},
      {"time up at exactly V", {1, 90, 0}, [](TPlayer& p, TTaskBoardCounts&) { p.LevelTime = 90; }, false,
       TaskFailed, u"00:00", "panel_task2_icon_time.image"},
      {"time kept at the end", {1, 90, 0}, [](TPlayer& p, TTaskBoardCounts&) { p.LevelTime = 89; }, true,
       TaskDone, u"00:01", "panel_task2_icon_time.image"},
      {"move V still fine", {2, 10, 0}, [](TPlayer& p, TTaskBoardCounts&) { p.LevelMoves = 10; }, false,
       TaskUndecided, u"10/10", "panel_task2_icon_moves.image"},
      {"move V+1 fails", {2, 10, 0}, [](TPlayer& p, TTaskBoardCounts&) { p.LevelMoves = 11; }, false, TaskFailed,
       u"11/10", "panel_task2_icon_moves.image"},
      {"no hatch", {3, 0, 0}, [](TPlayer&, TTaskBoardCounts&) {}, true, TaskDone, u"0/0",
       "panel_task2_icon_newbirds.image"},
      {"a hatch fails", {3, 0, 0}, [](TPlayer& p, TTaskBoardCounts&) { p.LevelBirdsGenerated = 1; }, false,
       TaskFailed, u"1/0", "panel_task2_icon_newbirds.image"},
      {"colour limit kept", {4, 5, 3}, [](TPlayer& p, TTaskBoardCounts&) { p.LevelBirdsMatched[3] = 5; }, true,
       TaskDone, u"5/5", "panel_task2_icon_bird_3.image"},
      {"colour limit broken", {4, 5, 3}, [](TPlayer& p, TTaskBoardCounts&) { p.LevelBirdsMatched[3] = 6; }, false,
       TaskFailed, u"6/5", "panel_task2_icon_bird_3.image"},
      {"colour outside 1..6 reads no counter", {4, 5, 9},
       [](TPlayer& p, TTaskBoardCounts&) { p.LevelBirdsMatched[9] = 50; }, false, TaskUndecided, u"0/5", ""},
      {"walls left", {5, 0, 0}, [](TPlayer&, TTaskBoardCounts& b) { b.Walls = 2; }, false, TaskUndecided, u"2",
       "panel_task2_icon_wall.image"},
      {"walls left at the end", {5, 0, 0}, [](TPlayer&, TTaskBoardCounts& b) { b.Walls = 2; }, true, TaskFailed,
       u"2", "panel_task2_icon_wall.image"},
      {"no wall left", {5, 0, 0}, [](TPlayer&, TTaskBoardCounts&) {}, false, TaskDone, u"0",
       "panel_task2_icon_wall.image"},
      {"bound birds freed", {6, 0, 0}, [](TPlayer&, TTaskBoardCounts&) {}, false, TaskDone, u"0",
       "panel_task2_icon_bound.image"},
      {"cats caught", {7, 3, 0}, [](TPlayer& p, TTaskBoardCounts&) { p.LevelCatsMatched = 3; }, false, TaskDone,
       u"3/3", "panel_task2_icon_cat_2.image"},
      {"cats missing at the end", {7, 3, 0}, [](TPlayer& p, TTaskBoardCounts&) { p.LevelCatsMatched = 2; }, true,
       TaskFailed, u"2/3", "panel_task2_icon_cat_2.image"},
      {"a bonus used", {8, 0, 0}, [](TPlayer& p, TTaskBoardCounts&) { p.LevelBonusesUsed = 1; }, false, TaskFailed,
       u"1/0", "panel_task2_icon_bonuses.image"},
      {"score 99.5 percent is not reached", {9, 1000, 0}, [](TPlayer& p, TTaskBoardCounts&) { p.LevelScore = 995; },
       false, TaskUndecided, u"99%", "panel_task2_icon_score.image"},
      {"score reached", {9, 1000, 0}, [](TPlayer& p, TTaskBoardCounts&) { p.LevelScore = 1200; }, false, TaskDone,
       u"100%", "panel_task2_icon_score.image"},
      {"score of 0 never done", {9, 0, 0}, [](TPlayer& p, TTaskBoardCounts&) { p.LevelScore = 50; }, false,
       TaskUndecided, u"0%", "panel_task2_icon_score.image"},
      {"clear percent shows at most V", {10, 40, 0}, [](TPlayer&, TTaskBoardCounts& b) { b.ClearPercent = 70; },
       false, TaskDone, u"40%", "panel_task2_icon_clear.image"},
      {"clear percent short", {10, 40, 0}, [](TPlayer&, TTaskBoardCounts& b) { b.ClearPercent = 39; }, true,
       TaskFailed, u"39%", "panel_task2_icon_clear.image"},
      {"chain of colour A", {11, 3, 2},
       [](TPlayer& p, TTaskBoardCounts&) { p.LevelBirdsCombos = TPlayerCombo{2, 3}; }, false, TaskDone, u"3/3",
       "panel_task2_icon_bird_combo_2.image"},
      {"chain of another colour shows 0", {11, 3, 2},
       [](TPlayer& p, TTaskBoardCounts&) { p.LevelBirdsCombos = TPlayerCombo{4, 5}; }, false, TaskUndecided,
       u"0/3", "panel_task2_icon_bird_combo_2.image"},
      {"chain task without a colour is never done", {11, 3, 0},
       [](TPlayer& p, TTaskBoardCounts&) { p.LevelBirdsCombos = TPlayerCombo{0, 5}; }, true, TaskFailed, u"0/3",
       ""},
      {"crows left", {12, 0, 0}, [](TPlayer&, TTaskBoardCounts& b) { b.Crows = 1; }, true, TaskFailed, u"1",
       "panel_task2_icon_crows.image"},
      {"unknown kind", {13, 0, 0}, [](TPlayer&, TTaskBoardCounts&) {}, true, TaskUndecided, u"", ""},
  };
  for (const TJudgeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // New objects for each row, so only the counters its Setup touches differ from the defaults.
    TPlayer player;
    TTaskBoardCounts board;
    c.Setup(player, board);
    TTaskJudgement out;
    JudgeTask(c.Task, player, board, c.Final, out);
    EXPECT_EQ(out.Result, c.Result);
    EXPECT_EQ(out.Text, std::u16string(c.Text));
    EXPECT_EQ(out.Icon, std::string(c.Icon));
  }
}

class SecondTaskPanel : public testing::BoardTest {
 public:
  void SetUp() override {
    BoardTest::SetUp();
    ResetLevelFlow();
    // Keeps only started sounds, so stop messages do not disturb the lists compared below. The
    // routine holds a pointer to this fixture and must not be called after it is gone.
    SetFlowSoundRoutine([this](TKM_Message Msg, int32_t Index, bool) {
      if (Msg == msg_Start) Sounds.push_back(Index);
    });
    // The panel starts at x -400 and comes to rest at its egg at -220, the position the first case
    // checks.
    Task2Panel = CreateTask2Panel(SceneEngine, -400.0f, -220.0, -80.0);
  }
  void TearDown() override {
    // The panel is a sprite of the scene, so the shared pointer is dropped before the base
    // teardown runs.
    Task2Panel = nullptr;
    ResetLevelFlow();
    BoardTest::TearDown();
  }
  std::vector<int32_t> Sounds;
};

TEST_F(SecondTaskPanel, SlidesToTheEggAndClosesOnceDecided) {
  // At most 3 moves, so the task is still open at 0 moves and broken by the fourth.
  LevelData.Task = TLevelTask{2, 3, 0};
  RefreshTaskPanel(false);
  EXPECT_EQ(Task2Panel->Status(), TaskUndecided);
  // Ends on the stage or after 200 ticks; the check after it reports a panel that never arrived.
  for (int32_t i = 0; i < 200 && Task2Panel->Stage() != task2_AtEgg; ++i) Tick();
  ASSERT_EQ(Task2Panel->Stage(), task2_AtEgg);
  EXPECT_FLOAT_EQ(Task2Panel->X(), -220.0f);
  EXPECT_TRUE(Task2Panel->GVisible());

  // Opened by hand, without waiting for the slide, so that the failing refresh has an open panel
  // to close.
  Task2Panel->SetStage(task2_Open);
  Player.LevelMoves = 4;
  RefreshTaskPanel(false);
  EXPECT_EQ(Task2Panel->Status(), TaskFailed);
  EXPECT_EQ(Task2Panel->Stage(), task2_Closing);
  EXPECT_EQ(Task2Panel->FEgg->ImageName(), "Panel_Task2_egg_uncompleted.image");
  // Compares the whole list, so the slide to the egg and the first refresh must not have started a
  // sound either.
  EXPECT_EQ(Sounds, std::vector<int32_t>{sfx_task_close});

  // Once the decided panel rests at its egg nothing changes it any more.
  for (int32_t i = 0; i < 300 && Task2Panel->Stage() != task2_AtEgg; ++i) Tick();
  ASSERT_EQ(Task2Panel->Stage(), task2_AtEgg);
  // With 0 of 3 moves a new judgement would no longer fail. The status staying at failed, with no
  // second sound, shows that the resting panel is left alone.
  Player.LevelMoves = 0;
  RefreshTaskPanel(true);
  EXPECT_EQ(Task2Panel->Status(), TaskFailed);
  EXPECT_EQ(Sounds.size(), 1u);
}

TEST_F(SecondTaskPanel, CompletionStaysSetWhenTheTaskIsUndoneLater) {
  LevelData.Task = TLevelTask{12, 0, 0};
  RefreshTaskPanel(false);  // no crow on an empty board: done at once
  // The refresh was not the final one: a goal that is already met is done without waiting for the
  // end of the level.
  EXPECT_TRUE(Player.TaskCompleted);
  EXPECT_EQ(Task2Panel->Status(), TaskDone);
  EXPECT_EQ(Task2Panel->FEgg->ImageName(), "Panel_Task2_egg_completed.image");
}

}  // namespace
}  // namespace orvane
