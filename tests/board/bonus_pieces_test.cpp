/*
 * Follows a bonus as a board piece: its creation with the level, its idle effect, being dragged,
 * walking to another cell, landing and teardown. Every cell owns one bonus sprite that is hidden
 * or shown, so a walk hides the sprite at the start, sends a separate walker, and shows the sprite
 * of the last cell on arrival. Effects are counted through the shared ParticleManager, which is
 * how a leaked or doubled one is noticed. Tests that build several boards must clear bonuses,
 * birds, cells and grids in between.
 */
#include <gtest/gtest.h>

#include "bonus_test_support.h"
#include "shell/input_routing.h"
#include "shell/profiles.h"
#include "shell/sound_service.h"

namespace orvane::testing {
namespace {

using BonusPieces = BonusBoardTest;

// A dot is a cell without a piece and still gets a sprite, hidden and set to the bomb code. A hash
// is no cell at all, so its grid entry stays null and must be tested before use.
TEST_F(BonusPieces, EveryCellGetsABonusSpriteVisibleOnlyWhereTheLevelPutsOne) {
  Board({"bflph", "1.#.."});
  for (int32_t x = 1; x <= 5; ++x) {
    ASSERT_NE(Bonus(x, 1), nullptr);
    EXPECT_TRUE(IsBonusAt(x, 1));
    EXPECT_EQ(Bonus(x, 1)->Kind(), 40 + x);
    EXPECT_EQ(Bonus(x, 1)->ImageName(), BonusPicture(x));
    EXPECT_EQ(Bonus(x, 1)->Z(), Cell(x, 1)->Z() + 3);
  }
  EXPECT_EQ(Bonus(3, 2), nullptr);  // no cell
  ASSERT_NE(Bonus(2, 2), nullptr);
  EXPECT_FALSE(Bonus(2, 2)->Visible());
  EXPECT_EQ(Bonus(2, 2)->Kind(), BombCode);
  // Top-left 65 left of and 93 above the cell's centre, plus the code's offset.
  EXPECT_FLOAT_EQ(Bonus(2, 1)->X(), Cell(2, 1)->Center().x - 65.0f);
  // The offset of the fireworks is 0 across and 18 down, which puts the top edge 75 above the
  // centre.
  EXPECT_FLOAT_EQ(Bonus(2, 1)->Y(), Cell(2, 1)->Center().y + 18.0f - 93.0f);
  // Codes 41 to 44 are of type 1, the hamburger's 45 is of type 2, and anything else, a bird
  // colour included, gives 0.
  EXPECT_EQ(BonusCodeType(41), 1);
  EXPECT_EQ(BonusCodeType(44), 1);
  EXPECT_EQ(BonusCodeType(45), 2);
  EXPECT_EQ(BonusCodeType(46), 0);
  EXPECT_EQ(BonusCodeType(1), 0);
  // The idle effects run for the bomb, fireworks and lightning only.
  EXPECT_NE(Bonus(1, 1)->FFx1, nullptr);
  EXPECT_NE(Bonus(3, 1)->FFx1, nullptr);
  EXPECT_EQ(Bonus(4, 1)->FFx1, nullptr);
  EXPECT_EQ(Bonus(5, 1)->FFx1, nullptr);
}

// A frame number outside 0 to 15 must still get an answer: 40 gives the same 77 as the last frame,
// 15.
TEST_F(BonusPieces, BombFuseOffsetIsReadInsideTheSixteenFrames) {
  EXPECT_FLOAT_EQ(BombFuseOffset(-1).x, 100.0f);
  EXPECT_FLOAT_EQ(BombFuseOffset(-1).y, 84.0f);
  EXPECT_FLOAT_EQ(BombFuseOffset(7).x, 104.0f);
  EXPECT_FLOAT_EQ(BombFuseOffset(15).y, 77.0f);
  EXPECT_FLOAT_EQ(BombFuseOffset(40).y, 77.0f);
}

// StopFx leaves the effect alive to fade out, so FFx1 is still set afterwards. The next bonus on
// the cell must kill it first, or the pointer would be overwritten and the old system left
// running.
TEST_F(BonusPieces, StartingAnEffectKillsAStoppedOneOfAnyCode) {
  Board({"b.", ".."});
  TBonusSprite* bomb = Bonus(1, 1);
  bomb->StopFx();
  ASSERT_NE(bomb->FFx1, nullptr);
  const int32_t before = ParticleManager.SystemCount();
  // A paint lands where the bomb's sparks still live.
  PlaceBonus(TCoord2{1, 1}, PaintCode, pmForward);
  EXPECT_EQ(bomb->FFx1, nullptr);
  EXPECT_FALSE(bomb->FFxStoped);
  // One fewer, not the same number: the old effect is gone and the paint starts none.
  EXPECT_EQ(ParticleManager.SystemCount(), before - 1);

  // The dragged bonus takes its effect anew for every bonus it is given and keeps no earlier one.
  KillAllBonuses();
  ClearBirds();
  ClearLevelSprites();
  ClearBoardGrids();
  Board({"f.", ".."});
  // Already counts the effect of the fireworks lying on the board, so the dragged copy may add
  // exactly one however often it is assigned or started.
  const int32_t idle = ParticleManager.SystemCount();
  DragedBonus->AsssignBonus(*Bonus(1, 1));
  ASSERT_NE(DragedBonus->FFx1, nullptr);
  DragedBonus->AsssignBonus(*Bonus(1, 1));
  DragedBonus->StartFx();
  EXPECT_EQ(ParticleManager.SystemCount(), idle + 1);
  DragedBonus->Hide();
  EXPECT_EQ(DragedBonus->FFx1, nullptr);
  EXPECT_EQ(ParticleManager.SystemCount(), idle);
}

TEST_F(BonusPieces, PickUpShowsTheGhostAndCancelGivesItBack) {
  Board({"l.", ".."});
  ASSERT_TRUE(PickUpBonus(TCoord2{1, 1}));
  EXPECT_TRUE(IsBonusDragged());
  // The drag works with kinds 1 to 4, not with codes: the lightning's code 43 becomes 3.
  EXPECT_EQ(DragedBonus->FKind, 3);
  EXPECT_TRUE(DragedBonus->Visible());
  EXPECT_EQ(Bonus(1, 1)->Effect(), beAdd);
  // The cell's own effect only stops while the bonus is held, and the dragged copy carries one of
  // its own. Cancelling has to reverse both.
  EXPECT_TRUE(Bonus(1, 1)->FFxStoped);
  EXPECT_EQ(SoundsOf(sfx_lightning_pick), 1);
  // The loop is the last sound recorded, so it starts after the pick-up sound.
  EXPECT_EQ(BonusSounds.back().Index, sfx_lightning_loop);
  EXPECT_TRUE(BonusSounds.back().Loop);
  EXPECT_EQ(BoardPieceQueries.DraggedBonusKind(), 3);
  EXPECT_FALSE(PickUpBonus(TCoord2{1, 1}));  // one drag at a time
  CancelBonusDrag();
  EXPECT_FALSE(IsBonusDragged());
  EXPECT_FALSE(DragedBonus->Visible());
  EXPECT_EQ(DragedBonus->FFx1, nullptr);
  EXPECT_EQ(Bonus(1, 1)->Effect(), beNormal);
  EXPECT_FALSE(Bonus(1, 1)->FFxStoped);
  EXPECT_NE(Bonus(1, 1)->FFx1, nullptr);
}

TEST_F(BonusPieces, NoPickUpOfAFiringBonus) {
  Board({"b.", ".."});
  ASSERT_TRUE(ActivateBomb(1, 1));
  EXPECT_FALSE(PickUpBonus(TCoord2{1, 1}));
  EXPECT_EQ(BoardPieceQueries.BonusStatusAt(1, 1), BonusBombFiring);
  // A match code of 0 keeps the armed bomb out of any group.
  EXPECT_EQ(BoardPieceQueries.BonusMatchCode(1, 1), 0);
}

// One walk and what it should give. Length counts steps, so the path has one cell more. The speed
// is 2 per step up to 12 and the pitch 0.4 plus 0.1 per step up to 1.0: three steps give 6 and
// 0.7, while six and eight steps both give 12 and 1.0.
struct TWalkCase {
  int32_t Length;
  float Speed;
  float Pitch;
};

TEST_F(BonusPieces, WalkSpeedAndSoundPitchFollowThePathLength) {
  for (const TWalkCase c : {TWalkCase{1, 2.0f, 0.5f}, TWalkCase{3, 6.0f, 0.7f}, TWalkCase{6, 12.0f, 1.0f},
                            TWalkCase{8, 12.0f, 1.0f}}) {
    SCOPED_TRACE(c.Length);
    Board({"f........"});
    BonusSounds.clear();
    // Player is carried from case to case, so the move is checked as a difference.
    const int32_t moves = Player.LevelMoves;
    TCoords2Array path;
    for (int32_t x = 1; x <= c.Length + 1; ++x) path.push_back(TCoord2{x, 1});
    TMovedBonusSprite* walker = StartBonusMove(path, 2);
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(Player.LevelMoves, moves + 1);
    EXPECT_FLOAT_EQ(walker->FSpeed, c.Speed);
    ASSERT_FALSE(BonusSounds.empty());
    EXPECT_EQ(BonusSounds.back().Index, sfx_object_move);
    EXPECT_NEAR(BonusSounds.back().Speed, c.Pitch, 1e-6);
    // The cell's sprite hides as soon as the walker exists, or the bonus would be drawn twice.
    EXPECT_FALSE(Bonus(1, 1)->Visible());
    // The last cell is reserved for the whole walk, to keep other pieces from choosing it.
    EXPECT_TRUE(IsTargetedByBonus(path.back()));
    // Cats and turn ends ask the board, which must hear of the bonus's walk too.
    EXPECT_TRUE(BoardPieceQueries.IsTargetedByBonusOrKey(path.back()));
    EXPECT_EQ(CountMovingBonuses(), 1);
    Tick(200);
    EXPECT_EQ(CountMovingBonuses(), 0);
    EXPECT_TRUE(IsBonusAt(c.Length + 1, 1));
    EXPECT_EQ(Bonus(c.Length + 1, 1)->Kind(), FireworksCode);
    // The landed bonus rests exactly at its start position, the place it returns to after moving
    // or swelling.
    EXPECT_FLOAT_EQ(Bonus(c.Length + 1, 1)->FStartPos.x, Bonus(c.Length + 1, 1)->X());
    KillAllMovedBonuses();
    KillAllBonuses();
    ClearBirds();
    ClearLevelSprites();
    ClearBoardGrids();
    Tick();
  }
}

TEST_F(BonusPieces, AWalkOfFewerThanTwoCellsCountsTheMoveOnly) {
  Board({"b."});
  EXPECT_EQ(StartBonusMove(TCoords2Array{TCoord2{1, 1}}, 1), nullptr);
  EXPECT_EQ(Player.LevelMoves, 1);
  EXPECT_TRUE(IsBonusAt(1, 1));
}

TEST_F(BonusPieces, LandingReplacesASmallBoundBirdAndMatchesAsAMove) {
  Board({"b.A", "..."});
  TBirdSprite* small = BirdSprites[3][1];
  // Set by hand, as the board text only gives a full bound bird.
  small->FSmallBounded = true;
  ASSERT_NE(StartBonusMove(TCoords2Array{TCoord2{1, 1}, TCoord2{2, 1}, TCoord2{3, 1}}, 1), nullptr);
  Tick(120);
  EXPECT_TRUE(IsBonusAt(3, 1));
  EXPECT_FALSE(small->Visible());
  // Both flags are cleared along with the picture, or the next bird shown on this cell would
  // inherit the chains.
  EXPECT_FALSE(small->Bounded());
  EXPECT_FALSE(small->SmallBounded());
}

// On (2, 1) the paint touches the 1s on (3, 1) and (4, 1): one bonus and two birds are enough for
// a group.
TEST_F(BonusPieces, WalkerIntoAGroupFiresOnArrival) {
  Board({"p.11", "...."});
  ASSERT_NE(StartBonusMove(TCoords2Array{TCoord2{1, 1}, TCoord2{2, 1}}, 4), nullptr);
  Tick(60);
  EXPECT_EQ(Player.BonusesActivated, 1);
  EXPECT_EQ(Player.LevelBirdsAnyCombo, 1);  // destroyed as a move
}

TEST_F(BonusPieces, CountsOfCodeSeeLyingBonusesButNotWalkers) {
  Board({"bbp", "..."});
  EXPECT_EQ(CountBonusesOfCode(BombCode, false), 2);
  EXPECT_EQ(CountBonusesOfCode(PaintCode, true), 1);
  ASSERT_NE(StartBonusMove(TCoords2Array{TCoord2{1, 1}, TCoord2{1, 2}}, 1), nullptr);
  EXPECT_EQ(CountBonusesOfCode(BombCode, false), 1);
  // ShowBonusAt takes the kind, 1, where the count takes the code, BombCode.
  ShowBonusAt(TCoord2{3, 2}, 1);
  EXPECT_EQ(CountBonusesOfCode(BombCode, false), 2);
  EXPECT_EQ(Bonus(3, 2)->AnimPlayMode(), pmPingPong);
}

// Effects live in three places here: on the lying bonuses, on the dragged copy and on the walker.
TEST_F(BonusPieces, TeardownKillsEveryEffectAndEmptiesTheGrid) {
  Board({"bfl", "..."});
  ASSERT_TRUE(PickUpBonus(TCoord2{2, 1}));
  ASSERT_NE(StartBonusMove(TCoords2Array{TCoord2{1, 1}, TCoord2{1, 2}}, 1), nullptr);
  ASSERT_GT(ParticleManager.SystemCount(), 0);
  KillAllMovedBonuses();
  KillAllBonuses();
  ResetBonusDrag();
  // The second round runs on an empty grid and has to be harmless.
  KillAllMovedBonuses();
  KillAllBonuses();
  EXPECT_EQ(ParticleManager.SystemCount(), 0);
  EXPECT_EQ(CountMovingBonuses(), 0);
  for (const auto& column : BonusSprites)
    for (const TBonusSprite* bonus : column) EXPECT_EQ(bonus, nullptr);
  // The scene must still move once the pieces are gone.
  Tick(2);
}

}  // namespace
}  // namespace orvane::testing
