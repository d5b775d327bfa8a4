// The drawing vocabulary shared by every layer: float points, quads, per-corner colours and
// the blending effects. Plain data, no SDL.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace orvane {

struct TPoint2 {
  float x = 0.0f;
  float y = 0.0f;
  friend bool operator==(const TPoint2&, const TPoint2&) = default;
};

inline TPoint2 Point2(float x, float y) { return TPoint2{x, y}; }

// Corner 1 top-left, 2 top-right, 3 bottom-right, 4 bottom-left (stored 0..3).
using TPoint4 = std::array<TPoint2, 4>;
// One $AARRGGBB colour per corner, in the corner order of TPoint4.
using TColor4 = std::array<uint32_t, 4>;
// Top and bottom colour of a text line.
using TColor2 = std::array<uint32_t, 2>;
using TAsphyrePolygon = std::vector<TPoint2>;

inline TColor4 cColor4(uint32_t color) { return TColor4{color, color, color, color}; }
inline TColor2 cColor2(uint32_t color) { return TColor2{color, color}; }

enum TBlendingEffect : uint8_t {
  beUnknown = 0,
  beNormal = 1,
  beShadow = 2,
  beAdd = 3,
  beMultiply = 4,
  beInvMultiply = 5,
  beSrcColor = 6,
  beSrcColorAdd = 7,
};

// Integer rectangle, right and bottom exclusive.
struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  [[nodiscard]] int32_t Width() const { return Right - Left; }
  [[nodiscard]] int32_t Height() const { return Bottom - Top; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

}  // namespace orvane
