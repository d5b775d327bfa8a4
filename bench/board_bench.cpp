// The board's hot rules on a full 16 x 16 board without a window: the path search of every drop and
// hover change (aim: below 20 microseconds), the match search after an arrival, and one process step of
// a board where every cell holds a bird. Each beside a baseline measured in the same run: copying the
// 18 x 18 field the search builds, a plain memory copy of the same size.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "board/bird_sprites.h"
#include "board/board_build.h"
#include "board/board_grid.h"
#include "board/location.h"
#include "board/match_search.h"
#include "board/path_search.h"
#include "engine/random.h"
#include "engine/sprites/sprite_engine.h"
#include "platform/image_list.h"
#include "shell/level_data.h"

namespace {

using namespace orvane;

std::string LocationXml() {
  std::string centres;
  for (int32_t i = 0; i < 10; ++i) centres += "<point x=\"55\" y=\"55\"/>";
  return "<location><settings><options Kind=\"0\"/><Birds MoveFx=\"trail\"/><Map Image=\"cells.image\"/>"
         "<MapSize X=\"16\" Y=\"16\"/><MapPosition X=\"100\" Y=\"-100\"/><MapElementsAnimCount Value=\"6\"/>"
         "<MapElementsChessOrder Value=\"no\"/><MapElementsSize X=\"62\" Y=\"58\"/>"
         "<MapElementsScale X=\"1\" Y=\"1\"/><MapElementsOffset X=\"0\" Y=\"0\"/><MapElementCollideSize X=\"31\" Y=\"29\"/>"
         "<MapCentres>" + centres + "</MapCentres></settings></location>";
}

// A board over a picture list that keeps sizes only; `fill` gives the bird code of each cell.
class TBenchBoard {
 public:
  template <class Fill>
  explicit TBenchBoard(Fill fill) {
    FImages = std::make_unique<platform::TImageList>(nullptr);
    AddPicture("cells.image", 112, 16);
    AddPicture("Birds_idle_anim.image", 128, 96);
    AddPicture("Birds_Crow_idle.image", 128, 16);
    AddPicture("Birds_1_anim_egg.image", 128, 16);
    CreateSceneEngine(FImages.get(), nullptr);
    const std::string xml = LocationXml();
    LoadLocationFromMemory("location_1.xml", std::vector<uint8_t>(xml.begin(), xml.end()), LocationOptions);
    LevelData.Map = {};
    LevelData.Birds = {};
    LevelData.Kinds = {0, 1, 1, 1, 1, 1, 1, 0, 0};
    for (int32_t x = 1; x <= 16; ++x) {
      for (int32_t y = 1; y <= 16; ++y) {
        LevelData.Map[x][y] = 1;
        LevelData.Birds[x][y] = fill(x, y);
      }
    }
    SeedRandom(7);
    BuildBoard();
  }
  ~TBenchBoard() {
    ClearBirds();
    ClearLevelSprites();
    ClearBoardGrids();
    FreeSceneEngine();
  }

 private:
  void AddPicture(const std::string& name, int32_t size, int32_t frames) {
    std::vector<uint8_t> pixels(static_cast<size_t>(size * 8) * static_cast<size_t>(size * ((frames + 7) / 8)) * 4);
    FImages->AddImage(name, pixels.data(), size * 8, size * ((frames + 7) / 8), size, size, frames);
  }
  std::unique_ptr<platform::TImageList> FImages;
};

void BM_FieldCopyBaseline(benchmark::State& state) {
  TPathField a{};
  TPathField b{};
  for (auto _ : state) {
    std::memcpy(&b, &a, sizeof a);
    benchmark::DoNotOptimize(b);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FieldCopyBaseline);

// A serpentine of crows: the longest path a 16 x 16 board allows, corner to corner.
void BM_FindPathSerpentine(benchmark::State& state) {
  TBenchBoard board([](int32_t x, int32_t y) {
    if (y % 2 == 1 || y == 16) return y == 1 && x == 1 ? 1 : 0;
    return x == ((y / 2) % 2 == 1 ? 16 : 1) ? 0 : 9;
  });
  TAlgPathResult result;
  result.Path.reserve(256);
  for (auto _ : state) {
    FindPath({1, 1}, {1, 15}, result);
    benchmark::DoNotOptimize(result.Path.data());
  }
  state.counters["cells"] = static_cast<double>(result.Path.size());
}
BENCHMARK(BM_FindPathSerpentine)->Unit(benchmark::kMicrosecond);

void BM_FindPathOpenBoard(benchmark::State& state) {
  TBenchBoard board([](int32_t x, int32_t y) { return x == 1 && y == 1 ? 1 : 0; });
  TAlgPathResult result;
  result.Path.reserve(256);
  for (auto _ : state) {
    FindPath({1, 1}, {16, 16}, result);
    benchmark::DoNotOptimize(result.Path.data());
  }
}
BENCHMARK(BM_FindPathOpenBoard)->Unit(benchmark::kMicrosecond);

// After an arrival on a board three quarters full, with one group to find.
void BM_FindMatchesAfterArrival(benchmark::State& state) {
  TBenchBoard board([](int32_t x, int32_t y) {
    if ((x + y) % 4 == 0) return 0;
    if (y == 9 && x >= 4 && x <= 6) return 1;
    return 2 + (x * 7 + y * 3) % 5;
  });
  TMatchResult result;
  for (auto _ : state) {
    FindMatches(result);
    benchmark::DoNotOptimize(result.MatchWasDone);
  }
  state.counters["groups"] = static_cast<double>(result.BirdsGroups.size());
}
BENCHMARK(BM_FindMatchesAfterArrival)->Unit(benchmark::kMicrosecond);

// One move pass of the scene with every cell holding a bird (cells, birds, lights and eggs).
void BM_ProcessStepFullBoard(benchmark::State& state) {
  TBenchBoard board([](int32_t x, int32_t y) { return 1 + (x + 2 * y) % 6; });
  for (auto _ : state) {
    SceneEngine->Move(1.0f);
    benchmark::ClobberMemory();
  }
  state.counters["sprites"] = static_cast<double>(SceneEngine->Count());
}
BENCHMARK(BM_ProcessStepFullBoard)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
