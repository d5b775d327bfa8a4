// The sprite kinds: frame animation runs, the corner wobble, and what each kind and draw mode puts on
// screen, read back from an off-screen target.
#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/screen_scale.h"
#include "engine/sprites/animated_sprite.h"
#include "engine/sprites/sprite_engine.h"
#include "engine/sprites/sprite_ex.h"
#include "engine/sprites/texture_offset_sprite.h"
#include "engine/sprites/transform_object_sprite.h"
#include "sprite_test_support.h"

namespace orvane {
namespace {

using namespace sprite_test;

// Each row sets up one sprite, ticks it once per entry of frames and compares the patterns seen.
// The pattern is the position cut to a whole number: the first row starts at 2.0 and adds 0.5 a
// tick, so 2.5 shows 2, 3.0 and 3.5 show 3, and so on. At 6.0, one past the last frame, the run
// ends and 5 stays on screen.
TEST(AnimatedSpriteTest, RunsStepThroughTheirPatterns) {
  struct Case {
    const char* what;
    TAnimPlayMode mode;
    int32_t start, count;
    float speed;
    bool looped;
    float pos;
    int32_t direction;
    std::vector<int32_t> frames;  // pattern after each tick
    // DoAnimate once the last tick is done. Forward and backward runs that end without looping
    // switch it off, while an unlooped ping-pong run leaves it on.
    bool animatingAfter;
  };
  const Case cases[] = {
      {"forward, not looped, half speed: stops on the last frame", pmForward, 2, 4, 0.5f, false, 2.0f, 1,
       {2, 3, 3, 4, 4, 5, 5, 5}, false},
      {"forward looped over one frame snaps back every tick", pmForward, 0, 1, 1.0f, true, 0.0f, 1, {0, 0, 0}, true},
      {"backward looped shows the last frame for two ticks", pmBackward, 0, 3, 1.0f, true, 0.0f, 1,
       {2, 2, 1, 0, 2}, true},
      {"backward, not looped: stops on the first frame", pmBackward, 0, 3, 1.0f, false, 2.0f, 1, {1, 0, 0}, false},
      {"ping-pong looped", pmPingPong, 0, 3, 1.0f, true, 0.0f, 1, {1, 2, 1, 0, 1, 2}, true},
      {"ping-pong not looped stops above the first frame, still animating", pmPingPong, 0, 3, 1.0f, false, 0.0f, 1,
       {1, 2, 1, 1, 1}, true},
      {"ping-pong with a stray direction stands still", pmPingPong, 0, 3, 1.0f, true, 1.0f, 0, {1, 1}, true},
  };
  TSpriteEngine engine;
  for (const Case& k : cases) {
    auto* s = CreateSprite<TAnimatedSprite>(&engine);
    s->WriteAnimStart(k.start);
    s->SetAnimCount(k.count);
    s->SetAnimSpeed(k.speed);
    s->SetAnimLooped(k.looped);
    s->SetAnimPlayMode(k.mode);
    s->SetAnimPos(k.pos);
    s->SetAnimSpeedDirection(k.direction);
    s->SetDoAnimate(true);
    std::vector<int32_t> frames;
    for (size_t i = 0; i < k.frames.size(); ++i) {
      s->Move(1.0f);
      frames.push_back(s->PatternIndex());
      EXPECT_EQ(s->ImageIndex(), s->PatternIndex()) << k.what;
    }
    EXPECT_EQ(frames, k.frames) << k.what;
    EXPECT_EQ(s->DoAnimate(), k.animatingAfter) << k.what;
    s->Dead();
  }
  engine.Purge();

  // The writer of the start moves the position only on a change, so callers set the start first.
  auto* s = CreateSprite<TAnimatedSprite>(&engine);
  s->SetAnimPos(4.0f);
  s->WriteAnimStart(0);
  EXPECT_EQ(s->AnimPos(), 4.0f);
  s->WriteAnimStart(3);
  EXPECT_EQ(s->AnimPos(), 3.0f);
  s->SetAnimCount(2);
  s->SetAnimPos(4.5f);
  // Start 3 and count 2 make 4 the last frame. AnimEnded is already true at 4.5, while that frame
  // is showing, and does not wait for 5.
  EXPECT_TRUE(s->AnimEnded());
  // Not animating: the pattern stays where it is.
  s->WritePatternIndex(7);
  // DoAnimate was not set on this sprite, so the tick keeps pattern 7 although the run covers only
  // 3 and 4.
  s->Move(1.0f);
  EXPECT_EQ(s->PatternIndex(), 7);
}

class TransformSpriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FImages = std::make_unique<platform::TImageList>(nullptr);
    AddSolidPicture(*FImages, "tree.image", 16, 8, kWhite);
    FEngine.SetImages(FImages.get());
  }
  // Declared before FEngine, which gets only a raw pointer to the list: members are destroyed in
  // reverse order, so the list outlives the engine.
  std::unique_ptr<platform::TImageList> FImages;
  TSpriteEngine FEngine;
};

// Corners are numbered clockwise from the top left. The 16 x 8 picture at scale 2 is 32 x 16, so
// from (5, 7) the plain rectangle reaches x 37 and y 23; each corner's wobble is then added to
// that.
TEST_F(TransformSpriteTest, CornersWobbleAroundTheScaledPicture) {
  auto* s = CreateSprite<TTransformObjectSprite>(&FEngine);
  EXPECT_EQ(s->DrawMode(), 3);
  // Until the first step a new one keeps the default 10 x 10 quad.
  EXPECT_EQ(s->X3(), 10.0f);
  s->WriteImageName("tree.image");
  s->SetPos(5, 7);
  s->SetScaleX(2);
  s->SetScaleY(2);
  // The two flags switch the wobble on for x and for y, followed by the reach in x and in y and
  // the speed. The angle is the clock times the speed, with 2048 units to a full turn: after one
  // tick 1 x 1024 is half a turn, the cosine is -1 and X1 is 5 - 10 = -5.
  s->FTransformInfo[0] = TTransformInfo{true, false, 10.0, 0.0, 1024.0};  // half a turn per tick
  s->FTransformInfo[2] = TTransformInfo{false, true, 0.0, 4.0, 512.0};    // a quarter turn per tick
  s->Move(1.0f);
  EXPECT_EQ(s->TimeCounter(), 1.0);
  EXPECT_FLOAT_EQ(s->X1(), 5.0f - 10.0f);  // cosine of a half turn
  EXPECT_FLOAT_EQ(s->Y1(), 7.0f);
  EXPECT_FLOAT_EQ(s->X2(), 37.0f);
  EXPECT_FLOAT_EQ(s->Y2(), 7.0f);
  EXPECT_FLOAT_EQ(s->X3(), 37.0f);
  EXPECT_FLOAT_EQ(s->Y3(), 23.0f + 4.0f);  // sine of a quarter turn
  EXPECT_FLOAT_EQ(s->X4(), 5.0f);
  EXPECT_FLOAT_EQ(s->Y4(), 23.0f);

  // Invisible: neither the clock nor the corners move.
  s->SetVisible(false);
  s->WriteX(100);
  s->Move(1.0f);
  EXPECT_EQ(s->TimeCounter(), 1.0);
  EXPECT_FLOAT_EQ(s->X2(), 37.0f);
  // The clock restarts past 31400.
  s->SetVisible(true);
  // One more tick makes 31401, which is over the limit, so the counter goes to 0 and not to the
  // remainder 1.
  s->SetTimeCounter(31400.0);
  s->Move(1.0f);
  EXPECT_EQ(s->TimeCounter(), 0.0);
  // ManualCalculate leaves the corners to the owner.
  s->SetManualCalculate(true);
  // A step that computed the corners would put X2 at 100 + 32 = 132 here, as X is now 100; keeping
  // -3 shows that none did.
  s->SetX2(-3);
  s->Move(1.0f);
  EXPECT_EQ(s->X2(), -3.0f);
}

// A picture name that matches nothing, or no name at all, gives a size of 0: the corners collapse onto
// the position and the move pass keeps running.
TEST_F(TransformSpriteTest, WithoutAPictureTheCornersCollapseAndNothingBreaks) {
  for (const char* name : {"no-such.image", ""}) {
    auto* s = CreateSprite<TTransformObjectSprite>(&FEngine);
    s->WriteImageName(name);
    s->SetPos(30, 40);
    // Speed 0 holds the angle at 0, so only the cosine term shows: X2 is 30 + 0 + 3 = 33. The
    // wobble is still added when the width is 0.
    s->FTransformInfo[1] = TTransformInfo{true, true, 3.0, 3.0, 0.0};
    FEngine.Move(1.0f);
    EXPECT_EQ(s->Image(), nullptr);
    EXPECT_EQ(s->ImageWidth(), 0);
    EXPECT_EQ(s->ImageHeight(), 0);
    EXPECT_EQ(s->X1(), 30.0f);
    EXPECT_EQ(s->X3(), 30.0f);
    EXPECT_EQ(s->Y3(), 40.0f);
    EXPECT_EQ(s->X2(), 33.0f);  // cosine 1 at angle 0
    s->Dead();
    FEngine.Purge();
  }
}

// What each kind draws. One row per behaviour: the set-up of one sprite and pixels that must show.
class SpriteKindsDrawTest : public CanvasFixture {
 protected:
  void SetUp() override {
    CanvasFixture::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so without this check the
    // lines below would go on with an unfinished fixture.
    if (HasFatalFailure()) return;
    AddSolidPicture(*FImages, "red16.image", 16, 16, kRed);
    AddSolidPicture(*FImages, "white16.image", 16, 16, kWhite);
    AddSolidPicture(*FImages, "strip.image", 16, 4, kBlue);
    // Left half red, right half green.
    const auto split = SheetPixels(16, 8, [](int32_t x, int32_t) { return x < 8 ? kRed : kGreen; });
    FImages->AddImage("split.image", split.data(), 16, 8, 16, 8, 1);
    const auto tile = SheetPixels(8, 8, [](int32_t x, int32_t) { return x < 4 ? kRed : kGreen; });
    FImages->AddImage("tile.image", tile.data(), 8, 8, 8, 8, 1);
    // Two patterns side by side: red, green.
    const auto frames = SheetPixels(32, 16, [](int32_t x, int32_t) { return x < 16 ? kRed : kGreen; });
    FImages->AddImage("frames.image", frames.data(), 32, 16, 16, 16, 2);
  }
};

// A pixel of the rendered target and the colour it must have. Black is the empty background, so
// black probes just outside an edge check position and size.
struct TProbePixel {
  int32_t x, y;
  uint32_t color;
};

// All rows share the fixture's engine. For each one the loop resets scale and view, runs the
// set-up, renders once, compares the listed pixels and clears the sprites.
TEST_F(SpriteKindsDrawTest, EachKindAndModeDrawsWhatItShould) {
  using Setup = std::function<void(TSpriteEngine*)>;
  // Returns the sprite so that a row can go on changing it. The rows capture this lambda by
  // reference, so they can run only inside this test.
  auto ex = [](TSpriteEngine* e, const char* picture, float x, float y) {
    auto* s = CreateSprite<TSpriteEx>(e);
    s->WriteImageName(picture);
    s->SetPos(x, y);
    return s;
  };
  struct Case {
    const char* what;
    Setup setup;
    std::vector<TProbePixel> pixels;
  };
  const std::vector<Case> cases = {
      {"mode 0: the picture at its top-left position",
       [&](TSpriteEngine* e) { ex(e, "red16.image", 8, 8); },
       {{9, 9, kRed}, {22, 22, kRed}, {25, 16, kBlack}, {16, 6, kBlack}}},
      {"mode 0 centred at half scale stays on its unscaled centre",
       [&](TSpriteEngine* e) {
         // Half of 16 is 8, placed around the unscaled centre 8 + 8 = 16: the square covers 12 to
         // 19, so 13 is red and 10 and 21 are black.
         auto* s = ex(e, "red16.image", 8, 8);
         s->SetScaleX(0.5f);
         s->SetScaleY(0.5f);
         s->SetDoCenter(true);
       },
       {{16, 16, kRed}, {13, 13, kRed}, {10, 10, kBlack}, {21, 21, kBlack}}},
      {"mode 0 takes each channel's low byte",
       [&](TSpriteEngine* e) { ex(e, "white16.image", 8, 8)->SetColor(255, 256, -256, 255); },
       {{16, 16, kRed}}},
      {"mode 1 packs the channels with their carry: green 256 spills through red into alpha",
       [&](TSpriteEngine* e) {
         auto* s = ex(e, "white16.image", 8, 8);
         s->WriteDrawMode(1);
         // Arguments are red, green, blue, alpha. Green 256 shifted by 8 bits is 0x10000; added to
         // 0xFFFF0000 it overflows 32 bits and leaves 0, so alpha is 0 and the white picture
         // vanishes.
         s->SetColor(255, 256, 0, 255);
       },
       {{8, 8, kBlack}, {12, 12, kBlack}}},
      {"mode 1: the centre at the position, unrotated",
       [&](TSpriteEngine* e) { ex(e, "strip.image", 32, 32)->WriteDrawMode(1); },
       {{26, 32, kBlue}, {38, 32, kBlue}, {32, 26, kBlack}}},
      {"mode 1 turned by 90 degrees",
       [&](TSpriteEngine* e) {
         auto* s = ex(e, "strip.image", 32, 32);
         s->WriteDrawMode(1);
         s->WriteAngle360(90);
       },
       {{32, 26, kBlue}, {32, 38, kBlue}, {26, 32, kBlack}, {38, 32, kBlack}}},
      {"mode 2 uses the corner colours, not the channels",
       [&](TSpriteEngine* e) {
         auto* s = ex(e, "white16.image", 8, 8);
         s->WriteDrawMode(2);
         s->SetColor(255, 0, 0, 255);
         for (auto set : {&TSpriteEx::SetColor1, &TSpriteEx::SetColor2, &TSpriteEx::SetColor3, &TSpriteEx::SetColor4})
           (s->*set)(kGreen);
       },
       {{16, 16, kGreen}, {9, 22, kGreen}}},
      {"mode 3: the free quad, moved by the offset",
       [&](TSpriteEngine* e) {
         auto* s = ex(e, "red16.image", 0, 0);
         s->WriteDrawMode(3);
         // The corners span 4 to 40 in x; the offset of 10 moves them to 14 to 50. That is why 15
         // and 48 are red while 12 and 52 are black.
         s->SetX1(4), s->SetY1(4), s->SetX2(40), s->SetY2(4), s->SetX3(40), s->SetY3(20), s->SetX4(4), s->SetY4(20);
         s->SetOffsetX(10);
       },
       {{15, 12, kRed}, {48, 12, kRed}, {12, 12, kBlack}, {52, 12, kBlack}, {30, 22, kBlack}}},
      {"mode 4: corners truncated to whole units, corner colours",
       [&](TSpriteEngine* e) {
         auto* s = ex(e, "white16.image", 0, 0);
         s->WriteDrawMode(4);
         // 10.9 becomes 10 and 20.9 becomes 20. Without the cut, the pixel at x 10 (centre 10.5)
         // would be missed and row 20 (centre 20.5) would be filled.
         s->SetX1(10.9f), s->SetY1(4), s->SetX2(30), s->SetY2(4), s->SetX3(30), s->SetY3(20.9f);
         s->SetX4(10.9f), s->SetY4(20.9f);
         for (auto set : {&TSpriteEx::SetColor1, &TSpriteEx::SetColor2, &TSpriteEx::SetColor3, &TSpriteEx::SetColor4})
           (s->*set)(kBlue);
       },
       {{10, 12, kBlue}, {20, 19, kBlue}, {20, 20, kBlack}, {9, 12, kBlack}}},
      {"draw mode 7 reads back as 0",
       [&](TSpriteEngine* e) {
         auto* s = ex(e, "red16.image", 8, 8);
         s->WriteDrawMode(7);
         EXPECT_EQ(s->DrawMode(), 0);
       },
       {{16, 16, kRed}}},
      {"a negative draw mode draws nothing",
       [&](TSpriteEngine* e) { ex(e, "red16.image", 8, 8)->WriteDrawMode(-1); },
       {{16, 16, kBlack}}},
      {"a picture name that matches nothing draws nothing",
       [&](TSpriteEngine* e) { ex(e, "missing.image", 8, 8); },
       {{16, 16, kBlack}}},
      {"the pattern index picks the frame",
       [&](TSpriteEngine* e) { ex(e, "frames.image", 8, 8)->WritePatternIndex(1); },
       {{16, 16, kGreen}}},
      {"a pattern index outside the picture draws nothing",
       [&](TSpriteEngine* e) { ex(e, "frames.image", 8, 8)->WritePatternIndex(2); },
       {{16, 16, kBlack}}},
      {"mirrored left-right",
       [&](TSpriteEngine* e) { ex(e, "split.image", 8, 8)->SetMirrorX(true); },
       {{10, 12, kGreen}, {21, 12, kRed}}},
      {"the view offset is subtracted truncated, the sprite's own offset added",
       [&](TSpriteEngine* e) {
         // The view 8.9 counts as 8, so the left edge is 16 - 8 = 8; taken whole it would be 7.1
         // and pixel 7 would turn red. WorldY 4 adds to y 8, giving rows 12 to 27.
         e->SetViewX(8.9f);
         auto* s = ex(e, "red16.image", 16, 8);
         s->SetWorldY(4);
       },
       {{8, 12, kRed}, {7, 16, kBlack}, {16, 10, kBlack}, {16, 27, kRed}}},
      {"the screen scale halves position and size",
       [&](TSpriteEngine* e) {
         // ScreenScale is global, so the loop sets it back before the next row. Position 32
         // becomes 16 and size 16 becomes 8: pixels 16 to 23.
         ScreenScale = TPoint2{0.5f, 0.5f};
         ex(e, "red16.image", 32, 32);
       },
       {{16, 16, kRed}, {23, 23, kRed}, {25, 25, kBlack}, {30, 30, kBlack}}},
      {"scrolling texture at its own size draws the picture once",
       [&](TSpriteEngine* e) {
         auto* s = CreateSprite<TTextureOffsetSprite>(e);
         s->WriteImageName("tile.image");
         s->SetPos(0, 0);
       },
       {{1, 2, kRed}, {6, 2, kGreen}, {10, 2, kBlack}, {2, 10, kBlack}}},
      {"scrolling texture twice the picture's size repeats it twice each way",
       [&](TSpriteEngine* e) {
         auto* s = CreateSprite<TTextureOffsetSprite>(e);
         s->WriteImageName("tile.image");
         s->SetPos(0, 0);
         s->SetRenderSize(TPoint{16, 16});
       },
       {{1, 2, kRed}, {6, 2, kGreen}, {9, 2, kRed}, {14, 2, kGreen}, {1, 13, kRed}, {14, 13, kGreen},
        {17, 2, kBlack}}},
      {"a transpose of 0.25 over twice the size shifts by half a picture",
       [&](TSpriteEngine* e) {
         auto* s = CreateSprite<TTextureOffsetSprite>(e);
         s->WriteImageName("tile.image");
         s->SetPos(0, 0);
         s->SetRenderSize(TPoint{16, 16});
         // The transpose is a fraction of the render size: 0.25 x 16 = 4 pixels, half of the
         // 8-pixel picture, so red and green trade places.
         s->SetTranspose(TPoint2{0.25f, 0.0f});
       },
       {{1, 2, kGreen}, {6, 2, kRed}, {9, 2, kGreen}, {14, 2, kRed}}},
      {"scrolling texture ignores the sprite's own offsets",
       [&](TSpriteEngine* e) {
         auto* s = CreateSprite<TTextureOffsetSprite>(e);
         s->WriteImageName("tile.image");
         s->SetPos(8, 8);
         // Counted in, the two offsets would move the left edge from 8 to 48 and leave pixel 9
         // black.
         s->SetWorldX(20);
         s->SetOffsetX(20);
       },
       {{9, 10, kRed}, {14, 10, kGreen}}},
      {"a still wobbling sprite draws its scaled rectangle",
       [&](TSpriteEngine* e) {
         auto* s = CreateSprite<TTransformObjectSprite>(e);
         s->WriteImageName("red16.image");
         s->SetPos(8, 8);
         s->SetScaleX(2);
         s->Move(1.0f);
       },
       {{9, 9, kRed}, {38, 22, kRed}, {41, 16, kBlack}, {16, 25, kBlack}}},
      {"a new wobbling sprite shows the default quad until its first step",
       [&](TSpriteEngine* e) {
         auto* s = CreateSprite<TTransformObjectSprite>(e);
         s->WriteImageName("red16.image");
         s->SetPos(0, 0);  // inside the visible window; the quad does not follow before the first step
       },
       {{5, 5, kRed}, {12, 12, kBlack}}},
      {"a wobbling sprite without its picture draws nothing",
       [&](TSpriteEngine* e) {
         auto* s = CreateSprite<TTransformObjectSprite>(e);
         s->WriteImageName("no-tree.image");
         s->SetPos(8, 8);
         s->Move(1.0f);
       },
       {{5, 5, kBlack}, {9, 9, kBlack}}},
  };
  for (const Case& k : cases) {
    // Rows may change the global scale and the view, so both go back to their defaults before the
    // next set-up runs.
    ScreenScale = TPoint2{1.0f, 1.0f};
    FEngine->SetViewX(0);
    k.setup(FEngine.get());
    const std::vector<uint32_t> pixels = Render();
    for (const TProbePixel& p : k.pixels) {
      EXPECT_EQ(At(pixels, p.x, p.y), p.color) << k.what << " at (" << p.x << ", " << p.y << ")";
    }
    FEngine->Clear();
  }
}

}  // namespace
}  // namespace orvane
