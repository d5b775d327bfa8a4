// A look at the intro as it plays: every scene is built from the real tables and the packed pictures and
// drawn offscreen at a few moments of its story, written to /tmp/intro_<scene>_<tick>.png. Disabled: run
// with --gtest_also_run_disabled_tests --gtest_filter='*IntroScreenshot*' on a built data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cutscenes/cutscene_runtime.h"
#include "cutscenes/intro_scenes.h"
#include "cutscenes/transform_templates.h"
#include "engine/screen_scale.h"
#include "engine/sprites/sprite_engine.h"
#include "platform/archive.h"
#include "platform/canvas.h"
#include "platform/image_list.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/scene_table.h"
#include "shell/scene_transitions.h"

namespace orvane {
namespace {

// ORV_DATA_DIR wins whenever it is set, even to an empty string. The fallback is relative, so it
// resolves against the working directory of the test run.
std::filesystem::path DataDir() {
  const char* dir = std::getenv("ORV_DATA_DIR");
  return dir != nullptr ? std::filesystem::path(dir) : std::filesystem::path("bin/Data");
}

// Fails only when the archive can't be opened. Unreadable records and records that aren't pictures
// are passed over, so true doesn't prove that every picture arrived.
bool AddPack(const std::string& name, platform::TImageList& images) {
  const auto archive = platform::TArchive::Open(DataDir() / name, nullptr);
  if (!archive) return false;
  ForEachRecord(*archive, [&](const platform::TArchiveRecordStep& step) {
    if (!step.Ok || step.Info->Kind != platform::TArchiveRecordKind::Picture) return;
    images.AddImage(step.Info->Key, step.Data.data(), step.Info->Width, step.Info->Height, step.Info->PatternWidth,
                    step.Info->PatternHeight, step.Info->PatternCount);
  });
  return true;
}

TEST(IntroScreenshot, DISABLED_EveryScene) {
  std::string error;
  auto canvas = platform::Canvas::Offscreen(1920, 1080, &error);
  ASSERT_NE(canvas, nullptr) << error;
  auto images = std::make_unique<platform::TImageList>(canvas.get());
  for (const char* pack : {"Common.dan", "MainMenu.dan", "Video_0.dan", "Video_1.dan"})
    ASSERT_TRUE(AddPack(pack, *images)) << pack << ": build the data first";
  // These modules keep global state, so whatever an earlier test in the same process left behind
  // is cleared before the engine is built.
  ResetSceneTable();
  ResetInputRouting();
  ResetGameState();
  ResetSceneTransitions();
  ResetCutsceneRuntime();
  CreateSceneEngine(images.get(), canvas.get());
  ScreenScale = TPoint2{1.0f, 1.0f};
  SceneEngine->SetVisible(true);
  SceneEngine->SetMoved(true);
  SceneEngine->SetVisibleLeft(0);
  SceneEngine->SetVisibleTop(0);
  SceneEngine->SetVisibleWidth(1920);
  SceneEngine->SetVisibleHeight(1080);
  CreateChangeSceneFx();
  RegisterSceneTransitions();
  GameState = 13;
  // The scripts go in first because CreateVideo builds the opening scene from them.
  SetVideoScripts(kVideoIntro, IntroScenes());
  VideoKind = kVideoIntro;
  CreateVideo(kVideoIntro);
  // Ticks into each scene at which to look: its opening, its turns of story and its last moments.
  const std::vector<std::vector<int>> moments{{5, 60, 150, 215},     {15, 100, 185},
                                              {10, 100, 200, 300},   {20, 150, 300, 430, 520, 600, 700, 790},
                                              {10, 120, 190, 250, 300, 350}};
  int32_t scene = VideoSceneIndex;
  int sceneTick = 0;
  // The intro runs about 1900 ticks, so 2200 is only a backstop; normally the loop ends once the
  // last scene starts its scene change. A moment beyond a scene's real length is passed over
  // without a failure.
  for (int tick = 1; tick <= 2200 && !IsChangingScene(); ++tick) {
    UpdateVideo();
    SceneEngine->Move(1.0f);
    // UpdateVideo can switch scenes within a tick, and that tick already counts as 1 of the new
    // scene. If scene 1 begins in tick 225, its moment 15 is drawn in tick 239.
    if (VideoSceneIndex != scene) {
      scene = VideoSceneIndex;
      sceneTick = 0;
    }
    ++sceneTick;
    if (scene < 0 || scene >= static_cast<int32_t>(moments.size())) continue;
    for (int m : moments[static_cast<size_t>(scene)]) {
      if (m != sceneTick) continue;
      // Wipes the previous shot, which would otherwise show wherever this scene draws nothing.
      canvas->Clear(0xFF000000u);
      SceneEngine->Draw();
      const std::string path = "/tmp/intro_" + std::to_string(scene) + "_" + std::to_string(sceneTick) + ".png";
      EXPECT_TRUE(canvas->SavePNG(path)) << path;
    }
    SceneEngine->Purge();
  }
  // The engine holds raw pointers to the picture list and the canvas, so it is freed before either
  // of them.
  FreeSceneEngine();
  ResetSceneTransitions();
  ResetCutsceneRuntime();
  ResetScreenScale();
  images.reset();
}

}  // namespace
}  // namespace orvane
