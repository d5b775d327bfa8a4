/*
 * Flies the bonus weapons as sprites of the scene engine: rockets that hop from obstacle to
 * obstacle, lightning that chains through birds of one kind, and paint drops that recolour birds.
 * A launch function sets a sprite up, its DoMove then carries it step by step, and the board
 * changes only when it reaches its cell. After the hit the sprite stays on until its particles or
 * its fade have ended. Paint drops share PaintDropsInFlight, and the match search runs when the
 * last of them finishes. The teardown functions remove whatever is still alive without letting it
 * hit anything.
 */
#include "board/bonus_weapons.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <typeinfo>

#include "board/bird_sprites.h"
#include "board/board_build.h"
#include "board/board_fx.h"
#include "board/board_grid.h"
#include "board/board_hooks.h"
#include "board/board_input.h"
#include "board/bonus_activation.h"
#include "board/bonus_pieces.h"
#include "board/cats.h"
#include "board/destruction.h"
#include "board/match_search.h"
#include "board/path_search.h"
#include "board/walkers.h"
#include "board/walls_gates.h"
#include "engine/effect_sprites.h"
#include "engine/numbers.h"
#include "engine/particles/particle_manager.h"
#include "engine/particles/particle_system.h"
#include "engine/quads.h"
#include "engine/random.h"
#include "engine/shared_routines.h"
#include "engine/sprites/sprite_engine.h"
#include "shell/input_routing.h"
#include "shell/main_form.h"
#include "shell/profiles.h"
#include "shell/sound_service.h"

namespace orvane {

// Raised by LaunchPaintDrop and lowered by FinishPaintDrop; a counted drop that ended any other
// way would keep the final match search from running.
int32_t PaintDropsInFlight = 0;

namespace {

constexpr double kDegreesPerStep = 1.40625;  // 360 / 256
constexpr int32_t kRocketZ = 5001;
constexpr int32_t kFlightZ = 3000;
constexpr int32_t kRocketFrames = 6;
constexpr int32_t kBoltFrames = 16;
constexpr float kFlyOffY = -200.0f;
constexpr const char* kRocketTrail = "Bonus_2_Fireworks_RocketFx_2.xml";

// Matches the exact type, so sprites of derived classes are passed over. Count is read on every
// turn because the action may change the list.
template <class T, class F>
void ForEachLive(F&& action) {
  if (SceneEngine == nullptr) return;
  for (int32_t i = 0; i < SceneEngine->Count(); ++i) {
    TSprite* item = SceneEngine->Items(i);
    if (item == nullptr || item->isDead() || typeid(*item) != typeid(T)) continue;
    action(*static_cast<T*>(item));
  }
}

// Compares addresses first and reads the sprite only once the engine is found to hold it, so it
// can be asked about a pointer whose sprite may already be gone.
bool InScene(const TSprite* sprite) {
  if (sprite == nullptr || SceneEngine == nullptr) return false;
  for (int32_t i = 0; i < SceneEngine->Count(); ++i) {
    if (SceneEngine->Items(i) == sprite) return !sprite->isDead();
  }
  return false;
}

// A cell without a sprite gives (0, 0), not an error.
TPoint2 CellCentre(TPoint cell) {
  const TLevelSprite* sprite = LevelSpriteAt(cell.x, cell.y);
  return sprite != nullptr ? sprite->Center() : TPoint2{};
}

// Headings in 1/256 turns; two equal points give 0 rather than an undefined angle.
int32_t HeadingSteps(TPoint2 from, TPoint2 to) {
  if (from.x == to.x && from.y == to.y) return 0;
  // For example, 90 degrees become 64 steps.
  return RoundEven(AngleBetween(from.x, from.y, to.x, to.y) / kDegreesPerStep);
}

void LightningTargetSound() {
  // One index serves both messages, so the sound that is stopped is the one started next.
  const int32_t i = Random(3) + 1;
  BonusSound(msg_StopLast, sfx_lightning_target_[static_cast<size_t>(i)]);
  BonusSound(msg_Start, sfx_lightning_target_[static_cast<size_t>(i)]);
}

void TargetSound() {
  BonusSound(msg_StopLast, sfx_fireworks_target);
  BonusSound(msg_Start, sfx_fireworks_target);
}

// A strike or a drop aims at the dragged bird: the player lets go of it.
void DropDraggedBirdAimedAt(TPoint cell) {
  if (DragedBird == nullptr || DragedBird->pX != cell.x || DragedBird->pY != cell.y) return;
  MouseReleased = false;
  CancelBirdDrag();
  // With the cell forgotten, later tests against the dragged cell, such as the one in Paintable,
  // no longer exclude this bird.
  DragedBird->pX = -1;
  DragedBird->pY = -1;
  DragedBird->Hide();
  // The copy has to be taken before ClearPathPreview, while the preview's effect still exists.
  if (BoardInputHooks.PathPreviewFx != nullptr) {
    if (TXParticleSystem* fx = BoardInputHooks.PathPreviewFx()) CloneParticleFx(*fx, 10, 0.0f, 0.0f, 1.0f, 0.01f);
  }
  if (BoardInputHooks.ClearPathPreview != nullptr) BoardInputHooks.ClearPathPreview();
}

// A freed bird may complete groups; they go as a cascade.
void ResolveFreedBird(bool quiet) {
  // Groups and cats come from a single search, made before any group is destroyed.
  TMatchResult found;
  FindMatches(found);
  if (!found.BirdsGroups.empty()) DestroyMatchedGroups(found.BirdsGroups, 0, quiet);
  if (!found.Cats.empty() && DestructionHooks.KillMatchedCats != nullptr) DestructionHooks.KillMatchedCats(found.Cats);
}

// The birds a drop may paint: the rule of the launch, asked again on arrival.
bool Paintable(const TBirdSprite* bird, int32_t colour) {
  if (bird == nullptr || !bird->Visible() || bird->Egg() || bird->SmallBounded()) return false;
  if (bird->Kind() == CrowKind || bird->Kind() == colour || !IsBirdColour(bird->Kind())) return false;
  // The launch lets go of a bird already being dragged; this covers one picked up while the drop
  // was in the air.
  return !(DragedBird != nullptr && DragedBird->pX == bird->pX && DragedBird->pY == bird->pY);
}

}  // namespace

// --- Rockets -------------------------------------------------------------------------------------------------

TBonusWeaponSprite::~TBonusWeaponSprite() { KillFx(FFx); }

void TBonusWeaponSprite::Remove() {
  KillFx(FFx);
  Dead();
}

// Looks along the rocket's direction for the first occupied cell and prepares the flight to it:
// target, curve and speed. Reads FKind, pX, pY, FStart and FKillCount, which must be set
// beforehand. Returns false, with the flight data untouched, when the way to the edge is empty.
bool TBonusWeaponSprite::FindTarget() {
  static constexpr std::array<TCoord2, 5> kSteps{{{0, 0}, {-1, 0}, {0, -1}, {1, 0}, {0, 1}}};
  // Entry 0 of the table is a zero step, which would keep the loop below on the same cell forever.
  if (FKind < 1 || FKind > 4) return false;
  const TCoord2 step = kSteps[static_cast<size_t>(FKind)];
  // Starts one cell on, so the cell just hit is not found again: from (5, 3) direction 1 tests (4,
  // 3), then (3, 3), and so on.
  for (TCoord2 c{pX + step.x, pY + step.y}; InPlayArea(c); c = c + step) {
    const bool obstacle = IsBirdAt(c.x, c.y) || IsBonusAt(c.x, c.y) || GetWallStrength(c.x, c.y) >= 1 ||
                          IsCatAt(c.x, c.y);
    if (!obstacle) continue;
    FTargetMapCoords = TPoint{c.x, c.y};
    FTarget = CellCentre(FTargetMapCoords);
    // Bends the path slightly to one side, chosen by the parity of FKillCount. For a level flight
    // at y 300 the control point lies at 600 * 0.49 = 294 or 600 * 0.51 = 306.
    const float f = FKillCount % 2 == 0 ? 0.49f : 0.51f;
    const bool across = FKind == 1 || FKind == 3;
    FCenter = TPoint2{(FTarget.x + FStart.x) * (across ? 0.5f : f), (FTarget.y + FStart.y) * (across ? f : 0.5f)};
    const float distance = std::fabs(FTarget.x - FStart.x) + std::fabs(FTarget.y - FStart.y);
    // FSpeed is the share of the path covered per step, so long and short hops look equally fast:
    // 450 units give 0.02, or about 50 steps. Under one unit the rocket arrives on its next step,
    // which also avoids a division by zero.
    FSpeed = distance < 1.0f ? 1.0f : 9.0f / distance;
    return true;
  }
  return false;
}

void TBonusWeaponSprite::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  if (isDead()) return;
  ForgetEndedFx(FFx);
  // After its last hit the rocket is hidden and only waits here for the trail's particles to die.
  if (FKilled) {
    if (FFx != nullptr) FFx->Update(0.01f);
    if (FFx == nullptr || FFx->ParticlesAlive() == 0) Remove();
    return;
  }
  const TPoint2 old{X(), Y()};
  FMoveTime += FSpeed;
  const TPoint2 p = QuadBezierPoint(FStart, FCenter, FTarget, FMoveTime);
  // The angle is taken from the new point back to the old one; the 180 degrees added below turn it
  // into the direction of flight.
  const double heading = p.x == old.x && p.y == old.y ? 0.0 : AngleBetween(p.x, p.y, old.x, old.y);
  SetAngle(static_cast<float>((RoundEven(heading + 180.0) / kDegreesPerStep + 60.0) / 40.0));
  WriteX(p.x);
  WriteY(p.y);
  if (FMoveTime >= 1.0f) {
    // FMoveTime can overshoot 1, so the rocket is set exactly on the target.
    WriteX(FTarget.x);
    WriteY(FTarget.y);
    // The start and cell of the next hop must be in place before FindTarget reads them.
    FStart = FTarget;
    pX = FTargetMapCoords.x;
    pY = FTargetMapCoords.y;
    // The hit comes before the new search, so FindTarget sees the board as the hit left it.
    RocketHitCell(FTargetMapCoords);
    CreateSpriteAnimationFx("bonus_2_rocket_exp_1.image", TPoint2{X(), Y()}, 1.0f, Z() + 1, 16, 0.35f, 1, beAdd);
    if (FindTarget()) {
      ++FKillCount;
      FMoveTime = 0.0f;
    } else {
      SetVisible(false);
      FKilled = true;
      // Without a trail there is nothing to wait for.
      if (FFx == nullptr) {
        Remove();
        return;
      }
      FFx->Stop(false);
    }
  }
  if (FFx != nullptr) {
    // Keeps the emitter 45 units behind the rocket: direction 1 flies towards smaller x, so its
    // offset is +45 in x.
    static constexpr std::array<TPoint2, 5> kBehind{{{0, 0}, {45, 0}, {0, 45}, {-45, 0}, {0, -45}}};
    const TPoint2 behind = kBehind[static_cast<size_t>(std::clamp(FKind, 0, 4))];
    FFx->MoveTo(TPoint2{X() + behind.x, Y() + behind.y}, false);
    FFx->Update(0.01f);
  }
}

void TBonusWeaponSprite::DoDraw() {
  if (isDead()) return;
  TAnimatedSprite::DoDraw();
  RenderFx(FFx);
}

// The hidden rocket still has to show its trail until the last particle is gone.
void TBonusWeaponSprite::DoInvisibleDraw() {
  if (!isDead()) RenderFx(FFx);
}

TBonusWeaponSprite* LaunchRocket(int32_t direction, TPoint2 start, TPoint cell) {
  if (SceneEngine == nullptr) return nullptr;
  auto* rocket = CreateSprite<TBonusWeaponSprite>(SceneEngine);
  rocket->FKind = direction;
  rocket->FKilled = false;
  rocket->pX = cell.x;
  rocket->pY = cell.y;
  rocket->WriteImageName("bonus_2_rockets.image");
  rocket->SetAnimCount(kRocketFrames);
  rocket->WriteAnimStart(0);
  rocket->SetAnimPos(static_cast<float>(Random(kRocketFrames)));
  rocket->WritePatternIndex(static_cast<int32_t>(rocket->AnimPos()));
  rocket->SetDoAnimate(false);
  rocket->WriteX(start.x);
  rocket->WriteY(start.y);
  rocket->FStart = start;
  rocket->WriteZ(kRocketZ);
  rocket->WriteDrawMode(1);
  rocket->SetVisible(true);
  rocket->SetMoved(true);
  rocket->FSpeed = 0.05f;
  rocket->FMoveTime = 0.0f;
  rocket->FKillCount = 1;
  // The trail has no emitter record: it keeps the single emitter at the rocket.
  rocket->FFx = ParticleManager.Launch(kRocketTrail, start);
  if (rocket->FFx != nullptr) rocket->FFx->SetManualRender(true);
  // Must come after the fields above, which FindTarget reads. A rocket with nothing to hit is
  // removed at once but still returned, so a non-null result may already be dead.
  if (!rocket->FindTarget()) rocket->Remove();
  return rocket;
}

void RocketHitCell(TPoint cell) {
  // One hit affects one thing, tested in the order bird, bonus, wall, cat.
  if (!InPlayArea(cell.x, cell.y)) return;
  if (IsBirdAt(cell.x, cell.y)) {
    const TBirdSprite* bird = BirdSprites[cell.x][cell.y];
    // Such a bird absorbs the rocket: nothing on the cell changes and no sound is played.
    if (bird->SmallBounded()) return;
    TargetSound();
    // The bird goes as a group of one, through the same routine that destroys matches.
    TBirdsGroups single(1);
    single[0].Group.push_back(TBirdForDestroy{cell.x, cell.y, bird->Kind()});
    DestroyMatchedGroups(single, 0, true);
    return;
  }
  if (IsBonusAt(cell.x, cell.y)) {
    (void)ActivateBonusByHit(TCoord2{cell.x, cell.y});
    return;
  }
  if (GetWallStrength(cell.x, cell.y) >= 1) {
    TargetSound();
    HitWall(cell.x, cell.y);
    return;
  }
  if (IsCatAt(cell.x, cell.y)) {
    TargetSound();
    if (TCatSprite* cat = CatSpriteAt(cell.x, cell.y)) cat->SetAnimStatus(10);
  }
}

// --- Lightning strikes ---------------------------------------------------------------------------------------

TLightningSprite* CreateLightningStrike(TPoint from, TPoint to, int32_t colour, int32_t count, float lifetime,
                                        const TArrayOfPoint& excluded) {
  // Stretches a bolt from one cell to another and sets the burning copy of the target bird flying.
  // The bird itself stays on the board until Strike. `count` includes this strike, so 1 ends the
  // chain.
  if (SceneEngine == nullptr) return nullptr;
  DropDraggedBirdAimedAt(to);
  auto* strike = CreateSprite<TLightningSprite>(SceneEngine);
  // Cells the chain may not choose again; each strike holds its own copy and hands it to the next.
  strike->FProhibitionList = excluded;
  strike->FDoKill = false;
  strike->FKillingPos = to;
  strike->FKind = colour;
  strike->FCount = count;
  // FLifeTime is counted down, so the starting value is kept apart for Strike to derive the next
  // bolt's delay.
  strike->FStartLifeTime = lifetime;
  strike->FLifeTime = lifetime;
  strike->WriteImageName("bonus_3_fx_1.image");
  strike->SetAnimCount(kBoltFrames);
  strike->WriteAnimStart(0);
  strike->SetAnimPos(0.0f);
  strike->SetAnimSpeed(0.225f);
  strike->SetAnimLooped(true);
  strike->SetDoAnimate(true);
  strike->WriteDrawMode(3);
  strike->FAnimTimer = 1.0f;
  const TPoint2 a = CellCentre(from);
  const TPoint2 b = CellCentre(to);
  strike->WriteX(a.x);
  strike->WriteY(a.y);
  strike->WriteZ(kFlightZ);
  strike->SetVisible(true);
  strike->SetMoved(true);
  const int32_t heading = HeadingSteps(a, b);
  const float length = static_cast<float>(Distance(a.x, a.y, b.x, b.y)) + 25.0f;
  const float angle = static_cast<float>((heading + 60) / 40.0 + 3.14);
  const TPoint4 quad = RotatedQuadAt(a, TPoint2{static_cast<float>(strike->PatternWidth()), length},
                                     TPoint2{32.0f, 15.0f}, angle, 1.0f, 1.0f);
  strike->SetX1(quad[0].x);
  strike->SetY1(quad[0].y);
  strike->SetX2(quad[1].x);
  strike->SetY2(quad[1].y);
  strike->SetX3(quad[2].x);
  strike->SetY3(quad[2].y);
  strike->SetX4(quad[3].x);
  strike->SetY4(quad[3].y);
  if (IsBirdAt(to.x, to.y)) {
    const TBirdSprite* bird = BirdSprites[to.x][to.y];
    // The copy flies off to a random x above the board, at y -200.
    const TPoint2 target{static_cast<float>(Random(2000)), kFlyOffY};
    // Remembered so that Strike can take the copy back if the bird has left the cell by then.
    strike->FBurnSprite =
        LaunchKilledBird(bird->Kind(), to.x, to.y, bird->Bounded() ? kbak_BurnedByLightningBounded : kbak_BurnedByLightning,
                         target, bird->Z() + 1, bird->X(), bird->Y());
  }
  return strike;
}

// Runs through three phases: waiting while FLifeTime counts down, the strike, then the fade once
// FDoKill is set.
void TLightningSprite::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  if (isDead()) return;
  // Makes the bolt flicker: at speed 0.225 five steps bring the timer below zero and the sixth
  // jumps to a random frame.
  if (FAnimTimer > 0.0f) {
    FAnimTimer -= AnimSpeed();
  } else {
    FAnimTimer = 1.0f;
    SetAnimPos(static_cast<float>(Random(kBoltFrames)));
    WritePatternIndex(static_cast<int32_t>(AnimPos()));
  }
  if (FDoKill) {
    // FLifeTime now serves as the alpha value: from 255, at 6.5 a step, the bolt is dead on the
    // 40th step.
    if (FLifeTime > 0.0f) FLifeTime -= 6.5f;
    if (FLifeTime <= 0.0f) {
      FLifeTime = 0.0f;
      Dead();
      return;
    }
    WriteAlpha(std::clamp(RoundEven(FLifeTime), 0, 255));
  }
  if (FLifeTime > 0.0f) {
    // A lifetime of 2 delays the strike by about 20 steps.
    FLifeTime -= 0.1f;
    return;
  }
  Strike();
}

void TLightningSprite::Strike() {
  const int32_t x = FKillingPos.x;
  const int32_t y = FKillingPos.y;
  const TBirdSprite* bird = IsBirdAt(x, y) ? BirdSprites[x][y] : nullptr;
  // The bird the bolt was aimed at may have been walked away while it waited: then its burning copy goes
  // quietly and the cell is not struck.
  const bool stillThere = bird != nullptr && bird->Kind() == FKind && !bird->SmallBounded();
  if (!stillThere) {
    // The copy may have finished its flight and left the engine, so it is looked up before being
    // touched.
    if (InScene(FBurnSprite)) {
      KillFx(FBurnSprite->FFX);
      FBurnSprite->Dead();
    }
  } else {
    // A bound bird is only freed by the hit and stays on its cell, so the chain must be told not
    // to return to it. This has to be read before the hit, which unbinds the bird.
    if (bird->Bounded()) FProhibitionList.push_back(FKillingPos);
    LightningHitBird(x, y);
  }
  FBurnSprite = nullptr;
  // The chain goes on even if this cell was not struck, searching from the cell it was aimed at.
  if (FCount > 1) {
    std::vector<TCoord2> except;
    except.reserve(FProhibitionList.size());
    for (const TPoint p : FProhibitionList) except.push_back(TCoord2{p.x, p.y});
    const TCoord2 next = FindNearestBirdOfKindExcept(TCoord2{x, y}, FKind, except);
    // Each link waits less than the one before: 1.0 is followed by 0.7, 0.4 and about 0.1. A value
    // of 0.1 or less is followed by 0.1.
    FStartLifeTime = FStartLifeTime <= 0.1f ? 0.1f : FStartLifeTime - 0.3f;
    if (next != TCoord2{-1, -1})
      CreateLightningStrike(FKillingPos, TPoint{next.x, next.y}, FKind, FCount - 1, FStartLifeTime, FProhibitionList);
  }
  // From here FLifeTime is the opacity for the fade in DoMove.
  FLifeTime = 255.0f;
  FDoKill = true;
}

// A bound bird loses its bonds and stays, and may complete a group; a free one is hidden and
// scored.
void LightningHitBird(int32_t x, int32_t y) {
  if (!InPlayArea(x, y) || !IsBirdAt(x, y)) return;
  TBirdSprite* bird = BirdSprites[x][y];
  if (bird->Bounded()) {
    BonusSound(msg_StopLast, sfx_bird_unbound);
    BonusSound(msg_Start, sfx_bird_unbound);
    LightningTargetSound();
    bird->UnBoundBird();
    ResolveFreedBird(true);
    return;
  }
  // Drags that began on this cell are ended before its bird disappears.
  CancelDragsTakenFrom(TCoord2{x, y});
  LightningTargetSound();
  bird->SetEffect(beNormal);
  bird->SetVisible(false);
  // The light is a sprite of its own and would otherwise stay visible over the empty cell.
  if (bird->FLightSprite != nullptr) bird->FLightSprite->SetVisible(false);
  AddLevelScore(ScoreBirdDestroyed);
}

// --- Paint drops ---------------------------------------------------------------------------------------------

TPaintDropSprite::~TPaintDropSprite() { KillFx(FFx); }

// Shuffles the candidate cells and takes the first ones, so targets are random and no listed cell
// is used twice. With count 5 and three candidates, three drops fly. Returns the number launched,
// 0 if there is no suitable bird.
int32_t LaunchPaintDrops(TPoint from, int32_t colour, int32_t count) {
  const TCoord2 dragged = DragedBird != nullptr ? TCoord2{DragedBird->pX, DragedBird->pY} : TCoord2{-1, -1};
  const std::vector<TCoord2> cells = GetBirdCellsExceptKind(colour, dragged);
  TArrayOfPoint targets;
  targets.reserve(cells.size());
  for (const TCoord2 c : cells) targets.push_back(TPoint{c.x, c.y});
  ShufflePoints(targets);
  const int32_t n = std::min(count, static_cast<int32_t>(targets.size()));
  int32_t launched = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (LaunchPaintDrop(from, targets[static_cast<size_t>(i)], colour) != nullptr) ++launched;
  }
  return launched;
}

TPaintDropSprite* LaunchPaintDrop(TPoint from, TPoint to, int32_t colour) {
  // A bird is only ever given a colour 1..6.
  if (SceneEngine == nullptr || !IsBirdColour(colour)) return nullptr;
  auto* drop = CreateSprite<TPaintDropSprite>(SceneEngine);
  drop->FColor = colour;
  drop->FDoKill = false;
  drop->FKillingPos = to;
  drop->FStart = CellCentre(from);
  drop->FTarget = CellCentre(to);
  // The factor 0.1 pulls the curve towards the top: heights 400 and 600 put the control point at
  // 100, above both ends.
  drop->FCenter = TPoint2{(drop->FStart.x + drop->FTarget.x) * 0.5f, (drop->FStart.y + drop->FTarget.y) * 0.1f};
  drop->WriteX(drop->FStart.x);
  drop->WriteY(drop->FStart.y);
  drop->WriteZ(kFlightZ);
  drop->SetVisible(true);
  drop->SetMoved(true);
  drop->FSpeed = 0.01f;
  drop->FTimeCounter = 0.0f;
  const std::string name = "Bonus_4_PaintDrop_color_" + std::to_string(colour) + ".xml";
  drop->FFx = ParticleManager.Launch(name, drop->FStart);
  if (drop->FFx != nullptr) {
    drop->FFx->SetManualRender(true);
    (void)drop->FFx->ParseEmittersRecord(name, Archives.Particles_1);
  }
  ++PaintDropsInFlight;
  DropDraggedBirdAimedAt(to);
  return drop;
}

// Flies the drop along its curve, then keeps it alive after arrival until its particles are gone.
// The effect is updated in both phases, as the wait depends on it.
void TPaintDropSprite::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  if (isDead()) return;
  ForgetEndedFx(FFx);
  if (FFx != nullptr) {
    FFx->MoveTo(TPoint2{X(), Y()}, false);
    FFx->Update(0.025f);
  }
  if (FDoKill) {
    if (FFx == nullptr || FFx->ParticlesAlive() == 0) FinishPaintDrop(this);
    return;
  }
  // The drop slows down on its way: 0.025 a step at the start, 0.0175 halfway, 0.01 near the end.
  FSpeed = 0.025f - FTimeCounter * 0.015f;
  FTimeCounter += FSpeed;
  const TPoint2 p = QuadBezierPoint(FStart, FCenter, FTarget, FTimeCounter);
  WriteX(p.x);
  WriteY(p.y);
  if (FTimeCounter >= 1.0f) Arrive();
}

// Repaints the bird if the rule still holds; otherwise the drop ends with no score and no change.
// Groups completed by the new colour are left to FinishPaintDrop.
void TPaintDropSprite::Arrive() {
  TBirdSprite* bird = BirdSpriteAt(FKillingPos.x, FKillingPos.y);
  if (Paintable(bird, FColor)) {
    ++Player.BirdsPainted;
    HookCheckAward(7);
    BonusSound(msg_StopFirst, sfx_paint_drop);
    BonusSound(msg_Start, sfx_paint_drop);
    AddLevelScore(ScoreBirdPainted);
    (void)bird->WriteKind(FColor);
    // Each colour has sixteen consecutive frames on the shared sheet: colour 3 starts at 32.
    const int32_t first = BonusFrames * (FColor - 1);
    if (bird->Bounded()) {
      bird->WriteImageName(BirdBoundedImage(FColor));
      bird->WriteAnimStart(0);
      // The random frame needs the old AnimCount, so it is drawn before the count is set to 0.
      bird->SetAnimPos(static_cast<float>(Random(bird->AnimCount())));
      bird->SetAnimCount(0);
      bird->SetDoAnimate(false);
    } else {
      // A crow walked onto the cell keeps no crow picture: the free bird shows the colours' sheet.
      bird->WriteImageName("Birds_idle_anim.image");
      bird->WriteAnimStart(first);
      bird->SetAnimPos(static_cast<float>(Random(bird->AnimCount()) + first));
      bird->SetDoAnimate(true);
    }
    // Written before the light below copies the frame, so bird and light show the same picture.
    bird->WritePatternIndex(RoundEven(bird->AnimPos()));
    if (TAnimatedSprite* light = bird->FLightSprite) {
      light->WriteImageName(bird->ImageName());
      light->WriteAnimStart(bird->AnimStart());
      light->SetAnimPos(bird->AnimPos());
      light->WritePatternIndex(bird->PatternIndex());
    }
  }
  FDoKill = true;
  if (FFx != nullptr) FFx->Stop(false);
}

// The drop has no picture of its own; only its effect is drawn.
void TPaintDropSprite::DoDraw() {
  if (!isDead()) RenderFx(FFx);
}

void FinishPaintDrop(TPaintDropSprite* drop) {
  // A dead drop is refused, so none is counted down twice.
  if (drop == nullptr || drop->isDead()) return;
  KillFx(drop->FFx);
  drop->Dead();
  --PaintDropsInFlight;
  // Of three drops the first two return here; the third runs the search, so the groups are judged
  // with all the paint applied.
  if (PaintDropsInFlight > 0) return;
  // The count can fall below zero if ResetBonusWeapons cleared it while a drop was flying.
  PaintDropsInFlight = 0;
  ResolveFreedBird(false);
}

// --- Teardown ------------------------------------------------------------------------------------------------

void KillAllBonusWeapons() {
  ForEachLive<TBonusWeaponSprite>([](TBonusWeaponSprite& rocket) { rocket.Remove(); });
}

void KillAllLightnings() {
  ForEachLive<TLightningSprite>([](TLightningSprite& strike) {
    // Only the pointer is dropped; the burning copy is not removed here.
    strike.FBurnSprite = nullptr;
    strike.Dead();
  });
}

void KillAllPaintDrops() {
  // No drop may finish into a match search over a board that is being taken down.
  PaintDropsInFlight = 0;
  ForEachLive<TPaintDropSprite>([](TPaintDropSprite& drop) {
    // Bypasses FinishPaintDrop, which would lower the count and start the search.
    KillFx(drop.FFx);
    drop.Dead();
  });
}

// Includes weapons that have already hit and are only fading or waiting for their particles.
int32_t CountBonusWeapons() {
  int32_t count = 0;
  ForEachLive<TBonusWeaponSprite>([&](const TBonusWeaponSprite&) { ++count; });
  ForEachLive<TLightningSprite>([&](const TLightningSprite&) { ++count; });
  ForEachLive<TPaintDropSprite>([&](const TPaintDropSprite&) { ++count; });
  return count;
}

// Clears only the counter; sprites still in the engine are left alone.
void ResetBonusWeapons() { PaintDropsInFlight = 0; }

}  // namespace orvane
