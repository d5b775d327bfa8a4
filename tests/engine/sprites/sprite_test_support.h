// Small pictures, an off-screen canvas and a recording sprite for the sprite tests.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/screen_scale.h"
#include "engine/sprites/sprite_engine.h"
#include "platform/canvas.h"
#include "platform/image_list.h"

namespace orvane::sprite_test {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Straight-alpha RGBA8 pixels of a sheet, filled by `color(x, y)` ($AARRGGBB).
template <class F>
std::vector<uint8_t> SheetPixels(int32_t width, int32_t height, F color) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t c = color(x, y);
      uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = static_cast<uint8_t>(c >> 16);
      p[1] = static_cast<uint8_t>(c >> 8);
      p[2] = static_cast<uint8_t>(c);
      p[3] = static_cast<uint8_t>(c >> 24);
    }
  }
  return rgba;
}

inline platform::TImage* AddSolidPicture(platform::TImageList& list, std::string_view name, int32_t width,
                                         int32_t height, uint32_t color) {
  const auto rgba = SheetPixels(width, height, [color](int32_t, int32_t) { return color; });
  return list.AddImage(name, rgba.data(), width, height, width, height, 1);
}

// An engine over an off-screen canvas of 64 x 64 pixels with a few pictures, screen scale 1, the visible
// window the canvas.
class CanvasFixture : public ::testing::Test {
 protected:
  static constexpr int32_t kSize = 64;

  void SetUp() override {
    std::string error;
    FCanvas = platform::Canvas::Offscreen(kSize, kSize, &error);
    ASSERT_NE(FCanvas, nullptr) << error;
    EXPECT_EQ(FCanvas->RendererName(), "opengl");
    FImages = std::make_unique<platform::TImageList>(FCanvas.get());
    ScreenScale = TPoint2{1.0f, 1.0f};
    FEngine = std::make_unique<TSpriteEngine>();
    FEngine->SetCanvas(FCanvas.get());
    FEngine->SetImages(FImages.get());
    FEngine->SetVisibleWidth(kSize);
    FEngine->SetVisibleHeight(kSize);
  }

  void TearDown() override {
    FEngine.reset();
    FImages.reset();
    FCanvas.reset();
    ResetScreenScale();
  }

  // Clears to black, runs the draw pass and reads the whole target back.
  std::vector<uint32_t> Render() {
    FCanvas->Clear(kBlack);
    FEngine->Draw();
    return FCanvas->ReadPixels(TRect{0, 0, kSize, kSize});
  }

  static uint32_t At(const std::vector<uint32_t>& pixels, int32_t x, int32_t y) {
    return pixels[static_cast<size_t>(y) * kSize + x];
  }

  std::unique_ptr<platform::Canvas> FCanvas;
  std::unique_ptr<platform::TImageList> FImages;
  std::unique_ptr<TSpriteEngine> FEngine;
};

}  // namespace orvane::sprite_test
