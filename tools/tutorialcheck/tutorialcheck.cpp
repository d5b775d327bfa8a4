// Build-time check of the eight tutorial levels against the tutorial's own scripts: every marked cell
// exists, the pieces the steps pick up and the cells they drop on are what the board accepts, nothing
// random sits on or beside them, a path leads from each pick to its drop, every arrow tip lies over the
// cell it marks on the level's real location layout, and every text panel the scripts show exists and
// stays on screen, clear of its step's arrows. Fails on any problem; touches the stamp file on success.
//
// usage: tutorialcheck <data/levels folder> <folder of the built archives> <Text.xml> [stamp file]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "board/board_build.h"
#include "board/board_grid.h"
#include "board/board_hooks.h"
#include "board/board_input.h"
#include "board/location.h"
#include "board/path_search.h"
#include "board/tutorial.h"
#include "engine/numbers.h"
#include "engine/random.h"
#include "engine/sprites/sprite_engine.h"
#include "platform/archive.h"
#include "platform/diagnostics.h"
#include "platform/image_list.h"
#include "shell/input_routing.h"
#include "shell/level_data.h"
#include "shell/text_file.h"

namespace {

using namespace orvane;

std::vector<std::string> Problems;
// How far past an arrow's tip the marked cell is looked for.
constexpr int32_t kPastTip = 25;

void Problem(const std::string& line) { Problems.push_back(line); }

bool ReadBytes(const std::filesystem::path& path, std::vector<uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

std::string CellText(TCoord2 c) {
  char text[32];
  std::snprintf(text, sizeof text, "(%d, %d)", c.x, c.y);
  return text;
}

int32_t MapAt(const TLevel_Data& d, TCoord2 c) { return d.Map[static_cast<size_t>(c.x)][static_cast<size_t>(c.y)]; }
int32_t ObjectAt(const TLevel_Data& d, TCoord2 c) {
  return d.Birds[static_cast<size_t>(c.x)][static_cast<size_t>(c.y)];
}

bool IsBossCellOf(const TLevel_Data& d, TCoord2 c) {
  return d.Mission == mission_boss_1 && d.Boss.Kind == 1 && c.y == d.Boss.Pos.y &&
         (c.x == d.Boss.Pos.x || c.x == d.Boss.Pos.x + 1);
}

// The pieces of the level file as the path search sees them at the level's start, for the one level
// being checked (the piece modules fill these from their sprites in the game).
const TLevel_Data* Checked = nullptr;
int32_t DraggedBonus = 0;
bool KeyDragged = false;

void FillQueriesFromLevel() {
  BoardPieceQueries.IsCatAt = [](int32_t x, int32_t y) { return IsCatCode(ObjectAt(*Checked, TCoord2{x, y})); };
  BoardPieceQueries.IsCagedNestlingAt = [](int32_t x, int32_t y) {
    return IsNestlingCode(ObjectAt(*Checked, TCoord2{x, y}));
  };
  BoardPieceQueries.BonusStatusAt = [](int32_t x, int32_t y) {
    const int32_t code = ObjectAt(*Checked, TCoord2{x, y});
    return IsBonusCode(code) || code == HamburgerCode ? 0 : -1;
  };
  BoardPieceQueries.IsKeyAt = [](int32_t x, int32_t y) { return ObjectAt(*Checked, TCoord2{x, y}) == KeyCode; };
  BoardPieceQueries.WallStrengthAt = [](int32_t x, int32_t y) {
    const int32_t code = ObjectAt(*Checked, TCoord2{x, y});
    return IsWallCode(code) ? code - 50 : 0;
  };
  BoardPieceQueries.IsGateAt = [](int32_t x, int32_t y) {
    const int32_t code = MapAt(*Checked, TCoord2{x, y});
    return IsOpenGateCode(code) || IsClosedGateCode(code);
  };
  BoardPieceQueries.IsGateClosedAt = [](int32_t x, int32_t y) { return IsClosedGateCode(MapAt(*Checked, TCoord2{x, y})); };
  BoardPieceQueries.GateBlocksPathAt = [](int32_t x, int32_t y) {
    return IsClosedGateCode(MapAt(*Checked, TCoord2{x, y}));
  };
  BoardPieceQueries.IsBossCell = [](int32_t x, int32_t y) { return IsBossCellOf(*Checked, TCoord2{x, y}); };
  BoardPieceQueries.IsBossTarget = [](int32_t x, int32_t y) { return IsBossCellOf(*Checked, TCoord2{x, y}); };
  BoardPieceQueries.DraggedBonusKind = [] { return DraggedBonus; };
  BoardPieceQueries.IsKeyDragged = [] { return KeyDragged; };
}

bool IsPickable(int32_t code) { return IsFreeBirdCode(code) || IsBonusCode(code) || code == HamburgerCode || code == KeyCode; }

// The cells a step marks: its arrows' cells and the cells it accepts.
std::vector<TCoord2> MarkedCells(const TTutorialStepScript& step) {
  std::vector<TCoord2> cells = step.Cells;
  for (const TTutorialArrowSpec& arrow : step.Arrows) cells.push_back(arrow.Cell);
  return cells;
}

void CheckStatic(const std::string& file, int32_t kind, const TLevel_Data& d) {
  const std::vector<TTutorialStepScript>& script = TutorialScript(kind);
  for (size_t s = 0; s < script.size(); ++s) {
    const TTutorialStepScript& step = script[s];
    const std::string label = file + ": tutorial " + std::to_string(kind) + " step " + std::to_string(s);
    for (const TCoord2 c : MarkedCells(step)) {
      if (!InPlayArea(c)) {
        Problem(label + " marks " + CellText(c) + " outside the play area");
        continue;
      }
      // A marked cell lights with its arrow; without a cell there is nothing to light.
      if (!IsExistingCellCode(MapAt(d, c))) Problem(label + " marks " + CellText(c) + ", which has no cell");
    }
  }
  // Pick and drop steps come in pairs: the drop step follows its pick step.
  for (size_t s = 0; s + 1 < script.size(); ++s) {
    if (script[s].Kind != TTutorialStepKind::Pick || script[s + 1].Kind != TTutorialStepKind::Drop) continue;
    const std::string label = file + ": tutorial " + std::to_string(kind) + " move at step " + std::to_string(s);
    const TCoord2 pick = script[s].Cells.front();
    if (!InPlayArea(pick)) continue;
    const int32_t piece = ObjectAt(d, pick);
    if (!IsPickable(piece)) {
      Problem(label + ": " + CellText(pick) + " holds " + std::to_string(piece) + ", which cannot be picked up");
    }
    if (IsClosedGateCode(MapAt(d, pick))) Problem(label + ": " + CellText(pick) + " is a closed gate");
    if ((piece == CrowKind || piece == KeyCode || piece == HamburgerCode) && IsOpenGateCode(MapAt(d, pick)))
      Problem(label + ": a crow, key or hamburger on the open gate " + CellText(pick) + " cannot be picked up");
    std::vector<TCoord2> fixed{pick};
    for (const TCoord2 drop : script[s + 1].Cells) {
      if (!InPlayArea(drop)) continue;
      fixed.push_back(drop);
      const int32_t there = ObjectAt(d, drop);
      const bool cage = IsNestlingCode(there) && piece == KeyCode;
      if (there != 0 && !cage)
        Problem(label + ": the drop cell " + CellText(drop) + " holds " + std::to_string(there));
      if (IsClosedGateCode(MapAt(d, drop))) Problem(label + ": the drop cell " + CellText(drop) + " is a closed gate");
      if (IsBossCellOf(d, drop) && piece != HamburgerCode)
        Problem(label + ": only the hamburger may be dropped on the boss at " + CellText(drop));
    }
    // The outcome the text explains must not hang on the random codes of the level start.
    for (const TCoord2 c : fixed) {
      for (int32_t dir = 0; dir <= 4; ++dir) {
        const TCoord2 n{c.x + BoardDirections[static_cast<size_t>(dir)].x, c.y + BoardDirections[static_cast<size_t>(dir)].y};
        if (!InPlayArea(n)) continue;
        const int32_t code = ObjectAt(d, n);
        if (code == RandomBirdCode || code == RandomBoundBirdCode)
          Problem(label + ": random code " + std::to_string(code) + " at " + CellText(n) + " beside a move cell");
      }
    }
  }
  if (kind == 5) {
    if (d.Mission != mission_boss_1 || d.Boss.Kind != 1 || !(d.Boss.Pos == TCoord2{14, 3}))
      Problem(file + ": the boss tutorial needs mission_boss_1 with a boss of kind 1 at (14, 3)");
    // The tutorial's meal must not be the last: a win blocks the reading click that follows.
    if (d.Boss.Health < 2) Problem(file + ": the boss tutorial needs a boss Health of 2 or more");
  }
}

// Where the marked cell lies, for the level author who has to move it under the arrow.
std::string CentreText(TCoord2 c) {
  const TLevelSprite* cell = LevelSpriteAt(c.x, c.y);
  if (cell == nullptr) return " (no such cell)";
  return " (its centre is at (" + std::to_string(RoundEven(cell->Center().x)) + ", " +
         std::to_string(RoundEven(cell->Center().y)) + "))";
}

// The board built on the level's real location: arrows over their cells, a path for every move.
void CheckOnBoard(const std::string& file, int32_t kind, const TLevel_Data& d, int32_t location,
                  const platform::TArchive& locations, const std::filesystem::path& dataDir) {
  const auto pack = platform::TArchive::Open(dataDir / ("Loc_" + std::to_string(location) + ".dan"), nullptr);
  if (!pack) {
    Problem(file + ": Loc_" + std::to_string(location) + ".dan is missing");
    return;
  }
  ClearBoardGrids();
  ResetLocationModule();
  ResetBoardPieceQueries();
  ResetBoardHooks();
  if (!LoadLocationFromArchive(LocationRecordName(location), locations, LocationOptions)) {
    Problem(file + ": location " + std::to_string(location) + " does not read");
    return;
  }
  platform::TImageList images(nullptr);
  // Only the cell picture's sizes matter to the cell centres; its pixels are never looked at.
  const int32_t index = pack->IndexOf(LocationOptions.FMapImage);
  if (index < 0) {
    Problem(file + ": the location's cell picture " + LocationOptions.FMapImage + " is missing");
    return;
  }
  const platform::TArchiveRecordInfo& info = pack->Info(index);
  std::vector<uint8_t> blank(static_cast<size_t>(info.Width) * static_cast<size_t>(info.Height) * 4, 0);
  images.AddImage(info.Key, blank.data(), info.Width, info.Height, info.PatternWidth, info.PatternHeight,
                  info.PatternCount);
  CreateSceneEngine(&images, nullptr);
  LevelData = d;
  Checked = &LevelData;
  FillQueriesFromLevel();
  SeedRandom(1);
  BuildBoard();

  const std::vector<TTutorialStepScript>& script = TutorialScript(kind);
  for (size_t s = 0; s < script.size(); ++s) {
    const std::string label = file + ": tutorial " + std::to_string(kind) + " step " + std::to_string(s);
    for (const TTutorialArrowSpec& arrow : script[s].Arrows) {
      // The spot a little past the tip, along the arrow, must pick the marked cell: the tip then touches
      // the piece on the cell or the gap before it, never the neighbouring cell's face.
      const int32_t dx = arrow.Kind == 2 ? kPastTip : arrow.Kind == 4 ? -kPastTip : 0;
      const int32_t dy = arrow.Kind == 3 ? kPastTip : 0;
      CursorX = arrow.Point.x + dx;
      CursorY = arrow.Point.y + dy;
      const TCoord2 under = GetCellUnderCursor();
      // The boss stands on two cells: an arrow pointing at it marks one of them and may land on either.
      const bool sameBoss = IsBossCellOf(d, arrow.Cell) && InPlayArea(under) && IsBossCellOf(d, under);
      if (!(under == arrow.Cell) && !sameBoss) {
        Problem(label + ": the arrow at (" + std::to_string(arrow.Point.x) + ", " + std::to_string(arrow.Point.y) +
                ") points at " + CellText(under) + ", not at " + CellText(arrow.Cell) + CentreText(arrow.Cell));
      }
    }
    if (s + 1 >= script.size() || script[s].Kind != TTutorialStepKind::Pick ||
        script[s + 1].Kind != TTutorialStepKind::Drop)
      continue;
    const TCoord2 pick = script[s].Cells.front();
    const int32_t piece = InPlayArea(pick) ? ObjectAt(LevelData, pick) : 0;
    DraggedBonus = piece == HamburgerCode ? 5 : IsBonusCode(piece) ? piece - 40 : 0;
    KeyDragged = piece == KeyCode;
    for (const TCoord2 drop : script[s + 1].Cells) {
      // The boss tutorial accepts either boss cell; a path to one of them is enough.
      if (kind == 5 && drop == TCoord2{15, 3}) continue;
      TAlgPathResult path;
      FindPath(pick, drop, path);
      if (!path.PathWasFind) Problem(label + ": no path from " + CellText(pick) + " to " + CellText(drop));
    }
    DraggedBonus = 0;
    KeyDragged = false;
  }
  FreeSceneEngine();
  ClearBoardGrids();
  ResetBoardPieceQueries();
  Checked = nullptr;
}

// Every panel the scripts show: present, inside the 5:4 part of the screen above the HUD's bottom row,
// and not over its own step's arrow tips.
void CheckTexts(const std::optional<platform::TArchive>& interface) {
  int32_t w = 0;
  int32_t h = 0;
  for (int32_t k = 0; k < TutorialCount; ++k) {
    const std::vector<TTutorialStepScript>& script = TutorialScript(k);
    for (size_t s = 0; s < script.size(); ++s) {
      const TTutorialStepScript& step = script[s];
      if (step.Panel < 0) continue;
      const std::string key = "tutorial_" + std::to_string(k + 1) + "_" + std::to_string(step.Panel + 1);
      if (k >= static_cast<int32_t>(TutorialTexts.size()) ||
          step.Panel >= static_cast<int32_t>(TutorialTexts[static_cast<size_t>(k)].size())) {
        Problem("Text.xml: " + key + " is missing");
        continue;
      }
      const TTutorialKMText& text = TutorialTexts[static_cast<size_t>(k)][static_cast<size_t>(step.Panel)];
      const int32_t templ = text.Template > 0 ? text.Template : 1;
      const std::string picture = "tutorial_Panel_" + std::to_string(templ) + ".image";
      const int32_t index = interface ? interface->IndexOf(picture) : -1;
      if (index < 0) {
        Problem("Text.xml: " + key + " names the panel " + picture + ", which Interface.dan lacks");
        continue;
      }
      w = interface->Info(index).PatternWidth;
      h = interface->Info(index).PatternHeight;
      const int32_t left = text.Pos.x - w / 2;
      const int32_t top = text.Pos.y - h / 2 + 2;
      if (left < 285 || left + w > 1635 || top < 0 || top + h > 990) {
        Problem("Text.xml: the panel of " + key + " at (" + std::to_string(text.Pos.x) + ", " +
                std::to_string(text.Pos.y) + ") leaves the screen's safe part or covers the HUD");
      }
      for (const TTutorialArrowSpec& arrow : step.Arrows) {
        if (arrow.Point.x > left && arrow.Point.x < left + w && arrow.Point.y > top && arrow.Point.y < top + h)
          Problem("Text.xml: the panel of " + key + " covers its step's arrow tip");
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: tutorialcheck <data/levels folder> <archives folder> <Text.xml> [stamp file]\n");
    return 2;
  }
  platform::SetLogSink([](std::string_view) {});
  const std::filesystem::path levels = argv[1];
  const std::filesystem::path dataDir = argv[2];
  std::vector<uint8_t> bytes;

  if (!ReadBytes(argv[3], bytes) || !LoadTextsFromMemory(bytes.data(), bytes.size(), "Text.xml")) {
    Problem(std::string(argv[3]) + " does not read");
  } else {
    CheckTexts(platform::TArchive::Open(dataDir / "Interface.dan", nullptr));
  }

  TLevelsList list;
  if (!ReadBytes(levels / "Levels.xml", bytes) || !LoadLevelsListFromMemory(bytes, list, nullptr)) {
    Problem("Levels.xml does not read");
  }
  const auto locations = platform::TArchive::Open(dataDir / "tData_Locations.dan", nullptr);
  if (!locations) Problem("tData_Locations.dan is missing");
  for (int32_t kind = 0; kind < TutorialCount && locations; ++kind) {
    const int32_t index = TutorialLevelOfKind(kind);
    if (index >= static_cast<int32_t>(list.size())) {
      Problem("Levels.xml has no entry " + std::to_string(index) + " for tutorial " + std::to_string(kind));
      continue;
    }
    const TLevelListElement& entry = list[static_cast<size_t>(index)];
    const std::string file = entry.FileName + ".xml";
    TLevel_Data data;
    if (!ReadBytes(levels / file, bytes) || !LoadLevelFromMemory(file, bytes, data)) {
      Problem(file + " does not read");
      continue;
    }
    CheckStatic(file, kind, data);
    if (entry.Location < 1 || entry.Location > LocationCount) {
      Problem(file + ": location " + std::to_string(entry.Location) + " outside 1..12");
      continue;
    }
    CheckOnBoard(file, kind, data, entry.Location, *locations, dataDir);
  }

  for (const std::string& line : Problems) std::fprintf(stderr, "tutorialcheck: %s\n", line.c_str());
  if (!Problems.empty()) {
    std::fprintf(stderr, "tutorialcheck: %zu problem(s)\n", Problems.size());
    return 1;
  }
  std::printf("tutorialcheck: the %d tutorials fit their levels\n", TutorialCount);
  if (argc >= 5) std::ofstream(argv[4]).put('\n');
  return 0;
}
