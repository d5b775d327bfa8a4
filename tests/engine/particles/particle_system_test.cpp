/*
 * Drives a TXParticleSystem with fixed time steps and checks the outcome at three levels: how many
 * particles a step emits, how one particle changes over its life, and which pixels a render leaves
 * behind. Most tests load settings, start the system, then either let Update emit or set the rate
 * to 0 and place particles by hand with AddParticle, so the expected numbers can be worked out on
 * paper. The drawing tests extend the same fixture with an off-screen canvas and two small images,
 * and read the pixels back. Random numbers and the screen scale are shared global state, so the
 * fixtures set them before a test and reset them afterwards.
 */
#include "engine/particles/particle_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "engine/particles/particle_test_support.h"
#include "engine/random.h"
#include "engine/screen_scale.h"
#include "engine/sprites/sprite_test_support.h"
#include "platform/canvas.h"
#include "platform/image_list.h"

namespace orvane {
namespace {

using particle_test::FixedSettings;
constexpr float kPi = std::numbers::pi_v<float>;

class ParticleSystemTest : public ::testing::Test {
 protected:
  // Lives, directions and emitter choices are drawn at random; a constant seed makes them repeat
  // from run to run.
  void SetUp() override { SeedRandom(7); }
  void TearDown() override { ResetRandom(); }

  // A started system with the given settings at (0, 0).
  static std::unique_ptr<TXParticleSystem> Started(const TXParticleSettings& s,
                                                   int32_t capacity = kParticleCapacity) {
    // Load comes before Start because Start reads the settings: with a LifeTime of 0 the age is
    // already -1 when Start returns.
    auto system = std::make_unique<TXParticleSystem>(capacity);
    system->Load(s);
    system->Start();
    return system;
  }
};

// The count of new particles in each of the first steps.
std::vector<int32_t> EmittedPerStep(TXParticleSystem& system, float dt, int steps) {
  std::vector<int32_t> counts;
  for (int i = 0; i < steps; ++i) {
    // The difference in living particles equals the emission only while nothing dies in the same
    // step. Callers therefore use particle lives longer than the steps they take.
    const int32_t before = system.ParticlesAlive();
    system.Update(dt);
    counts.push_back(system.ParticlesAlive() - before);
  }
  return counts;
}

// The amount due in a step is rate * dt * speed plus what the last rounding left over. For rate
// 250 and dt 0.01 that is 2.5, rounded to 2 with 0.5 carried; the next step has 3.0 and emits 3
// with nothing carried. Six steps give 15, the exact total. Without the carry the sequence would
// stay at 2. A negative rate emits nothing and must not remove particles.
TEST_F(ParticleSystemTest, EmissionFollowsRateStepAndResidue) {
  struct Case {
    int32_t rate;
    float dt;
    float speed;
    std::vector<int32_t> expected;
  };
  const Case cases[] = {
      {100, 0.01f, 1.0f, {1, 1, 1, 1, 1, 1}},
      {50, 0.01f, 1.0f, {0, 1, 0, 1, 0, 1}},  // 0.5 rounds to 0, then 1.0 to 1
      {250, 0.01f, 1.0f, {2, 3, 2, 3, 2, 3}},
      {100, 0.02f, 1.0f, {2, 2, 2, 2, 2, 2}},
      {50, 0.01f, 2.0f, {1, 1, 1, 1, 1, 1}},  // SpeedMultiply scales the step
      {0, 0.01f, 1.0f, {0, 0, 0, 0, 0, 0}},
      {-300, 0.01f, 1.0f, {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // A life of 10 is far longer than six steps, so no death hides a birth in the counts.
    auto system = Started(FixedSettings(c.rate, 10.0f));
    system->SetSpeedMultiply(c.speed);
    EXPECT_EQ(EmittedPerStep(*system, c.dt, 6), c.expected) << "rate " << c.rate << " dt " << c.dt;
  }
}

// Age tells the two states apart: 0 or more while emitting, -1 once emission has ended. Particles
// already born live on after that point.
TEST_F(ParticleSystemTest, EmissionStartsAfterTheStartStepAndEndsWithTheLifeTime) {
  TXParticleSettings s = FixedSettings(100, 0.5f);
  s.LifeTime = 1.0f;
  auto system = Started(s);
  EXPECT_EQ(system->Age(), 0.0f);
  EXPECT_EQ(system->ParticlesAlive(), 0);

  EXPECT_EQ(EmittedPerStep(*system, 0.01f, 1), (std::vector<int32_t>{1}));
  // With the step above this makes 111 steps, or 1.11 seconds, clearly past the LifeTime of 1.0
  // even with rounding in the summed age.
  for (int i = 0; i < 110; ++i) system->Update(0.01f);
  EXPECT_EQ(system->Age(), -1.0f);
  // Sixty steps cover 0.6 seconds, more than the particle life of 0.5. The bound turns a system
  // that never drains into a failed check instead of an endless loop.
  for (int i = 0; i < 60 && system->ParticlesAlive() > 0; ++i) system->Update(0.01f);
  EXPECT_EQ(system->ParticlesAlive(), 0);

  TXParticleSettings never = FixedSettings(100, 1.0f);
  // A LifeTime of zero ends the emission at Start, before any Update, so not even the first step
  // may emit.
  never.LifeTime = 0.0f;
  auto idle = Started(never);
  EXPECT_EQ(idle->Age(), -1.0f);
  EXPECT_EQ(EmittedPerStep(*idle, 0.01f, 5), (std::vector<int32_t>{0, 0, 0, 0, 0}));
}

TEST_F(ParticleSystemTest, LifeTimeOfOneEmitsAHundredParticles) {
  TXParticleSettings s = FixedSettings(100, 5.0f);
  s.LifeTime = 1.0f;
  auto system = Started(s);
  // The run goes on for 0.5 seconds past the LifeTime to catch late emission. Particles live for 5
  // seconds, so none has died and the living count is the total ever emitted.
  for (int i = 0; i < 150; ++i) system->Update(0.01f);
  EXPECT_EQ(system->ParticlesAlive(), 100);
}

// One particle under fixed settings, advanced by 0.01 per step.
TEST_F(ParticleSystemTest, ParticleFollowsItsLife) {
  // Each case changes the fixed settings through setup, then states what the particle must look
  // like after the given number of steps.
  struct Case {
    const char* name;
    std::function<void(TXParticleSettings&)> setup;
    int steps;
    TPoint2 location;
    TPoint2 scale;
    float angle;
    uint32_t color;
    float frame;
  };
  // A life of 2 puts the middle at age 1.0, after 100 steps. The red and the alpha channel climb
  // to 200 (0xC8) there and fall back to 0 at the end.
  const auto colour = [](TXParticleSettings& s) {
    s.ColorStart = 0x00000000u;
    s.ColorMid = 0xC8C80000u;
    s.ColorEnd = 0x00000000u;
    s.ParticleLifeMin = s.ParticleLifeMax = 2.0f;
  };
  // Direction 0 points down the screen and pi/2 to the right. The spin case ends at 2.0 because
  // the angle begins at 1 and gains 1 per second for one second. The frame case reaches 5 because
  // 10 frames are spread over a life of 1 and half of it has passed. White shows as 0xFEFFFFFF
  // since alpha stops at 254. Cases that run to the end take 201 steps of a life worth 200: the
  // summed age is still just under 2.0 after step 200, so one more step is played.
  const Case cases[] = {
      {"at rest", [](TXParticleSettings&) {}, 10, {0, 0}, {1, 1}, 0, 0xFEFFFFFFu, 0},
      {"straight down", [](TXParticleSettings& s) { s.VelMin = s.VelMax = 100; }, 10, {0, 10}, {1, 1}, 0,
       0xFEFFFFFFu, 0},
      {"to the right", [](TXParticleSettings& s) { s.VelMin = s.VelMax = 100; s.Direction = kPi / 2; }, 10,
       {10, 0}, {1, 1}, 0, 0xFEFFFFFFu, 0},
      {"gravity", [](TXParticleSettings& s) { s.GravityMin = s.GravityMax = 10; }, 10, {0, 0.55f}, {1, 1}, 0,
       0xFEFFFFFFu, 0},
      {"spin starts at its value", [](TXParticleSettings& s) { s.SpinMin = s.SpinMax = 1; }, 100, {0, 0}, {1, 1},
       2.0f, 0xFEFFFFFFu, 0},
      {"scale to the middle",
       [](TXParticleSettings& s) { s.ParticleLifeMin = s.ParticleLifeMax = 2; s.ScaleMid = {3, 5}; }, 100, {0, 0},
       {3, 5}, 0, 0xFEFFFFFFu, 0},
      {"scale to the end",
       [](TXParticleSettings& s) {
         s.ParticleLifeMin = s.ParticleLifeMax = 2;
         s.ScaleMid = {3, 5};
         s.ScaleEnd = {0, 0};
       },
       201, {0, 0}, {0, 0}, 0, 0xFEFFFFFFu, 0},
      {"colour to the middle", colour, 100, {0, 0}, {1, 1}, 0, 0xC8C80000u, 0},
      {"colour back to the end", colour, 201, {0, 0}, {1, 1}, 0, 0x00000000u, 0},
      {"frames", [](TXParticleSettings& s) { s.FrameEnd = 10; }, 50, {0, 0}, {1, 1}, 0, 0xFEFFFFFFu, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rate 0 keeps Update from emitting, so the particle added below stays the sole one, at index
    // 0.
    TXParticleSettings s = FixedSettings(0, 1.0f);
    c.setup(s);
    auto system = Started(s);
    ASSERT_TRUE(system->AddParticle(0, 0));
    for (int i = 0; i < c.steps; ++i) system->Update(0.01f);
    ASSERT_EQ(system->ParticlesAlive(), 1);
    const TXParticle& p = system->Particle(0);
    EXPECT_NEAR(p.Location.x, c.location.x, 0.01f);
    EXPECT_NEAR(p.Location.y, c.location.y, 0.01f);
    EXPECT_NEAR(p.Scale.x, c.scale.x, 0.1f);
    EXPECT_NEAR(p.Scale.y, c.scale.y, 0.1f);
    EXPECT_NEAR(p.Angle, c.angle, 0.001f);
    EXPECT_NEAR(p.Frame, c.frame, 0.01f);
    // Channels within 3 of the expected value (the middle is crossed at a step boundary).
    for (int shift = 0; shift < 32; shift += 8) {
      EXPECT_NEAR(static_cast<int>((p.RenderColor >> shift) & 0xFF), static_cast<int>((c.color >> shift) & 0xFF), 3)
          << "channel at bit " << shift;
    }
  }
}

TEST_F(ParticleSystemTest, ColourIsReAimedAtTheFirstStepPastTheMiddle) {
  TXParticleSettings s = FixedSettings(0, 2.0f);
  s.ColorStart = 0xFF000000u;
  s.ColorMid = 0xFFC80000u;
  s.ColorEnd = 0xFF000000u;
  auto system = Started(s);
  ASSERT_TRUE(system->AddParticle(0, 0));
  float peak = 0;
  int peakStep = 0;
  for (int i = 1; i <= 200; ++i) {
    system->Update(0.01f);
    // The strict comparison records the first step that reaches the highest value.
    if (system->Particle(0).Color.R > peak) {
      peak = system->Particle(0).Color.R;
      peakStep = i;
    }
  }
  // The age before the step must have reached the middle: the 101st step still rises.
  EXPECT_EQ(peakStep, 101);
  // Red climbs by 200 over one second, which is 2 per step, and 101 rising steps make 202. The
  // overshoot past 200 is expected: the slope changes only in the step after the middle has been
  // reached.
  EXPECT_NEAR(peak, 202.0f, 0.1f);
}

// Alpha and red go from 240 to 255 within 0.01 seconds, a slope of 1500 per second. One step of
// 0.02 would add 30 and give 270, so both channels must be held: red at 255, alpha at 254, which
// is the 0xFE in the result.
TEST_F(ParticleSystemTest, ColourChannelsStopAtTheirLimits) {
  TXParticleSettings s = FixedSettings(0, 1.0f);
  s.ColorStart = 0xF0F00000u;
  s.ColorMid = 0xFFFF0000u;
  s.ColorEnd = 0xFFFF0000u;
  s.Middle = 0.01f;  // a steep rise that overshoots each step
  auto system = Started(s);
  ASSERT_TRUE(system->AddParticle(0, 0));
  for (int i = 0; i < 3; ++i) system->Update(0.02f);
  EXPECT_EQ(system->Particle(0).RenderColor, 0xFEFF0000u);
}

TEST_F(ParticleSystemTest, ParticleIsDrawnInItsLastStepAndDroppedAtTheNext) {
  auto system = Started(FixedSettings(0, 1.0f));
  ASSERT_TRUE(system->AddParticle(0, 0));
  // 0.25 has an exact binary form, so four steps sum to 1.0 without rounding and test the boundary
  // itself; steps of 0.01 would miss it. A particle whose age equals its life is kept until the
  // following step looks at it.
  for (int i = 0; i < 4; ++i) system->Update(0.25f);  // the age reaches exactly 1.0
  EXPECT_EQ(system->ParticlesAlive(), 1);
  EXPECT_EQ(system->Particle(0).Age, 1.0f);
  system->Update(0.25f);
  EXPECT_EQ(system->ParticlesAlive(), 0);
}

// Each particle's x is its number at creation, and they do not move, so x identifies a particle
// after the array has been closed up.
TEST_F(ParticleSystemTest, CompactionKeepsTheOrderOfTheSurvivors) {
  TXParticleSettings s = FixedSettings(0, 1.0f);
  s.ParticleLifeMin = 0.0f;
  s.ParticleLifeMax = 2.0f;
  auto system = Started(s);
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(system->AddParticle(static_cast<float>(i), 0));
  // Collected before any step, because indexes shift once particles are removed.
  std::vector<float> longLived;
  for (int i = 0; i < 50; ++i) {
    if (system->Particle(i).TerminalAge > 0.52f) longLived.push_back(system->Particle(i).Location.x);
  }
  // 51 steps make 0.51 seconds. Lives above 0.52 must survive and lives below 0.49 must be gone;
  // the gap between them leaves room for the extra step a particle gets at its end and for
  // rounding.
  for (int i = 0; i < 51; ++i) system->Update(0.01f);
  std::vector<float> left;
  for (int32_t i = 0; i < system->ParticlesAlive(); ++i) {
    left.push_back(system->Particle(i).Location.x);
    EXPECT_GT(system->Particle(i).TerminalAge, 0.49f);
  }
  EXPECT_TRUE(std::is_sorted(left.begin(), left.end()));
  for (const float x : longLived) EXPECT_NE(std::find(left.begin(), left.end(), x), left.end()) << x;
  EXPECT_LT(left.size(), 50u);
}

TEST_F(ParticleSystemTest, IndexedThreadsWalkTheConeInTurn) {
  TXParticleSettings s = FixedSettings(0, 1.0f);
  s.VelMin = s.VelMax = 1.0f;
  s.Spread = kPi / 2;
  s.ThreadCount = 3;
  s.ThreadIndexed = true;
  auto system = Started(s);
  // Three threads divide the spread of pi/2 into steps of pi/6. The fourth particle starts over at
  // the first thread, so the far edge at pi/2 is not used.
  const float expected[] = {0.0f, kPi / 6, kPi / 3, 0.0f};
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(system->AddParticle(0, 0));
    const TPoint2 v = system->Particle(i).Velocity;
    // x comes first in atan2 because angles are measured from straight down (+y) towards the right
    // (+x).
    EXPECT_NEAR(std::atan2(v.x, v.y), expected[i], 1e-5f) << "particle " << i;
  }
}

TEST_F(ParticleSystemTest, RandomDirectionsStayInsideTheCone) {
  TXParticleSettings s = FixedSettings(0, 1.0f);
  s.VelMin = s.VelMax = 1.0f;
  s.Direction = kPi / 2;
  s.Spread = kPi / 4;
  auto system = Started(s);
  for (int i = 0; i < 200; ++i) {
    ASSERT_TRUE(system->AddParticle(0, 0));
    const TPoint2 v = system->Particle(i).Velocity;
    const float theta = std::atan2(v.x, v.y);
    // Spread is the full width of the cone, centred on the direction, so half of it, pi/8, lies on
    // either side. The small margin absorbs float error in the angle.
    EXPECT_GE(theta, kPi / 2 - kPi / 8 - 1e-5f);
    EXPECT_LT(theta, kPi / 2 + kPi / 8 + 1e-5f);
  }
}

// The flag decides what a move means for a running system. With true the living particles shift by
// the same offset; with false they stay, and the next emission is laid out between the old and the
// new position.
TEST_F(ParticleSystemTest, MoveCarriesParticlesOrSpreadsTheNextOnesAlongTheWay) {
  auto carried = Started(FixedSettings(0, 1.0f));
  ASSERT_TRUE(carried->AddParticle(0, 0));
  ASSERT_TRUE(carried->AddParticle(5, 3));
  carried->Move(TPoint2{10, 0}, true);
  EXPECT_EQ(carried->Particle(0).Location, (TPoint2{10, 0}));
  EXPECT_EQ(carried->Particle(1).Location, (TPoint2{15, 3}));
  EXPECT_EQ(carried->Position(), (TPoint2{10, 0}));

  // 2000 per second over 0.01 seconds gives the 20 particles checked below, enough to show a
  // spread.
  auto spread = Started(FixedSettings(2000, 1.0f));
  spread->Move(TPoint2{10, 0}, false);
  spread->Update(0.01f);
  ASSERT_EQ(spread->ParticlesAlive(), 20);
  // Both start values lie outside the way from 0 to 10, so the first particle replaces them.
  float low = 100, high = -100;
  for (int i = 0; i < 20; ++i) {
    low = std::min(low, spread->Particle(i).Location.x);
    high = std::max(high, spread->Particle(i).Location.x);
  }
  EXPECT_GE(low, 0.0f);
  EXPECT_LT(high, 10.0f);
  EXPECT_GT(high - low, 4.0f);  // spread along the way, not piled at one end

  // A stopped system jumps: its next particles start at the new place.
  TXParticleSystem stopped(kParticleCapacity);
  // Start is left out on purpose: without a running emission there is no way to spread particles
  // along.
  stopped.Load(FixedSettings(0, 1.0f));
  stopped.MoveTo(TPoint2{40, 40}, false);
  ASSERT_TRUE(stopped.AddParticle(0, 0));
  EXPECT_EQ(stopped.Particle(0).Location, (TPoint2{40, 40}));
}

TEST_F(ParticleSystemTest, EmittersPlaceParticlesAndScale) {
  auto system = Started(FixedSettings(0, 1.0f));
  // Clears the emitters present after loading, so the next one added gets index 0.
  system->RemoveAllEmitters();
  EXPECT_FALSE(system->AddParticle(0, 0));  // no emitter, no particle
  EXPECT_EQ(system->EmitterAdd(TPoint{3, -2}), 0);
  const TPoint more[] = {TPoint{5, 5}, TPoint{-3, 7}};
  system->EmittersAdd(more);
  // The products are (1.5, -3), (2.5, 7.5) and (-1.5, 10.5). Halves go to the even neighbour: 1.5
  // to 2, 2.5 to 2, 7.5 to 8, -1.5 to -2 and 10.5 to 10.
  system->ScaleEmitters(TPoint2{0.5f, 1.5f});
  EXPECT_EQ(system->Emitters(), (TEmitters{{2, -3}, {2, 8}, {-2, 10}}));  // halves to even
  // The last emitter moves into the freed slot, so removal does not keep the order. The next call,
  // with an index past the end, changes nothing.
  system->RemoveEmitter(0);
  system->RemoveEmitter(7);
  EXPECT_EQ(system->Emitters(), (TEmitters{{-2, 10}, {2, 8}}));
  ASSERT_TRUE(system->AddParticle(0, 0));
  const TPoint2 at = system->Particle(0).Location;
  EXPECT_TRUE((at == TPoint2{-2, 10}) || (at == TPoint2{2, 8}));

  // Pixels of one colour become emitters, column by column.
  std::vector<uint8_t> rgba(3 * 2 * 4, 0);
  // Sets just the alpha byte of a pixel. Red, green and blue are already 0, so it becomes opaque
  // black and matches 0xFF000000, while untouched pixels have alpha 0 and do not.
  const auto black = [&](int x, int y) { rgba[static_cast<size_t>((y * 3 + x) * 4 + 3)] = 255; };
  black(2, 0);
  black(0, 1);
  black(2, 1);
  // The pixel positions replace the earlier emitters instead of joining them, as the list compared
  // next shows.
  EXPECT_TRUE(system->EmittersAddFromPixels(rgba, 3, 2, 0xFF000000u));
  EXPECT_EQ(system->Emitters(), (TEmitters{{0, 1}, {2, 0}, {2, 1}}));
  // A 4 x 2 picture needs 32 bytes and the buffer holds 24, so the call must refuse it.
  EXPECT_FALSE(system->EmittersAddFromPixels(rgba, 4, 2, 0xFF000000u));
}

// Settings that divide by zero in a literal reading: no NaN or infinity may ever show.
TEST_F(ParticleSystemTest, ZeroLifeOrMiddleNeverMakesNaN) {
  struct Case {
    float middle;
    float life;
  };
  // Middle 0 leaves no time between start and middle, middle 1 leaves none between middle and end,
  // and life 0 leaves none at all.
  const Case cases[] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "middle " << c.middle << " life " << c.life);
    TXParticleSettings s = FixedSettings(100, c.life);
    s.Middle = c.middle;
    s.ScaleStart = {1, 1};
    s.ScaleMid = {1, 2};  // 0/0 on x, 1/0 on y
    s.ColorStart = 0x80FF0000u;
    s.ColorMid = 0x8000FF00u;  // alpha 0/0, colour x/0
    s.FrameEnd = 3;
    s.VelMin = s.VelMax = 10.0f;
    auto system = Started(s);
    // 120 steps outlast the life of 1, so particles go through birth, middle and end, while the
    // emission keeps adding new ones.
    for (int step = 0; step < 120; ++step) {
      system->Update(0.01f);
      for (int32_t i = 0; i < system->ParticlesAlive(); ++i) {
        const TXParticle& p = system->Particle(i);
        // The deltas are checked along with the values, because a bad delta would reach its value
        // only when a step applies it.
        for (const float v : {p.Location.x, p.Location.y, p.Scale.x, p.Scale.y, p.ScaleDelta.x, p.ScaleDelta.y,
                              p.Color.A, p.Color.R, p.Color.G, p.Color.B, p.Frame, p.FrameDelta}) {
          ASSERT_TRUE(std::isfinite(v)) << "step " << step << " particle " << i;
        }
        ASSERT_LE(p.Color.A, 254.0f);
      }
    }
  }
}

// The requested amount is far outside the int32 range, and converting such a float to an integer
// is undefined in C++. The count has to be limited while it is still a float, here to the free
// room of 100.
TEST_F(ParticleSystemTest, HugeEmissionFillsTheRoomWithoutOverflow) {
  TXParticleSettings s = FixedSettings(2147483647, 10.0f);
  auto system = Started(s, 100);
  system->SetEmissionMultiply(1.0e30f);
  system->Update(0.01f);
  EXPECT_EQ(system->ParticlesAlive(), 100);
  system->Update(0.01f);
  EXPECT_EQ(system->ParticlesAlive(), 100);

  auto nan = Started(FixedSettings(100, 10.0f));
  // Comparisons with NaN are false, so a plain upper and lower limit can let it through. It must
  // count as no emission.
  nan->SetEmissionMultiply(std::numeric_limits<float>::quiet_NaN());
  nan->Update(0.01f);
  EXPECT_EQ(nan->ParticlesAlive(), 0);
}

TEST_F(ParticleSystemTest, StorageGrowsOnDemandAndIsReused) {
  auto system = Started(FixedSettings(1000, 1.0f));
  EXPECT_EQ(system->StorageSize(), 0);
  // Two seconds at 10 particles per step and a life of 1 reach the steady state of about 1000
  // living particles, so storage should have stopped growing.
  for (int i = 0; i < 200; ++i) system->Update(0.01f);
  const int32_t size = system->StorageSize();
  // The address of the first particle stands for the whole buffer: if it is unchanged after 500
  // more steps, no new buffer was taken.
  const TXParticle* storage = &system->Particle(0);
  EXPECT_GE(size, system->ParticlesAlive());
  EXPECT_LE(size, 2 * 1024);  // far below the 50000 capacity
  for (int i = 0; i < 500; ++i) system->Update(0.01f);
  EXPECT_EQ(system->StorageSize(), size);
  EXPECT_EQ(&system->Particle(0), storage);

  system->Stop(true);
  EXPECT_EQ(system->ParticlesAlive(), 0);
  EXPECT_EQ(system->StorageSize(), size);  // kept for the next burst
}

// The clone must hold its own particles and settings, since the source gives up its storage
// straight after the copy.
TEST_F(ParticleSystemTest, AssignTakesOverTheParticlesOfASystemAboutToBeKilled) {
  auto source = Started(FixedSettings(500, 2.0f));
  source->SetManualRender(true);
  for (int i = 0; i < 4; ++i) source->Update(0.01f);
  const int32_t alive = source->ParticlesAlive();
  ASSERT_EQ(alive, 20);
  // Copied by value, because the source's particle is gone after Kill.
  const TPoint2 first = source->Particle(0).Location;

  // Starts with capacity 0, so the capacity checked below can only have come from the source.
  TXParticleSystem clone(0);
  clone.AssignParticleSystem(*source);
  source->Kill();  // what every caller does right after the copy
  EXPECT_EQ(source->ParticlesAlive(), 0);
  EXPECT_EQ(source->StorageSize(), 0);
  EXPECT_EQ(clone.ParticlesAlive(), alive);
  EXPECT_EQ(clone.Particle(0).Location, first);
  EXPECT_TRUE(clone.ManualRender());
  EXPECT_EQ(clone.Capacity(), kParticleCapacity);
  // Stop(false) ends the emission but lets living particles finish, unlike Stop(true), which drops
  // them at once. The 2.5 seconds that follow outlast their life of 2.
  clone.Stop(false);
  for (int i = 0; i < 250; ++i) clone.Update(0.01f);
  EXPECT_EQ(clone.ParticlesAlive(), 0);
}

// --- Drawing, read back from an off-screen canvas ---------------------------------------------------

class ParticleDrawTest : public ParticleSystemTest {
 protected:
  static constexpr int32_t kSize = 64;
  // The index is the pattern number in the sheet, so a colour read back tells which pattern was
  // drawn.
  static constexpr uint32_t kColours[4] = {sprite_test::kRed, sprite_test::kGreen, sprite_test::kBlue,
                                           0xFFFFFF00u};

  void SetUp() override {
    ParticleSystemTest::SetUp();
    std::string error;
    // A failed assertion on the canvas leaves SetUp early, and GoogleTest then skips the test
    // body.
    FCanvas = platform::Canvas::Offscreen(kSize, kSize, &error);
    ASSERT_NE(FCanvas, nullptr) << error;
    EXPECT_EQ(FCanvas->RendererName(), "opengl");
    FImages = std::make_unique<platform::TImageList>(FCanvas.get());
    // Four 8 x 8 patterns side by side, red, green, blue, yellow.
    const auto rgba = sprite_test::SheetPixels(32, 8, [](int32_t x, int32_t) { return kColours[x / 8]; });
    FSheet = FImages->AddImage("frames.image", rgba.data(), 32, 8, 8, 8, 4);
    const auto bar = sprite_test::SheetPixels(16, 4, [](int32_t, int32_t) { return sprite_test::kWhite; });
    FBar = FImages->AddImage("bar.image", bar.data(), 16, 4, 16, 4, 1);
    ASSERT_NE(FSheet, nullptr);
    // A scale of 1 makes particle coordinates equal canvas pixels, which the pixel checks rely on.
    ScreenScale = TPoint2{1.0f, 1.0f};
  }
  void TearDown() override {
    // The image list was built on the canvas, so it goes first.
    FImages.reset();
    FCanvas.reset();
    ResetScreenScale();
    ParticleSystemTest::TearDown();
  }

  std::unique_ptr<TXParticleSystem> Drawn(TXParticleSettings s, const platform::TImage* image) {
    // The settings were passed by value, so the caller's copy keeps its own texture and can be
    // used again.
    s.Texture = image;
    auto system = Started(s);
    system->SetCanvas(FCanvas.get());
    return system;
  }
  std::vector<uint32_t> Render(TXParticleSystem& system) {
    // Clearing to black first lets a test read black as a pixel nothing was drawn on.
    FCanvas->Clear(sprite_test::kBlack);
    system.Render(0, 0);
    return FCanvas->ReadPixels(TRect{0, 0, kSize, kSize});
  }
  static uint32_t At(const std::vector<uint32_t>& pixels, int32_t x, int32_t y) {
    // Alpha is forced to opaque, so comparisons depend on the colour channels alone.
    return pixels[static_cast<size_t>(y) * kSize + x] | 0xFF000000u;
  }
  // Alpha 254 of the particles leaves a channel at 254: compare the high bits only.
  static bool Near(uint32_t pixel, uint32_t colour) { return (pixel & 0xFFF0F0F0u) == (colour & 0xFFF0F0F0u); }

  // Members are destroyed in reverse order, so the canvas declared first also outlives the images
  // when TearDown does not run.
  std::unique_ptr<platform::Canvas> FCanvas;
  std::unique_ptr<platform::TImageList> FImages;
  // Both pointers come from FImages and are not deleted here.
  platform::TImage* FSheet = nullptr;
  platform::TImage* FBar = nullptr;
};

TEST_F(ParticleDrawTest, PatternStaysInsideThePictureAndTheRun) {
  struct Case {
    const char* name;
    int32_t pattern;
    int32_t frameEnd;
    uint32_t expected;
  };
  // The sheet has patterns 0 to 3. At twice the life the frame has run to double its end: 30 for
  // the first case and 4 for the second. The second must show 2 rather than 3, which proves the
  // limit is the end of the run and not just the last pattern. First patterns outside the sheet go
  // to its nearest end.
  const Case cases[] = {
      {"run past the picture", 0, 15, kColours[3]},
      {"capped at the run's end", 0, 2, kColours[2]},
      {"negative first pattern", -5, -1, kColours[0]},
      {"first pattern beyond the picture", 7, -1, kColours[3]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TXParticleSettings s = FixedSettings(0, 0.1f);
    // White leaves the picture's own colours unchanged when they are multiplied.
    s.ColorStart = s.ColorMid = s.ColorEnd = 0xFFFFFFFFu;
    s.Pattern = c.pattern;
    s.FrameEnd = c.frameEnd;
    auto system = Drawn(s, FSheet);
    system->MoveTo(TPoint2{20, 20}, true);
    ASSERT_TRUE(system->AddParticle(0, 0));
    // One step of twice the life: the age passes the life, and the particle is drawn once more.
    system->Update(0.2f);
    ASSERT_EQ(system->ParticlesAlive(), 1);
    const auto pixels = Render(*system);
    EXPECT_TRUE(Near(At(pixels, 20, 20), c.expected)) << std::hex << At(pixels, 20, 20);
  }
}

TEST_F(ParticleDrawTest, QuadIsCentredScaledAndRotated) {
  TXParticleSettings s = FixedSettings(0, 1.0f);
  s.ColorStart = s.ColorMid = s.ColorEnd = 0xFFFFFFFFu;
  auto flat = Drawn(s, FBar);
  flat->MoveTo(TPoint2{30, 30}, true);
  ASSERT_TRUE(flat->AddParticle(0, 0));
  // Rendered without an Update, so the test sees the state AddParticle gave the particle. The bar
  // covers x 22 to 38 and y 28 to 32.
  auto pixels = Render(*flat);
  EXPECT_TRUE(Near(At(pixels, 36, 30), sprite_test::kWhite));  // 16 wide, 4 high about (30, 30)
  EXPECT_EQ(At(pixels, 30, 35), sprite_test::kBlack);

  s.SpinMin = s.SpinMax = kPi / 2;  // the angle starts at the spin value
  auto turned = Drawn(s, FBar);
  turned->MoveTo(TPoint2{30, 30}, true);
  // Doubling the height makes the bar 16 x 8 before the quarter turn, so it then covers x 26 to 34
  // and y 22 to 38. The pixel at x 33 would stay black without the scale, and the one at x 36
  // would be white without the turn.
  turned->SetScaleParticles(TPoint2{1.0f, 2.0f});
  ASSERT_TRUE(turned->AddParticle(0, 0));
  pixels = Render(*turned);
  EXPECT_TRUE(Near(At(pixels, 30, 36), sprite_test::kWhite));  // now 4 x 2 wide and 16 high
  EXPECT_TRUE(Near(At(pixels, 33, 30), sprite_test::kWhite));
  EXPECT_EQ(At(pixels, 36, 30), sprite_test::kBlack);
}

TEST_F(ParticleDrawTest, WithoutAPictureEachParticleIsOnePixel) {
  TXParticleSettings s = FixedSettings(0, 1.0f);
  s.ColorStart = s.ColorMid = s.ColorEnd = 0xFF00FF00u;
  auto system = Drawn(s, nullptr);
  system->MoveTo(TPoint2{10, 12}, true);
  ASSERT_TRUE(system->AddParticle(0, 0));
  const auto pixels = Render(*system);
  EXPECT_TRUE(Near(At(pixels, 10, 12), sprite_test::kGreen));
  // The neighbours to the right and below must stay black, which rules out a larger block.
  EXPECT_EQ(At(pixels, 11, 12), sprite_test::kBlack);
  EXPECT_EQ(At(pixels, 10, 13), sprite_test::kBlack);
}

TEST_F(ParticleDrawTest, ClipRectangleCullsAndOpenSidesFollowTheOutput) {
  TXParticleSettings s = FixedSettings(0, 1.0f);
  s.ColorStart = s.ColorMid = s.ColorEnd = 0xFFFFFFFFu;
  auto open = Drawn(s, FSheet);
  EXPECT_EQ(open->ClipRect(), (TRect{0, 0, kSize, kSize}));

  // A zero right or bottom side means open and takes the canvas size.
  s.ClipRect = TRect{0, 0, 32, 0};  // right given, bottom open
  auto clipped = Drawn(s, FSheet);
  EXPECT_EQ(clipped->ClipRect(), (TRect{0, 0, 32, kSize}));
  // The 8 x 8 pattern here covers x 16 to 24, well inside the clip rectangle.
  ASSERT_TRUE(clipped->AddParticle(20, 50));
  ASSERT_TRUE(clipped->AddParticle(45, 50));  // its left edge (41) lies right of 32
  const auto pixels = Render(*clipped);
  EXPECT_NE(At(pixels, 20, 50), sprite_test::kBlack);
  EXPECT_EQ(At(pixels, 45, 50), sprite_test::kBlack);
}

TEST_F(ParticleDrawTest, BackwardRenderDrawsTheOldestParticleLast) {
  TXParticleSettings s = FixedSettings(0, 10.0f);
  s.ColorStart = s.ColorMid = s.ColorEnd = 0xFFFFFFFFu;
  s.Pattern = 0;
  s.FrameEnd = 3;  // older particles show later patterns
  for (const bool backward : {false, true}) {
    // Set before Drawn, which loads the settings into a new system.
    s.BackwardRender = backward;
    auto system = Drawn(s, FSheet);
    system->MoveTo(TPoint2{20, 20}, true);
    ASSERT_TRUE(system->AddParticle(0, 0));
    // Five seconds of a ten second life bring the frame to about 1.5, and its whole part selects
    // pattern 1.
    for (int i = 0; i < 500; ++i) system->Update(0.01f);  // the first one reaches pattern 1
    ASSERT_TRUE(system->AddParticle(0, 0));                // the second one shows pattern 0
    const auto pixels = Render(*system);
    // Both particles cover the same spot, so the one drawn last is seen: the newer in normal
    // order, the older when drawing backward.
    EXPECT_TRUE(Near(At(pixels, 20, 20), backward ? kColours[1] : kColours[0])) << backward;
  }
}

}  // namespace
}  // namespace orvane
