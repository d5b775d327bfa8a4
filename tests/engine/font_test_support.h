// A tiny hand-made font for the text tests: white glyph boxes of known sizes in an 8-pixel cell.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bitmap_font.h"
#include "engine/font_list.h"
#include "engine/numbers.h"
#include "engine/screen_scale.h"
#include "platform/canvas.h"
#include "platform/diagnostics.h"
#include "platform/image_list.h"

namespace orvane::font_test {

// 'A': 4 wide, 1 before, 1 after. 'B': 3 wide, 2 after. 'a' 'b' 'c': 4 wide, no spacing.
// 'G': a full-cell glyph for gradients; 'T': reaches 4 pixels above the cell (a bad description).
inline constexpr std::string_view kTestFontXml = R"(<font width="8" height="8">
  <item ascii="65" top="0" x="0" y="0" width="4" height="8" leading="1" trailing="1"/>
  <item ascii="66" top="0" x="8" y="0" width="3" height="8" leading="0" trailing="2"/>
  <item ascii="97" top="0" x="16" y="0" width="4" height="8"/>
  <item ascii="98" top="0" x="16" y="0" width="4" height="8"/>
  <item ascii="99" top="0" x="16" y="0" width="4" height="8"/>
  <item ascii="71" top="0" x="24" y="0" width="6" height="8" trailing="1"/>
  <item ascii="84" top="-4" x="24" y="0" width="6" height="8" trailing="1"/>
</font>)";

inline std::vector<uint8_t> WhiteSheet(int32_t width, int32_t height) {
  return std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 0xFF);
}

// Collects the reported lines while it lives.
class LogCapture {
 public:
  LogCapture() : FPrevious(platform::SetLogSink([this](std::string_view line) { lines.emplace_back(line); })) {}
  ~LogCapture() { platform::SetLogSink(FPrevious); }
  std::vector<std::string> lines;

 private:
  platform::TLogSink FPrevious;
};

// The test font in a list; with `withCanvas` also an off-screen canvas of 64 x 32 to draw on.
class FontFixture : public ::testing::Test {
 protected:
  static constexpr int32_t kWidth = 64;
  static constexpr int32_t kHeight = 32;
  static constexpr uint32_t kBlack = 0xFF000000u;
  static constexpr uint32_t kWhite = 0xFFFFFFFFu;

  void MakeFont(bool withCanvas) {
    if (withCanvas) {
      std::string error;
      FCanvas = platform::Canvas::Offscreen(kWidth, kHeight, &error);
      ASSERT_NE(FCanvas, nullptr) << error;
    }
    FImages = std::make_unique<platform::TImageList>(FCanvas.get());
    const std::vector<uint8_t> sheet = WhiteSheet(32, 8);
    ASSERT_NE(FImages->AddImage("test.image", sheet.data(), 32, 8, 32, 8, 1), nullptr);
    FFonts = std::make_unique<TAsphyreFonts>(FImages.get(), FCanvas.get());
    const int32_t index = FFonts->InsertDescription("test", kTestFontXml.data(), kTestFontXml.size(), "test.image");
    ASSERT_EQ(index, 0);
    font = FFonts->Items(index);
    font->SetKerning(0.0f);
    font->SetWhitespace(5.0f);
    ScreenScale = TPoint2{1.0f, 1.0f};
    ScreenOffset = TPoint2{0.0f, 0.0f};
  }

  void TearDown() override {
    FFonts.reset();
    FImages.reset();
    FCanvas.reset();
    ResetScreenScale();
  }

  // Clears, draws, and reads the whole target back.
  template <class F>
  std::vector<uint32_t> Render(F draw) {
    FCanvas->Clear(kBlack);
    draw();
    return FCanvas->ReadPixels(TRect{0, 0, kWidth, kHeight});
  }
  static uint32_t At(const std::vector<uint32_t>& pixels, int32_t x, int32_t y) {
    return pixels[static_cast<size_t>(y) * kWidth + x];
  }
  // The columns of row `y` that are lit (not black), as a text of '#' and '.'.
  static std::string Row(const std::vector<uint32_t>& pixels, int32_t y, int32_t from = 0, int32_t to = kWidth) {
    std::string row;
    for (int32_t x = from; x < to; ++x) row.push_back((At(pixels, x, y) & 0x00FFFFFFu) != 0 ? '#' : '.');
    return row;
  }
  // The rows that hold a lit pixel anywhere.
  static std::string Column(const std::vector<uint32_t>& pixels) {
    std::string column;
    for (int32_t y = 0; y < kHeight; ++y) {
      bool lit = false;
      for (int32_t x = 0; x < kWidth; ++x) lit = lit || (At(pixels, x, y) & 0x00FFFFFFu) != 0;
      column.push_back(lit ? '#' : '.');
    }
    return column;
  }

  std::unique_ptr<platform::Canvas> FCanvas;
  std::unique_ptr<platform::TImageList> FImages;
  std::unique_ptr<TAsphyreFonts> FFonts;
  TAsphyreFont* font = nullptr;
};

}  // namespace orvane::font_test
