// Frames per second of the real frame loop on the off-screen driver (an empty scene, and 2,000 sprites)
// beside the raw canvas drawing the same quads, so the loop's own cost shows as the difference.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/screen_scale.h"
#include "engine/sprites/sprite_engine.h"
#include "engine/sprites/sprite_ex.h"
#include "platform/canvas.h"
#include "platform/image_list.h"
#include "shell/frame_loop.h"
#include "shell/game_state.h"
#include "shell/main_form.h"
#include "shell/scene_table.h"

namespace orvane {
namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;

// Advances 1 ms per reading, so every pass of the loop draws a frame.
class TBenchClock final : public platform::TClock {
 public:
  uint64_t NowMs() override { return ++FNow; }
  // Sleeping returns at once and only moves the counter on, so a wait inside the loop adds no real
  // time to the figure.
  void SleepMs(uint32_t ms) override { FNow += ms; }

 private:
  uint64_t FNow = 0;
};

// Members are destroyed in reverse order, so the picture list goes before the canvas it was built
// on. The picture pointer comes from that list and must not be used after it.
struct TBenchWorld {
  std::unique_ptr<platform::Canvas> canvas;
  std::unique_ptr<platform::TImageList> images;
  platform::TImage* picture = nullptr;

  bool Open(benchmark::State& state) {
    std::string error;
    canvas = platform::Canvas::Offscreen(kWidth, kHeight, &error);
    if (!canvas) {
      state.SkipWithError(("no off-screen canvas: " + error).c_str());
      return false;
    }
    images = std::make_unique<platform::TImageList>(canvas.get());
    std::vector<uint8_t> rgba(32 * 32 * 4);
    // Steps one RGBA pixel at a time. Red wraps at 256 and gives a pattern (0, 28, 56 and so on up
    // to 252, then 24), while alpha 255 keeps the picture opaque.
    for (size_t i = 0; i < rgba.size(); i += 4) {
      rgba[i] = static_cast<uint8_t>(i * 7);
      rgba[i + 1] = 120;
      rgba[i + 2] = 200;
      rgba[i + 3] = 255;
    }
    picture = images->AddImage("bench.image", rgba.data(), 32, 32, 32, 32, 1);
    // These are globals: unit scale and zero offset keep sprite positions equal to canvas pixels,
    // as in the raw run.
    ScreenScale = TPoint2{1.0f, 1.0f};
    ScreenOffset = TPoint2{};
    return picture != nullptr;
  }
  // One read-back per frame makes the GPU finish, so the figure is a real frame time.
  void Finish() { benchmark::DoNotOptimize(canvas->ReadPixels(TRect{0, 0, 1, 1})); }
};

// Corners run from the top left: right, down, left. The remainders keep the whole 32 x 32 quad on
// the canvas: i = 100 gives x = 3700 % 1888 = 1812 and y = 5300 % 1048 = 60.
TPoint4 QuadAt(int32_t i) {
  const float x = static_cast<float>((i * 37) % (kWidth - 32));
  const float y = static_cast<float>((i * 53) % (kHeight - 32));
  return TPoint4{TPoint2{x, y}, TPoint2{x + 32, y}, TPoint2{x + 32, y + 32}, TPoint2{x, y + 32}};
}

void BM_RawCanvas(benchmark::State& state) {
  TBenchWorld world;
  if (!world.Open(state)) return;
  const auto count = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    world.canvas->Clear(0);
    for (int32_t i = 0; i < count; ++i)
      world.canvas->TexMap(world.picture, 0, QuadAt(i), cColor4(0xFFFFFFFFu), beNormal);
    world.canvas->Present();
    world.Finish();
  }
  // A rate counter is divided by the elapsed time: 600 iterations in 2 seconds show as 300.
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FrameLoop(benchmark::State& state) {
  TBenchWorld world;
  if (!world.Open(state)) return;
  const auto count = static_cast<int32_t>(state.range(0));
  TBenchClock clock;
  ResetSceneTable();
  SetFrameLoopSources(nullptr, &clock);
  CreateSceneEngine(world.images.get(), world.canvas.get());
  SceneEngine->SetVisibleLeft(0);
  SceneEngine->SetVisibleTop(0);
  SceneEngine->SetVisibleWidth(kWidth);
  SceneEngine->SetVisibleHeight(kHeight);
  for (int32_t i = 0; i < count; ++i) {
    auto* sprite = CreateSprite<TSpriteEx>(SceneEngine);
    // Corner 0 is the top left, so with the size of 32 set below each sprite covers the same
    // square as the raw quad of that index.
    const TPoint4 quad = QuadAt(i);
    sprite->WriteImageName("bench.image");
    sprite->SetPos(quad[0].x, quad[0].y);
    sprite->SetWidth(32);
    sprite->SetHeight(32);
    sprite->SetVisible(true);
  }
  GameCanvas = world.canvas.get();
  GameState = 6;
  for (auto _ : state) {
    PumpOnce();
    world.Finish();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // The globals hold pointers to the local world and clock, so they are released here, before both
  // go out of scope.
  GameCanvas = nullptr;
  FreeSceneEngine();
  ResetFrameLoop();
  ResetGameState();
}

// The argument is the quad count, 0 being the empty scene. Real time is used because waiting for
// the GPU may not show as CPU time.
BENCHMARK(BM_RawCanvas)->Arg(0)->Arg(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FrameLoop)->Arg(0)->Arg(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace orvane

BENCHMARK_MAIN();
