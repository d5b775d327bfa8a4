// The mouse on the board: the cell under the cursor and its highlight, picking a bird (or a bonus or key)
// up into the drag sprite on a press, and on release the drop tests, the path search and the start of
// the walk, or the piece given back. Also the questions that keep two moving pieces off one end cell.
#pragma once
#include <array>
#include <cstdint>

#include "engine/coords.h"
#include "engine/sprites/animated_sprite.h"
#include "platform/graphics_types.h"
#include "shell/level_data.h"

namespace orvane {

class TBirdSprite;
class TXParticleSystem;

// The single dragged bird: drawn as a free quad whose lower edge lags behind the cursor and sways.
// Lives in the scene engine from the end of the start-up load to shutdown; owns DragedBirdFx.
class TDragedBird : public TAnimatedSprite {
 public:
  explicit TDragedBird(TSprite* AParent) : TAnimatedSprite(AParent) {}
  void DoMove(float MoveCount) override;
  void DoDraw() override;
  void DoInvisibleDraw() override {}

  // Takes the bird's kind, picture, cell and position, and starts the kind's feather system.
  void AsssignBird(const TBirdSprite& bird);
  // Hidden; the feathers are left to fade in a copy.
  void Hide();
  // The four corners of the quad for a top-left corner at (iX, iY).
  void RecalculateCoordinates(float iX, float iY);

  int32_t FKind = 0;
  int32_t pX = -1;
  int32_t pY = -1;
  TPoint2 pDelta;
  double FTimeCounter = 0.0;
};

// The drag picture's offset from the cursor for bird kind 1..9 (0 outside).
[[nodiscard]] TPoint2 DragOffset(int32_t kind);

// The usable cell under the cursor in this tick, (-1, -1) when none (read by the path preview).
extern TCoord2 HoveredCell;
// The input routine found a usable cell in this tick (cleared before each call of the process step).
extern bool CellHovered;
extern TDragedBird* DragedBird;
extern TXParticleSystem* DragedBirdFx;

// What the input asks of the bonus, key, cat and path-preview modules; unfilled entries do nothing.
struct TBoardInputHooks {
  bool (*PickUpBonus)(TCoord2 cell) = nullptr;  // true when a bonus on the cell was picked up
  bool (*PickUpKey)(TCoord2 cell) = nullptr;
  // The dragged bonus or key dropped on `cell`: true when its walk started.
  bool (*DropBonus)(TCoord2 cell) = nullptr;
  bool (*DropKey)(TCoord2 cell) = nullptr;
  void (*CancelBonusDrag)() = nullptr;
  void (*CancelKeyDrag)() = nullptr;
  // Called by the release, whatever happened: drag cells to -1, drag sprites hidden.
  void (*ResetBonusDrag)() = nullptr;
  void (*ResetKeyDrag)() = nullptr;
  void (*ClearPathPreview)() = nullptr;
  TXParticleSystem* (*PathPreviewFx)() = nullptr;  // the live preview trail, or nullptr
};
extern TBoardInputHooks BoardInputHooks;

// --- The input routine ---------------------------------------------------------------------------------
// Hover, press and release on the board (the process step, the mouse-down and the mouse-up handlers).
void HandleBoardInput();
// The process step's call: clears CellHovered, runs the routine, and forgets the hovered cell (and the
// path preview) when none was found.
void BoardInputStep();
// The mouse-up handler's part after HandleBoardInput: cancels the drags no drop took, and sets every
// drag back to none.
void BoardRelease();
[[nodiscard]] TCoord2 GetCellUnderCursor();
[[nodiscard]] bool IsBirdDragged();

// The dragged bird at the end of the start-up load.
void CreateDragedBird();
// Gives the dragged bird back to its cell.
void CancelBirdDrag();
// Draws the feathers of the dragged bird (the frame loop, after the particles).
void DrawDragedBirdFx();

// --- Cell questions ------------------------------------------------------------------------------------
[[nodiscard]] bool CanPassGate(int32_t x, int32_t y);
using TTargetFreeField = std::array<std::array<uint8_t, LevelGridSize>, LevelGridSize>;  // [x][y]
// False on the end cell of a walking bird, bonus or key, a walking cat, or a jumping cat's target.
[[nodiscard]] bool IsCellNotTargeted(TCoord2 cell);
void BuildTargetFreeField(TTargetFreeField& field);
[[nodiscard]] uint8_t FieldByteAt(TCoord2 cell, const TTargetFreeField& field);
// The same for walking birds and cats only (cat drops).
[[nodiscard]] bool IsCellNotTargetedByBirdsOrCats(TCoord2 cell);
void BuildBirdCatTargetFreeField(TTargetFreeField& field);
[[nodiscard]] uint8_t FieldByteAtForCats(TCoord2 cell, const TTargetFreeField& field);

// Fills the scene table's board-input entries and LoadingHooks.CreateDragedBird.
void RegisterBoardInput();
// Start values of the module (the sprite belongs to its engine and is only forgotten).
void ResetBoardInput();

}  // namespace orvane
