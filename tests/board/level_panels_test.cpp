// The in-level panels without a window: the HUD layout for windows narrower than, as wide as and wider
// than 1920 design units, the nest table's bounds, and the task popup's life from its drop to the
// corner and back, with the task panel opening only for an undecided task.
#include "board/level_panels.h"

#include <gtest/gtest.h>

#include <vector>

#include "board/level_flow.h"
#include "board/second_task.h"
#include "board_test_support.h"
#include "engine/screen_scale.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/screen_mode.h"
#include "shell/sound_service.h"
#include "shell/text_file.h"

namespace orvane {
namespace {

TEST(LevelPanels, HudLayoutKeepsTheHudInsideTheCentralWidth) {
  struct TCase {
    int32_t Client;
    float Scale;
    THudLayout Expected;
  } cases[] = {
      {1280, 1280.0f / 1920.0f, {1920, 0, 0, 1920}},   // 16:9: the whole design width
      {1600, 1200.0f / 1080.0f, {1440, 0, 240, 1440}},  // 4:3 at 1600 x 1200: narrower, inset on the right
      {2560, 1080.0f / 1080.0f, {2560, 320, 0, 1920}},  // 21:9: wider, shifted right, never wider than 1920
      {1921, 1.0f, {1921, 0, 0, 1920}},                 // one unit wider: the shift rounds down to 0
      {1919, 1.0f, {1919, 0, 0, 1919}},
      {800, 0.0f, {800, 0, 560, 800}},                  // no scale yet reads as 1
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Client);
    const THudLayout h = ComputeHudLayout(c.Client, c.Scale);
    EXPECT_EQ(h.VW, c.Expected.VW);
    EXPECT_EQ(h.L, c.Expected.L);
    EXPECT_EQ(h.R, c.Expected.R);
    EXPECT_EQ(h.W, c.Expected.W);
  }
}

TEST(LevelPanels, NestTableNeverLeavesItsRows) {
  EXPECT_EQ(NestPosition(1, 0), (TPoint{930, 1025}));
  EXPECT_EQ(NestPosition(10, 9), (TPoint{1179, 1027}));
  EXPECT_EQ(NestZ(3, 2), 2905);
  EXPECT_EQ(NestZ(9, 0), 2907);
  // Counts beyond the table read the last row; indices outside a row give nothing.
  EXPECT_EQ(NestPosition(25, 9), (TPoint{1179, 1027}));
  EXPECT_EQ(NestPosition(4, 4), (TPoint{0, 0}));
  EXPECT_EQ(NestPosition(4, -1), (TPoint{0, 0}));
}

class LevelPanelsTest : public testing::BoardTest {
 public:
  void SetUp() override {
    BoardTest::SetUp();
    ResetLevelPanels();
    ResetLevelFlow();
    ResetGameState();
    ResetInputRouting();
    ResetScreenScale();
    DisplaySize = TPoint2px{1920, 1080};
    ScreenScale = TPoint2{1.0f, 1.0f};
    AddPicture("Popap_panel.image", 480, 200, 1);
    AddPicture("Popap_button_X.image", 40, 40, 1);
    AddPicture("Popap_button_Q.image", 40, 40, 1);
    AddPicture("Button_1_88_shadow.image", 88, 60, 1);
    AddPicture("Panel_Centre.image", 64, 84, 1);
    AddPicture("Panel_Score.image", 330, 80, 1);
    AddPicture("Panel_Task2_panel.image", 470, 70, 1);
    SetFlowSoundRoutine([this](TKM_Message Msg, int32_t Index, bool) {
      if (Msg == msg_Start) Sounds.push_back(Index);
    });
    LevelData.Task = TLevelTask{2, 20, 0};
  }
  void TearDown() override {
    GameInterfaceScene(msg_Destroy);
    ResetLevelPanels();
    ResetLevelFlow();
    BoardTest::TearDown();
  }
  int32_t TicksUntil(uint8_t status, int32_t limit = 2000) {
    int32_t n = 0;
    while (TaskPopup->Status() != status && n < limit) {
      Tick();
      ++n;
    }
    return n;
  }
  std::vector<int32_t> Sounds;
};

TEST_F(LevelPanelsTest, HudIsPlacedFromTheLayout) {
  DisplaySize = TPoint2px{2560, 1080};  // L 320
  GameInterfaceScene(msg_Create);
  EXPECT_TRUE(SecondsTimerEnabled);
  EXPECT_FLOAT_EQ(GameMenuButton->Position().x, 320.0f);
  EXPECT_FLOAT_EQ(GameHelpButton->Position().y, 1005.0f);
  EXPECT_FLOAT_EQ(ScorePanel->X(), 1920.0f - 330.0f + 6.0f + 26.0f);
  EXPECT_FLOAT_EQ(TimePanel->X(), 319.0f);
  EXPECT_EQ(BottomPanel->FBorderWidth, 1920);
  EXPECT_FLOAT_EQ(Task2Panel->FOpenRange_egg, 100.0);
  EXPECT_EQ(TimePanel->ImageName(), "Panel_Time_Closed.image");
  GameInterfaceScene(msg_Destroy);
  EXPECT_EQ(TaskPopup, nullptr);
  EXPECT_EQ(Task2Panel, nullptr);
  EXPECT_FALSE(SecondsTimerEnabled);
}

TEST_F(LevelPanelsTest, PopupDropsClosesOnAClickParksAndOpensTheTaskPanel) {
  GameInterfaceScene(msg_Create);
  Tick();
  EXPECT_EQ(Sounds.front(), sfx_popup_create);
  EXPECT_TRUE(IsPopupOpen());
  TicksUntil(8);
  ASSERT_EQ(TaskPopup->Status(), 8);
  EXPECT_FLOAT_EQ(TaskPopup->Y(), 200.0f);

  // A click anywhere in the window while it shows sends it away at once.
  MouseDown = true;
  MouseClicked = true;
  ClosePopupOnClick();
  EXPECT_FALSE(MouseClicked);
  EXPECT_EQ(TaskPopup->Status(), 3);
  EXPECT_TRUE(TaskPopup->SavedFirstCreation());
  Tick();
  EXPECT_EQ(TaskPopup->Status(), 4);
  EXPECT_EQ(TaskPopup->FButtonSprite->ButtonImage(), "Popap_button_Q.image");
  EXPECT_FALSE(IsPopupOpen());
  TicksUntil(5);
  ASSERT_EQ(TaskPopup->Status(), 5);
  EXPECT_FALSE(TaskPopup->SavedFirstCreation());
  EXPECT_FALSE(TaskPopup->Visible());
  EXPECT_FLOAT_EQ(TaskPopup->FButtonSprite->Position().x, 161.0f);
  EXPECT_FLOAT_EQ(TaskPopup->FButtonSprite->Position().y, 1004.0f);
  EXPECT_EQ(Task2Panel->Stage(), task2_ToOpen);
  EXPECT_EQ(Sounds.back(), sfx_task_open);

  // The "?" reopens it at its home.
  MouseClicked = true;
  InterfaceButtonClick(TaskPopup->FButtonSprite);
  EXPECT_EQ(TaskPopup->Status(), 6);
  TicksUntil(8);
  ASSERT_EQ(TaskPopup->Status(), 8);
  EXPECT_FLOAT_EQ(TaskPopup->Y(), 200.0f);
  EXPECT_FLOAT_EQ(TaskPopup->ScaleX(), 1.0f);
}

TEST_F(LevelPanelsTest, DecidedTaskStaysAtItsEggWhenThePopupParks) {
  LevelData.Task = TLevelTask{2, 0, 0};
  Player.LevelMoves = 1;  // failed from the start
  GameInterfaceScene(msg_Create);
  EXPECT_EQ(Task2Panel->Status(), TaskFailed);
  TicksUntil(8);
  ClosePopupForWin();
  TicksUntil(5);
  EXPECT_NE(Task2Panel->Stage(), task2_ToOpen);
  EXPECT_NE(Task2Panel->Stage(), task2_Open);
}

TEST_F(LevelPanelsTest, ClockTurnsWithTheSecondsOfATimeTask) {
  LevelData.Task = TLevelTask{1, 100, 0};
  GameInterfaceScene(msg_Create);
  EXPECT_EQ(TimePanel->ImageName(), "Panel_Time_Clock.image");
  SetPanelTime(50);
  EXPECT_NEAR(TimePanel->FArrow1Sprite->Angle(), 0.5 * 6.28 - 0.27, 1e-5);
  SetPanelTime(100);
  EXPECT_FLOAT_EQ(TimePanel->FArrow1Sprite->Angle(), -0.27f);
}

TEST_F(LevelPanelsTest, NestRowHoldsAtMostTenAndTheRebuildKeepsTheNestlings) {
  CreateNestPanels(12);
  ASSERT_EQ(NestPanels.size(), 10u);
  NestPanels[3]->FNestlingSprite->SetVisible(true);
  GameInterfaceScene(msg_Create);
  SaveInterfaceState();
  GameInterfaceScene(msg_Destroy);
  EXPECT_TRUE(NestPanels.empty());
  GameInterfaceScene(msg_Create);
  CreateNestPanels(12);
  RestoreInterfaceState();
  EXPECT_TRUE(NestPanels[3]->FNestlingSprite->Visible());
  EXPECT_FALSE(NestPanels[2]->FNestlingSprite->Visible());
  EXPECT_EQ(TaskPopup->Status(), 5);
}


// The task line under the mission line keeps the mission line's layout, even though its text record is
// centred for the result panel.
TEST_F(LevelPanelsTest, PopupTaskLineIsLaidOutLikeTheMissionLine) {
  const TWrapedKMText savedTask = result_task_[2];
  const TWrapedKMText savedMission = Popap_SaveNestlings_1;
  result_task_[2].Text = u"Win in %{0} moves.";
  result_task_[2].Centered = true;
  result_task_[2].OffSet = TPoint{40, 7};
  Popap_SaveNestlings_1.Text = u"Free %{0} %{1}!";
  Popap_SaveNestlings_1.Width = 330;
  Popap_SaveNestlings_1.Centered = false;
  Popap_SaveNestlings_1.OffSet = TPoint{3, -2};
  Popap_SaveNestlings_1.Scale = TPoint2{0.7f, 0.7f};
  Popap_SaveNestlings_1.Leading = 26;
  LevelData.Mission = mission_nestlings;
  LevelData.NestlingsMaxCommon = 2;
  GameInterfaceScene(msg_Create);
  ASSERT_NE(TaskPopup, nullptr);
  EXPECT_FALSE(TaskPopup->FText2.Centered);
  EXPECT_EQ(TaskPopup->FText2.OffSet.x, 3);
  EXPECT_EQ(TaskPopup->FText2.OffSet.y, -2);
  EXPECT_EQ(TaskPopup->FText2.Leading, 26);
  EXPECT_FLOAT_EQ(TaskPopup->FText2.Scale.x, 0.7f);
  result_task_[2] = savedTask;
  Popap_SaveNestlings_1 = savedMission;
}

}  // namespace
}  // namespace orvane
