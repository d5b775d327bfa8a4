/*
 * Fits the 1920 x 1080 picture to whatever size the window or monitor gives, and sets up the
 * window itself. ComputeScreenLayout works out scale, offset and bars without touching any global;
 * UpdateScreenScale publishes its result to the drawing code, the letterbox and both engines.
 * Window changes go through SetWindowClientSize or SetFullScreen, which store DisplaySize and then
 * update the scale. RefreshDisplaySize later compares that size with the renderer's real output
 * and corrects the layout when they differ.
 */
#include "shell/screen_mode.h"

#include <cstdio>

#include "engine/numbers.h"
#include "engine/screen_scale.h"
#include "engine/sprites/sprite_engine.h"
#include "platform/window.h"
#include "platform/window_mode.h"
#include "shell/main_form.h"
#include "shell/letterbox.h"
#include "shell/log.h"
#include "shell/options.h"

namespace orvane {

platform::Window* MainWindow = nullptr;
TPoint2px DisplaySize;
int32_t ScreenWidth = 1920;
int32_t ScreenHeight = 1080;

namespace {
// The mode of the last layout that was accepted, so that a refresh after a size change keeps a
// cut-scene in its video layout.
bool LastVideoMode = false;

// The scale in the log: the Single widened to double, 15 significant digits, '.' always.
std::string ScaleText(float scale) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15g", static_cast<double>(scale));
  return buffer;
}

// When the display cannot be queried, the earlier size stays, which is 1920 x 1080 at the start.
void TakeDesktopSize() {
  platform::TDisplayBounds bounds;
  if (platform::PrimaryDisplayBounds(bounds)) {
    ScreenWidth = bounds.Width;
    ScreenHeight = bounds.Height;
  }
}
}  // namespace

bool ComputeScreenLayout(int32_t W, int32_t H, bool VideoMode, TScreenLayout& layout) {
  // Also keeps the ratio from dividing by zero; `layout` is left untouched on this path.
  if (W <= 0 || H <= 0) return false;
  const double w = W;
  const double h = H;
  const double r = w / h;
  layout = TScreenLayout{};
  // Main mode fits the height and lets the sides overflow or fall short. Video mode takes this
  // branch only from 1.78 up; on narrower screens it must fit the width, so that nothing is cut
  // off.
  if (r >= 1.25 && !(VideoMode && r < 1.78)) {
    layout.Mode = TScreenMode::Main;
    layout.Scale = static_cast<float>(h / 1080.0);
    // `a` is the left margin in output pixels, and the offset is the same margin negated, in
    // picture units. 2560 x 1080 gives scale 1, margin 320 and offset -320; 1024 x 768 gives
    // margin -171 and offset 240, so 240 units are cut from each side.
    const int32_t a = RoundEven(w / 2.0 - (h * 16.0 / 9.0) / 2.0);
    layout.Offset = TPoint2{static_cast<float>(RoundEven(-a / static_cast<double>(layout.Scale))), 0.0f};
    // Only a screen wider than the picture has empty sides to cover. 1920 x 1080 has a ratio of
    // about 1.778 and stays below the limit.
    if (r > 1.78) {
      layout.BarsMode = 1;
      layout.BarsSize = layout.Offset.x;
    }
    layout.LogLine = "Main mode. ResX - " + ScaleText(layout.Scale) + " ; Offset (x) - " +
                     std::to_string(RoundEven(layout.Offset.x));
    return true;
  }
  const bool portraitMain = r < 1.25 && !VideoMode;
  if (portraitMain) {
    // Fits the middle 1440 units of the width, hence the fixed x offset of 240, half of 1920 -
    // 1440. At 1080 x 1920 the scale is 0.75, the top margin 555 pixels and the y offset -740.
    layout.Mode = TScreenMode::PortraitMain;
    layout.Scale = static_cast<float>(w / 1440.0);
    const int32_t a = RoundEven(h / 2.0 - static_cast<double>(layout.Scale) * 1920.0 * 9.0 / 16.0 / 2.0);
    layout.Offset = TPoint2{240.0f, static_cast<float>(RoundEven(-a / static_cast<double>(layout.Scale)))};
  } else {
    // Both video modes share this arithmetic and differ only in mode and log name. The full width
    // is shown: 1024 x 768 gives scale 0.5333, a top margin of 96 pixels and a y offset of -180.
    layout.Mode = r < 1.25 ? TScreenMode::PortraitVideo : TScreenMode::Video;
    layout.Scale = static_cast<float>(w / 1920.0);
    const int32_t a = RoundEven(h / 2.0 - (w * 9.0 / 16.0) / 2.0);
    layout.Offset = TPoint2{0.0f, static_cast<float>(RoundEven(-a / static_cast<double>(layout.Scale)))};
  }
  layout.BarsMode = 2;
  // The size keeps the offset's sign, so an empty margin arrives at SetBlackBars as a negative
  // number.
  layout.BarsSize = layout.Offset.y;
  const char* name = layout.Mode == TScreenMode::PortraitMain ? "Portret main mode"
                     : layout.Mode == TScreenMode::Video      ? "Video mode"
                                                              : "Video portret mode";
  layout.LogLine = std::string(name) + ". ResX - " + ScaleText(layout.Scale) + " ; Offset (y) - " +
                   std::to_string(RoundEven(layout.Offset.y));
  return true;
}

void UpdateScreenScale(int32_t W, int32_t H, bool VideoMode) {
  TScreenLayout layout;
  // An unusable size, such as 0 x 0, leaves the previous scale, bars and mode in force.
  if (!ComputeScreenLayout(W, H, VideoMode, layout)) return;
  LastVideoMode = VideoMode;
  ScreenScale = TPoint2{layout.Scale, layout.Scale};
  ScreenOffset = layout.Offset;
  SetBlackBars(layout.BarsMode, layout.BarsSize, W, H);
  Log(layout.LogLine);
  // Only the visible size reaches the engines here; their view position is set separately by
  // ApplyScreenOffsetToEngines. Either engine may not exist yet.
  for (TSpriteEngine* engine : {SceneEngine, LoadingEngine}) {
    if (engine == nullptr) continue;
    engine->SetVisibleWidth(W);
    engine->SetVisibleHeight(H);
  }
}

void ApplyScreenOffsetToEngines() {
  for (TSpriteEngine* engine : {SceneEngine, LoadingEngine}) {
    if (engine == nullptr) continue;
    engine->SetViewX(ScreenOffset.x);
    engine->SetViewY(ScreenOffset.y);
  }
}

TPoint2px ChooseWindowedSize(int32_t W, int32_t H) {
  if (W <= 0 || H <= 0) return TPoint2px{800, 600};
  struct TRow {
    int32_t minW, minH, w, h;
  };
  // Rows run from largest to smallest and the first one whose two minimums both fit wins, so a new
  // row must keep that order. Each minimum exceeds its window size, which leaves space around the
  // window. A 1920 x 1080 desktop misses the 2160 row and gets 1600 x 900; 1280 x 1024 gets 1024 x
  // 768.
  static constexpr TRow narrow[] = {{1412, 1066, 1280, 960}, {1156, 874, 1024, 768}, {932, 706, 800, 600}};
  static constexpr TRow wide[] = {{2160, 1215, 1920, 1080}, {1840, 1035, 1600, 900}, {1520, 855, 1280, 720},
                                  {1264, 711, 1024, 576},   {1040, 585, 800, 450}};
  const double r = static_cast<double>(W) / H;
  if (r < 1.34) {
    for (const TRow& row : narrow)
      if (W >= row.minW && H >= row.minH) return TPoint2px{row.w, row.h};
  } else {
    for (const TRow& row : wide)
      if (W >= row.minW && H >= row.minH) return TPoint2px{row.w, row.h};
  }
  // Reached when no row fits, on narrow and wide desktops alike.
  return TPoint2px{800, 600};
}

// Start-up and the options screen use separate lists: here 3 means 1280 x 960 and 98 means 740 x
// 960, while OptionsClientSize gives 1280 x 1024 and 1366 x 768. An unknown value still yields a
// window here.
TPoint2px StartupClientSize(uint8_t Resolution, int32_t desktopW, int32_t desktopH) {
  switch (Resolution) {
    case 1: return TPoint2px{800, 600};
    case 2: return TPoint2px{1024, 768};
    case 3: return TPoint2px{1280, 960};
    case 98: return TPoint2px{740, 960};
    case 99: return ChooseWindowedSize(desktopW, desktopH);
    default: return TPoint2px{1280, 720};
  }
}

// For an unknown value `size` is not written, so the caller must check the result before using it.
bool OptionsClientSize(uint8_t Resolution, int32_t desktopW, int32_t desktopH, TPoint2px& size) {
  switch (Resolution) {
    case 1: size = TPoint2px{800, 600}; return true;
    case 2: size = TPoint2px{1024, 768}; return true;
    case 3: size = TPoint2px{1280, 1024}; return true;
    case 98: size = TPoint2px{1366, 768}; return true;
    case 99: size = ChooseWindowedSize(desktopW, desktopH); return true;
    default: return false;
  }
}

// Both sides must be too small: 1024 x 600 forces full screen, 1024 x 768 does not.
bool DesktopForcesFullScreen(int32_t desktopW, int32_t desktopH) { return desktopW < 1040 && desktopH < 706; }

// Centres the window with its borders, 15 pixels above the middle, and returns where the client
// area starts. With a 1920 x 1080 desktop, a 1600 x 900 client and borders 8, 31, 8, 8, the outer
// size is 1616 x 939, its corner (152, 56) and the result (160, 87).
TPoint2px CenteredClientPosition(int32_t desktopW, int32_t desktopH, TPoint2px client, int32_t borderLeft,
                                 int32_t borderTop, int32_t borderRight, int32_t borderBottom) {
  const int32_t outerW = client.x + borderLeft + borderRight;
  const int32_t outerH = client.y + borderTop + borderBottom;
  const int32_t left = desktopW / 2 - outerW / 2;
  const int32_t top = desktopH / 2 - outerH / 2 - 15;
  return TPoint2px{left + borderLeft, top + borderTop};
}

void SetWindowClientSize(TPoint2px Size) {
  if (MainWindow != nullptr) {
    platform::SetWindowClientSize(*MainWindow, Size.x, Size.y);
    // The window manager may clamp the size; the renderer's output is what is drawn.
    int32_t w = 0, h = 0;
    if (platform::RendererOutputSize(*MainWindow, w, h) && w > 0 && h > 0) Size = TPoint2px{w, h};
  }
  // Without a window the requested size is taken as it is, so the layout can still be computed.
  DisplaySize = Size;
  UpdateScreenScale(Size.x, Size.y, false);
}

void SetFullScreen(bool Value) {
  // The option is recorded even when there is no window to change.
  GameOptions.FullScreen = Value;
  if (MainWindow == nullptr) return;
  platform::Window& window = *MainWindow;
  // Leaving full screen restores only the window's mode and borders; the caller must set the
  // client size afterwards, as AddWindowSwapChain does.
  if (!Value) {
    platform::SetScreenSaverEnabled(true);
    TakeDesktopSize();
    platform::SetWindowFullScreen(window, false);
    platform::SetWindowAlwaysOnTop(window, false);
    platform::SetWindowBordered(window, true);
    return;
  }
  platform::SetScreenSaverEnabled(false);
  platform::TDisplayBounds bounds;
  if (!platform::PrimaryDisplayBounds(bounds)) return;  // no monitor: stay as we are
  ScreenWidth = bounds.Width;
  ScreenHeight = bounds.Height;
  // The window is laid exactly over the monitor as well, so that a window system that ignores the
  // full-screen request (no window manager) still shows the whole picture.
  platform::SetWindowBordered(window, false);
  platform::SetWindowPosition(window, bounds.X, bounds.Y);
  platform::SetWindowClientSize(window, bounds.Width, bounds.Height);
  platform::SetWindowFullScreen(window, true);
  // The output follows the window only once the window system has applied the mode; the desktop size
  // is what it will be (RefreshDisplaySize corrects a high-DPI output later).
  DisplaySize = TPoint2px{ScreenWidth, ScreenHeight};
  UpdateScreenScale(ScreenWidth, ScreenHeight, false);
  platform::SetWindowAlwaysOnTop(window, true);
  platform::RaiseWindow(window);
}

void AddWindowSwapChain() {
  // The desktop size comes first, because the full-screen test and the choice of window size both
  // depend on it.
  TakeDesktopSize();
  if (DesktopForcesFullScreen(ScreenWidth, ScreenHeight)) GameOptions.FullScreen = true;
  if (GameOptions.FullScreen) {
    SetFullScreen(true);
  } else {
    SetFullScreen(false);
    const TPoint2px size = StartupClientSize(GameOptions.Resolution, ScreenWidth, ScreenHeight);
    SetWindowClientSize(size);
    if (MainWindow != nullptr) {
      int32_t l = 0, t = 0, r = 0, b = 0;
      // Asked only after SetFullScreen(false) has switched the borders on, since the position
      // depends on their widths.
      platform::WindowBorders(*MainWindow, l, t, r, b);
      const TPoint2px pos = CenteredClientPosition(ScreenWidth, ScreenHeight, size, l, t, r, b);
      platform::SetWindowPosition(*MainWindow, pos.x, pos.y);
    }
  }
  // Replaces the requested size with the renderer's real output, in case the window system gave
  // something else.
  RefreshDisplaySize();
  if (MainWindow != nullptr) {
    platform::SetRendererVSync(*MainWindow, GameOptions.VSync);
    platform::ShowSystemCursor(false);
  }
}

void RefreshDisplaySize() {
  if (MainWindow == nullptr) return;
  int32_t w = 0, h = 0;
  if (!platform::RendererOutputSize(*MainWindow, w, h) || w <= 0 || h <= 0) return;
  // An unchanged size ends here and leaves the engines' views alone, unless no positive scale has
  // been set yet.
  if (DisplaySize == TPoint2px{w, h} && ScreenScale.x > 0.0f) return;
  DisplaySize = TPoint2px{w, h};
  UpdateScreenScale(w, h, LastVideoMode);
  ApplyScreenOffsetToEngines();
}

// ScreenScale and ScreenOffset are not among the values reset; they keep what the last layout gave
// them.
void ResetScreenMode() {
  MainWindow = nullptr;
  DisplaySize = TPoint2px{};
  ScreenWidth = 1920;
  ScreenHeight = 1080;
  LastVideoMode = false;
}

}  // namespace orvane
