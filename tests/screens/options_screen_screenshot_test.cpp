// The options panel and a story dialog drawn offscreen from the built archives, with the game's fonts,
// texts and the bar's glow effect; each frame is saved as a PNG in the temporary folder for a look.
// Skipped when the data has not been built.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/font_list.h"
#include "engine/particles/particle_manager.h"
#include "engine/screen_scale.h"
#include "engine/sprites/sprite_engine.h"
#include "platform/archive.h"
#include "platform/canvas.h"
#include "platform/image_list.h"
#include "screens/options_screen.h"
#include "screens/story_dialogs.h"
#include "shell/button_sprites.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/main_form.h"
#include "shell/options.h"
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

class OptionsAndDialogScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto common = OpenData("Common.dan");
    auto mainMenu = OpenData("MainMenu.dan");
    auto dialogs = OpenData("Dialogs.dan");
    auto particles = OpenData("Particles_1.dan");
    if (!common || !mainMenu || !dialogs || !particles) GTEST_SKIP() << "the archives are not built";
    std::string error;
    FCanvas = platform::Canvas::Offscreen(kWidth, kHeight, &error);
    ASSERT_NE(FCanvas, nullptr) << error;
    FImages = std::make_unique<platform::TImageList>(FCanvas.get());
    AddPicturesFromArchive(*FImages, *common);
    AddPicturesFromArchive(*FImages, *mainMenu);
    AddPicturesFromArchive(*FImages, *dialogs);
    FFonts = std::make_unique<TAsphyreFonts>(FImages.get(), FCanvas.get());
    if (auto fonts = OpenData("Fonts.dan")) LoadGameFonts(*FFonts, *fonts);
    FontList = FFonts.get();
    if (auto texts = OpenData("tData_Common.dan")) LoadTextsFromArchive("Text.xml", *texts);
    ResetParticleManager();
    ParticleManager.SetImages(FImages.get());
    ParticleManager.SetCanvas(FCanvas.get());
    ParticleManager.ParseAllXMLFilesFromArchive(*particles);

    ResetOptionsScreen();
    ResetStoryDialogs();
    ResetSceneTable();
    ResetInputRouting();
    ResetGameState();
    ResetProfilesState();
    CreateSceneEngine(FImages.get(), FCanvas.get());
    SceneEngine->SetVisibleLeft(0);
    SceneEngine->SetVisibleTop(0);
    SceneEngine->SetVisibleWidth(kWidth);
    SceneEngine->SetVisibleHeight(kHeight);
    ScreenScale = TPoint2{0.5f, 0.5f};
    ScreenOffset = TPoint2{0.0f, 0.0f};
    SetUiSoundRoutine([](int32_t) {});
    SetDialogVoiceQuery([this](int32_t) { return FVoicePlaying; });
    FReady = true;
  }
  void TearDown() override {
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
    ResetTexts();
    FontList = nullptr;
    FFonts.reset();
    FImages.reset();
    FCanvas.reset();
  }
  void Frame() {
    FCanvas->Clear(kBackground);
    SceneEngine->Draw();
  }
  [[nodiscard]] uint32_t PixelAt(int32_t designX, int32_t designY) {
    const int32_t x = designX / 2, y = designY / 2;
    const std::vector<uint32_t> p = FCanvas->ReadPixels(TRect{x, y, x + 1, y + 1});
    return p.empty() ? 0u : p.front();
  }

  std::unique_ptr<platform::Canvas> FCanvas;
  std::unique_ptr<platform::TImageList> FImages;
  std::unique_ptr<TAsphyreFonts> FFonts;
  bool FVoicePlaying = true;
  bool FReady = false;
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
  for (int i = 0; i < 45; ++i) {
    UpdateOptions();
    SceneEngine->Move(1.0f);
    SceneEngine->Purge();
  }
  Frame();
  ASSERT_TRUE(FCanvas->SavePNG("/tmp/orvane_options_panel.png"));
  // The backdrop darkens the corner; the panel and a bar's track stand out.
  EXPECT_LT(PixelAt(20, 20) & 0xFFu, kBackground & 0xFFu);
  EXPECT_NE(PixelAt(960, 300), PixelAt(20, 20));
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
    if (c == 1 && !DialogTexts[1].empty()) line = DialogTexts[1][0];  // the first level's own first line
    KillDialog();
    ShowDialogLine(line);
    for (int i = 0; i < 90; ++i) {
      SceneEngine->Move(1.0f);
      SceneEngine->Purge();
    }
    ASSERT_GT(DialogPanel->AnimStage(), 0);
    Frame();
    const std::string file = "/tmp/orvane_dialog_" + std::to_string(c) + ".png";
    ASSERT_TRUE(FCanvas->SavePNG(file));
    EXPECT_NE(PixelAt(line.Pos.x + 280, line.Pos.y + 60), kBackground) << "the panel is drawn at rest";
  }
}

}  // namespace
}  // namespace orvane
