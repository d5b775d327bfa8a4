// The turn end on small boards: where new eggs, bound birds, crows and walls appear under a fixed
// random source, the free-cell rules, the loss on a full board and the decided state.
#include "board/turn_end.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "board/board_input.h"
#include "board/level_outcome.h"
#include "board/path_search.h"
#include "board/walls_gates.h"
#include "board_test_support.h"
#include "turn_test_support.h"

namespace orvane::testing {
namespace {

class TurnEndTest : public TurnBoardTest {};

// A source that answers 0 to every draw: a shuffle of n cells then puts the last cell first and keeps
// the others in order, Chance(p, 100) succeeds for every p >= 1 and every new bird is red.
void ZeroRandom() {
  SetRandomSource([](int32_t) { return 0; });
}

TEST_F(TurnEndTest, FreeCellsSkipArrowsGatesHolesAndOccupiedCells) {
  // Row 1: cell, arrow, open gate, hole, cell with a bird, cell with an egg.  Row 2: three cells.
  Build({"1 23 31 0 1 1", "1 1 1"}, {"0 0 0 0 2 0", "0 0 0"});
  LayEggAt(6, 1);
  std::vector<TCoord2> cells;
  GetFreeCells(cells);
  EXPECT_EQ(cells, (std::vector<TCoord2>{{1, 1}, {1, 2}, {2, 2}, {3, 2}}));
  // A cat may drop onto an arrow cell, never onto a gate, a bird or an egg.
  EXPECT_TRUE(IsCellFreeForDrop(2, 1));
  EXPECT_FALSE(IsCellFreeForDrop(3, 1));
  EXPECT_FALSE(IsCellFreeForDrop(5, 1));
  EXPECT_FALSE(IsCellFreeForDrop(6, 1));
  EXPECT_FALSE(IsCellFreeForDrop(0, 0));
  EXPECT_FALSE(IsCellFreeForPiece(-1, -1));

  // The end of a moving piece is not free for a new piece.
  BoardPieceQueries.IsTargetedByBonusOrKey = [](TCoord2 c) { return c == TCoord2{2, 2}; };
  GetFreeCells(cells);
  EXPECT_EQ(cells, (std::vector<TCoord2>{{1, 1}, {1, 2}, {3, 2}}));
}

TEST_F(TurnEndTest, NewEggsLandOnShuffledFreeCells) {
  Build({"1 1 1 1"}, {"0 0 0 0"});
  LevelData.GenerateBirdsCount = 3;
  Player.LevelBirdsAnyCombo = 4;
  ZeroRandom();
  GenerateNewBirds(LevelData.GenerateBirdsCount);
  EXPECT_EQ(Player.LevelBirdsAnyCombo, 0);
  // Shuffled [1,2,3,4] -> [4,1,2,3]: the first three get eggs.
  for (int32_t x : {4, 1, 2}) {
    SCOPED_TRACE(x);
    const TBirdSprite* bird = Bird(x, 1);
    EXPECT_TRUE(bird->FEgg);
    EXPECT_FALSE(bird->Visible());
    EXPECT_EQ(bird->FKind, 1);
    EXPECT_EQ(bird->ImageName(), "Birds_idle_anim.image");
    ASSERT_NE(bird->FEggSprite, nullptr);
    EXPECT_TRUE(bird->FEggSprite->Visible());
    EXPECT_EQ(bird->FEggSprite->ImageName(), "Birds_1_anim_egg.image");
    EXPECT_EQ(bird->FEggSprite->FAnimStage, 1);
    EXPECT_FLOAT_EQ(bird->FEggSprite->ScaleX(), 0.0f);
    EXPECT_FLOAT_EQ(bird->FEggSprite->FWhacked_Delay, 2.0f);
    EXPECT_FLOAT_EQ(bird->FEggSprite->FBroken_Delay, 9.0f);
  }
  EXPECT_FALSE(Bird(3, 1)->FEgg);
  EXPECT_FALSE(LevelDecided());
}

TEST_F(TurnEndTest, EggsTakeTheLevelsColoursWithASeededGenerator) {
  Build({"1 1 1 1 1 1"}, {"0 0 0 0 0 0"});
  LevelData.Kinds = {0, 0, 0, 5, 0, 5, 0, 0, 0};  // blue and purple only
  SeedRandom(77);
  GenerateNewBirds(6);
  for (int32_t x = 1; x <= 6; ++x) {
    const TBirdSprite* bird = Bird(x, 1);
    EXPECT_TRUE(bird->FEgg);
    EXPECT_TRUE(bird->FKind == 3 || bird->FKind == 5) << bird->FKind;
    EXPECT_EQ(bird->FEggSprite->ImageName(), "Birds_" + std::to_string(bird->FKind) + "_anim_egg.image");
    // The idle run starts at the colour's first frame, the phase lies inside it.
    EXPECT_EQ(bird->AnimStart(), 16 * (bird->FKind - 1));
    EXPECT_GE(bird->AnimPos(), static_cast<float>(bird->AnimStart()));
    EXPECT_LT(bird->AnimPos(), static_cast<float>(bird->AnimStart() + 16));
    EXPECT_GE(bird->FEggSprite->FWhacked_Delay, 2.0f);
    EXPECT_LE(bird->FEggSprite->FWhacked_Delay, 11.9f + 1e-4f);
  }
}

TEST_F(TurnEndTest, FullBoardLosesOnceAndOnlyWhileUndecided) {
  Build({"1 1 1"}, {"2 3 0"});
  LevelData.GenerateBirdsCount = 3;
  // Three birds wanted, one free cell: one egg, then the board is full.
  EndTurn();
  EXPECT_TRUE(Bird(3, 1)->FEgg);
  EXPECT_TRUE(IsBoardFull());
  EXPECT_EQ(LevelOutcome, lo_Lost);
  EXPECT_EQ(LossCalls, 1);
  // Decided: a later turn end (a walker still arriving) changes nothing and loses nothing again.
  const int32_t generated = Player.LevelBirdsGenerated;
  EndTurn();
  ForceTurnIfNoFreeBirds();
  EXPECT_EQ(LossCalls, 1);
  EXPECT_EQ(Player.LevelBirdsGenerated, generated);
  EXPECT_EQ(Bird(3, 1)->FEggSprite->FAnimStage, 1);
}

TEST_F(TurnEndTest, WonLevelIsNeverLostByALateTurnEnd) {
  Build({"1 1"}, {"2 0"});
  LevelData.GenerateBirdsCount = 1;
  ASSERT_TRUE(DecideLevelWon());
  EndTurn();
  EXPECT_EQ(LevelOutcome, lo_Won);
  EXPECT_EQ(LossCalls, 0);
  EXPECT_FALSE(Bird(2, 1)->FEgg);
  EXPECT_FALSE(DecideLevelLost());
}

TEST_F(TurnEndTest, OpenResultPanelKeepsTheLevelUndecided) {
  Build({"1"}, {"0"});
  ResultVisible = true;
  GenerateNewBirds(1);
  EXPECT_TRUE(IsBoardFull());
  EXPECT_FALSE(LevelDecided());
  EXPECT_EQ(LossCalls, 0);
}

TEST_F(TurnEndTest, BoardWithOnlyGateCellsEmptyIsFull) {
  Build({"1 31 41"}, {"2 0 0"});
  EXPECT_TRUE(IsBoardFull());
  LevelData.GenerateBirdsCount = 2;
  EndTurn();
  EXPECT_FALSE(Bird(2, 1)->FEgg);
  EXPECT_FALSE(Bird(3, 1)->FEgg);
  EXPECT_EQ(LevelOutcome, lo_Lost);
}

struct TRuleCase {
  const char* Name;
  TGenerationRule Rule;
  int32_t Existing;  // bound birds (or crows) already on the board
  int32_t Expected;  // new ones after one generation step
};

TEST_F(TurnEndTest, BoundBirdsAndCrowsFollowTheirRules) {
  const TRuleCase cases[] = {
      {"three tries at 100 %", {100, 3, 10}, 0, 3},
      {"cap reached", {100, 3, 2}, 2, 0},
      {"cap leaves one", {100, 3, 3}, 2, 1},
      {"never", {0, 3, 10}, 0, 0},
      {"no tries", {100, 0, 10}, 0, 0},
      {"more than the free cells", {100, 9, 20}, 0, 8},
  };
  for (const bool crows : {false, true}) {
    for (const TRuleCase& c : cases) {
      SCOPED_TRACE(std::string(c.Name) + (crows ? " (crows)" : " (bound birds)"));
      TearDown();
      SetUp();
      std::string objects;
      for (int32_t i = 0; i < 8; ++i) objects += i < c.Existing ? (crows ? "9 " : "12 ") : "0 ";
      Build({"1 1 1 1 1 1 1 1"}, {objects});
      ZeroRandom();
      if (crows) {
        LevelData.Crows = c.Rule;
        GenerateCrows();
      } else {
        LevelData.BoundedBirds = c.Rule;
        GenerateBoundedBirds();
      }
      int32_t added = 0;
      for (int32_t x = 1 + c.Existing; x <= 8; ++x) {
        const TBirdSprite* bird = Bird(x, 1);
        if (crows && bird->FEgg) {
          ++added;
          EXPECT_EQ(bird->FKind, CrowKind);
          EXPECT_EQ(bird->FEggSprite->ImageName(), "Birds_Crow_egg.image");
        }
        if (!crows && bird->Visible()) {
          ++added;
          EXPECT_TRUE(bird->FBounded && bird->FSmallBounded);
          EXPECT_EQ(bird->FAnimStage, 1);
          EXPECT_FLOAT_EQ(bird->ScaleX(), 0.0f);
          EXPECT_EQ(bird->ImageName(), "Birds_1_bounded.image");
        }
      }
      EXPECT_EQ(added, c.Expected);
    }
  }
}

TEST_F(TurnEndTest, HatchingSkipsTargetedCellsAndGrowsSmallBoundBirds) {
  Build({"1 1 1"}, {"0 0 0"});
  LevelData.BoundedBirds = {100, 1, 5};
  ZeroRandom();
  LayEggAt(1, 1);
  LayEggAt(2, 1);
  GenerateBoundedBirds();  // on (3, 1), the only free cell
  ASSERT_TRUE(Bird(3, 1)->FSmallBounded);
  BoardPieceQueries.IsTargetedByBonusOrKey = [](TCoord2 c) { return c == TCoord2{2, 1}; };
  HatchEggs();
  EXPECT_EQ(Bird(1, 1)->FEggSprite->FAnimStage, 2);
  EXPECT_EQ(Bird(2, 1)->FEggSprite->FAnimStage, 1);  // a walker heads there: it will crush the egg
  EXPECT_EQ(Bird(3, 1)->FAnimStage, 3);
  EXPECT_EQ(Player.LevelBirdsGenerated, 2);
  EXPECT_EQ(TaskRefreshes, 1);
}

TEST_F(TurnEndTest, ForcedTurnRunsOnlyWithoutAMovableBird) {
  Build({"1 1 1 1"}, {"12 0 0 0"});
  LevelData.GenerateBirdsCount = 2;
  ZeroRandom();
  ForceTurnIfNoFreeBirds();  // only a bound bird: the turn ends by itself
  int32_t eggs = 0;
  for (int32_t x = 2; x <= 4; ++x) eggs += Bird(x, 1)->FEgg ? 1 : 0;
  EXPECT_EQ(eggs, 2);
  // Hatching eggs (stage 2 and above) count as movable birds: no second forced turn.
  HatchEggs();
  ForceTurnIfNoFreeBirds();
  eggs = 0;
  for (int32_t x = 2; x <= 4; ++x) eggs += Bird(x, 1)->FEgg ? 1 : 0;
  EXPECT_EQ(eggs, 2);
}

TEST_F(TurnEndTest, ClearPercentRoundsHalvesToEven) {
  struct TCase {
    std::string Map, Objects;
    int32_t Expected;
  } cases[] = {
      {"1 1 1", "0 0 0", 100},
      {"1 1 1", "2 0 0", 67},
      {"1 1 1 1 1 1 1 1", "12 0 0 0 0 0 0 0", 88},  // 100 - round(12.5) = 100 - 12
      {"1 1 1 1 1 1 1 1", "2 2 2 0 0 0 0 0", 62},   // 100 - round(37.5) = 100 - 38
      {"1 1", "52 0", 50},                           // a full wall counts
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Map + " / " + c.Objects);
    TearDown();
    SetUp();
    Build({c.Map}, {c.Objects});
    EXPECT_EQ(GetClearPercent(), c.Expected);
  }
  TearDown();
  SetUp();
  EXPECT_EQ(GetClearPercent(), 0);  // no cells at all
}

TEST_F(TurnEndTest, TurnEndPlacesWallsFromBothRules) {
  Build({"1 1 1 1"}, {"0 0 0 0"});
  LevelData.Walls_1 = {100, 1, 5};
  LevelData.Walls_2 = {100, 1, 5};
  ZeroRandom();
  GenerateWalls();
  // First shuffle [1,2,3,4] -> [4,1,2,3]; the second one again -> [3,4,1,2].
  EXPECT_EQ(WallSpriteAt(4, 1)->FStrength, 1);
  EXPECT_EQ(WallSpriteAt(3, 1)->FStrength, 2);
  EXPECT_TRUE(WallSpriteAt(3, 1)->Small());
  EXPECT_EQ(CountWalls(3), 2);
  EXPECT_EQ(WallStrengthAt(3, 1), 0);  // small walls do not block yet
}

}  // namespace
}  // namespace orvane::testing
