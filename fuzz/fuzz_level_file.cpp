// Feeds arbitrary bytes to the level reader and the levels-list reader: nothing may crash, and whatever
// the reader accepts must hold only values the board can use (cells and codes in range, counts that
// match the layers), since the board indexes its tables with them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "platform/diagnostics.h"
#include "shell/level_data.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    orvane::platform::SetLogSink([](std::string_view) {});
    return true;
  }();
  (void)quiet;
  using namespace orvane;
  const std::span<const uint8_t> bytes(data, size);
  TLevel_Data level;
  TLevelDocumentFacts facts;
  TLevelProblems problems;
  if (LoadLevelFromMemory("fuzz.xml", bytes, level, &problems, &facts)) {
    CheckLevelAuthoring(level, facts, problems);
    int32_t nestlings = 0;
    for (int32_t x = 0; x < LevelGridSize; ++x) {
      for (int32_t y = 0; y < LevelGridSize; ++y) {
        const bool border = x == 0 || y == 0 || x == LevelGridSize - 1 || y == LevelGridSize - 1;
        Require(level.Map[x][y] >= 0 && level.Map[x][y] <= 49);
        Require(!border || (level.Map[x][y] == 0 && level.Birds[x][y] == 0));
        nestlings += level.Birds[x][y] >= 61 && level.Birds[x][y] <= 63 ? 1 : 0;
      }
    }
    if (facts.HasObjects) Require(level.NestlingsMaxCommon == nestlings);
    Require(level.NestlingsMaxCommon >= 0 && level.NestlingsMaxCommon <= MaxNestlingsPerLevel);
    Require(level.CatsMaxCommon >= 0);
    Require(level.Music.Count == static_cast<int32_t>(level.Music.Tracks.size()));
    for (const TLevelTrack& track : level.Music.Tracks) Require(track.Track >= 1 && track.Track <= 6 && track.Duration >= 1);
    for (int32_t c = 7; c <= 8; ++c) Require(level.Kinds[c] == 0);
    for (const TLevelData_Cat& cat : level.Cats) {
      Require(cat.Kind >= 0 && cat.Kind <= 5);
      Require(cat.Pos.x >= -1 && cat.Pos.x < LevelGridSize && cat.Pos.y >= -1 && cat.Pos.y < LevelGridSize);
      Require(cat.Music_event.Index >= 0 && cat.Music_event.Index <= 6);
    }
    Require(level.Boss.Kind == 0 || (level.Boss.Pos.x >= 1 && level.Boss.Pos.x <= 15));
  }
  TLevelsList list;
  LoadLevelsListFromMemory(bytes, list, nullptr);
  CheckLevelsListAuthoring(bytes, problems);
  return 0;
}
