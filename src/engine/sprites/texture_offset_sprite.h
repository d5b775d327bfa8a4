// The scrolling texture: a picture repeated over a fixed rectangle and shifted a little every tick
// (scrolling panels, clouds, film grain).
#pragma once
#include <cstdint>

#include "engine/sprites/sprite_ex.h"
#include "engine/coords.h"

namespace orvane {

// Ownership and lifetime as for TSprite. The picture must be one texture (it is sampled as a whole).
// The rectangle drawn is RenderSize() design units (a 0 component: the picture's own size) at the
// position, scaled by ScaleX/ScaleY and the screen scale; the sprite's own WorldX/WorldY and offsets are
// not added. The picture is repeated RenderSize / picture size times across it, and Transpose() shifts
// the texture in the same units: with RenderSize twice the picture, 0.25 moves it by half a picture.
class TTextureOffsetSprite : public TSpriteEx {
 public:
  // Transpose and Speed (0, 0), texture moving, RenderSize (0, 0).
  explicit TTextureOffsetSprite(TSprite* AParent);
  ~TTextureOffsetSprite() override = default;

  // Transpose += Speed x MoveCount while DoTextureMove().
  void DoMove(float MoveCount) override;
  // The repeated picture in the channel colour (packed as draw mode 1 does) with the sprite's effect.
  void DoDraw() override;

  [[nodiscard]] TPoint2 Transpose() const { return FTranspose; }
  void SetTranspose(TPoint2 Value) { FTranspose = Value; }
  // Change of Transpose per move step of 1.0.
  [[nodiscard]] TPoint2 Speed() const { return FSpeed; }
  void SetSpeed(TPoint2 Value) { FSpeed = Value; }
  [[nodiscard]] bool DoTextureMove() const { return FDoTextureMove; }
  void SetDoTextureMove(bool Value) { FDoTextureMove = Value; }
  [[nodiscard]] TPoint RenderSize() const { return FRenderSize; }
  void SetRenderSize(TPoint Value) { FRenderSize = Value; }

 private:
  TPoint2 FTranspose;
  TPoint2 FSpeed;
  bool FDoTextureMove = true;
  TPoint FRenderSize;
};

}  // namespace orvane
