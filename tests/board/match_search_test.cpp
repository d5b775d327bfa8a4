#include "board/match_search.h"

#include "board/destruction.h"
#include "board_rows.h"
#include "shell/scene_table.h"

namespace orvane::testing {
namespace {

using MatchSearchTest = BoardRowsTest;

struct TMatchCase {
  const char* name;
  std::vector<std::string> rows;
  std::vector<size_t> groupSizes;  // in discovery order
  std::vector<int32_t> groupKinds;
  size_t cats;
  int32_t score;  // after resolving the arrival as a move
};

TEST_F(MatchSearchTest, TableOfBoards) {
  const std::vector<TMatchCase> cases = {
      {"exactly three in a row", {"111"}, {3}, {1}, 0, 45},
      {"two are not enough", {"11.1", "...."}, {}, {}, 0, 0},
      {"a column of five", {"2", "2", "2", "2", "2"}, {5}, {2}, 0, 75},
      {"an L shape", {"3..", "3..", "333"}, {5}, {3}, 0, 75},
      {"a cross", {".4.", "444", ".4."}, {5}, {4}, 0, 75},
      {"two groups at once", {"111", "...", "222"}, {3, 3}, {1, 2}, 0, 90},
      {"diagonals do not touch", {"1..", ".1.", "..1"}, {}, {}, 0, 0},
      {"crows never match", {"ccc"}, {}, {}, 0, 0},
      // A bound member is freed (30) and stays; the others fly off (15 each).
      {"a bound bird in a group", {"1A1"}, {3}, {1}, 0, 60},
      // Freed, then destroyed by the cascade because the freed birds still touch.
      {"a group of bound birds only", {"AAA"}, {3}, {1}, 0, 90 + 45},
      {"two birds and a bomb in an L", {"1.", "1x"}, {3}, {1}, 0, 30},
      // The bomb joins without being used up and spreads the flood to the far bird.
      {"a bomb between two pairs", {"11x1"}, {4}, {1}, 0, 45},
      {"three bonuses of different kinds", {"xyz"}, {3}, {41}, 0, 0},
      // Bonuses chain the bird group on; the bonuses also form a group of their own.
      {"a bonus in two groups", {"11x", "..x", "..y"}, {5, 3}, {1, 41}, 0, 30},
      {"a cat with four birds around", {".1.", "1k1", ".1."}, {}, {}, 1, 0},
      {"a cat with a bound bird among four", {".1.", "1kA", ".1."}, {}, {}, 0, 0},
      {"kind 23 with two and two", {".1.", "2n2", ".1."}, {}, {}, 0, 0},
      {"kind 22 with two and two", {".1.", "2m2", ".1."}, {}, {}, 1, 0},
      // The catchers are taken out of the search: no group with the third red.
      {"catchers form no group", {"1m1", ".1."}, {}, {}, 1, 0},
  };
  DestructionHooks.KillMatchedCats = [](const TMatchedCatsList&) {};
  for (const TMatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    Board(c.rows);
    TMatchResult result;
    FindMatches(result);
    std::vector<size_t> sizes;
    std::vector<int32_t> kinds;
    for (const TBirdsMatchedGroups& group : result.BirdsGroups) {
      sizes.push_back(group.Group.size());
      kinds.push_back(group.Group.front().kind);
      for (const TBirdForDestroy& member : group.Group) EXPECT_EQ(member.kind, group.Group.front().kind);
    }
    EXPECT_EQ(sizes, c.groupSizes);
    EXPECT_EQ(kinds, c.groupKinds);
    EXPECT_EQ(result.MatchWasDone, !c.groupSizes.empty());
    EXPECT_EQ(result.Cats.size(), c.cats);

    Player.LevelScore = 0;
    ResolveMatchesAfterWalk();
    EXPECT_EQ(Player.LevelScore, c.score);
  }
}

TEST_F(MatchSearchTest, CaughtCatRecordsItsBirdsInDirectionOrder) {
  Board({".1.", "1k1", ".1."});
  TMatchResult result;
  FindMatches(result);
  ASSERT_EQ(result.Cats.size(), 1u);
  const TMatchedCat& cat = result.Cats[0];
  EXPECT_EQ(cat.pX, 2);
  EXPECT_EQ(cat.pY, 2);
  EXPECT_EQ(cat.kind, 21);
  EXPECT_EQ(cat.birds, (std::array<TCoord2, 4>{{{2, 1}, {3, 2}, {2, 3}, {1, 2}}}));

  // Two catchers of kind 22: the first direction holding a bird starts the list; the rest stay (-1, -1).
  Board({"...", "2m.", ".2."});
  FindMatches(result);
  ASSERT_EQ(result.Cats.size(), 1u);
  EXPECT_EQ(result.Cats[0].birds, (std::array<TCoord2, 4>{{{2, 3}, {1, 2}, {-1, -1}, {-1, -1}}}));
}

TEST_F(MatchSearchTest, SmallBoundBirdsAndTheResultPanel) {
  Board({"111"});
  Bird(2, 1)->FBounded = true;
  Bird(2, 1)->FSmallBounded = true;
  TMatchResult result;
  FindMatches(result);
  EXPECT_FALSE(result.MatchWasDone);  // a small bound bird is no piece of a group

  Bird(2, 1)->FBounded = false;
  Bird(2, 1)->FSmallBounded = false;
  SceneTable.IsResultPanelOpen = [] { return true; };
  FindMatches(result);
  EXPECT_FALSE(result.MatchWasDone);
  EXPECT_TRUE(result.BirdsGroups.empty());
  SceneTable.IsResultPanelOpen = nullptr;
  FindMatches(result);
  EXPECT_TRUE(result.MatchWasDone);
}

}  // namespace
}  // namespace orvane::testing
