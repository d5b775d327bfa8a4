/*
 * Sets off lying bonuses and checks what they do to the cells they reach. Each test draws a small
 * board as text, one string per row with x and y counted from 1, then fires a bonus by its own
 * call, through HitCell or through a found match. Arming happens inside the call, but a bomb's
 * blast comes ticks later, so the order of call, Tick and check matters. Results are read back
 * from the sprite grids, the Player counters and the recorded sounds.
 */
#include <gtest/gtest.h>

#include "bonus_test_support.h"
#include "board/match_search.h"
#include "shell/profiles.h"
#include "shell/sound_service.h"

namespace orvane::testing {
namespace {

using BonusActivation = BonusBoardTest;

// Of the eight cells around (2, 2), (3, 1) is empty and (1, 3) holds the bound bird, which leaves
// five birds and the crow: six burns and one freeing. The bird on (4, 4) is two cells away and
// shows where the ring ends.
TEST_F(BonusActivation, BombScoresAtOnceSwellsFifteenTicksThenBlastsItsEightNeighbours) {
  Board({"23.",
         "4b5",
         "Ac6",
         "...1"});
  ASSERT_TRUE(ActivateBomb(2, 2));
  EXPECT_EQ(Player.LevelScore, ScoreBombFired);
  EXPECT_EQ(Player.BonusesActivated, 1);
  EXPECT_EQ(Player.LevelBonusesUsed, 1);
  EXPECT_EQ(SoundsOf(sfx_bomba_exp, msg_StopLast), 1);
  EXPECT_EQ(SoundsOf(sfx_bomba_exp), 1);
  // Armed: no longer idle, so neither a second activation nor a match takes it.
  EXPECT_FALSE(IsBonusAt(2, 2));
  EXPECT_FALSE(ActivateBomb(2, 2));

  // The checks stand on both sides of the sixteenth tick, the one that hides the bomb and burns
  // the ring.
  Tick(15);
  EXPECT_TRUE(Bonus(2, 2)->Visible());
  EXPECT_GT(Bonus(2, 2)->ScaleX(), 1.5f);  // the last swell step: 1 + 1 / (0 + 1)
  EXPECT_TRUE(BirdShown(1, 1));
  Tick(1);
  EXPECT_FALSE(Bonus(2, 2)->Visible());
  // The hidden sprite stays in the grid for its cell, so status, scale and position must be back
  // at rest before it can show another bonus.
  EXPECT_EQ(Bonus(2, 2)->BonusStatus(), 0);
  EXPECT_FLOAT_EQ(Bonus(2, 2)->ScaleX(), 1.0f);
  EXPECT_FLOAT_EQ(Bonus(2, 2)->X(), Bonus(2, 2)->FStartPos.x);

  // Free birds and the crow burn; the bound bird is freed and stays; the bird outside the ring stays.
  for (const TCoord2 c : {TCoord2{1, 1}, TCoord2{2, 1}, TCoord2{1, 2}, TCoord2{3, 2}, TCoord2{2, 3}, TCoord2{3, 3}})
    EXPECT_FALSE(BirdShown(c.x, c.y)) << c.x << "," << c.y;
  EXPECT_TRUE(BirdShown(1, 3));
  EXPECT_FALSE(BirdSprites[1][3]->Bounded());
  EXPECT_TRUE(BirdShown(4, 4));
  EXPECT_EQ(Player.BirdsWereBurned, 6);
  EXPECT_EQ(SoundsOf(sfx_bomba_burn), 6);
  EXPECT_EQ(SoundsOf(sfx_bird_unbound), 1);
  EXPECT_EQ(Player.LevelScore, ScoreBombFired + 6 * ScoreBirdDestroyed + ScoreBoundBirdFreed);
}

// Five of the ring's eight cells have an x or y of 0 here, which leaves three to burn.
TEST_F(BonusActivation, BombAtTheBoardCornerIgnoresCellsBeyondTheEdge) {
  Board({"b1",
         "22"});
  ASSERT_TRUE(ActivateBomb(1, 1));
  Tick(16);
  EXPECT_FALSE(BirdShown(2, 1));
  EXPECT_FALSE(BirdShown(1, 2));
  EXPECT_FALSE(BirdShown(2, 2));
  EXPECT_EQ(Player.BirdsWereBurned, 3);
}

// The bird on (3, 1) is two cells from the first bomb and next to the second, so it must outlive
// the first blast. The second bomb is armed by that blast on tick 16 and takes sixteen ticks of
// its own.
TEST_F(BonusActivation, BombBlastArmsTheNextBombWhichFiresOnItsOwnTimer) {
  Board({"bb1",
         "..."});
  ASSERT_TRUE(ActivateBomb(1, 1));
  Tick(16);
  EXPECT_FALSE(Bonus(1, 1)->Visible());
  ASSERT_TRUE(Bonus(2, 1)->Visible());
  EXPECT_EQ(Bonus(2, 1)->BonusStatus(), BonusBombFiring);
  EXPECT_TRUE(BirdShown(3, 1));
  Tick(16);
  EXPECT_FALSE(Bonus(2, 1)->Visible());
  EXPECT_FALSE(BirdShown(3, 1));
  EXPECT_EQ(Player.BonusesActivated, 2);
  EXPECT_EQ(Player.LevelScore, 2 * ScoreBombFired + ScoreBirdDestroyed);
}

// A refused call must cost nothing: the counters and the score stay at 0 after all six.
TEST_F(BonusActivation, EachActivationTakesOnlyItsOwnCode) {
  Board({"bflph"});
  EXPECT_FALSE(ActivateFireworks(1, 1));
  EXPECT_FALSE(ActivateBomb(2, 1));
  EXPECT_FALSE(ActivatePaint(3, 1, 2));
  EXPECT_FALSE(ActivateChainLightning(4, 1, 2));
  EXPECT_FALSE(ActivateBomb(5, 1));
  EXPECT_FALSE(ActivateBomb(7, 1));  // empty cell
  EXPECT_EQ(Player.BonusesActivated, 0);
  EXPECT_EQ(Player.LevelScore, 0);
}

// A bonus joins the birds beside it: three 1s with the lightning and three 2s with the paint make
// two groups. The six birds score as destroyed, and each bonus takes the colour of its own group.
TEST_F(BonusActivation, MatchedBonusesFireWithTheGroupsColour) {
  Board({"111l",
         ".....",
         "2p22"});
  TMatchResult found;
  FindMatches(found);
  ASSERT_EQ(found.BirdsGroups.size(), 2u);
  DestroyMatchedGroups(found.BirdsGroups, 1, false);
  EXPECT_EQ(Bonus(4, 1)->BonusStatus(), BonusLightningFiring);
  EXPECT_EQ(Bonus(4, 1)->FMatchedBirdsKind, 1);
  EXPECT_EQ(Bonus(2, 3)->BonusStatus(), BonusPaintFiring);
  EXPECT_EQ(Bonus(2, 3)->FMatchedBirdsKind, 2);
  EXPECT_EQ(Player.LevelScore, ScoreLightningFired + ScorePaintFired + 6 * ScoreBirdDestroyed);
}

TEST_F(BonusActivation, GroupOfBonusesOnlyGivesPaintAndLightningABirdColour) {
  // Bomb, fireworks, paint and lightning touching no bird: the group records the first bonus's code, which
  // must never reach a bird as its colour.
  Board({"bplf",
         "....",
         "....",
         "....",
         ".1.....2",
         ".......",
         "..3.....4"});
  TMatchResult found;
  FindMatches(found);
  ASSERT_EQ(found.BirdsGroups.size(), 1u);
  EXPECT_FALSE(IsBirdColour(found.BirdsGroups[0].Group[0].kind));
  DestroyMatchedGroups(found.BirdsGroups, 1, false);
  const int32_t paint = Bonus(2, 1)->FMatchedBirdsKind;
  EXPECT_TRUE(IsBirdColour(paint));
  EXPECT_TRUE(IsBirdColour(Bonus(3, 1)->FMatchedBirdsKind));
  // Long enough for the paint drops to land and fade, so that the birds are judged in their final
  // colours.
  Tick(400);
  EXPECT_EQ(PaintDropsInFlight, 0);
  // A bonus code used as a colour would show up here as a bird kind that is no free bird code.
  for (int32_t x = 1; x <= 16; ++x)
    for (int32_t y = 1; y <= 16; ++y)
      if (BirdSprites[x][y] != nullptr && BirdSprites[x][y]->Visible()) {
        EXPECT_TRUE(IsFreeBirdCode(BirdSprites[x][y]->Kind())) << x << "," << y;
      }
  // The four birds have four different colours, so whatever colour the paint drew, at least three
  // of them differ from it.
  EXPECT_GT(Player.BirdsPainted, 0);
}

// No bird lies on this board, yet the hit lightning still has to end up with a valid bird colour.
TEST_F(BonusActivation, HitOnBonusesAndTheHamburger) {
  Board({"h.l.p"});
  HitCell(TCoord2{1, 1});
  EXPECT_TRUE(IsBonusAt(1, 1));  // the hamburger never fires
  HitCell(TCoord2{3, 1});
  EXPECT_EQ(Bonus(3, 1)->BonusStatus(), BonusLightningFiring);
  EXPECT_TRUE(IsBirdColour(Bonus(3, 1)->FMatchedBirdsKind));
  // The first two cells lie outside the 16 x 16 grid, so HitCell has to check its coordinates
  // before it looks anything up.
  HitCell(TCoord2{0, 1});
  HitCell(TCoord2{17, 5});
  HitCell(TCoord2{2, 1});  // empty
  EXPECT_EQ(Player.BonusesActivated, 1);
}

// HitCell is called directly and the bomb on (1, 1) never fires, so the single burn counted is the
// dragged bird's.
TEST_F(BonusActivation, BlastOnTheDraggedBirdBurnsItAndEndsTheDrag) {
  Board({"b1",
         "p."});
  DragedBird->AsssignBird(*BirdSprites[2][1]);
  DragedBird->SetVisible(true);
  ASSERT_TRUE(IsBirdDragged());
  HitCell(TCoord2{2, 1});
  EXPECT_FALSE(IsBirdDragged());
  EXPECT_FALSE(DragedBird->Visible());
  EXPECT_FALSE(BirdShown(2, 1));
  EXPECT_EQ(Player.BirdsWereBurned, 1);
}

TEST_F(BonusActivation, BlastOnTheDraggedBonusGivesItBackAndArmsIt) {
  Board({"b.p"});
  ASSERT_TRUE(PickUpBonus(TCoord2{3, 1}));
  ASSERT_EQ(DraggedBonusCell(), (TCoord2{3, 1}));
  HitCell(TCoord2{3, 1});
  // The cell (-1, -1) means that no bonus is held. The drag has to end before the bonus is armed,
  // or a firing piece would still hang on the pointer.
  EXPECT_EQ(DraggedBonusCell(), (TCoord2{-1, -1}));
  EXPECT_FALSE(DragedBonus->Visible());
  EXPECT_EQ(Bonus(3, 1)->Effect(), beNormal);
  EXPECT_EQ(Bonus(3, 1)->BonusStatus(), BonusPaintFiring);
}

}  // namespace
}  // namespace orvane::testing
