/*
 * Checks how the image helpers turn a position, scale, centring flag and rotation into the four
 * corners they pass to the canvas. Each test sets the global screen scale, calls a helper on a
 * canvas that only records, and compares the stored quad, colours and flags with values worked out
 * by hand. The scale outlives a test, so the fixture resets it before and after each one.
 */
#include "engine/image_draw.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <vector>

#include "engine/screen_scale.h"

namespace orvane {
namespace {

// Records what the helpers hand to the canvas; no window, no GPU.
class RecordingCanvas : public platform::Canvas {
 public:
  // One TexMap call with its arguments as received. The image is kept as a plain pointer, so it is
  // compared by identity and must outlive the record.
  struct Draw {
    const platform::TImage* image;
    int32_t pattern;
    TPoint4 quad;
    TColor4 colors;
    TBlendingEffect effect;
    bool mirror;
    bool flip;
  };
  // In call order, so a test's first draw is at index 0. The fixture is built anew for each test,
  // so the list starts empty.
  std::vector<Draw> draws;

  std::string RendererName() const override { return "recording"; }
  int32_t VisibleWidth() const override { return 1920; }
  int32_t VisibleHeight() const override { return 1080; }
  int32_t MaxTextureSize() const override { return 8192; }
  void SetTextureSizeLimit(int32_t) override {}
  void Clear(uint32_t) override {}
  void Present() override {}
  // The only override that records. A helper that switched to TexMapUV or FillQuad would leave the
  // list short and fail the size checks.
  void TexMap(const platform::TImage* image, int32_t pattern, const TPoint4& quad, const TColor4& colors,
              TBlendingEffect effect, bool mirror, bool flip) override {
    draws.push_back(Draw{image, pattern, quad, colors, effect, mirror, flip});
  }
  void TexMapUV(const platform::TImage*, const TPoint4&, double, double, double, double, const TColor4&,
                TBlendingEffect) override {}
  void FillQuad(const TPoint4&, const TColor4&, TBlendingEffect) override {}
  void SetClipRect(const TRect&) override {}
  TRect ClipRect() const override { return {}; }
  void ResetClipRect() override {}
  std::vector<uint32_t> ReadPixels(const TRect&) override { return {}; }
  bool SavePNG(const std::string&) override { return false; }
  std::unique_ptr<platform::Texture> CreateTexture(const uint8_t*, int32_t, int32_t, int32_t) override {
    return nullptr;
  }
};

// Corners run clockwise from the top left, the order the expected quads in these tests use.
TPoint4 Box(float l, float t, float r, float b) { return TPoint4{{{l, t}, {r, t}, {r, b}, {l, b}}}; }

// Rotated corners pass through sine and cosine, so they are compared within 0.001 instead of
// exactly.
void ExpectQuadNear(const TPoint4& got, const TPoint4& want) {
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_NEAR(got[k].x, want[k].x, 1e-3) << "corner " << k + 1;
    EXPECT_NEAR(got[k].y, want[k].y, 1e-3) << "corner " << k + 1;
  }
}

class ImageDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetScreenScale();
    // Two patterns of 100 x 100 pixels at 4 bytes each, side by side in a 200 x 100 sheet.
    const std::vector<uint8_t> pixels(100 * 100 * 4 * 2, 0xFF);
    FPicture = FList.AddImage("test.image", pixels.data(), 200, 100, 100, 100, 2);
    ASSERT_NE(FPicture, nullptr);
  }
  void TearDown() override { ResetScreenScale(); }

  platform::TImageList FList{nullptr};
  // Points to the picture added to FList and is never freed here.
  const platform::TImage* FPicture = nullptr;
  RecordingCanvas FCanvas;
  const TColor4 FWhite = cColor4(0xFFFFFFFFu);
};

TEST_F(ImageDrawTest, ScaledAppliesTheScreenScale) {
  ScreenScale = {0.5f, 0.5f};
  // Position and size are both scaled: 200 * 0.5 = 100 for the corner and 100 * 1 * 0.5 = 50 for
  // the side, so the box ends at 150.
  DrawImageScaled(&FCanvas, FPicture, 1, 200, 200, 1, 1, false, true, false, FWhite, beAdd);
  ASSERT_EQ(FCanvas.draws.size(), 1u);
  const auto& d = FCanvas.draws[0];
  EXPECT_EQ(d.quad, Box(100, 100, 150, 150));
  EXPECT_EQ(d.image, FPicture);
  EXPECT_EQ(d.pattern, 1);
  EXPECT_EQ(d.effect, beAdd);
  EXPECT_TRUE(d.mirror);
  EXPECT_FALSE(d.flip);
}

TEST_F(ImageDrawTest, CenteredShiftsByHalfTheScreenShrinkage) {
  // The centring offset is taken from the unscaled 100 px: (100 - 25) / 2 = 37.5 -> 38 (half to even),
  // so at screen scale 0.5 the picture sits at 100 + 38 rather than centred on the scaled rectangle.
  ScreenScale = {0.5f, 0.5f};
  // The drawn side is 100 * 0.5 * 0.5 = 25, so the box runs from 138 to 138 + 25 = 163.
  DrawImageScaled(&FCanvas, FPicture, 0, 200, 200, 0.5f, 0.5f, true, false, true, FWhite, beNormal);
  ASSERT_EQ(FCanvas.draws.size(), 1u);
  EXPECT_EQ(FCanvas.draws[0].quad, Box(138, 138, 163, 163));
  EXPECT_TRUE(FCanvas.draws[0].flip);
  // Scale 1 x screen 1 draws the plain rectangle.
  ScreenScale = {1, 1};
  // The offset vanishes here, (100 - 100) / 2 = 0, so centring does not move an unscaled picture
  // off its given corner.
  DrawImageScaled(&FCanvas, FPicture, 0, 10, 20, 1, 1, true, false, false, FWhite, beNormal);
  EXPECT_EQ(FCanvas.draws[1].quad, Box(10, 20, 110, 120));
}

TEST_F(ImageDrawTest, ColourVariantsAndAt) {
  ScreenScale = {2, 2};
  // The channels arrive as red, green, blue, alpha but are stored with alpha on top: 0x80112233 at
  // all four corners.
  DrawImageScaledRGBA(&FCanvas, FPicture, 0, 1, 1, 1, 1, false, false, false, 0x11, 0x22, 0x33, 0x80, beShadow);
  // The four values go to the corners in the order given, without blending or reordering.
  DrawImageScaledCorners(&FCanvas, FPicture, 0, 1, 1, 1, 1, false, false, false, 1, 2, 3, 4, beNormal);
  DrawImageAt(&FCanvas, FPicture, 0, 5, 6, FWhite, beMultiply);
  ASSERT_EQ(FCanvas.draws.size(), 3u);
  EXPECT_EQ(FCanvas.draws[0].colors, cColor4(0x80112233u));
  EXPECT_EQ(FCanvas.draws[0].quad, Box(2, 2, 202, 202));
  EXPECT_EQ(FCanvas.draws[1].colors, (TColor4{1, 2, 3, 4}));
  // DrawImageAt ignores the screen scale.
  EXPECT_EQ(FCanvas.draws[2].quad, Box(5, 6, 105, 106));
  EXPECT_EQ(FCanvas.draws[2].effect, beMultiply);
}

TEST_F(ImageDrawTest, QuadAndRotated) {
  ScreenScale = {0.5f, 0.5f};
  DrawImageQuad(&FCanvas, FPicture, 0, 0, 0, 100, 10, 100, 110, 0, 100, false, false, FWhite, beNormal, 2);
  // The position is the centre, scaled to (100, 50). The unrotated top-left corner (75, 25) lands
  // on (125, 25): with y pointing down, a positive angle turns clockwise.
  DrawImageRotated(&FCanvas, FPicture, 0, 200, 100, std::numbers::pi_v<float> / 2, 1, 1, false, false, FWhite,
                   beNormal);
  ASSERT_EQ(FCanvas.draws.size(), 2u);
  EXPECT_EQ(FCanvas.draws[0].quad, (TPoint4{{{0, 0}, {100, 10}, {100, 110}, {0, 100}}}));
  // Centre (100, 50), size 50 x 50, a quarter turn: the top-left corner moves to the top-right.
  ExpectQuadNear(FCanvas.draws[1].quad, TPoint4{{{125, 25}, {125, 75}, {75, 75}, {75, 25}}});
}

TEST_F(ImageDrawTest, NullCanvasOrImageDrawsNothing) {
  ScreenScale = {1, 1};
  // With no canvas nothing could be recorded, so this call and the RGBA one below pass by
  // returning without a crash. The null-image calls are the ones the empty list proves.
  DrawImageScaled(nullptr, FPicture, 0, 0, 0, 1, 1, false, false, false, FWhite, beNormal);
  DrawImageScaled(&FCanvas, nullptr, 0, 0, 0, 1, 1, false, false, false, FWhite, beNormal);
  DrawImageAt(&FCanvas, nullptr, 0, 0, 0, FWhite, beNormal);
  DrawImageQuad(&FCanvas, nullptr, 0, 0, 0, 1, 0, 1, 1, 0, 1, false, false, FWhite, beNormal, 1);
  DrawImageRotated(&FCanvas, nullptr, 0, 0, 0, 0, 1, 1, false, false, FWhite, beNormal);
  DrawImageScaledRGBA(nullptr, FPicture, 0, 0, 0, 1, 1, false, false, false, 1, 2, 3, 4, beNormal);
  EXPECT_TRUE(FCanvas.draws.empty());
}

}  // namespace
}  // namespace orvane
