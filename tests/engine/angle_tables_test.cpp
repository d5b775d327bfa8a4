/*
 * Checks the small integer helpers the drawing code rests on: sine and cosine by whole steps of a
 * turn, the signed distance between two angles, point operators and 32-bit colour packing. A turn
 * has 256 or 2048 steps, and any integer angle is folded into it. The tests share no state, so
 * their order does not matter.
 */
#include "engine/angle_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/colors.h"
#include "engine/coords.h"

namespace orvane {
namespace {

TEST(AngleTablesTest, KnownValues) {
  EXPECT_NEAR(SinStep256(0), 0.0, 1e-15);  // cos(3 pi / 2) in doubles is not exactly 0
  EXPECT_DOUBLE_EQ(SinStep256(64), 1.0);
  // A near-zero result needs an absolute tolerance, because EXPECT_DOUBLE_EQ allows only a few
  // representable steps, which are tiny around 0.
  EXPECT_NEAR(CosStep256(64), 0.0, 1e-15);
  EXPECT_DOUBLE_EQ(CosStep256(128), -1.0);
  EXPECT_DOUBLE_EQ(SinStep2048(512), 1.0);
  EXPECT_EQ(CosStep2048(2053), CosStep2048(5));
  EXPECT_EQ(CosStep2048(-1), CosStep2048(2047));
}

TEST(AngleTablesTest, ArgumentsWrapAndSineIsTheTrueSine) {
  // INT64_MIN folds to step 0 and INT64_MAX to 255 (or 2047), so the lookup must not negate or
  // offset the angle in a way that overflows.
  for (int64_t a : {int64_t{-64}, int64_t{-1}, int64_t{300}, int64_t{65536 + 7}, INT64_MIN, INT64_MAX}) {
    EXPECT_EQ(CosStep256(a), CosStep256(a & 255)) << a;
    EXPECT_EQ(SinStep256(a), SinStep256(a & 255)) << a;
    EXPECT_EQ(CosStep2048(a), CosStep2048(a & 2047)) << a;
    EXPECT_EQ(SinStep2048(a), SinStep2048(a & 2047)) << a;
  }
  for (int a = 0; a < 2048; a += 37) {
    EXPECT_NEAR(SinStep2048(a), std::sin(2 * std::numbers::pi * a / 2048), 1e-12) << a;
    EXPECT_NEAR(CosStep2048(a), std::cos(2 * std::numbers::pi * a / 2048), 1e-12) << a;
  }
  for (int a = 0; a < 256; a += 5) EXPECT_NEAR(SinStep256(a), std::sin(2 * std::numbers::pi * a / 256), 1e-12);
  EXPECT_NEAR(SinStep256(-64), -1.0, 1e-15);  // -90 degrees arrives as -64
}

TEST(AngleTablesTest, AngleStepDelta256) {
  // The shorter way round wins: 250 to 5 is -245, plus 256 gives 11. An exact half turn keeps the
  // sign of dest - src, so both 128 and -128 occur.
  const struct {
    int32_t src, dest, out;
  } cases[] = {{0, 10, 10}, {10, 0, -10}, {250, 5, 11}, {5, 250, -11}, {0, 128, 128}, {128, 0, -128},
               {0, 129, -127}, {200, 100, -100}};
  for (const auto& c : cases) EXPECT_EQ(AngleStepDelta256(c.src, c.dest), c.out) << c.src << "->" << c.dest;
}

TEST(Coord2Test, Operators) {
  EXPECT_EQ(Coord2(1, 5) + Coord2(2, -3), Coord2(3, 2));
  EXPECT_EQ(Coord2(1, 5) - Coord2(2, -3), Coord2(-1, 8));
  EXPECT_TRUE(Coord2(1, 5) < Coord2(2, 6));
  EXPECT_FALSE(Coord2(1, 5) < Coord2(2, 5));
  EXPECT_TRUE(Coord2(1, 5) <= Coord2(2, 5));
  EXPECT_FALSE(Coord2(1, 5) >= Coord2(2, 3));
  EXPECT_FALSE(Coord2(1, 5) < Coord2(2, 3));  // neither < nor >=
  EXPECT_TRUE(Coord2(3, 3) > Coord2(2, 2));
  EXPECT_TRUE(Coord2(1, 2) != Coord2(1, 3));
  EXPECT_EQ(Line2(3, 9), (TLine2{3, 9}));
}

TEST(ColorPackingTest, MaskedAndCarried) {
  EXPECT_EQ(PackColorMasked(0x12, 0x34, 0x56, 0x78), 0x78123456u);
  EXPECT_EQ(PackColorCarry(0x12, 0x34, 0x56, 0x78), 0x78123456u);
  // Red 256: masked it is 0; carried it adds one to alpha.
  EXPECT_EQ(PackColorMasked(256, 0, 0, 255), 0xFF000000u);
  EXPECT_EQ(PackColorCarry(256, 0, 0, 0x10), 0x11000000u);
  EXPECT_EQ(PackColorMasked(-1, 0, 0, 0), 0x00FF0000u);
  // Alpha 255 with a carry wraps around 2^32 rather than overflowing a signed value.
  EXPECT_EQ(PackColorCarry(256, 0, 0, 255), 0x00000000u);
  // Blue -1 becomes 0xFFFFFFFF in the sum and fills every channel.
  EXPECT_EQ(PackColorCarry(0, 0, -1, 0), 0xFFFFFFFFu);
  EXPECT_EQ(ColorARGB(0xFF, 1, 2, 3), 0xFF010203u);
  EXPECT_EQ(ColorAlpha(0x80FFFFFFu), 0x80);
}

}  // namespace
}  // namespace orvane
