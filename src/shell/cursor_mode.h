// The cursor mode: the game's drawn cursor, the system arrow, or no cursor at all.
#pragma once
#include <cstdint>

namespace orvane {

// 0: the drawn cursor shows when the Cursor option is on, and the system arrow shows exactly when it is
// off; 1: neither shows (loads, the splash, cut-scenes); other values do nothing. The system cursor's
// visibility is one global switch, so the device-init hide never leaves mode 0 without a cursor.
void SetCursorMode(uint8_t Mode);
// The system cursor's visibility as last set (tests).
[[nodiscard]] bool SystemCursorShown();
void ResetCursorMode();

}  // namespace orvane
