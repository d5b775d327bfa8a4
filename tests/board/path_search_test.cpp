#include "board/path_search.h"

#include <cstdlib>

#include "board/walkers.h"
#include "board_rows.h"

namespace orvane::testing {
namespace {

using PathSearchTest = BoardRowsTest;

struct TPathCase {
  const char* name;
  std::vector<std::string> rows;
  TCoord2 start;
  TCoord2 target;
  TCoords2Array expected;  // empty: no path
};

TEST_F(PathSearchTest, TableOfBoards) {
  const std::vector<TPathCase> cases = {
      {"adjacent cells", {"1.."}, {1, 1}, {2, 1}, {{1, 1}, {2, 1}}},
      // Among the equal paths the trace-back from the target keeps going up, then turns left: the walk
      // runs right first, then down.
      {"tie on an open board", {"1..", "...", "..."}, {1, 1}, {3, 3}, {{1, 1}, {2, 1}, {3, 1}, {3, 2}, {3, 3}}},
      // Up is impossible at the target, right has no cell: down, then the turn is to the left.
      {"tie where up is impossible", {"...", "...", "1.."}, {1, 3}, {3, 1},
       {{1, 3}, {2, 3}, {3, 3}, {3, 2}, {3, 1}}},
      {"around a wall of birds", {"1.2.", "..2.", "..2.", "...."}, {1, 1}, {4, 3},
       {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {4, 3}}},
      {"target enclosed", {"1.2.", "..22", "....", "...."}, {1, 1}, {4, 1}, {}},
      {"target holds a bird", {"1.2"}, {1, 1}, {3, 1}, {}},
      {"target holds a crow", {"1.c"}, {1, 1}, {3, 1}, {}},
      {"target holds a bound bird", {"1.A"}, {1, 1}, {3, 1}, {}},
      {"target holds an idle bonus", {"1.x"}, {1, 1}, {3, 1}, {}},
      {"target holds a cat", {"1.k"}, {1, 1}, {3, 1}, {}},
      {"a hole in the board", {"1#."}, {1, 1}, {3, 1}, {}},
      {"start and target the same cell", {"1.."}, {1, 1}, {1, 1}, {}},
      // (2, 2) points right: the straight way down would enter it from above, so the walk goes round
      // and enters it from its left. Its right neighbour has the same wave number, which the trace-back
      // must not use.
      {"one-way arrow entered from its side", {"...", ".>.", "..."}, {2, 1}, {2, 3},
       {{2, 1}, {1, 1}, {1, 2}, {2, 2}, {2, 3}}},
      {"arrow target entered only its way", {"1v."}, {1, 1}, {2, 1}, {}},
      {"arrow target from above", {".1.", ".v."}, {2, 1}, {2, 2}, {{2, 1}, {2, 2}}},
      {"start on the border", {"1.."}, {0, 1}, {2, 1}, {}},
      {"target on the border", {"1.."}, {1, 1}, {1, 0}, {}},
  };
  for (const TPathCase& c : cases) {
    SCOPED_TRACE(c.name);
    Board(c.rows);
    TAlgPathResult result;
    FindPath(c.start, c.target, result);
    EXPECT_EQ(result.PathWasFind, !c.expected.empty());
    EXPECT_EQ(result.Path, c.expected);
  }
}

TEST_F(PathSearchTest, PassableTargetsAndPiecesOnTheWay) {
  Board({"1.2", "...", "..."});
  TAlgPathResult result;
  // An egg that has not hatched hides its bird: the cell is free.
  Bird(3, 1)->SetVisible(false);
  Bird(3, 1)->FEgg = true;
  FindPath({1, 1}, {3, 1}, result);
  EXPECT_TRUE(result.PathWasFind);
  // A small bound bird can be walked onto and over.
  Bird(3, 1)->SetVisible(true);
  Bird(3, 1)->FBounded = true;
  Bird(3, 1)->FSmallBounded = true;
  FindPath({1, 1}, {3, 1}, result);
  EXPECT_EQ(result.Path, (TCoords2Array{{1, 1}, {2, 1}, {3, 1}}));
  // A full wall or a closed standing gate blocks; an animating gate does not.
  BoardPieceQueries.WallStrengthAt = [](int32_t x, int32_t y) { return x == 2 && y == 1 ? 1 : 0; };
  FindPath({1, 1}, {3, 1}, result);
  EXPECT_EQ(result.Path.size(), 5u);
  BoardPieceQueries.WallStrengthAt = nullptr;
  BoardPieceQueries.GateBlocksPathAt = [](int32_t x, int32_t y) { return x == 3 && y == 1; };
  FindPath({1, 1}, {3, 1}, result);
  EXPECT_FALSE(result.PathWasFind);
  EXPECT_TRUE(result.Path.empty());
}

TEST_F(PathSearchTest, CagedNestlingIsATargetOnlyForAKey) {
  Board({"1.."});
  BoardPieceQueries.IsCagedNestlingAt = [](int32_t x, int32_t y) { return x == 3 && y == 1; };
  TAlgPathResult result;
  FindPath({1, 1}, {3, 1}, result);
  EXPECT_FALSE(result.PathWasFind);
  BoardPieceQueries.IsKeyDragged = [] { return true; };
  FindPath({1, 1}, {3, 1}, result);
  EXPECT_TRUE(result.PathWasFind);
}

TEST_F(PathSearchTest, EndCellOfAWalkingBirdIsTaken) {
  AddPicture("Birds_3_anim_move.image", 128, 128, 64);
  Board({"3..", "...", "1.."});
  ASSERT_NE(StartBirdMove({{1, 1}, {2, 1}, {3, 1}}, 3), nullptr);
  TAlgPathResult result;
  FindPath({1, 3}, {3, 1}, result);
  EXPECT_FALSE(result.PathWasFind);
  // Its start cell, now empty, is free again.
  FindPath({1, 3}, {1, 1}, result);
  EXPECT_TRUE(result.PathWasFind);
}

void ExpectWalkable(const TCoords2Array& path) {
  for (size_t i = 1; i < path.size(); ++i) {
    EXPECT_EQ(std::abs(path[i].x - path[i - 1].x) + std::abs(path[i].y - path[i - 1].y), 1) << "step " << i;
    EXPECT_FALSE(IsBirdAt(path[i].x, path[i].y)) << "step " << i;
  }
}

TEST_F(PathSearchTest, LongestPathsOnAFullSizeBoard) {
  std::vector<std::string> open(16, std::string(16, '.'));
  open[0][0] = '1';
  Board(open);
  TAlgPathResult result;
  FindPath({1, 1}, {16, 16}, result);
  ASSERT_TRUE(result.PathWasFind);
  EXPECT_EQ(result.Path.size(), 31u);
  ExpectWalkable(result.Path);

  // A serpentine: walls of crows on every even row with the gap at alternate ends.
  std::vector<std::string> snake(16, std::string(16, '.'));
  for (int32_t y = 2; y <= 16; y += 2) {
    snake[static_cast<size_t>(y - 1)] = std::string(16, 'c');
    if (y < 16) snake[static_cast<size_t>(y - 1)][(y / 2) % 2 == 1 ? 15 : 0] = '.';
  }
  snake[0][0] = '1';
  Board(snake);
  FindPath({1, 1}, {1, 15}, result);
  ASSERT_TRUE(result.PathWasFind);
  EXPECT_EQ(result.Path.size(), 135u);
  EXPECT_EQ(result.Path.front(), (TCoord2{1, 1}));
  EXPECT_EQ(result.Path.back(), (TCoord2{1, 15}));
  ExpectWalkable(result.Path);
}

}  // namespace
}  // namespace orvane::testing
