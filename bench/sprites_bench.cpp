// One frame of a busy scene: 5,000 sprites of mixed kinds moved and drawn on the off-screen canvas, with
// the heap allocations per frame (replaced operator new; the aim is 0 in steady state), beside the raw
// canvas drawing the same quads without the sprite tree.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "engine/quads.h"
#include "engine/screen_scale.h"
#include "engine/sprites/animated_sprite.h"
#include "engine/sprites/sprite_engine.h"
#include "engine/sprites/texture_offset_sprite.h"
#include "engine/sprites/transform_object_sprite.h"
#include "platform/canvas.h"
#include "platform/image_list.h"

namespace {

using namespace orvane;
using bench::FinishFrame;
using bench::TAllocationCount;

constexpr int32_t kWidth = 1280;
constexpr int32_t kHeight = 720;
constexpr int32_t kSprites = 5000;

// Builds a test picture as RGBA bytes, row by row from the top. Channel values run past 255 and
// wrap in the cast, which repeats the gradient, and the seed shifts red and green so that sheets
// made with different seeds differ.
std::vector<uint8_t> Pixels(int32_t width, int32_t height, uint32_t seed) {
  // The cast widens the first factor, so the whole product is computed in size_t rather than in 32
  // bits.
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = static_cast<uint8_t>(x * 8 + seed * 40);
      p[1] = static_cast<uint8_t>(y * 8 + seed * 70);
      p[2] = static_cast<uint8_t>((x ^ y) * 4);
      // Transparent 4 x 4 blocks run in diagonals: pixel (8, 12) gives 2 + 3 = 5, so alpha 0,
      // while (8, 8) gives 4, so alpha 255.
      p[3] = ((x / 4 + y / 4) % 5 == 0) ? 0 : 255;
    }
  }
  return rgba;
}

// A piece that drifts across the screen and wraps round, as board pieces and walkers do.
class TDrifter : public TAnimatedSprite {
 public:
  TDrifter(TSprite* parent, float dx, float dy) : TAnimatedSprite(parent), FDx(dx), FDy(dy) {}
  void DoMove(float MoveCount) override {
    TAnimatedSprite::DoMove(MoveCount);
    float x = X() + FDx * MoveCount;
    float y = Y() + FDy * MoveCount;
    // The wrap span is the screen plus one 32-pixel frame, so a piece leaves and enters fully out
    // of sight: x = 1281 becomes 1281 - 1312 = -31. One subtraction is enough because a step here
    // is at most 2 pixels.
    if (x > kWidth) x -= kWidth + 32;
    if (x < -32) x += kWidth + 32;
    if (y > kHeight) y -= kHeight + 32;
    if (y < -32) y += kHeight + 32;
    WriteX(x);
    WriteY(y);
    // The turn is a fixed 0.01 per call and is not scaled by MoveCount.
    SetAngle(Angle() + 0.01f);
  }

 private:
  float FDx, FDy;
};

// The engine is given raw pointers to the canvas and image list held by the base. Derived members
// are destroyed before base members, so Engine would go before them.
struct TScene : bench::TOffscreenScene {
  std::unique_ptr<TSpriteEngine> Engine;
};

// Builds the scene on the first call and hands the same one to both benchmarks; it is never
// deleted. If Open fails, Engine stays null, which is why callers test Canvas before they touch
// the engine.
TScene* Scene() {
  static TScene* scene = [] {
    auto* s = new TScene;
    if (!s->Open(kWidth, kHeight)) return s;
    const auto sheet = Pixels(256, 32, 1);  // eight frames of 32 x 32
    s->Images->AddImage("frames.image", sheet.data(), 256, 32, 32, 32, 8);
    const auto single = Pixels(48, 40, 2);
    s->Images->AddImage("single.image", single.data(), 48, 40, 48, 40, 1);
    const auto tile = Pixels(32, 32, 3);
    s->Images->AddImage("tile.image", tile.data(), 32, 32, 32, 32, 1);
    ScreenScale = TPoint2{1.0f, 1.0f};
    s->Engine = std::make_unique<TSpriteEngine>();
    s->Engine->SetCanvas(s->Canvas.get());
    s->Engine->SetImages(s->Images.get());
    s->Engine->SetVisibleWidth(kWidth);
    s->Engine->SetVisibleHeight(kHeight);
    // A fixed seed gives the same sequence on every run, so timings are taken on a like scene. The
    // arithmetic is unsigned, so its overflow wraps by definition.
    uint32_t r = 12345;
    auto next = [&r](int32_t n) {
      r = r * 1103515245u + 12345u;
      // Returns 0 to n - 1. The low bits of such a generator repeat after short periods, so the
      // lowest eight are dropped before the remainder is taken.
      return static_cast<int32_t>((r >> 8) % static_cast<uint32_t>(n));
    };
    for (int32_t i = 0; i < kSprites; ++i) {
      const float x = static_cast<float>(next(kWidth));
      const float y = static_cast<float>(next(kHeight));
      TSpriteEx* sprite = nullptr;
      // The remainder fixes the mix: of 5,000 sprites 2,000 are plain, 1,000 rotated, 1,000
      // wobbling, 500 scrolling and 500 scaled.
      switch (i % 10) {
        case 0: case 1: case 2: case 3: {  // animated pieces, plain (mode 0)
          // Each speed is a whole number from -2 to 2, so a few pieces get 0 on both axes and stay
          // in place.
          auto* d = CreateSprite<TDrifter>(s->Engine.get(), next(5) - 2.0f, next(5) - 2.0f);
          d->SetAnim("frames.image", 0, 8, 0.25f, true, pmForward);
          d->SetDoAnimate(true);
          sprite = d;
          break;
        }
        case 4: case 5: {  // rotated (mode 1), ping-pong
          auto* d = CreateSprite<TDrifter>(s->Engine.get(), 1.0f, 0.0f);
          d->SetAnim("frames.image", 0, 8, 0.5f, true, pmPingPong);
          d->SetDoAnimate(true);
          d->WriteDrawMode(1);
          sprite = d;
          break;
        }
        case 6: case 7: {  // wobbling pictures (mode 3)
          auto* t = CreateSprite<TTransformObjectSprite>(s->Engine.get());
          t->WriteImageName("single.image");
          for (auto& info : t->FTransformInfo) info = TTransformInfo{true, true, 3.0, 2.0, 7.0};
          sprite = t;
          break;
        }
        case 8: {  // scrolling textures
          auto* t = CreateSprite<TTextureOffsetSprite>(s->Engine.get());
          t->WriteImageName("tile.image");
          // 64 x 48 over a 32 x 32 tile is 2 by 1.5 repeats, the same figures the raw benchmark
          // passes to TexMapUV. Change them together.
          t->SetRenderSize(TPoint{64, 48});
          t->SetSpeed(TPoint2{0.01f, 0.005f});
          sprite = t;
          break;
        }
        default: {  // coloured, scaled and centred
          auto* e = CreateSprite<TSpriteEx>(s->Engine.get());
          e->WriteImageName("single.image");
          e->SetScaleX(0.75f);
          e->SetScaleY(0.75f);
          e->SetDoCenter(true);
          e->SetColor(255, 200, 160, 200);
          sprite = e;
          break;
        }
      }
      sprite->SetPos(x, y);
      // Depths run from 0 to 19 whatever the kind, so different pictures are mixed within the
      // depth order.
      sprite->WriteZ(next(20));
    }
    return s;
  }();
  return scene;
}

void BM_SpriteFrame(benchmark::State& state) {
  TScene* scene = Scene();
  if (scene->Canvas == nullptr) {
    state.SkipWithError("no off-screen canvas");
    return;
  }
  TSpriteEngine& engine = *scene->Engine;
  for (int i = 0; i < 30; ++i) {  // warm-up: pools, batches and lists reach their steady size
    engine.Move(1.0f);
    scene->Canvas->Clear(0xFF000000u);
    engine.Draw();
    engine.Purge();
    FinishFrame(*scene->Canvas);
  }
  // Created after the warm-up, so the allocations that grow the pools and lists stay out of the
  // report.
  TAllocationCount allocations;
  for (auto _ : state) {
    allocations.StartCounting();
    engine.Move(1.0f);
    scene->Canvas->Clear(0xFF000000u);
    engine.Draw();
    engine.Purge();
    allocations.StopCounting();
    // FinishFrame lies outside the allocation count but inside the timed loop, so its time is part
    // of the result and its allocations are not.
    FinishFrame(*scene->Canvas);
  }
  allocations.Report(state);
  state.counters["drawn"] = engine.DrawCount();
  state.counters["sprites"] = engine.AllCount();
}
BENCHMARK(BM_SpriteFrame)->Unit(benchmark::kMillisecond);

// Baseline: the same pictures as plain quads handed straight to the canvas, no tree and no passes.
void BM_RawCanvasFrame(benchmark::State& state) {
  // Benchmarks run in registration order by default, so the shared scene arrives here with the
  // positions and draw list that the sprite benchmark left.
  TScene* scene = Scene();
  if (scene->Canvas == nullptr) {
    state.SkipWithError("no off-screen canvas");
    return;
  }
  // Holds what one draw call needs, worked out before timing starts, so the loop below touches no
  // sprite. The image pointer is borrowed from the scene.
  struct TQuad {
    const platform::TImage* image;
    int32_t pattern;
    TPoint4 quad;
    bool tiled;
  };
  std::vector<TQuad> quads;
  quads.reserve(kSprites);
  for (const TSprite* s : scene->Engine->DrawList()) {
    const platform::TImage* image = s->Image();
    if (image == nullptr) continue;
    // The remainder keeps the pattern inside the image: 9 of 8 patterns becomes 1. Quads are built
    // at scale 1, so the sprites' own scaling and rotation are not reproduced.
    quads.push_back(TQuad{image, s->PatternIndex() % image->PatternCount(),
                          ScaledQuad(s->X(), s->Y(), static_cast<float>(image->VisibleWidth()),
                                     static_cast<float>(image->VisibleHeight()), 1.0f, 1.0f),
                          dynamic_cast<const TTextureOffsetSprite*>(s) != nullptr});
  }
  const TColor4 white = cColor4(0xFFFFFFFFu);
  TAllocationCount allocations;
  for (auto _ : state) {
    allocations.StartCounting();
    scene->Canvas->Clear(0xFF000000u);
    for (const TQuad& q : quads) {
      if (q.tiled) {
        scene->Canvas->TexMapUV(q.image, q.quad, 0.0, 0.0, 2.0, 1.5, white, beNormal);
      } else {
        scene->Canvas->TexMap(q.image, q.pattern, q.quad, white, beNormal);
      }
    }
    allocations.StopCounting();
    FinishFrame(*scene->Canvas);
  }
  allocations.Report(state);
  state.counters["drawn"] = static_cast<double>(quads.size());
}
BENCHMARK(BM_RawCanvasFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
