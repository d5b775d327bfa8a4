// Colours as four float channels on the 0..255 scale, so that particle colours can fade by fractions
// of a unit per step and be packed to $AARRGGBB only when drawn.
#pragma once
#include <cstdint>

namespace orvane {

struct TSmoothColor {
  float A = 0.0f;
  float R = 0.0f;
  float G = 0.0f;
  float B = 0.0f;
};

// The colour, clamped (ClampSmoothColor) when `Clamp` is set.
[[nodiscard]] TSmoothColor MakeSmoothColor(bool Clamp, float A, float R, float G, float B);
// The channels of an $AARRGGBB colour.
[[nodiscard]] TSmoothColor SmoothColorFromARGB(uint32_t Color);
// R, G and B into 0..255, A into 0..254 (alpha stops one short of opaque, as the effects were tuned).
// A channel that is not a number becomes 0, alpha included, so no NaN reaches the packing.
[[nodiscard]] TSmoothColor ClampSmoothColor(const TSmoothColor& Color);
// Each channel rounded (half to even) and taken modulo 256, packed as $AARRGGBB.
[[nodiscard]] uint32_t SmoothColorToARGB(const TSmoothColor& Color);
// The per-unit change from `From` to `To` over `Count` units, not clamped. A Count of 0 or below (a
// particle without a middle or without a life) gives no change rather than an infinity or a NaN.
[[nodiscard]] TSmoothColor SmoothColorStep(const TSmoothColor& From, uint32_t To, float Count);

}  // namespace orvane
