/*
 * Turns the cursor, press and release into hovering, picking up, dropping and cancelling on the
 * board. BoardInputStep finds the nearest cell and applies the press or the drop, and BoardRelease
 * then clears whatever drag is left. The two share DropHandled: a release that never reached a
 * usable cell leaves it unset, and BoardRelease cancels the drag. A bird drag lives in the single
 * DragedBird sprite, whose pX holds the source column or -1 when idle. Bonuses and keys are
 * reached through hooks that may be unfilled. The targeting questions at the end tell drops and
 * searches which cells are already some piece's destination.
 */
#include "board/board_input.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/bird_sprites.h"
#include "board/board_build.h"
#include "board/board_grid.h"
#include "board/board_hooks.h"
#include "board/destruction.h"
#include "board/location.h"
#include "board/path_search.h"
#include "board/walkers.h"
#include "engine/effect_sprites.h"
#include "engine/numbers.h"
#include "engine/particles/particle_manager.h"
#include "engine/random.h"
#include "engine/sprites/sprite_engine.h"
#include "platform/image_list.h"
#include "shell/input_routing.h"
#include "shell/options.h"
#include "shell/resource_loading.h"
#include "shell/scene_table.h"
#include "shell/sound_service.h"

namespace orvane {

TCoord2 HoveredCell{-1, -1};
bool CellHovered = false;
TDragedBird* DragedBird = nullptr;
TXParticleSystem* DragedBirdFx = nullptr;
TBoardInputHooks BoardInputHooks;

namespace {

constexpr TCoord2 kNoCell{-1, -1};
constexpr int32_t kDragFrames = 16;
constexpr int32_t kDragZ = 6099;
constexpr int32_t kHamburgerBonusKind = 5;
constexpr float kCellHighlight = 150.0f;
constexpr float kBirdHighlight = 85.0f;
// The lower edge of the dragged picture trails the cursor by at most this much (x, y).
constexpr float kLagLimitX = 35.0f;
constexpr float kLagLimitY = 22.0f;
constexpr float kLagSnap = 10.0f;
constexpr float kLagStep = 4.0f;

std::string DragPicture(int32_t kind) {
  if (kind == CrowKind) return "Birds_Crow_drag.image";
  return "Birds_" + std::to_string(kind) + "_anim_drag.image";
}

void SetCursorPicture(std::string_view name) {
  if (CursorSprite == nullptr) return;
  CursorSprite->WriteImageName(name);
  MoveCursorSprites();
}

bool DragFxAlive() { return DragedBirdFx != nullptr && ParticleManager.IsPSAlive(DragedBirdFx); }

// Leaves the feathers to fade in a copy and forgets the live system.
void ReleaseDragFx(int32_t z, TPoint2 at) {
  if (DragFxAlive()) {
    // The copy is made from the running system, so it has to come before Kill.
    CloneParticleFx(*DragedBirdFx, z, at.x, at.y, 1.0f, 0.01f);
    DragedBirdFx->Kill();
  }
  DragedBirdFx = nullptr;
}

// Moves lag one step towards lead and never lets it trail by more than limit. With lag 100, lead
// 200 and limit 35, the step gives 104 and the clamp lifts it to 165; later calls give 169, 173
// and so on up to 193, which is within 10 and jumps to 200. The step of 4 is smaller than the snap
// distance, so lag cannot swing past lead.
float Lagged(float lag, float lead, float limit) {
  if (std::fabs(lag - lead) < kLagSnap) return lead;
  lag += lag < lead ? kLagStep : -kLagStep;
  return std::clamp(lag, lead - limit, lead + limit);
}

bool IsBonusDragged() { return PieceDraggedBonusKind() != 0; }

// Looks at all three piece families, because only one piece may be dragged at a time.
bool NothingDragged() { return !IsBirdDragged() && !IsBonusDragged() && !PieceKeyDragged(); }

void ClearPreview() {
  if (BoardInputHooks.ClearPathPreview != nullptr) BoardInputHooks.ClearPathPreview();
}

// Cancels all three without asking which is active, so each cancel has to cope with an idle drag.
void CancelEveryDrag() {
  CancelBirdDrag();
  if (BoardInputHooks.CancelBonusDrag != nullptr) BoardInputHooks.CancelBonusDrag();
  if (BoardInputHooks.CancelKeyDrag != nullptr) BoardInputHooks.CancelKeyDrag();
}

// Only the last cell of a path counts, so cells a walker merely crosses stay free. Killed and dead
// walkers hold no cell, and an empty path is ruled out before back() is read.
bool IsWalkerEnd(TCoord2 cell) {
  bool end = false;
  ForEachMovingPiece<TMovedBirdSprite>([&](const TMovedBirdSprite& walker) {
    if (!walker.Killed() && !walker.isDead() && !walker.FMovePath.empty() && walker.FMovePath.back() == cell)
      end = true;
  });
  return end;
}

void PickUpBird(TBirdSprite& bird) {
  SoundFxCommand(msg_Start, sfx_bird_pick, false, GameOptions.SoundFxVolume, 1.0f);
  SoundFxCommand(msg_Start, sfx_bird_loop, true, GameOptions.SoundFxVolume, 1.0f);
  const TPoint2 offset = DragOffset(bird.Kind());
  const TPoint2 at{static_cast<float>(CursorX) + offset.x, static_cast<float>(CursorY) + offset.y};
  DragedBird->WriteX(at.x);
  DragedBird->WriteY(at.y);
  // Starts the trailing edge at the cursor, so the lag left from an earlier drag does not stretch
  // the first frame.
  DragedBird->pDelta = at;
  DragedBird->AsssignBird(bird);
  // Follows AsssignBird, which picks the picture that sizes the corners and also moves the sprite
  // to the bird's cell.
  DragedBird->RecalculateCoordinates(at.x, at.y);
  DragedBird->SetVisible(true);
  // The bird stays on its cell as a ghost until the walk takes it away.
  bird.SetEffect(beAdd);
  // Picking up a bird whose shell is still showing ends its egg. The stage must go back to 0 as
  // well, since DropAllowed refuses a cell whose egg is at stage 2 or later, even after the bird
  // has left.
  if (bird.FEggSprite != nullptr && bird.Egg()) {
    bird.FEgg = false;
    bird.FEggSprite->SetVisible(false);
    bird.FEggSprite->FAnimStage = 0;
  }
  SetCursorPicture("Cursor_image_drag.image");
}

// The board's own drop tests; the tutorial is asked after them (see HandleBoardInput).
bool DropAllowed(TCoord2 c) {
  const TLevelSprite* cell = LevelSpriteAt(c.x, c.y);
  if (cell == nullptr || !cell->Visible()) return false;
  const TBirdSprite* bird = BirdSpriteAt(c.x, c.y);
  if (bird != nullptr) {
    // A small bound bird does not block a drop, but any other visible bird does. That includes the
    // dragged bird's own ghost, so dropping it back on its source cell is refused and ends as a
    // cancel.
    if (bird->Visible() && !bird->SmallBounded()) return false;
    // An egg that is only growing (stage 1) leaves the cell open; from stage 2 on it claims the
    // cell.
    if (bird->FEggSprite != nullptr && bird->FEggSprite->AnimStage() >= 2) return false;
  }
  if (!IsCellNotTargeted(c)) return false;
  // A swelling bonus blocks the drop as well as an idle one: it stays until it fires.
  if (PieceBonusStatusAt(c.x, c.y) >= 0) return false;
  // A caged nestling accepts nothing but the key.
  if (PieceCagedNestlingAt(c.x, c.y) && !PieceKeyDragged()) return false;
  return !PieceKeyAt(c.x, c.y);
}

bool DropDraggedBird(TCoord2 c) {
  TAlgPathResult found;
  // The search comes before any change, so when no path exists the caller can still cancel the
  // drag with everything in place.
  FindPath(TCoord2{DragedBird->pX, DragedBird->pY}, c, found);
  if (!found.PathWasFind) return false;
  // The preview's trail fades out along the chosen path rather than vanishing.
  if (BoardInputHooks.PathPreviewFx != nullptr) {
    if (TXParticleSystem* fx = BoardInputHooks.PathPreviewFx()) CloneParticleFx(*fx, 2999, 0.0f, 0.0f, 4.0f, 0.01f);
  }
  ClearPreview();
  // The drag state stays set after the walk starts; BoardRelease clears it.
  StartBirdMove(found.Path, DragedBird->FKind);
  SetCursorPicture("Cursor_image.image");
  return true;
}

}  // namespace

// Offset from the cursor to the top-left corner of the dragged picture, by kind. For the crow,
// kind 9, a cursor at (400, 300) puts the corner at (338, 250). Kinds outside 1..9 get no offset.
TPoint2 DragOffset(int32_t kind) {
  static constexpr std::array<TPoint2, 10> kOffsets{{{0, 0},
                                                     {-62, -54},
                                                     {-62, -68},
                                                     {-62, -68},
                                                     {-62, -68},
                                                     {-62, -72},
                                                     {-62, -42},
                                                     {-62, -50},
                                                     {-62, -50},
                                                     {-62, -50}}};
  return kind >= 1 && kind <= 9 ? kOffsets[static_cast<size_t>(kind)] : TPoint2{};
}

// --- The dragged bird ------------------------------------------------------------------------------------

void TDragedBird::AsssignBird(const TBirdSprite& bird) {
  FKind = bird.Kind();
  WriteImageName(DragPicture(FKind));
  // From here on IsBirdDragged answers true, and this cell is where the path search starts.
  pX = bird.pX;
  pY = bird.pY;
  WriteX(bird.X());
  WriteY(bird.Y());
  // A repainted bird is assigned again while dragged: its old feathers must not stay registered.
  ReleaseDragFx(Z() + 1, TPoint2{X(), Y()});
  TXParticleSystem* fx = ParticleManager.Launch("bird_" + std::to_string(FKind) + "_drag_fx.xml", TPoint2{X(), Y()});
  // Without a particle system the drag simply goes on with no feathers.
  if (fx == nullptr) return;
  // Manual rendering leaves the drawing to DrawDragedBirdFx, which the scene table holds as its
  // step after the particles.
  fx->SetManualRender(true);
  if (SceneEngine != nullptr && SceneEngine->Images() != nullptr)
    fx->WriteTexture(SceneEngine->Images()->Find("Feather_particles.image"));
  DragedBirdFx = fx;
}

void TDragedBird::Hide() {
  SetVisible(false);
  ReleaseDragFx(Z() + 1, TPoint2{X(), Y()});
}

// Sets the four corners of the picture: the upper two sit exactly at the given point, while the
// lower two hang from pDelta, which lags behind it. Each call advances the lag by one step, so
// extra calls make the lower edge catch up sooner.
void TDragedBird::RecalculateCoordinates(float iX, float iY) {
  const float w = static_cast<float>(PatternWidth()) * ScaleX();
  const float h = static_cast<float>(PatternHeight()) * ScaleY();
  FX1 = iX;
  FY1 = iY;
  FX2 = iX + w;
  FY2 = iY;
  pDelta.x = Lagged(pDelta.x, iX, kLagLimitX);
  pDelta.y = Lagged(pDelta.y, iY, kLagLimitY);
  // The sway is at most 5 pixels to either side. The counter grows by 0.1 a move, so the angle
  // grows by 0.075 and one full swing takes about 84 moves.
  const float sway = static_cast<float>(std::sin(FTimeCounter * 0.75) * 5.0);
  FX3 = pDelta.x + w + sway;
  FY3 = pDelta.y + h;
  FX4 = pDelta.x + sway;
  FY4 = pDelta.y + h;
}

void TDragedBird::DoMove(float MoveCount) {
  if (isDead()) return;
  TAnimatedSprite::DoMove(MoveCount);
  if (DragedBirdFx != nullptr && !DragFxAlive()) DragedBirdFx = nullptr;
  if (DragedBirdFx != nullptr) {
    const float w = FX2 - FX1;
    const float h = FY4 - FY1;
    // Emits from around the middle half of the picture rather than its edges: for a width of 120
    // the x offset is Random(60) + 30.
    DragedBirdFx->MoveTo(TPoint2{FX1 + static_cast<float>(Random(RoundEven(w / 2.0f))) + w / 4.0f,
                                 FY1 + static_cast<float>(Random(RoundEven(h / 2.0f))) + h / 4.0f + 15.0f},
                         false);
  }
  if (!Visible()) return;
  FTimeCounter += 0.1;
  if (FTimeCounter > 31400.0) FTimeCounter = 0.0;
  const TPoint2 offset = DragOffset(FKind);
  // Runs on every move even when the mouse rests, since the lower edge still has to catch up and
  // sway.
  RecalculateCoordinates(static_cast<float>(CursorX) + offset.x, static_cast<float>(CursorY) + offset.y);
}

void TDragedBird::DoDraw() {
  if (!isDead()) TAnimatedSprite::DoDraw();
}

// Makes the one sprite that every bird drag reuses. It starts hidden with pX at -1, and its first
// picture is replaced by AsssignBird. Without a scene engine DragedBird stays null, and
// HandleBoardInput then does nothing.
void CreateDragedBird() {
  if (SceneEngine == nullptr) return;
  DragedBird = CreateSprite<TDragedBird>(SceneEngine);
  DragedBird->WriteImageName("Birds_1_anim_drag.image");
  DragedBird->pX = -1;
  DragedBird->pY = -1;
  DragedBird->WriteZ(kDragZ);
  DragedBird->SetScaleX(1.0f);
  DragedBird->SetScaleY(1.0f);
  DragedBird->SetAnimCount(kDragFrames);
  DragedBird->WriteAnimStart(0);
  DragedBird->SetAnimLooped(true);
  DragedBird->SetAnimPlayMode(pmPingPong);
  DragedBird->SetAnimPos(static_cast<float>(Random(kDragFrames)));
  DragedBird->SetAnimSpeed(0.55f);
  DragedBird->SetDoAnimate(true);
  DragedBird->SetMoved(true);
  DragedBird->SetVisible(false);
  DragedBird->WriteDrawMode(3);
}

// The source column is the flag, not the sprite's visibility; -1 can stand for idle because grid
// columns start at 0.
bool IsBirdDragged() { return DragedBird != nullptr && DragedBird->pX != -1; }

void CancelBirdDrag() {
  if (DragedBird == nullptr) return;
  // Turns the ghost back into a normal bird. This needs the source cell, so it comes before pX and
  // pY are cleared; when nothing is dragged, (-1, -1) is outside the grid and yields no sprite.
  if (TBirdSprite* source = BirdSpriteAt(DragedBird->pX, DragedBird->pY)) source->SetEffect(beNormal);
  DragedBird->pX = -1;
  DragedBird->pY = -1;
  DragedBird->Hide();
  SetCursorPicture("Cursor_image.image");
}

void DrawDragedBirdFx() {
  if (!DragFxAlive()) return;
  const TSpriteEngine* engine = SceneEngine;
  DragedBirdFx->Render(engine != nullptr ? -engine->ViewX() : 0.0f, engine != nullptr ? -engine->ViewY() : 0.0f);
}

// --- The input routine -----------------------------------------------------------------------------------

TCoord2 GetCellUnderCursor() {
  // The collide size is used in full on each side of the cursor: with a size of 40, a centre less
  // than 40 pixels away on both axes qualifies.
  const TPoint2 half{static_cast<float>(LocationOptions.FMapElementCollideSize.x),
                     static_cast<float>(LocationOptions.FMapElementCollideSize.y)};
  const double cx = CursorX;
  const double cy = CursorY;
  TCoord2 best = kNoCell;
  double bestDistance = 0.0;
  for (int32_t x = 0; x < LevelGridSize; ++x) {
    for (int32_t y = 0; y < LevelGridSize; ++y) {
      const TLevelSprite* cell = LevelSpriteAt(x, y);
      if (cell == nullptr || !cell->Visible()) continue;
      const TPoint2 c = cell->Center();
      if (!(cx - half.x < c.x && c.x < cx + half.x && cy - half.y < c.y && c.y < cy + half.y)) continue;
      const double d = (c.x - cx) * (c.x - cx) + (c.y - cy) * (c.y - cy);
      // Windows of neighbouring cells can overlap, so the nearest centre wins: centres 10 and 25
      // pixels away compare as 100 and 625. On a tie the cell found first stays.
      if (best == kNoCell || d < bestDistance) {
        best = TCoord2{x, y};
        bestDistance = d;
      }
    }
  }
  return best;
}

// Every early return before CellHovered is set counts as being off the board: BoardInputStep
// clears the path preview, and a release there leaves DropHandled unset, so BoardRelease cancels
// the drag.
void HandleBoardInput() {
  if (DragedBird == nullptr) return;
  const TCoord2 c = GetCellUnderCursor();
  if (!HookTutorialAllows(0, c)) return;
  // Border cells may carry scenery but never a piece, so they are never a place to act on.
  if (!InPlayArea(c)) return;
  TLevelSprite* cell = LevelSpriteAt(c.x, c.y);
  if (cell == nullptr || GetWallStrength(c.x, c.y) != 0 || PieceCatAt(c.x, c.y)) return;
  // A boss cell can be acted on only while the hamburger bonus is dragged.
  if (PieceBossCell(c.x, c.y) && PieceDraggedBonusKind() != kHamburgerBonusKind) return;
  if (!CanPassGate(c.x, c.y)) return;

  TBirdSprite* bird = BirdSpriteAt(c.x, c.y);
  const bool caged = PieceCagedNestlingAt(c.x, c.y);
  // No highlight is lit where nothing could be done: on a caged nestling without the key, or under
  // a full-size bound bird.
  if ((!caged || PieceKeyDragged()) && (bird == nullptr || !bird->Bounded() || bird->SmallBounded())) {
    cell->FLightLevel = kCellHighlight;
    if (cell->FLightSprite != nullptr) cell->FLightSprite->SetVisible(true);
  }
  HoveredCell = c;
  CellHovered = true;
  const bool freeBird = bird != nullptr && bird->Visible() && !bird->Bounded();
  if (freeBird) {
    bird->FLightLevel = kBirdHighlight;
    if (bird->FLightSprite != nullptr) bird->FLightSprite->SetVisible(true);
  }

  if (MouseDown && !PressHandled && NothingDragged() && cell->Visible() && !caged) {
    if (!HookTutorialAllows(1, c)) {
      // A refused press is used up too, so holding the button does not ask the tutorial again on
      // every step.
      PressHandled = true;
      return;
    }
    if (freeBird) {
      PickUpBird(*bird);
    } else if (BoardInputHooks.PickUpBonus == nullptr || !BoardInputHooks.PickUpBonus(c)) {
      // The key is tried only when no bonus was picked up.
      if (BoardInputHooks.PickUpKey != nullptr) (void)BoardInputHooks.PickUpKey(c);
    }
    PressHandled = true;
  }

  if (!MouseReleased) return;
  // Set before the outcome is known, because both outcomes are dealt with here: a walk starts, or
  // the drags are cancelled below.
  DropHandled = true;
  bool walked = false;
  // The tutorial comes last: its drop step moves on only when the walk really starts, and any refusal,
  // the board's (a taken cell, no path) as well as its own, sends it back to its pick step as a release
  // outside the board does. Moving on before the board had decided would leave it waiting for an arrival
  // that never comes, with the board locked.
  if (DropAllowed(c) && HookTutorialTakesDrop(c)) {
    if (IsBirdDragged()) {
      walked = DropDraggedBird(c);
    } else if (IsBonusDragged()) {
      walked = BoardInputHooks.DropBonus != nullptr && BoardInputHooks.DropBonus(c);
    } else if (PieceKeyDragged()) {
      walked = BoardInputHooks.DropKey != nullptr && BoardInputHooks.DropKey(c);
    }
  }
  (void)HookTutorialAllows(2, walked ? c : kNoCell);
  if (walked) return;
  ClearPreview();
  CancelEveryDrag();
}

void BoardInputStep() {
  // Cleared first, so that only a pass reaching a usable cell in this step counts as hovering.
  CellHovered = false;
  HandleBoardInput();
  if (CellHovered) return;
  HoveredCell = kNoCell;
  ClearPreview();
}

void BoardRelease() {
  // Still unset when the release fell outside any usable cell, so the cancel that HandleBoardInput
  // would have done happens here.
  if (!DropHandled) {
    ClearPreview();
    CancelEveryDrag();
    (void)HookTutorialAllows(2, kNoCell);
  }
  // After a successful drop the drag is still marked active and has to end here. Unlike
  // CancelBirdDrag, this leaves the source bird's effect alone.
  if (DragedBird != nullptr) {
    DragedBird->pX = -1;
    DragedBird->pY = -1;
    DragedBird->Hide();
  }
  if (BoardInputHooks.ResetBonusDrag != nullptr) BoardInputHooks.ResetBonusDrag();
  if (BoardInputHooks.ResetKeyDrag != nullptr) BoardInputHooks.ResetKeyDrag();
}

// --- Cell questions --------------------------------------------------------------------------------------

bool CanPassGate(int32_t x, int32_t y) {
  // Cells without a gate always pass, also when no gate module has filled the query.
  if (BoardPieceQueries.IsGateAt == nullptr || !BoardPieceQueries.IsGateAt(x, y)) return true;
  if (PieceGateClosedAt(x, y)) return false;
  // An open gate: only an ordinary bird or bonus may stop on it.
  const bool crow = IsBirdDragged() && DragedBird->FKind == CrowKind;
  // With nothing dragged an open gate passes, so a piece standing on it can still be hovered and
  // picked up.
  return !crow && PieceDraggedBonusKind() != kHamburgerBonusKind && !PieceKeyDragged();
}

// True when no walker, bonus, key or cat is heading for the cell. Unfilled queries count as no
// target.
bool IsCellNotTargeted(TCoord2 cell) {
  if (IsWalkerEnd(cell)) return false;
  if (BoardPieceQueries.IsTargetedByBonusOrKey != nullptr && BoardPieceQueries.IsTargetedByBonusOrKey(cell)) return false;
  return BoardPieceQueries.IsTargetedByCat == nullptr || !BoardPieceQueries.IsTargetedByCat(cell, false);
}

// Leaves out bonuses and keys, unlike IsCellNotTargeted.
bool IsCellNotTargetedByBirdsOrCats(TCoord2 cell) {
  if (IsWalkerEnd(cell)) return false;
  return BoardPieceQueries.IsTargetedByCat == nullptr || !BoardPieceQueries.IsTargetedByCat(cell, false);
}

namespace {
// Writes 1 for a free cell and 0 for a targeted one over the whole grid, border included. The
// result is a snapshot: walks started afterwards do not show in it until it is built again.
template <class Targeted>
void FillTargetField(TTargetFreeField& field, Targeted targeted) {
  for (int32_t x = 0; x < LevelGridSize; ++x) {
    for (int32_t y = 0; y < LevelGridSize; ++y) {
      field[static_cast<size_t>(x)][static_cast<size_t>(y)] = targeted(TCoord2{x, y}) ? 0 : 1;
    }
  }
}
}  // namespace

void BuildTargetFreeField(TTargetFreeField& field) {
  FillTargetField(field, [](TCoord2 c) {
    return IsWalkerEnd(c) ||
           (BoardPieceQueries.IsTargetedByBonusOrKey != nullptr && BoardPieceQueries.IsTargetedByBonusOrKey(c)) ||
           (BoardPieceQueries.IsTargetedByCat != nullptr && BoardPieceQueries.IsTargetedByCat(c, true));
  });
}

// The counterpart of BuildTargetFreeField that ignores cells targeted by bonuses or keys.
void BuildBirdCatTargetFreeField(TTargetFreeField& field) {
  FillTargetField(field, [](TCoord2 c) {
    return IsWalkerEnd(c) || (BoardPieceQueries.IsTargetedByCat != nullptr && BoardPieceQueries.IsTargetedByCat(c, true));
  });
}

// Cells outside the grid read as 0, the same as targeted, so a search stepping left from (0, 3) to
// (-1, 3) is turned away without a bounds test of its own.
uint8_t FieldByteAt(TCoord2 cell, const TTargetFreeField& field) {
  return InGrid(cell.x, cell.y) ? field[static_cast<size_t>(cell.x)][static_cast<size_t>(cell.y)] : 0;
}

uint8_t FieldByteAtForCats(TCoord2 cell, const TTargetFreeField& field) { return FieldByteAt(cell, field); }

// --- Registration ----------------------------------------------------------------------------------------

void RegisterBoardInput() {
  SceneTable.HandleBoardInput = BoardInputStep;
  SceneTable.Release[0] = BoardRelease;
  // Covers birds, bonuses and keys, while the visibility entry below looks at the bird sprite
  // alone.
  SceneTable.IsDragging = [] { return !NothingDragged(); };
  SceneTable.DraggedPieceVisible = [] { return DragedBird != nullptr && DragedBird->Visible(); };
  SceneTable.DrawAfterParticles = DrawDragedBirdFx;
  // Only registered here, since the sprite can be made only once the scene engine exists.
  LoadingHooks.CreateDragedBird = CreateDragedBird;
  RegisterDestruction();
}

// Forgets the sprite and the feathers without marking them dead or killing them, and unfills the
// hooks, so the bonus and key entries must be registered again before those pieces can be dragged.
void ResetBoardInput() {
  HoveredCell = kNoCell;
  CellHovered = false;
  DragedBird = nullptr;
  DragedBirdFx = nullptr;
  BoardInputHooks = TBoardInputHooks{};
}

}  // namespace orvane
