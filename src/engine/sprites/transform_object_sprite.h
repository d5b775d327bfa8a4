// The wobbling picture: a free quad whose four corners circle (or swing along ellipses) around the
// corners of the plain scaled picture (trees, logos, cut-scene pictures, story-dialog characters).
#pragma once
#include <array>

#include "engine/sprites/animated_sprite.h"

namespace orvane {

// How one corner wobbles: with EnabledX it swings RadiusX units along x by the cosine, with EnabledY
// RadiusY units along y by the sine, Speed being 1/2048 turns per tick.
struct TTransformInfo {
  bool EnabledX = false;
  bool EnabledY = false;
  double RadiusX = 0.0;
  double RadiusY = 0.0;
  double Speed = 0.0;
};
// One TTransformInfo per corner: top-left, top-right, bottom-right, bottom-left.
using TTransformInfoClass = std::array<TTransformInfo, 4>;

// Ownership and lifetime as for TSprite. Draws in draw mode 3 (free quad). Until its first move step
// computes the corners, a new one keeps the default 10 x 10 quad at the design origin. Without a picture
// its size reads 0, so the corners collapse onto the position and nothing is drawn (logged once).
class TTransformObjectSprite : public TAnimatedSprite {
 public:
  // All corners still, clock 0, draw mode 3.
  explicit TTransformObjectSprite(TSprite* AParent);
  ~TTransformObjectSprite() override = default;

  // Nothing while invisible. Otherwise the animation step, then (unless dead or ManualCalculate()) the
  // wobble: the clock advances by 1 (back to 0 past 31400), the corners are recomputed and moved.
  void DoMove(float MoveCount) override;
  // Sets the unwobbled corners from the position, the picture's pattern size and the scale.
  void Calculate4Coords();

  // The wobble of each corner; the owner fills it in.
  TTransformInfoClass FTransformInfo{};

  [[nodiscard]] double TimeCounter() const { return FTimeCounter; }
  void SetTimeCounter(double Value) { FTimeCounter = Value; }
  // A free position for the owner.
  [[nodiscard]] TPoint2 StartPos() const { return FStartPos; }
  void SetStartPos(TPoint2 Value) { FStartPos = Value; }
  // When set, the move step leaves the corners alone: the owner calls Calculate4Coords and sets them.
  [[nodiscard]] bool ManualCalculate() const { return FManualCalculate; }
  void SetManualCalculate(bool Value) { FManualCalculate = Value; }

 private:
  void Wobble();

  double FTimeCounter = 0.0;
  TPoint2 FStartPos;
  bool FManualCalculate = false;
};

}  // namespace orvane
