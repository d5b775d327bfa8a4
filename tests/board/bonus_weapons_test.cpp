#include <gtest/gtest.h>

#include <map>

#include "bonus_test_support.h"
#include "board/level_flow.h"
#include "engine/effect_sprites.h"
#include "shell/profiles.h"
#include "shell/sound_service.h"

namespace orvane::testing {
namespace {

using BonusWeapons = BonusBoardTest;

// Ticks until nothing of the bonuses is in flight (or the limit), noting the tick each listed cell lost its
// bird.
std::map<int32_t, int32_t> RunAndNoteLosses(const std::vector<TCoord2>& cells, int32_t limit = 600) {
  std::map<int32_t, int32_t> lostAt;
  for (int32_t t = 1; t <= limit; ++t) {
    BoardTest::Tick();
    for (size_t i = 0; i < cells.size(); ++i) {
      if (!lostAt.contains(static_cast<int32_t>(i)) && !IsBirdAt(cells[i].x, cells[i].y)) lostAt[static_cast<int32_t>(i)] = t;
    }
  }
  return lostAt;
}

TEST_F(BonusWeapons, RocketsHitEveryObstacleInTurnAndFlyOverEmptyCells) {
  // Row 2: left of the fireworks a bird then a bound bird; right a bomb, a gap and a bird. The column
  // above and below is empty, so those two rockets go at once.
  Board({"........",
         "1A.f.b.2",
         "........"});
  ASSERT_TRUE(ActivateFireworks(4, 2));
  Tick(16);
  EXPECT_EQ(CountLive<TBonusWeaponSprite>(), 2);
  const auto lost = RunAndNoteLosses({TCoord2{1, 2}, TCoord2{8, 2}});
  ASSERT_TRUE(lost.contains(0));
  ASSERT_TRUE(lost.contains(1));
  // The bound bird was freed, not destroyed, and the rocket flew on to the bird behind it.
  EXPECT_TRUE(BirdShown(2, 2));
  EXPECT_FALSE(BirdSprites[2][2]->Bounded());
  // The rocket armed the bomb and flew on beyond it.
  EXPECT_FALSE(Bonus(6, 2)->Visible());
  EXPECT_EQ(Player.BonusesActivated, 2);
  EXPECT_EQ(SoundsOf(sfx_fireworks_target), 3);  // the bound bird is a target too
  EXPECT_EQ(CountLive<TBonusWeaponSprite>(), 0);
  EXPECT_EQ(Player.LevelScore,
            ScoreFireworksFired + ScoreBombFired + 2 * ScoreBirdDestroyed + ScoreBoundBirdFreed);
}

TEST_F(BonusWeapons, RocketsReachTheNearerBirdFirst) {
  Board({"...f",
         "....",
         "...3",
         "...4"});
  ASSERT_TRUE(ActivateFireworks(4, 1));
  const auto lost = RunAndNoteLosses({TCoord2{4, 3}, TCoord2{4, 4}}, 200);
  ASSERT_TRUE(lost.contains(0) && lost.contains(1));
  EXPECT_LT(lost.at(0), lost.at(1));
}

TEST_F(BonusWeapons, ChainLightningStrikesEveryBirdOfItsColourAndFreesBoundOnesOnce) {
  Board({"l.3....",
         ".......",
         "C...3..",
         "......2"});
  ASSERT_TRUE(ActivateChainLightning(1, 1, 3));
  Tick(400);
  EXPECT_FALSE(BirdShown(3, 1));
  EXPECT_FALSE(BirdShown(5, 3));
  ASSERT_TRUE(BirdShown(1, 3));
  EXPECT_FALSE(BirdSprites[1][3]->Bounded());
  EXPECT_TRUE(BirdShown(7, 4));
  EXPECT_EQ(CountLive<TLightningSprite>(), 0);
  EXPECT_EQ(Player.LevelScore, ScoreLightningFired + 2 * ScoreBirdDestroyed + ScoreBoundBirdFreed);
  // Burnt birds are counted by their fly-off, not as bomb burns.
  EXPECT_EQ(Player.BirdsWereBurned, 0);
}

TEST_F(BonusWeapons, ChainWithOneBirdOfTheColourStrikesOnce) {
  Board({"l..5",
         "...."});
  ASSERT_TRUE(ActivateChainLightning(1, 1, 5));
  Tick(16);
  EXPECT_EQ(CountLive<TLightningSprite>(), 1);
  Tick(16);
  EXPECT_FALSE(BirdShown(4, 1));
  Tick(60);
  EXPECT_EQ(CountLive<TLightningSprite>(), 0);
  EXPECT_EQ(Player.LevelScore, ScoreLightningFired + ScoreBirdDestroyed);
}

TEST_F(BonusWeapons, StrikeOnACellWhoseBirdChangedHitsNothingAndTakesItsBurnBack) {
  struct TCase {
    const char* What;
    void (*Change)(TBirdSprite&);
    bool StaysShown;
  };
  const TCase cases[] = {
      {"walked away", [](TBirdSprite& bird) { bird.SetVisible(false); }, false},
      {"another colour walked in", [](TBirdSprite& bird) { (void)bird.WriteKind(2); }, true},
      {"a small bound bird of the colour walked in",
       [](TBirdSprite& bird) {
         bird.FBounded = true;
         bird.FSmallBounded = true;
       },
       true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    Board({"l..5",
           "...."});
    Player.LevelScore = 0;
    BonusSounds.clear();
    ASSERT_TRUE(ActivateChainLightning(1, 1, 5));
    Tick(16);
    ASSERT_EQ(CountLive<TLightningSprite>(), 1);
    EXPECT_EQ(CountLive<TKilledBirdSprite>(), 1);
    // The cell changed while the bolt waited.
    TBirdSprite* bird = BirdSprites[4][1];
    c.Change(*bird);
    Tick(20);
    EXPECT_EQ(CountLive<TKilledBirdSprite>(), 0);
    EXPECT_EQ(Player.LevelScore, ScoreLightningFired);
    EXPECT_EQ(LevelBirdsMatchedOf(Player, 5), 0);
    EXPECT_EQ(bird->Visible(), c.StaysShown);
    EXPECT_EQ(SoundsOf(sfx_bird_unbound), 0) << "a small bound bird is never freed while small";
    EXPECT_EQ(bird->SmallBounded(), bird->Bounded());
    Tick(100);
    KillAllLightnings();
    KillKilledBirds();
    KillAllBonuses();
    ClearBirds();
    ClearLevelSprites();
    ClearBoardGrids();
    Tick();
  }
}

TEST_F(BonusWeapons, PaintRecoloursOtherBirdsAndMatchesOnceTheLastDropFinished) {
  Board({"p....",
         "..112",
         ".....",
         "..E.4"});
  ASSERT_TRUE(ActivatePaint(1, 1, 1));
  Tick(16);
  EXPECT_EQ(PaintDropsInFlight, 3);
  EXPECT_EQ(CountLive<TPaintDropSprite>(), 3);
  int32_t landedAt = 0;
  for (int32_t t = 1; t <= 300 && landedAt == 0; ++t) {
    Tick();
    if (BirdSprites[5][2]->Kind() == 1) landedAt = t;
  }
  ASSERT_GT(landedAt, 0);
  // Painted, but the group waits for the last drop's effect to fade.
  EXPECT_TRUE(BirdShown(5, 2));
  Tick(300);
  EXPECT_EQ(PaintDropsInFlight, 0);
  EXPECT_EQ(Player.BirdsPainted, 3);
  EXPECT_FALSE(BirdShown(3, 2));
  EXPECT_FALSE(BirdShown(5, 2));
  EXPECT_EQ(BirdSprites[5][4]->Kind(), 1);
  EXPECT_EQ(BirdSprites[5][4]->ImageName(), "Birds_idle_anim.image");
  // The bound bird keeps its chains and shows the bound picture of its new colour.
  EXPECT_TRUE(BirdSprites[3][4]->Bounded());
  EXPECT_EQ(BirdSprites[3][4]->Kind(), 1);
  EXPECT_EQ(BirdSprites[3][4]->ImageName(), BirdBoundedImage(1));
  EXPECT_EQ(Player.LevelScore, ScorePaintFired + 3 * ScoreBirdPainted + 3 * ScoreBirdDestroyed);
}

TEST_F(BonusWeapons, DropOnACellWhoseBirdWasReplacedPaintsOnlyABirdTheLaunchWouldTake) {
  Board({"p..2",
         "...."});
  ASSERT_TRUE(ActivatePaint(1, 1, 1));
  Tick(16);
  ASSERT_EQ(PaintDropsInFlight, 1);
  // A crow has taken the cell while the drop flew.
  ASSERT_TRUE(BirdSprites[4][1]->WriteKind(CrowKind));
  Tick(300);
  EXPECT_EQ(BirdSprites[4][1]->Kind(), CrowKind);
  EXPECT_EQ(Player.BirdsPainted, 0);
  EXPECT_EQ(PaintDropsInFlight, 0);
}

TEST_F(BonusWeapons, TeardownInMidFlightLeavesNothingAndRunsTwiceSafely) {
  Board({"f...1",
         ".....",
         "l.2.3",
         ".....",
         "p.4.5"});
  ASSERT_TRUE(ActivateFireworks(1, 1));
  ASSERT_TRUE(ActivateChainLightning(1, 3, 3));
  ASSERT_TRUE(ActivatePaint(1, 5, 2));
  ASSERT_TRUE(PickUpBonus(TCoord2{1, 1}) == false);
  Tick(18);
  ASSERT_GT(CountBonusWeapons(), 0);
  ASSERT_GT(PaintDropsInFlight, 0);
  ASSERT_GT(ParticleManager.SystemCount(), 0);
  const int32_t score = Player.LevelScore;
  for (int32_t pass = 0; pass < 2; ++pass) {
    KillAllBonusWeapons();
    KillAllLightnings();
    KillAllPaintDrops();
    KillAllMovedBonuses();
    KillAllBonuses();
    ResetBonusDrag();
  }
  EXPECT_EQ(PaintDropsInFlight, 0);
  EXPECT_EQ(CountBonusWeapons(), 0);
  EXPECT_EQ(Player.LevelScore, score);  // no search, no late hit
  KillKilledBirds();
  KillAllParticleFx();
  Tick(5);
  EXPECT_EQ(ParticleManager.SystemCount(), 0);
  EXPECT_EQ(PaintDropsInFlight, 0);
}

}  // namespace
}  // namespace orvane::testing
