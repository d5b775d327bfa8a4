// Fixtures for the screens: a headless scene over pictures that keep sizes only (the cursor's collision
// sprite and the interface sounds recorded), and a screenshot scene that draws the built archives on an
// offscreen canvas at half the design size.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/screen_scale.h"
#include "engine/sprites/sprite_engine.h"
#include "platform/image_list.h"
#include "shell/button_sprites.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/profiles.h"
#include "shell/scene_table.h"
#include "shell/text_file.h"
#include "support/blank_picture.h"
#include "support/offscreen_data.h"

namespace orvane::testing_screens {

class ScreenFixture : public ::testing::Test {
 protected:
  // The modules every screen reads and writes, at their start values.
  static void ResetSharedModules() {
    ResetProfilesState();
    ResetSceneTable();
    ResetInputRouting();
    ResetGameState();
    ResetTexts();
  }
  void AddPicture(const std::string& name, int32_t w, int32_t h) {
    testing_support::AddBlankPicture(*FImages, name, w, h);
  }
  // The scene engine over the pictures added so far, at the design scale, with the cursor's collision
  // sprite that the buttons test against.
  void OpenScene() {
    CreateSceneEngine(FImages.get(), nullptr);
    ScreenScale = TPoint2{1.0f, 1.0f};
    CursorPoint = CreateSprite<TCursorPoint>(SceneEngine);
    CursorPoint->SetCollisioned(true);
    CursorPoint->SetCollideMode(cmRect);
  }
  void RecordSounds() {
    SetUiSoundRoutine([this](int32_t index) { Sounds.push_back(index); });
  }
  // Silences the interface, forgets the cursor and frees the scene with every sprite in it.
  static void CloseScene() {
    SetUiSoundRoutine({});
    CursorPoint = nullptr;
    FreeSceneEngine();
    ResetScreenScale();
  }
  [[nodiscard]] int CountSound(int32_t index) const {
    return static_cast<int>(std::count(Sounds.begin(), Sounds.end(), index));
  }

  std::unique_ptr<platform::TImageList> FImages = std::make_unique<platform::TImageList>(nullptr);
  std::vector<int32_t> Sounds;
};

class ScreenshotFixture : public ::testing::Test {
 protected:
  static constexpr int32_t kWidth = 960;
  static constexpr int32_t kHeight = 540;
  static constexpr uint32_t kBackground = 0xFF3A6E4Au;

  // The scene engine over the whole canvas, the design's 1920 x 1080 drawn at half size.
  void OpenSceneEngine() {
    CreateSceneEngine(FData.Images.get(), FData.Canvas.get());
    testing_support::ShowWholeCanvas(kWidth, kHeight);
    ScreenScale = TPoint2{0.5f, 0.5f};
    ScreenOffset = TPoint2{0.0f, 0.0f};
  }
  void Frame(uint32_t background = kBackground) {
    FData.Canvas->Clear(background);
    SceneEngine->Draw();
  }
  // The canvas pixel under a design position.
  [[nodiscard]] uint32_t PixelAt(int32_t designX, int32_t designY) {
    const int32_t x = designX / 2, y = designY / 2;
    const std::vector<uint32_t> p = FData.Canvas->ReadPixels(TRect{x, y, x + 1, y + 1});
    return p.empty() ? 0u : p.front();
  }

  testing_support::TOffscreenData FData;
  bool FReady = false;
};

}  // namespace orvane::testing_screens
