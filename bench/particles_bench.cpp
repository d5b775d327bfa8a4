// One frame of a particle-heavy scene: 250 systems with about 200 live particles each (the manager's
// limit), advanced and drawn on the off-screen canvas, with the heap allocations per frame (replaced
// operator new; the aim is 0 in steady state), beside the raw canvas drawing the same 50,000 quads.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/particles/particle_manager.h"
#include "engine/random.h"
#include "engine/screen_scale.h"
#include "pictures/picture_recipes.h"
#include "platform/canvas.h"
#include "platform/image_list.h"

namespace {

// Counted only while a frame's own work runs, so set-up and the read-back that ends each frame are left out.
bool gCounting = false;
uint64_t gAllocations = 0;

}  // namespace

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (gCounting) ++gAllocations;
  if (void* p = std::malloc(size != 0 ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (gCounting) ++gAllocations;
  return std::malloc(size != 0 ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace orvane;

constexpr int32_t kWidth = 1280;
constexpr int32_t kHeight = 720;

struct TScene {
  std::unique_ptr<platform::Canvas> Canvas;
  std::unique_ptr<platform::TImageList> Images;
};

TScene* Scene() {
  static TScene* scene = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto* s = new TScene;
    std::string error;
    s->Canvas = platform::Canvas::Offscreen(kWidth, kHeight, &error);
    if (s->Canvas == nullptr) return s;
    s->Images = std::make_unique<platform::TImageList>(s->Canvas.get());
    // The game's own star sheet: eight 32 x 32 frames.
    tools::TSheet sheet;
    if (const tools::TRecipe* recipe = tools::FindRecipe("particle_star");
        recipe != nullptr && tools::LayoutSheet(32, 32, 8, 8, sheet, &error) &&
        tools::DrawRecipeSheet(*recipe, tools::TRecipeParams{}, sheet, &error)) {
      s->Images->AddImage("Particle_Star.image", sheet.Rgba.data(), sheet.Width, sheet.Height, 32, 32, 8);
    }
    ScreenScale = TPoint2{1.0f, 1.0f};

    // 200 particles a unit, each living 1.0: about 200 alive once running, animated and spinning.
    TXParticleSettings settings = DefaultParticleSettings();
    settings.Uid = "bench.xml";
    settings.TexUid = "Particle_Star.image";
    settings.Texture = s->Images->Find("Particle_Star.image");
    settings.DrawFx = beAdd;
    settings.LifeTime = 1.0e6f;
    settings.EmissionRate = 200;
    settings.ParticleLifeMin = settings.ParticleLifeMax = 1.0f;
    settings.Middle = 0.4f;
    settings.ColorStart = 0xFFFFFFFFu;
    settings.ColorMid = 0xC0FFD080u;
    settings.ColorEnd = 0x00FF8040u;
    settings.FrameEnd = 7;
    settings.Spread = 6.2831853f;
    settings.VelMin = 40.0f;
    settings.VelMax = 120.0f;
    settings.GravityMin = settings.GravityMax = 5.0f;
    settings.TangAccelMin = -2.0f;
    settings.TangAccelMax = 2.0f;
    settings.SpinMin = -3.0f;
    settings.SpinMax = 3.0f;
    settings.ScaleStart = TPoint2{0.3f, 0.3f};
    settings.ScaleEnd = TPoint2{0.5f, 0.5f};

    ResetParticleManager();
    ParticleManager.SetCanvas(s->Canvas.get());
    ParticleManager.SetImages(s->Images.get());
    ParticleManager.Add(settings);
    SeedRandom(1);
    for (int32_t i = 0; i < kMaxParticleSystems; ++i) {
      const TPoint2 at{static_cast<float>(Random(kWidth)), static_cast<float>(Random(kHeight))};
      ParticleManager.Launch("bench.xml", at);
    }
    return s;
  }();
  return scene;
}

void FinishFrame(platform::Canvas& canvas) {
  std::vector<uint32_t> pixel = canvas.ReadPixels(TRect{0, 0, 1, 1});
  benchmark::DoNotOptimize(pixel.data());
}

// One process step of every system and one frame, as the game's owners and frame loop run them.
void ParticleFrame(TScene& scene, float time) {
  for (int32_t i = 0; i < ParticleManager.SystemCount(); ++i) {
    TXParticleSystem* system = ParticleManager.GetSystem(i);
    const TPoint2 p = system->Position();
    system->MoveTo(TPoint2{p.x + std::sin(time + static_cast<float>(i)) * 0.5f, p.y}, false);
    system->Update(0.01f);
  }
  scene.Canvas->Clear(0xFF000000u);
  ParticleManager.Render(0.0f, 0.0f);
}

void BM_ParticleFrame(benchmark::State& state) {
  TScene* scene = Scene();
  if (scene->Canvas == nullptr) {
    state.SkipWithError("no off-screen canvas");
    return;
  }
  float time = 0.0f;
  for (int i = 0; i < 150; ++i) {  // warm-up: storage and batches reach their steady size
    ParticleFrame(*scene, time += 0.01f);
    FinishFrame(*scene->Canvas);
  }
  uint64_t allocations = 0;
  for (auto _ : state) {
    gAllocations = 0;
    gCounting = true;
    ParticleFrame(*scene, time += 0.01f);
    gCounting = false;
    allocations += gAllocations;
    FinishFrame(*scene->Canvas);
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.counters["systems"] = ParticleManager.SystemCount();
  state.counters["particles"] = ParticleManager.ParticlesAlive();
}
BENCHMARK(BM_ParticleFrame)->Unit(benchmark::kMillisecond);

// Baseline: the same quads (the particles of the last frame) handed straight to the canvas.
void BM_RawCanvasParticleQuads(benchmark::State& state) {
  TScene* scene = Scene();
  if (scene->Canvas == nullptr) {
    state.SkipWithError("no off-screen canvas");
    return;
  }
  struct TQuad {
    int32_t pattern;
    TPoint4 quad;
    uint32_t color;
  };
  std::vector<TQuad> quads;
  const platform::TImage* image = scene->Images->Find("Particle_Star.image");
  for (int32_t i = 0; i < ParticleManager.SystemCount(); ++i) {
    const TXParticleSystem* system = ParticleManager.GetSystem(i);
    for (int32_t k = 0; k < system->ParticlesAlive(); ++k) {
      const TXParticle& p = system->Particle(k);
      const float h = 16.0f * p.Scale.x;
      const TPoint2 c = p.Location;
      quads.push_back(TQuad{static_cast<int32_t>(p.Frame) & 7,
                            TPoint4{TPoint2{c.x - h, c.y - h}, TPoint2{c.x + h, c.y - h}, TPoint2{c.x + h, c.y + h},
                                    TPoint2{c.x - h, c.y + h}},
                            p.RenderColor});
    }
  }
  uint64_t allocations = 0;
  for (auto _ : state) {
    gAllocations = 0;
    gCounting = true;
    scene->Canvas->Clear(0xFF000000u);
    for (const TQuad& q : quads) scene->Canvas->TexMap(image, q.pattern, q.quad, cColor4(q.color), beAdd);
    gCounting = false;
    allocations += gAllocations;
    FinishFrame(*scene->Canvas);
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.counters["quads"] = static_cast<double>(quads.size());
}
BENCHMARK(BM_RawCanvasParticleQuads)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
