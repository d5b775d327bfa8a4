// The match search run after every arrival, hatch and bonus change: cats caught by birds of one colour
// and groups of three or more touching pieces of one colour (bonuses join any group they touch). It only
// reports; destruction.h resolves what it found. Keeps no state between calls.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/coords.h"
#include "shell/level_data.h"

namespace orvane {

struct TBirdForDestroy {
  int32_t pX = 0;
  int32_t pY = 0;
  int32_t kind = 0;  // the group's colour, or the starting bonus's code for a group of bonuses
};

struct TBirdsMatchedGroups {
  bool WasChecked = false;
  std::vector<TBirdForDestroy> Group;  // in discovery order
};
using TBirdsGroups = std::vector<TBirdsMatchedGroups>;

struct TMatchedCat {
  int32_t pX = 0;
  int32_t pY = 0;
  int32_t kind = 0;
  std::array<TCoord2, 4> birds{{{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}}};  // birds 1..4 at [0..3]
};
using TMatchedCatsList = std::vector<TMatchedCat>;

struct TMatchResult {
  bool MatchWasDone = false;  // at least one group
  TBirdsGroups BirdsGroups;
  TMatchedCatsList Cats;
};

using TKindField = std::array<std::array<int32_t, LevelGridSize>, LevelGridSize>;  // [x][y]

// The smallest group that is destroyed.
inline constexpr int32_t MinGroupSize = 3;

// Clears Result and fills it; empty while the result panel is open.
void FindMatches(TMatchResult& Result);
// Per cell: a full-size bird's kind (bound birds too), a cat that is not dropping in (21..25), an idle
// bonus that joins matches (41..44); 0 elsewhere.
void BuildKindField(TKindField& field);
// The longest run of same-coloured birds around a cat, starting from the first direction that holds one;
// mode 0 counts only free birds, mode 1 bound ones too.
[[nodiscard]] std::vector<TCoord2> CollectCatNeighbours(TCoord2 cat, int32_t mode, const TKindField& field);
[[nodiscard]] bool CoordInArray(TCoord2 cell, const std::vector<TCoord2>& list);
// The birds a cat of `kind` needs around it (4, 3 or 2); 0 for no cat.
[[nodiscard]] int32_t BirdsToCatchCat(int32_t kind);

}  // namespace orvane
