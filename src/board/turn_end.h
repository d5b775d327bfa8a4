// The board's answer to a move that destroyed nothing: cats act, eggs hatch, walls regrow, new eggs,
// cat drops, bound birds, crows and walls appear, gates turn; and the loss when no free cell is left.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/coords.h"

namespace orvane {

// What the turn end asks of the modules built on top of it (cats, nestlings, the result panel and the
// level flow). Cats, bonuses, keys and the boss are asked through the path search's BoardPieceQueries
// and the moving pieces through the board input's targeted-cell queries. An entry not filled does
// nothing or answers "no".
struct TTurnEndHooks {
  void (*AllCatsAct)() = nullptr;
  void (*DropWaitingCats)() = nullptr;
  void (*SpawnCats)() = nullptr;
  // A cat is dropping in onto the cell (not yet standing there).
  bool (*IsCatDroppingAt)(int32_t x, int32_t y) = nullptr;
  // A nestling (caged or freed) stands on the cell.
  bool (*IsNestlingAt)(int32_t x, int32_t y) = nullptr;
  // The result panel exists and shows.
  bool (*IsResultMessageVisible)() = nullptr;
  // Decides the level as lost and opens the lost result panel (the level flow's LoseLevel). Unfilled,
  // the turn end only decides the level (DecideLevelLost).
  bool (*LoseLevel)() = nullptr;
};

extern TTurnEndHooks TurnEndHooks;

// The whole turn end, its ten steps in their fixed order. Does nothing once the level is decided
// (won or lost): a walker still arriving after the win must neither lose the level nor add points.
void EndTurn();

// Turn-end steps (each usable alone).
void HatchEggs();
void GenerateNewBirds(int32_t count);
void GenerateBoundedBirds();
void GenerateCrows();
void GenerateWalls();

// The first pieces of a level: new eggs, bound birds, crows, walls (with the loss tests).
void GenerateFirstPieces();

// When no bird can be moved any more (after a fly-off), the first six steps run by themselves.
void ForceTurnIfNoFreeBirds();

// Free-cell queries: a cell for a new piece; a cell a cat may drop onto; no free cell left.
[[nodiscard]] bool IsCellFreeForPiece(int32_t x, int32_t y);
[[nodiscard]] bool IsCellFreeForDrop(int32_t x, int32_t y);
[[nodiscard]] bool IsBoardFull();
// The free cells, x outer 1..16, y inner 1..16, into `cells` (cleared first; its storage is reused).
void GetFreeCells(std::vector<TCoord2>& cells);
// 100 minus the occupied share of the existing cells, rounded half to even; 0 without cells.
[[nodiscard]] int32_t GetClearPercent();

// The number of successes of Chance(probability, 100) in `tries` tries (no draw for tries <= 0).
[[nodiscard]] int32_t CountSuccesses(int32_t probability, int32_t tries);

// Fills BoardHooks.ForceTurnIfNoFreeBirds, DestructionHooks.EndTurn, the level flow's first pieces
// and board counts, the walls' and gates' entries and the path preview's.
void RegisterTurnEnd();
// Puts the module back to its start values (level teardown, tests); the hooks stay filled.
void ResetTurnEnd();

}  // namespace orvane
