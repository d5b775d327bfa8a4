// The frame loop: every pass draws one frame as fast as the frame cap allows, then runs the fixed
// 60 Hz process steps that real time asks for (at most 8 steps' worth per pass), both dispatched on the
// game state. Loads pump the same loop from inside a process step.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/events.h"

namespace orvane {

namespace platform {
class Canvas;
}

// The fixed-step accumulator with its frame cap and frame-rate meter, on an injected clock.
class TFrameTimer {
 public:
  explicit TFrameTimer(platform::TClock* clock);
  void SetClock(platform::TClock* clock);

  // Frames per second at most: 4000 (no sleeping) or 200 (the FrameLimiter option).
  void SetCap(int32_t cap);
  [[nodiscard]] int32_t Cap() const { return FCap; }
  void SetEnabled(bool on) { FEnabled = on; }
  [[nodiscard]] bool Enabled() const { return FEnabled; }

  // One idle pass: nothing but a 5 ms sleep while disabled, nothing while less than 1 ms has passed
  // since the last sample; otherwise the elapsed time joins the accumulator (at most 8 steps' worth),
  // `render` runs (it draws and then takes the due steps with TakeDueSteps), and the rest of the frame
  // interval is slept when the interval exceeds 2 ms. True when `render` ran.
  bool Pass(const std::function<void()>& render);
  // The whole steps due; their time leaves the accumulator and the fraction stays.
  int32_t TakeDueSteps();
  // The clock starts afresh: time that passed before now never becomes steps (after a pause).
  void Restart();
  // Frames per second, measured over windows of at least one second.
  [[nodiscard]] int32_t FrameRate() const { return FFrameRate; }

 private:
  platform::TClock* FClock;
  int32_t FCap = 4000;
  bool FEnabled = true;
  bool FStarted = false;
  uint64_t FLastSample = 0;
  // Accumulated step time in thousandths of a step, so that 60 steps a second come out exact.
  int64_t FAccumulator = 0;
  uint64_t FRateStart = 0;
  int32_t FRateFrames = 0;
  int32_t FFrameRate = 0;
};

extern TFrameTimer FrameTimer;

// The two window timers, polled on the main thread by every pump.
struct TPollTimer {
  uint32_t Interval = 1000;
  uint64_t Last = 0;
  bool Started = false;
  // True (and the next period begun) when a period has run out.
  bool Due(uint64_t now);
};

// Where the loop takes its events and time (the SDL queue and the system clock by default; tests give
// their own). Null restores the defaults.
void SetFrameLoopSources(platform::TEventSource* events, platform::TClock* clock);
[[nodiscard]] platform::TClock& FrameClock();

// One pass of the frame: draws the loading frame in states 2 and 3, the scene frame otherwise, presents,
// then runs the due process steps.
void RenderTick();
// One fixed step, by game state.
void ProcessTick();
void DrawSceneFrame();
void DrawLoadingFrame();

// Handles every pending event once, polls the window timers, then runs one timer pass. Loads call it
// from inside their process step to draw progress; it never leaves the loop.
void PumpOnce();
// Runs passes until a quit was asked for; the quit is honoured only here, between passes, never inside
// a load's nested pump.
void RunFrameLoop();

// The window's close box, the exit confirmation and the device failure ask for the end here.
void RequestQuit();
[[nodiscard]] bool QuitRequested();

// The next frames draw with this frame cap and vertical sync (loads raise the cap, then restore it).
void SetFrameCap(int32_t cap);
void SetVSync(bool on);

// The device failed: reported once with "Failed initializing device", then the program closes.
void ReportDeviceFailure();

// After a pause: the accumulated time is dropped and the clock restarts.
void RestartFrameClock();

// Start values (tests).
void ResetFrameLoop();

}  // namespace orvane
