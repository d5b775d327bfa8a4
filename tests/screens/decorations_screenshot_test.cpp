// The splash logo, the decorated main menu by day and by night and the credits drawn offscreen from the
// built archives with the game's fonts and texts; each frame is saved as a PNG in the temporary folder
// for a look. Skipped when the data has not been built.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/font_list.h"
#include "engine/particles/particle_manager.h"
#include "engine/screen_scale.h"
#include "engine/sprites/sprite_engine.h"
#include "platform/archive.h"
#include "platform/canvas.h"
#include "platform/image_list.h"
#include "screens/credits.h"
#include "screens/main_menu.h"
#include "screens/main_menu_decorations.h"
#include "shell/button_sprites.h"
#include "shell/game_state.h"
#include "shell/main_form.h"
#include "shell/options.h"
#include "shell/scene_table.h"
#include "shell/scene_transitions.h"
#include "shell/screen_mode.h"
#include "shell/sound_service.h"
#include "shell/splash_screen.h"
#include "shell/text_file.h"

namespace orvane {
namespace {

constexpr int32_t kWidth = 960;
constexpr int32_t kHeight = 540;

std::optional<platform::TArchive> OpenData(const char* name) {
  const char* dir = std::getenv("ORV_DATA_DIR");
  if (dir == nullptr) return std::nullopt;
  return platform::TArchive::Open(std::filesystem::path(dir) / name, nullptr);
}

class DecorationScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto common = OpenData("Common.dan");
    auto interface = OpenData("Interface.dan");
    auto mainMenu = OpenData("MainMenu.dan");
    auto particles = OpenData("Particles_0.dan");
    if (!common || !interface || !mainMenu || !particles || common->IndexOf("km_bg.image") < 0 ||
        mainMenu->IndexOf("MM_MainMenu_Cat_1.image") < 0)
      GTEST_SKIP() << "the picture archives are not built";
    std::string error;
    FCanvas = platform::Canvas::Offscreen(kWidth, kHeight, &error);
    ASSERT_NE(FCanvas, nullptr) << error;
    FImages = std::make_unique<platform::TImageList>(FCanvas.get());
    AddPicturesFromArchive(*FImages, *common);
    AddPicturesFromArchive(*FImages, *interface);
    AddPicturesFromArchive(*FImages, *mainMenu);
    if (auto objects = OpenData("Objects.dan")) AddPicturesFromArchive(*FImages, *objects);
    FFonts = std::make_unique<TAsphyreFonts>(FImages.get(), FCanvas.get());
    if (auto fonts = OpenData("Fonts.dan")) LoadGameFonts(*FFonts, *fonts);
    FontList = FFonts.get();
    if (auto texts = OpenData("tData_Common.dan")) LoadTextsFromArchive("Text.xml", *texts);
    ResetParticleManager();
    ParticleManager.SetImages(FImages.get());
    ParticleManager.SetCanvas(FCanvas.get());
    ParticleManager.ParseAllXMLFilesFromArchive(*particles);
    Archives.Particles_0 = std::move(*particles);

    ResetSceneTable();
    ResetSceneTransitions();
    ResetMainMenu();
    ResetMainMenuDecorations();
    ResetCredits();
    ResetSplashScreen();
    CreateSceneEngine(FImages.get(), FCanvas.get());
    SceneEngine->SetVisibleLeft(0);
    SceneEngine->SetVisibleTop(0);
    SceneEngine->SetVisibleWidth(kWidth);
    SceneEngine->SetVisibleHeight(kHeight);
    ScreenScale = TPoint2{0.5f, 0.5f};
    ScreenOffset = TPoint2{0.0f, 0.0f};
    DisplaySize = TPoint2px{kWidth, kHeight};
    GameOptions.SoundsOff = true;
    SetUiSoundRoutine([](int32_t) {});
    RegisterMainMenuDecorations();
    FReady = true;
  }
  void TearDown() override {
    if (!FReady) return;
    SetUiSoundRoutine({});
    FreeSceneEngine();
    ResetParticleManager();
    ResetMainMenu();
    ResetMainMenuDecorations();
    ResetCredits();
    ResetSplashScreen();
    ResetSceneTransitions();
    ResetSceneTable();
    ResetScreenScale();
    ResetTexts();
    Archives = TGameArchives{};
    FontList = nullptr;
    FFonts.reset();
    FImages.reset();
    FCanvas.reset();
  }
  void Save(const char* path) {
    FCanvas->Clear(0xFF000000u);
    SceneEngine->Draw();
    ASSERT_TRUE(FCanvas->SavePNG(path));
    SceneEngine->Purge();
  }
  void MenuTick() {
    UpdateMainMenu();
    if (GameState == 10) UpdateCredits();
    SceneEngine->Move(1.0f);
    SceneEngine->Purge();
  }

  std::unique_ptr<platform::Canvas> FCanvas;
  std::unique_ptr<platform::TImageList> FImages;
  std::unique_ptr<TAsphyreFonts> FFonts;
  bool FReady = false;
};

TEST_F(DecorationScreenshotTest, SplashLogo) {
  SwitchSplashScreen(msg_Create);
  ASSERT_NE(SplashLogo, nullptr);
  for (int32_t i = 0; i < 2000 && SplashLogo->FStage < 7; ++i) SceneEngine->Move(1.0f);
  for (int32_t i = 0; i < 12; ++i) SceneEngine->Move(1.0f);
  Save("/tmp/orvane_splash_building.png");
  for (int32_t i = 0; i < 2000 && SplashLogo->FStage < 8; ++i) SceneEngine->Move(1.0f);
  for (int32_t i = 0; i < 60; ++i) SceneEngine->Move(1.0f);
  Save("/tmp/orvane_splash_logo.png");
  EXPECT_EQ(SplashLogo->FStage, 8);
}

TEST_F(DecorationScreenshotTest, MenuByDayAndNightAndTheCredits) {
  MainMenuScene(msg_Create);
  for (int32_t i = 0; i < 120; ++i) MenuTick();
  Save("/tmp/orvane_menu_day.png");
  MainMenuDayNightClock = 16000.0;
  for (int32_t i = 0; i < 80; ++i) MenuTick();
  ASSERT_EQ(MainMenuTimeOfDay, msg_Night);
  Save("/tmp/orvane_menu_night.png");
  MainMenuLightningClock = 28.4f;
  MenuTick();
  Save("/tmp/orvane_menu_lightning.png");

  MainMenuScene(msg_Destroy);
  MainMenuScene(msg_Create);
  CreditsScene(msg_Create);
  for (int32_t i = 0; i < 700; ++i) MenuTick();
  Save("/tmp/orvane_credits.png");
  EXPECT_EQ(GameState, 10);
}

}  // namespace
}  // namespace orvane
