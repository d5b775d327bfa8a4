// A bonus fires when it is a member of a destroyed group or when a blast, a rocket or another bonus hits
// its cell: it scores at once, swells for 15 ticks, then goes off (the bomb's blast of its eight
// neighbours, the fireworks' rockets and salute, the chain lightning's first strike, the paint's drops).
#pragma once
#include <cstdint>

#include "board/match_search.h"
#include "engine/coords.h"

namespace orvane {

class TBonusSprite;

// Every idle bonus that is a member of the groups fires, in group and member order. A member's kind
// that is no colour 1..6 (a group of bonuses only) is replaced by a weighted random colour.
void ActivateMatchedBonuses(const TBirdsGroups& groups);
// Each activates the idle bonus of its own code on (x, y); false (nothing) otherwise.
bool ActivateBomb(int32_t x, int32_t y);
bool ActivateFireworks(int32_t x, int32_t y);
bool ActivateChainLightning(int32_t x, int32_t y, int32_t colour);
bool ActivatePaint(int32_t x, int32_t y, int32_t colour);
// The idle bonus on the cell fires with a random colour (a hit by a blast, rocket or strike); the dragged
// one is given back first. False when no idle bonus that fires lies there.
bool ActivateBonusByHit(TCoord2 cell);
// A blast hits one cell: a bird burns (a bound one is freed), else a bonus fires, else a wall is hit,
// else a standing cat shakes. Cells outside 1..16 are ignored.
void HitCell(TCoord2 cell);
// Every drag ends because its piece was taken from `cell` (a bird burnt or struck there).
void CancelDragsTakenFrom(TCoord2 cell);

// The swell and the firing of a bonus sprite, once per tick from its DoMove.
void StepBonusFiring(TBonusSprite& bonus);

}  // namespace orvane
