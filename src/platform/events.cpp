/*
 * Turns SDL events into the game's own platform events, and supplies millisecond time and sleep.
 * Poll pulls one SDL event at a time and has Translate put the result into a small event queue or
 * a list of pending code points, which later calls hand out one by one. Mouse buttons pass through
 * the click synthesizer, which remembers the left press between calls so that a release can become
 * a click. Mouse positions and resize events are given in renderer pixels where a renderer is
 * available.
 */
#include "platform/events.h"

#include <SDL.h>

#include <chrono>
#include <thread>

#include "platform/window.h"

namespace orvane::platform {

// Writes one or two events to out and returns how many. A left press that completes a double click
// yields DoubleClick first and then MouseDown; any other press yields MouseDown alone.
int32_t TClickSynthesizer::Press(TMouseButton button, int32_t clicks, int32_t x, int32_t y,
                                 TPlatformEvent out[2]) {
  int32_t count = 0;
  if (button == TMouseButton::Left) {
    FLeftPressed = true;
    // Every second press of a fast series counts as a double: clicks 1, 2, 3, 4 give no, yes, no,
    // yes. The lower bound keeps out 0, which is even too.
    FDoublePress = clicks >= 2 && clicks % 2 == 0;
    if (FDoublePress) {
      out[count] = TPlatformEvent{};
      out[count].Kind = TEventKind::DoubleClick;
      out[count].Button = button;
      out[count].X = x;
      out[count].Y = y;
      ++count;
    }
  }
  out[count] = TPlatformEvent{};
  out[count].Kind = TEventKind::MouseDown;
  out[count].Button = button;
  out[count].X = x;
  out[count].Y = y;
  return count + 1;
}

// Writes Click, if there is one, ahead of MouseUp and returns the count. Other buttons yield
// MouseUp only and leave the state of the left button alone.
int32_t TClickSynthesizer::Release(TMouseButton button, bool inside, int32_t x, int32_t y,
                                   TPlatformEvent out[2]) {
  int32_t count = 0;
  if (button == TMouseButton::Left) {
    // The click belongs to a single press that began here; the second press of a double click has had
    // its DoubleClick already.
    if (FLeftPressed && !FDoublePress && inside) {
      out[count] = TPlatformEvent{};
      out[count].Kind = TEventKind::Click;
      out[count].Button = button;
      out[count].X = x;
      out[count].Y = y;
      ++count;
    }
    // Cleared even when the release fell outside, so one press can never give two clicks.
    FLeftPressed = false;
    FDoublePress = false;
  }
  out[count] = TPlatformEvent{};
  out[count].Kind = TEventKind::MouseUp;
  out[count].Button = button;
  out[count].X = x;
  out[count].Y = y;
  return count + 1;
}

// After this a left release gives only MouseUp until the next left press.
void TClickSynthesizer::Reset() {
  FLeftPressed = false;
  FDoublePress = false;
}

namespace {
TMouseButton ButtonOf(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return TMouseButton::Left;
    case SDL_BUTTON_MIDDLE: return TMouseButton::Middle;
    case SDL_BUTTON_RIGHT: return TMouseButton::Right;
    default: return TMouseButton::Other;
  }
}

TKey KeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE: return TKey::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return TKey::Enter;
    case SDLK_BACKSPACE: return TKey::Backspace;
    case SDLK_F1: return TKey::F1;
    case SDLK_F6: return TKey::F6;
    case SDLK_HOME: return TKey::Home;
    case SDLK_DELETE: return TKey::Delete;
    case SDLK_LEFT: return TKey::Left;
    case SDLK_RIGHT: return TKey::Right;
    case SDLK_END: return TKey::End;
    default: return TKey::Other;
  }
}

// Code points of a UTF-8 text; malformed bytes become U+FFFD.
void DecodeUtf8(const char* text, std::u32string& out) {
  // Plain char may be signed, and bytes from 0x80 up would then be negative and pass the ASCII
  // test below.
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p != 0) {
    char32_t cp = 0xFFFD;
    int32_t extra = 0;
    if (*p < 0x80) {
      cp = *p;
    } else if ((*p & 0xE0) == 0xC0) {
      cp = *p & 0x1F;
      extra = 1;
    } else if ((*p & 0xF0) == 0xE0) {
      cp = *p & 0x0F;
      extra = 2;
    } else if ((*p & 0xF8) == 0xF0) {
      cp = *p & 0x07;
      extra = 3;
    } else {
      // A stray continuation byte or an invalid lead byte is skipped alone, so decoding picks up
      // again at the next byte.
      ++p;
      out.push_back(0xFFFD);
      continue;
    }
    ++p;
    bool ok = true;
    for (int32_t i = 0; i < extra; ++i) {
      // The terminating zero fails this test as well, so a cut-off sequence cannot run past the
      // end. The byte that failed is not consumed; the outer loop reads it as a new lead.
      if ((*p & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      // Each continuation byte adds six bits: E2 82 AC goes 0x02, 0x82, 0x20AC.
      cp = (cp << 6) | (*p & 0x3F);
      ++p;
    }
    out.push_back(ok ? cp : 0xFFFD);
  }
}
}  // namespace

TSdlEventSource::TSdlEventSource(Window* window) : FWindow(window) {
  // Releases outside the window must still arrive, or a drag would stay attached with the button up.
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "1");
  // No text events are wanted until SetTextInput(true) asks for them.
  SDL_StopTextInput();
}

void TSdlEventSource::SetTextInput(bool on) {
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

// Drains what the last SDL event produced before asking SDL for another. An SDL event that
// translates to nothing leaves both queues empty, so the loop moves on to the next; false means
// that SDL has none left.
bool TSdlEventSource::Poll(TPlatformEvent& event) {
  for (;;) {
    if (FQueuedNext < FQueuedCount) {
      event = FQueued[FQueuedNext++];
      return true;
    }
    if (FPendingTextNext < FPendingText.size()) {
      event = TPlatformEvent{};
      event.Kind = TEventKind::TextInput;
      event.CodePoint = FPendingText[FPendingTextNext++];
      return true;
    }
    // Both queues must be empty before Translate, which appends to them or, for mouse buttons,
    // overwrites from the start.
    FQueuedCount = 0;
    FQueuedNext = 0;
    FPendingText.clear();
    FPendingTextNext = 0;
    SDL_Event sdl;
    if (SDL_PollEvent(&sdl) == 0) return false;
    Translate(&sdl);
  }
}

bool TSdlEventSource::Translate(const void* raw) {
  const SDL_Event& sdl = *static_cast<const SDL_Event*>(raw);
  SDL_Window* window = FWindow != nullptr ? FWindow->Handle() : nullptr;
  // An id of 0 means no window, and the window checks below then accept events from any window.
  const uint32_t ourId = window != nullptr ? SDL_GetWindowID(window) : 0;
  // Points to pixels: the mouse must speak the renderer's units.
  auto toPixels = [&](int32_t x, int32_t y, int32_t& px, int32_t& py) {
    px = x;
    py = y;
    if (window == nullptr) return;
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_Renderer* renderer = FWindow->Renderer();
    if (renderer == nullptr || SDL_GetRendererOutputSize(renderer, &ow, &oh) != 0) return;
    if (ww > 0 && wh > 0 && (ow != ww || oh != wh)) {
      // Widened to 64 bits so the product cannot overflow. With a window 800 points wide and 1600
      // pixels of output, x = 100 becomes 200.
      px = static_cast<int32_t>(static_cast<int64_t>(x) * ow / ww);
      py = static_cast<int32_t>(static_cast<int64_t>(y) * oh / wh);
    }
  };
  auto push = [&](TEventKind kind) -> TPlatformEvent& {
    FQueued[FQueuedCount] = TPlatformEvent{};
    FQueued[FQueuedCount].Kind = kind;
    return FQueued[FQueuedCount++];
  };
  switch (sdl.type) {
    case SDL_QUIT:
      push(TEventKind::Close);
      return true;
    case SDL_MOUSEBUTTONDOWN: {
      if (ourId != 0 && sdl.button.windowID != ourId) return false;
      int32_t x = 0, y = 0;
      toPixels(sdl.button.x, sdl.button.y, x, y);
      FQueuedCount = FClicks.Press(ButtonOf(sdl.button.button), sdl.button.clicks, x, y, FQueued);
      return true;
    }
    case SDL_MOUSEBUTTONUP: {
      if (ourId != 0 && sdl.button.windowID != ourId) return false;
      int ww = 0, wh = 0;
      if (window != nullptr) SDL_GetWindowSize(window, &ww, &wh);
      // Tested in window points, before the conversion, because the window size is in points too.
      // Without a window every release counts as inside.
      const bool inside = window == nullptr ||
                          (sdl.button.x >= 0 && sdl.button.y >= 0 && sdl.button.x < ww && sdl.button.y < wh);
      int32_t x = 0, y = 0;
      toPixels(sdl.button.x, sdl.button.y, x, y);
      FQueuedCount = FClicks.Release(ButtonOf(sdl.button.button), inside, x, y, FQueued);
      return true;
    }
    case SDL_MOUSEMOTION: {
      if (ourId != 0 && sdl.motion.windowID != ourId) return false;
      TPlatformEvent& event = push(TEventKind::MouseMove);
      toPixels(sdl.motion.x, sdl.motion.y, event.X, event.Y);
      return true;
    }
    case SDL_KEYDOWN: {
      TPlatformEvent& event = push(TEventKind::KeyDown);
      event.Key = KeyOf(sdl.key.keysym.sym);
      event.Repeat = sdl.key.repeat != 0;
      return true;
    }
    case SDL_TEXTINPUT:
      DecodeUtf8(sdl.text.text, FPendingText);
      return true;
    case SDL_RENDER_DEVICE_RESET:
      push(TEventKind::RenderReset);
      return true;
    case SDL_WINDOWEVENT: {
      if (ourId != 0 && sdl.window.windowID != ourId) return false;
      switch (sdl.window.event) {
        case SDL_WINDOWEVENT_ENTER: push(TEventKind::MouseEnter); return true;
        case SDL_WINDOWEVENT_LEAVE: push(TEventKind::MouseLeave); return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED: push(TEventKind::FocusGained); return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // A press whose release we never see must not turn a later release into a click.
          FClicks.Reset();
          push(TEventKind::FocusLost);
          return true;
        case SDL_WINDOWEVENT_MINIMIZED: push(TEventKind::Minimized); return true;
        case SDL_WINDOWEVENT_RESTORED: push(TEventKind::Restored); return true;
        case SDL_WINDOWEVENT_CLOSE: push(TEventKind::Close); return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
          TPlatformEvent& event = push(TEventKind::Resized);
          // SDL's own size stays as the fallback when there is no renderer or its output size
          // cannot be read.
          event.X = sdl.window.data1;
          event.Y = sdl.window.data2;
          if (window != nullptr && FWindow->Renderer() != nullptr) {
            int ow = 0, oh = 0;
            if (SDL_GetRendererOutputSize(FWindow->Renderer(), &ow, &oh) == 0) {
              event.X = ow;
              event.Y = oh;
            }
          }
          return true;
        }
        default: return false;
      }
    }
    default:
      return false;
  }
}

uint64_t Ticks() {
  using namespace std::chrono;
  // Set on the first call, so time counts from then and not from program start. The steady clock
  // ignores changes to the system time.
  static const steady_clock::time_point start = steady_clock::now();
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

void SleepMs(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

uint64_t TSystemClock::NowMs() { return Ticks(); }
// The qualifier is required: a bare SleepMs would find this method and call itself without end.
void TSystemClock::SleepMs(uint32_t ms) { platform::SleepMs(ms); }

}  // namespace orvane::platform
