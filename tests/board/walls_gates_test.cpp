// Walls and gates over several turn ends: small walls that turn full, bonus hits with their points,
// the wall's pattern and place per walls kind, gate countdowns, closing gates and their pictures.
#include "board/walls_gates.h"

#include <gtest/gtest.h>

#include "turn_test_support.h"

namespace orvane::testing {
namespace {

// Build takes the map rows, then the object rows. In the map, 1 is a plain cell, 31 and 32 are
// open gates that toggle every 1 or 2 turn ends, and 42 is a closed gate with a period of 2. Among
// the objects, 51 and 52 are walls of strength 1 and 2, and small numbers such as 2 or 3 are
// birds.
class WallsGatesTest : public TurnBoardTest {};

TEST_F(WallsGatesTest, SmallWallGrowsPassableThenBlocksAfterTheNextTurnEnd) {
  Build({"1 1"}, {"2 0"});
  LevelData.Walls_1 = {100, 1, 3};
  SetRandomSource([](int32_t) { return 0; });
  EndTurn();
  TWallSprite* wall = WallSpriteAt(2, 1);
  ASSERT_NE(wall, nullptr);
  EXPECT_TRUE(wall->Visible());
  EXPECT_TRUE(wall->Small());
  EXPECT_EQ(wall->FAnimStage, 1);
  // A small wall is counted by CountWalls but has strength 0, so it does not block yet.
  EXPECT_EQ(WallStrengthAt(2, 1), 0);
  EXPECT_EQ(CountWalls(1), 1);
  Tick(40);  // 0.015 per tick: half size after 34 ticks
  EXPECT_EQ(wall->FAnimStage, 2);
  EXPECT_FLOAT_EQ(wall->ScaleX(), 0.5f);
  // The wall's picture stays centred while it grows: offset (W - W s) / 2.
  EXPECT_FLOAT_EQ(wall->FgrowOffset.x, 30.0f);

  // Strength becomes 1 in this call, while stage 3 is still growing the picture, so blocking does
  // not wait for the animation.
  RegrowWalls();
  EXPECT_FALSE(wall->Small());
  EXPECT_EQ(wall->FAnimStage, 3);
  EXPECT_EQ(WallStrengthAt(2, 1), 1);
  Tick(40);
  EXPECT_EQ(wall->FAnimStage, 0);
  EXPECT_FLOAT_EQ(wall->ScaleX(), 1.0f);
}

TEST_F(WallsGatesTest, SmallWallOnATargetedCellWaitsAndIsReplacedByTheWalker) {
  Build({"1 1"}, {"2 0"});
  PlaceSmallWall(2, 1, 2);
  // While the query claims the cell, RegrowWalls leaves the wall small, and so the cell stays
  // passable.
  BoardPieceQueries.IsTargetedByBonusOrKey = [](TCoord2 c) { return c == TCoord2{2, 1}; };
  RegrowWalls();
  EXPECT_TRUE(WallSpriteAt(2, 1)->Small());
  ASSERT_NE(BoardHooks.HideWallAt, nullptr);
  BoardHooks.HideWallAt(TCoord2{2, 1});
  EXPECT_FALSE(IsWallAt(2, 1));
  EXPECT_EQ(CountWalls(3), 0);
}

TEST_F(WallsGatesTest, HitsCrackThenBreakAWall) {
  Build({"1 1"}, {"52 0"});
  ASSERT_EQ(WallStrengthAt(1, 1), 2);
  HitWall(1, 1);
  EXPECT_EQ(Player.LevelScore, 35);
  EXPECT_EQ(WallStrengthAt(1, 1), 1);
  EXPECT_EQ(WallSpriteAt(1, 1)->PatternIndex(), 0);  // the cracked look
  EXPECT_EQ(Player.WallsDestroyed, 0);
  // Cracking gave 35 points and breaking gives 70, which makes 105. WallsDestroyed rises only on
  // the hit that breaks the wall.
  HitWall(1, 1);
  EXPECT_EQ(Player.LevelScore, 105);
  EXPECT_FALSE(IsWallAt(1, 1));
  EXPECT_EQ(Player.WallsDestroyed, 1);
  // Nothing is left to hit.
  HitWall(1, 1);
  // Neither a cell that never had a wall nor one off the board scores or fails.
  HitWall(2, 1);
  HitWall(-1, 40);
  EXPECT_EQ(Player.LevelScore, 105);
}

// Kind 0 draws pattern strength - 1 in every column. Kinds 1 and 2 draw 2 * (strength - 1), plus 1
// from column 9 on: strength 2 in column 9 gives 3. Their x offset also differs on that right
// half.
TEST_F(WallsGatesTest, PatternAndPlaceFollowTheWallsKindAndBoardHalf) {
  struct TCase {
    int32_t Kind, Column, Strength, Pattern;
    float Dx;
  } cases[] = {
      {0, 2, 1, 0, -3.0f}, {0, 9, 2, 1, -3.0f},  {1, 8, 1, 0, -3.0f}, {1, 9, 1, 1, 5.0f},
      {1, 9, 2, 3, 5.0f},  {2, 8, 2, 2, -3.0f},  {2, 9, 2, 3, 0.0f},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.Kind) + " column " + std::to_string(c.Column));
    // A fresh fixture for each case, since all cases run inside one test.
    TearDown();
    SetUp();
    UseLocation(DefaultLocationXml(0, 6, WallsXml(c.Kind)));
    std::string map, objects;
    for (int32_t x = 1; x <= 16; ++x) {
      map += "1 ";
      objects += x == c.Column ? (c.Strength == 1 ? "51 " : "52 ") : "0 ";
    }
    Build({map}, {objects});
    const TWallSprite* wall = WallSpriteAt(c.Column, 1);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->PatternIndex(), c.Pattern);
    EXPECT_FLOAT_EQ(wall->X(), Cell(c.Column, 1)->X() + c.Dx);
    EXPECT_FLOAT_EQ(wall->Y(), Cell(c.Column, 1)->Y() - 18.0f);
    EXPECT_EQ(wall->Z(), Cell(c.Column, 1)->Z() + 4);
  }
}

// Without a picture, wall code 52 creates no sprite, and placing or hitting a wall does nothing.
TEST_F(WallsGatesTest, NoWallsPictureMeansNoWallSprites) {
  UseLocation(DefaultLocationXml());
  Build({"1 1"}, {"52 0"});
  EXPECT_EQ(WallSpriteAt(1, 1), nullptr);
  EXPECT_EQ(WallStrengthAt(1, 1), 0);
  PlaceSmallWall(2, 1, 1);
  HitWall(1, 1);
  EXPECT_EQ(CountWalls(3), 0);
  EXPECT_EQ(Player.LevelScore, 0);
}

TEST_F(WallsGatesTest, GatesToggleOnTheirCountdowns) {
  Build({"31 32 42 1"}, {"0 0 0 0"});
  const TGateSprite* every = GateSpriteAt(1, 1);
  const TGateSprite* second = GateSpriteAt(2, 1);
  const TGateSprite* closed = GateSpriteAt(3, 1);
  ASSERT_TRUE(every && second && closed);
  // A plain cell still has a gate sprite, only hidden, so a non-null result does not prove there
  // is a gate.
  EXPECT_FALSE(GateSpriteAt(4, 1)->Visible());
  EXPECT_TRUE(every->Opened());
  EXPECT_FALSE(closed->Opened());
  EXPECT_EQ(closed->ImageName(), "gate_closed.image");
  EXPECT_EQ(closed->Z(), Cell(3, 1)->Z() + 4);
  EXPECT_TRUE(GateBlocksPathAt(3, 1));
  EXPECT_FALSE(GateBlocksPathAt(1, 1));

  // Opened state after each of four turn ends (the animation of each toggle is let run out).
  const bool expectEvery[] = {false, true, false, true};
  const bool expectSecond[] = {true, false, false, true};
  const bool expectClosed[] = {false, true, true, false};
  for (int32_t turn = 0; turn < 4; ++turn) {
    SCOPED_TRACE(turn);
    UpdateGates();
    EXPECT_EQ(every->Opened(), expectEvery[turn]);
    EXPECT_EQ(second->Opened(), expectSecond[turn]);
    EXPECT_EQ(closed->Opened(), expectClosed[turn]);
    Tick(60);
    EXPECT_FALSE(every->Animating());
  }
  // All three gates toggled in the fourth turn end, so each countdown is back at its full period.
  EXPECT_EQ(every->FProgress, 1);
  EXPECT_EQ(second->FProgress, 2);
}

TEST_F(WallsGatesTest, ClosingGateDestroysItsBirdAndEndsOnTheClosedPicture) {
  Build({"31 1"}, {"3 0"});
  TGateSprite* gate = GateSpriteAt(1, 1);
  ASSERT_TRUE(IsBirdAt(1, 1));
  UpdateGates();
  // Opened changes as soon as the animation starts, so IsGateClosedAt is already true while
  // GateBlocksPathAt waits for the animation to end.
  EXPECT_FALSE(gate->Opened());
  EXPECT_TRUE(gate->Animating());
  EXPECT_EQ(gate->ImageName(), "gate_anim.image");
  EXPECT_FALSE(IsBirdAt(1, 1));
  EXPECT_EQ(Player.LevelScore, 15);
  // While it moves the cell is passable, and the countdown shows "0" riding on the bar.
  EXPECT_FALSE(GateBlocksPathAt(1, 1));
  EXPECT_TRUE(IsGateClosedAt(1, 1));
  Tick(10);
  EXPECT_FLOAT_EQ(gate->CountdownLift(), gate->AnimPos() * 1.56f);
  Tick(40);
  EXPECT_FALSE(gate->Animating());
  EXPECT_EQ(gate->ImageName(), "gate_closed.image");
  EXPECT_TRUE(GateBlocksPathAt(1, 1));
  // The lift at rest matches the last of the 16 frames: 15 * 1.56 = 23.4.
  EXPECT_FLOAT_EQ(gate->CountdownLift(), 23.4f);
  // Opening again plays backwards and ends on the open picture.
  UpdateGates();
  EXPECT_FLOAT_EQ(gate->AnimPos(), 15.0f);
  Tick(50);
  EXPECT_TRUE(gate->Opened());
  EXPECT_EQ(gate->ImageName(), "gate_opened.image");
  EXPECT_EQ(gate->Z(), Cell(1, 1)->Z());
}

TEST_F(WallsGatesTest, TeardownLeavesNoWallOrGate) {
  Build({"31 1"}, {"0 52"});
  ASSERT_NE(WallSpriteAt(2, 1), nullptr);
  ClearWallsAndGates();
  EXPECT_EQ(WallSpriteAt(2, 1), nullptr);
  // After the teardown even the hidden gate sprites are gone, so IsGateAt has to cope with a null
  // sprite.
  EXPECT_EQ(GateSpriteAt(1, 1), nullptr);
  EXPECT_FALSE(IsGateAt(1, 1));
}

}  // namespace
}  // namespace orvane::testing
