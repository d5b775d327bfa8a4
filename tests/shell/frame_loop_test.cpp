// The fixed-step loop on a fake clock: game speed, the catch-up cap, pauses, frame caps, and a close
// asked for in the middle of a load.
#include <gtest/gtest.h>

#include "shell/frame_loop.h"
#include "shell/shell_test_support.h"

namespace orvane {
namespace {

using testing::TFakeClock;
using testing::TFakeEvents;

class FrameLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ResetShellState();
    SetFrameLoopSources(&Events, &Clock);
    GameState = 6;
    SceneTable.Update[6] = [this] { ++Steps; };
  }
  void TearDown() override { testing::ResetShellState(); }

  // Runs passes every `intervalMs` for `totalMs` of simulated time.
  void RunFor(uint64_t intervalMs, uint64_t totalMs) {
    const uint64_t end = Clock.Now + totalMs;
    while (Clock.Now < end) {
      Clock.Now += intervalMs;
      PumpOnce();
    }
  }

  TFakeClock Clock;
  TFakeEvents Events;
  int32_t Steps = 0;
};

TEST_F(FrameLoopTest, SixtyStepsPerSecondAtEveryFrameRateTheCapAllows) {
  // Frame intervals from 1000 frames a second down to 8 (125 ms is the last whose steps fit the cap).
  for (uint64_t interval : {1u, 2u, 4u, 5u, 8u, 10u, 20u, 25u, 40u, 50u, 100u, 125u}) {
    SCOPED_TRACE(interval);
    Steps = 0;
    PumpOnce();  // the first pass counts no time
    RunFor(interval, 10000);
    EXPECT_EQ(Steps, 600);
  }
}

TEST_F(FrameLoopTest, ALongFrameRunsAtMostEightSteps) {
  PumpOnce();
  Clock.Now += 5000;  // a stall of five seconds
  PumpOnce();
  EXPECT_EQ(Steps, 8);
  // Below 7.5 frames a second the game slows down instead of running away.
  Steps = 0;
  RunFor(200, 10000);
  EXPECT_EQ(Steps, 400);
}

TEST_F(FrameLoopTest, StepsRunAfterTheFrameIsDrawn) {
  std::vector<char> order;
  SceneTable.Update[6] = [&] { order.push_back('s'); };
  SceneTable.DrawNewAward = [&] { order.push_back('d'); };
  PumpOnce();
  Clock.Now += 50;  // three steps due
  PumpOnce();
  EXPECT_EQ(order, (std::vector<char>{'d', 'd', 's', 's', 's'}));
}

TEST_F(FrameLoopTest, NoBurstOfStepsAfterAPause) {
  GameOptions.FullScreen = false;  // in a window the focus alone ends the pause
  PumpOnce();
  RunFor(10, 1000);
  ASSERT_EQ(Steps, 60);
  Events.Push(platform::TEventKind::FocusLost);
  PumpOnce();
  EXPECT_TRUE(Paused);
  Steps = 0;
  // While paused frames go on and the steps are spent without effect.
  RunFor(10, 3000);
  EXPECT_EQ(Steps, 0);
  // Minimised: no passes at all for a minute, then the focus comes back.
  Clock.Now += 60000;
  Events.Push(platform::TEventKind::FocusGained);
  PumpOnce();
  EXPECT_FALSE(Paused);
  EXPECT_EQ(Steps, 0);
  RunFor(10, 1000);
  EXPECT_EQ(Steps, 60);
}

TEST_F(FrameLoopTest, FrameCapOf200SleepsTheRestOfEachFrame) {
  SetFrameCap(200);
  PumpOnce();
  int32_t passes = 0;
  const uint64_t end = Clock.Now + 2000;
  while (Clock.Now < end) {
    PumpOnce();
    ++passes;
  }
  EXPECT_EQ(passes, 400);
  EXPECT_EQ(FrameTimer.FrameRate(), 200);
  EXPECT_EQ(Steps, 120);
  // The 4000 cap never sleeps.
  SetFrameCap(4000);
  Clock.Slept = 0;
  RunFor(1, 100);
  EXPECT_EQ(Clock.Slept, 0u);
}

TEST_F(FrameLoopTest, ProcessStepsFollowTheGameState) {
  int32_t loadingSteps = 0;
  SceneTable.Update[2] = [&] { ++loadingSteps; };
  PumpOnce();
  GameState = 2;
  RunFor(10, 1000);
  EXPECT_EQ(loadingSteps, 0);
  GameState = 3;
  LoadingAnimTimer = 0.0;
  RunFor(10, 1000);
  EXPECT_NEAR(LoadingAnimTimer, 6.0, 1e-9);
  EXPECT_EQ(Steps, 0);
}

TEST_F(FrameLoopTest, WonLevelCountdownOpensThePanelOnThe52ndStep) {
  int32_t openedAt = 0;
  int32_t step = 0;
  SceneTable.OpenWonResultPanel = [&] { openedAt = step; };
  GameState = 0;
  ResultDelayActive = true;
  ResultDelay = 5.0f;
  // Single-precision steps of 0.1 reach 0 or below only at the 52nd step.
  for (step = 1; step <= 60 && openedAt == 0; ++step) ProcessTick();
  EXPECT_EQ(openedAt, 52);
  EXPECT_FALSE(ResultDelayActive);
}

TEST_F(FrameLoopTest, CloseDuringALoadIsHonouredWhenTheLoadReturns) {
  int32_t loadPumps = 0;
  bool quitSeenInsideLoad = false;
  SceneTable.Update[6] = [&] {
    // A load: state 2, progress frames pumped from inside the step; the close arrives midway.
    GameState = 2;
    for (int32_t i = 0; i < 10; ++i) {
      if (i == 4) Events.Push(platform::TEventKind::Close);
      Clock.Now += 5;
      PumpOnce();
      ++loadPumps;
      quitSeenInsideLoad = quitSeenInsideLoad || QuitRequested();
    }
    GameState = 3;
  };
  PumpOnce();
  Clock.Now += 20;
  RunFrameLoop();
  EXPECT_EQ(loadPumps, 10);
  EXPECT_TRUE(quitSeenInsideLoad);
  EXPECT_EQ(GameState, 3);
}

TEST(PollTimerTest, FiresOncePerPeriod) {
  TPollTimer timer{100};
  EXPECT_FALSE(timer.Due(0));
  EXPECT_FALSE(timer.Due(99));
  EXPECT_TRUE(timer.Due(100));
  EXPECT_FALSE(timer.Due(150));
  EXPECT_TRUE(timer.Due(250));
}

}  // namespace
}  // namespace orvane
