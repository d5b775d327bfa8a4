#include <cmath>

#include "board/board_input.h"
#include "board/walkers.h"
#include "board_test_support.h"

namespace orvane::testing {
namespace {

using WalkersTest = BoardTest;

// Both counters outlive a single test, so a test that installs a counting hook sets its counter to
// 0 first.
int Arrivals = 0;
int TurnChecks = 0;

// The condition is checked before the first tick, so one that already holds gives 0. One that
// never holds gives the limit instead of a failure, so the caller has to compare the result or
// check the state afterwards.
int32_t TicksUntil(const std::function<bool()>& done, int32_t limit = 1000) {
  int32_t ticks = 0;
  while (!done() && ticks < limit) {
    BoardTest::Tick(1);
    ++ticks;
  }
  return ticks;
}

TEST_F(WalkersTest, WalkGoesCellByCellSnapsOntoWaypointsAndFillsTheTarget) {
  UseLocation(DefaultLocationXml());
  BuildFixture("level_build.xml");
  Arrivals = 0;
  BoardHooks.ResolveMatchesAfterWalk = [] { ++Arrivals; };
  const TCoords2Array path{{2, 4}, {2, 3}, {1, 3}};
  TMovedBirdSprite* walker = StartBirdMove(path, 3);
  ASSERT_NE(walker, nullptr);
  EXPECT_EQ(Player.LevelMoves, 1);
  EXPECT_FALSE(Bird(2, 4)->Visible());  // the bird has left its cell
  EXPECT_EQ(walker->ImageName(), "Birds_3_anim_move.image");
  // Starts at the cell sprite's corner less 10, heading up at 2 px per step of the path.
  EXPECT_FLOAT_EQ(walker->X(), Cell(2, 4)->X() - 10.0f);
  EXPECT_FLOAT_EQ(walker->Y(), Cell(2, 4)->Y() - 10.0f);
  EXPECT_FLOAT_EQ(walker->FSpeed, 4.0f);
  EXPECT_EQ(walker->FMoveDirection, md_Up);
  EXPECT_EQ(walker->AnimStart(), 0);
  EXPECT_EQ(walker->Z(), Bird(2, 3)->Z() + 3);  // not walking down
  const TCoord2 first{RoundEven(Cell(2, 3)->Center().x - 65.0f), RoundEven(Cell(2, 3)->Center().y - 65.0f)};
  EXPECT_EQ(walker->FTarget, first);

  Tick(1);
  EXPECT_NEAR(walker->X(), Cell(2, 4)->X() - 10.0f, 1e-3f);
  EXPECT_NEAR(walker->Y(), Cell(2, 4)->Y() - 14.0f, 1e-3f);

  // 58 px up at 4 px a tick: the distance stops falling on the 15th tick, which snaps onto the cell.
  EXPECT_EQ(1 + TicksUntil([&] { return walker->FPathIndex == 2; }), 15);
  EXPECT_FLOAT_EQ(walker->X(), static_cast<float>(first.x));
  EXPECT_FLOAT_EQ(walker->Y(), static_cast<float>(first.y));
  // The snap also starts the next leg: FPathIndex 2 is the cell now headed for, (1, 3), and
  // heading, first frame and depth already belong to that leg.
  EXPECT_EQ(walker->FMoveDirection, md_Left);
  EXPECT_EQ(walker->AnimStart(), 48);
  EXPECT_EQ(walker->Z(), Bird(1, 3)->Z() + 3);
  EXPECT_EQ(Arrivals, 0);

  // 62 px left: after 15 ticks 2 px short, the 16th leaves it 2 px past, so it snaps and arrives.
  EXPECT_EQ(TicksUntil([&] { return walker->Killed(); }), 16);
  EXPECT_EQ(Arrivals, 1);
  // Killed and isDead are separate states: on arrival the walker turns fully transparent and
  // counts as Killed, but it is not dead until its delay has run out.
  EXPECT_EQ(walker->Alpha(), 0);
  const TBirdSprite* target = Bird(1, 3);
  EXPECT_TRUE(target->Visible());
  EXPECT_EQ(target->Kind(), 3);
  EXPECT_EQ(target->ImageName(), "Birds_idle_anim.image");
  EXPECT_EQ(target->AnimStart(), 32);
  EXPECT_GE(target->PatternIndex(), 32);
  EXPECT_LE(target->PatternIndex(), 47);
  EXPECT_EQ(CountMovingBirds(), 0);

  // Removed 80 ticks after the arrival.
  Tick(79);
  EXPECT_FALSE(walker->isDead());
  Tick(2);
  EXPECT_TRUE(walker->isDead());
  EXPECT_EQ(Arrivals, 1);
}

// The questions asked for every cell (is it the end of a walk?) look only at the pieces in motion: a walker
// is one of them from its start until the engine frees it, dead or not, and leaves nothing behind.
TEST_F(WalkersTest, AWalkerIsInMotionFromItsStartUntilTheEngineFreesIt) {
  UseLocation(DefaultLocationXml());
  BuildFixture("level_build.xml");
  EXPECT_TRUE(MovingPieces().empty());
  TMovedBirdSprite* walker = StartBirdMove({{2, 4}, {2, 3}}, 3);
  ASSERT_NE(walker, nullptr);
  EXPECT_EQ(MovingPieces(), std::vector<TSprite*>{walker});
  EXPECT_EQ(CountMovingBirds(), 1);
  EXPECT_FALSE(IsCellNotTargeted(TCoord2{2, 3}));
  EXPECT_TRUE(IsCellNotTargeted(TCoord2{2, 4}));

  walker->Dead();
  EXPECT_EQ(MovingPieces().size(), 1u);  // still in the engine until the purge
  EXPECT_EQ(CountMovingBirds(), 1);      // counted until then, as the scene has it
  EXPECT_TRUE(IsCellNotTargeted(TCoord2{2, 3}));
  SceneEngine->Purge();
  EXPECT_TRUE(MovingPieces().empty());
  EXPECT_EQ(CountMovingBirds(), 0);
}

// Speed is 2 px a tick for each step of the path, capped at 12. Seven cells make 6 steps and reach
// 12 exactly; nine cells make 8 steps, which would give 16 without the cap.
TEST_F(WalkersTest, SpeedGrowsWithThePathUpToTwelve) {
  UseLocation(DefaultLocationXml());
  BuildFixture("level_build.xml");
  struct TCase {
    TCoords2Array path;
    float speed;
  };
  const TCase cases[] = {
      {{{1, 1}, {1, 2}}, 2.0f},
      {{{1, 1}, {1, 2}, {2, 2}}, 4.0f},
      {{{1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}, {6, 3}}, 12.0f},
      {{{1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}, {6, 3}, {6, 2}, {5, 2}}, 12.0f},
  };
  for (const TCase& c : cases) {
    const TMovedBirdSprite* walker = StartBirdMove(c.path, 1);
    ASSERT_NE(walker, nullptr);
    EXPECT_FLOAT_EQ(walker->FSpeed, c.speed) << c.path.size();
  }
  // No tick has run since the launches, so all four walkers are still under way.
  EXPECT_EQ(CountMovingBirds(), 4);
  KillMovedBirds();
  SceneEngine->Purge();
  EXPECT_EQ(CountMovingBirds(), 0);
}

// A null result does not mean that nothing happened: LevelMoves rises for the one-cell path, the
// hole and the empty path alike.
TEST_F(WalkersTest, AShortPathOrAMissingStartCellCountsTheMoveButStartsNoWalk) {
  UseLocation(DefaultLocationXml());
  BuildFixture("level_build.xml");
  EXPECT_EQ(StartBirdMove({{1, 1}}, 1), nullptr);
  EXPECT_EQ(StartBirdMove({{3, 2}, {4, 2}}, 1), nullptr);  // (3, 2) is a hole
  EXPECT_EQ(StartBirdMove({}, 1), nullptr);
  EXPECT_EQ(Player.LevelMoves, 3);
  EXPECT_EQ(CountMovingBirds(), 0);
}

TEST_F(WalkersTest, WaterCellsSinkAtWaypointsOnly) {
  UseLocation(DefaultLocationXml(lockind_Water_1));
  BuildFixture("level_build.xml");
  TMovedBirdSprite* walker = StartBirdMove({{2, 4}, {2, 3}, {1, 3}}, 3);
  ASSERT_NE(walker, nullptr);
  // FPathIndex changes in the tick that snaps the walker onto (2, 3), so the sink is read right as
  // the walker passes.
  TicksUntil([&] { return walker->FPathIndex == 2; });
  EXPECT_FLOAT_EQ(Cell(2, 3)->FAnimPosOffset.y, 5.0f);
  TicksUntil([&] { return walker->Killed(); });
  EXPECT_FLOAT_EQ(Cell(1, 3)->FAnimPosOffset.y, 0.0f);
}

TEST_F(WalkersTest, ExplosionFadeEndsThoughTheCountdownSkipsZero) {
  UseLocation(DefaultLocationXml());
  BuildFixture("level_build.xml");
  TurnChecks = 0;
  BoardHooks.ForceTurnIfNoFreeBirds = [] { ++TurnChecks; };
  TKilledBirdSprite* s = LaunchKilledBird(9, 2, 1, kbak_Explode, TPoint2{0, 0}, 100, 50.0f, 60.0f);
  ASSERT_NE(s, nullptr);
  // The crown is counted at launch for an exploding bird too, while the matched count rises only
  // for a kbak_Match launch.
  EXPECT_EQ(Player.CrownsKilled, 1);
  EXPECT_EQ(LevelBirdsMatchedOf(Player, 9), 0);
  // Centred on the picture: draw mode 1 puts the centre at the position.
  EXPECT_FLOAT_EQ(s->X(), 50.0f + 64.0f);
  EXPECT_FLOAT_EQ(s->Y(), 60.0f + 64.0f);
  EXPECT_FALSE(s->DoAnimate());
  Tick(10);
  EXPECT_EQ(s->FAnimStage, 13);
  EXPECT_TRUE(s->DoAnimate());
  Tick(35);
  EXPECT_EQ(s->FAnimStage, 14);
  // 255 - 10 k: 245 ... 5, then -5.
  Tick(25);
  EXPECT_EQ(s->FAnimStage, 14);
  EXPECT_EQ(s->Alpha(), 5);
  // The next step would give -5, so the fade has to end on zero or below; waiting for exactly 0
  // would never finish. Alpha reads 0, not the negative value.
  Tick(1);
  EXPECT_EQ(s->FAnimStage, 15);
  EXPECT_EQ(s->Alpha(), 0);
  EXPECT_FALSE(s->isDead());
  Tick(1);
  EXPECT_TRUE(s->isDead());
  EXPECT_EQ(TurnChecks, 1);
}

TEST_F(WalkersTest, BurntBirdsFlyOffUnlessTheyWereBound) {
  UseLocation(DefaultLocationXml());
  BuildFixture("level_build.xml");
  struct TCase {
    TKilledBirdAnimKind kind;
    int32_t flyOffs;
  };
  for (const TCase c : {TCase{kbak_BurnedByLightning, 1}, TCase{kbak_BurnedByLightningBounded, 0}}) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    // The matched count is compared with an absolute number, so the 1 left by the first case must
    // be cleared before the second expects 0.
    ResetProfilesState();
    const int32_t before = SceneEngine->Count();
    TKilledBirdSprite* s = LaunchKilledBird(3, 4, 4, c.kind, TPoint2{900, -200}, 50, 10.0f, 20.0f);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ImageName(), "Birds_3_anim_burn.image");
    Tick(50);
    EXPECT_EQ(s->FAnimStage, 23);
    Tick(1);
    EXPECT_EQ(s->FAnimStage, 24);
    // The burnt sprite itself is the 1; an unbound bird adds a second sprite of kind kbak_Match,
    // and that launch is what counts the bird as matched.
    EXPECT_EQ(SceneEngine->Count() - before, 1 + c.flyOffs);
    EXPECT_EQ(LevelBirdsMatchedOf(Player, 3), c.flyOffs);
    if (c.flyOffs == 1) {
      const auto* fly = dynamic_cast<TKilledBirdSprite*>(SceneEngine->Items(SceneEngine->Count() - 1));
      ASSERT_NE(fly, nullptr);
      EXPECT_EQ(fly->FAnimKind, kbak_Match);
      EXPECT_EQ(fly->Z(), 5000);
      EXPECT_EQ(fly->ImageName(), "Birds_3_anim_fly.image");
      // Launched from the burnt sprite's top-left corner, so its centre stays where the burn was.
      EXPECT_NEAR(fly->X(), s->X(), 0.1f);
      EXPECT_NEAR(fly->Y(), s->Y(), 0.1f);
    }
    EXPECT_EQ(TicksUntil([&] { return s->isDead(); }), 26);
    // The fly-off can still be in flight when the burnt sprite dies, so it is removed before the
    // next case.
    KillKilledBirds();
    SceneEngine->Purge();
  }
}

TEST_F(WalkersTest, FlyOffKeepsItsHeadingAndCountsTheBird) {
  UseLocation(DefaultLocationXml());
  BuildFixture("level_build.xml");
  std::vector<int32_t> awards;
  // The hook's lambda captures nothing and reaches the local list through this static pointer,
  // which is cleared at the end because the list dies with the test.
  static std::vector<int32_t>* seen = nullptr;
  seen = &awards;
  BoardHooks.CheckAward = [](int32_t index) { seen->push_back(index); };
  // The middle point of the curve halfway: a straight flight whose heading never changes.
  SetRandomSource([](int32_t n) { return n / 2; });
  TKilledBirdSprite* s = LaunchKilledBird(9, 2, 1, kbak_Match, TPoint2{1500, -300}, 100, 400.0f, 500.0f);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(LevelBirdsMatchedOf(Player, 9), 1);
  EXPECT_EQ(Player.CrownsKilled, 1);
  EXPECT_EQ(awards, std::vector<int32_t>{10});
  EXPECT_EQ(s->ImageName(), "Birds_Crow_fly.image");
  const float launchAngle = s->Angle();
  for (int32_t i = 0; i < 60; ++i) {
    Tick(1);
    // The picture's angle is (heading in 1/256 turns + 60) / 40, so a whole turn reads 6.4; a bird
    // turned about would be 3.2 off.
    const float off = std::fmod(std::fabs(s->Angle() - launchAngle), 6.4f);
    // Takes the shorter way round the turn: a difference of 6.35 is really 0.05.
    EXPECT_LT(std::min(off, 6.4f - off), 0.1f) << i;
  }
  const int32_t ticks = TicksUntil([&] { return s->isDead(); });
  // The bound lies below the 1000 tick limit of TicksUntil, so a bird that never dies fails here.
  EXPECT_LT(ticks, 400);
  EXPECT_NEAR(s->X(), 1500.0f, 0.01f);
  EXPECT_NEAR(s->Y(), -300.0f, 0.01f);
  seen = nullptr;
}

TEST_F(WalkersTest, TrailSpeedsByLocation) {
  EXPECT_FLOAT_EQ(TrailUpdateSpeed(1), 0.01f);
  EXPECT_FLOAT_EQ(TrailUpdateSpeed(3), 0.017f);
  EXPECT_FLOAT_EQ(TrailUpdateSpeed(9), 0.016f);
  EXPECT_FLOAT_EQ(TrailUpdateSpeed(0), 0.01f);
  EXPECT_FLOAT_EQ(TrailUpdateSpeed(13), 0.01f);
}

}  // namespace
}  // namespace orvane::testing
