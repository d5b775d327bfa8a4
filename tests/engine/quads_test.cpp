#include "engine/quads.h"

#include <gtest/gtest.h>

#include <numbers>

namespace orvane {
namespace {

TPoint4 Box(float l, float t, float r, float b) { return TPoint4{{{l, t}, {r, t}, {r, b}, {l, b}}}; }

void ExpectQuadNear(const TPoint4& got, const TPoint4& want) {
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_NEAR(got[k].x, want[k].x, 1e-4) << "corner " << k + 1;
    EXPECT_NEAR(got[k].y, want[k].y, 1e-4) << "corner " << k + 1;
  }
}

TEST(QuadBuildersTest, ScaledQuadRoundsTheSizeHalfToEven) {
  EXPECT_EQ(ScaledQuad(10, 20, 64, 32, 0.5f, 0.5f), Box(10, 20, 42, 36));
  // 5 x 0.5 = 2.5 -> 2 and 7 x 0.5 = 3.5 -> 4: the position stays fractional, only the size rounds.
  EXPECT_EQ(ScaledQuad(0.25f, 0, 5, 7, 0.5f, 0.5f), Box(0.25f, 0, 2.25f, 4));
}

TEST(QuadBuildersTest, ScaledCenteredQuadKeepsTheCentre) {
  EXPECT_EQ(ScaledCenteredQuad(0, 0, 64, 64, 0.5f, 0.5f), Box(16, 16, 48, 48));
  EXPECT_EQ(ScaledCenteredQuad(0, 0, 64, 64, 1, 1), Box(0, 0, 64, 64));
  // At exactly (1, 1) the size is not rounded; at any other scale it is.
  EXPECT_EQ(ScaledCenteredQuad(0, 0, 10.5f, 10, 1, 1), Box(0, 0, 10.5f, 10));
  EXPECT_EQ(ScaledCenteredQuad(0, 0, 64, 64, 2, 1), Box(-32, 0, 96, 64));
  // (10 - 5) x 0.5 = 2.5 rounds to 2; size 5.
  EXPECT_EQ(ScaledCenteredQuad(100, 0, 10, 10, 0.5f, 0.5f), Box(102, 2, 107, 7));
}

TEST(QuadBuildersTest, RotatedQuads) {
  ExpectQuadNear(RotatedQuadCentered({100, 100}, {20, 10}, 0, 1, 1), Box(90, 95, 110, 105));
  // A quarter turn clockwise on screen: the top-left corner goes to the top-right.
  ExpectQuadNear(RotatedQuadCentered({0, 0}, {20, 10}, std::numbers::pi_v<float> / 2, 1, 1),
                 TPoint4{{{5, -10}, {5, 10}, {-5, 10}, {-5, -10}}});
  ExpectQuadNear(RotatedQuadCentered({0, 0}, {20, 10}, 0, 2, 0.5f), Box(-20, -2.5f, 20, 2.5f));
  // The pivot lands on the origin.
  ExpectQuadNear(RotatedQuadAt({50, 60}, {20, 10}, {0, 0}, 0, 1, 1), Box(50, 60, 70, 70));
  ExpectQuadNear(RotatedQuadAt({50, 60}, {20, 10}, {20, 10}, 0, 1, 1), Box(30, 50, 50, 60));
}

TEST(QuadsIntersectTest, OverlapTable) {
  const TPoint4 a = Box(0, 0, 10, 10);
  const struct {
    const char* what;
    TPoint4 b;
    bool out;
  } cases[] = {
      {"overlapping corner", Box(5, 5, 15, 15), true},
      {"shared edge", Box(10, 0, 20, 10), true},
      {"shared corner only", Box(10, 10, 20, 20), true},
      {"apart", Box(11, 0, 20, 10), false},
      {"small inside", Box(2, 2, 4, 4), true},
      {"crossing without corners inside", Box(-5, 4, 15, 6), false},
  };
  for (const auto& c : cases) EXPECT_EQ(QuadsIntersect(a, c.b), c.out) << c.what;
  // One-sided: a small quad inside a large one is found only when the small one's corners are tested.
  EXPECT_FALSE(QuadsIntersect(Box(2, 2, 4, 4), a));
  // Rotated by 45 degrees around (5, 5): the point (5, 0.5) is inside, (0.5, 0.5) is not.
  const TPoint4 diamond = RotatedQuadCentered({5, 5}, {10, 10}, std::numbers::pi_v<float> / 4, 1, 1);
  EXPECT_TRUE(QuadsIntersect(diamond, Box(5, 0.5f, 5, 0.5f)));
  EXPECT_FALSE(QuadsIntersect(diamond, Box(0.5f, 0.5f, 0.5f, 0.5f)));
}

TEST(PolygonTest, HitTestUsesTheOutlineWithoutTheClosingPoint) {
  const TAsphyrePolygon square{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  const struct {
    TPoint2 p;
    bool out;
  } cases[] = {{{5, 5}, true}, {{15, 5}, false}, {{-1, 5}, false}, {{5, -1}, false}, {{5, 10}, true},
               {{5, 0}, false}, {{0, 5}, false}, {{10, 5}, true}, {{10.01f, 5}, false}};
  for (const auto& c : cases) EXPECT_EQ(PolygonHitTest(c.p, square), c.out) << c.p.x << "," << c.p.y;
  // Without the closing copy the last real edge is not walked: a triangle stored as three points is
  // walked as the two edges (0,1), (1,0), which never cross.
  EXPECT_FALSE(PolygonHitTest({3, 2}, TAsphyrePolygon{{0, 0}, {10, 0}, {0, 10}}));
  EXPECT_TRUE(PolygonHitTest({3, 2}, TAsphyrePolygon{{0, 0}, {10, 0}, {0, 10}, {0, 0}}));
  EXPECT_FALSE(PolygonHitTest({0, 0}, TAsphyrePolygon{{0, 0}}));
  EXPECT_FALSE(PolygonHitTest({0, 0}, TAsphyrePolygon{}));
}

TEST(PolygonTest, PolygonsIntersect) {
  const TAsphyrePolygon square{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  const TAsphyrePolygon overlapping{{5, 5}, {15, 5}, {15, 15}, {5, 15}, {5, 5}};
  const TAsphyrePolygon apart{{20, 20}, {30, 20}, {30, 30}, {20, 30}, {20, 20}};
  const TAsphyrePolygon inner{{3, 3}, {6, 3}, {6, 6}, {3, 6}, {3, 3}};
  const TAsphyrePolygon steep{{-2, -20}, {1, 20}};  // |dy| > |dx|: sampled along y, crosses the square
  EXPECT_TRUE(PolygonsIntersect(square, overlapping));
  EXPECT_TRUE(PolygonsIntersect(overlapping, square));
  EXPECT_FALSE(PolygonsIntersect(square, apart));
  EXPECT_TRUE(PolygonsIntersect(square, inner));
  EXPECT_TRUE(PolygonsIntersect(inner, square));
  EXPECT_TRUE(PolygonsIntersect(steep, square));
  // An empty polygon overlaps nothing (and is never read).
  EXPECT_FALSE(PolygonsIntersect(TAsphyrePolygon{}, square));
  EXPECT_FALSE(PolygonsIntersect(square, TAsphyrePolygon{}));
  EXPECT_FALSE(PolygonsIntersect(TAsphyrePolygon{}, TAsphyrePolygon{}));
}

}  // namespace
}  // namespace orvane
