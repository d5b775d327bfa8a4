// The black bars that cover the window outside the 1920 x 1080 design area when the window's shape
// differs from it.
#pragma once
#include <cstdint>

#include "engine/sprites/animated_sprite.h"

namespace orvane {

// Four one-pixel black pictures stretched over the bars, drawn by the rectangle itself in the order
// left, right, top, bottom. Owned by the scene engine like any sprite.
class TBlackRectangle : public TAnimatedSprite {
 public:
  explicit TBlackRectangle(TSprite* AParent);
  // Each visible bar draws directly: the right and bottom bars lie exactly on the visible window's
  // bound, where the engine's culling test would drop them.
  void DoDraw() override;

  TAnimatedSprite* FLeft = nullptr;
  TAnimatedSprite* FRight = nullptr;
  TAnimatedSprite* FTop = nullptr;
  TAnimatedSprite* FBottom = nullptr;
};

// nullptr until CreateBlackRectangle; lives in the scene engine until the end of the program.
extern TBlackRectangle* BlackBars;

// Makes BlackBars in the scene engine at Z 6000 (once after the main load) and lays it out for the
// current scale.
void CreateBlackRectangle();
// Lays out the bars for a client of W x H pixels at the current ScreenScale: mode 1 side bars, 2 top
// and bottom bars, 0 none; other modes change nothing, and nothing happens before the bars exist.
// Size is the view offset (0 or negative: the bars stretch outwards from the design area's edges).
void SetBlackBars(uint8_t Mode, float Size, int32_t W, int32_t H);
// The same for the current DisplaySize.
void SetBlackBars(uint8_t Mode, float Size);
// The last layout asked for, replayed when the bars are created after the scale was set.
[[nodiscard]] uint8_t LastBlackBarsMode();

// Start values (tests); does not free the sprite, which belongs to the engine.
void ResetLetterbox();

}  // namespace orvane
