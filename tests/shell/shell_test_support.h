// Shared set-up of the shell's loop and input tests: every global back to its start value, a fake
// clock and a fake event queue.
#pragma once
#include <deque>

#include "engine/screen_scale.h"
#include "engine/sprites/sprite_engine.h"
#include "platform/events.h"
#include "shell/cursor_mode.h"
#include "shell/frame_loop.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/letterbox.h"
#include "shell/options.h"
#include "shell/scene_table.h"
#include "shell/screen_mode.h"

namespace orvane::testing {

// Time stands still until a test sets Now or the code under test sleeps. Slept adds up the sleeps
// alone, so it tells waiting apart from time the test moved itself.
class TFakeClock final : public platform::TClock {
 public:
  uint64_t Now = 0;
  uint64_t Slept = 0;
  uint64_t NowMs() override { return Now; }
  void SleepMs(uint32_t ms) override {
    Now += ms;
    Slept += ms;
  }
};

// Hands out events in the order they were pushed. On an empty queue Poll returns false and leaves
// the caller's event untouched.
class TFakeEvents final : public platform::TEventSource {
 public:
  std::deque<platform::TPlatformEvent> Queue;
  bool Poll(platform::TPlatformEvent& event) override {
    if (Queue.empty()) return false;
    event = Queue.front();
    Queue.pop_front();
    return true;
  }
  void Push(platform::TEventKind kind, platform::TMouseButton button = platform::TMouseButton::Left) {
    platform::TPlatformEvent event;
    event.Kind = kind;
    event.Button = button;
    Queue.push_back(event);
  }
};

// Frees the engine before the module resets, so they run with no scene left. A new shell module
// with global state needs its reset added here, or its values leak into the next test.
inline void ResetShellState() {
  FreeSceneEngine();
  ResetSceneTable();
  ResetGameState();
  ResetInputRouting();
  ResetFrameLoop();
  ResetScreenMode();
  ResetLetterbox();
  ResetCursorMode();
  ResetScreenScale();
  ResetOptionsState();
}

}  // namespace orvane::testing
