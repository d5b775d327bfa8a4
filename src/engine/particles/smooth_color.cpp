// Float colour channels: clamping, packing and per-unit steps.
#include "engine/particles/smooth_color.h"

#include <cmath>

#include "engine/colors.h"
#include "engine/numbers.h"

namespace orvane {
namespace {

// The lower test is negated because comparisons with NaN are false, which sends NaN to 0 instead
// of letting it through.
float ClampChannel(float value, float high) {
  if (!(value >= 0.0f)) return 0.0f;  // below 0, or not a number
  if (value > 255.0f) return high;
  return value;
}

// The mask keeps an unclamped channel from spilling into its neighbour's bits, at the price of
// wrapping: 300 packs as 44.
uint32_t PackChannel(float value) { return static_cast<uint32_t>(RoundEven(value)) & 0xFFu; }

}  // namespace

// Without Clamp the channels stay as given, so values outside 0..255, negative ones included, pass
// through.
TSmoothColor MakeSmoothColor(bool Clamp, float A, float R, float G, float B) {
  const TSmoothColor color{A, R, G, B};
  return Clamp ? ClampSmoothColor(color) : color;
}

TSmoothColor SmoothColorFromARGB(uint32_t Color) {
  return TSmoothColor{static_cast<float>(ColorAlpha(Color)), static_cast<float>(ColorRed(Color)),
                      static_cast<float>(ColorGreen(Color)), static_cast<float>(ColorBlue(Color))};
}

TSmoothColor ClampSmoothColor(const TSmoothColor& Color) {
  return TSmoothColor{ClampChannel(Color.A, 254.0f), ClampChannel(Color.R, 255.0f),
                      ClampChannel(Color.G, 255.0f), ClampChannel(Color.B, 255.0f)};
}

uint32_t SmoothColorToARGB(const TSmoothColor& Color) {
  return (PackChannel(Color.A) << 24) | (PackChannel(Color.R) << 16) | (PackChannel(Color.G) << 8) |
         PackChannel(Color.B);
}

TSmoothColor SmoothColorStep(const TSmoothColor& From, uint32_t To, float Count) {
  // Written as a negation so that a NaN Count is caught here too, before it can reach the
  // divisions.
  if (!(Count > 0.0f) || !std::isfinite(Count)) return TSmoothColor{};
  const TSmoothColor to = SmoothColorFromARGB(To);
  // Alpha 200 fading to 100 over 0.5 units gives -200 per unit.
  return TSmoothColor{(to.A - From.A) / Count, (to.R - From.R) / Count, (to.G - From.G) / Count,
                      (to.B - From.B) / Count};
}

}  // namespace orvane
