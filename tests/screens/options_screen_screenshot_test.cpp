// The options panel and a story dialog drawn offscreen from the built archives, with the game's fonts,
// texts and the bar's glow effect; each frame is saved as a PNG in the temporary folder for a look.
// Skipped when the data has not been built.
#include <gtest/gtest.h>

#include <string>

#include "engine/particles/particle_manager.h"
#include "engine/sprites/sprite_engine.h"
#include "screens/options_screen.h"
#include "screens/story_dialogs.h"
#include "screen_test_support.h"
#include "shell/button_sprites.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/options.h"
#include "shell/profiles.h"
#include "shell/scene_table.h"

namespace orvane {
namespace {

using testing_support::OpenBuiltArchive;

// Both tests put a real panel on the scene engine, step it by hand until it has settled, draw one
// frame, save it and probe a few pixels. SetUp points the global managers at this fixture's images
// and canvas, and routes sounds and voice queries to stubs so that no audio is needed. TearDown
// takes the scene and the particle manager down before FData closes, because they draw with what
// FData owns.
class OptionsAndDialogScreenshotTest : public testing_screens::ScreenshotFixture {
 protected:
  void SetUp() override {
    auto common = OpenBuiltArchive("Common.dan");
    auto mainMenu = OpenBuiltArchive("MainMenu.dan");
    auto dialogs = OpenBuiltArchive("Dialogs.dan");
    auto particles = OpenBuiltArchive("Particles_1.dan");
    if (!common || !mainMenu || !dialogs || !particles) GTEST_SKIP() << "the archives are not built";
    std::string error;
    ASSERT_TRUE(FData.Open(kWidth, kHeight, {&*common, &*mainMenu, &*dialogs}, &error)) << error;
    FData.OpenBuiltFontsAndTexts();
    ResetParticleManager();
    ParticleManager.SetImages(FData.Images.get());
    ParticleManager.SetCanvas(FData.Canvas.get());
    // This archive is not among those given to FData; it is read here just for its effect
    // descriptions, once the manager has its images and canvas.
    ParticleManager.ParseAllXMLFilesFromArchive(*particles);

    ResetOptionsScreen();
    ResetStoryDialogs();
    ResetSceneTable();
    ResetInputRouting();
    ResetGameState();
    ResetProfilesState();
    OpenSceneEngine();
    SetUiSoundRoutine([](int32_t) {});
    SetDialogVoiceQuery([this](int32_t) { return FVoicePlaying; });
    FReady = true;
  }
  void TearDown() override {
    // GoogleTest calls TearDown even when SetUp skipped or failed an ASSERT; FReady is still false
    // then, and there is no complete scene to take down.
    if (!FReady) return;
    SetUiSoundRoutine({});
    ParticleManager.KillAll();
    FreeSceneEngine();
    ResetParticleManager();
    ResetOptionsScreen();
    ResetStoryDialogs();
    ResetScreenScale();
    ResetSceneTable();
    ResetInputRouting();
    ResetGameState();
    ResetProfilesState();
    FData.Close();
  }

  bool FVoicePlaying = true;
};

TEST_F(OptionsAndDialogScreenshotTest, OptionsPanelWithGlowingBars) {
  GameOptions.MusicVolume = 0.7f;
  GameOptions.SoundFxVolume = 0.3f;
  GameOptions.FullScreen = true;
  GameOptions.Cursor = true;
  GameOptions.ShowTutorial = false;
  GameOptions.VSync = false;
  GameState = 6;
  OptionsScene(msg_Create);
  ASSERT_NE(OptionsPanel, nullptr);
  OptionsCheckBoxes[1]->WriteLightLevel(90.0f);
  // The scene table is not used here, so the panel's update, the engine's move and the purge of
  // dead sprites are called in turn; 45 rounds give the fade and the glow time to show.
  for (int i = 0; i < 45; ++i) {
    UpdateOptions();
    SceneEngine->Move(1.0f);
    SceneEngine->Purge();
  }
  Frame();
  ASSERT_TRUE(FData.Canvas->SavePNG("/tmp/orvane_options_panel.png"));
  // The backdrop darkens the corner; the panel and a bar's track stand out.
  EXPECT_LT(PixelAt(20, 20) & 0xFFu, kBackground & 0xFFu);
  EXPECT_NE(PixelAt(960, 300), PixelAt(20, 20));
  // 150 right of and 20 below the bar's corner at (809, 406), so the probe lands on the track and
  // not on the bare panel.
  EXPECT_NE(PixelAt(809 + 150, 406 + 20), PixelAt(960, 300));
}

TEST_F(OptionsAndDialogScreenshotTest, StoryDialogsOfEachCharacter) {
  const int32_t characters[] = {1, 2, 3, 4};
  for (int32_t c : characters) {
    SCOPED_TRACE("character " + std::to_string(c));
    TDialogKMText line;
    line.Character = c;
    line.Voice = 1;
    line.SpeakSpeed = 1.0f;
    line.Direction = c == 1 ? 0 : 1;
    line.Pos = c == 1 ? TPoint{675, 380} : TPoint{604, 380};
    line.Width = 390;
    line.Centered = true;
    line.Leading = 28;
    line.Scale = TPoint2{0.7f, 0.7f};
    line.Text = u"My nestlings! The cats crept over the roofs last night and carried two of them away!";
    // The loaded line replaces the whole structure, position included, which is why the pixel
    // probe below is reckoned from line.Pos and not from the constants above.
    if (c == 1 && !DialogTexts[1].empty()) line = DialogTexts[1][0];  // the first level's own first line
    // Takes down the previous character's dialog, so that the frame shows one panel.
    KillDialog();
    ShowDialogLine(line);
    for (int i = 0; i < 90; ++i) {
      SceneEngine->Move(1.0f);
      SceneEngine->Purge();
    }
    ASSERT_GT(DialogPanel->AnimStage(), 0);
    Frame();
    const std::string file = "/tmp/orvane_dialog_" + std::to_string(c) + ".png";
    ASSERT_TRUE(FData.Canvas->SavePNG(file));
    EXPECT_NE(PixelAt(line.Pos.x + 280, line.Pos.y + 60), kBackground) << "the panel is drawn at rest";
  }
}

}  // namespace
}  // namespace orvane
