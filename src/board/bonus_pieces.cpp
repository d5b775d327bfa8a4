/*
 * Moves a bonus between three kinds of sprite: the one resting in each cell, a single drag sprite,
 * and a walker made for each walk. A press copies the resting bonus into the drag sprite while the
 * source stays visible in its cell. A drop with a path makes a walker and hides the source; on
 * arrival the bonus is written to the target cell's sprite and the match search runs. Resting
 * sprites hold the board code in FKind, while the drag sprite and walkers hold the number, which
 * is the code minus 40. Other modules reach these routines through hook tables filled by
 * RegisterBonuses.
 */
#include "board/bonus_pieces.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/bird_sprites.h"
#include "board/board_build.h"
#include "board/board_fx.h"
#include "board/board_grid.h"
#include "board/board_hooks.h"
#include "board/board_input.h"
#include "board/bonus_activation.h"
#include "board/bonus_weapons.h"
#include "board/boss_cat.h"
#include "board/cats.h"
#include "board/destruction.h"
#include "board/level_flow.h"
#include "board/location.h"
#include "board/match_search.h"
#include "board/nestlings.h"
#include "board/path_preview.h"
#include "board/path_search.h"
#include "engine/angle_tables.h"
#include "engine/effect_sprites.h"
#include "engine/numbers.h"
#include "engine/particles/particle_manager.h"
#include "engine/particles/particle_system.h"
#include "engine/random.h"
#include "engine/shared_routines.h"
#include "engine/sprites/sprite_engine.h"
#include "shell/input_routing.h"
#include "shell/level_data.h"
#include "shell/main_form.h"
#include "shell/options.h"
#include "shell/profiles.h"
#include "shell/resource_loading.h"
#include "shell/sound_service.h"

namespace orvane {

// Made in the scene engine by CreateDragedBonus and null until then. A drag is under way only
// while its pX and pY are not -1; the sprite itself stays between drags.
TDragedBonus* DragedBonus = nullptr;

namespace {

constexpr int32_t kDragZ = 9999;
constexpr int32_t kHamburgerNumber = 5;
// The picture's anchor: the cell's centre lies 65 right of and 93 below its top-left corner.
constexpr TPoint2 kAnchor{65.0f, 93.0f};

// Where the bomb's effect sits for each picture frame, measured from the picture's top-left
// corner, so that it follows the drawn fuse.
constexpr std::array<TPoint2, BonusFrames> kBombFuse{{{100, 84},
                                                      {100, 84},
                                                      {101, 83},
                                                      {100, 84},
                                                      {101, 81},
                                                      {103, 81},
                                                      {103, 81},
                                                      {104, 79},
                                                      {104, 79},
                                                      {103, 79},
                                                      {103, 79},
                                                      {103, 79},
                                                      {103, 78},
                                                      {103, 78},
                                                      {104, 77},
                                                      {104, 77}}};

// Indexed by bonus number. Entry 0 is the neutral answer for numbers outside 1..5, and a null
// effect name means that the kind has no particle system.
const std::array<TBonusKindInfo, 6> kKinds{{
    {pmPingPong, 0.0f, nullptr, {}, {}, {}, {}},
    {pmPingPong, 0.35f, "Bonus_1_Bomb_Fx_1.xml", {}, {0, 8}, {-62, -54}, {-65, -86}},
    {pmPingPong, 0.35f, "Bonus_2_Fireworks_Fx_1.xml", {75, 111}, {0, 18}, {-62, -68}, {-66, -76}},
    {pmForward, 0.35f, "Bonus_3_ChainLightning_fx_1.xml", {62, 80}, {0, 0}, {-62, -68}, {-64, -92}},
    {pmForward, 0.28f, nullptr, {}, {0, 8}, {-62, -68}, {-65, -85}},
    {pmPingPong, 0.35f, nullptr, {}, {0, 20}, {-62, -72}, {-65, -74}},
}};

TBonusSoundRoutine SoundRoutine = nullptr;
// The query that was registered before this module's own; QueryTargetedByBonusOrKey asks it
// second, so both answers count.
bool (*PreviousTargetedByBonusOrKey)(TCoord2) = nullptr;
bool Registered = false;

// The pointer is kept after the stop, so the owner can go on stepping and drawing the system until
// its last particles are gone.
void StopSystem(TXParticleSystem*& fx) {
  ForgetEndedFx(fx);
  if (fx != nullptr) fx->Stop(false);
}

// A bonus effect for manual rendering, with the emitters of its record in the particle archive.
TXParticleSystem* LaunchBonusFx(const char* name, TPoint2 at) {
  // Kinds without an effect come here with a null name, so callers need no test of their own but
  // must accept a null result.
  if (name == nullptr) return nullptr;
  TXParticleSystem* fx = ParticleManager.Launch(name, at);
  if (fx == nullptr) return nullptr;
  // The owning sprite draws the system from its DoDraw through RenderFx, which keeps the effect at
  // that sprite's depth.
  fx->SetManualRender(true);
  (void)fx->ParseEmittersRecord(name, Archives.Particles_1);
  return fx;
}

void SetCursorPicture(std::string_view name) {
  if (CursorSprite == nullptr) return;
  CursorSprite->WriteImageName(name);
  MoveCursorSprites();
}

// Scans skip sprites marked dead: they stay in the engine until the purge and must not count twice.
template <class T, class F>
void ForEachLive(F&& action) {
  ForEachMovingPiece<T>([&](T& piece) {
    if (!piece.isDead()) action(piece);
  });
}

// On these locations the cells' centres are followed tick by tick: DoMove puts each idle bonus
// back on its cell.
bool BoardMoves() {
  return LocationOptions.FKind == lockind_Water_1 || LocationOptions.FKind == lockind_Train ||
         LocationOptions.FKind == lockind_River_1;
}

// Code 43 gives number 3. A code that is no bonus gives a number outside 1..5, such as -40 for
// code 0, which BonusKindInfo answers with its neutral entry.
int32_t NumberOf(int32_t code) { return code - 40; }

TPoint2 FxOffsetFor(int32_t number, int32_t pattern) {
  if (number == 1) return BombFuseOffset(pattern);
  return BonusKindInfo(number).FxOffset;
}

// The walker's target on a cell, rounded to whole pixels because a TCoord2 holds integers.
TCoord2 WalkTarget(TCoord2 cell, int32_t number) {
  const TLevelSprite* sprite = LevelSpriteAt(cell.x, cell.y);
  if (sprite == nullptr) return TCoord2{};
  const TPoint2 offset = BonusKindInfo(number).WalkOffset;
  return TCoord2{RoundEven(sprite->Center().x + offset.x), RoundEven(sprite->Center().y + offset.y)};
}

// Takes the depth of the cell's own bonus sprite, hidden or not, so a walker is drawn at the depth
// of the sprite that will replace it. Without one, the depth is worked out from the row.
int32_t BonusZAt(TCoord2 cell) {
  if (const TBonusSprite* bonus = BonusSpriteAt(cell.x, cell.y)) return bonus->Z();
  return CellZStep * cell.y + BirdZOffset;
}

// The piece a landing bonus covers: a small bound bird, an egg not hatched yet, a small wall.
void ClearCoveredPieces(TCoord2 cell) {
  // The bird sprite is not removed from its cell. Its egg and bound flags, scale and animation
  // stage go back to their resting values before it is hidden, so nothing of the covered piece
  // remains active under the bonus.
  if (TBirdSprite* bird = BirdSpriteAt(cell.x, cell.y)) {
    bird->SetScaleX(1.0f);
    bird->SetScaleY(1.0f);
    bird->FGrowOffset = TPoint2{};
    bird->UpdatePosition(LevelSpriteAt(cell.x, cell.y));
    bird->FEgg = false;
    if (bird->FEggSprite != nullptr) {
      bird->FEggSprite->SetVisible(false);
      bird->FEggSprite->FAnimStage = 0;
    }
    bird->FBounded = false;
    bird->FSmallBounded = false;
    bird->FAnimStage = 0;
    if (bird->FLightSprite != nullptr) bird->FLightSprite->SetVisible(false);
    bird->SetVisible(false);
  }
  if (BoardHooks.HideWallAt != nullptr) BoardHooks.HideWallAt(cell);
}

// Shows bonus `code` on its sprite as a landing or a cat's release does.
void ShowBonus(TBonusSprite& bonus, int32_t code, TAnimPlayMode mode) {
  const int32_t number = NumberOf(code);
  const TBonusKindInfo& info = BonusKindInfo(number);
  // The code, picture and position must be set before StartFx at the end: it chooses the effect by
  // FKind and launches it relative to X and Y.
  bonus.FKind = code;
  bonus.SetAnim(BonusPicture(number), 0, BonusFrames, info.AnimSpeed, true, mode);
  bonus.SetAnimPos(0.0f);
  bonus.WritePatternIndex(0);
  bonus.SetDoAnimate(true);
  bonus.SetVisible(true);
  bonus.SetEffect(beNormal);
  // Status 0 means idle. Together with the full timer it clears what an earlier firing left on
  // this sprite, which is used again for each bonus that lands on the cell.
  bonus.FBonusStatus = 0;
  bonus.FActivationTimer = 15.0f;
  bonus.SetScaleX(1.0f);
  bonus.SetScaleY(1.0f);
  bonus.UpdatePosition(LevelSpriteAt(bonus.pX, bonus.pY), info.PictureOffset);
  // The swell is centred on the resting place, which is here now.
  bonus.FStartPos = TPoint2{bonus.X(), bonus.Y()};
  bonus.StartFx();
}

// The match search after a walk. A hamburger the boss ate is no move that ends the turn.
void ResolveAfterArrival(bool fed) {
  if (!fed) {
    ResolveMatchesAfterWalk();
    return;
  }
  // The eaten hamburger was never placed, but the board may still hold groups or cats to clear, so
  // the search is run here and its finds are destroyed directly. With neither, nothing happens.
  TMatchResult found;
  FindMatches(found);
  if (found.MatchWasDone || !found.Cats.empty()) {
    DestroyMatchedGroups(found.BirdsGroups, 1, false);
    if (!found.Cats.empty() && DestructionHooks.KillMatchedCats != nullptr) DestructionHooks.KillMatchedCats(found.Cats);
  }
}

void StopMoveSoundIfLast() {
  // Arrive calls this before it sets FKilled, so the arriving walker still counts itself. With two
  // walkers the count is 2 and the shared sound goes on; for the last one it is 1 and the sound
  // stops.
  if (CountMovingBonuses() + CountMovingKeys() <= 1) BonusSound(msg_Stop, sfx_object_move);
}

// --- Piece queries -------------------------------------------------------------------------------------------

int32_t QueryBonusStatus(int32_t x, int32_t y) {
  // -1 stands for no bonus, which also covers a hidden sprite; 0 is idle, and other values belong
  // to a bonus that is firing.
  const TBonusSprite* bonus = BonusSpriteAt(x, y);
  return bonus != nullptr && bonus->Visible() ? bonus->FBonusStatus : -1;
}

// Zero keeps a piece out of the matching: a hamburger has code type 2, and a firing bonus already
// fails IsBonusAt. That test also checks the grid bounds, so the direct array access after it is
// within range.
int32_t QueryBonusMatchCode(int32_t x, int32_t y) {
  if (!IsBonusAt(x, y)) return 0;
  const int32_t code = BonusSprites[x][y]->FKind;
  return BonusCodeType(code) == 1 ? code : 0;
}

// This is the number 1..5, not the board code, because the drag sprite stores numbers; 0 means no
// drag.
int32_t QueryDraggedBonusKind() { return IsBonusDragged() ? DragedBonus->FKind : 0; }

bool QueryTargetedByBonusOrKey(TCoord2 cell) {
  if (IsTargetedByBonus(cell)) return true;
  return PreviousTargetedByBonusOrKey != nullptr && PreviousTargetedByBonusOrKey(cell);
}

}  // namespace

// --- Tables --------------------------------------------------------------------------------------------------

const TBonusKindInfo& BonusKindInfo(int32_t number) {
  return number >= 1 && number <= 5 ? kKinds[static_cast<size_t>(number)] : kKinds[0];
}

// Clamped because the animation position can be -1 just after CreateBonus; that value uses the
// offset of frame 0.
TPoint2 BombFuseOffset(int32_t pattern) {
  return kBombFuse[static_cast<size_t>(std::clamp(pattern, 0, BonusFrames - 1))];
}

// Type 1 takes part in matches, type 2 is the hamburger, and 0 is no bonus at all. The range test
// relies on the codes from BombCode to PaintCode being consecutive.
int32_t BonusCodeType(int32_t code) {
  if (code >= BombCode && code <= PaintCode) return 1;
  if (code == HamburgerCode) return 2;
  return 0;
}

std::string BonusPicture(int32_t number) { return "bonus_" + std::to_string(number) + "_idle.image"; }

// --- Sounds --------------------------------------------------------------------------------------------------

void SetBonusSoundRoutine(TBonusSoundRoutine Routine) { SoundRoutine = Routine; }

// An installed routine replaces the normal sound call entirely, and it is not given the volume
// from the options.
void BonusSound(TKM_Message Msg, int32_t Index, bool Loop, float Speed) {
  if (SoundRoutine != nullptr) {
    SoundRoutine(Msg, Index, Loop, Speed);
    return;
  }
  SoundFxCommand(Msg, Index, Loop, GameOptions.SoundFxVolume, Speed);
}

// --- The bonus sprite of a cell ------------------------------------------------------------------------------

TBonusSprite::~TBonusSprite() { KillFx(); }

// Turns a cell centre into the picture's top-left corner. For a centre of (400, 300) and an offset
// of (0, 8) the sprite goes to (335, 215). Without a cell the old position stays.
void TBonusSprite::UpdatePosition(const TLevelSprite* cell, TPoint2 offset) {
  if (cell == nullptr) return;
  WriteX(cell->Center().x + offset.x - kAnchor.x);
  WriteY(cell->Center().y + offset.y - kAnchor.y);
}

TPoint2 TBonusSprite::FxOffset() const { return FxOffsetFor(NumberOf(FKind), PatternIndex()); }

void TBonusSprite::KillFx() {
  // The orvane:: prefix is needed because the member of the same name hides the free function.
  orvane::KillFx(FFx1);
  orvane::KillFx(FFx2);
}

void TBonusSprite::StartFx() {
  KillFx();
  FFxStoped = false;
  // Paint and hamburger have no effect and leave here, after any old system is gone and the
  // stopped flag is cleared.
  if (FKind < BombCode || FKind > ChainLightningCode) return;
  const int32_t number = NumberOf(FKind);
  const TPoint2 offset = number == 1 ? BombFuseOffset(0) : BonusKindInfo(number).FxOffset;
  FFx1 = LaunchBonusFx(BonusKindInfo(number).Fx, TPoint2{X() + offset.x, Y() + offset.y});
  UpdateFx();
  // A freshly placed bonus shows its effect already running, not starting from nothing.
  for (int32_t i = 0; i < 35 && FFx1 != nullptr; ++i) FFx1->Update(0.01f);
}

// Runs once per tick and steps FFx1 by hand. Running out of particles ends a system only after
// StopFx, since one that has just been launched may not have any particles yet.
void TBonusSprite::UpdateFx() {
  ForgetEndedFx(FFx1);
  ForgetEndedFx(FFx2);
  if (FFx1 != nullptr) {
    const TPoint2 offset = FxOffset();
    FFx1->MoveTo(TPoint2{X() + offset.x, Y() + offset.y}, false);
    FFx1->Update(0.01f);
  }
  if (!FFxStoped) return;
  if (FFx1 != nullptr && FFx1->ParticlesAlive() == 0) orvane::KillFx(FFx1);
  if (FFx2 != nullptr && FFx2->ParticlesAlive() == 0) orvane::KillFx(FFx2);
}

// A soft stop, unlike KillFx: the flag lets later UpdateFx calls remove each system once its
// particles have died.
void TBonusSprite::StopFx() {
  FFxStoped = true;
  StopSystem(FFx1);
  StopSystem(FFx2);
}

void TBonusSprite::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  if (isDead()) return;
  // Only an idle bonus is put back on its cell. A firing one swells around FStartPos, and moving
  // it here would disturb the position that StepBonusFiring works with.
  if (BoardMoves() && FBonusStatus == 0) {
    UpdatePosition(LevelSpriteAt(pX, pY), BonusKindInfo(NumberOf(FKind)).PictureOffset);
    FStartPos = TPoint2{X(), Y()};
  }
  UpdateFx();
  StepBonusFiring(*this);
}

void TBonusSprite::DoDraw() {
  if (isDead()) return;
  TAnimatedSprite::DoDraw();
  RenderFx(FFx2);
  RenderFx(FFx1);
}

// Each valid cell gets a sprite, even where the level has no bonus; it is then hidden and carries
// BombCode as a filler. Landings and cat releases later reuse this sprite instead of making a new
// one.
void CreateBonus(int32_t x, int32_t y) {
  const TLevelSprite* cell = LevelSpriteAt(x, y);
  if (cell == nullptr || SceneEngine == nullptr || !InGrid(x, y)) return;
  auto* bonus = CreateSprite<TBonusSprite>(SceneEngine);
  BonusSprites[x][y] = bonus;
  bonus->pX = x;
  bonus->pY = y;
  bonus->FBonusStatus = 0;
  bonus->FActivationTimer = 15.0f;
  bonus->FKind = BombCode;
  const int32_t code = LevelData.Birds[static_cast<size_t>(x)][static_cast<size_t>(y)];
  const bool lies = code >= BombCode && code <= HamburgerCode;
  if (lies) {
    bonus->FKind = code;
    bonus->WriteAnimStart(0);
    // One frame before the first is drawn as the first (the fuse offset is clamped alike); the draw is
    // kept so that a seeded board is laid out as before.
    bonus->SetAnimPos(static_cast<float>(Random(BonusFrames) - 1));
  }
  bonus->SetVisible(lies);
  const int32_t number = NumberOf(bonus->FKind);
  const TBonusKindInfo& info = BonusKindInfo(number);
  bonus->WriteImageName(BonusPicture(number));
  bonus->UpdatePosition(cell, info.PictureOffset);
  bonus->WriteZ(cell->Z() + BirdZOffset);
  bonus->SetAnimCount(BonusFrames);
  bonus->SetAnimLooped(true);
  bonus->SetAnimPlayMode(info.PlayMode);
  bonus->SetAnimSpeed(info.AnimSpeed);
  bonus->SetDoAnimate(true);
  bonus->SetMoved(true);
  // A start position of -1 becomes frame 0 here, so the pattern index is valid before the first
  // animation step.
  bonus->WritePatternIndex(std::clamp(static_cast<int32_t>(bonus->AnimPos()), 0, BonusFrames - 1));
  if (lies) bonus->StartFx();
  bonus->FStartPos = TPoint2{bonus->X(), bonus->Y()};
}

// A non-null result does not mean that a bonus lies there, because empty cells keep a hidden
// sprite. IsBonusAt is the test for that.
TBonusSprite* BonusSpriteAt(int32_t x, int32_t y) { return InGrid(x, y) ? BonusSprites[x][y] : nullptr; }

// False once a bonus has started firing. A picked-up bonus still counts, since its source stays
// visible and idle until the drop.
bool IsBonusAt(int32_t x, int32_t y) {
  const TBonusSprite* bonus = BonusSpriteAt(x, y);
  return bonus != nullptr && bonus->Visible() && bonus->FBonusStatus == 0;
}

// Takes the number 1..5 rather than the code, and unlike PlaceBonus leaves a bird or wall on the
// cell as it is.
void ShowBonusAt(TCoord2 cell, int32_t number) {
  TBonusSprite* bonus = BonusSpriteAt(cell.x, cell.y);
  if (bonus == nullptr || number < 1 || number > 5) return;
  ShowBonus(*bonus, number + 40, pmPingPong);
}

void PlaceBonus(TCoord2 cell, int32_t code, TAnimPlayMode mode) {
  TBonusSprite* bonus = BonusSpriteAt(cell.x, cell.y);
  if (bonus == nullptr || BonusCodeType(code) == 0) return;
  ShowBonus(*bonus, code, mode);
  ClearCoveredPieces(cell);
}

// --- The dragged bonus ---------------------------------------------------------------------------------------

TDragedBonus::~TDragedBonus() { StopFx(); }

// Copying pX and pY is what makes the drag active for IsBonusDragged. The board code becomes a
// number here, and StartFx comes last because it needs both the kind and the position.
void TDragedBonus::AsssignBonus(const TBonusSprite& bonus) {
  FKind = NumberOf(bonus.FKind);
  const TBonusKindInfo& info = BonusKindInfo(FKind);
  WriteImageName(bonus.ImageName());
  SetAnimPlayMode(info.PlayMode);
  SetAnimSpeed(info.AnimSpeed);
  pX = bonus.pX;
  pY = bonus.pY;
  WriteX(bonus.X());
  WriteY(bonus.Y());
  StartFx();
}

void TDragedBonus::StartFx() {
  StopFx();
  if (FKind < 1 || FKind > 3) return;
  FFx1 = LaunchBonusFx(BonusKindInfo(FKind).Fx, TPoint2{X(), Y()});
}

// Kills the systems at once, without the fade that TBonusSprite::StopFx allows.
void TDragedBonus::StopFx() {
  orvane::KillFx(FFx1);
  orvane::KillFx(FFx2);
}

void TDragedBonus::UpdateFx() {
  ForgetEndedFx(FFx1);
  if (FFx1 == nullptr) return;
  // The effect follows the quad's first corner, because X and Y stay where the piece was picked up
  // while only the corners move with the cursor.
  const TPoint2 offset = FxOffsetFor(FKind, PatternIndex());
  // The lightning's sparks cling to the piece; the others trail behind it.
  FFx1->MoveTo(TPoint2{X1() + offset.x, Y1() + offset.y}, FKind == 3);
  FFx1->Update(0.01f);
}

void TDragedBonus::Hide() {
  SetVisible(false);
  StopFx();
}

// The upper edge sits exactly at (iX, iY), while the lower edge hangs from pDelta, which trails
// behind. The corners run clockwise from the top left.
void TDragedBonus::RecalculateCoordinates(float iX, float iY) {
  const float w = static_cast<float>(PatternWidth()) * ScaleX();
  const float h = static_cast<float>(PatternHeight()) * ScaleY();
  FX1 = iX;
  FY1 = iY;
  FX2 = iX + w;
  FY2 = iY;
  // Moves 4 pixels per call towards the lead, never stays further behind than the limit, and snaps
  // when closer than 10. With lead 200, limit 35 and lagging 150, the step gives 154 and the clamp
  // 165; later calls go 169, 173 and so on to 193, then 200.
  auto lag = [](float lagging, float lead, float limit) {
    if (std::fabs(lagging - lead) < 10.0f) return lead;
    lagging += lagging < lead ? 4.0f : -4.0f;
    return std::clamp(lagging, lead - limit, lead + limit);
  };
  pDelta.x = lag(pDelta.x, iX, 35.0f);
  pDelta.y = lag(pDelta.y, iY, 22.0f);
  // At most 5 pixels to either side. The counter grows by 0.1 per tick, so one full swing takes
  // about 84 ticks.
  const float sway = static_cast<float>(std::sin(FTimeCounter * 0.75) * 5.0);
  FX3 = pDelta.x + w + sway;
  FY3 = pDelta.y + h;
  FX4 = pDelta.x + sway;
  FY4 = pDelta.y + h;
}

void TDragedBonus::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  if (isDead()) return;
  UpdateFx();
  if (!Visible()) return;
  FTimeCounter += 0.1;
  if (FTimeCounter > 31400.0) FTimeCounter = 0.0;
  const TPoint2 offset = BonusKindInfo(FKind).DragOffset;
  RecalculateCoordinates(static_cast<float>(CursorX) + offset.x, static_cast<float>(CursorY) + offset.y);
}

void TDragedBonus::DoDraw() {
  if (isDead()) return;
  TAnimatedSprite::DoDraw();
  RenderFx(FFx2);
  RenderFx(FFx1);
}

void CreateDragedBonus() {
  if (SceneEngine == nullptr) return;
  DragedBonus = CreateSprite<TDragedBonus>(SceneEngine);
  DragedBonus->WriteImageName(BonusPicture(1));
  DragedBonus->WriteZ(kDragZ);
  DragedBonus->pX = -1;
  DragedBonus->pY = -1;
  DragedBonus->SetScaleX(1.0f);
  DragedBonus->SetScaleY(1.0f);
  DragedBonus->SetAnimCount(BonusFrames);
  DragedBonus->WriteAnimStart(0);
  DragedBonus->SetAnimLooped(true);
  DragedBonus->SetAnimPos(static_cast<float>(Random(BonusFrames)));
  DragedBonus->SetDoAnimate(true);
  DragedBonus->SetMoved(true);
  DragedBonus->SetVisible(false);
  DragedBonus->WriteDrawMode(3);
}

// Also answers correctly before the drag sprite exists, so callers may go on to use DragedBonus
// when this is true.
bool IsBonusDragged() { return DragedBonus != nullptr && DragedBonus->pX != -1 && DragedBonus->pY != -1; }

TCoord2 DraggedBonusCell() { return IsBonusDragged() ? TCoord2{DragedBonus->pX, DragedBonus->pY} : TCoord2{-1, -1}; }

bool PickUpBonus(TCoord2 cell) {
  if (DragedBonus == nullptr || IsBonusDragged() || !InPlayArea(cell) || !IsBonusAt(cell.x, cell.y)) return false;
  TBonusSprite* bonus = BonusSprites[cell.x][cell.y];
  switch (bonus->FKind) {
    case BombCode:
      BonusSound(msg_Start, sfx_bomba_pick);
      BonusSound(msg_Start, sfx_bomba_loop, true);
      break;
    case FireworksCode:
      BonusSound(msg_Start, sfx_fireworks_pick);
      BonusSound(msg_Start, sfx_fireworks_loop, true);
      break;
    case ChainLightningCode:
      BonusSound(msg_Start, sfx_lightning_pick);
      BonusSound(msg_Start, sfx_lightning_loop, true);
      break;
    case PaintCode:
      BonusSound(msg_Start, sfx_paint_pick);
      BonusSound(msg_Start, sfx_paint_loop, true);
      break;
    default:
      BonusSound(msg_Start, sfx_hamburger_pick);
      break;
  }
  // The source's particles fade out in the cell while the drag sprite starts a system of its own.
  bonus->StopFx();
  DragedBonus->AsssignBonus(*bonus);
  const TPoint2 offset = BonusKindInfo(DragedBonus->FKind).DragOffset;
  const TPoint2 at{static_cast<float>(CursorX) + offset.x, static_cast<float>(CursorY) + offset.y};
  // Starts the lower edge level with the upper one; otherwise it would trail in from where the
  // previous drag ended.
  DragedBonus->pDelta = at;
  DragedBonus->RecalculateCoordinates(at.x, at.y);
  DragedBonus->SetVisible(true);
  // The source is only drawn differently, not hidden, so the cell stays occupied and a cancelled
  // drag has a bonus to give back.
  bonus->SetEffect(beAdd);
  SetCursorPicture("Cursor_image_drag.image");
  return true;
}

bool DropBonus(TCoord2 cell) {
  if (!IsBonusDragged()) return false;
  TAlgPathResult found;
  FindPath(TCoord2{DragedBonus->pX, DragedBonus->pY}, cell, found);
  // Nothing has been changed at this point, so the drag is still whole and can be cancelled.
  if (!found.PathWasFind) return false;
  if (BoardInputHooks.PathPreviewFx != nullptr) {
    // The trail has to be copied before ClearPathPreview is called, as the live one is needed as
    // the pattern.
    if (TXParticleSystem* fx = BoardInputHooks.PathPreviewFx()) CloneParticleFx(*fx, 2999, 0.0f, 0.0f, 4.0f, 0.01f);
  }
  if (BoardInputHooks.ClearPathPreview != nullptr) BoardInputHooks.ClearPathPreview();
  // The drag cell is not cleared here; the release does that through ResetBonusDrag.
  StartBonusMove(found.Path, DragedBonus->FKind);
  SetCursorPicture("Cursor_image.image");
  return true;
}

void CancelBonusDrag() {
  if (DragedBonus == nullptr) return;
  // The source cell must be looked up before pX and pY become -1 below. Without a drag only the
  // sprite and the cursor picture are put back.
  if (TBonusSprite* bonus = IsBonusDragged() ? BonusSpriteAt(DragedBonus->pX, DragedBonus->pY) : nullptr) {
    bonus->SetEffect(beNormal);
    bonus->StartFx();
  }
  DragedBonus->pX = -1;
  DragedBonus->pY = -1;
  DragedBonus->Hide();
  SetCursorPicture("Cursor_image.image");
}

// Unlike CancelBonusDrag this does not touch the source cell. After a successful drop that sprite
// has been hidden by StartBonusMove and must not get its effect back.
void ResetBonusDrag() {
  if (DragedBonus == nullptr) return;
  DragedBonus->pX = -1;
  DragedBonus->pY = -1;
  DragedBonus->Hide();
}

// --- The walking bonus ---------------------------------------------------------------------------------------

TMovedBonusSprite::~TMovedBonusSprite() { KillFx(); }

void TMovedBonusSprite::KillFx() {
  orvane::KillFx(FFx1);
  orvane::KillFx(FFx2);
}

TCoord2 TMovedBonusSprite::TargetOnCell(TCoord2 Cell) const { return WalkTarget(Cell, FKind); }

int32_t TMovedBonusSprite::ZOnCell(TCoord2 Cell) const { return BonusZAt(Cell); }

void TMovedBonusSprite::MoveCarriedEffects() {
  ForgetEndedFx(FFx1);
  if (FFx1 == nullptr) return;
  const TPoint2 offset = FxOffsetFor(FKind, PatternIndex());
  // While walking, the effects of numbers 1 to 3 all cling to the piece; in the drag only number
  // 3's does.
  FFx1->MoveTo(TPoint2{X() + offset.x, Y() + offset.y}, true);
  FFx1->Update(0.01f);
}

// Between Arrive and this call the walker stays in the engine, invisible and marked FKilled, so
// the counts already skip it.
void TMovedBonusSprite::EndLinger() {
  KillFx();
  Dead();
}

void TMovedBonusSprite::Arrive() {
  (void)HookTutorialAllows(3, TCoord2{1, 1});
  StopMoveSoundIfLast();
  if (FFx1 != nullptr && FFx1->ParticlesAlive() == 0) orvane::KillFx(FFx1);
  if (FFx2 != nullptr && (!FxAlive(FFx2) || FFx2->ParticlesAlive() == 0)) orvane::KillFx(FFx2);
  WriteAlpha(0);
  // Set after the sound check, which still counts this walker, and before the match search, so
  // that the search no longer sees the bonus as moving or its cell as targeted.
  FKilled = true;
  const TCoord2 target = FMovePath.back();
  // FeedBoss is asked only for a hamburger. If the boss takes it, nothing is placed on the target
  // cell.
  const bool fed = FKind == kHamburgerNumber && FeedBoss(target.x, target.y);
  // The bonus must lie in the grid before ResolveAfterArrival, or the search would miss the group
  // it completes. Adding 40 turns the walker's number back into a board code.
  if (!fed) PlaceBonus(target, FKind + 40, AnimPlayMode());
  KillFx();
  ResolveAfterArrival(fed);
}

void TMovedBonusSprite::DoDraw() {
  if (isDead()) return;
  TAnimatedSprite::DoDraw();
  RenderFx(FFx2);
  RenderFx(FFx1);
}

TMovedBonusSprite* StartBonusMove(const TCoords2Array& Path, int32_t number) {
  const TLevelSprite* startCell = CountMoveAndFindStartCell(Path);
  // Without a start cell the source is left untouched and no walker is made, so callers must
  // expect null.
  if (startCell == nullptr) return nullptr;
  const TCoord2 start = Path.front();
  TBonusSprite* source = BonusSpriteAt(start.x, start.y);
  const TBonusKindInfo& info = BonusKindInfo(number);

  auto* walker = CreateSprite<TMovedBonusSprite>(SceneEngine);
  walker->FKind = number;
  walker->pX = start.x;
  walker->pY = start.y;
  walker->WriteImageName(BonusPicture(number));
  // Starting from the source's exact position keeps the piece from jumping when the walker takes
  // over.
  if (source != nullptr) {
    walker->WriteX(source->X());
    walker->WriteY(source->Y());
  }
  walker->SetAnimCount(BonusFrames);
  walker->WriteAnimStart(0);
  walker->SetAnimLooped(true);
  walker->SetAnimPlayMode(info.PlayMode);
  walker->SetAnimSpeed(info.AnimSpeed);
  walker->SetAnimPos(static_cast<float>(Random(BonusFrames)));
  walker->WritePatternIndex(static_cast<int32_t>(walker->AnimPos()));
  walker->SetDoAnimate(true);
  walker->SetVisible(true);
  walker->SetMoved(true);
  walker->BeginWalk(Path);
  // One loop serves all walkers: it is stopped and started again, so a second walk does not add
  // another on top.
  BonusSound(msg_Stop, sfx_object_move);
  BonusSound(msg_Start, sfx_object_move, true, walker->MoveSoundPitch());
  walker->FKilledCOunter = 8.0;
  if (number >= 1 && number <= 3) walker->FFx1 = LaunchBonusFx(info.Fx, TPoint2{walker->X(), walker->Y()});
  // Only the direction: the bonus pictures have one run of sixteen frames, not one per direction.
  walker->LaunchFirstTrail(*startCell);
  // The source is hidden only after its position was copied. Its additive look is removed as well,
  // and the sprite waits in the cell for the next bonus.
  if (source != nullptr) {
    source->SetEffect(beNormal);
    source->SetVisible(false);
  }
  return walker;
}

// --- Counts --------------------------------------------------------------------------------------------------

int32_t CountMovingBonuses() {
  int32_t count = 0;
  ForEachLive<TMovedBonusSprite>([&](const TMovedBonusSprite& walker) {
    if (!walker.FKilled) ++count;
  });
  return count;
}

// Counts visible sprites whatever their status, so a firing bonus is included, while one that is
// walking is not. Carriers are looked up by number, hence the minus 40.
int32_t CountBonusesOfCode(int32_t code, bool withCarriers) {
  int32_t count = 0;
  for (int32_t x = BoardFirstCell; x <= BoardLastCell; ++x) {
    for (int32_t y = BoardFirstCell; y <= BoardLastCell; ++y) {
      const TBonusSprite* bonus = BonusSprites[x][y];
      if (bonus != nullptr && bonus->Visible() && bonus->FKind == code) ++count;
    }
  }
  if (withCarriers) count += CountCatsCarrying("event_drop_bonus", code - 40);
  return count;
}

bool IsTargetedByBonus(TCoord2 cell) {
  bool targeted = false;
  ForEachLive<TMovedBonusSprite>([&](const TMovedBonusSprite& walker) {
    // An arrived walker is skipped, as its bonus already lies on the cell or has been eaten.
    if (!walker.FKilled && !walker.FMovePath.empty() && walker.FMovePath.back() == cell) targeted = true;
  });
  return targeted;
}

// --- Teardown ------------------------------------------------------------------------------------------------

void KillAllBonuses() {
  // The grid entries are cleared together with the sprites, because dead sprites are purged later
  // and the pointers would then dangle.
  for (auto& column : BonusSprites) {
    for (TBonusSprite*& bonus : column) {
      if (bonus == nullptr) continue;
      bonus->KillFx();
      bonus->Dead();
      bonus = nullptr;
    }
  }
}

void KillAllMovedBonuses() {
  ForEachLive<TMovedBonusSprite>([](TMovedBonusSprite& walker) {
    walker.KillFx();
    walker.Dead();
  });
}

// --- Registration --------------------------------------------------------------------------------------------

void RegisterBonuses() {
  BoardHooks.CreateBonusSprite = CreateBonus;
  BoardPieceQueries.BonusStatusAt = QueryBonusStatus;
  BoardPieceQueries.BonusMatchCode = QueryBonusMatchCode;
  BoardPieceQueries.DraggedBonusKind = QueryDraggedBonusKind;
  // Without this test a second registration would store this module's own query as the previous
  // one, and it would call itself without end.
  if (BoardPieceQueries.IsTargetedByBonusOrKey != QueryTargetedByBonusOrKey) {
    PreviousTargetedByBonusOrKey = BoardPieceQueries.IsTargetedByBonusOrKey;
    BoardPieceQueries.IsTargetedByBonusOrKey = QueryTargetedByBonusOrKey;
  }
  DestructionHooks.ActivateMatchedBonuses = ActivateMatchedBonuses;
  DestructionHooks.HitCell = HitCell;
  BoardInputHooks.PickUpBonus = PickUpBonus;
  BoardInputHooks.DropBonus = DropBonus;
  BoardInputHooks.CancelBonusDrag = CancelBonusDrag;
  BoardInputHooks.ResetBonusDrag = ResetBonusDrag;
  PathPreviewHooks.DraggedBonusCell = DraggedBonusCell;
  CatPieceHooks.CountBonusesOfCode = [](int32_t code) { return CountBonusesOfCode(code, true); };
  CatPieceHooks.ShowBonusAt = ShowBonusAt;
  NestlingHooks.CountMovingBonuses = CountMovingBonuses;
  LoadingHooks.CreateDragedBonus = [] { CreateDragedBonus(); };
  // The teardowns and the win's drag release are lists: they are joined once only.
  if (Registered) return;
  Registered = true;
  // The earlier handler is moved into the new one and runs first, so the drags of other modules
  // are still released.
  LevelFlowHooks.CancelDrags = [previous = std::move(LevelFlowHooks.CancelDrags)] {
    if (previous) previous();
    CancelBonusDrag();
    ResetBonusDrag();
  };
  AddBoardTeardown("bonuses and their weapons", [] {
    KillAllBonusWeapons();
    KillAllLightnings();
    KillAllPaintDrops();
    KillAllMovedBonuses();
    KillAllBonuses();
    // The drag sprite outlives the board, so it is only emptied and hidden. The source cells are
    // already gone, which leaves nothing to give the piece back to.
    ResetBonusDrag();
  });
}

// Only forgets the pointers; the drag sprite belongs to its engine. Registered stays set, because
// the lists joined in RegisterBonuses are not undone here.
void ResetBonuses() {
  DragedBonus = nullptr;
  PreviousTargetedByBonusOrKey = nullptr;
  SoundRoutine = nullptr;
  ResetBonusWeapons();
}

}  // namespace orvane
