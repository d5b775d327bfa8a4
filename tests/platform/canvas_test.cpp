// Draws into an off-screen OpenGL target and checks the pixels read back.
#include "platform/canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/diagnostics.h"
#include "platform/image_list.h"
#include "platform/window.h"

namespace orvane::platform {
namespace {

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kYellow = 0xFFFFFF00;
constexpr uint32_t kBlack = 0xFF000000;

int Channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance) {
  for (int shift : {24, 16, 8, 0}) {
    if (std::abs(Channel(actual, shift) - Channel(expected, shift)) > tolerance) {
      char text[96];
      std::snprintf(text, sizeof text, "got %08X, expected %08X (+-%d)", actual, expected, tolerance);
      return ::testing::AssertionFailure() << text;
    }
  }
  return ::testing::AssertionSuccess();
}

TPoint4 Rect4(float left, float top, float right, float bottom) {
  return TPoint4{Point2(left, top), Point2(right, top), Point2(right, bottom), Point2(left, bottom)};
}

// Straight-alpha RGBA8 pixels from a function of the pixel position giving $AARRGGBB.
std::vector<uint8_t> Pixels(int32_t width, int32_t height, const std::function<uint32_t(int32_t, int32_t)>& color) {
  std::vector<uint8_t> rgba;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t c = color(x, y);
      rgba.insert(rgba.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c),
                               static_cast<uint8_t>(c >> 24)});
    }
  return rgba;
}

// Collects the reported lines while it lives.
class LogCapture {
 public:
  LogCapture() : FPrevious(SetLogSink([this](std::string_view line) { lines.emplace_back(line); })) {}
  ~LogCapture() { SetLogSink(FPrevious); }
  std::vector<std::string> lines;

 private:
  TLogSink FPrevious;
};

class CanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    canvas = Canvas::Offscreen(kSize, kSize, &error);
    ASSERT_NE(canvas, nullptr) << "no renderer could be made at all: " << error;
    ASSERT_EQ(canvas->RendererName(), "opengl") << "SDL's OpenGL renderer did not open under this video driver";
    images = std::make_unique<TImageList>(canvas.get());
    canvas->Clear(kBlack);
  }
  void TearDown() override {
    images.reset();
    canvas.reset();
  }

  TImage* Add(const std::string& name, int32_t width, int32_t height, int32_t patternWidth, int32_t patternHeight,
              int32_t count, const std::function<uint32_t(int32_t, int32_t)>& color) {
    const std::vector<uint8_t> rgba = Pixels(width, height, color);
    return images->AddImage(name, rgba.data(), width, height, patternWidth, patternHeight, count);
  }
  TImage* White() {
    return Add("white", 8, 8, 8, 8, 1, [](int32_t, int32_t) { return kWhite; });
  }
  uint32_t At(int32_t x, int32_t y) {
    const std::vector<uint32_t> pixel = canvas->ReadPixels(TRect{x, y, x + 1, y + 1});
    return pixel.empty() ? 0u : pixel[0];
  }

  static constexpr int32_t kSize = 64;
  std::unique_ptr<Canvas> canvas;
  std::unique_ptr<TImageList> images;
};

TEST_F(CanvasTest, OffscreenTargetHasItsSizeAndClears) {
  EXPECT_EQ(canvas->VisibleWidth(), kSize);
  EXPECT_EQ(canvas->VisibleHeight(), kSize);
  EXPECT_GE(canvas->MaxTextureSize(), 2048);
  canvas->Clear(0x80123456);
  const std::vector<uint32_t> all = canvas->ReadPixels(TRect{0, 0, kSize, kSize});
  ASSERT_EQ(all.size(), static_cast<size_t>(kSize * kSize));
  EXPECT_EQ(all.front(), 0x80123456u);
  EXPECT_EQ(all.back(), 0x80123456u);
  EXPECT_TRUE(canvas->ReadPixels(TRect{60, 60, 70, 70}).empty());  // outside the target
}

// Corners 1..4 red, green, blue, white; the quad is split along the 1-3 diagonal, so its centre is the
// mean of red and blue (the other diagonal would give green and white).
TEST_F(CanvasTest, FourColourQuadInterpolatesCornersTexturedAndFilled) {
  const TImage* white = White();
  ASSERT_NE(white, nullptr);
  const TColor4 colors{kRed, kGreen, kBlue, kWhite};
  for (bool textured : {true, false}) {
    SCOPED_TRACE(textured ? "TexMap" : "FillQuad");
    canvas->Clear(kBlack);
    if (textured)
      canvas->TexMap(white, 0, Rect4(0, 0, kSize, kSize), colors, beNormal);
    else
      canvas->FillQuad(Rect4(0, 0, kSize, kSize), colors, beNormal);
    EXPECT_TRUE(Near(At(0, 0), kRed, 12));
    EXPECT_TRUE(Near(At(kSize - 1, 0), kGreen, 12));
    EXPECT_TRUE(Near(At(kSize - 1, kSize - 1), kBlue, 12));
    EXPECT_TRUE(Near(At(0, kSize - 1), kWhite, 12));
    EXPECT_TRUE(Near(At(kSize / 2, kSize / 2), 0xFF800080, 12));
    // Halfway along the top edge: red and green mixed.
    EXPECT_TRUE(Near(At(kSize / 2, 0), 0xFF808000, 12));
  }
}

// Background $80406080, source colour $80C06020 (half alpha). Expected values follow the (source,
// destination) factors of each effect; the target's alpha is built up "over" by normal and source colour
// and kept by the others.
TEST_F(CanvasTest, BlendEffectsMixWithTheBackground) {
  struct Case {
    TBlendingEffect effect;
    uint32_t expected;
  };
  const Case cases[] = {
      {beUnknown, 0xC0806050},     {beNormal, 0xC0806050},   {beAdd, 0x80A09090},
      {beShadow, 0x80203040},      {beMultiply, 0x80302410}, {beInvMultiply, 0x80103C70},
      {beSrcColor, 0xC0A06074},    {beSrcColorAdd, 0x80D18484},
  };
  const TImage* white = White();
  ASSERT_NE(white, nullptr);
  LogCapture log;
  for (bool textured : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(textured ? "TexMap" : "FillQuad") + " effect " + std::to_string(c.effect));
      canvas->Clear(0x80406080);
      if (textured)
        canvas->TexMap(white, 0, Rect4(8, 8, 24, 24), cColor4(0x80C06020), c.effect);
      else
        canvas->FillQuad(Rect4(8, 8, 24, 24), cColor4(0x80C06020), c.effect);
      EXPECT_TRUE(Near(At(16, 16), c.expected, 3));
      EXPECT_EQ(At(30, 30), 0x80406080u);  // outside the quad
    }
  }
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();  // the OpenGL renderer supports every effect
}

TEST(CanvasFallback, EffectTheRendererRefusesDrawsAsNormalWithOneLogLine) {
  std::string error;
  auto canvas = Canvas::OffscreenOn("software", 16, 16, &error);
  ASSERT_NE(canvas, nullptr) << error;
  ASSERT_EQ(canvas->RendererName(), "software");
  LogCapture log;
  for (int round = 0; round < 3; ++round) {
    canvas->Clear(0xFF406080);
    canvas->FillQuad(Rect4(0, 0, 16, 16), cColor4(0x80C06020), beShadow);
  }
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("normal blending"), std::string::npos) << log.lines[0];
  const std::vector<uint32_t> pixel = canvas->ReadPixels(TRect{8, 8, 9, 9});
  ASSERT_EQ(pixel.size(), 1u);
  EXPECT_TRUE(Near(pixel[0], 0xFF806050, 3));  // normal blending of the same colours
}

// A 2x2-block picture: red top-left, green top-right, blue bottom-right, yellow bottom-left.
TEST_F(CanvasTest, MirrorAndFlipSwapTheTextureSides) {
  const TImage* picture = Add("quarters", 8, 8, 8, 8, 1, [](int32_t x, int32_t y) {
    if (y < 4) return x < 4 ? kRed : kGreen;
    return x < 4 ? kYellow : kBlue;
  });
  ASSERT_NE(picture, nullptr);
  struct Case {
    bool mirror, flip;
    uint32_t topLeft, topRight, bottomRight, bottomLeft;
  };
  const Case cases[] = {
      {false, false, kRed, kGreen, kBlue, kYellow},
      {true, false, kGreen, kRed, kYellow, kBlue},
      {false, true, kYellow, kBlue, kGreen, kRed},
      {true, true, kBlue, kYellow, kRed, kGreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("mirror ") + (c.mirror ? "on" : "off") + ", flip " + (c.flip ? "on" : "off"));
    canvas->Clear(kBlack);
    canvas->TexMap(picture, 0, Rect4(0, 0, 32, 32), cColor4(kWhite), beNormal, c.mirror, c.flip);
    EXPECT_TRUE(Near(At(8, 8), c.topLeft, 2));
    EXPECT_TRUE(Near(At(24, 8), c.topRight, 2));
    EXPECT_TRUE(Near(At(24, 24), c.bottomRight, 2));
    EXPECT_TRUE(Near(At(8, 24), c.bottomLeft, 2));
  }
}

// Five 8x8 frames in a 3x2 sheet; frame 1 (green) has red to its left, blue to its right and blue below.
uint32_t FrameColor(int32_t frame) {
  const uint32_t colors[] = {kRed, kGreen, kBlue, kRed, kBlue, kWhite};
  return colors[frame];
}

TEST_F(CanvasTest, PatternSelectsItsFrameWithoutBleedingFromNeighbours) {
  const TImage* sheet = Add("frames", 24, 16, 8, 8, 5, [](int32_t x, int32_t y) { return FrameColor(x / 8 + 3 * (y / 8)); });
  ASSERT_NE(sheet, nullptr);
  for (int32_t frame = 0; frame < 5; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    canvas->Clear(kBlack);
    canvas->TexMap(sheet, frame, Rect4(4, 4, 12, 12), cColor4(kWhite), beNormal);
    for (int32_t y = 4; y < 12; ++y)
      for (int32_t x = 4; x < 12; ++x) ASSERT_TRUE(Near(At(x, y), FrameColor(frame), 1)) << x << "," << y;
  }
  // Magnified and off the pixel grid, the edges fade into the transparent gutter, never into a neighbour.
  canvas->Clear(kBlack);
  canvas->TexMap(sheet, 1, Rect4(3.3f, 5.6f, 43.3f, 45.6f), cColor4(kWhite), beNormal);
  const std::vector<uint32_t> all = canvas->ReadPixels(TRect{0, 0, kSize, kSize});
  for (uint32_t pixel : all) {
    ASSERT_LE(Channel(pixel, 16), 1);
    ASSERT_LE(Channel(pixel, 0), 1);
  }
  EXPECT_TRUE(Near(At(23, 25), kGreen, 1));
}

TEST_F(CanvasTest, PatternOutOfRangeDrawsNothingAndIsLoggedOnce) {
  const TImage* sheet = Add("frames", 24, 16, 8, 8, 5, [](int32_t x, int32_t y) { return FrameColor(x / 8 + 3 * (y / 8)); });
  ASSERT_NE(sheet, nullptr);
  LogCapture log;
  for (int32_t pattern : {5, -1, 6, 100}) canvas->TexMap(sheet, pattern, Rect4(0, 0, 64, 64), cColor4(kWhite), beNormal);
  canvas->TexMap(nullptr, 0, Rect4(0, 0, 64, 64), cColor4(kWhite), beNormal);
  for (uint32_t pixel : canvas->ReadPixels(TRect{0, 0, kSize, kSize})) ASSERT_EQ(pixel, kBlack);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("frames"), std::string::npos);
}

// A checker of 4x4 blocks (red where block row and column have the same parity), repeated 2.5 times
// over a 40 px quad: every picture covers 16 output pixels.
TEST_F(CanvasTest, TexMapUVRepeatsThePicture) {
  const TImage* checker = Add("checker", 8, 8, 8, 8, 1, [](int32_t x, int32_t y) {
    return ((x / 4 + y / 4) % 2 == 0) ? kRed : kBlue;
  });
  ASSERT_NE(checker, nullptr);
  struct Case {
    double u0, v0;
  };
  // A whole-picture origin shift changes nothing; quarter shifts move the checker by one block. The
  // large origin checks that the fraction is taken in double precision.
  const Case cases[] = {{0.0, 0.0}, {-2.0, 3.0}, {0.5, 0.0}, {-0.75, 0.25}, {1000000.5, -2000000.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("origin " + std::to_string(c.u0) + "," + std::to_string(c.v0));
    canvas->Clear(kBlack);
    canvas->TexMapUV(checker, Rect4(0, 0, 40, 40), c.u0, c.v0, c.u0 + 2.5, c.v0 + 2.5, cColor4(kWhite), beNormal);
    const std::vector<uint32_t> pixels = canvas->ReadPixels(TRect{0, 0, 40, 40});
    ASSERT_EQ(pixels.size(), 1600u);
    int32_t checked = 0;
    for (int32_t y = 0; y < 40; ++y)
      for (int32_t x = 0; x < 40; ++x) {
        // Picture coordinates at the pixel centre, in blocks (half pictures); pixels within one pixel of a
        // block edge mix two blocks under linear filtering and are left out.
        const double bu = 2.0 * (c.u0 + (x + 0.5) / 16.0);
        const double bv = 2.0 * (c.v0 + (y + 0.5) / 16.0);
        auto nearEdge = [](double b) { return std::abs(b - std::round(b)) * 8.0 < 1.0; };
        if (nearEdge(bu) || nearEdge(bv)) continue;
        const auto block = static_cast<int64_t>(std::floor(bu)) + static_cast<int64_t>(std::floor(bv));
        const uint32_t expected = (block & 1) == 0 ? kRed : kBlue;
        ASSERT_TRUE(Near(pixels[static_cast<size_t>(y * 40 + x)], expected, 2)) << "pixel " << x << "," << y;
        ++checked;
      }
    EXPECT_GT(checked, 800);
    EXPECT_EQ(At(44, 20), kBlack);  // right of the quad
  }
}

TEST_F(CanvasTest, TexMapUVRefusesRunawayCoordinates) {
  const TImage* white = White();
  LogCapture log;
  canvas->TexMapUV(white, Rect4(0, 0, 64, 64), 0.0, 0.0, 1e9, 1.0, cColor4(kWhite), beNormal);
  canvas->TexMapUV(white, Rect4(0, 0, 64, 64), 0.0, 0.0, NAN, 1.0, cColor4(kWhite), beNormal);
  EXPECT_EQ(At(32, 32), kBlack);
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(CanvasTest, ClipRectLimitsDrawing) {
  canvas->SetClipRect(TRect{10, 20, 30, 40});
  EXPECT_EQ(canvas->ClipRect(), (TRect{10, 20, 30, 40}));
  canvas->FillQuad(Rect4(0, 0, 64, 64), cColor4(kWhite), beNormal);
  EXPECT_EQ(At(10, 20), kWhite);
  EXPECT_EQ(At(29, 39), kWhite);
  EXPECT_EQ(At(9, 25), kBlack);
  EXPECT_EQ(At(30, 25), kBlack);
  EXPECT_EQ(At(15, 19), kBlack);
  EXPECT_EQ(At(15, 40), kBlack);
  // An empty clip rectangle clips everything (SDL alone would read it as "no clipping").
  canvas->SetClipRect(TRect{5, 5, 5, 50});
  canvas->FillQuad(Rect4(0, 0, 64, 64), cColor4(kRed), beNormal);
  EXPECT_EQ(At(50, 50), kBlack);
  canvas->ResetClipRect();
  EXPECT_EQ(canvas->ClipRect(), (TRect{0, 0, kSize, kSize}));
  canvas->FillQuad(Rect4(0, 0, 64, 64), cColor4(kRed), beNormal);
  EXPECT_EQ(At(50, 50), kRed);
}

TEST_F(CanvasTest, SheetLargerThanTheTextureLimitIsSplitByWholePatterns) {
  canvas->SetTextureSizeLimit(20);  // room for two 8x8 patterns and a gutter each way
  EXPECT_EQ(canvas->MaxTextureSize(), 20);
  const TImage* sheet = Add("frames", 24, 16, 8, 8, 5, [](int32_t x, int32_t y) { return FrameColor(x / 8 + 3 * (y / 8)); });
  ASSERT_NE(sheet, nullptr);
  std::vector<const Texture*> textures;
  for (int32_t frame = 0; frame < 5; ++frame) {
    const Texture* texture = nullptr;
    TRect rect;
    ASSERT_TRUE(sheet->PatternSource(frame, texture, rect));
    ASSERT_NE(texture, nullptr);
    EXPECT_LE(texture->Width(), 20);
    EXPECT_LE(texture->Height(), 20);
    EXPECT_EQ(rect.Width(), 8);
    EXPECT_EQ(rect.Height(), 8);
    if (textures.empty() || textures.back() != texture) textures.push_back(texture);
    canvas->Clear(kBlack);
    canvas->TexMap(sheet, frame, Rect4(0, 0, 8, 8), cColor4(kWhite), beNormal);
    EXPECT_TRUE(Near(At(0, 0), FrameColor(frame), 1)) << "frame " << frame;
    EXPECT_TRUE(Near(At(7, 7), FrameColor(frame), 1)) << "frame " << frame;
  }
  EXPECT_EQ(textures.size(), 2u);  // four patterns, then one
  EXPECT_EQ(sheet->FirstTexture(), textures.front());

  LogCapture log;
  EXPECT_EQ(Add("too big", 32, 32, 32, 32, 1, [](int32_t, int32_t) { return kWhite; }), nullptr);
  EXPECT_EQ(log.lines.size(), 1u);
  canvas->SetTextureSizeLimit(0);
  EXPECT_GE(canvas->MaxTextureSize(), 2048);
}

// A 12x12 pattern: transparent but for a 5x4 patch of four colours at (4, 3), half transparent at one
// corner, so that filtering at the patch's edges and the margin's colour both show.
uint32_t PatchColor(int32_t x, int32_t y) {
  if (x < 4 || x >= 9 || y < 3 || y >= 7) return 0;
  const uint32_t colors[] = {kRed, kGreen, kBlue, 0x80FFFF00};
  return colors[(x - 4) / 3 + 2 * ((y - 3) / 2)];
}

TEST_F(CanvasTest, IdenticalPatternsShareOnePlaceAndDrawAsBefore) {
  // Frames 0, 2 and 3 are the same patch, frame 1 another; all edges transparent.
  const TImage* sheet = Add("frames", 48, 12, 12, 12, 4, [](int32_t x, int32_t y) {
    return (x / 12) == 1 ? PatchColor(11 - x % 12, y) : PatchColor(x % 12, y);
  });
  ASSERT_NE(sheet, nullptr);
  const Texture* texture[4] = {};
  TRect rect[4];
  for (int32_t frame = 0; frame < 4; ++frame) ASSERT_TRUE(sheet->PatternSource(frame, texture[frame], rect[frame]));
  EXPECT_EQ(texture[0], texture[1]);
  EXPECT_EQ(rect[2], rect[0]);
  EXPECT_EQ(rect[3], rect[0]);
  EXPECT_NE(rect[1], rect[0]);
  EXPECT_EQ(sheet->TextureCount(), 1);
  EXPECT_EQ(sheet->TextureBytes(), 2 * 14 * 14 * 4);  // two places of 12x12 with a one-pixel apron
  EXPECT_EQ(images->TextureBytes(), sheet->TextureBytes());
  for (int32_t frame = 0; frame < 4; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    canvas->Clear(kBlack);
    canvas->TexMap(sheet, frame, Rect4(0, 0, 12, 12), cColor4(kWhite), beNormal);
    for (int32_t y = 0; y < 12; ++y)
      for (int32_t x = 0; x < 12; ++x) {
        const uint32_t color = frame == 1 ? PatchColor(11 - x, y) : PatchColor(x, y);
        const uint32_t alpha = color >> 24;
        const auto mix = [&](int shift) { return ((color >> shift) & 0xFFu) * alpha / 255u; };
        const uint32_t expected = 0xFF000000u | (mix(16) << 16) | (mix(8) << 8) | mix(0);
        ASSERT_TRUE(Near(At(x, y), expected, 1)) << x << "," << y;
      }
  }
  // Magnified, skewed and mirrored, with corner colours: frame 3 from its shared place reads back exactly
  // as the same pattern uploaded alone.
  const TImage* alone = Add("alone", 12, 12, 12, 12, 1, PatchColor);
  ASSERT_NE(alone, nullptr);
  const TPoint4 skewed{Point2(3.5f, 7.0f), Point2(58.0f, 1.5f), Point2(61.0f, 50.0f), Point2(9.0f, 62.5f)};
  for (TBlendingEffect effect : {beNormal, beMultiply, beAdd}) {
    SCOPED_TRACE("effect " + std::to_string(effect));
    std::vector<uint32_t> drawn[2];
    for (int32_t i = 0; i < 2; ++i) {
      canvas->Clear(0xFF406080);
      canvas->TexMap(i == 0 ? alone : sheet, i == 0 ? 0 : 3, skewed, TColor4{kWhite, kYellow, 0x80FFFFFF, kGreen},
                     effect, true, false);
      drawn[i] = canvas->ReadPixels(TRect{0, 0, kSize, kSize});
    }
    ASSERT_EQ(drawn[0].size(), drawn[1].size());
    for (size_t i = 0; i < drawn[0].size(); ++i)
      ASSERT_EQ(drawn[1][i], drawn[0][i]) << "pixel " << i % kSize << "," << i / kSize;
  }
}

// Two solid red patterns side by side are equal in pixels but not at their edges: the sheet's left
// border repeats frame 0's outer pixels, while its right side fades into the gap to frame 1.
TEST_F(CanvasTest, PatternsEqualInPixelsKeepTheirOwnEdges) {
  const TImage* sheet = Add("reds", 16, 8, 8, 8, 2, [](int32_t, int32_t) { return kRed; });
  ASSERT_NE(sheet, nullptr);
  const Texture* first = nullptr;
  const Texture* second = nullptr;
  TRect firstRect, secondRect;
  ASSERT_TRUE(sheet->PatternSource(0, first, firstRect));
  ASSERT_TRUE(sheet->PatternSource(1, second, secondRect));
  EXPECT_NE(firstRect, secondRect);
  for (int32_t frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    canvas->Clear(kBlack);
    canvas->TexMap(sheet, frame, Rect4(0, 0, 64, 64), cColor4(kWhite), beNormal);  // eight times as large
    const uint32_t sheetBorder = At(frame == 0 ? 0 : 63, 32);
    const uint32_t gap = At(frame == 0 ? 63 : 0, 32);
    EXPECT_TRUE(Near(sheetBorder, kRed, 1));
    EXPECT_LT(Channel(gap, 16), 0xC0) << "the side facing the other frame fades";
    EXPECT_TRUE(Near(At(32, 32), kRed, 1));
  }
}

// The list copies the pixels into textures: the caller's buffer may go at once.
TEST_F(CanvasTest, PixelsAreNotKeptAfterTheUpload) {
  std::vector<uint8_t> rgba = Pixels(16, 8, [](int32_t x, int32_t) { return x < 8 ? kRed : kBlue; });
  const TImage* sheet = images->AddImage("sheet", rgba.data(), 16, 8, 8, 8, 2);
  ASSERT_NE(sheet, nullptr);
  std::fill(rgba.begin(), rgba.end(), uint8_t{0x55});
  rgba = {};
  EXPECT_EQ(sheet->PatternWidth(), 8);
  EXPECT_EQ(sheet->PatternCount(), 2);
  for (int32_t frame = 0; frame < 2; ++frame) {
    canvas->Clear(kBlack);
    canvas->TexMap(sheet, frame, Rect4(0, 0, 8, 8), cColor4(kWhite), beNormal);
    EXPECT_TRUE(Near(At(4, 4), frame == 0 ? kRed : kBlue, 1)) << "frame " << frame;
  }
}

TEST_F(CanvasTest, SavesTheTargetAsPNG) {
  const TImage* checker = Add("checker", 8, 8, 8, 8, 1, [](int32_t x, int32_t y) {
    return ((x / 4 + y / 4) % 2 == 0) ? kRed : kBlue;
  });
  canvas->TexMapUV(checker, Rect4(0, 0, 64, 32), 0.25, 0.0, 4.25, 2.0, cColor4(kWhite), beNormal);
  canvas->FillQuad(Rect4(0, 32, 64, 64), TColor4{kRed, kGreen, kBlue, kWhite}, beNormal);
  canvas->TexMap(checker, 0, Rect4(16, 36, 48, 60), cColor4(0x80FFFFFF), beAdd);
  const std::string path = "/tmp/orv_canvas_test.png";
  std::remove(path.c_str());
  ASSERT_TRUE(canvas->SavePNG(path));
  std::ifstream file(path, std::ios::binary);
  char signature[8] = {};
  file.read(signature, 8);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

// Textures made on a canvas may be freed after it (the picture list usually outlives nothing, but the
// order of globals at shutdown is not ours to choose).
TEST(CanvasLifetime, TexturesMayOutliveTheirCanvas) {
  std::string error;
  auto canvas = Canvas::Offscreen(16, 16, &error);
  ASSERT_NE(canvas, nullptr) << error;
  auto list = std::make_unique<TImageList>(canvas.get());
  const std::vector<uint8_t> rgba(8 * 8 * 4, 255);
  ASSERT_NE(list->AddImage("white", rgba.data(), 8, 8, 8, 8, 1), nullptr);
  canvas.reset();
  list.reset();
}

TEST(WindowCanvas, DrawsIntoTheWindowAndGoesQuietWhenTheWindowCloses) {
  std::string error;
  TWindowOptions options;
  options.title = "canvas test";
  options.width = 48;
  options.height = 32;
  options.hidden = true;
  auto window = Window::Create(options, &error);
  ASSERT_NE(window, nullptr) << error;
  auto canvas = Canvas::ForWindow(*window, &error);
  ASSERT_NE(canvas, nullptr) << error;
  EXPECT_EQ(canvas->RendererName(), "opengl");
  EXPECT_EQ(canvas->VisibleWidth(), 48);
  EXPECT_EQ(canvas->VisibleHeight(), 32);
  canvas->Clear(kBlack);
  canvas->FillQuad(Rect4(0, 0, 24, 32), cColor4(kGreen), beNormal);
  const std::vector<uint32_t> pixels = canvas->ReadPixels(TRect{20, 10, 28, 11});
  ASSERT_EQ(pixels.size(), 8u);
  EXPECT_EQ(pixels[3], kGreen);
  EXPECT_EQ(pixels[4], kBlack);
  canvas->Present();
  auto list = std::make_unique<TImageList>(canvas.get());
  const std::vector<uint8_t> rgba(8 * 8 * 4, 255);
  const TImage* image = list->AddImage("white", rgba.data(), 8, 8, 8, 8, 1);
  ASSERT_NE(image, nullptr);
  window.reset();  // frees the renderer and its textures
  canvas->TexMap(image, 0, Rect4(0, 0, 8, 8), cColor4(kWhite), beNormal);
  EXPECT_TRUE(canvas->ReadPixels(TRect{0, 0, 1, 1}).empty());
  EXPECT_EQ(canvas->CreateTexture(rgba.data(), 8, 8, 32), nullptr);
  list.reset();
  canvas.reset();
}

}  // namespace
}  // namespace orvane::platform
