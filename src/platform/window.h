// The game's window and the SDL renderer that draws into it. Minimal for now: creation, size, title and
// showing; display modes, events and input come with the shell's window code.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace orvane::platform {

// Keeps SDL's video subsystem initialised while at least one holder lives; the last one shuts it down.
class TVideoSubsystem {
 public:
  // nullptr (with SDL's reason in *error) when the video subsystem cannot start.
  static std::unique_ptr<TVideoSubsystem> Acquire(std::string* error);
  ~TVideoSubsystem();
  TVideoSubsystem(const TVideoSubsystem&) = delete;
  TVideoSubsystem& operator=(const TVideoSubsystem&) = delete;

 private:
  TVideoSubsystem() = default;
};

struct TWindowOptions {
  std::string title;
  int32_t width = 1280;  // client size in points
  int32_t height = 720;
  bool hidden = false;
  bool resizable = false;
  bool fullscreen = false;  // borderless at desktop size
};

// Shared between a window and every texture and canvas made on its renderer: the renderer is set to
// nullptr when the window destroys it, so a texture or canvas that outlives the window does nothing
// instead of touching a freed renderer.
struct TRendererHandle {
  SDL_Renderer* renderer = nullptr;
};

class Window {
 public:
  // nullptr (with a reason in *error) when SDL cannot make the window.
  static std::unique_ptr<Window> Create(const TWindowOptions& options, std::string* error);
  // Destroys the renderer first (which frees its textures), then the window.
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Opens the window's renderer once; later calls return the existing one. `preferredDriver` ("opengl",
  // "opengles2", "software"; empty lets SDL choose) is tried first; when it cannot be made, SDL's own
  // choice is taken and a line names the renderer that opened. False (with a reason) when none opens.
  bool OpenRenderer(const std::string& preferredDriver, bool targetTextures, std::string* error);
  [[nodiscard]] SDL_Renderer* Renderer() const { return FRenderer->renderer; }
  [[nodiscard]] const std::shared_ptr<TRendererHandle>& RendererHandle() const { return FRenderer; }
  [[nodiscard]] SDL_Window* Handle() const { return FWindow; }

  // Client size in points (the renderer's output size in pixels may be larger under high DPI).
  [[nodiscard]] int32_t ClientWidth() const;
  [[nodiscard]] int32_t ClientHeight() const;
  void SetTitle(const std::string& title);
  void Show();
  void Hide();

 private:
  Window() = default;
  std::unique_ptr<TVideoSubsystem> FVideo;
  SDL_Window* FWindow = nullptr;
  std::shared_ptr<TRendererHandle> FRenderer = std::make_shared<TRendererHandle>();
};

}  // namespace orvane::platform
