// Archive load speed: decoding a realistic archive of cartoon sheets, in decoded MB/s, beside a plain
// memcpy of the same decoded bytes, for every encoding the format can hold. The figures chose the
// packer's encoding (see the format definition in src/platform/archive.h).
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "pictures/picture_recipes.h"
#include "platform/archive.h"

namespace {

using namespace orvane;
using platform::TArchiveEncoding;

// 48 sheets like the game's pieces: creatures of eight colours in four sizes, 8 to 16 frames each.
const std::vector<tools::TSheet>& Sheets() {
  static const std::vector<tools::TSheet> sheets = [] {
    std::vector<tools::TSheet> result;
    const tools::TRecipe* recipe = tools::FindRecipe("cartoon_blob");
    const char* colours[] = {"#e0463c", "#3fa34d", "#2f6fd6", "#f2c230", "#9b4fd0", "#ef7f2a", "#53c3d8", "#d85a9a"};
    const int sizes[][2] = {{96, 96}, {128, 128}, {160, 140}, {64, 64}, {200, 180}, {112, 96}};
    for (int s = 0; s < 6; ++s) {
      for (const char* colour : colours) {
        tools::TSheet sheet;
        tools::LayoutSheet(sizes[s][0], sizes[s][1], s % 2 ? 8 : 16, 0, sheet, nullptr);
        tools::TRecipeParams params;
        params.Set("colour", colour);
        tools::DrawRecipeSheet(*recipe, params, sheet, nullptr);
        result.push_back(std::move(sheet));
      }
    }
    return result;
  }();
  return sheets;
}

const platform::TArchive& ArchiveOf(TArchiveEncoding encoding) {
  static std::map<TArchiveEncoding, platform::TArchive> archives;
  auto it = archives.find(encoding);
  if (it != archives.end()) return it->second;
  platform::TArchiveWriter writer;
  int n = 0;
  for (const tools::TSheet& sheet : Sheets()) {
    writer.AddPicture("sheet" + std::to_string(n++) + ".image", sheet.Rgba, sheet.Width, sheet.Height,
                      sheet.PatternWidth, sheet.PatternHeight, sheet.PatternCount, encoding, nullptr);
  }
  std::string error;
  return archives.emplace(encoding, *platform::TArchive::OpenMemory(writer.Bytes(), "bench", &error)).first->second;
}

int64_t DecodedBytes() {
  int64_t total = 0;
  for (const tools::TSheet& sheet : Sheets()) total += static_cast<int64_t>(sheet.Rgba.size());
  return total;
}

void LoadArchive(benchmark::State& state, TArchiveEncoding encoding) {
  const platform::TArchive& archive = ArchiveOf(encoding);
  int64_t stored = 0;
  for (int32_t i = 0; i < archive.Count(); ++i) stored += archive.Info(i).StoredSize;
  std::vector<uint8_t> rgba;
  for (auto _ : state) {
    for (int32_t i = 0; i < archive.Count(); ++i) {
      archive.ReadPicture(i, rgba, nullptr);
      benchmark::DoNotOptimize(rgba.data());
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * DecodedBytes());
  state.counters["stored_%"] = 100.0 * static_cast<double>(stored) / static_cast<double>(DecodedBytes());
}

// The baseline: the same decoded bytes copied sheet by sheet into a reused buffer, as the loader would.
void CopyDecodedBytes(benchmark::State& state) {
  Sheets();  // drawing the sheets is set-up, not part of the copy
  std::vector<uint8_t> rgba;
  for (auto _ : state) {
    for (const tools::TSheet& sheet : Sheets()) {
      rgba.resize(sheet.Rgba.size());
      std::memcpy(rgba.data(), sheet.Rgba.data(), sheet.Rgba.size());
      benchmark::DoNotOptimize(rgba.data());
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * DecodedBytes());
  state.counters["decoded_MB"] = static_cast<double>(DecodedBytes()) / 1e6;
}

BENCHMARK(CopyDecodedBytes)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadArchive, lz4hc, TArchiveEncoding::Lz4High)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadArchive, lz4, TArchiveEncoding::Lz4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadArchive, zlib, TArchiveEncoding::Zlib)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadArchive, png, TArchiveEncoding::Png)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadArchive, stored, TArchiveEncoding::Stored)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
