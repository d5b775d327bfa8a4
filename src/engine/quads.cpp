/*
 * Builds the corner points of drawing quads and tests quads and polygons for overlap. The builders
 * get their corner order from one rectangle helper, and the quad test depends on that order to
 * read the direction of each side. The polygon overlap test walks the edges of one outline and
 * hands sample points to the point-in-polygon test. No state is kept between calls.
 */
#include "engine/quads.h"

#include <algorithm>
#include <cmath>

#include "engine/numbers.h"

namespace orvane {
namespace {

float RoundF(double v) { return static_cast<float>(RoundEven(v)); }

TPoint4 Rect(float left, float top, float width, float height) {
  return TPoint4{TPoint2{left, top}, TPoint2{left + width, top}, TPoint2{left + width, top + height},
                 TPoint2{left, top + height}};
}

// An upper bound on the samples taken along one edge: the coordinates are design units, so a polygon
// from a bad file must not turn into billions of tests.
constexpr int64_t kMaxSamplesPerEdge = 1 << 16;

}  // namespace

TPoint4 ScaledQuad(float x, float y, float width, float height, float scaleX, float scaleY) {
  return Rect(x, y, RoundF(static_cast<double>(width) * scaleX), RoundF(static_cast<double>(height) * scaleY));
}

TPoint4 ScaledCenteredQuad(float x, float y, float width, float height, float scaleX, float scaleY) {
  // This shortcut also skips the rounding, so a width of 10.5 stays 10.5 at scale 1 but would be
  // rounded to 10 below.
  if (scaleX == 1.0f && scaleY == 1.0f) return Rect(x, y, width, height);
  const double w = static_cast<double>(width) * scaleX;
  const double h = static_cast<double>(height) * scaleY;
  // Half of the size lost goes on each side: width 100 at scale 0.5 starts 25 further right and is
  // 50 wide. Offset and size are rounded separately, so the centre can shift by a fraction of a
  // unit.
  const float left = x + RoundF((width - w) * 0.5);
  const float top = y + RoundF((height - h) * 0.5);
  return Rect(left, top, RoundF(w), RoundF(h));
}

TPoint4 RotatedQuadAt(const TPoint2& origin, const TPoint2& size, const TPoint2& pivot, float angle, float scaleX,
                      float scaleY) {
  // Starting at -pivot puts the pivot at local (0, 0), which scaling and rotation leave in place,
  // so adding the origin afterwards lands it exactly there.
  const TPoint4 local = Rect(-pivot.x, -pivot.y, size.x, size.y);
  const double c = std::cos(static_cast<double>(angle));
  const double s = std::sin(static_cast<double>(angle));
  TPoint4 out;
  for (std::size_t k = 0; k < 4; ++k) {
    const double x = static_cast<double>(local[k].x) * scaleX;
    const double y = static_cast<double>(local[k].y) * scaleY;
    // With y down, a quarter turn takes the local corner (-5, -5) to (5, -5), from top left to top
    // right.
    out[k] = TPoint2{static_cast<float>(x * c - y * s + origin.x), static_cast<float>(y * c + x * s + origin.y)};
  }
  return out;
}

TPoint4 RotatedQuadCentered(const TPoint2& origin, const TPoint2& size, float angle, float scaleX, float scaleY) {
  return RotatedQuadAt(origin, size, TPoint2{size.x * 0.5f, size.y * 0.5f}, angle, scaleX, scaleY);
}

// Corners of a must follow each other around a rectangle, rotated or not; for another shape the
// next side is not a normal of this one.
bool QuadsIntersect(const TPoint4& a, const TPoint4& b) {
  for (const TPoint2& p : b) {
    bool inside = true;
    for (std::size_t k = 0; k < 4 && inside; ++k) {
      const TPoint2& c0 = a[k];
      const TPoint2& c1 = a[(k + 1) % 4];
      const TPoint2& c2 = a[(k + 2) % 4];
      // The next side's direction is this side's inward normal for a rectangle.
      const double nx = static_cast<double>(c2.x) - c1.x;
      const double ny = static_cast<double>(c2.y) - c1.y;
      // For a square from (0, 0) to (10, 10) and p at (5, 3), the top side gives 0 * 5 + 10 * 3 =
      // 30, which is inside; a p above the square gives a negative value.
      const double dot = nx * (static_cast<double>(p.x) - c0.x) + ny * (static_cast<double>(p.y) - c0.y);
      inside = dot >= 0.0;
    }
    if (inside) return true;
  }
  return false;
}

// Counts the edges met by a ray running right from the point; each crossing flips the result, so
// an odd count means inside.
bool PolygonHitTest(const TPoint2& point, const TAsphyrePolygon& polygon) {
  if (polygon.size() < 2) return false;
  const std::size_t last = polygon.size() - 1;  // the closing copy of point 0, not visited
  bool inside = false;
  for (std::size_t i = 0; i < last; ++i) {
    const TPoint2& a = polygon[i];
    const TPoint2& b = polygon[(i + 1 < last) ? i + 1 : 0];
    // The y range excludes its lower end and includes its upper one, so a vertex joining edges
    // from 0 to 5 and from 5 to 10 is counted once at y = 5. Horizontal edges are left out, which
    // also keeps the division below from a zero divisor.
    if (point.y > std::min(a.y, b.y) && point.y <= std::max(a.y, b.y) && point.x <= std::max(a.x, b.x) &&
        a.y != b.y) {
      const double crossX = static_cast<double>(a.x) + (static_cast<double>(point.y) - a.y) *
                                                           (static_cast<double>(b.x) - a.x) /
                                                           (static_cast<double>(b.y) - a.y);
      if (a.x == b.x || point.x <= crossX) inside = !inside;
    }
  }
  return inside;
}

bool PolygonsIntersect(const TAsphyrePolygon& a, const TAsphyrePolygon& b) {
  if (a.empty() || b.empty()) return false;
  // The outline with fewer points is walked, a on a tie.
  const TAsphyrePolygon& sampled = (a.size() <= b.size()) ? a : b;
  const TAsphyrePolygon& target = (a.size() <= b.size()) ? b : a;
  // Edges are pairs of stored neighbours, so the last side is sampled only if the closing copy of
  // point 0 is stored. A single point has no edges and is left to the final test.
  for (std::size_t k = 0; k + 1 < sampled.size(); ++k) {
    const TPoint2& p = sampled[k];
    const TPoint2& q = sampled[k + 1];
    const int64_t minX = RoundEven64(std::min(p.x, q.x));
    const int64_t maxX = RoundEven64(std::max(p.x, q.x));
    const int64_t minY = RoundEven64(std::min(p.y, q.y));
    const int64_t maxY = RoundEven64(std::max(p.y, q.y));
    const double dx = static_cast<double>(q.x) - p.x;
    const double dy = static_cast<double>(q.y) - p.y;
    // Both ends round to the same column, so dx may be 0 and must not be divided by; x is held at
    // that column.
    if (minX == maxX) {
      for (int64_t j = minY; j <= maxY && j - minY < kMaxSamplesPerEdge; ++j) {
        if (PolygonHitTest(TPoint2{static_cast<float>(minX), static_cast<float>(j)}, target)) return true;
      }
    } else if (std::fabs(dx) >= std::fabs(dy)) {
      for (int64_t j = minX; j <= maxX && j - minX < kMaxSamplesPerEdge; ++j) {
        // Stepping along the longer axis keeps neighbouring samples close and the divisor away
        // from 0. On an edge from (0, 0) to (10, 4), j = 5 gives y = 2.
        const double y = p.y + (static_cast<double>(j) - p.x) * dy / dx;
        if (PolygonHitTest(TPoint2{static_cast<float>(j), static_cast<float>(y)}, target)) return true;
      }
    } else {
      for (int64_t j = minY; j <= maxY && j - minY < kMaxSamplesPerEdge; ++j) {
        const double x = p.x + (static_cast<double>(j) - p.y) * dx / dy;
        if (PolygonHitTest(TPoint2{static_cast<float>(x), static_cast<float>(j)}, target)) return true;
      }
    }
  }
  // Catches a target lying wholly inside the sampled outline, where no edge sample can hit it.
  return PolygonHitTest(sampled[0], target) || PolygonHitTest(target[0], sampled);
}

}  // namespace orvane
