// Decode cost of the whole sound catalogue (what the loading screen pays for the effects, and what the
// streams pay over a track's length), beside a plain copy of the same decoded samples.
// Reads Data/{Music,Sfx,Ambience}.dan from $ORV_DATA_DIR, else from Data/ beside the program.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/archive.h"
#include "platform/files.h"
#include "platform/sound_decode.h"

namespace {
namespace fs = std::filesystem;
using namespace orvane::platform;

struct TCatalogue {
  std::vector<std::vector<uint8_t>> Files;
  size_t DecodedBytes = 0;
};

const TCatalogue& Catalogue(const char* archiveName) {
  static std::map<std::string, TCatalogue> loaded;
  auto [it, fresh] = loaded.try_emplace(archiveName);
  if (!fresh) return it->second;
  const char* dir = std::getenv("ORV_DATA_DIR");
  const fs::path folder = dir ? fs::path(dir) : ProgramFolder() / "Data";
  TArchive archive = TArchive::OpenOrEmpty(folder / archiveName);
  for (int32_t i = 0; i < archive.Count(); ++i) {
    std::vector<uint8_t> bytes;
    if (!archive.ReadFile(i, bytes, nullptr)) continue;
    TPcmSound pcm;
    if (DecodeOggVorbis(bytes, pcm, nullptr)) it->second.DecodedBytes += pcm.Samples.size() * sizeof(int16_t);
    it->second.Files.push_back(std::move(bytes));
  }
  return it->second;
}

void DecodeArchive(benchmark::State& state, const char* archiveName) {
  const TCatalogue& catalogue = Catalogue(archiveName);
  if (catalogue.Files.empty()) {
    state.SkipWithError("the sound archive is not built");
    return;
  }
  TPcmSound pcm;
  for (auto _ : state) {
    for (const auto& file : catalogue.Files) {
      DecodeOggVorbis(file, pcm, nullptr);
      benchmark::DoNotOptimize(pcm.Samples.data());
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * catalogue.DecodedBytes));
}

// The baseline: copying as many bytes as the archive decodes to.
void CopyDecoded(benchmark::State& state, const char* archiveName) {
  const size_t bytes = Catalogue(archiveName).DecodedBytes;
  if (bytes == 0) {
    state.SkipWithError("the sound archive is not built");
    return;
  }
  std::vector<uint8_t> from(bytes, 1), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

BENCHMARK_CAPTURE(DecodeArchive, Sfx, "Sfx.dan")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CopyDecoded, Sfx, "Sfx.dan")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeArchive, Ambience, "Ambience.dan")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CopyDecoded, Ambience, "Ambience.dan")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeArchive, Music, "Music.dan")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(CopyDecoded, Music, "Music.dan")->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
