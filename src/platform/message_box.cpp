#include "platform/message_box.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "platform/diagnostics.h"

namespace orvane::platform {
namespace {

bool IsHeadlessDriver(const char* driver) {
  if (driver == nullptr) return false;
  const std::string name(driver);
  return name == "offscreen" || name == "dummy" || name == "evdev";
}

bool HasEnv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

// SDL's message box would otherwise try to open a display connection of its own and, on some set-ups,
// wait for it, so every case in which no box can appear is settled before SDL is asked.
bool DisplayAvailable() {
  if ((SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) != 0) {
    return !IsHeadlessDriver(SDL_GetCurrentVideoDriver());
  }
  if (IsHeadlessDriver(SDL_getenv("SDL_VIDEODRIVER"))) return false;
  return HasEnv("DISPLAY") || HasEnv("WAYLAND_DISPLAY");
}

void LogBox(std::string_view title, std::string_view text, std::string_view why) {
  ReportLine("Message box (" + std::string(why) + "): " + std::string(title) + ": " + std::string(text));
}

}  // namespace

bool ShowMessageBox(std::string_view title, std::string_view text) {
  if (!DisplayAvailable()) {
    LogBox(title, text, "no display");
    return false;
  }
  const std::string titleText(title);
  const std::string bodyText(text);
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, titleText.c_str(), bodyText.c_str(), nullptr) != 0) {
    LogBox(title, text, std::string("not shown: ") + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace orvane::platform
