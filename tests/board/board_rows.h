// Boards drawn as text for the path, match and destruction tests: one string per row from y = 1, one
// character per cell from x = 1. Cells: '.' empty, '#' no cell, '1'..'6' a bird, 'c' a crow, 'A'..'F' a
// bound bird of colour 1..6, '^' '>' 'v' '<' an empty arrow cell (up, right, down, left), 'x' 'y' 'z' 'w'
// an idle bonus 41..44, 'k' 'm' 'n' 'p' 'q' a cat 21..25. Bonuses and cats are fakes behind the piece
// queries, since their modules stand on their own.
#pragma once
#include <string>
#include <vector>

#include "board/path_search.h"
#include "board_test_support.h"

namespace orvane::testing {

struct TFakePieces {
  TLevelGrid Bonus{};
  TLevelGrid Cat{};
};
inline TFakePieces FakePieces;

class BoardRowsTest : public BoardTest {
 public:
  void SetUp() override {
    BoardTest::SetUp();
    ResetBoardPieceQueries();
    FakePieces = TFakePieces{};
    AddPicture("Birds_1_anim_move.image", 128, 128, 64);
    AddPicture("Birds_2_anim_move.image", 128, 128, 64);
    AddPicture("Birds_1_anim_fly.image", 128, 128, 16);
    AddPicture("Birds_2_anim_fly.image", 128, 128, 16);
    AddPicture("Birds_1_bounded.image", 128, 128, 1);
    BoardPieceQueries.IsCatAt = [](int32_t x, int32_t y) { return FakePieces.Cat[x][y] != 0; };
    BoardPieceQueries.CatMatchKind = [](int32_t x, int32_t y) { return FakePieces.Cat[x][y]; };
    BoardPieceQueries.BonusStatusAt = [](int32_t x, int32_t y) { return FakePieces.Bonus[x][y] != 0 ? 0 : -1; };
    BoardPieceQueries.BonusMatchCode = [](int32_t x, int32_t y) { return FakePieces.Bonus[x][y]; };
  }
  void TearDown() override {
    ResetBoardPieceQueries();
    BoardTest::TearDown();
  }

  // Lays the rows out on the Default location and builds the board.
  void Board(const std::vector<std::string>& rows, const std::string& locationExtra = "") {
    // A second board in one test replaces the first.
    FakePieces = TFakePieces{};
    ClearBirds();
    ClearLevelSprites();
    ClearBoardGrids();
    UseLocation(DefaultLocationXml(0, 6, locationExtra));
    LevelData.Map = {};
    LevelData.Birds = {};
    LevelData.Kinds = {0, 1, 1, 1, 1, 1, 1, 0, 0};
    for (size_t row = 0; row < rows.size(); ++row) {
      for (size_t col = 0; col < rows[row].size(); ++col) {
        const size_t x = col + 1;
        const size_t y = row + 1;
        const char c = rows[row][col];
        int32_t map = 1;
        int32_t code = 0;
        if (c == '#') map = 0;
        if (c >= '1' && c <= '6') code = c - '0';
        if (c == 'c') code = 9;
        if (c >= 'A' && c <= 'F') code = 11 + (c - 'A');
        if (c == '^') map = 21;
        if (c == '>') map = 22;
        if (c == 'v') map = 23;
        if (c == '<') map = 24;
        if (c == 'x' || c == 'y' || c == 'z' || c == 'w') FakePieces.Bonus[x][y] = c == 'w' ? 44 : 41 + (c - 'x');
        if (c == 'k' || c == 'm' || c == 'n' || c == 'p' || c == 'q') {
          static const std::string cats = "kmnpq";
          FakePieces.Cat[x][y] = 21 + static_cast<int32_t>(cats.find(c));
        }
        LevelData.Map[x][y] = map;
        LevelData.Birds[x][y] = code;
      }
    }
    BuildBoard();
  }
};

}  // namespace orvane::testing
