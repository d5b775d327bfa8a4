/*
 * Runs the main loop: each pump pass routes the waiting events, polls two timers, pumps the sound
 * and lets the frame timer draw. The frame timer gains 60 units per elapsed millisecond, and 1000
 * units make one process step, so 60 steps fall due in a second whatever the frame rate.
 * RenderTick draws first and runs the due steps afterwards, so their result shows in a later
 * frame. GameState and the routines in SceneTable decide what a step does.
 */
#include "shell/frame_loop.h"

#include <algorithm>

#include "engine/angle_tables.h"
#include "engine/font_list.h"
#include "engine/numbers.h"
#include "engine/particles/particle_manager.h"
#include "engine/screen_scale.h"
#include "engine/sprites/sprite_engine.h"
#include "platform/canvas.h"
#include "platform/message_box.h"
#include "platform/window_mode.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/log.h"
#include "shell/main_form.h"
#include "shell/options.h"
#include "shell/scene_table.h"
#include "shell/screen_mode.h"
#include "shell/sound_service.h"
#include "shell/text_file.h"

namespace orvane {

// --- The fixed-step timer -------------------------------------------------------------------------------

TFrameTimer::TFrameTimer(platform::TClock* clock) : FClock(clock) {}

// Times of two clocks cannot be compared, so the next pass must count as a first one and take a
// fresh sample.
void TFrameTimer::SetClock(platform::TClock* clock) {
  FClock = clock;
  FStarted = false;
  FAccumulator = 0;
  FRateFrames = 0;
}

// The lower bound keeps Pass from dividing by zero.
void TFrameTimer::SetCap(int32_t cap) { FCap = std::clamp(cap, 1, 4000); }

bool TFrameTimer::Pass(const std::function<void()>& render) {
  if (!FEnabled) {
    // The pump keeps calling while the timer is disabled; the short sleep stops it from spinning.
    FClock->SleepMs(5);
    return false;
  }
  const uint64_t now = FClock->NowMs();
  uint64_t elapsed = 0;
  if (!FStarted) {
    // The first pass after a (re)start draws at once and counts no time.
    FStarted = true;
    FRateStart = now;
    FRateFrames = 0;
  } else {
    // Within the same millisecond nothing is drawn, and the old sample stays.
    if (now - FLastSample < 1) return false;
    elapsed = now - FLastSample;
  }
  // A stall of 500 ms would add 30000 units; the limit makes it 8000, so the game loses time
  // instead of catching up.
  FLastSample = now;
  // 60 steps a second, but never more than 8 steps' worth in one pass, so that a stall does not run away.
  FAccumulator += static_cast<int64_t>(std::min<uint64_t>(elapsed * 60, 8000));
  ++FRateFrames;
  if (now - FRateStart >= 1000) {
    // Divides by the real span, which is rarely exactly a second: 61 frames in 1016 ms give 60.
    FFrameRate = RoundEven(FRateFrames * 1000.0 / static_cast<double>(now - FRateStart));
    FRateStart = now;
    FRateFrames = 0;
  }
  // The accumulator is filled before this call, because RenderTick takes its due steps inside it.
  if (render) render();
  // Whole milliseconds: cap 60 gives 16, less the time already spent. Caps of 500 and above do not
  // sleep at all.
  const uint32_t interval = 1000 / static_cast<uint32_t>(FCap);
  if (1000.0 / FCap > 2.0) {
    const uint64_t spent = FClock->NowMs() - now;
    if (spent < interval) FClock->SleepMs(static_cast<uint32_t>(interval - spent));
  }
  return true;
}

int32_t TFrameTimer::TakeDueSteps() {
  // The remainder carries over: 16 ms make 960 units and no step, another 16 ms make 1920, one
  // step and 920 left.
  const auto steps = static_cast<int32_t>(FAccumulator / 1000);
  FAccumulator -= static_cast<int64_t>(steps) * 1000;
  return steps;
}

// Drops the steps still owed, and the next pass counts no time, so a pause before it is not made
// up for.
void TFrameTimer::Restart() {
  FStarted = false;
  FAccumulator = 0;
}

// The first call only arms the timer. A late call fires once and counts on from now: with interval
// 100, armed at 0 and polled at 250, the next is due at 350.
bool TPollTimer::Due(uint64_t now) {
  if (!Started) {
    Started = true;
    Last = now;
    return false;
  }
  if (now - Last < Interval) return false;
  Last = now;
  return true;
}

// --- Loop state --------------------------------------------------------------------------------------

namespace {
platform::TSystemClock SystemClock;
platform::TClock* Clock = &SystemClock;
platform::TEventSource* Events = nullptr;
bool QuitAsked = false;
bool FailureHandled = false;
int32_t PumpDepth = 0;
TPollTimer SecondsTimer{1000};
TPollTimer StateTimer{100};

constexpr uint32_t kDebugBottomColor = 0xFFF3B3FFu;

TAsphyreFont* ShadowFont() { return FontList != nullptr ? FontList->Items(ShadowFontIndex) : nullptr; }

void DrawDebugLine(TAsphyreFont& font, float y, const std::string& text) {
  font.TextOut(TPoint2{10.0f + ScreenOffset.x, y}, Utf8ToUtf16(text), TColor2{0xFFFFFFFFu, kDebugBottomColor},
               1.0f, false);
}
}  // namespace

TFrameTimer FrameTimer(&SystemClock);

void SetFrameLoopSources(platform::TEventSource* events, platform::TClock* clock) {
  Events = events;
  Clock = clock != nullptr ? clock : &SystemClock;
  FrameTimer.SetClock(Clock);
  // Fresh timers arm themselves on the new clock instead of comparing with times of the old one.
  SecondsTimer = TPollTimer{1000};
  StateTimer = TPollTimer{100};
}

platform::TClock& FrameClock() { return *Clock; }

void RequestQuit() { QuitAsked = true; }
bool QuitRequested() { return QuitAsked; }

void RestartFrameClock() { FrameTimer.Restart(); }

void SetFrameCap(int32_t cap) { FrameTimer.SetCap(cap); }

void SetVSync(bool on) {
  if (MainWindow != nullptr) platform::SetRendererVSync(*MainWindow, on);
}

void ReportDeviceFailure() {
  if (FailureHandled) return;
  // Set before the message box, so a repeated call returns at once and RenderTick draws nothing
  // more.
  FailureHandled = true;
  FrameTimer.SetEnabled(false);
  Log("Failed initializing device");
  platform::ShowMessageBox(Utf16ToUtf8(Application_Name), "Failed initializing device");
  RequestQuit();
}

// --- Drawing -----------------------------------------------------------------------------------------

void DrawSceneFrame() {
  if (SceneEngine != nullptr) SceneEngine->Draw();
  ParticleManager.Render(0.0f, 0.0f);
  CallScene(SceneTable.DrawAfterParticles);
  if (TAsphyreFont* font = ShadowFont()) {
    // Scale is a setting of the shared font object, so each user sets it before its own text.
    font->SetScale(TPoint2{0.5f, 0.5f});
    if (GameOptions.Fps) DrawDebugLine(*font, 5.0f, "FPS: " + std::to_string(FrameTimer.FrameRate()));
    if (GameOptions.Ssc && SceneEngine != nullptr)
      DrawDebugLine(*font, 25.0f, "SC: " + std::to_string(SceneEngine->AllCount()));
    if (GameOptions.Spc) DrawDebugLine(*font, 45.0f, "PSC: " + std::to_string(ParticleManager.SystemCount()));
  }
  // Dead sprites are purged only after the engine's draw and the hooks above have finished. The
  // fade, the award and the cursor then follow, each over the one before.
  if (SceneEngine != nullptr) SceneEngine->Purge();
  if (AskScene(SceneTable.IsChangingScene)) CallScene(SceneTable.DrawSceneFade);
  CallScene(SceneTable.DrawNewAward);
  if (CursorSprite != nullptr && !CursorSprite->isDead()) CursorSprite->Draw();
  MouseClicked = false;
  MouseDblClicked = false;
}

void DrawLoadingFrame() {
  if (LoadingEngine != nullptr) LoadingEngine->Draw();
  TAsphyreFont* font = ShadowFont();
  if (font != nullptr && GameState == 3) {
    // The second modulo brings negative values into 0..255 as well: -10 becomes 246.
    const int32_t k = ((RoundEven(LoadingAnimTimer * 20.0) % 256) + 256) % 256;
    const double s = SinStep256(k);
    // Alpha is 79 where the sine is 0 and 254 where it is 1 or -1, so the text pulses without
    // vanishing.
    const int32_t a = std::min(255, RoundEven(std::abs(s * 175.0)) + 79);
    const uint32_t alpha = static_cast<uint32_t>(a) << 24;
    font->SetScale(loading_click.Scale);
    font->TextOut(TPoint2{960.0f + static_cast<float>(loading_click.OffSet.x),
                          1000.0f + static_cast<float>(loading_click.OffSet.y)},
                  loading_click.Text, loading_click.Leading, TColor2{alpha | 0xFFDA66u, alpha | 0xF3B3FFu}, 1.0f,
                  loading_click.Centered);
  }
  if (font != nullptr && ShowVersion) {
    font->SetScale(TPoint2{0.65f, 0.65f});
    font->TextOut(TPoint2{1400.0f, 1030.0f}, Version + u" " + Utf8ToUtf16(GameVersionText),
                  TColor2{0xFFFFFFFFu, kDebugBottomColor}, 1.0f, true);
  }
  // Any index outside the list, such as -1, means no hint.
  if (font != nullptr && LoadingHintIndex >= 0 && LoadingHintIndex < static_cast<int32_t>(LoadingHints.size())) {
    const TKMText& hint = LoadingHints[static_cast<size_t>(LoadingHintIndex)];
    font->SetScale(hint.Scale);
    font->TextOut(TPoint2{960.0f + static_cast<float>(hint.OffSet.x), 880.0f + static_cast<float>(hint.OffSet.y)},
                  hint.Text, hint.Leading, cColor2(0xFFFFFFFFu), 1.0f, hint.Centered);
  }
  if (LoadingEngine != nullptr) LoadingEngine->Purge();
  MouseClicked = false;
  MouseDblClicked = false;
}

void RenderTick() {
  if (FailureHandled) return;
  // Without a device (tests) the frame is still walked: the passes draw nothing, the latches end.
  platform::Canvas* canvas = GameCanvas;
  const bool loading = GameState == 2 || GameState == 3;
  if (canvas != nullptr) canvas->Clear(loading ? 0xFF000000u : 0x00000000u);
  if (loading)
    DrawLoadingFrame();
  else
    DrawSceneFrame();
  if (canvas != nullptr) canvas->Present();
  // The count is fixed before the loop, but ProcessTick reads Paused and GameState anew, so a step
  // that pauses the game makes the remaining ones idle.
  const int32_t steps = FrameTimer.TakeDueSteps();
  for (int32_t i = 0; i < steps; ++i) ProcessTick();
}

// --- The process step --------------------------------------------------------------------------------

namespace {
void MoveScene() {
  if (SceneEngine != nullptr) SceneEngine->Move(1.0f);
}

// Steps of the states whose scene Part has not taken over the whole step.
void DefaultStateStep(uint8_t state) {
  // The state's update comes first, then the move, then the cursor test, so the cursor is tested
  // against the moved sprites.
  CallScene(SceneTable.Update[state]);
  switch (state) {
    case 1:
    case 4:
    case 6:
    case 8:
    case 9:
    case 10:
    case 11:
    case 13:
      MoveScene();
      break;
    default:
      break;
  }
  bool collide = false;
  switch (state) {
    case 1:
    case 8:
    case 9:
    case 10:
    case 11:
    case 13:
    case 14:
    case 15:
      collide = true;
      break;
    case 6:
      // In state 6 the cursor test rests while a scene change runs.
      collide = !AskScene(SceneTable.IsChangingScene);
      break;
    default:
      break;
  }
  if (collide && !InputBlocked) CursorCollision();
  CallScene(SceneTable.AfterCollide[state]);
}
}  // namespace

void ProcessTick() {
  if (Paused || GameState == 2) return;
  // State 3 only advances its animation timer: no fade, sound or scene step.
  if (GameState == 3) {
    AdvanceAnimTimer();
    return;
  }
  if (AskScene(SceneTable.IsChangingScene)) CallScene(SceneTable.MoveSceneFade);
  if (SceneTable.UpdateSound)
    SceneTable.UpdateSound();
  else
    UpdateSound();
  // Read after the fade and the sound, so that a switch made at black runs the new state in this step.
  const uint8_t state = GameState;
  // Guards the table index below.
  if (state >= GameStateCount) return;
  // These two states get the fade and the sound above, but no step of their own.
  if (state == 5 || state == 12) return;
  // A registered routine replaces the whole default step, including state 0's countdown.
  if (SceneTable.Process[state]) {
    SceneTable.Process[state]();
    return;
  }
  if (state == 0) {
    // Without a board there is only the won level's countdown and the move.
    if (ResultDelayActive) {
      if (ResultDelay <= 0.0f) {
        // Cleared before the call, so the panel opens once. A delay of 3.0 lasts about 30 steps,
        // half a second.
        ResultDelayActive = false;
        CallScene(SceneTable.OpenWonResultPanel);
      } else {
        ResultDelay -= 0.1f;
      }
    }
    MoveScene();
    return;
  }
  DefaultStateStep(state);
}

// --- The pump ----------------------------------------------------------------------------------------

void PumpOnce() {
  ++PumpDepth;
  if (Events != nullptr) {
    platform::TPlatformEvent event;
    while (Events->Poll(event)) RouteEvent(event);
  }
  // Read after the events, and one value serves both timers. Events go first so that the frame
  // drawn below already reflects them.
  const uint64_t now = Clock->NowMs();
  if (StateTimer.Due(now)) stateTimerTimer();
  if (SecondsTimer.Due(now)) SecondsTimerTimer();
  PumpSound();
  FrameTimer.Pass(RenderTick);
  --PumpDepth;
}

// The flag is tested between passes, so the pass that asks to quit still finishes.
void RunFrameLoop() {
  while (!QuitAsked) PumpOnce();
}

void ResetFrameLoop() {
  Clock = &SystemClock;
  Events = nullptr;
  // A new timer also undoes the disabling by ReportDeviceFailure.
  FrameTimer = TFrameTimer(&SystemClock);
  QuitAsked = false;
  FailureHandled = false;
  PumpDepth = 0;
  SecondsTimer = TPollTimer{1000};
  StateTimer = TPollTimer{100};
}

}  // namespace orvane
