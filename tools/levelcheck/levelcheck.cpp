// Build-time check of the shipped levels: reads Levels.xml and every level file it names with the
// game's own reader, applies the authoring rules, and fails on any warning. With a second argument it
// touches that stamp file on success, so the build reruns it only when a level changes.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/board_grid.h"
#include "engine/numbers.h"
#include "platform/diagnostics.h"
#include "screens/level_map_way.h"
#include "shell/level_data.h"

namespace {

bool ReadBytes(const std::filesystem::path& path, std::vector<uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// --- the nestlings' and the boss's rules ---
// Freeing the last cage wins any level, so cages belong to the nestling mission only; a cage needs a
// side neighbour for a key to arrive from; the boss's two cells take no arrow, gate or object, since a
// piece there could never leave and the boss would draw over it.
void CheckNestlingsAndBoss(const std::string& file, const orvane::TLevel_Data& data, orvane::TLevelProblems& problems) {
  using namespace orvane;
  auto cellText = [](int32_t x, int32_t y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; };
  for (int32_t x = BoardFirstCell; x <= BoardLastCell; ++x) {
    for (int32_t y = BoardFirstCell; y <= BoardLastCell; ++y) {
      if (!IsNestlingCode(data.Birds[x][y]) || data.Map[x][y] == 0) continue;
      if (data.Mission != mission_nestlings) {
        problems.push_back(file + ": caged nestling at " + cellText(x, y) + " outside a nestling mission");
      }
      bool reachable = false;
      for (int32_t k = 1; k <= 4; ++k) {
        const TCoord2 n{x + BoardDirections[k].x, y + BoardDirections[k].y};
        reachable = reachable || (InPlayArea(n) && IsExistingCellCode(data.Map[n.x][n.y]));
      }
      if (!reachable) problems.push_back(file + ": caged nestling at " + cellText(x, y) + " has no neighbour cell");
    }
  }
  if (data.Mission != mission_boss_1 || data.Boss.Kind != 1) return;
  const TCoord2 p = data.Boss.Pos;
  if (p.x < 1 || p.x > 15 || p.y < 1 || p.y > 16) return;  // the reader has refused it already
  for (int32_t dx = 0; dx <= 1; ++dx) {
    const int32_t code = data.Map[p.x + dx][p.y];
    const int32_t object = data.Birds[p.x + dx][p.y];
    if (IsArrowCode(code) || IsOpenGateCode(code) || IsClosedGateCode(code)) {
      problems.push_back(file + ": boss cell " + cellText(p.x + dx, p.y) + " is an arrow or a gate");
    }
    if (object != 0) problems.push_back(file + ": boss cell " + cellText(p.x + dx, p.y) + " holds object " + std::to_string(object));
  }
}
// --- end of the nestlings' and the boss's rules ---

}  // namespace

int main(int argc, char** argv) {
  using namespace orvane;
  if (argc < 2) {
    std::fprintf(stderr, "usage: levelcheck <data/levels folder> [stamp file]\n");
    return 2;
  }
  // The reader logs every problem; here they are collected and printed once.
  platform::SetLogSink([](std::string_view) {});
  const std::filesystem::path folder = argv[1];
  TLevelProblems problems;
  std::vector<uint8_t> bytes;
  if (!ReadBytes(folder / "Levels.xml", bytes)) {
    std::fprintf(stderr, "levelcheck: %s/Levels.xml is missing\n", folder.string().c_str());
    return 1;
  }
  CheckLevelsListAuthoring(bytes, problems);
  TLevelsList list;
  LoadLevelsListFromMemory(bytes, list, nullptr);
  // --- the level map's rule: one level per place on the way, each egg on its place ---
  for (std::string& line : CheckMapPositions(list)) problems.push_back("Levels.xml: " + std::move(line));
  // --- end of the level map's rule ---

  std::set<std::string> named;
  for (const TLevelListElement& entry : list) {
    if (entry.FileName.empty()) continue;
    const std::string file = entry.FileName + ".xml";
    named.insert(LowerCaseASCII(file));
    if (!ReadBytes(folder / file, bytes)) {
      problems.push_back(file + ": named by Levels.xml but missing");
      continue;
    }
    TLevel_Data data;
    TLevelDocumentFacts facts;
    if (!LoadLevelFromMemory(file, bytes, data, &problems, &facts)) continue;
    CheckLevelAuthoring(data, facts, problems);
    CheckNestlingsAndBoss(file, data, problems);
  }
  for (const auto& item : std::filesystem::directory_iterator(folder)) {
    const std::string name = item.path().filename().string();
    if (item.path().extension() != ".xml" || name == "Levels.xml") continue;
    if (!named.contains(LowerCaseASCII(name))) problems.push_back(name + ": not named by Levels.xml");
  }

  for (const std::string& line : problems) std::fprintf(stderr, "levelcheck: %s\n", line.c_str());
  if (!problems.empty()) {
    std::fprintf(stderr, "levelcheck: %zu problem(s) in %s\n", problems.size(), folder.string().c_str());
    return 1;
  }
  std::printf("levelcheck: %zu levels clean\n", list.size());
  if (argc >= 3) std::ofstream(argv[2]).put('\n');
  return 0;
}
