// The wobble of the four-corner picture.
#include "engine/sprites/transform_object_sprite.h"

#include "engine/angle_tables.h"
#include "engine/numbers.h"

namespace orvane {

TTransformObjectSprite::TTransformObjectSprite(TSprite* AParent) : TAnimatedSprite(AParent) { WriteDrawMode(3); }

void TTransformObjectSprite::Calculate4Coords() {
  const float w = static_cast<float>(ImageWidth()) * ScaleX();
  const float h = static_cast<float>(ImageHeight()) * ScaleY();
  FX1 = X();
  FY1 = Y();
  FX2 = X() + w;
  FY2 = Y();
  FX3 = X() + w;
  FY3 = Y() + h;
  FX4 = X();
  FY4 = Y() + h;
}

void TTransformObjectSprite::DoMove(float MoveCount) {
  if (!Visible()) return;
  TAnimatedSprite::DoMove(MoveCount);
  if (isDead() || FManualCalculate) return;
  Wobble();
}

void TTransformObjectSprite::Wobble() {
  // The clock restarts now and then, which makes the corners jump once; kept as the game has it.
  FTimeCounter += 1.0;
  if (FTimeCounter > 31400.0) FTimeCounter = 0.0;
  Calculate4Coords();
  float* xs[4] = {&FX1, &FX2, &FX3, &FX4};
  float* ys[4] = {&FY1, &FY2, &FY3, &FY4};
  for (size_t k = 0; k < 4; ++k) {
    const TTransformInfo& info = FTransformInfo[k];
    const int64_t angle = RoundEven64(FTimeCounter * info.Speed);
    if (info.EnabledX) *xs[k] = static_cast<float>(*xs[k] + CosStep2048(angle) * info.RadiusX);
    if (info.EnabledY) *ys[k] = static_cast<float>(*ys[k] + SinStep2048(angle) * info.RadiusY);
  }
}

}  // namespace orvane
