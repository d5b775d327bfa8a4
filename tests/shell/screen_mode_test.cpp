// The screen scale and letterbox table for common client sizes, the window-size tables, and the bars.
#include <gtest/gtest.h>

#include "shell/screen_mode.h"
#include "shell/shell_test_support.h"

namespace orvane {
namespace {

// One row of the layout table. Bars is 0 for none, 1 for the sides and 2 for top and bottom; a
// null Log means that the log line isn't compared.
struct TLayoutCase {
  int32_t W, H;
  bool Video;
  TScreenMode Mode;
  float Scale;
  float OffsetX, OffsetY;
  uint8_t Bars;
  const char* Log;
};

TEST(ScreenLayoutTest, CommonClientSizes) {
  // In main mode the scale is height / 1080 and the offset centres the 1920-unit design: 1920x1200
  // gives 1.111, so 1728 units are visible and (1920 - 1728) / 2 = 96. A positive offset cuts the
  // sides, a negative one leaves room for bars. Portrait divides the width by 1440 and video by
  // 1920, with the spare height in Offset.y: 1440x1080 video gives 0.75, 1440 visible units and
  // (1080 - 1440) / 2 = -180.
  const TLayoutCase cases[] = {
      {1920, 1080, false, TScreenMode::Main, 1.0f, 0, 0, 0, "Main mode. ResX - 1 ; Offset (x) - 0"},
      {1280, 720, false, TScreenMode::Main, 720.0f / 1080.0f, 0, 0, 0,
       "Main mode. ResX - 0.666666686534882 ; Offset (x) - 0"},
      {1920, 1200, false, TScreenMode::Main, 1200.0f / 1080.0f, 96, 0, 0, nullptr},
      {800, 600, false, TScreenMode::Main, 600.0f / 1080.0f, 239, 0, 0, nullptr},
      {2560, 1080, false, TScreenMode::Main, 1.0f, -320, 0, 1, "Main mode. ResX - 1 ; Offset (x) - -320"},
      {3440, 1440, false, TScreenMode::Main, 1440.0f / 1080.0f, -330, 0, 1, nullptr},
      // Exactly 5:4 is still main mode; just below it is portrait.
      {1280, 1024, false, TScreenMode::Main, 1024.0f / 1080.0f, 285, 0, 0, nullptr},
      {1024, 1024, false, TScreenMode::PortraitMain, 1024.0f / 1440.0f, 240, -180, 2,
       "Portret main mode. ResX - 0.711111128330231 ; Offset (y) - -180"},
      {740, 960, false, TScreenMode::PortraitMain, 740.0f / 1440.0f, 240, -393, 2, nullptr},
      // Cut-scenes letterbox a 4:3 window instead of cutting its sides.
      {1440, 1080, true, TScreenMode::Video, 0.75f, 0, -180, 2, "Video mode. ResX - 0.75 ; Offset (y) - -180"},
      // 16:9 is below the video threshold of 1.78: video mode with bars of zero size.
      {1920, 1080, true, TScreenMode::Video, 1.0f, 0, 0, 2, "Video mode. ResX - 1 ; Offset (y) - 0"},
      {1024, 1024, true, TScreenMode::PortraitVideo, 1024.0f / 1920.0f, 0, -420, 2, nullptr},
  };
  for (const TLayoutCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H) + (c.Video ? " video" : ""));
    TScreenLayout layout;
    ASSERT_TRUE(ComputeScreenLayout(c.W, c.H, c.Video, layout));
    EXPECT_EQ(layout.Mode, c.Mode);
    EXPECT_EQ(layout.Scale, c.Scale);
    EXPECT_EQ(layout.Offset.x, c.OffsetX);
    EXPECT_EQ(layout.Offset.y, c.OffsetY);
    EXPECT_EQ(layout.BarsMode, c.Bars);
    if (c.Log != nullptr) {
      EXPECT_EQ(layout.LogLine, c.Log);
    }
  }
}

TEST(ScreenLayoutTest, AMinimisedWindowKeepsTheLastScale) {
  testing::ResetShellState();
  // Starts from a scale other than 1, so a fall back to 1 would show. Zero or negative on either
  // side is refused, and the last scale and offset stay.
  UpdateScreenScale(1280, 720, false);
  const TPoint2 scale = ScreenScale;
  const TPoint2 offset = ScreenOffset;
  for (auto [w, h] : {std::pair{0, 0}, {0, 720}, {1280, 0}, {-5, 100}}) {
    TScreenLayout layout;
    EXPECT_FALSE(ComputeScreenLayout(w, h, false, layout));
    UpdateScreenScale(w, h, false);
    EXPECT_EQ(ScreenScale, scale);
    EXPECT_EQ(ScreenOffset, offset);
  }
  testing::ResetShellState();
}

// Results stay below the desktop in both directions and keep its rough shape: 1920x1080 gives
// 1600x900, 1600x1200 gives 1280x960. The exceptions are desktops of 800x600 and 0x0, which both
// give 800x600.
TEST(WindowSizeTest, ChooseWindowedSizeFromTheDesktop) {
  struct {
    int32_t W, H, rw, rh;
  } cases[] = {{2560, 1080, 1600, 900}, {1280, 1024, 1024, 768}, {1366, 768, 1024, 576}, {3840, 2160, 1920, 1080},
               {1920, 1080, 1600, 900}, {1600, 1200, 1280, 960}, {1024, 768, 800, 600},   {800, 600, 800, 600},
               {1100, 600, 800, 450},   {0, 0, 800, 600}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H));
    EXPECT_EQ(ChooseWindowedSize(c.W, c.H), (TPoint2px{c.rw, c.rh}));
  }
}

// The two tables differ for the same number: 3 means 1280x960 at startup but 1280x1024 in the
// options, which also refuse 5. For the centred position, the outer height is 720 + 30 + 2 = 752,
// so its top is (1080 - 752) / 2 - 15 = 149 and the client starts 30 lower, at 179.
TEST(WindowSizeTest, StartupAndOptionsTables) {
  EXPECT_EQ(StartupClientSize(1, 1920, 1080), (TPoint2px{800, 600}));
  EXPECT_EQ(StartupClientSize(3, 1920, 1080), (TPoint2px{1280, 960}));
  EXPECT_EQ(StartupClientSize(98, 1920, 1080), (TPoint2px{740, 960}));
  EXPECT_EQ(StartupClientSize(99, 2560, 1080), (TPoint2px{1600, 900}));
  EXPECT_EQ(StartupClientSize(5, 1920, 1080), (TPoint2px{1280, 720}));
  TPoint2px size;
  EXPECT_TRUE(OptionsClientSize(3, 1920, 1080, size));
  EXPECT_EQ(size, (TPoint2px{1280, 1024}));
  EXPECT_TRUE(OptionsClientSize(98, 1920, 1080, size));
  EXPECT_EQ(size, (TPoint2px{1366, 768}));
  EXPECT_FALSE(OptionsClientSize(5, 1920, 1080, size));
  // Both sides have to be small: 1024x700 forces full screen, but a height of 768 or a width of
  // 1040 is enough to avoid it.
  EXPECT_TRUE(DesktopForcesFullScreen(1024, 700));
  EXPECT_FALSE(DesktopForcesFullScreen(1024, 768));
  EXPECT_FALSE(DesktopForcesFullScreen(1040, 700));
  // The outer window sits centred, 15 pixels high; positions name the client's corner.
  EXPECT_EQ(CenteredClientPosition(1920, 1080, TPoint2px{1280, 720}, 2, 30, 2, 2), (TPoint2px{320, 179}));
}

TEST(WindowSizeTest, WindowedStartWithoutAWindowSetsDisplaySizeAndScale) {
  testing::ResetShellState();
  GameOptions.FullScreen = false;
  GameOptions.Resolution = 2;
  AddWindowSwapChain();
  EXPECT_EQ(DisplaySize, (TPoint2px{1024, 768}));
  EXPECT_EQ(ScreenScale.x, 768.0f / 1080.0f);
  EXPECT_FALSE(GameOptions.FullScreen);
  testing::ResetShellState();
}

class LetterboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ResetShellState();
    CreateSceneEngine(nullptr, nullptr);
  }
  void TearDown() override { testing::ResetShellState(); }
};

TEST_F(LetterboxTest, BarsBeforeTheMainLoadDoNothing) {
  ASSERT_EQ(BlackBars, nullptr);
  // With no bars yet, the call must cope with a null BlackBars, but it still records the mode for
  // CreateBlackRectangle to apply.
  UpdateScreenScale(2560, 1080, false);
  EXPECT_EQ(BlackBars, nullptr);
  // Made later, the bars take the layout the scale asked for.
  CreateBlackRectangle();
  ASSERT_NE(BlackBars, nullptr);
  EXPECT_TRUE(BlackBars->FLeft->Visible());
  EXPECT_EQ(BlackBars->Z(), 6000);
}

TEST_F(LetterboxTest, SideBarsStretchOutwardsFromTheDesignArea) {
  CreateBlackRectangle();
  UpdateScreenScale(2560, 1080, false);
  TBlackRectangle& bars = *BlackBars;
  EXPECT_TRUE(bars.FLeft->Visible());
  EXPECT_TRUE(bars.FRight->Visible());
  EXPECT_FALSE(bars.FTop->Visible());
  EXPECT_FALSE(bars.FBottom->Visible());
  // A negative scale stretches a bar to the left of its X. The visible window runs from -320 to
  // 2240: the left bar covers 0 back to -320, the right one 2240 back to 1920, where the design
  // ends.
  EXPECT_EQ(bars.FLeft->ScaleX(), -320.0f);
  EXPECT_EQ(bars.FLeft->ScaleY(), 1082.0f);  // the left bar is 2 units taller
  EXPECT_EQ(bars.FLeft->X(), 0.0f);
  EXPECT_EQ(bars.FRight->ScaleX(), -320.0f);
  EXPECT_EQ(bars.FRight->ScaleY(), 1080.0f);
  EXPECT_EQ(bars.FRight->X(), 2240.0f);  // exactly on the visible window's right bound
}

TEST_F(LetterboxTest, TopAndBottomBarsForAPortraitWindow) {
  CreateBlackRectangle();
  UpdateScreenScale(1024, 1024, false);
  TBlackRectangle& bars = *BlackBars;
  EXPECT_FALSE(bars.FLeft->Visible());
  EXPECT_TRUE(bars.FTop->Visible());
  EXPECT_TRUE(bars.FBottom->Visible());
  EXPECT_EQ(bars.FTop->X(), 240.0f);
  // The window shows 1440 units of height from -180, so its bottom edge is -180 + 1440 = 1260.
  EXPECT_EQ(bars.FTop->ScaleY(), -180.0f);
  EXPECT_FLOAT_EQ(bars.FTop->ScaleX(), 1440.0f);
  EXPECT_FLOAT_EQ(bars.FBottom->Y(), -180.0f + 1440.0f);
  // A 16:9 window hides every bar; an unknown mode changes nothing.
  UpdateScreenScale(1920, 1080, false);
  EXPECT_FALSE(bars.FTop->Visible());
  SetBlackBars(7, -50.0f);
  EXPECT_FALSE(bars.FTop->Visible());
  EXPECT_EQ(LastBlackBarsMode(), 0);
}

// Mode 0 shows one cursor, the sprite or the system's, as GameOptions.Cursor says; mode 1 hides
// both, and after the unknown mode 9 the system cursor is still hidden.
TEST_F(LetterboxTest, CursorModes) {
  CursorSprite = CreateSprite<TAnimatedSprite>(SceneEngine);
  GameOptions.Cursor = true;
  SetCursorMode(0);
  EXPECT_TRUE(CursorSprite->Visible());
  EXPECT_FALSE(SystemCursorShown());
  GameOptions.Cursor = false;
  SetCursorMode(0);
  EXPECT_FALSE(CursorSprite->Visible());
  EXPECT_TRUE(SystemCursorShown());
  SetCursorMode(1);
  EXPECT_FALSE(CursorSprite->Visible());
  EXPECT_FALSE(SystemCursorShown());
  SetCursorMode(9);
  EXPECT_FALSE(SystemCursorShown());
}

}  // namespace
}  // namespace orvane
