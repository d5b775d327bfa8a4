/*
 * Keeps the game's pause in step with the window's focus and minimised state, and holds the state
 * byte and small timers that the frame loop works on. Focus and restore events and the 100 ms poll
 * all set Paused and then pair the sound calls through SoundPaused. Ending a pause restarts the
 * frame clock before Paused clears, so time spent away never turns into process steps.
 */
#include "shell/game_state.h"

#include "platform/window_mode.h"
#include "shell/frame_loop.h"
#include "shell/input_routing.h"
#include "shell/log.h"
#include "shell/options.h"
#include "shell/scene_table.h"
#include "shell/screen_mode.h"

namespace orvane {

uint8_t GameState = 2;
bool Paused = false;
bool ResultDelayActive = false;
float ResultDelay = 0.0f;
double LoadingAnimTimer = 0.0;
bool ShowVersion = false;
int32_t LoadingHintIndex = -1;
bool SecondsTimerEnabled = false;

namespace {
// The sound service ignores a second pause, but our own bookkeeping keeps the calls paired as well.
bool SoundPaused = false;

void PauseSound() {
  // The flag lets several pause paths overlap: a focus loss followed by the poll still sends one
  // PauseAllSound.
  if (SoundPaused) return;
  SoundPaused = true;
  CallScene(SceneTable.PauseAllSound);
}
void ResumeSound() {
  if (!SoundPaused) return;
  SoundPaused = false;
  CallScene(SceneTable.ResumeAllSound);
}
bool Windowed() { return !GameOptions.FullScreen; }
}  // namespace

void AdvanceAnimTimer() {
  LoadingAnimTimer += 0.1;
  if (LoadingAnimTimer > 31400.0) LoadingAnimTimer = 0.0;
}

void ApplicationDeactivate() {
  if (!Windowed() && MainWindow != nullptr) platform::MinimizeWindow(*MainWindow);
  Paused = true;
  PauseSound();
}

// In full screen this only logs; the pause there ends through stateTimerTimer or
// ApplicationRestore.
void ApplicationActivate() {
  if (Windowed()) {
    if (Paused) RestartFrameClock();
    Paused = false;
    ResumeSound();
  }
  Log("app activate");
}

void ApplicationRestore() {
  if (Paused) RestartFrameClock();
  Paused = false;
  ResumeSound();
  Log("app restore");
}

void stateTimerTimer() {
  if (MainWindow == nullptr) return;
  platform::Window& window = *MainWindow;
  if (Windowed()) {
    if (!Paused && !platform::WindowHasFocus(window) && platform::WindowMinimized(window)) {
      Paused = true;
      PauseSound();
      Log("app was minimized by icon click");
    }
    return;
  }
  if (platform::WindowHasFocus(window) && Paused) {
    RestartFrameClock();
    Paused = false;
    ResumeSound();
  }
  // Tested after the focus check, so a window that is both focused and minimised ends up paused.
  if (platform::WindowMinimized(window) && !Paused) {
    Paused = true;
    PauseSound();
  }
}

void SecondsTimerTimer() {
  if (!SecondsTimerEnabled || Paused) return;
  if (AskScene(SceneTable.IsResultPanelOpen)) return;
  if (IGMOpen) return;
  CallScene(SceneTable.GameMusicTick);
  CallScene(SceneTable.LevelSecond);
}

void ResetGameState() {
  GameState = 2;
  Paused = false;
  ResultDelayActive = false;
  ResultDelay = 0.0f;
  LoadingAnimTimer = 0.0;
  ShowVersion = false;
  LoadingHintIndex = -1;
  SecondsTimerEnabled = false;
  // Cleared without calling ResumeAllSound, so only the bookkeeping is reset.
  SoundPaused = false;
}

}  // namespace orvane
