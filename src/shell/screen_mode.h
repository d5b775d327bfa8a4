// Window modes and the screen scale: the window or borderless full screen the options ask for, and the
// mapping of the 1920 x 1080 design space onto whatever client size results (one uniform scale, a view
// offset in design units and the letterbox bars).
#pragma once
#include <cstdint>
#include <string>

#include "engine/bitmap_font.h"  // TPoint2px
#include "platform/graphics_types.h"

namespace orvane {

namespace platform {
class Window;
}

// The game's one window (nullptr before start-up and in tests: the window routines then only compute).
extern platform::Window* MainWindow;
// The client size in pixels that the renderer draws at.
extern TPoint2px DisplaySize;
// The desktop size in pixels (start values 1920 x 1080), taken whenever the window mode is set.
extern int32_t ScreenWidth;
extern int32_t ScreenHeight;

// What UpdateScreenScale decided, for its callers and tests.
enum class TScreenMode : uint8_t { Main, Video, PortraitMain, PortraitVideo };
struct TScreenLayout {
  TScreenMode Mode = TScreenMode::Main;
  float Scale = 0.0f;
  TPoint2 Offset;
  uint8_t BarsMode = 0;  // 0 none, 1 side bars, 2 top and bottom bars
  float BarsSize = 0.0f;
  std::string LogLine;
};

// The layout for a client of W x H pixels; nullopt-like `false` when W or H is 0 or below (a minimised
// window), in which case nothing may change.
bool ComputeScreenLayout(int32_t W, int32_t H, bool VideoMode, TScreenLayout& layout);
// Applies ComputeScreenLayout: ScreenScale, ScreenOffset, the bars, both engines' visible size, and a
// timed log line. A size of 0 or below keeps the previous scale (the scale is a divisor of the mouse).
void UpdateScreenScale(int32_t W, int32_t H, bool VideoMode);
// Copies ScreenOffset into the view of both sprite engines (after every change of the window size).
void ApplyScreenOffsetToEngines();

// The client size of `Resolution` 99 for a desktop of W x H.
[[nodiscard]] TPoint2px ChooseWindowedSize(int32_t W, int32_t H);
// The start-up table: the client size for a `Resolution` value (99 asks ChooseWindowedSize with the
// desktop size); any other value keeps the form's 1280 x 720.
[[nodiscard]] TPoint2px StartupClientSize(uint8_t Resolution, int32_t desktopW, int32_t desktopH);
// The table the options screen uses when it leaves full screen; false for values that keep the size.
bool OptionsClientSize(uint8_t Resolution, int32_t desktopW, int32_t desktopH, TPoint2px& size);
// A desktop both narrower than 1040 and lower than 706 pixels always runs in full screen.
[[nodiscard]] bool DesktopForcesFullScreen(int32_t desktopW, int32_t desktopH);
// Where the outer window goes so that it sits centred, 15 pixels above the middle. Window positions
// refer to the client area, so the result is the client's top-left corner.
[[nodiscard]] TPoint2px CenteredClientPosition(int32_t desktopW, int32_t desktopH, TPoint2px client,
                                               int32_t borderLeft, int32_t borderTop, int32_t borderRight,
                                               int32_t borderBottom);

// The device-init step: full screen or the start-up window size, centred, DisplaySize from the
// renderer's real output, the scale, and the system cursor hidden.
void AddWindowSwapChain();
// Switches the window mode and stores Value in the FullScreen option. A full-screen size is never
// taken as a window size.
void SetFullScreen(bool Value);
// Sets the client size (windowed), DisplaySize and the scale.
void SetWindowClientSize(TPoint2px Size);
// Reads the renderer's output size into DisplaySize and recomputes the scale (a resize by the window
// manager, a restore); a size of 0 keeps everything.
void RefreshDisplaySize();

// Start values (tests).
void ResetScreenMode();

}  // namespace orvane
