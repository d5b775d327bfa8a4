/*
 * Turns the path from a dragged bird, bonus or key to the hovered cell into a line of particle
 * emitters. UpdatePathPreview drops the old trail, runs FindPath into the shared ShowPathResult,
 * samples that path into PathEmitterPoints and launches one effect, which it hands to the
 * ShowPathFx sprite. That sprite then advances and draws the effect until the trail is cleared.
 * CreatePathPreview has to run first: without the sprite, a path is still searched and sampled but
 * no effect is launched.
 */
#include "board/path_preview.h"

#include <cmath>

#include "board/bird_sprites.h"
#include "board/board_build.h"
#include "board/board_grid.h"
#include "board/board_input.h"
#include "board/destruction.h"
#include "board/location.h"
#include "engine/angle_tables.h"
#include "engine/numbers.h"
#include "engine/particles/particle_manager.h"
#include "engine/particles/particle_system.h"
#include "engine/shared_routines.h"
#include "engine/sprites/sprite_engine.h"
#include "shell/resource_loading.h"

namespace orvane {

TPathPreviewHooks PathPreviewHooks;
TShowPathFx_Niull_Sprite* ShowPathFx = nullptr;
TAlgPathResult ShowPathResult;
TCoord2 PathPreviewCell{-1, -1};
std::vector<TPoint> PathEmitterPoints;

namespace {

constexpr TCoord2 kNoCell{-1, -1};
constexpr const char* kTrailEffect = "show_path_1.xml";

TCoord2 Dragged(TCoord2 (*cell)()) { return cell != nullptr ? cell() : kNoCell; }

void KillTrail() {
  if (ShowPathFx == nullptr || ShowPathFx->FFx == nullptr) return;
  // The manager may have freed a finished system already; only a live one is killed.
  if (ParticleManager.IsPSAlive(ShowPathFx->FFx)) ShowPathFx->FFx->Kill();
  ShowPathFx->FFx = nullptr;
}

// Position of the cell's sprite plus the location's offset, rounded; a cell without a sprite
// yields a default point.
TPoint CellPoint(TCoord2 cell) {
  const TLevelSprite* sprite = LevelSpriteAt(cell.x, cell.y);
  if (sprite == nullptr) return TPoint{};
  return TPoint{RoundEven(sprite->X() + static_cast<double>(LocationOptions.FShowPath_Offset.x)),
                RoundEven(sprite->Y() + static_cast<double>(LocationOptions.FShowPath_Offset.y))};
}

// True when the piece kind dragged from `from` gives no trail to `c`: nothing of it is dragged, `c`
// holds such a piece already, or `c` is its own cell.
bool NoTrailFor(TCoord2 from, bool holdsKind, TCoord2 c) { return from == kNoCell || holdsKind || from == c; }

}  // namespace

TShowPathFx_Niull_Sprite::~TShowPathFx_Niull_Sprite() {
  if (FFx != nullptr && ParticleManager.IsPSAlive(FFx)) FFx->Kill();
  FFx = nullptr;
  // Clearing the global keeps other functions off a deleted sprite and lets CreatePathPreview
  // build a new one.
  if (ShowPathFx == this) ShowPathFx = nullptr;
}

void TShowPathFx_Niull_Sprite::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  if (isDead() || FFx == nullptr) return;
  // The manager can free the system by itself, so the pointer is tested before each use and
  // forgotten once stale.
  if (!ParticleManager.IsPSAlive(FFx)) {
    FFx = nullptr;
    return;
  }
  FFx->Update(0.01f);
}

void TShowPathFx_Niull_Sprite::DoDraw() {
  if (FFx != nullptr && ParticleManager.IsPSAlive(FFx)) FFx->Render(0.0f, 0.0f);
}

void CreatePathPreview() {
  if (SceneEngine == nullptr || ShowPathFx != nullptr) return;
  ShowPathFx = CreateSprite<TShowPathFx_Niull_Sprite>(SceneEngine);
  ShowPathFx->WriteZ(2999);
  ShowPathFx->SetVisible(true);
  ShowPathFx->SetMoved(true);
}

void ClearPathPreview() {
  KillTrail();
  PathEmitterPoints.clear();
  ShowPathResult.PathWasFind = false;
  ShowPathResult.Path.clear();
  // With no cell recorded, the next hovered board cell counts as new, even the same one.
  PathPreviewCell = kNoCell;
}

void BuildPathEmitterPoints(const TAlgPathResult& path, std::vector<TPoint>& points) {
  points.clear();
  const size_t length = path.Path.size();
  // Each step is sampled from the later cell back to the earlier one; a path of fewer than two
  // cells gives no points.
  for (size_t i = 1; i < length; ++i) {
    const TPoint from = CellPoint(path.Path[i]);
    const TPoint to = CellPoint(path.Path[i - 1]);
    // Dividing by 1.40625 (360 / 256) turns degrees into the 256-step index of the tables: 90
    // becomes 64.
    const int64_t angle = RoundEven(AngleBetween(from.x, from.y, to.x, to.y) / 1.40625);
    const double cx = CosStep256(angle), cy = SinStep256(angle);
    double x = from.x, y = from.y;
    // Larger than any distance on the board, so the first sample always counts as getting closer.
    double previous = 77777.0;
    // A step of cells is at most a few hundred units; the bound only guards a broken table.
    for (int32_t guard = 0; guard < 4096; ++guard) {
      x += 5.0 * cx;
      y += 5.0 * cy;
      points.push_back(TPoint{RoundEven(x), RoundEven(y)});
      // The point is stored before this test, so each step ends with one sample past the nearest.
      // For centres 64 apart the samples lie at 5 to 70: the distance is 4 at 60, 1 at 65 and 6 at
      // 70, which stops the loop after 14 points.
      const double distance = Distance(x, y, to.x, to.y);
      if (!(distance < previous)) break;
      previous = distance;
    }
  }
}

void UpdatePathPreview() {
  const TCoord2 c = HoveredCell;
  // Only a hovered cell of the board is ever looked at; the dirty flag forces a rebuild for the same
  // cell and waits for one while the cursor is off the board.
  if (!InPlayArea(c)) return;
  if (c == PathPreviewCell && !PathPreviewDirty) return;
  ClearPathPreview();
  PathPreviewCell = c;

  const TCoord2 bird = IsBirdDragged() ? TCoord2{DragedBird->pX, DragedBird->pY} : kNoCell;
  const TCoord2 bonus = Dragged(PathPreviewHooks.DraggedBonusCell);
  const TCoord2 key = Dragged(PathPreviewHooks.DraggedKeyCell);
  const TBirdSprite* target = BirdSpriteAt(c.x, c.y);
  const bool holdsBird = target != nullptr && target->Visible() && !target->FSmallBounded;
  const bool holdsKey = PieceKeyAt(c.x, c.y);
  // One kind that allows a trail is enough to go on. Leaving here or at the key test below keeps
  // PathPreviewDirty set, so the same cell is examined again on the next call.
  if (NoTrailFor(bird, holdsBird, c) && NoTrailFor(bonus, PieceBonusStatusAt(c.x, c.y) >= 0, c) &&
      NoTrailFor(key, holdsKey, c))
    return;
  if (holdsKey) return;

  PathPreviewDirty = false;
  // The test above has ensured that at least one of the three is a real cell.
  const TCoord2 from = bird != kNoCell ? bird : bonus != kNoCell ? bonus : key;
  FindPath(from, c, ShowPathResult);
  // The hovered cell is used up: further calls return at the play area test until it is set again.
  HoveredCell = kNoCell;
  if (!ShowPathResult.PathWasFind) return;

  BuildPathEmitterPoints(ShowPathResult, PathEmitterPoints);
  if (ShowPathFx == nullptr) return;
  KillTrail();
  TXParticleSystem* fx = ParticleManager.Launch(kTrailEffect, TPoint2{0.0f, 0.0f});
  if (fx == nullptr) return;
  ShowPathFx->FFx = fx;
  fx->RemoveAllEmitters();
  fx->EmittersAdd(PathEmitterPoints);
  fx->SetManualRender(true);
  // The settings are a copy, so the new rate takes effect only through Load. The rate grows with
  // the trail's length: 14 points give 7 + 1 = 8, and the added 1 keeps it above zero.
  TXParticleSettings settings = fx->Settings();
  settings.EmissionRate = RoundEven(static_cast<double>(PathEmitterPoints.size()) * 0.5) + 1;
  fx->Load(settings);
  fx->SetSpeedMultiply(2.0f);
  // Runs the effect ahead by 25 steps of 0.01, so the trail does not start out empty when first
  // drawn.
  for (int32_t i = 0; i < 25; ++i) fx->Update(0.01f);
}

void TearDownPathPreview() {
  ClearPathPreview();
  // ClearPathPreview leaves this flag alone, so a pending rebuild would otherwise outlast the
  // level.
  PathPreviewDirty = false;
}

void RegisterPathPreview() {
  LoadingHooks.CreatePathPreview = &CreatePathPreview;
  BoardInputHooks.ClearPathPreview = &ClearPathPreview;
  // Reads ShowPathFx at each call, so the answer is null before the sprite exists and after it is
  // gone.
  BoardInputHooks.PathPreviewFx = [] { return ShowPathFx != nullptr ? ShowPathFx->FFx : nullptr; };
}

}  // namespace orvane
