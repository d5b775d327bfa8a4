/*
 * Carries out what the match search found: DestroyMatchedGroups takes the birds off the board, and
 * KillCats hands the caught cats to a hook. The walk and hatch entries, which RegisterDestruction
 * puts into BoardHooks, each run a search and pass its result on; DestroyCellContent goes the same
 * way with a group of one. Freeing a bound bird leads to a fresh search, so one call can recurse
 * into a cascade. Combo and chain counts live in Player and change only for calls made with a
 * nonzero byMove.
 */
#include "board/destruction.h"

#include <algorithm>

#include "board/bird_sprites.h"
#include "board/board_build.h"
#include "board/board_grid.h"
#include "board/board_hooks.h"
#include "board/board_input.h"
#include "board/walkers.h"
#include "engine/effect_sprites.h"
#include "engine/particles/particle_system.h"
#include "engine/random.h"
#include "shell/input_routing.h"
#include "shell/level_data.h"
#include "shell/options.h"
#include "shell/profiles.h"
#include "shell/sound_service.h"

namespace orvane {

bool PathPreviewDirty = false;
TDestructionHooks DestructionHooks;

namespace {

constexpr int32_t kFanWidth = 2000;
constexpr float kFlyOffY = -200.0f;
constexpr int32_t kFlyOffZ = 5000;

void KillCats(const TMatchedCatsList& cats) {
  if (!cats.empty() && DestructionHooks.KillMatchedCats != nullptr) DestructionHooks.KillMatchedCats(cats);
}

// A group took the bird out of the player's hand: the drag ends and the preview trail fades out.
void DropDraggedBirdAt(TCoord2 cell) {
  // Both coordinates must match the dragged bird's cell, so destroying any other bird leaves the
  // player's drag alone.
  if (DragedBird == nullptr || DragedBird->pX != cell.x || DragedBird->pY != cell.y) return;
  CancelBirdDrag();
  MouseReleased = false;
  if (BoardInputHooks.PathPreviewFx != nullptr) {
    if (TXParticleSystem* fx = BoardInputHooks.PathPreviewFx()) CloneParticleFx(*fx, 10, 0.0f, 0.0f, 1.0f, 0.01f);
  }
  if (BoardInputHooks.ClearPathPreview != nullptr) BoardInputHooks.ClearPathPreview();
}

// Takes only the cats of a fresh search. Groups found here are left for the cascade search at the
// end of DestroyMatchedGroups, when the whole list has been worked through.
void SearchAndTakeCats() {
  TMatchResult found;
  FindMatches(found);
  KillCats(found.Cats);
}

}  // namespace

int32_t CatScore(int32_t kind) {
  switch (kind) {
    case 21: return 195;
    case 22: return 70;
    case 23: return 135;
    case 24: return 80;
    case 25: return 90;
    default: return 0;
  }
}

void DestroyMatchedGroups(const TBirdsGroups& groups, int32_t byMove, bool quiet) {
  // Runs before the loop, while the pieces of the groups have not yet been taken off the board.
  if (DestructionHooks.ActivateMatchedBonuses != nullptr && !groups.empty()) DestructionHooks.ActivateMatchedBonuses(groups);
  int32_t chainColour = -1;
  bool sameColour = false;
  bool anyFreed = false;
  bool anyFlown = false;
  // The old chain colour is saved because the chain is updated only after the loop, and each flown
  // bird is compared with it.
  const int32_t chainBefore = Player.LevelBirdsCombos.Color;
  for (const TBirdsMatchedGroups& group : groups) {
    const int32_t n = static_cast<int32_t>(group.Group.size());
    if (n == 0) continue;
    const int32_t w = kFanWidth / n;
    for (int32_t j = 0; j < n; ++j) {
      const TBirdForDestroy& member = group.Group[static_cast<size_t>(j)];
      // A member already taken by an earlier group or a cascade is skipped: it scores only once.
      if (!IsBirdAt(member.pX, member.pY)) continue;
      TBirdSprite* bird = BirdSpriteAt(member.pX, member.pY);
      DropDraggedBirdAt(TCoord2{member.pX, member.pY});
      // The fan is cut into n equal strips, one per member, so the birds of a group spread out.
      // With 4 members w is 500, and member 2 aims into the strip that starts at 1000.
      const TPoint2 target{static_cast<float>(Random(w) + w * j), kFlyOffY};
      // A bound member only loses its bonds: it stays on its cell, scores nothing here and does
      // not touch the chain colour.
      if (bird->Bounded()) {
        bird->UnBoundBird();
        SearchAndTakeCats();
        anyFreed = true;
        continue;
      }
      const int32_t kind = bird->Kind();
      if (chainColour == -1) chainColour = kind;
      if (kind == chainBefore) sameColour = true;
      LaunchKilledBird(kind, member.pX, member.pY, kbak_Match, target, kFlyOffZ, bird->X(), bird->Y());
      bird->SetEffect(beNormal);
      bird->SetVisible(false);
      if (bird->FLightSprite != nullptr) bird->FLightSprite->SetVisible(false);
      AddLevelScore(ScoreBirdDestroyed);
      anyFlown = true;
    }
  }
  PathPreviewDirty = true;
  if (byMove == 1) {
    ++Player.LevelBirdsAnyCombo;
    Player.MaxCombo = std::max(Player.MaxCombo, Player.LevelBirdsAnyCombo);
    HookCheckAward(5);
  }
  // If the chain is colour 3 with count 2, a move that flies off colours 5 and 3 makes the count
  // 3; one with only colour 5 starts colour 5 at count 1. When no bird flew, the colour becomes
  // -1.
  if (byMove != 0) {
    if (!sameColour) {
      Player.LevelBirdsCombos.Color = chainColour;
      Player.LevelBirdsCombos.Count = 1;
    } else {
      ++Player.LevelBirdsCombos.Count;
    }
  }
  if (anyFlown && !quiet) PlayBirdMatchSound();
  if (anyFreed) {
    SoundFxCommand(msg_Start, sfx_bird_unbound, false, GameOptions.SoundFxVolume, 1.0f);
    // Freed birds still stand and may now complete a group: a cascade, which counts no combo.
    TMatchResult cascade;
    FindMatches(cascade);
    if (!cascade.BirdsGroups.empty()) DestroyMatchedGroups(cascade.BirdsGroups, 0, false);
    KillCats(cascade.Cats);
  }
  if (LevelData.Task.Index == ColourChainTask) HookRefreshTaskPanel(ColourChainTask);
}

void DestroyCellContent(TCoord2 cell) {
  if (!InPlayArea(cell)) return;
  TBirdSprite* bird = BirdSpriteAt(cell.x, cell.y);
  if (IsBirdAt(cell.x, cell.y)) {
    // The bird must be unbound first, because DestroyMatchedGroups would merely free a bound one
    // and leave it standing. Scale and grow offset go back to normal so that it leaves from its
    // regular place.
    if (bird->Bounded()) {
      bird->FSmallBounded = false;
      bird->UnBoundBird();
      bird->SetScaleX(1.0f);
      bird->SetScaleY(1.0f);
      bird->FGrowOffset = TPoint2{};
      bird->UpdatePosition(LevelSpriteAt(cell.x, cell.y));
    }
    // Passing byMove 0 keeps the combo and the colour chain unchanged.
    TBirdsGroups single(1);
    single[0].Group.push_back(TBirdForDestroy{cell.x, cell.y, bird->Kind()});
    DestroyMatchedGroups(single, 0, false);
    return;
  }
  // The hidden bird of an egg that has not started to hatch would hatch later under the new piece.
  if (bird != nullptr && bird->Egg() && bird->FEggSprite != nullptr && bird->FEggSprite->AnimStage() <= 1) {
    bird->FEgg = false;
    bird->FEggSprite->SetVisible(false);
    bird->FEggSprite->FAnimStage = 0;
  }
  if (DestructionHooks.HitCell != nullptr) DestructionHooks.HitCell(cell);
}

void ResolveMatchesAfterWalk() {
  TMatchResult found;
  FindMatches(found);
  if (found.MatchWasDone || !found.Cats.empty()) {
    // Cats caught without a group still count as a matching move.
    DestroyMatchedGroups(found.BirdsGroups, 1, false);
    KillCats(found.Cats);
    return;
  }
  if (DestructionHooks.EndTurn != nullptr) DestructionHooks.EndTurn();
}

// Unlike the walk version, this one does not end the turn when nothing is found.
void ResolveMatchesAfterHatch() {
  TMatchResult found;
  FindMatches(found);
  if (!found.BirdsGroups.empty()) DestroyMatchedGroups(found.BirdsGroups, 0, false);
  KillCats(found.Cats);
}

void RegisterDestruction() {
  BoardHooks.ResolveMatchesAfterWalk = ResolveMatchesAfterWalk;
  BoardHooks.ResolveMatchesAfterHatch = ResolveMatchesAfterHatch;
}

void ResetDestruction() {
  PathPreviewDirty = false;
  DestructionHooks = TDestructionHooks{};
}

}  // namespace orvane
