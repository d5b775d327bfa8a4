// Boards for the turn-end, wall, gate and path-preview tests: a Default location with a walls picture,
// levels written from rows of codes, and the hooks of the modules above the turn end observed.
#pragma once
#include <string>
#include <vector>

#include "board/board_input.h"
#include "board/destruction.h"
#include "board/level_outcome.h"
#include "board/path_search.h"
#include "board/turn_end.h"
#include "board/walls_gates.h"
#include "board_test_support.h"

namespace orvane::testing {

class TurnBoardTest : public BoardTest {
 public:
  void SetUp() override {
    BoardTest::SetUp();
    ResetTurnModules();
    AddPicture("walls.image", 120, 140, 4);
    AddPicture("gate_opened.image", 120, 140, 1);
    AddPicture("gate_closed.image", 120, 140, 1);
    AddPicture("gate_anim.image", 120, 140, 16);
    AddPicture("Birds_Crow_egg.image", 128, 128, 16);
    UseLocation(DefaultLocationXml(0, 6, WallsXml()));
    RegisterTurnEnd();
    LossCalls = 0;
    TaskRefreshes = 0;
    ResultVisible = false;
    TurnEndHooks.LoseLevel = [] {
      ++LossCalls;
      return DecideLevelLost();
    };
    TurnEndHooks.IsResultMessageVisible = [] { return ResultVisible; };
    BoardHooks.RefreshTaskPanel = [](int32_t) { ++TaskRefreshes; };
  }

  void TearDown() override {
    ResetTurnModules();
    BoardTest::TearDown();
  }

  static void ResetTurnModules() {
    TurnEndHooks = TTurnEndHooks{};
    ResetTurnEnd();
    ResetBoardPieceQueries();
    ResetBoardInput();
    ResetDestruction();
  }

  static std::string WallsXml(int32_t kind = 0) {
    return "<Walls Kind=\"" + std::to_string(kind) + "\" Image=\"walls.image\"/>";
  }

  // A level whose rows 1.. hold `map` and `objects` from column 1 on (missing cells are 0).
  static std::string LevelXml(const std::vector<std::string>& map, const std::vector<std::string>& objects) {
    auto rows = [](const std::vector<std::string>& lines, char tag) {
      std::string out;
      for (int32_t y = 0; y < LevelGridSize; ++y) {
        std::string values = "0 ";
        if (y >= 1 && static_cast<size_t>(y - 1) < lines.size()) values += lines[static_cast<size_t>(y - 1)];
        out += "<" + std::string(1, tag) + std::to_string(y) + " Value=\"" + values + "\"/>";
      }
      return out;
    };
    return "<level><settings><Birds GenerateCount=\"0\" Kinds=\"1,1,1,1,1,1,0,0\"/></settings><map>" +
           rows(map, 'm') + "</map><objects>" + rows(objects, 'b') + "</objects></level>";
  }

  static void Build(const std::vector<std::string>& map, const std::vector<std::string>& objects) {
    ASSERT_TRUE(LoadLevelFromMemory("test.xml", Bytes(LevelXml(map, objects)), LevelData));
    BuildBoard();
  }

  // An egg in its growing stage on the cell's bird sprite, as a turn end lays it.
  static void LayEggAt(int32_t x, int32_t y) {
    TBirdSprite* bird = Bird(x, y);
    ASSERT_NE(bird, nullptr);
    bird->SetVisible(false);
    bird->FEgg = true;
    bird->FEggSprite->FAnimStage = 1;
    bird->FEggSprite->SetVisible(true);
  }

  static inline int32_t LossCalls = 0;
  static inline int32_t TaskRefreshes = 0;
  static inline bool ResultVisible = false;
};

}  // namespace orvane::testing
