/*
 * Plays turn ends on small drawn boards and checks how walking cats (kind 24) and jumping cats
 * (kind 25) pick a cell, travel and settle. A test lays out a board, calls AllCatsAct to start the
 * movements, then ticks the scene until they finish, because a cat in transit stands on no cell.
 * Fixed seeds make the random choice repeatable.
 */
#include "board/cat_actions.h"

#include "cat_test_support.h"

namespace orvane::testing {
namespace {

using CatActionsTest = CatBoardTest;

// Returns the first standing cat of the kind, or (-1,-1) when there is none, which is also the
// answer while that cat is between cells. Cells count from 1, so `size` must cover the board's
// longer side.
TCoord2 OnlyCatOf(int32_t kind, int32_t size) {
  for (int32_t x = 1; x <= size; ++x)
    for (int32_t y = 1; y <= size; ++y)
      if (IsCatAt(x, y) && CatSprites[x][y]->Kind() == kind) return TCoord2{x, y};
  return TCoord2{-1, -1};
}

struct TWalkCase {
  const char* name;
  std::vector<std::string> rows;  // the walking cat 'p' in the middle
  std::vector<TCoord2> allowed;   // where it may end up; empty: it stays
};

TEST_F(CatActionsTest, TheWalkingCatStepsOntoAFreeNeighbour) {
  // Only side neighbours count: in the first case all four corners are free, yet the cat stays.
  // From (2,2) the step right onto (3,2) agrees with '>' and goes against '<'.
  const std::vector<TWalkCase> cases = {
      {"boxed in by birds", {".1.", "2p3", ".4."}, {}},
      {"boxed in by holes and the edge", {"#p#", "#1#"}, {}},
      {"one way out", {".1.", "2p.", ".4."}, {{3, 2}}},
      {"an arrow pointing the way", {".1.", "2p>", ".4."}, {{3, 2}}},
      {"an arrow pointing against it", {".1.", "2p<", ".4."}, {}},
      {"no stepping onto another cat", {".1.", "2pm", ".4."}, {}},
      {"two ways out", {"...", "2p.", ".4."}, {{2, 1}, {3, 2}}},
  };
  for (const TWalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    Board(c.rows);
    const TCoord2 start = OnlyCatOf(24, 3);
    ASSERT_NE(start.x, -1);
    AllCatsAct();
    if (c.allowed.empty()) {
      EXPECT_EQ(CountMovingCats(), 0);
      EXPECT_TRUE(IsCatAt(start.x, start.y));
      continue;
    }
    EXPECT_EQ(CountMovingCats(), 1);
    EXPECT_FALSE(IsCatAt(start.x, start.y));
    // TickUntil gives up after 2000 ticks without failing; a walk that never ends shows up below
    // as (-1,-1), which no allowed list holds.
    TickUntil([] { return CountMovingCats() == 0; });
    const TCoord2 end = OnlyCatOf(24, 3);
    EXPECT_TRUE(CoordInArray(end, c.allowed)) << end.x << "," << end.y;
  }
}

TEST_F(CatActionsTest, TheWalkFollowsTheSeedAndCarriesTheEvent) {
  Board({".....", ".....", "..p..", ".....", "....."});
  Cat(3, 3)->FEvent_name = "event_drop_key";
  SeedRandom(7);
  AllCatsAct();
  TickUntil([] { return CountMovingCats() == 0; });
  const TCoord2 first = OnlyCatOf(24, 5);
  EXPECT_EQ(Cat(first.x, first.y)->Event_name(), "event_drop_key");
  EXPECT_EQ(CountCatsCarrying("event_drop_key"), 1);
  Board({".....", ".....", "..p..", ".....", "....."});
  SeedRandom(7);
  AllCatsAct();
  TickUntil([] { return CountMovingCats() == 0; });
  EXPECT_EQ(OnlyCatOf(24, 5), first);
}

TEST_F(CatActionsTest, AWalkingCatThatStepsBetweenBirdsIsCaughtAtOnce) {
  // The walker on (2,2) can only go up to (2,1), where the birds of colour 1 on (1,1) and (3,1)
  // catch it.
  Board({"1.1", "2p3", "#4#"});
  AllCatsAct();
  TickUntil([] { return CountMovingCats() == 0; });
  EXPECT_EQ(Player.LevelCatsMatched, 1);
  EXPECT_EQ(CountCats(), 0);
  EXPECT_EQ(CountKilledCats(), 1);
}

// The walker is marked dead at its arrival but lives on until the purge: the spawn that follows the
// catch in the same step must not count it as a cat still on the board.
TEST_F(CatActionsTest, TheCatchOnArrivalSpawnsWithoutCountingTheDeadWalker) {
  Board({"1.1..", "2p3..", "#4#.."});
  // The condition is a strict less-than: the drop passes as 0 < 1 and would fail as 1 < 1 if the
  // dead walker counted.
  LevelData.Cats = {Entry(1, TCoord2{5, 3}, "cond_less_then", 1)};
  AllCatsAct();
  TickUntil([] { return CountKilledCats() == 1; });
  ASSERT_EQ(Player.LevelCatsMatched, 1);
  EXPECT_EQ(CountMovingCats(), 0);
  EXPECT_TRUE(IsNewCatAt(5, 3));
  EXPECT_TRUE(LevelData.Cats[0].Droped);
}

TEST_F(CatActionsTest, CatsKeepOffTheCellOfAWalkingKey) {
  Board({"...", "1p3", ".4."});
  CatFakes.KeyTargets = {{2, 1}};
  AllCatsAct();
  EXPECT_EQ(CountMovingCats(), 0);
  // Nor does a jumper pick it, nor a random drop.
  Board({".......", ".......", ".......", ".......", "......."});
  TArrayOfCoord2 cells;
  // Board leaves CatFakes alone, so the target of the first half lasts until it is replaced here.
  CatFakes.KeyTargets = {{4, 3}};
  GetCatJumpCells(cells);
  EXPECT_FALSE(CoordInArray(TCoord2{4, 3}, cells));
  GetCatDropCells(cells);
  EXPECT_FALSE(CoordInArray(TCoord2{4, 3}, cells));
}

TEST_F(CatActionsTest, ACatStillDroppingInDoesNotAct) {
  Board({".....", ".....", ".....", ".....", "....."});
  LevelData.Cats = {Entry(4, TCoord2{3, 3}, "cond_start_level")};
  SpawnCats();
  TickUntil([&] { return Cat(3, 3)->DropStage() == CatDropFalling; });
  // A falling cat is already visible, so visibility does not tell that it may act; NewShadow has
  // to clear first.
  ASSERT_TRUE(Cat(3, 3)->Visible());
  AllCatsAct();
  EXPECT_EQ(CountMovingCats(), 0);
  TickUntil([&] { return !Cat(3, 3)->NewShadow(); });
  AllCatsAct();
  EXPECT_EQ(CountMovingCats(), 1);
}

TEST_F(CatActionsTest, TheJumpingCatJumpsEverySecondTurnAwayFromBirds) {
  Board({"q......", ".......", ".......", ".......", ".......", ".......", "......1"});
  AllCatsAct();
  EXPECT_EQ(CountMovingCats(), 0);  // the first turn end only counts
  AllCatsAct();
  ASSERT_EQ(CountMovingCats(), 1);
  EXPECT_FALSE(IsCatAt(1, 1));
  TJumpingCatSprite* jumper = nullptr;
  for (int32_t i = 0; i < SceneEngine->Count(); ++i)
    if (auto* j = dynamic_cast<TJumpingCatSprite*>(SceneEngine->Items(i))) jumper = j;
  ASSERT_NE(jumper, nullptr);
  const TCoord2 target = jumper->B;
  EXPECT_FALSE(HasCatNeighbour(target, 1));
  EXPECT_EQ(CountBoundNeighbours(target, false, true), 0);
  // Set-up, 26 crouch ticks and 51 flight ticks in single precision, then the landing tick.
  std::vector<int32_t> stageTicks;
  int32_t stage = jumper->FAnimStage;
  // Notes the tick of each stage change: if set-up ends on tick n, the flight starts on n + 26 and
  // ends on n + 77. The limit of 200 turns a stuck jump into a failed size check.
  for (int32_t t = 1; t <= 200 && !jumper->FDoKill; ++t) {
    Tick();
    if (jumper->FAnimStage != stage) {
      stage = jumper->FAnimStage;
      stageTicks.push_back(t);
    }
  }
  ASSERT_EQ(stageTicks.size(), 3u);
  EXPECT_EQ(stageTicks[1] - stageTicks[0], 26);
  EXPECT_EQ(stageTicks[2] - stageTicks[1], 51);
  EXPECT_TRUE(IsCatAt(target.x, target.y));
  EXPECT_EQ(Cat(target.x, target.y)->Kind(), 25);
  EXPECT_EQ(Cat(target.x, target.y)->AnimPlayMode(), pmForward);
  Tick();
  EXPECT_TRUE(jumper->isDead());  // no trail to wait for
  KillAllJumpingCats();           // already dead: nothing is killed twice
  AllCatsAct();
  EXPECT_EQ(CountMovingCats(), 0);  // waits two turn ends again
}

TEST_F(CatActionsTest, AJumperWithoutALandingCellTriesEveryTurn) {
  // The only empty cell, (2,2), touches both birds, so the cat has nowhere to land. Its count runs
  // on to 4 instead of restarting after the second turn.
  Board({"q1", "1."});
  for (int32_t i = 0; i < 4; ++i) AllCatsAct();
  EXPECT_EQ(CountMovingCats(), 0);
  EXPECT_EQ(Cat(1, 1)->FJumpTimerCount, 4);
}

}  // namespace
}  // namespace orvane::testing
