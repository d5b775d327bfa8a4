// The main menu: its opening, the day-and-night clock and cross-fade, the start button's first start
// and later starts, the exit question and the welcome panel.
#include <gtest/gtest.h>

#include "screens/menu_test_support.h"
#include "shell/scene_transitions.h"

namespace orvane {
namespace {

using testing_menu::MenuFixture;

class MainMenuTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    GameState = 5;
    MainMenuScene(msg_Create);
  }
  void Ticks(int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
      UpdateMainMenu();
      Step();
    }
  }
  // The start button once it has risen into place.
  TMM_MainMenu_Buttons_StartGame* RisenStartButton() {
    for (int32_t i = 0; i < 200 && MainMenuStartButton->FAnimStage != 0; ++i) Step();
    EXPECT_EQ(MainMenuStartButton->FAnimStage, 0);
    return MainMenuStartButton;
  }
};

TEST_F(MainMenuTest, OpeningBuildsTheMenuAndFadesIntoDay) {
  EXPECT_EQ(GameState, 6);
  EXPECT_FALSE(GameOptions.FirstStart);
  EXPECT_TRUE(std::filesystem::exists(OptionsFilePath()));
  EXPECT_NE(LogText().find("Creating main menu..."), std::string::npos);
  EXPECT_EQ(MainMenuTimeOfDay, msg_Day);
  EXPECT_FLOAT_EQ(MainMenuCrossFade, 0.0f);
  ASSERT_NE(MainMenuNightBottomPanel, nullptr);
  EXPECT_TRUE(MainMenuNightBottomPanel->Visible());
  EXPECT_FALSE(NightBackground->Visible());
  // A single-precision sum of 0.02 reaches 1 on the 51st tick; on the 50th the night is already gone.
  Ticks(50);
  EXPECT_LT(MainMenuCrossFade, 1.0f);
  EXPECT_EQ(MainMenuNightBottomPanel->Alpha(), 0);
  EXPECT_TRUE(MainMenuNightBottomPanel->Visible());
  Ticks(1);
  EXPECT_EQ(MainMenuCrossFade, 1.0f);
  EXPECT_FALSE(MainMenuNightBottomPanel->Visible());
  EXPECT_FALSE(NightChoosePlayerPanel->Visible());
  EXPECT_TRUE(MainMenuDayBackground->Visible());
}

TEST_F(MainMenuTest, TheNightPictureDrawsBetweenTheDaySetAndTheButtons) {
  ChoosePlayerScene(msg_Create);
  const std::vector<TSprite*>& order = SceneEngine->DrawList();
  const auto at = [&](const TSprite* s) { return std::find(order.begin(), order.end(), s) - order.begin(); };
  EXPECT_LT(at(MainMenuDayBackground), at(NightBackground));
  EXPECT_LT(at(DayChoosePlayerPanel), at(NightBackground));
  EXPECT_LT(at(NightBackground), at(MainMenuStartButton));
  EXPECT_LT(at(MainMenuStartButton), at(ChoosePlayerBackdrop));
  EXPECT_LT(at(ChoosePlayerBackdrop), at(ChoosePlayerPanel));
}

TEST_F(MainMenuTest, WithoutSoundTheClockRunsNightFromSixteenToThirtyTwoSeconds) {
  Ticks(969);
  EXPECT_EQ(MainMenuTimeOfDay, msg_Day);
  Ticks(1);
  EXPECT_EQ(MainMenuTimeOfDay, msg_Night);
  EXPECT_TRUE(NightBackground->Visible());
  EXPECT_TRUE(NightChoosePlayerPanel->Collisioned());
  Ticks(51);
  EXPECT_EQ(NightBackground->Alpha(), 255);
  EXPECT_FALSE(MainMenuDayBackground->Visible());
  EXPECT_FALSE(DayChoosePlayerPanel->Visible());
  EXPECT_FALSE(DayChoosePlayerPanel->Collisioned());
  // Night tints the captions: bluer, less red and green.
  EXPECT_EQ(MainMenuButtons[0]->Text_Color[0], NightTintedColor(0xFFFFFA42u, 255));
  Ticks(1939 - 970 - 51);
  EXPECT_EQ(MainMenuTimeOfDay, msg_Night);
  Ticks(1);
  EXPECT_EQ(MainMenuTimeOfDay, msg_Day);
  // The clock wraps only once it exceeds 56000.
  MainMenuDayNightClock = 55990.0;
  Ticks(1);
  EXPECT_DOUBLE_EQ(MainMenuDayNightClock, 0.0);
}

TEST_F(MainMenuTest, AClockFallingBackAtNightKeepsTheNightUntilThirtyTwoSeconds) {
  GameOptions.SoundsOff = false;  // the music's position drives the clock
  MainMenuDayNightClock = 20000.0;
  Ticks(1);
  ASSERT_EQ(MainMenuTimeOfDay, msg_Night);
  MainMenuDayNightClock = 1000.0;
  Ticks(5);
  EXPECT_EQ(MainMenuTimeOfDay, msg_Night);
  MainMenuDayNightClock = 32000.0;
  Ticks(1);
  EXPECT_EQ(MainMenuTimeOfDay, msg_Day);
}

TEST(MainMenuTint, NightTintTable) {
  struct TCase {
    uint32_t Color;
    int32_t Level;
    uint32_t Tinted;
  } cases[] = {
      {0xFFFFFA42u, 0, 0xFFFFFA42u},
      {0xFFFFFA42u, 255, 0xFFD1EDF4u},  // red -46, green -13, blue +178 (178.5 to even)
      {0xFFFCE021u, 100, 0xFFEADB67u},  // red -18, green -5, blue +70
      {0x80FFFA42u, 300, 0x80D1EDF4u},  // the level is limited to 255, the alpha byte kept
  };
  for (const TCase& c : cases) EXPECT_EQ(NightTintedColor(c.Color, c.Level), c.Tinted) << c.Level;
}

TEST_F(MainMenuTest, StartIsDeadUntilRisenAndTheFirstStartPlaysTheIntro) {
  ASSERT_TRUE(CreateNewProfile(u"Nia"));
  ASSERT_FALSE(Player.GameWasStarted);
  ClickAt(960, 900);
  EXPECT_FALSE(IsChangingScene()) << "still rising";
  TMM_MainMenu_Buttons_StartGame* start = RisenStartButton();
  ClickOn(start);
  EXPECT_EQ(start->FAnimStage, 10);
  ASSERT_TRUE(IsChangingScene());
  // The intro leads to the first level and books the start when it ends, so a player who leaves during
  // the intro sees it again.
  EXPECT_EQ(ChangeSceneFx->Kind(), fl_Intro);
  EXPECT_FALSE(Player.GameWasStarted);
  EXPECT_NE(std::find(Sounds.begin(), Sounds.end(), sfx_start_game), Sounds.end());
}

TEST_F(MainMenuTest, WithoutTheCutScenesTheFirstStartOpensTheFirstLevel) {
  ASSERT_TRUE(CreateNewProfile(u"Nia"));
  MainMenuHooks.FirstStart = StartFirstLevelInsteadOfIntro;
  ClickOn(RisenStartButton());
  ASSERT_TRUE(IsChangingScene());
  EXPECT_EQ(ChangeSceneFx->Kind(), fl_mm_startgame);
  EXPECT_TRUE(Player.GameWasStarted);
  // The flag is on disk, so the next start leads to the map.
  TProfilesList list;
  ScanProfiles(list);
  ASSERT_EQ(list.size(), 1u);
  ASSERT_TRUE(LoadProfile(list[0].FileName));
  EXPECT_TRUE(Player.GameWasStarted);
}

TEST_F(MainMenuTest, LaterStartsLeadToTheMap) {
  Player.GameWasStarted = true;
  ClickOn(RisenStartButton());
  ASSERT_TRUE(IsChangingScene());
  EXPECT_EQ(ChangeSceneFx->Kind(), fl_mm_Map);
}

TEST_F(MainMenuTest, ExitAndEscapeAskBeforeLeaving) {
  ClickOn(MainMenuButtons[3]);
  ASSERT_NE(GameMessageSprite, nullptr);
  EXPECT_EQ(GameMessageSprite->FMessageName, message_mm_ays_exit);
  EscapeButtonPressed();
  EXPECT_EQ(GameMessageSprite, nullptr) << "Escape closes the question";
  EscapeButtonPressed();
  ASSERT_NE(GameMessageSprite, nullptr);
  EXPECT_EQ(GameMessageSprite->FMessageName, message_mm_ays_exit);
  EXPECT_EQ(GameState, 6);
}

TEST_F(MainMenuTest, CaptionButtonsReachTheirScreensAndUnbuiltOnesDoNothing) {
  std::vector<TKM_Message> options;
  MainMenuHooks.OptionsScene = [&](TKM_Message Msg) { options.push_back(Msg); };
  ClickOn(MainMenuButtons[1]);
  EXPECT_EQ(options, std::vector<TKM_Message>{msg_Create});
  SceneChangeHooks.CreditsScene = {};
  ClickOn(MainMenuButtons[2]);
  EXPECT_FALSE(IsChangingScene()) << "no credits yet: no fade to black and back";
  SceneChangeHooks.CreditsScene = [](TKM_Message) {};
  ClickOn(MainMenuButtons[2]);
  ASSERT_TRUE(IsChangingScene());
  EXPECT_EQ(ChangeSceneFx->Kind(), fl_mm_credits);
  ChangeSceneFx->SetVisible(false);
  ClickOn(MainMenuButtons[0]);
  EXPECT_EQ(GameState, 11);
}

TEST_F(MainMenuTest, WelcomePanelSlidesDownAndOpensTheChoosePlayerDialog) {
  ASSERT_TRUE(CreateNewProfile(u"Oda"));
  ScanProfiles(ProfilesList);
  // Parked, its collision rectangle lies above the screen.
  EXPECT_LT(DayChoosePlayerPanel->CollideRect().Bottom, 0);
  ResetWelcomePanels();
  for (int32_t i = 0; i < 300 && DayChoosePlayerPanel->FAnimStage != 0; ++i) Ticks(1);
  ASSERT_EQ(DayChoosePlayerPanel->FAnimStage, 0);
  EXPECT_FLOAT_EQ(DayChoosePlayerPanel->Y(), -1.0f);
  EXPECT_EQ(DayChoosePlayerPanel->CollideRect().Top, -1);
  ClickOn(DayChoosePlayerPanel);
  EXPECT_EQ(GameState, 8);
  EXPECT_TRUE(ChoosePlayerOpen());
  // The menu keeps its tick under the dialog.
  const double clock = MainMenuDayNightClock;
  SceneTable.Update[8]();
  EXPECT_GT(MainMenuDayNightClock, clock);
}

TEST_F(MainMenuTest, ClosingTheMenuRemovesItsSprites) {
  MainMenuScene(msg_Destroy);
  EXPECT_EQ(MainMenuStartButton, nullptr);
  EXPECT_EQ(NightBackground, nullptr);
  SceneEngine->Purge();
  EXPECT_NE(LogText().find("Destroying main menu..."), std::string::npos);
  // Only the cursor sprite (and the fade) remain.
  EXPECT_LE(SceneEngine->Count(), 2);
}

}  // namespace
}  // namespace orvane
