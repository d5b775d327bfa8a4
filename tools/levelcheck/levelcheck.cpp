// Build-time check of the shipped levels: reads Levels.xml and every level file it names with the
// game's own reader, applies the authoring rules, and fails on any warning. With a second argument it
// touches that stamp file on success, so the build reruns it only when a level changes.
#include <array>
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

// --- the bonuses' rules ---
// A cat's bonus is a bonus number 1..5: any other value would release a code with no picture and no
// drag offset. A bonus of the objects layer lies on an existing cell, outside the boss's two cells, and a
// hamburger only makes sense where a boss eats it.
void CheckBonuses(const std::string& file, const orvane::TLevel_Data& data, orvane::TLevelProblems& problems) {
  using namespace orvane;
  for (size_t i = 0; i < data.Cats.size(); ++i) {
    const TLevelData_Cat& cat = data.Cats[i];
    if (cat.Event_name == "event_drop_bonus" && (cat.Event_value < 1 || cat.Event_value > 5)) {
      problems.push_back(file + ": cat entry " + std::to_string(i + 1) + " drops bonus " +
                         std::to_string(cat.Event_value) + ", not 1..5");
    }
    if (cat.Event_name == "event_drop_bonus" && cat.Event_value == 5 && data.Mission != mission_boss_1)
      problems.push_back(file + ": cat entry " + std::to_string(i + 1) + " drops a hamburger on a level without a boss");
  }
  const TCoord2 boss = data.Boss.Pos;
  for (int32_t x = 1; x <= 16; ++x) {
    for (int32_t y = 1; y <= 16; ++y) {
      const int32_t code = data.Birds[static_cast<size_t>(x)][static_cast<size_t>(y)];
      if (code < 41 || code > 45) continue;
      const std::string at = " at " + std::to_string(x) + "," + std::to_string(y);
      if (data.Map[static_cast<size_t>(x)][static_cast<size_t>(y)] == 0) problems.push_back(file + ": bonus on a hole" + at);
      if (data.Boss.Kind != 0 && y == boss.y && (x == boss.x || x == boss.x + 1))
        problems.push_back(file + ": bonus on the boss" + at);
      if (code == HamburgerCode && data.Mission != mission_boss_1)
        problems.push_back(file + ": hamburger on a level without a boss" + at);
    }
  }
}
// --- end of the bonuses' rules ---

// --- the cats' rules ---
// A fixed landing cell must be an ordinary cell: a cat dropped onto a key, a nestling, a wall, a gate,
// the boss or an arrow would hide the piece or stand where nothing may stand. A music switch whose Time
// is a multiple of 33 would end its countdown on exactly 0 in older builds, so authors avoid it; a
// jumping cat may land on the boss, so boss levels have none; a cat that drops a key needs the keys
// condition as a safety net, so a nestling level never runs out of keys.
void CheckCats(const std::string& file, const orvane::TLevel_Data& data, orvane::TLevelProblems& problems) {
  using namespace orvane;
  bool keyCats = false;
  bool keysNet = false;
  for (size_t i = 0; i < data.Cats.size(); ++i) {
    const TLevelData_Cat& cat = data.Cats[i];
    const std::string label = file + ": cat entry " + std::to_string(i + 1);
    keyCats = keyCats || cat.Event_name == "event_drop_key";
    keysNet = keysNet || cat.Cond_name == "cond_nestlings_less_then_keys";
    const TCoord2 p = cat.Pos;
    if (InPlayArea(p)) {
      const int32_t map = data.Map[static_cast<size_t>(p.x)][static_cast<size_t>(p.y)];
      const int32_t object = data.Birds[static_cast<size_t>(p.x)][static_cast<size_t>(p.y)];
      if (IsArrowCode(map) || IsOpenGateCode(map) || IsClosedGateCode(map)) problems.push_back(label + " lands on an arrow or a gate");
      if (object == KeyCode || IsNestlingCode(object) || IsWallCode(object) || IsCatCode(object))
        problems.push_back(label + " lands on a key, nestling, wall or cat of the objects layer");
      const TCoord2 boss = data.Boss.Pos;
      if (data.Boss.Kind != 0 && p.y == boss.y && (p.x == boss.x || p.x == boss.x + 1)) problems.push_back(label + " lands on the boss");
    }
    if (!cat.Music_event.Name.empty() && cat.Music_event.Time % 33 == 0) {
      problems.push_back(label + " has a music Time that is a multiple of 33");
    }
    if (cat.Kind == 5 && data.Mission == mission_boss_1) problems.push_back(label + " is a jumping cat on a boss level");
  }
  for (int32_t x = 1; x <= 16; ++x) {
    for (int32_t y = 1; y <= 16; ++y) {
      const int32_t code = data.Birds[static_cast<size_t>(x)][static_cast<size_t>(y)];
      if (code == 25 && data.Mission == mission_boss_1) problems.push_back(file + ": jumping cat placed on a boss level");
      if (IsCatCode(code) && data.Map[static_cast<size_t>(x)][static_cast<size_t>(y)] == 0)
        problems.push_back(file + ": cat placed on a hole");
    }
  }
  if (keyCats && data.Mission == mission_nestlings && !keysNet) {
    problems.push_back(file + ": cats drop keys but no entry has the condition cond_nestlings_less_then_keys");
  }
}
// --- end of the cats' rules ---

// --- the nestlings' and the boss's rules ---
// Freeing the last cage wins any level, so cages belong to the nestling mission only; a cage needs a
// side neighbour for a key to arrive from; the boss's two cells take no arrow, gate or object, since a
// piece there could never leave and the boss would draw over it.
void CheckNestlingsAndBoss(const std::string& file, const orvane::TLevel_Data& data, orvane::TLevelProblems& problems) {
  using namespace orvane;
  auto cellText = [](int32_t x, int32_t y) {
    std::string text = "(";
    text += std::to_string(x);
    text += ", ";
    text += std::to_string(y);
    text += ")";
    return text;
  };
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

// --- the turn end's, the walls' and the gates' rules ---
// The turn end lays eggs on free cells and loses the level when none is left, so a level must start
// with a free cell and lay at least one egg per turn (with none, a board without a free bird could
// never move again). Gates open and close over their cell: a closed gate at the start hides what is
// under it, and a closing gate would destroy a wall standing in it. The panel's nest row holds ten.
void CheckTurnEndWallsGates(const std::string& file, const orvane::TLevel_Data& data, orvane::TLevelProblems& problems) {
  using namespace orvane;
  auto cellText = [](int32_t x, int32_t y) {
    std::string text = "(";
    text += std::to_string(x);
    text += ", ";
    text += std::to_string(y);
    text += ")";
    return text;
  };
  const std::pair<const char*, const TGenerationRule*> rules[] = {
      {"BoundedBirds", &data.BoundedBirds}, {"Crows", &data.Crows}, {"Walls_1", &data.Walls_1}, {"Walls_2", &data.Walls_2}};
  for (const auto& [name, rule] : rules) {
    if (rule->Probability < 0 || rule->Probability > 100) problems.push_back(file + ": " + name + " Probability is not 0..100");
    if (rule->MaxAtOneTime < 0 || rule->MaxAtLevel < 0) problems.push_back(file + ": " + name + " has a negative count");
  }
  if (data.GenerateBirdsCount < 1) problems.push_back(file + ": Birds GenerateCount must be at least 1");
  if (data.NestlingsMaxCommon > 10) problems.push_back(file + ": more than 10 nestlings (the nest row holds 10)");

  int32_t freeCells = 0, walls = 0, bound = 0, crows = 0;
  for (int32_t x = BoardFirstCell; x <= BoardLastCell; ++x) {
    for (int32_t y = BoardFirstCell; y <= BoardLastCell; ++y) {
      const int32_t code = data.Map[x][y];
      const int32_t object = data.Birds[x][y];
      const bool gate = IsOpenGateCode(code) || IsClosedGateCode(code);
      if (IsExistingCellCode(code) && !IsArrowCode(code) && !gate && object == 0) ++freeCells;
      if (IsWallCode(object)) {
        ++walls;
        if (!IsExistingCellCode(code) || IsArrowCode(code)) {
          problems.push_back(file + ": wall at " + cellText(x, y) + " on a hole or an arrow");
        }
        if (gate) problems.push_back(file + ": wall at " + cellText(x, y) + " in a gate");
      }
      if (IsClosedGateCode(code) && object != 0 && !IsWallCode(object)) {
        problems.push_back(file + ": closed gate at " + cellText(x, y) + " holds object " + std::to_string(object));
      }
      if (IsBoundBirdCode(object) || object == RandomBoundBirdCode) ++bound;
      if (object == CrowKind || object == CrowKind + 10) ++crows;
    }
  }
  if (freeCells == 0) problems.push_back(file + ": no free cell at the start (the level would be lost at once)");
  const TLevelTask& task = data.Task;
  if (task.Index == 5 && walls == 0) {
    problems.push_back(file + ": task 5 (destroy every wall) starts without a wall, so it is done at once");
  }
  if (task.Index == 6 && bound == 0) problems.push_back(file + ": task 6 (free every bound bird) starts without one, so it is done at once");
  if (task.Index == 12 && crows == 0) problems.push_back(file + ": task 12 (remove every crow) starts without one, so it is done at once");
  if (task.Index == 2 && task.Value <= 0) problems.push_back(file + ": task 2 needs a move count above 0");
  if (task.Index == 10 && task.Value > 100) problems.push_back(file + ": task 10 asks for more than 100 percent");
}
// --- end of the turn end's, the walls' and the gates' rules ---

// --- the board's, the birds' and the paths' rules ---
// The board builds pieces only on existing cells inside 1..16: an object on the border or on a hole is
// silently dropped, so it is an authoring slip. Colours 7 and 8 have no pictures, so their weights stay
// 0. Every code must be one the board knows. An arrow cell is entered only in its own direction: with
// a hole (or the edge) behind it no walker can ever reach it. A group of three touching birds of one
// colour at the start would be taken by the first hatch's search, points the player never earned.
void CheckBoardAndPaths(const std::string& file, const orvane::TLevel_Data& data, orvane::TLevelProblems& problems) {
  using namespace orvane;
  auto at = [](int32_t x, int32_t y) { return " at (" + std::to_string(x) + ", " + std::to_string(y) + ")"; };
  auto knownMap = [](int32_t code) {
    return code == 0 || code == RiverSolidCode || code == RiverFloatingCode || IsArrowCode(code) ||
           IsOpenGateCode(code) || IsClosedGateCode(code);
  };
  auto knownObject = [](int32_t code) {
    return code == 0 || IsFreeBirdCode(code) || IsBoundBirdCode(code) || IsCatCode(code) || IsBonusCode(code) ||
           code == HamburgerCode || IsWallCode(code) || IsNestlingCode(code) || code == KeyCode ||
           code == RandomBoundBirdCode || code == RandomBirdCode;
  };
  if (data.Kinds[7] != 0 || data.Kinds[8] != 0) problems.push_back(file + ": Kinds weighs colours 7 or 8, which have no birds");
  for (int32_t x = 0; x < LevelGridSize; ++x) {
    for (int32_t y = 0; y < LevelGridSize; ++y) {
      const int32_t code = data.Map[static_cast<size_t>(x)][static_cast<size_t>(y)];
      const int32_t object = data.Birds[static_cast<size_t>(x)][static_cast<size_t>(y)];
      if (!knownMap(code)) problems.push_back(file + ": unknown map code " + std::to_string(code) + at(x, y));
      if (!knownObject(object)) problems.push_back(file + ": unknown object code " + std::to_string(object) + at(x, y));
      if (object == 0) continue;
      if (!InPlayArea(x, y)) {
        problems.push_back(file + ": object " + std::to_string(object) + " on the border" + at(x, y) + " is never built");
      } else if (!IsExistingCellCode(code)) {
        problems.push_back(file + ": object " + std::to_string(object) + " on a hole" + at(x, y) + " is never built");
      }
    }
  }
  for (int32_t x = BoardFirstCell; x <= BoardLastCell; ++x) {
    for (int32_t y = BoardFirstCell; y <= BoardLastCell; ++y) {
      const int32_t code = data.Map[static_cast<size_t>(x)][static_cast<size_t>(y)];
      if (!IsArrowCode(code)) continue;
      const TCoord2 d = BoardDirections[static_cast<size_t>(code - 20)];
      const TCoord2 from{x - d.x, y - d.y};
      if (!InPlayArea(from) || !IsExistingCellCode(data.Map[static_cast<size_t>(from.x)][static_cast<size_t>(from.y)]))
        problems.push_back(file + ": arrow" + at(x, y) + " can never be entered (a hole or the edge behind it)");
    }
  }
  std::array<std::array<bool, LevelGridSize>, LevelGridSize> seen{};
  for (int32_t x = BoardFirstCell; x <= BoardLastCell; ++x) {
    for (int32_t y = BoardFirstCell; y <= BoardLastCell; ++y) {
      const int32_t colour = data.Birds[static_cast<size_t>(x)][static_cast<size_t>(y)];
      if (!IsBirdColour(colour) || seen[static_cast<size_t>(x)][static_cast<size_t>(y)]) continue;
      std::vector<TCoord2> open{TCoord2{x, y}};
      seen[static_cast<size_t>(x)][static_cast<size_t>(y)] = true;
      size_t size = 0;
      while (!open.empty()) {
        const TCoord2 c = open.back();
        open.pop_back();
        ++size;
        for (size_t k = 1; k <= 4; ++k) {
          const TCoord2 n{c.x + BoardDirections[k].x, c.y + BoardDirections[k].y};
          if (!InPlayArea(n) || seen[static_cast<size_t>(n.x)][static_cast<size_t>(n.y)] ||
              data.Birds[static_cast<size_t>(n.x)][static_cast<size_t>(n.y)] != colour)
            continue;
          seen[static_cast<size_t>(n.x)][static_cast<size_t>(n.y)] = true;
          open.push_back(n);
        }
      }
      if (size >= 3)
        problems.push_back(file + ": " + std::to_string(size) + " touching birds of colour " + std::to_string(colour) +
                           " from" + at(x, y) + " start as a match");
    }
  }
}
// --- end of the board's, the birds' and the paths' rules ---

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
    CheckTurnEndWallsGates(file, data, problems);
    CheckCats(file, data, problems);
    CheckBonuses(file, data, problems);
    CheckBoardAndPaths(file, data, problems);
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
