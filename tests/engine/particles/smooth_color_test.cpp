/*
 * Checks the float colour of particles: clamping it, packing it into a 32-bit ARGB word and
 * splitting the way to a target colour into equal steps.
 */
#include "engine/particles/smooth_color.h"

#include <gtest/gtest.h>

#include <limits>

namespace orvane {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Only alpha above 255 is pulled down to 254; the other channels stop at 255, so 300 in alpha and
// red packs as FE and FF.
TEST(ParticleSmoothColor, ClampKeepsAlphaOneShortOfOpaqueAndClearsNaN) {
  struct Case {
    TSmoothColor in;
    uint32_t packed;
  };
  const Case cases[] = {
      {{300, 300, -5, 128}, 0xFEFF0080u},
      {{255, 255, 255, 255}, 0xFFFFFFFFu},  // 255 itself is not above 255
      {{255.5f, 0, 0, 0}, 0xFE000000u},
      {{kNaN, kNaN, kNaN, kNaN}, 0x00000000u},
      {{kInf, -kInf, kInf, 0}, 0xFE00FF00u},
      {{-0.4f, 12.5f, 13.5f, 0.5f}, 0x000C0E00u},  // halves go to the even neighbour
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SmoothColorToARGB(ClampSmoothColor(c.in)), c.packed) << std::hex << c.packed;
    EXPECT_EQ(SmoothColorToARGB(MakeSmoothColor(true, c.in.A, c.in.R, c.in.G, c.in.B)), c.packed);
  }
  // Unclamped channels wrap modulo 256 when packed.
  EXPECT_EQ(SmoothColorToARGB(TSmoothColor{256, 257, -1, 0}), 0x0001FF00u);
}

TEST(ParticleSmoothColor, StepDividesTheDistanceAndRefusesAnEmptyStage) {
  const TSmoothColor from{0, 100, 200, 50};
  // The target unpacks to alpha 200, red 0, green 0, blue 100. Half of each difference is the
  // step, for example (200 - 0) / 2 = 100.
  const TSmoothColor step = SmoothColorStep(from, 0xC8000064u, 2.0f);
  EXPECT_EQ(step.A, 100.0f);
  EXPECT_EQ(step.R, -50.0f);
  EXPECT_EQ(step.G, -100.0f);
  EXPECT_EQ(step.B, 25.0f);
  for (const float count : {0.0f, -1.0f, kNaN, kInf}) {
    const TSmoothColor none = SmoothColorStep(from, 0xFFFFFFFFu, count);
    EXPECT_EQ(none.A, 0.0f);
    EXPECT_EQ(none.R, 0.0f);
    EXPECT_EQ(none.G, 0.0f);
    EXPECT_EQ(none.B, 0.0f);
  }
}

}  // namespace
}  // namespace orvane
