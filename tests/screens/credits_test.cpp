#include "screens/credits.h"

#include "engine/particles/particle_manager.h"
#include "menu_test_support.h"
#include "screens/main_menu_decorations.h"
#include "shell/scene_transitions.h"

namespace orvane {
namespace {

class CreditsTest : public testing_menu::MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    ResetCredits();
    ResetMainMenuDecorations();
    RegisterMainMenuDecorations();
    RegisterCredits();
    AddPicture("MM_MainMenu_Logotip.image", 760, 300);
  }
  void TearDown() override {
    MenuFixture::TearDown();
    ResetCredits();
    ResetMainMenuDecorations();
    ResetParticleManager();
  }
  // The fade at black opens a fresh menu and the credits over it.
  void Open() {
    MainMenuScene(msg_Create);
    CreditsScene(msg_Create);
  }
  // One tick of state 10: the menu's tick, then the credits', then the engine moves.
  void Tick() {
    UpdateMainMenu();
    UpdateCredits();
    Step();
  }
};

TEST_F(CreditsTest, OpenHidesTheMenuPiecesAndTakesTheList) {
  ASSERT_GE(CreditTexts.size(), 10u) << "the game's own credits";
  Open();
  EXPECT_EQ(GameState, 10);
  EXPECT_EQ(CreditsCount, static_cast<int32_t>(CreditTexts.size()));
  EXPECT_FALSE(DayChoosePlayerPanel->Visible());
  EXPECT_FALSE(MainMenuStartButton->Visible());
  EXPECT_FALSE(DayBirdLeft->Visible());
  for (TMM_Button2_Sprite* button : MainMenuButtons) EXPECT_FALSE(button->Visible());
  ASSERT_NE(CreditsBackButton, nullptr);
  EXPECT_EQ(CreditsBackButton->ButtonName(), button_MM_Credits_Back);
  EXPECT_FLOAT_EQ(CreditsBackButton->Y(), 990.0f);
  EXPECT_FLOAT_EQ(CreditsBackButton->X() + static_cast<float>(CreditsBackButton->PatternWidth()) / 2.0f, 960.0f);
  EXPECT_EQ(CreditsBackdrop->Alpha(), 0);
  EXPECT_FALSE(CreditsNightText->Visible());
}

// The roll: the band darkens over 150 ticks, the list rises 0.65 a tick and stops at -100000, and the
// logo's drawn quad rises with it.
TEST_F(CreditsTest, ListScrollsWithTheLogoAndStopsAtItsEnd) {
  Open();
  for (int32_t i = 0; i < 200; ++i) Tick();
  EXPECT_EQ(CreditsBackdrop->Alpha(), 150);
  EXPECT_NEAR(CreditsScroll, -0.65 * 200, 1e-9);
  // The logo's wobble started from the credits' Y: its top corners within the wobble's reach of it.
  const float logoY = static_cast<float>(265.0 + CreditsScroll + 0.65 + 300.0);
  EXPECT_NEAR(MainMenuLogotip->Y1(), logoY, 13.0f);
  EXPECT_LT(MainMenuLogotip->Y1(), 500.0f);

  CreditsScroll = -99999.9;
  UpdateCredits();
  EXPECT_NEAR(CreditsScroll, -100000.55, 1e-6);
  UpdateCredits();
  EXPECT_NEAR(CreditsScroll, -100000.55, 1e-6) << "then it stands still";
}

// At night the night text follows the night picture's alpha, in its own colours; the night birds and
// panel that a night switch shows in the menu stay hidden under the credits.
TEST_F(CreditsTest, NightTextFollowsTheNightPicture) {
  Open();
  MainMenuDayNightClock = 16000.0;
  for (int32_t i = 0; i < 25; ++i) Tick();
  ASSERT_EQ(MainMenuTimeOfDay, msg_Night);
  EXPECT_TRUE(CreditsNightText->Visible());
  EXPECT_GT(CreditsNightText->Alpha(), 0);
  EXPECT_EQ(CreditsNightText->Alpha(), NightBackground->Alpha());
  EXPECT_FALSE(NightBirdLeft->Visible());
  EXPECT_FALSE(NightChoosePlayerPanel->Visible());
  EXPECT_EQ(CreditsNightText->FTitleColor[0], 0x007BFF31u);
}

// Back (click or Escape) fades to the menu once; at black the credits close and a fresh menu opens.
TEST_F(CreditsTest, BackLeadsToTheMainMenu) {
  Open();
  Sounds.clear();
  CreditsButtonClick(CreditsBackButton);
  EXPECT_EQ(Sounds, (std::vector<int32_t>{sfx_button_over}));
  EXPECT_FALSE(IsChangingScene()) << "hovering alone does nothing";
  MouseClicked = true;
  CreditsButtonClick(CreditsBackButton);
  EXPECT_FALSE(MouseClicked);
  EXPECT_EQ(Sounds.back(), sfx_button_click);
  EXPECT_TRUE(IsChangingScene());
  SceneTable.Escape[10]();  // a held Escape during the fade is refused
  for (int32_t i = 0; i < 300 && GameState == 10; ++i) {
    MoveSceneFade();
    Tick();
  }
  EXPECT_EQ(GameState, 6);
  EXPECT_EQ(CreditsBackButton, nullptr);
  EXPECT_EQ(CreditsDayText, nullptr);
  EXPECT_NE(MainMenuStartButton, nullptr);
}

// The list draws at most what the texts hold now, even when they were read again with fewer credits
// while the roll was open; an empty list gives the band and the Back button alone.
TEST_F(CreditsTest, DrawsNoMoreThanTheTextsHold) {
  Open();
  CreditsScroll = -400.0;
  const int32_t opened = CreditsCount;
  CreditTexts.resize(2);
  EXPECT_EQ(CreditsDrawnCount(), 2);
  CreditsDayText->DoDraw();  // the sanitizer guards the reads
  CreditTexts.clear();
  EXPECT_EQ(CreditsDrawnCount(), 0);
  CreditsDayText->DoDraw();
  EXPECT_EQ(CreditsCount, opened);

  CreditsScene(msg_Destroy);
  CreditsScene(msg_Create);
  EXPECT_EQ(CreditsCount, 0);
  EXPECT_NE(CreditsBackdrop, nullptr);
  EXPECT_NE(CreditsBackButton, nullptr);
}

}  // namespace
}  // namespace orvane
