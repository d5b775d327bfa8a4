// Every shipped level can be won: a seeded bot plays each one through the mouse's entry points, with the
// tutorial off and a cap on its moves, and must reach the mission's win. The bot reads the board through
// the game's own routines (the kind field of the match search, the path field of the path search, the
// cat-catching rule, the free-drop test) and plays greedily: a key that can reach a cage goes there, a
// hamburger that can reach the boss feeds it, otherwise the move that catches the most valuable cat or
// makes the biggest match (bonuses included, so that they fire), and when nothing matches, the move that
// best prepares a catch or a match. A level it cannot win within its cap is a fault of the level or of
// the bot.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "board/board_grid.h"
#include "board/match_search.h"
#include "board/path_search.h"
#include "board/walls_gates.h"
#include "level_play_support.h"

namespace orvane::testing {
namespace {

// Enough for every shipped level; the bot wins most in far fewer.
constexpr int32_t kMoveCap = 150;

template <class T>
using TGrid = std::array<std::array<T, LevelGridSize>, LevelGridSize>;

TCoord2 Neighbour(TCoord2 c, int32_t k) {
  const TCoord2 step = BoardDirections[static_cast<size_t>(k)];
  return TCoord2{c.x + step.x, c.y + step.y};
}

template <class T>
T& At(TGrid<T>& grid, TCoord2 c) {
  return grid[static_cast<size_t>(c.x)][static_cast<size_t>(c.y)];
}
template <class T>
const T& At(const TGrid<T>& grid, TCoord2 c) {
  return grid[static_cast<size_t>(c.x)][static_cast<size_t>(c.y)];
}

bool IsJoiningBonusCode(int32_t value) { return value >= BombCode && value <= 49; }

struct TBotMove {
  TCoord2 From{-1, -1};
  TCoord2 To{-1, -1};
  int32_t Score = -1;
  const char* Why = "";
};

// One look at the board and the best move on it. Holds nothing between moves but its tie-break generator.
class TLevelBot {
 public:
  explicit TLevelBot(uint32_t seed) : FTieBreak(seed) {}

  TBotMove Choose() {
    ReadBoard();
    TBotMove best;
    // Progress on the mission comes first: a key for a cage, a hamburger for the boss.
    TCoord2 target{-1, -1};
    for (const TCoord2 key : FChoices.Keys) {
      if (DistanceToTarget(key, IsCage, target) >= 0) Offer(TBotMove{key, target, kMissionScore, "key to cage"}, best);
    }
    for (const TCoord2 food : FChoices.Hamburgers) {
      if (DistanceToTarget(food, IsBoss, target) >= 0)
        Offer(TBotMove{food, target, kMissionScore, "hamburger to boss"}, best);
    }
    if (best.Score >= kMissionScore) return best;
    for (const TCoord2 from : FChoices.Birds) Consider(from, At(FKinds, from), best);
    for (const TCoord2 from : FChoices.Bonuses) {
      if (IsBonusCode(At(FKinds, from))) Consider(from, At(FKinds, from), best);
    }
    // Nothing matches: a key or a hamburger that is walled in walks nearer to where it is wanted, if
    // that beats the best preparing move.
    if (best.Score < kMatchScore) {
      for (const TCoord2 key : FChoices.Keys) ConsiderApproach(key, IsCage, best);
      for (const TCoord2 food : FChoices.Hamburgers) ConsiderApproach(food, IsBoss, best);
    }
    // A board with nothing better still gets a move: a bird to any free cell it can reach.
    if (best.Score < 0) {
      for (const TCoord2 from : FChoices.Birds) {
        Reach(from);
        for (const TCoord2 to : FChoices.Free) {
          if (At(FReached, to) >= 0) Offer(TBotMove{from, to, 0, "any"}, best);
        }
      }
    }
    return best;
  }

  // A drop the game did not take (its own path search found no way) is not offered again until a move
  // has changed the board.
  void Refused(const TBotMove& move) { FRefused.push_back(move); }
  void MoveTaken() { FRefused.clear(); }

 private:
  static bool IsCage(TCoord2 c) { return IsNestlingAt(c.x, c.y); }
  static bool IsBoss(TCoord2 c) { return IsBossCell(c.x, c.y); }

  static constexpr int32_t kMissionScore = 100000;
  static constexpr int32_t kMatchScore = 1000;
  static constexpr int32_t kCarrierValue = 600;
  static constexpr int32_t kUnreached = -1;

  void ReadBoard() {
    BuildKindField(FKinds);
    BuildPathField(FPaths, TCoord2{-1, -1});
    FChoices = ReadPieceChoices();
    // The birds that take part in matches and catches; crows only stand in the way.
    for (auto& column : FCatcher) column.fill(0);
    std::erase_if(FChoices.Birds, [this](TCoord2 c) {
      const int32_t kind = BirdSprites[c.x][c.y]->Kind();
      if (!IsBirdColour(kind) || At(FKinds, c) != kind) return true;
      At(FCatcher, c) = kind;
      return false;
    });
  }

  // Breadth-first over the path field from `from` (the game's own blocking and arrow rules): the number of
  // steps to every cell a walk can end on, kUnreached elsewhere.
  void Reach(TCoord2 from) {
    for (auto& column : FReached) column.fill(kUnreached);
    std::vector<TCoord2> frontier{from}, next;
    At(FReached, from) = 0;
    for (int32_t wave = 1; !frontier.empty(); ++wave) {
      next.clear();
      for (const TCoord2 c : frontier) {
        for (int32_t k = 1; k <= 4; ++k) {
          const TCoord2 n = Neighbour(c, k);
          if (!InGrid(n.x, n.y) || At(FReached, n) != kUnreached) continue;
          const int32_t value = At(FPaths, n);
          if (value != PathFree && value != PathArrowCell(k)) continue;
          At(FReached, n) = wave;
          next.push_back(n);
        }
      }
      frontier.swap(next);
    }
  }

  // Steps from `from` to the nearest cell that `wanted` accepts (entered from a reached cell), -1 when none
  // is reachable; `to` is that cell.
  template <class Wanted>
  int32_t DistanceToTarget(TCoord2 from, Wanted wanted, TCoord2& to) {
    Reach(from);
    int32_t best = -1;
    for (int32_t x = BoardFirstCell; x <= BoardLastCell; ++x) {
      for (int32_t y = BoardFirstCell; y <= BoardLastCell; ++y) {
        const TCoord2 c{x, y};
        if (!wanted(c) || !IsCellNotTargeted(c)) continue;
        for (int32_t k = 1; k <= 4; ++k) {
          const int32_t d = At(FReached, Neighbour(c, k));
          if (d >= 0 && (best < 0 || d + 1 < best)) {
            best = d + 1;
            to = c;
          }
        }
      }
    }
    return best;
  }

  // How far `from` is from a cell that `wanted` accepts when birds are only in the way (each costs a few
  // steps) and walls, cats, cages and the boss block.
  template <class Wanted>
  void SoftDistances(Wanted wanted, TGrid<int32_t>& cost) {
    for (auto& column : cost) column.fill(1 << 20);
    std::vector<TCoord2> open;
    for (int32_t x = BoardFirstCell; x <= BoardLastCell; ++x) {
      for (int32_t y = BoardFirstCell; y <= BoardLastCell; ++y) {
        if (!wanted(TCoord2{x, y})) continue;
        At(cost, TCoord2{x, y}) = 0;
        open.push_back(TCoord2{x, y});
      }
    }
    // A small label-correcting pass: the board has at most 256 cells.
    while (!open.empty()) {
      const TCoord2 c = open.back();
      open.pop_back();
      for (int32_t k = 1; k <= 4; ++k) {
        const TCoord2 n = Neighbour(c, k);
        if (!InPlayArea(n)) continue;
        const int32_t value = At(FPaths, n);
        int32_t step = 1;
        if (value == PathBlocked) {
          const TBirdSprite* bird = BirdSprites[n.x][n.y];
          if (bird == nullptr || !bird->Visible() || bird->Bounded()) continue;
          step = 4;
        }
        if (At(cost, c) + step < At(cost, n)) {
          At(cost, n) = At(cost, c) + step;
          open.push_back(n);
        }
      }
    }
  }

  template <class Wanted>
  void ConsiderApproach(TCoord2 from, Wanted wanted, TBotMove& best) {
    TGrid<int32_t> cost;
    SoftDistances(wanted, cost);
    Reach(from);
    const int32_t now = At(cost, from);
    for (const TCoord2 to : FChoices.Free) {
      if (At(FReached, to) < 0) continue;
      const int32_t gain = now - At(cost, to);
      if (gain > 0) Offer(TBotMove{from, to, 60 + std::min(gain, 30), "piece nearer its target"}, best);
    }
  }

  void Offer(const TBotMove& move, TBotMove& best) {
    for (const TBotMove& refused : FRefused) {
      if (refused.From == move.From && refused.To == move.To) return;
    }
    if (move.Score > best.Score || (move.Score == best.Score && FTieBreak() % 2 == 0)) best = move;
  }

  // The catcher colour of `c` once the piece of `from` stands on `to`.
  int32_t CatcherAfter(TCoord2 c, TCoord2 from, TCoord2 to, int32_t kind) const {
    if (c == to) return IsBirdColour(kind) ? kind : 0;
    if (c == from || !InPlayArea(c)) return 0;
    return At(FCatcher, c);
  }

  // The cat-catching rule (the longest run of one colour around the cat, counted from the first side
  // that holds a bird) on the board after the move.
  int32_t CatchRun(TCoord2 cat, TCoord2 from, TCoord2 to, int32_t kind) const {
    int32_t best = 0;
    for (int32_t d = 1; d <= 4; ++d) {
      const int32_t colour = CatcherAfter(Neighbour(cat, d), from, to, kind);
      if (colour == 0) continue;
      int32_t run = 1;
      for (int32_t e = 1; e <= 4; ++e) {
        if (e != d && CatcherAfter(Neighbour(cat, e), from, to, kind) == colour) ++run;
      }
      best = std::max(best, run);
    }
    return best;
  }

  // The birds of colour `kind` beside the cat after the move, and now.
  int32_t CatRunOfColour(TCoord2 cat, TCoord2 from, TCoord2 to, int32_t kind) const {
    int32_t run = 0;
    for (int32_t e = 1; e <= 4; ++e) run += CatcherAfter(Neighbour(cat, e), from, to, kind) == kind ? 1 : 0;
    return run;
  }
  int32_t CatRunNow(TCoord2 cat, int32_t kind) const {
    int32_t run = 0;
    for (int32_t e = 1; e <= 4; ++e) {
      const TCoord2 n = Neighbour(cat, e);
      run += InPlayArea(n) && At(FCatcher, n) == kind ? 1 : 0;
    }
    return run;
  }

  // What catching the cat is worth beyond the match: a key or a hamburger most, another bonus less.
  static int32_t CatValue(TCoord2 cat) {
    const TCatSprite* sprite = CatSpriteAt(cat.x, cat.y);
    if (sprite == nullptr) return 0;
    if (sprite->Event_name() == "event_drop_key") return 3000;
    if (sprite->Event_name() == "event_drop_bonus") return sprite->Event_value() == 5 ? 3000 : kCarrierValue;
    return 300;
  }

  // The group the piece `value` would stand in on `to`: same-coloured birds and any bonus they touch,
  // bonuses carrying the flood on, as the match search floods. `colour` is the group's colour.
  int32_t GroupSize(TCoord2 from, TCoord2 to, int32_t value, int32_t colour, int32_t& bonuses) const {
    TGrid<uint8_t> seen{};
    std::vector<TCoord2> frontier{to};
    At(seen, to) = 1;
    At(seen, from) = 1;  // the piece has left it
    int32_t size = 1;
    bonuses = IsJoiningBonusCode(value) ? 1 : 0;
    while (!frontier.empty()) {
      const TCoord2 c = frontier.back();
      frontier.pop_back();
      for (int32_t k = 1; k <= 4; ++k) {
        const TCoord2 n = Neighbour(c, k);
        if (!InPlayArea(n) || At(seen, n) != 0) continue;
        const int32_t v = At(FKinds, n);
        const bool joins = IsBirdColour(colour) ? (v == colour || IsJoiningBonusCode(v)) : IsBonusCode(v);
        if (!joins) continue;
        At(seen, n) = 1;
        ++size;
        bonuses += IsJoiningBonusCode(v) ? 1 : 0;
        frontier.push_back(n);
      }
    }
    return size;
  }

  // The value of the piece on `from` (a bird's colour or a bonus code) moved to `to`.
  int32_t Rate(TCoord2 from, TCoord2 to, int32_t value) const {
    // Cats first, as the match search takes them first.
    int32_t catches = 0;
    int32_t preparing = 0;
    for (int32_t k = 1; k <= 4; ++k) {
      const TCoord2 cat = Neighbour(to, k);
      if (!InPlayArea(cat) || !IsCatCode(At(FKinds, cat))) continue;
      const int32_t need = BirdsToCatchCat(At(FKinds, cat));
      if (IsBirdColour(value) && CatchRun(cat, from, to, value) >= need) {
        // Two cats beside one cell may need the same birds: only the better catch is counted.
        catches = std::max(catches, kMatchScore + CatValue(cat));
      } else if (IsBirdColour(value)) {
        // A run of the bird's colour beside the cat that grew; a cat that carries something is worth
        // starting on with a single bird.
        const int32_t run = CatRunOfColour(cat, from, to, value);
        const int32_t worth = CatValue(cat);
        if ((run >= 2 || worth >= kCarrierValue) && run > CatRunNow(cat, value))
          preparing = std::max(preparing, 30 * run + worth * run / (10 * need));
      }
    }
    if (catches > 0) return catches;
    // Groups: a bird's own colour; a bonus joins the best-coloured group it touches, or bonuses alone.
    int32_t best = 0;
    std::array<int32_t, 7> colours{};
    if (IsBirdColour(value)) {
      colours[static_cast<size_t>(value)] = 1;
    } else {
      for (int32_t k = 1; k <= 4; ++k) {
        const TCoord2 n = Neighbour(to, k);
        if (InPlayArea(n) && n != from && IsBirdColour(At(FKinds, n))) colours[static_cast<size_t>(At(FKinds, n))] = 1;
      }
    }
    for (int32_t colour = 0; colour <= 6; ++colour) {
      if (colour > 0 && colours[static_cast<size_t>(colour)] == 0) continue;
      if (colour == 0 && IsBirdColour(value)) continue;
      int32_t bonuses = 0;
      const int32_t size = GroupSize(from, to, value, colour, bonuses);
      int32_t score = 0;
      if (size >= MinGroupSize) {
        score = kMatchScore + 20 * size + 150 * bonuses;
      } else if (size == 2 && IsBirdColour(value)) {
        score = 40;
      }
      best = std::max(best, score);
    }
    return std::max(best, preparing);
  }

  void Consider(TCoord2 from, int32_t value, TBotMove& best) {
    Reach(from);
    for (const TCoord2 to : FChoices.Free) {
      if (At(FReached, to) < 0) continue;
      // Only cells beside a bird, a bonus or a cat can make anything; the rest are rated by the fallback.
      bool near = false;
      for (int32_t k = 1; k <= 4 && !near; ++k) {
        const TCoord2 n = Neighbour(to, k);
        near = InPlayArea(n) && n != from && At(FKinds, n) != 0;
      }
      if (!near) continue;
      const int32_t score = Rate(from, to, value);
      if (score <= 0) continue;
      Offer(TBotMove{from, to, score, score >= kMatchScore ? "match" : "prepare"}, best);
    }
  }

  std::mt19937 FTieBreak;
  TKindField FKinds{};
  TPathField FPaths{};
  TGrid<int32_t> FCatcher{};
  TGrid<int32_t> FReached{};
  TPieceChoices FChoices;
  std::vector<TBotMove> FRefused;
};

// The board as text for a failure message, one row per line: '.' no cell, '_' free for a drop, 1-6 a free
// bird, b a bound one, c a crow, e an egg, K key, N caged nestling, C cat, W wall, G gate, X boss, H
// hamburger, o another bonus, '-' anything else.
std::string DescribeBoard() {
  std::string text;
  for (int32_t y = BoardFirstCell; y <= BoardLastCell; ++y) {
    for (int32_t x = BoardFirstCell; x <= BoardLastCell; ++x) {
      const TLevelSprite* cell = LevelSprites[x][y];
      const TBirdSprite* bird = BirdSprites[x][y];
      const TBonusSprite* bonus = BonusSpriteAt(x, y);
      char c = '-';
      if (cell == nullptr || !cell->Visible()) {
        c = '.';
      } else if (IsBossCell(x, y)) {
        c = 'X';
      } else if (IsNestlingAt(x, y)) {
        c = 'N';
      } else if (IsKeyAt(x, y)) {
        c = 'K';
      } else if (IsCatAt(x, y)) {
        c = 'C';
      } else if (GetWallStrength(x, y) > 0) {
        c = 'W';
      } else if (bonus != nullptr && bonus->Visible()) {
        c = BonusCodeType(bonus->FKind) == 2 ? 'H' : 'o';
      } else if (bird != nullptr && bird->Visible()) {
        c = bird->Bounded() ? 'b' : bird->Kind() == CrowKind ? 'c' : static_cast<char>('0' + bird->Kind());
      } else if (bird != nullptr && bird->Egg()) {
        c = 'e';
      } else if (IsCellFreeForDrop(x, y)) {
        c = '_';
      } else if (IsGateAt(x, y)) {
        c = 'G';
      }
      text += c;
    }
    text += '\n';
  }
  return text;
}

// The levels of the shipped list, read where the test registers its cases.
std::vector<int32_t> ShippedLevelIndices() {
  const std::filesystem::path list =
      std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "data" / "levels" / "Levels.xml";
  TLevelsList levels;
  std::vector<int32_t> indices;
  if (!LoadLevelsListFromMemory(ReadBytes(list), levels, nullptr)) return indices;
  for (size_t i = 0; i < levels.size(); ++i) indices.push_back(static_cast<int32_t>(i));
  return indices;
}

class LevelBotTest : public LevelPlayTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(LevelBotTest, BotWinsTheLevelWithinItsMoveCap) {
  const int32_t index = GetParam();
  ASSERT_LT(index, static_cast<int32_t>(LevelsList.size()));
  SeedRandom(7000 + static_cast<uint32_t>(index));
  TLevelBot bot(static_cast<uint32_t>(index) + 1);
  TLevelRun run;
  int32_t refused = 0;  // drops that started no walk
  // ORV_LEVEL_BOT_TRACE=1 prints every move with the board it was chosen on.
  const bool trace = std::getenv("ORV_LEVEL_BOT_TRACE") != nullptr;
  const auto start = std::chrono::steady_clock::now();
  ASSERT_NO_FATAL_FAILURE(BeginLevel(index));
  while (!LevelDecided() && run.Moves < kMoveCap) {
    const TBotMove move = bot.Choose();
    ASSERT_GE(move.Score, 0) << "level " << index + 1 << ": no move left after " << run.Moves << " moves\n"
                             << DescribeBoard();
    if (trace) {
      std::printf("move %d: %s (%d,%d) -> (%d,%d), score %d\n%s", run.Moves + 1, move.Why, move.From.x, move.From.y,
                  move.To.x, move.To.y, move.Score, DescribeBoard().c_str());
    }
    const int32_t movesBefore = Player.LevelMoves;
    ASSERT_NO_FATAL_FAILURE(PlayMove(move.From, move.To, run));
    if (Player.LevelMoves == movesBefore) {
      bot.Refused(move);
      ++refused;
    } else {
      bot.MoveTaken();
    }
  }
  ASSERT_NO_FATAL_FAILURE(FinishLevel(run));
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  std::printf("level %d: %s after %d moves (%d presses, %d drops not taken), %d steps, %lld ms, %.0f us per step\n",
              index + 1, OutcomeName(run.Outcome), run.Moves, run.Refused, refused, run.Ticks,
              static_cast<long long>(ms), MicrosecondsPerStep());
  RecordProperty("moves", run.Moves);
  EXPECT_EQ(run.Outcome, lo_Won) << "level " << index + 1 << " after " << run.Moves << " moves\n" << DescribeBoard();
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelBotTest, ::testing::ValuesIn(ShippedLevelIndices()),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                           char name[24];
                           std::snprintf(name, sizeof name, "level_%02d", info.param + 1);
                           return std::string(name);
                         });

// The cases above are the list's entries: a list that cannot be read gives none, which fails here.
TEST(LevelBotList, EveryShippedLevelHasACase) { EXPECT_FALSE(ShippedLevelIndices().empty()); }

}  // namespace
}  // namespace orvane::testing
