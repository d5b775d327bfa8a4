// What the shell's window modes need of the window system beyond creating the window: the desktop of
// the primary display, borderless desktop full screen (never a mode change), borders, position,
// minimising, focus, the system cursor, the screen saver and run-time vertical sync.
#pragma once
#include <cstdint>
#include <string>

namespace orvane::platform {

class Window;

struct TDisplayBounds {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Width = 0;
  int32_t Height = 0;
};

// The desktop of display 0 in pixels; false when no display answers.
bool PrimaryDisplayBounds(TDisplayBounds& bounds);

// Sets the hints the game's window behaviour relies on (call before the window exists): full screen
// does not minimise itself on focus loss (the game does it in its deactivate handler).
void SetWindowHints();

// Borderless desktop full screen on display 0, or back to a window. False when SDL refuses.
bool SetWindowFullScreen(Window& window, bool on);
void SetWindowBordered(Window& window, bool on);
void SetWindowAlwaysOnTop(Window& window, bool on);
void SetWindowClientSize(Window& window, int32_t width, int32_t height);
void SetWindowPosition(Window& window, int32_t x, int32_t y);
// The frame around the client area (0 where the window system cannot tell).
void WindowBorders(Window& window, int32_t& left, int32_t& top, int32_t& right, int32_t& bottom);
void MinimizeWindow(Window& window);
void RaiseWindow(Window& window);
[[nodiscard]] bool WindowMinimized(Window& window);
[[nodiscard]] bool WindowHasFocus(Window& window);
[[nodiscard]] bool WindowFullScreen(Window& window);

// The renderer's output size in pixels (the client size under high DPI); false without a renderer.
bool RendererOutputSize(Window& window, int32_t& width, int32_t& height);
// Switches vertical sync of the window's renderer at run time; false when the renderer refuses.
bool SetRendererVSync(Window& window, bool on);
// The name of the renderer SDL chose, "" without one.
[[nodiscard]] std::string RendererDriverName(Window& window);

// The one global visibility of the system's mouse cursor.
void ShowSystemCursor(bool visible);
void SetScreenSaverEnabled(bool on);

}  // namespace orvane::platform
