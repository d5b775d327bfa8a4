// The shortest free path between two board cells: a breadth-first wave over a field of integers that
// honours one-way arrow cells, and a trace-back from the target that prefers straight runs. Keeps no
// state between calls; the pieces other modules own are asked through BoardPieceQueries.
#pragma once
#include <array>
#include <cstdint>

#include "engine/coords.h"
#include "shell/level_data.h"

namespace orvane {

struct TAlgPathResult {
  bool PathWasFind = false;
  TCoords2Array Path;  // start cell first, target last; empty when no path
};

using TPathField = std::array<std::array<int32_t, LevelGridSize>, LevelGridSize>;  // [x][y]

// Values of the path field.
inline constexpr int32_t PathFree = -1;
inline constexpr int32_t PathBlocked = 777;
inline constexpr int32_t PathTarget = -999;
// -1000 - k: a free arrow cell entered only by a step in direction k; -1100 - k: the target on one.
[[nodiscard]] constexpr int32_t PathArrowCell(int32_t k) { return -1000 - k; }
[[nodiscard]] constexpr int32_t PathArrowTarget(int32_t k) { return -1100 - k; }
// A frontier is a set of distinct playable cells, so one pass never holds more than these.
inline constexpr int32_t PathMaxFrontier = 16 * 16;
// One pass per wave; more waves than this cannot happen on a 16 x 16 board.
inline constexpr int32_t PathMaxPasses = 291;

// What path search, match search and board input need to know about the pieces other modules own
// (cats, nestlings, bonuses, keys, walls, gates, the boss). Each entry is filled by its piece module;
// an entry not filled answers "nothing there". All take a playable cell.
struct TBoardPieceQueries {
  bool (*IsCatAt)(int32_t x, int32_t y) = nullptr;               // a visible cat
  int32_t (*CatMatchKind)(int32_t x, int32_t y) = nullptr;       // 21..25: a visible cat not dropping in; else 0
  bool (*IsCagedNestlingAt)(int32_t x, int32_t y) = nullptr;     // a visible nestling in its cage
  int32_t (*BonusStatusAt)(int32_t x, int32_t y) = nullptr;      // -1 no visible bonus, else FBonusStatus (0 idle)
  int32_t (*BonusMatchCode)(int32_t x, int32_t y) = nullptr;     // 41..44: visible, idle, not dropping in; else 0
  bool (*IsKeyAt)(int32_t x, int32_t y) = nullptr;               // a visible key
  int32_t (*WallStrengthAt)(int32_t x, int32_t y) = nullptr;     // a visible wall that is not small; else 0
  bool (*IsGateAt)(int32_t x, int32_t y) = nullptr;              // a gate, open or closed
  bool (*IsGateClosedAt)(int32_t x, int32_t y) = nullptr;        // a closed (or closing) gate refuses hover and drop
  bool (*GateBlocksPathAt)(int32_t x, int32_t y) = nullptr;      // closed and not animating
  bool (*IsBossCell)(int32_t x, int32_t y) = nullptr;            // the boss's cells that block (mission boss, kind 1)
  bool (*IsBossTarget)(int32_t x, int32_t y) = nullptr;          // the cell the hamburger is fed on
  int32_t (*DraggedBonusKind)() = nullptr;                       // 0 none, else the dragged bonus's kind (5 hamburger)
  bool (*IsKeyDragged)() = nullptr;
  // The end of a walking bonus or key that has not arrived.
  bool (*IsTargetedByBonusOrKey)(TCoord2 cell) = nullptr;
  // The end of a walking cat, or the target of a jumping cat (only while visible when asked so).
  bool (*IsTargetedByCat)(TCoord2 cell, bool jumperOnlyWhileVisible) = nullptr;
};

extern TBoardPieceQueries BoardPieceQueries;
void ResetBoardPieceQueries();

// The guarded questions (unfilled entries answer "nothing").
[[nodiscard]] bool PieceCatAt(int32_t x, int32_t y);
[[nodiscard]] bool PieceCagedNestlingAt(int32_t x, int32_t y);
[[nodiscard]] int32_t PieceBonusStatusAt(int32_t x, int32_t y);
[[nodiscard]] bool PieceKeyAt(int32_t x, int32_t y);
[[nodiscard]] int32_t GetWallStrength(int32_t x, int32_t y);
[[nodiscard]] bool PieceGateClosedAt(int32_t x, int32_t y);
[[nodiscard]] bool PieceBossCell(int32_t x, int32_t y);
[[nodiscard]] int32_t PieceDraggedBonusKind();
[[nodiscard]] bool PieceKeyDragged();

// Fills `field` for a search towards `target` (the start is not marked).
void BuildPathField(TPathField& field, TCoord2 target);
// The shortest path from Start to Target; not found for a cell outside the playable area 1..16.
// Result.Path keeps its storage between calls, so a reused result allocates nothing.
void FindPath(TCoord2 Start, TCoord2 Target, TAlgPathResult& Result);
void ReversePath(TCoords2Array& path);

}  // namespace orvane
