// Builders of drawing quads (corners top-left, top-right, bottom-right, bottom-left) and the quad and
// polygon overlap tests of the collision modes.
#pragma once
#include "platform/graphics_types.h"

namespace orvane {

// Axis-aligned quad with top-left (x, y) and size round(width * scaleX) x round(height * scaleY).
[[nodiscard]] TPoint4 ScaledQuad(float x, float y, float width, float height, float scaleX, float scaleY);
// The scaled picture kept centred on the unscaled rectangle (x, y, width, height). At scale exactly
// (1, 1) it is that rectangle itself.
[[nodiscard]] TPoint4 ScaledCenteredQuad(float x, float y, float width, float height, float scaleX, float scaleY);
// The rectangle (-pivot, size) scaled, rotated by `angle` radians (clockwise on screen, y down) and moved
// so that the pivot lands on `origin`.
[[nodiscard]] TPoint4 RotatedQuadAt(const TPoint2& origin, const TPoint2& size, const TPoint2& pivot, float angle,
                                    float scaleX, float scaleY);
// RotatedQuadAt with the pivot at the centre: the picture's centre lands on `origin`.
[[nodiscard]] TPoint4 RotatedQuadCentered(const TPoint2& origin, const TPoint2& size, float angle, float scaleX,
                                          float scaleY);

// True when at least one corner of b lies inside a (on the edge counts). One-sided by design: only b's
// corners are tested, so a small a inside a large b gives false.
[[nodiscard]] bool QuadsIntersect(const TPoint4& a, const TPoint4& b);
// Crossing-number test over the outline of points 0 .. n-2 (the last stored point closes the outline
// and is not visited). Fewer than two points contain nothing.
[[nodiscard]] bool PolygonHitTest(const TPoint2& point, const TAsphyrePolygon& polygon);
// Samples the edges of the polygon with fewer points at integer steps against the other one. False
// when either polygon has no points.
[[nodiscard]] bool PolygonsIntersect(const TAsphyrePolygon& a, const TAsphyrePolygon& b);

}  // namespace orvane
