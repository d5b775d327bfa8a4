// The awards screen and a message box drawn offscreen from the built archives, with the game's fonts
// and texts; each frame is saved as a PNG in the temporary folder for a look. Skipped when the data has
// not been built.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/font_list.h"
#include "engine/screen_scale.h"
#include "engine/sprites/sprite_engine.h"
#include "platform/archive.h"
#include "platform/canvas.h"
#include "platform/image_list.h"
#include "screens/awards.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/main_form.h"
#include "shell/message_box_scene.h"
#include "shell/profiles.h"
#include "shell/scene_table.h"
#include "shell/text_file.h"

namespace orvane {
namespace {

constexpr int32_t kWidth = 960;
constexpr int32_t kHeight = 540;
constexpr uint32_t kBackground = 0xFF3A6E4Au;

std::optional<platform::TArchive> OpenData(const char* name) {
  const char* dir = std::getenv("ORV_DATA_DIR");
  if (dir == nullptr) return std::nullopt;
  return platform::TArchive::Open(std::filesystem::path(dir) / name, nullptr);
}

class AwardsScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto common = OpenData("Common.dan");
    auto interface = OpenData("Interface.dan");
    auto mainMenu = OpenData("MainMenu.dan");
    if (!common || !interface || !mainMenu) GTEST_SKIP() << "the picture archives are not built";
    std::string error;
    FCanvas = platform::Canvas::Offscreen(kWidth, kHeight, &error);
    ASSERT_NE(FCanvas, nullptr) << error;
    FImages = std::make_unique<platform::TImageList>(FCanvas.get());
    AddPicturesFromArchive(*FImages, *common);
    AddPicturesFromArchive(*FImages, *interface);
    AddPicturesFromArchive(*FImages, *mainMenu);
    FFonts = std::make_unique<TAsphyreFonts>(FImages.get(), FCanvas.get());
    if (auto fonts = OpenData("Fonts.dan")) LoadGameFonts(*FFonts, *fonts);
    FontList = FFonts.get();
    if (auto texts = OpenData("tData_Common.dan")) LoadTextsFromArchive("Text.xml", *texts);

    ResetProfilesState();
    ResetAwards();
    ResetMessageBox();
    ResetSceneTable();
    ResetInputRouting();
    CreateSceneEngine(FImages.get(), FCanvas.get());
    SceneEngine->SetVisibleLeft(0);
    SceneEngine->SetVisibleTop(0);
    SceneEngine->SetVisibleWidth(kWidth);
    SceneEngine->SetVisibleHeight(kHeight);
    ScreenScale = TPoint2{0.5f, 0.5f};
    ScreenOffset = TPoint2{0.0f, 0.0f};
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
    ResetTexts();
    FontList = nullptr;
    FFonts.reset();
    FImages.reset();
    FCanvas.reset();
  }

  void Frame() {
    FCanvas->Clear(kBackground);
    SceneEngine->Draw();
    DrawNewAward();
  }
  [[nodiscard]] uint32_t PixelAt(int32_t designX, int32_t designY) {
    const int32_t x = designX / 2, y = designY / 2;
    const std::vector<uint32_t> p = FCanvas->ReadPixels(TRect{x, y, x + 1, y + 1});
    return p.empty() ? 0u : p.front();
  }

  std::unique_ptr<platform::Canvas> FCanvas;
  std::unique_ptr<platform::TImageList> FImages;
  std::unique_ptr<TAsphyreFonts> FFonts;
  bool FReady = false;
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
  ASSERT_TRUE(FCanvas->SavePNG("/tmp/orvane_awards_screen.png"));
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
  ASSERT_TRUE(FCanvas->SavePNG("/tmp/orvane_message_box.png"));
  // The veil darkens the screen around the panel.
  const uint32_t corner = PixelAt(20, 20);
  EXPECT_LT(corner & 0xFFu, kBackground & 0xFFu);
  EXPECT_NE(PixelAt(960, 400), corner);
}

}  // namespace
}  // namespace orvane
