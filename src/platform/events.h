// The window system's events as plain records the shell routes (mouse, keys, typed text, focus,
// minimise, close), the click and double-click synthesis, and the clock of the frame loop.
#pragma once
#include <cstdint>
#include <string>

namespace orvane::platform {

class Window;

enum class TEventKind : uint8_t {
  None,
  MouseDown,    // any button; X/Y in client pixels
  MouseUp,      // any button
  MouseMove,    // X/Y in client pixels
  Click,        // left button, sent just before the MouseUp that ends it
  DoubleClick,  // left button, sent just before the MouseDown of the second press
  MouseEnter,
  MouseLeave,
  KeyDown,      // Key is one of TKey; repeats included
  TextInput,    // Text holds one code point (UTF-8) per event
  FocusGained,
  FocusLost,
  Minimized,
  Restored,
  Resized,      // the client size changed (X/Y = new size in pixels)
  Close,        // the window's close box or the system's quit request
  RenderReset,  // the renderer lost its textures
};

enum class TMouseButton : uint8_t { Left = 1, Middle = 2, Right = 3, Other = 4 };

// The keys the game acts on; every other key arrives as Other (it still continues the loading screen).
enum class TKey : uint8_t { Other, Escape, Enter, Backspace, F1, F6, Home, Delete, Left, Right, End };

struct TPlatformEvent {
  TEventKind Kind = TEventKind::None;
  TMouseButton Button = TMouseButton::Left;
  int32_t X = 0;
  int32_t Y = 0;
  TKey Key = TKey::Other;
  bool Repeat = false;
  char32_t CodePoint = 0;  // TextInput
};

// Turns raw button presses and releases into the game's order of events. A left release inside the client
// whose press began in the window gives Click and then MouseUp, so that handlers acting inside the click
// still see the button held; the second press of a fast double click gives DoubleClick and then
// MouseDown, and its release gives MouseUp only. Other buttons give only MouseDown and MouseUp.
// Plain logic without SDL, so the order can be tested on its own.
class TClickSynthesizer {
 public:
  // `clicks` is the window system's click count of the press (2, 4 ... for a double click).
  // Writes up to two events into `out`; returns how many.
  int32_t Press(TMouseButton button, int32_t clicks, int32_t x, int32_t y, TPlatformEvent out[2]);
  // `inside` tells whether the release lies inside the client area.
  int32_t Release(TMouseButton button, bool inside, int32_t x, int32_t y, TPlatformEvent out[2]);
  void Reset();

 private:
  bool FLeftPressed = false;   // a left press began in the window and has not been released
  bool FDoublePress = false;   // that press was the second of a double click
};

// Where the frame loop gets its events; tests feed their own.
class TEventSource {
 public:
  virtual ~TEventSource() = default;
  // The next pending event, false when none is waiting. Never blocks.
  virtual bool Poll(TPlatformEvent& event) = 0;
};

// The SDL queue of one window, translated. Mouse positions are scaled from window points to renderer
// pixels, so that a high-DPI window reports the pixels the scale is computed from. Also turns on the
// mouse capture that makes a release outside the window still arrive.
class TSdlEventSource final : public TEventSource {
 public:
  explicit TSdlEventSource(Window* window);
  bool Poll(TPlatformEvent& event) override;
  // While on, typed text arrives as TextInput events (the name field); off by default.
  void SetTextInput(bool on);

 private:
  Window* FWindow;
  TClickSynthesizer FClicks;
  TPlatformEvent FQueued[2];
  int32_t FQueuedCount = 0;
  int32_t FQueuedNext = 0;
  std::u32string FPendingText;
  std::size_t FPendingTextNext = 0;
  bool Translate(const void* sdlEvent);
};

// The frame loop's clock: milliseconds from an arbitrary start, and sleeping. Tests drive a fake one.
class TClock {
 public:
  virtual ~TClock() = default;
  [[nodiscard]] virtual uint64_t NowMs() = 0;
  virtual void SleepMs(uint32_t ms) = 0;
};

// The monotonic system clock.
class TSystemClock final : public TClock {
 public:
  uint64_t NowMs() override;
  void SleepMs(uint32_t ms) override;
};

// Milliseconds of the monotonic clock, and a plain sleep.
[[nodiscard]] uint64_t Ticks();
void SleepMs(uint32_t ms);

}  // namespace orvane::platform
