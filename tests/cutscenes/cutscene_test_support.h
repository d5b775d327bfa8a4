// A headless cut-scene: a scene engine over pictures that keep sizes only, the scene-change fade and
// state 13, with the modules a cut-scene runs through reset around each test.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "cutscenes/cutscene_runtime.h"
#include "engine/screen_scale.h"
#include "engine/sprites/sprite_engine.h"
#include "platform/image_list.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/scene_table.h"
#include "shell/scene_transitions.h"
#include "support/blank_picture.h"

namespace orvane::testing_cutscenes {

class CutsceneFixture : public ::testing::Test {
 protected:
  // The modules at their start values and a picture list holding the fade's black pixel; the test adds
  // its parts, then opens the scene.
  void SetUp() override {
    ResetSceneTable();
    ResetInputRouting();
    ResetGameState();
    ResetSceneTransitions();
    ResetCutsceneRuntime();
    Images = std::make_unique<platform::TImageList>(nullptr);
    AddPicture("blackpixel.image", 1, 1);
  }
  void TearDown() override {
    FreeSceneEngine();
    ResetSceneTransitions();
    ResetCutsceneRuntime();
    Images.reset();
  }
  // The scene engine over the pictures added so far, at the design scale, in the video state.
  void OpenScene() {
    CreateSceneEngine(Images.get(), nullptr);
    ScreenScale = TPoint2{1.0f, 1.0f};
    CreateChangeSceneFx();
    RegisterSceneTransitions();
    GameState = 13;
  }
  void AddPicture(const std::string& name, int32_t w, int32_t h) {
    testing_support::AddBlankPicture(*Images, name, w, h);
  }

  std::unique_ptr<platform::TImageList> Images;
};

}  // namespace orvane::testing_cutscenes
