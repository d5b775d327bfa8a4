// Start to the end of loading with the whole data set: every archive opened, the pictures read before
// the splash, the main load (pictures, effects, the sound catalogue decoded through OpenAL's null
// driver), then every location and cut-scene pack, as the game reads them. Reported in decoded MB/s and
// records/s beside a plain memcpy of the same number of bytes.
//
//   loading_bench [--data=DIR] [benchmark flags]
//
// DIR is the game's Data folder (default: $ORV_DATA_DIR, else Data beside the program). The picture list
// has no canvas here, so texture uploads are not part of the figure; the nested progress frames are not
// drawn either (the pump does nothing), which leaves the loaders' own cost.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/particles/particle_manager.h"
#include "platform/archive.h"
#include "platform/diagnostics.h"
#include "platform/files.h"
#include "platform/image_list.h"
#include "shell/game_state.h"
#include "shell/main_form.h"
#include "shell/resource_loading.h"
#include "shell/sound_service.h"

namespace {

using namespace orvane;
namespace fs = std::filesystem;

fs::path DataFolder;

platform::TArchive OpenData(std::string_view name) {
  return platform::TArchive::OpenOrEmpty(DataFolder / (std::string(name) + ".dan"));
}

void OpenAllArchives() {
  TGameArchives& a = Archives;
  a.Music = OpenData("Music");
  a.Sfx = OpenData("Sfx");
  a.Ambience = OpenData("Ambience");
  a.External = OpenData("External");
  a.Objects = OpenData("Objects");
  a.Effects = OpenData("Effects");
  a.Common = OpenData("Common");
  a.MainMenu = OpenData("MainMenu");
  a.Loading = OpenData("Loading");
  a.Interface = OpenData("Interface");
  a.Dialogs = OpenData("Dialogs");
  a.Map = OpenData("Map");
  a.Fonts = OpenData("Fonts");
  a.Particles_0 = OpenData("Particles_0");
  a.Particles_1 = OpenData("Particles_1");
  a.Particles_Loc = OpenData("Particles_Loc");
  for (int32_t i = 1; i <= kLocationCount; ++i) a.LocArchives[static_cast<size_t>(i)] = OpenData("Loc_" + std::to_string(i));
  for (int32_t i = 0; i < kVideoPackCount; ++i) a.VideoArchives[static_cast<size_t>(i)] = OpenData("Video_" + std::to_string(i));
  a.Locations = OpenData("tData_Locations");
  a.Levels = OpenData("tData_Levels");
}

// Decoded bytes and records of everything one whole load reads.
struct TDataSetSize {
  int64_t Bytes = 0;
  int64_t Records = 0;
};

TDataSetSize MeasureDataSet() {
  OpenAllArchives();
  const TGameArchives& a = Archives;
  std::vector<const platform::TArchive*> all = {&a.Music,     &a.Sfx,         &a.Ambience,    &a.External, &a.Objects,
                                                &a.Effects,   &a.Common,      &a.MainMenu,    &a.Loading,  &a.Interface,
                                                &a.Dialogs,   &a.Map,         &a.Particles_0, &a.Particles_1,
                                                &a.Particles_Loc};
  for (int32_t i = 1; i <= kLocationCount; ++i) all.push_back(&a.LocArchives[static_cast<size_t>(i)]);
  for (const platform::TArchive& video : a.VideoArchives) all.push_back(&video);
  TDataSetSize size;
  for (const platform::TArchive* archive : all) {
    for (int32_t i = 0; i < archive->Count(); ++i) size.Bytes += archive->Info(i).Size;
    size.Records += archive->Count();
  }
  Archives = TGameArchives{};
  return size;
}

const TDataSetSize& DataSet() {
  static const TDataSetSize size = MeasureDataSet();
  return size;
}

void BM_WholeLoad(benchmark::State& state) {
  // Missing records report one line each; count them instead of printing them every run.
  int64_t reported = 0;
  const platform::TLogSink previous = platform::SetLogSink([&reported](std::string_view) { ++reported; });
  for (auto _ : state) {
    ResetResourceLoading();
    ResetParticleManager();
    ResetSoundService();
    LoadingHooks = TLoadingHooks{};  // no window: nothing to pump, no scene to build
    platform::TImageList images(nullptr);
    ImageList = &images;

    OpenAllArchives();
    // What start-up reads before the splash, without progress.
    AddAllFromArchive(Archives.Loading, false);
    AddAllFromArchive(Archives.Common, false);
    AddAllFromArchive(Archives.External, false);
    ParticleManager.ParseAllXMLFilesFromArchive(Archives.Particles_0);
    LoadMainResources();
    GameState = 0;
    for (int32_t location = 1; location <= kLocationCount; ++location) LoadLocationResources(location);
    GameState = 13;
    LoadVideoResources(1);
    GameState = 13;
    LoadVideoResources(2);
    benchmark::DoNotOptimize(images.Count());

    ImageList = nullptr;
    Archives = TGameArchives{};
  }
  platform::SetLogSink(previous);
  ResetSoundService();
  ResetParticleManager();
  const TDataSetSize& size = DataSet();
  state.SetBytesProcessed(state.iterations() * size.Bytes);
  state.SetItemsProcessed(state.iterations() * size.Records);
  state.counters["MB"] = static_cast<double>(size.Bytes) / 1e6;
  state.counters["records"] = static_cast<double>(size.Records);
  state.counters["reports/run"] = static_cast<double>(reported) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WholeLoad)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The baseline: a plain copy of as many bytes as the whole load decodes.
void BM_MemcpyBaseline(benchmark::State& state) {
  const auto bytes = static_cast<size_t>(std::max<int64_t>(DataSet().Bytes, 1));
  std::vector<uint8_t> from(bytes, 0x5A), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
  state.SetItemsProcessed(state.iterations() * DataSet().Records);
}
BENCHMARK(BM_MemcpyBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The sounds decode through OpenAL's null device, and the loads' log lines go to a scratch folder
  // rather than into the player's own log.
  setenv("ALSOFT_DRIVERS", "null", 0);
  const fs::path scratch = fs::temp_directory_path() / "vantorel-loading-bench";
  setenv("XDG_STATE_HOME", scratch.c_str(), 1);

  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.substr(0, 7) == "--data=") {
      DataFolder = std::string(arg.substr(7));
    } else {
      rest.push_back(argv[i]);
    }
  }
  if (DataFolder.empty()) {
    const char* env = std::getenv("ORV_DATA_DIR");
    DataFolder = env != nullptr && *env != '\0' ? fs::path(env) : platform::ProgramFolder() / "Data";
  }
  std::fprintf(stderr, "data folder %s: %.1f MB in %lld records\n", DataFolder.c_str(),
               static_cast<double>(DataSet().Bytes) / 1e6, static_cast<long long>(DataSet().Records));

  int count = static_cast<int>(rest.size());
  benchmark::Initialize(&count, rest.data());
  if (benchmark::ReportUnrecognizedArguments(count, rest.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
