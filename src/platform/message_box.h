// The system's simple message box (a title, a text and an OK button), used before or without the game's
// own drawn message box: the second-instance notice and the device failure at start-up.
#pragma once
#include <string_view>

namespace orvane::platform {

// Shows the box and waits for OK. When no display can be opened (no X11 or Wayland display, or SDL's
// offscreen or dummy video driver, as in the tests) the title and text are logged instead, so a headless
// run never blocks. True when a box was shown.
bool ShowMessageBox(std::string_view title, std::string_view text);

}  // namespace orvane::platform
