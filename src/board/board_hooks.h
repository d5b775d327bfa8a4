// The routines the board pieces call in modules built on top of them (match search, turn end, task
// panel, awards, effect sprites, tutorial) and the piece families that create their sprites during the
// board build. Each entry is filled in one place by the module that supplies it; an entry not filled
// yet does nothing (or answers "allowed" / "nothing found").
#pragma once
#include <cstdint>
#include <string_view>

#include "engine/coords.h"
#include "platform/graphics_types.h"

namespace orvane {

class TBirdSprite;

// A piece family's sprite for an existing cell (cat, nestling, key, bonus, wall, gate), in build order.
using TCellPieceCreator = void (*)(int32_t x, int32_t y);

struct TBoardHooks {
  // Build step 6 after the bird: cat, nestling, key, bonus, wall, gate.
  TCellPieceCreator CreateCatSprite = nullptr;
  TCellPieceCreator CreateNestlingSprite = nullptr;
  TCellPieceCreator CreateKeySprite = nullptr;
  TCellPieceCreator CreateBonusSprite = nullptr;
  TCellPieceCreator CreateWallSprite = nullptr;
  TCellPieceCreator CreateGateSprite = nullptr;

  // The match search and the resolution of what it found, after an egg's shell has faded (not a move).
  void (*ResolveMatchesAfterHatch)() = nullptr;
  // A walker arrived: run the match search; when it found groups or cats destroy them as a move,
  // otherwise end the turn. Returns nothing; the search module owns that decision.
  void (*ResolveMatchesAfterWalk)() = nullptr;
  // The second task's panel (refreshed after counters change); `onlyForTask` 0 refreshes always,
  // otherwise only when the level's task has that index.
  void (*RefreshTaskPanel)(int32_t onlyForTask) = nullptr;
  // Award check `index` (9 freed birds, 10 crows).
  void (*CheckAward)(int32_t index) = nullptr;
  // After a destroyed-bird animation ended: end the turn when no free bird is left.
  void (*ForceTurnIfNoFreeBirds)() = nullptr;
  // The tutorial's permission for an action (kind 3: a walk ended); unfilled means allowed.
  bool (*TutorialAllows)(int32_t kind, TCoord2 cell) = nullptr;
  // Whether the tutorial would take a drop on `cell`, without moving its script on; unfilled means yes.
  bool (*TutorialTakesDrop)(TCoord2 cell) = nullptr;
  // A walk ended on `cell`: the small wall there is replaced.
  void (*HideWallAt)(TCoord2 cell) = nullptr;

  // Effect sprites: a frame animation at a position; a timed particle effect from "Particles_1";
  // a one-shot trail burst from "Particles_Loc".
  void (*LaunchSpriteAnimation)(std::string_view image, TPoint2 pos, TPoint2 scale, int32_t frames, float speed,
                                int32_t z) = nullptr;
  void (*LaunchTimedParticles)(std::string_view effect, TPoint2 pos, int32_t z) = nullptr;
  void (*LaunchTrailBurst)(std::string_view effect, TPoint2 pos, int32_t z, float updateSpeed) = nullptr;
};

extern TBoardHooks BoardHooks;

// The guarded calls the pieces use.
void HookRefreshTaskPanel(int32_t onlyForTask);
void HookCheckAward(int32_t index);
bool HookTutorialAllows(int32_t kind, TCoord2 cell);
bool HookTutorialTakesDrop(TCoord2 cell);

// Every entry back to unfilled (tests).
void ResetBoardHooks();

}  // namespace orvane
