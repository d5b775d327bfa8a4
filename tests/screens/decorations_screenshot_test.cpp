// The splash logo, the decorated main menu by day and by night and the credits drawn offscreen from the
// built archives with the game's fonts and texts; each frame is saved as a PNG in the temporary folder
// for a look. Skipped when the data has not been built.
#include <gtest/gtest.h>

#include <string>

#include "engine/particles/particle_manager.h"
#include "engine/sprites/sprite_engine.h"
#include "screens/credits.h"
#include "screens/main_menu.h"
#include "screens/main_menu_decorations.h"
#include "screen_test_support.h"
#include "shell/button_sprites.h"
#include "shell/game_state.h"
#include "shell/main_form.h"
#include "shell/options.h"
#include "shell/scene_table.h"
#include "shell/scene_transitions.h"
#include "shell/screen_mode.h"
#include "shell/sound_service.h"
#include "shell/splash_screen.h"

namespace orvane {
namespace {

using testing_support::OpenBuiltArchive;

// Draws whole screens from the built archives and saves them as pictures, with a few checks that
// the intended moment was reached. SetUp loads the pictures, fonts and particles, resets the
// shared modules and opens the scene engine; each test then advances the scene by a fixed number
// of ticks and saves a frame. The scenes live in globals, so TearDown has to undo everything SetUp
// put there, but only when SetUp got to its end.
class DecorationScreenshotTest : public testing_screens::ScreenshotFixture {
 protected:
  void SetUp() override {
    auto common = OpenBuiltArchive("Common.dan");
    auto interface = OpenBuiltArchive("Interface.dan");
    auto mainMenu = OpenBuiltArchive("MainMenu.dan");
    auto particles = OpenBuiltArchive("Particles_0.dan");
    // An archive that opens may still lack the newer pictures, so one entry is looked up in each
    // of two archives; IndexOf gives a negative number for a missing name.
    if (!common || !interface || !mainMenu || !particles || common->IndexOf("km_bg.image") < 0 ||
        mainMenu->IndexOf("MM_MainMenu_Cat_1.image") < 0)
      GTEST_SKIP() << "the picture archives are not built";
    std::string error;
    ASSERT_TRUE(FData.Open(kWidth, kHeight, {&*common, &*interface, &*mainMenu}, &error)) << error;
    // These pictures are optional: without this archive the tests still run.
    if (auto objects = OpenBuiltArchive("Objects.dan")) AddPicturesFromArchive(*FData.Images, *objects);
    FData.OpenBuiltFontsAndTexts();
    ResetParticleManager();
    ParticleManager.SetImages(FData.Images.get());
    ParticleManager.SetCanvas(FData.Canvas.get());
    ParticleManager.ParseAllXMLFilesFromArchive(*particles);
    // Moving the archive away empties the local one, so this has to come after the parsing above.
    Archives.Particles_0 = std::move(*particles);

    ResetSceneTable();
    ResetSceneTransitions();
    ResetMainMenu();
    ResetMainMenuDecorations();
    ResetCredits();
    ResetSplashScreen();
    OpenSceneEngine();
    DisplaySize = TPoint2px{kWidth, kHeight};
    GameOptions.SoundsOff = true;
    SetUiSoundRoutine([](int32_t) {});
    RegisterMainMenuDecorations();
    // Set last: after a skip or a failed ASSERT it stays false, and TearDown leaves at once.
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
    Archives = TGameArchives{};
    FData.Close();
  }
  void Save(const char* path) {
    Frame(0xFF000000u);
    ASSERT_TRUE(FData.Canvas->SavePNG(path));
    SceneEngine->Purge();
  }
  // The credits are updated after the menu they lie over and only in state 10, so the same tick
  // serves the plain menu too.
  void MenuTick() {
    UpdateMainMenu();
    if (GameState == 10) UpdateCredits();
    SceneEngine->Move(1.0f);
    SceneEngine->Purge();
  }
};

TEST_F(DecorationScreenshotTest, SplashLogo) {
  SwitchSplashScreen(msg_Create);
  ASSERT_NE(SplashLogo, nullptr);
  // The limit of 2000 ends the loop if the stage is never reached. Twelve more moves then show the
  // logo partly built.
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
  // Setting the clock ahead saves ticking through the day; 80 ticks then carry the change to
  // night.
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
  // At 0.65 a tick the list has risen 455 by the time the picture is taken.
  for (int32_t i = 0; i < 700; ++i) MenuTick();
  Save("/tmp/orvane_credits.png");
  EXPECT_EQ(GameState, 10);
}

}  // namespace
}  // namespace orvane
