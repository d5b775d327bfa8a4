// Walls and gates on the board. A wall blocks its cell: strength 2 cracks to 1 when a bonus hits it,
// strength 1 breaks; new walls start small (passable, replaceable) and turn full at the next turn end.
// A gate counts the turn ends down and at zero toggles between open (passable) and closed (blocking);
// closing destroys what stands on its cell.
#pragma once
#include <cstdint>

#include "engine/coords.h"
#include "engine/sprites/animated_sprite.h"
#include "platform/graphics_types.h"

namespace orvane {

// One per existing cell while the location has a walls picture; visible exactly while the cell has a
// wall. Lives in the scene engine from the board build to the teardown.
class TWallSprite : public TAnimatedSprite {
 public:
  explicit TWallSprite(TSprite* AParent) : TAnimatedSprite(AParent) {}
  void DoMove(float MoveCount) override;
  // The pattern of the strength (and of the board half for walls kinds 1 and 2); strength 0 hides.
  void UpdatePattern();
  // From the cell sprite's X, Y plus the grow offset, by the walls kind and the board half.
  void UpdatePosition();

  bool FSmall = false;
  uint8_t FAnimStage = 0;  // 0 none, 1 growing to half size, 2 small, 3 growing to full size
  TPoint2 FgrowOffset;
  uint8_t FStrength = 0;   // 0 no wall
  int32_t pX = 0;
  int32_t pY = 0;
  TPoint2 FStartPos;

  [[nodiscard]] bool Small() const { return FSmall; }
};

// One per existing cell; visible only on gate cells.
class TGateSprite : public TAnimatedSprite {
 public:
  explicit TGateSprite(TSprite* AParent) : TAnimatedSprite(AParent) {}
  void DoMove(float MoveCount) override;
  // The gate, then its countdown riding on the bar.
  void DoDraw() override;
  void UpdatePosition();

  bool FOpened = false;
  bool FAnimating = false;
  int32_t FProgress = 0;     // turn ends left until the next toggle
  int32_t FMaxProgress = 0;  // the countdown's length
  int32_t pX = 0;
  int32_t pY = 0;
  TPoint2 FStartPos;

  [[nodiscard]] bool Opened() const { return FOpened; }
  [[nodiscard]] bool Animating() const { return FAnimating; }
  // The lift of the countdown over the gate's centre.
  [[nodiscard]] float CountdownLift() const;
};

// --- Walls ----------------------------------------------------------------------------------------------
// Board build: object code 51 strength 1, 52 strength 2, else 0.
void CreateWallFromMap(int32_t x, int32_t y);
// Nothing without a location walls picture or a cell sprite.
TWallSprite* CreateWall(int32_t x, int32_t y, int32_t strength);
[[nodiscard]] TWallSprite* WallSpriteAt(int32_t x, int32_t y);
// The strength of a visible wall that is not small, else 0 (also outside the grid). The board asks it
// as GetWallStrength (path search's piece queries).
[[nodiscard]] int32_t WallStrengthAt(int32_t x, int32_t y);
// A visible wall of any size.
[[nodiscard]] bool IsWallAt(int32_t x, int32_t y);
// Visible walls (small ones included) on cells 1..16 of strength 1 or 2, or of any strength for 3.
[[nodiscard]] int32_t CountWalls(int32_t strength);
// A new small wall of `strength` on the cell's wall sprite (it grows to half size).
void PlaceSmallWall(int32_t x, int32_t y, int32_t strength);
// A bonus hit: strength 2 cracks (35 points), strength 1 breaks (70 points).
void HitWall(int32_t x, int32_t y);
// Turn-end step 3: small walls on cells no moving piece heads for turn full and grow.
void RegrowWalls();
// A walk ended on the cell: the small wall there is replaced by the piece.
void HideWallAt(TCoord2 cell);

// --- Gates ----------------------------------------------------------------------------------------------
// Map code 31..39 an open gate, 41..49 a closed one (countdown code - 30 / code - 40); else hidden.
TGateSprite* CreateGate(int32_t x, int32_t y);
[[nodiscard]] TGateSprite* GateSpriteAt(int32_t x, int32_t y);
// The gate sprite exists and is visible.
[[nodiscard]] bool IsGateAt(int32_t x, int32_t y);
// A gate that is closed or closing (no hover, no drop there).
[[nodiscard]] bool IsGateClosedAt(int32_t x, int32_t y);
// A closed gate at rest: paths cannot cross it (a moving gate is passable).
[[nodiscard]] bool GateBlocksPathAt(int32_t x, int32_t y);
// Turn-end step 10.
void UpdateGates();

// Marks every wall and gate sprite dead and empties both grids.
void ClearWallsAndGates();
// Fills BoardHooks' wall and gate creators and HideWallAt, and the wall and gate piece queries.
void RegisterWallsGates();

}  // namespace orvane
