// The awards screen and a message box drawn offscreen from the built archives, with the game's fonts
// and texts; each frame is saved as a PNG in the temporary folder for a look. Skipped when the data has
// not been built.
#include <gtest/gtest.h>

#include <string>

#include "engine/sprites/sprite_engine.h"
#include "screens/awards.h"
#include "screen_test_support.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/message_box_scene.h"
#include "shell/profiles.h"
#include "shell/scene_table.h"

namespace orvane {
namespace {

using testing_support::OpenBuiltArchive;

class AwardsScreenshotTest : public testing_screens::ScreenshotFixture {
 protected:
  void SetUp() override {
    auto common = OpenBuiltArchive("Common.dan");
    auto interface = OpenBuiltArchive("Interface.dan");
    auto mainMenu = OpenBuiltArchive("MainMenu.dan");
    if (!common || !interface || !mainMenu) GTEST_SKIP() << "the picture archives are not built";
    std::string error;
    ASSERT_TRUE(FData.Open(kWidth, kHeight, {&*common, &*interface, &*mainMenu}, &error)) << error;
    FData.OpenBuiltFontsAndTexts();

    ResetProfilesState();
    ResetAwards();
    ResetMessageBox();
    ResetSceneTable();
    ResetInputRouting();
    OpenSceneEngine();
    SetUiSoundRoutine([](int32_t) {});
    FReady = true;
  }
  void TearDown() override {
    if (!FReady) return;
    SetUiSoundRoutine({});
    FreeSceneEngine();
    ResetAwards();
    ResetMessageBox();
    ResetProfilesState();
    ResetScreenScale();
    ResetSceneTable();
    ResetInputRouting();
    FData.Close();
  }

  void Frame() {
    ScreenshotFixture::Frame();
    DrawNewAward();
  }
};

TEST_F(AwardsScreenshotTest, AwardsScreenWithDescriptionAndPopup) {
  Player.Score = 140000;
  Player.BirdsWereBurned = 95;
  Player.CatsWereKilled = 400;
  Player.MaxCombo = 9;
  Player.Levels.assign(25, TPlayerSavedLevel{2});
  Player.Awards[4] = 2;
  AwardsScene(msg_Create);
  CursorX = AwardSlots[4]->X() + 200.0;
  CursorY = AwardSlots[4]->Y() + 60.0;
  for (int i = 0; i < 40; ++i) {
    UpdateAwards();
    SceneEngine->Move(1.0f);
    ShowAwardDescription(4);
    SceneEngine->Purge();
  }
  Frame();
  ASSERT_TRUE(FData.Canvas->SavePNG("/tmp/orvane_awards_screen.png"));
  // The panel covers the middle of the screen, a slot sits inside it, the pop-up at the bottom.
  EXPECT_NE(PixelAt(960, 40 + 55), kBackground);
  EXPECT_NE(PixelAt(390 + 140 + 225, 55 + 370 + 75), PixelAt(960, 40 + 55));
  EXPECT_NE(PixelAt(740 + 220, 840 + 75), kBackground);
}

TEST_F(AwardsScreenshotTest, MessageBoxOverAScene) {
  auto* scene = CreateSprite<TAnimatedSprite>(SceneEngine);
  scene->WriteImageName("MM_Awards_Panel.image");
  scene->SetPos(390.0f, 55.0f);
  TKMTextMessage message = msg_ays_exitgame;
  if (message.Text.empty()) {
    message.Text = u"Do you really want to leave the game?";
    message.Width = 560;
    message.PanelTemplate = 1;
    message.PanelScale = TPoint2{1.0f, 1.0f};
    message.Scale = TPoint2{0.8f, 0.8f};
    message.Centered = true;
  }
  ShowGameMessage(message_mm_ays_exit, 2, message, TPoint{960, 540});
  GameMessageSprite->FButton1->WriteLightLevel(100.0f);
  for (int i = 0; i < 40; ++i) SceneEngine->Move(1.0f);
  GameMessageSprite->FButton1->WriteLightLevel(100.0f);
  Frame();
  ASSERT_TRUE(FData.Canvas->SavePNG("/tmp/orvane_message_box.png"));
  // The veil darkens the screen around the panel.
  const uint32_t corner = PixelAt(20, 20);
  EXPECT_LT(corner & 0xFFu, kBackground & 0xFFu);
  EXPECT_NE(PixelAt(960, 400), corner);
}

}  // namespace
}  // namespace orvane
