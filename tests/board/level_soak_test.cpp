// Whole levels played to their end by random moves through the mouse's entry points: press on a bird,
// a key or a bonus, drag, release over a cell, then run the level's own process step until walkers,
// keys, cats and fly-offs have settled. Each level starts through the level flow, so cats, keys,
// nestlings and the boss are there as in the game. The board is checked after every step, and a level
// must end (won or lost) without stalling; one that is still open at the move cap counts as such but
// has kept its board whole all along.
// ctest plays a few levels, among them levels with cats and with bonuses; ORV_LEVEL_SOAK_RUNS=200 plays
// many more.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>

#include "level_play_support.h"

namespace orvane::testing {
namespace {

class LevelSoakTest : public LevelPlayTest {
 public:
  static TCoord2 Pick(const std::vector<TCoord2>& cells) {
    return cells[static_cast<size_t>(Random(static_cast<int32_t>(cells.size())))];
  }

  // Plays the level to its end or to the move cap; a failed check stops the test.
  static void PlayLevel(int32_t index, int32_t moveLimit, TLevelRun& run) {
    ASSERT_NO_FATAL_FAILURE(BeginLevel(index));
    while (!LevelDecided() && run.Moves < moveLimit) {
      const TPieceChoices c = ReadPieceChoices();
      // A board on which nothing can move must have been decided by the turn end.
      ASSERT_FALSE((c.Birds.empty() && c.Keys.empty() && c.Bonuses.empty() && c.Hamburgers.empty()) ||
                   c.Free.empty())
          << "level " << index + 1 << " stalled after " << run.Moves << " moves";
      // Keys go to cages and hamburgers to the boss most of the time, so that levels are won as well
      // as lost; the rest of the moves are a random player's.
      TCoord2 from{}, to{};
      if (!c.Hamburgers.empty() && BossCatSprite != nullptr && Random(3) != 0) {
        from = Pick(c.Hamburgers);
        to = TCoord2{BossCatSprite->pX, BossCatSprite->pY};
      } else if (!c.Keys.empty() && (c.Birds.empty() || Random(3) != 0)) {
        from = Pick(c.Keys);
        to = !c.Cages.empty() && Random(4) != 0 ? Pick(c.Cages) : Pick(c.Free);
      } else if (!c.Bonuses.empty() && (c.Birds.empty() || Random(6) == 0)) {
        from = Pick(c.Bonuses);
        to = Pick(c.Free);
      } else if (!c.Birds.empty()) {
        from = Pick(c.Birds);
        to = Pick(c.Free);
      } else {
        from = Pick(c.Hamburgers);
        to = Pick(c.Free);
      }
      ASSERT_NO_FATAL_FAILURE(PlayMove(from, to, run));
    }
    ASSERT_NO_FATAL_FAILURE(FinishLevel(run));
  }
};

// The short run plays a few levels to their end under the sanitizers: the first level, one with bonuses on
// the board and a cat that hands one out, the boss level, and one where cats are caught and bonuses fire.
// ORV_LEVEL_SOAK_RUNS=n plays the first n levels of the list in order, wrapping round.
constexpr std::array<int32_t, 4> kQuickLevels{0, 10, 23, 45};

TEST_F(LevelSoakTest, RandomPlayEndsEveryLevelWithTheBoardWhole) {
  const char* env = std::getenv("ORV_LEVEL_SOAK_RUNS");
  const int32_t levelCount = static_cast<int32_t>(LevelsList.size());
  ASSERT_GT(levelCount, kQuickLevels.back());
  const int32_t runs = env != nullptr ? std::max(1, std::atoi(env)) : static_cast<int32_t>(kQuickLevels.size());
  int32_t won = 0, lost = 0, open = 0, moves = 0, cats = 0, bonuses = 0;
  for (int32_t i = 0; i < runs; ++i) {
    const int32_t index = env != nullptr ? i % levelCount : kQuickLevels[static_cast<size_t>(i)];
    // One seed per run of the list, so that a level replays the same in the short and the long run.
    SeedRandom(1000 + static_cast<uint32_t>(env != nullptr ? i : index));
    TLevelRun run;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_NO_FATAL_FAILURE(PlayLevel(index, 400, run)) << "run " << i;
    won += run.Outcome == lo_Won ? 1 : 0;
    lost += run.Outcome == lo_Lost ? 1 : 0;
    open += run.Outcome == lo_Open ? 1 : 0;
    moves += run.Moves;
    cats += run.CatsCaught;
    bonuses += run.BonusesFired;
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    std::printf("level %d: %s after %d moves, %d steps (%d refused), %d cats caught, %d bonuses fired, %lld ms\n",
                index + 1, OutcomeName(run.Outcome), run.Moves, run.Ticks, run.Refused, run.CatsCaught,
                run.BonusesFired, static_cast<long long>(ms));
    std::fflush(stdout);
    ASSERT_LT(run.Refused, run.Moves) << "run " << i << ": no press was ever taken";
    // The short run's levels are chosen to end; the long run may leave some open at the cap.
    if (env == nullptr) {
      EXPECT_NE(run.Outcome, lo_Open) << "level " << index + 1 << " still open after " << run.Moves << " moves";
    }
  }
  EXPECT_EQ(won + lost + open, runs);
  EXPECT_GT(won + lost, 0);
  // Cats and bonuses took part: a catch and a bonus fired somewhere on the way.
  if (env == nullptr) {
    EXPECT_GT(cats, 0);
    EXPECT_GT(bonuses, 0);
  }
  RecordProperty("won", won);
  RecordProperty("lost", lost);
  RecordProperty("open", open);
  RecordProperty("moves", moves);
}

}  // namespace
}  // namespace orvane::testing
