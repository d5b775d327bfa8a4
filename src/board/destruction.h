// The resolution of what the match search found: bonuses in a group fire, bound birds are freed, free
// birds fly off and score, the move's combo and colour chain are counted, and freed birds may start a
// cascade. Also the destruction of whatever stands on one cell (closing gates, landing cats), and the
// board's score table.
#pragma once
#include <cstdint>

#include "board/match_search.h"
#include "engine/coords.h"

namespace orvane {

// Points of the board's events (added through AddLevelScore).
inline constexpr int32_t ScoreBirdDestroyed = 15;
inline constexpr int32_t ScoreBoundBirdFreed = 30;
inline constexpr int32_t ScoreNestlingFreed = 200;
inline constexpr int32_t ScoreCageChainOpened = 100;
inline constexpr int32_t ScoreBombFired = 50;
inline constexpr int32_t ScoreFireworksFired = 55;
inline constexpr int32_t ScoreLightningFired = 60;
inline constexpr int32_t ScorePaintFired = 65;
inline constexpr int32_t ScoreBirdPainted = 25;
inline constexpr int32_t ScoreWallDestroyed = 70;
inline constexpr int32_t ScoreWallCracked = 35;
inline constexpr int32_t ScoreBossFed = 135;
// Caught cat of kind 21..25.
[[nodiscard]] int32_t CatScore(int32_t kind);

// The task index of "a colour chain of a given length", whose panel follows every chain change.
inline constexpr int32_t ColourChainTask = 11;

// The path preview recomputes its path when this is set (groups were destroyed).
extern bool PathPreviewDirty;

// The routines of the bonus, cat and turn-end modules that resolution calls; unfilled entries do nothing.
struct TDestructionHooks {
  // Fires the bonuses that are members of the groups (a member's kind that is no colour 1..6 stands for a
  // colour the bonus must draw itself).
  void (*ActivateMatchedBonuses)(const TBirdsGroups& groups) = nullptr;
  // Takes the caught cats of a search, in list order.
  void (*KillMatchedCats)(const TMatchedCatsList& cats) = nullptr;
  // A bonus on the cell is hit.
  void (*HitCell)(TCoord2 cell) = nullptr;
  // A move that destroyed nothing: the turn end.
  void (*EndTurn)() = nullptr;
};
extern TDestructionHooks DestructionHooks;

// groups: a search's groups; byMove 1 when the player's walk made them (combo and chain count), 0 for
// cascades, eggs, cats and bonuses; quiet suppresses the match sound.
void DestroyMatchedGroups(const TBirdsGroups& groups, int32_t byMove, bool quiet);
// Destroys the piece on one cell: a bird flies off (a bound one is freed first), else a bonus is hit.
// An egg that has not started hatching is cleared too.
void DestroyCellContent(TCoord2 cell);

// The match search and its resolution. After a walk: groups or cats found are resolved as a move,
// otherwise the turn ends. After a hatch (or any other change that is not a move): resolved as a cascade.
void ResolveMatchesAfterWalk();
void ResolveMatchesAfterHatch();

// Fills BoardHooks' match entries.
void RegisterDestruction();
// Start values (tests, level teardown); the hooks table is emptied too.
void ResetDestruction();

}  // namespace orvane
