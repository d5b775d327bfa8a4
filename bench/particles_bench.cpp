// One frame of a particle-heavy scene: 250 systems with about 200 live particles each (the manager's
// limit), advanced and drawn on the off-screen canvas, with the heap allocations per frame (replaced
// operator new; the aim is 0 in steady state), beside the raw canvas drawing the same 50,000 quads.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "engine/particles/particle_manager.h"
#include "engine/random.h"
#include "engine/screen_scale.h"
#include "pictures/picture_recipes.h"
#include "platform/canvas.h"
#include "platform/image_list.h"

namespace {

using namespace orvane;
using bench::FinishFrame;
using bench::TAllocationCount;

constexpr int32_t kWidth = 1280;
constexpr int32_t kHeight = 720;

using TScene = bench::TOffscreenScene;

TScene* Scene() {
  static TScene* scene = [] {
    auto* s = new TScene;
    if (!s->Open(kWidth, kHeight)) return s;
    std::string error;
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
  TAllocationCount allocations;
  for (auto _ : state) {
    allocations.StartCounting();
    ParticleFrame(*scene, time += 0.01f);
    allocations.StopCounting();
    FinishFrame(*scene->Canvas);
  }
  allocations.Report(state);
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
  TAllocationCount allocations;
  for (auto _ : state) {
    allocations.StartCounting();
    scene->Canvas->Clear(0xFF000000u);
    for (const TQuad& q : quads) scene->Canvas->TexMap(image, q.pattern, q.quad, cColor4(q.color), beAdd);
    allocations.StopCounting();
    FinishFrame(*scene->Canvas);
  }
  allocations.Report(state);
  state.counters["quads"] = static_cast<double>(quads.size());
}
BENCHMARK(BM_RawCanvasParticleQuads)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
