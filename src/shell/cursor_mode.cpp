/*
 * Switches the drawn cursor and the system arrow in one call, so that in mode 0 a single option
 * decides which of the two shows.
 */
#include "shell/cursor_mode.h"

#include "platform/window_mode.h"
#include "shell/input_routing.h"
#include "shell/options.h"
#include "shell/screen_mode.h"

namespace orvane {

namespace {
bool SystemShown = true;

void ShowSystem(bool visible) {
  // Recorded before the window check, so SystemCursorShown also answers without a window.
  SystemShown = visible;
  // Without a window (tests) the SDL cursor is not touched.
  if (MainWindow != nullptr) platform::ShowSystemCursor(visible);
}
}  // namespace

void SetCursorMode(uint8_t Mode) {
  switch (Mode) {
    case 0:
      if (CursorSprite != nullptr) CursorSprite->SetVisible(GameOptions.Cursor);
      ShowSystem(!GameOptions.Cursor);
      break;
    case 1:
      if (CursorSprite != nullptr) CursorSprite->SetVisible(false);
      ShowSystem(false);
      break;
    default:
      break;
  }
}

bool SystemCursorShown() { return SystemShown; }

// Resets only the remembered flag, not the real cursor.
void ResetCursorMode() { SystemShown = true; }

}  // namespace orvane
