// Feeds arbitrary bytes to the effect file reader as a record of an effect archive (beside a group
// record that names it), then launches every effect it registered and runs it a few steps: nothing may
// crash, recurse without end, or make a particle whose colour, size or frame is not a finite number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/particles/particle_manager.h"
#include "engine/random.h"
#include "platform/archive.h"
#include "platform/diagnostics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  static const bool quiet = [] {
    platform::SetLogSink([](std::string_view) {});
    return true;
  }();
  (void)quiet;
  SeedRandom(1);
  ResetParticleManager();

  static const std::string group =
      "<xparticles><particle-group><particles source=\"fx.xml\"/><particles source=\"group.xml\"/>"
      "</particle-group></xparticles>";
  platform::TArchiveWriter writer;
  std::string error;
  if (!writer.AddFile("fx.xml", std::span<const uint8_t>(data, size), platform::TArchiveEncoding::Stored, &error) ||
      !writer.AddFile("group.xml", std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(group.data()), group.size()),
                      platform::TArchiveEncoding::Stored, &error)) {
    return 0;
  }
  auto archive = platform::TArchive::OpenMemory(writer.Bytes(), "fuzz.dan", &error);
  if (!archive) return 0;
  ParticleManager.ParseAllXMLFilesFromArchive(*archive);

  for (int32_t i = 0; i < ParticleManager.SettingsCount() && i < 8; ++i) {
    TXParticleSystem* system = ParticleManager.Launch(i, TPoint2{100, 100});
    if (system == nullptr) __builtin_trap();
    system->SetCapacity(256);  // the reader, not the throughput, is under test
    system->ParseEmittersRecord("fx.xml", *archive);
    for (int step = 0; step < 4; ++step) {
      system->Update(0.01f);
      system->Move(TPoint2{3, -2}, step % 2 == 0);
    }
    for (int32_t p = 0; p < system->ParticlesAlive(); ++p) {
      const TXParticle& particle = system->Particle(p);
      for (const float v : {particle.Scale.x, particle.Scale.y, particle.Color.A, particle.Color.R, particle.Color.G,
                            particle.Color.B, particle.Frame}) {
        if (!std::isfinite(v)) __builtin_trap();
      }
    }
    system->Kill();
  }
  ResetParticleManager();
  return 0;
}
