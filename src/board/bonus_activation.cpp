/*
 * Arms the four kinds of bonus and carries out what they do when they go off. Activate checks the
 * piece, pays the points and starts a countdown; StepBonusFiring then swells the sprite on each
 * call and, once the countdown is used up, hides it and runs the matching Fire function. Matches
 * arm bonuses through ActivateMatchedBonuses and blasts through HitCell. A bonus caught in a blast
 * is only armed, so a chain of bonuses unfolds over later steps instead of recursing.
 */
#include "board/bonus_activation.h"

#include <array>
#include <string>

#include "board/bird_sprites.h"
#include "board/board_grid.h"
#include "board/board_hooks.h"
#include "board/board_input.h"
#include "board/bonus_pieces.h"
#include "board/bonus_weapons.h"
#include "board/cats.h"
#include "board/destruction.h"
#include "board/match_search.h"
#include "board/nestlings.h"
#include "board/path_search.h"
#include "board/walkers.h"
#include "board/walls_gates.h"
#include "engine/effect_sprites.h"
#include "engine/particles/particle_system.h"
#include "engine/random.h"
#include "engine/shared_routines.h"
#include "shell/input_routing.h"
#include "shell/main_form.h"
#include "shell/profiles.h"
#include "shell/sound_service.h"

namespace orvane {

namespace {

constexpr int32_t kExplosionZ = 5002;
constexpr int32_t kSmokeZ = 5001;
constexpr int32_t kFlashZ = 5003;
constexpr int32_t kBurnFanWidth = 2000;
constexpr float kFlyOffY = -200.0f;

// The bomb's blast ring, clockwise from the top-left; its own cell is not hit.
constexpr std::array<TCoord2, 8> kBlastRing{{{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}};

// What differs between the kinds: the code the piece must have, the points, and the firing status
// it enters. Sound points to the global sound number, so the value is read when the bonus is
// armed.
struct TActivation {
  int32_t Code;
  int32_t Points;
  int32_t Status;
  int32_t* Sound;
};

// Returns false and changes nothing if the cell holds no bonus of this code. `colour` is stored
// only for chain lightning and paint; the other two pass 0, which goes unused.
bool Activate(int32_t x, int32_t y, const TActivation& a, int32_t colour) {
  // A wrong dispatch must not arm one bonus as another: the code has to match as well.
  if (!IsBonusAt(x, y) || BonusSprites[x][y]->FKind != a.Code) return false;
  TBonusSprite* bonus = BonusSprites[x][y];
  ++Player.BonusesActivated;
  HookCheckAward(6);
  BonusSound(msg_StopLast, *a.Sound);
  BonusSound(msg_Start, *a.Sound);
  AddLevelScore(a.Points);
  ++Player.LevelBonusesUsed;
  if (a.Code == ChainLightningCode || a.Code == PaintCode) bonus->FMatchedBirdsKind = colour;
  // Gives 15 swelling steps; the bonus fires on the sixteenth call of StepBonusFiring.
  bonus->FActivationTimer = 15.0f;
  bonus->FBonusStatus = a.Status;
  return true;
}

void TimedEffect(const std::string& name, TPoint2 at, int32_t z, float speed, int32_t prewarm, float lifetime,
                 float delay = 0.0f) {
  CreateTimedParticleFx(name, at, z, speed, prewarm, lifetime, &Archives.Particles_1, delay);
}

void Explosion(const char* picture, TPoint2 at, float scale, float speed) {
  CreateSpriteAnimationFx(picture, at, scale, kExplosionZ, BonusFrames, speed, 1, beAdd);
}

// The ring needs no bounds test because HitCell ignores cells outside the play area.
void FireBomb(const TBonusSprite& bonus, TPoint2 centre) {
  for (const TCoord2 d : kBlastRing) HitCell(TCoord2{bonus.pX + d.x, bonus.pY + d.y});
  Explosion("bonus_1_fx_1.image", centre, 1.35f, 0.5f);
  TimedEffect("Bonus_1_Bomb_SmokeFx.xml", centre, kSmokeZ, 0.02f, 5, 25.0f);
  TimedEffect("Bonus_1_Bomb_Explosion_Fx_1.xml", centre, kSmokeZ, 0.02f, 5, 15.0f);
}

void FireFireworks(const TBonusSprite& bonus, TPoint2 centre) {
  Explosion("bonus_2_fx_1.image", centre, 1.0f, 0.65f);
  const TPoint cell{bonus.pX, bonus.pY};
  for (int32_t d = 1; d <= 4; ++d) LaunchRocket(d, TPoint2{centre.x, centre.y + 15.0f}, cell);
  // The random draws keep their order (shuffle, then per burst its rate, x, y and delay) so that a seeded
  // game repeats.
  TArrayOfPoint offsets{{0, -50}, {50, 0}, {0, 50}, {-50, 0}};
  ShufflePoints(offsets);
  for (int32_t i = 1; i <= 4; ++i) {
    const TPoint o = offsets[static_cast<size_t>(i - 1)];
    // The draws stay in separate statements: C++ does not fix the order in which call arguments
    // are evaluated, so moving them into the call could change a seeded game.
    const int32_t b = Random(100) + 1;
    const float px = bonus.X() + 32.0f + static_cast<float>(Random(50) + o.x - 25);
    const float py = bonus.Y() + 32.0f + static_cast<float>(Random(50) + o.y - 25);
    // The first burst starts at once, and each later one has its draw multiplied: a draw of 2 for
    // the third burst gives (2 + 5) * 2 = 14.
    const float delay = static_cast<float>((Random(5) + 5) * (i - 1));
    TimedEffect("Bonus_2_Fireworks_Salute_Fx_" + std::to_string(i % 2 + 1) + ".xml", TPoint2{px, py}, kSmokeZ,
                0.025f / static_cast<float>(b) + 0.035f, 15, 25.0f, delay);
  }
}

void FireChainLightning(const TBonusSprite& bonus, TPoint2 centre) {
  const TCoord2 cell{bonus.pX, bonus.pY};
  const TCoord2 target = FindNearestBirdOfKind(cell, bonus.FMatchedBirdsKind);
  // With no bird of the colour left there is no strike, but the explosion is still shown.
  if (target != TCoord2{-1, -1})
    CreateLightningStrike(TPoint{cell.x, cell.y}, TPoint{target.x, target.y}, bonus.FMatchedBirdsKind, 7, 1.5f, {});
  Explosion("bonus_3_exp_1.image", centre, 1.0f, 0.65f);
  TimedEffect("Bonus_3_ChainLightning_Explosion_Fx_1.xml", centre, kFlashZ, 0.02f, 5, 15.0f);
  TimedEffect("Bonus_3_ChainLightning_Explosion_Fx_2.xml", centre, kSmokeZ, 0.02f, 5, 20.0f);
}

void FirePaint(const TBonusSprite& bonus, TPoint2 centre) {
  (void)LaunchPaintDrops(TPoint{bonus.pX, bonus.pY}, bonus.FMatchedBirdsKind, 7);
  Explosion("bonus_3_exp_1.image", centre, 1.0f, 0.65f);
  TimedEffect("Bonus_4_Paint__Explosion_Fx_1.xml", centre, kFlashZ, 0.02f, 5, 15.0f);
  TimedEffect("Bonus_4_Paint__Explosion_Fx_2_color_" + std::to_string(bonus.FMatchedBirdsKind) + ".xml", centre,
              kSmokeZ, 0.02f, 5, 20.0f);
}

bool DraggedFrom(TCoord2 cell) { return DraggedBonusCell() == cell; }

// A colour for a bonus that has none of its own (a blast hit, a group of bonuses only).
int32_t ColourOr(int32_t kind) { return IsBirdColour(kind) ? kind : RandomBirdKind(); }

// Counts down one step and scales the sprite by k, which rises from 1/15 on the first step to 1 on
// the last. Growth is slow at first and steep at the end: k is still 1/8 when the timer reaches 7.
// A bomb ends at twice its width and 1.3 times its height.
void Swell(TBonusSprite& bonus) {
  bonus.FActivationTimer -= 1.0f;
  const float k = 1.0f / (bonus.FActivationTimer + 1.0f);
  float sx = 1.0f;
  float sy = 1.0f;
  switch (bonus.FBonusStatus) {
    case BonusBombFiring:
    case BonusLightningFiring:
      sx = 1.0f + k;
      sy = 1.0f + 0.3f * k;
      break;
    case BonusFireworksFiring:
      sx = 1.0f + 0.35f * k;
      sy = sx;
      break;
    default:
      sx = 1.0f + 0.3f * k;
      sy = 1.0f + 0.55f * k;
      break;
  }
  bonus.SetScaleX(sx);
  bonus.SetScaleY(sy);
  const float w = static_cast<float>(bonus.PatternWidth());
  const float h = static_cast<float>(bonus.PatternHeight());
  // Shifts the sprite by half of its growth so that it swells around its centre: at width 64 and
  // scale 2, x lies 32 left of the start. Working from FStartPos keeps the shifts from adding up.
  bonus.WriteX(bonus.FStartPos.x + w * (1.0f - sx) / 2.0f);
  bonus.WriteY(bonus.FStartPos.y + h * (1.0f - sy) / 2.0f);
}

}  // namespace

bool ActivateBomb(int32_t x, int32_t y) {
  return Activate(x, y, TActivation{BombCode, ScoreBombFired, BonusBombFiring, &sfx_bomba_exp}, 0);
}

bool ActivateFireworks(int32_t x, int32_t y) {
  return Activate(x, y, TActivation{FireworksCode, ScoreFireworksFired, BonusFireworksFiring, &sfx_fireworks_exp}, 0);
}

// The colour picks the target when the bonus fires, through FMatchedBirdsKind, so it must be a
// real bird colour; callers without one draw it at random.
bool ActivateChainLightning(int32_t x, int32_t y, int32_t colour) {
  return Activate(x, y, TActivation{ChainLightningCode, ScoreLightningFired, BonusLightningFiring, &sfx_lightning_exp},
                  colour);
}

bool ActivatePaint(int32_t x, int32_t y, int32_t colour) {
  return Activate(x, y, TActivation{PaintCode, ScorePaintFired, BonusPaintFiring, &sfx_paint_exp}, colour);
}

void ActivateMatchedBonuses(const TBirdsGroups& groups) {
  for (const TBirdsMatchedGroups& group : groups) {
    for (const TBirdForDestroy& member : group.Group) {
      if (!IsBonusAt(member.pX, member.pY)) continue;
      const TCoord2 cell{member.pX, member.pY};
      // A bonus that is being dragged is put back first, so it does not go off while still held by
      // the cursor.
      if (DraggedFrom(cell)) CancelBonusDrag();
      switch (BonusSprites[cell.x][cell.y]->FKind) {
        case BombCode: ActivateBomb(cell.x, cell.y); break;
        case FireworksCode: ActivateFireworks(cell.x, cell.y); break;
        // A group of bonuses only carries the code of the bonus it began at, which is no colour.
        case ChainLightningCode: ActivateChainLightning(cell.x, cell.y, ColourOr(member.kind)); break;
        case PaintCode: ActivatePaint(cell.x, cell.y, ColourOr(member.kind)); break;
        default: break;
      }
    }
  }
}

// For a bonus set off by a blast instead of a match. There is no matched colour in that case, so
// lightning and paint get a random one.
bool ActivateBonusByHit(TCoord2 cell) {
  if (!InPlayArea(cell) || !IsBonusAt(cell.x, cell.y)) return false;
  if (DraggedFrom(cell)) CancelBonusDrag();
  switch (BonusSprites[cell.x][cell.y]->FKind) {
    case BombCode: return ActivateBomb(cell.x, cell.y);
    case FireworksCode: return ActivateFireworks(cell.x, cell.y);
    case ChainLightningCode: return ActivateChainLightning(cell.x, cell.y, RandomBirdKind());
    case PaintCode: return ActivatePaint(cell.x, cell.y, RandomBirdKind());
    default: return false;
  }
}

// Ends the current drag if the held piece came from `cell`, because that piece is about to be
// destroyed. Drags from other cells go on undisturbed.
void CancelDragsTakenFrom(TCoord2 cell) {
  const bool bird = DragedBird != nullptr && DragedBird->pX == cell.x && DragedBird->pY == cell.y;
  const bool key = DragedKey != nullptr && DragedKey->pX == cell.x && DragedKey->pY == cell.y;
  if (!bird && !key && !DraggedFrom(cell)) return;
  // HandleBoardInput would otherwise still treat a pending release as a drop of the piece that is
  // gone.
  MouseReleased = false;
  CancelBirdDrag();
  CancelBonusDrag();
  if (BoardInputHooks.CancelKeyDrag != nullptr) BoardInputHooks.CancelKeyDrag();
  if (DragedBird != nullptr) {
    DragedBird->pX = -1;
    DragedBird->pY = -1;
    DragedBird->Hide();
  }
  ResetBonusDrag();
  if (BoardInputHooks.ResetKeyDrag != nullptr) BoardInputHooks.ResetKeyDrag();
  // The preview's trail fades out where it lay instead of vanishing.
  if (BoardInputHooks.PathPreviewFx != nullptr) {
    if (TXParticleSystem* fx = BoardInputHooks.PathPreviewFx()) CloneParticleFx(*fx, 10, 0.0f, 0.0f, 1.0f, 0.01f);
  }
  if (BoardInputHooks.ClearPathPreview != nullptr) BoardInputHooks.ClearPathPreview();
}

// Applies one hit to whatever stands on the cell. The tests run in the order bird, bonus, wall,
// cat, and the first that applies ends the call. A small-bounded bird takes no effect and also
// shields anything tested after it.
void HitCell(TCoord2 cell) {
  if (!InPlayArea(cell)) return;
  if (IsBirdAt(cell.x, cell.y)) {
    TBirdSprite* bird = BirdSprites[cell.x][cell.y];
    if (bird->SmallBounded()) return;
    if (bird->Bounded()) {
      BonusSound(msg_StopFirst, sfx_bird_unbound);
      BonusSound(msg_Start, sfx_bird_unbound);
      // A bound bird is freed by the hit instead of burned. It can now complete a group, so
      // matches are searched at once, without waiting for a move.
      bird->UnBoundBird();
      TMatchResult found;
      FindMatches(found);
      if (!found.BirdsGroups.empty()) DestroyMatchedGroups(found.BirdsGroups, 0, false);
      if (!found.Cats.empty() && DestructionHooks.KillMatchedCats != nullptr) DestructionHooks.KillMatchedCats(found.Cats);
      return;
    }
    ++Player.BirdsWereBurned;
    HookCheckAward(3);
    // Must come before the bird is hidden, since the cancel resets the effect of the source bird.
    CancelDragsTakenFrom(cell);
    BonusSound(msg_StopFirst, sfx_bomba_burn);
    BonusSound(msg_Start, sfx_bomba_burn);
    bird->SetEffect(beNormal);
    bird->SetVisible(false);
    if (bird->FLightSprite != nullptr) bird->FLightSprite->SetVisible(false);
    CreateSpriteAnimationFx("Birds_1_anim_explosion.image", TPoint2{bird->X(), bird->Y()}, 1.0f, bird->Z(), BonusFrames,
                            2.5f, 0, beNormal);
    // The burned bird flies to a random x at y -200, which is above the origin as y grows
    // downwards.
    const TPoint2 target{static_cast<float>(Random(kBurnFanWidth)), kFlyOffY};
    LaunchKilledBird(bird->Kind(), cell.x, cell.y, kbak_Explode, target, bird->Z(), bird->X(), bird->Y());
    AddLevelScore(ScoreBirdDestroyed);
    return;
  }
  // The bonus begins its own countdown here and goes off in a later step.
  if (IsBonusAt(cell.x, cell.y)) {
    (void)ActivateBonusByHit(cell);
    return;
  }
  if (GetWallStrength(cell.x, cell.y) >= 1) {
    HitWall(cell.x, cell.y);
    return;
  }
  if (IsCatAt(cell.x, cell.y)) {
    if (TCatSprite* cat = CatSpriteAt(cell.x, cell.y)) cat->SetAnimStatus(10);
  }
}

// Meant to be called once per step for each bonus; one that is not firing is left alone.
void StepBonusFiring(TBonusSprite& bonus) {
  const int32_t status = bonus.FBonusStatus;
  if (status != BonusBombFiring && status != BonusFireworksFiring && status != BonusLightningFiring &&
      status != BonusPaintFiring)
    return;
  if (bonus.FActivationTimer > 0.0f) {
    Swell(bonus);
    return;
  }
  bonus.StopFx();
  // Cleared before the effect runs, so any match search started by the blast already finds this
  // bonus hidden and no longer firing. The switch below therefore uses the saved copy.
  bonus.FBonusStatus = 0;
  bonus.SetEffect(beNormal);
  bonus.SetVisible(false);
  // Position and scale are both still swollen here, and the two cancel out: the result is the
  // centre of the sprite at rest.
  const TPoint2 centre{bonus.X() + static_cast<float>(bonus.PatternWidth()) * bonus.ScaleX() / 2.0f,
                       bonus.Y() + static_cast<float>(bonus.PatternHeight()) * bonus.ScaleY() / 2.0f};
  switch (status) {
    case BonusBombFiring: FireBomb(bonus, centre); break;
    case BonusFireworksFiring: FireFireworks(bonus, centre); break;
    case BonusLightningFiring: FireChainLightning(bonus, centre); break;
    default: FirePaint(bonus, centre); break;
  }
  // The resting size and place come back only after the effect, because FireFireworks still reads
  // the swollen X and Y for its bursts.
  bonus.SetScaleX(1.0f);
  bonus.SetScaleY(1.0f);
  bonus.WriteX(bonus.FStartPos.x);
  bonus.WriteY(bonus.FStartPos.y);
}

}  // namespace orvane
