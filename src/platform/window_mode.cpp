/*
 * Forwards window, display and renderer requests to SDL and turns its status codes and flag bits
 * into plain bools and sizes. No state is kept here: window calls go through the window's handle,
 * and state queries ask SDL afresh. The renderer functions first check that OpenRenderer has
 * succeeded and otherwise report failure or an empty name.
 */
#include "platform/window_mode.h"

#include <SDL.h>

#include "platform/window.h"

namespace orvane::platform {

bool PrimaryDisplayBounds(TDisplayBounds& bounds) {
  SDL_Rect rect{};
  // On failure `bounds` keeps its old contents, but an empty rectangle is still stored before
  // false is returned.
  if (SDL_GetDisplayBounds(0, &rect) != 0) return false;
  bounds = TDisplayBounds{rect.x, rect.y, rect.w, rect.h};
  return rect.w > 0 && rect.h > 0;
}

void SetWindowHints() { SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0"); }

bool SetWindowFullScreen(Window& window, bool on) {
  return SDL_SetWindowFullscreen(window.Handle(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

void SetWindowBordered(Window& window, bool on) { SDL_SetWindowBordered(window.Handle(), on ? SDL_TRUE : SDL_FALSE); }

void SetWindowAlwaysOnTop(Window& window, bool on) {
#if SDL_VERSION_ATLEAST(2, 0, 16)
  SDL_SetWindowAlwaysOnTop(window.Handle(), on ? SDL_TRUE : SDL_FALSE);
#else
  (void)window;
  (void)on;
#endif
}

void SetWindowClientSize(Window& window, int32_t width, int32_t height) {
  // A zero or negative size is ignored and the window keeps its current one.
  if (width > 0 && height > 0) SDL_SetWindowSize(window.Handle(), width, height);
}

void SetWindowPosition(Window& window, int32_t x, int32_t y) { SDL_SetWindowPosition(window.Handle(), x, y); }

void WindowBorders(Window& window, int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) {
  int l = 0, t = 0, r = 0, b = 0;
  // SDL's order is top, left, bottom, right, unlike this function's own parameters; swapping them
  // would go unnoticed by the compiler.
  if (SDL_GetWindowBordersSize(window.Handle(), &t, &l, &b, &r) != 0) l = t = r = b = 0;
  left = l;
  top = t;
  right = r;
  bottom = b;
}

void MinimizeWindow(Window& window) { SDL_MinimizeWindow(window.Handle()); }
void RaiseWindow(Window& window) { SDL_RaiseWindow(window.Handle()); }

bool WindowMinimized(Window& window) { return (SDL_GetWindowFlags(window.Handle()) & SDL_WINDOW_MINIMIZED) != 0; }
bool WindowHasFocus(Window& window) {
  return (SDL_GetWindowFlags(window.Handle()) & SDL_WINDOW_INPUT_FOCUS) != 0;
}
bool WindowFullScreen(Window& window) {
  // The desktop flag contains the plain full screen bit, so either kind of full screen gives true.
  return (SDL_GetWindowFlags(window.Handle()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool RendererOutputSize(Window& window, int32_t& width, int32_t& height) {
  if (window.Renderer() == nullptr) return false;
  int w = 0, h = 0;
  // Both outputs stay untouched on failure, so callers must check the result before using them.
  if (SDL_GetRendererOutputSize(window.Renderer(), &w, &h) != 0) return false;
  width = w;
  height = h;
  return true;
}

bool SetRendererVSync(Window& window, bool on) {
  if (window.Renderer() == nullptr) return false;
#if SDL_VERSION_ATLEAST(2, 0, 18)
  // This call exists from SDL 2.0.18 on; a build against older headers always answers false.
  return SDL_RenderSetVSync(window.Renderer(), on ? 1 : 0) == 0;
#else
  (void)on;
  return false;
#endif
}

std::string RendererDriverName(Window& window) {
  if (window.Renderer() == nullptr) return "";
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(window.Renderer(), &info) != 0 || info.name == nullptr) return "";
  return info.name;
}

void ShowSystemCursor(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

void SetScreenSaverEnabled(bool on) {
  if (on)
    SDL_EnableScreenSaver();
  else
    SDL_DisableScreenSaver();
}

}  // namespace orvane::platform
