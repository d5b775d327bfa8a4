// A headless scene for the button, fade and message-box tests: a scene engine over a picture list
// without canvas (sizes only), the cursor's collision sprite, and every interface sound recorded.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/screen_scale.h"
#include "engine/sprites/sprite_engine.h"
#include "platform/image_list.h"
#include "shell/button_sprites.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/message_box_scene.h"
#include "shell/profiles.h"
#include "shell/scene_table.h"
#include "shell/scene_transitions.h"
#include "support/blank_picture.h"

namespace orvane::testing_ui {

inline constexpr int32_t kButtonHeight = 72;
inline constexpr int32_t kPanelWidth = 640;
inline constexpr int32_t kPanelHeight = 400;

class UiSceneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSceneTable();
    ResetInputRouting();
    ResetGameState();
    ResetSceneTransitions();
    ResetMessageBox();
    FImages = std::make_unique<platform::TImageList>(nullptr);
    for (int32_t t = 1; t <= ButtonTemplateCount; ++t) {
      const std::string stem = "Button_1_" + std::to_string(ButtonTemplateWidth(t));
      AddPicture(stem + "_shadow.image", ButtonTemplateWidth(t), kButtonHeight);
      AddPicture(stem + "_shadow_gs.image", ButtonTemplateWidth(t), kButtonHeight);
    }
    AddPicture("blackpixel.image", 1, 1);
    AddPicture("msg_panel_1.image", kPanelWidth, kPanelHeight);
    AddPicture("icon.image", 40, 30);
    CreateSceneEngine(FImages.get(), nullptr);
    ScreenScale = TPoint2{1.0f, 1.0f};
    ScreenOffset = TPoint2{0.0f, 0.0f};
    CursorPoint = CreateSprite<TCursorPoint>(SceneEngine);
    CursorPoint->SetCollisioned(true);
    CursorPoint->SetCollideMode(cmRect);
    SetUiSoundRoutine([this](int32_t index) { Sounds.push_back(index); });
  }

  void TearDown() override {
    SetUiSoundRoutine({});
    CursorPoint = nullptr;
    FreeSceneEngine();
    ResetSceneTransitions();
    ResetMessageBox();
    ResetScreenScale();
    ResetSceneTable();
    ResetInputRouting();
    ResetGameState();
  }

  void AddPicture(const std::string& name, int32_t w, int32_t h) {
    testing_support::AddBlankPicture(*FImages, name, w, h);
  }

  // One process step of a scene that moves the whole engine, then the per-step collision test.
  void Step() {
    SceneEngine->Move(1.0f);
    CursorCollision();
    SceneEngine->Purge();
  }
  // Press, release and the click event at a design position (scale 1), then the frame drawn after
  // it, which forgets a click no handler consumed.
  void ClickAt(int32_t x, int32_t y) {
    FormMouseMove(x, y);
    FormMouseDown(platform::TMouseButton::Left);
    FormMouseUp(platform::TMouseButton::Left);
    FormClick();
    MouseClicked = false;
    MouseDblClicked = false;
  }

  std::unique_ptr<platform::TImageList> FImages;
  std::vector<int32_t> Sounds;
};

}  // namespace orvane::testing_ui
