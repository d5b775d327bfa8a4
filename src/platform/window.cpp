#include "platform/window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/diagnostics.h"

namespace orvane::platform {
namespace {
std::mutex& VideoMutex() {
  static std::mutex mutex;
  return mutex;
}
int32_t& VideoUsers() {
  static int32_t users = 0;
  return users;
}

void SetError(std::string* error, const std::string& text) {
  if (error != nullptr) *error = text;
}

int32_t DriverIndex(const std::string& name) {
  const int count = SDL_GetNumRenderDrivers();
  for (int index = 0; index < count; ++index) {
    SDL_RendererInfo info{};
    if (SDL_GetRenderDriverInfo(index, &info) == 0 && info.name != nullptr && name == info.name) return index;
  }
  return -1;
}

std::string RendererName(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) return "unknown";
  return info.name;
}
// Keeps every shared library loaded so far (the GL loaders and the Mesa driver behind the renderer) in
// memory until the process ends. SDL unloads its GL library when video shuts down, and the driver goes
// with it; nothing is gained by that at run time, and the driver's few lasting allocations would then be
// reported as leaks of an unknown module, which no suppression can name.
void PinLoadedLibraries() {
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
          static_cast<std::vector<std::string>*>(data)->emplace_back(info->dlpi_name);
        return 0;
      },
      &names);
  for (const std::string& name : names) dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}
}  // namespace

std::unique_ptr<TVideoSubsystem> TVideoSubsystem::Acquire(std::string* error) {
  std::lock_guard lock(VideoMutex());
  if (VideoUsers() == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    SetError(error, std::string("SDL video did not start: ") + SDL_GetError());
    return nullptr;
  }
  ++VideoUsers();
  return std::unique_ptr<TVideoSubsystem>(new TVideoSubsystem());
}

TVideoSubsystem::~TVideoSubsystem() {
  std::lock_guard lock(VideoMutex());
  if (--VideoUsers() == 0) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // SDL_Quit also frees the hints and the other bookkeeping that SDL_QuitSubSystem leaves behind.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }
}

std::unique_ptr<Window> Window::Create(const TWindowOptions& options, std::string* error) {
  if (options.width <= 0 || options.height <= 0) {
    SetError(error, "window size " + std::to_string(options.width) + "x" + std::to_string(options.height) +
                        " refused");
    return nullptr;
  }
  std::unique_ptr<Window> window(new Window());
  window->FVideo = TVideoSubsystem::Acquire(error);
  if (!window->FVideo) return nullptr;
  // The OpenGL renderer is SDL's first choice here; asking for a GL window now saves SDL from
  // recreating the window when the renderer opens.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window->FWindow = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     options.width, options.height, flags);
  if (window->FWindow == nullptr) {
    // A display without GL can still give a plain window for the software renderer.
    flags &= ~static_cast<Uint32>(SDL_WINDOW_OPENGL);
    window->FWindow = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, flags);
  }
  if (window->FWindow == nullptr) {
    SetError(error, std::string("SDL window not created: ") + SDL_GetError());
    return nullptr;
  }
  return window;
}

Window::~Window() {
  if (FRenderer->renderer != nullptr) {
    SDL_DestroyRenderer(FRenderer->renderer);
    FRenderer->renderer = nullptr;
  }
  if (FWindow != nullptr) SDL_DestroyWindow(FWindow);
}

bool Window::OpenRenderer(const std::string& preferredDriver, bool targetTextures, std::string* error) {
  if (FRenderer->renderer != nullptr) return true;
  const Uint32 flags = targetTextures ? SDL_RENDERER_TARGETTEXTURE : 0;
  SDL_Renderer* renderer = nullptr;
  if (!preferredDriver.empty()) {
    const int32_t index = DriverIndex(preferredDriver);
    if (index >= 0) renderer = SDL_CreateRenderer(FWindow, index, flags);
    if (renderer == nullptr) {
      ReportLine("Renderer \"" + preferredDriver + "\" not available (" +
                 (index < 0 ? std::string("not compiled into SDL") : std::string(SDL_GetError())) +
                 "); letting SDL choose");
    }
  }
  if (renderer == nullptr) renderer = SDL_CreateRenderer(FWindow, -1, flags);
  if (renderer == nullptr) {
    SetError(error, std::string("no SDL renderer opened: ") + SDL_GetError());
    return false;
  }
  FRenderer->renderer = renderer;
  PinLoadedLibraries();
  if (!preferredDriver.empty() && RendererName(renderer) != preferredDriver)
    ReportLine("Renderer \"" + RendererName(renderer) + "\" opened in place of \"" + preferredDriver + "\"");
  return true;
}

int32_t Window::ClientWidth() const {
  int width = 0;
  SDL_GetWindowSize(FWindow, &width, nullptr);
  return width;
}

int32_t Window::ClientHeight() const {
  int height = 0;
  SDL_GetWindowSize(FWindow, nullptr, &height);
  return height;
}

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(FWindow, title.c_str()); }
void Window::Show() { SDL_ShowWindow(FWindow); }
void Window::Hide() { SDL_HideWindow(FWindow); }

}  // namespace orvane::platform
