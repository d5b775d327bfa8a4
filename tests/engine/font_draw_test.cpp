// Drawing with the bitmap font, checked on pixels read back from an off-screen canvas.
#include <gtest/gtest.h>

#include <string>

#include "engine/colors.h"
#include "engine/font_test_support.h"

namespace orvane {
namespace {

using font_test::FontFixture;
using font_test::LogCapture;

class FontDrawTest : public FontFixture {
 protected:
  void SetUp() override { MakeFont(true); }
  std::vector<uint32_t> Line(std::u16string_view text, TPoint2 pos = {0, 0}, TColor2 colors = {kWhite, kWhite},
                             float alpha = 1.0f) {
    return Render([&] { font->TextOut(pos, text, colors, alpha); });
  }
};

TEST_F(FontDrawTest, GlyphsSitWhereTheirSpacingPutsThem) {
  struct Case {
    const char16_t* text;
    std::string row;  // row 4, columns 0..29
  };
  const Case cases[] = {
      {u"AB", ".####.###....................."},
      {u"A B", ".####......###................"},               // the blank advances 5
      {u"#{20}AB", ".....................####.###."},           // the code moves the pen by 20 and is not drawn
      {u"<red>AB", ".####.###....................."},           // an unknown tag draws nothing and takes no room
      {u"A</>B", ".####........................."},             // closing the caller's style ends the drawing
      {u"\u00e9A", "......####...................."},           // no glyph: 5 of whitespace, nothing drawn
  };
  for (const Case& c : cases) EXPECT_EQ(Row(Line(c.text), 4, 0, 30), c.row) << Utf16ToUtf8(c.text);
}

TEST_F(FontDrawTest, PenOffsetAndPositionFollowTheScreenScale) {
  ScreenScale = TPoint2{2.0f, 2.0f};
  ScreenOffset = TPoint2{-1.0f, 0.0f};
  // Design x 0 is pixel 2; 'A' starts after its leading of 2 pixels; the offset adds 20 * 2.
  const std::vector<uint32_t> plain = Line(u"AB");
  const std::vector<uint32_t> moved = Line(u"#{20}AB");
  EXPECT_EQ(Row(plain, 8, 0, 24), "....########..######....");
  EXPECT_EQ(Row(moved, 8, 40, 64), Row(plain, 8, 0, 24));
  EXPECT_EQ(Column(plain), std::string(16, '#') + std::string(16, '.'));
}

TEST_F(FontDrawTest, TagsPushAndPopTheirColours) {
  FFonts->InsertTag("red", TColor2{0xFFFF0000u, 0xFFFF0000u}, 0);
  const std::vector<uint32_t> pixels = Line(u"<red>A</>B");
  EXPECT_EQ(At(pixels, 2, 4), 0xFFFF0000u);
  EXPECT_EQ(At(pixels, 7, 4), kWhite);
}

TEST_F(FontDrawTest, ColoursRunFromTheCellTopToItsBottom) {
  const std::vector<uint32_t> gradient = Line(u"G", {0, 0}, {kWhite, kBlack});
  EXPECT_GE(ColorRed(At(gradient, 2, 0)), 220);
  EXPECT_LE(ColorRed(At(gradient, 2, 7)), 35);
  EXPECT_GT(ColorRed(At(gradient, 2, 3)), ColorRed(At(gradient, 2, 4)));

  // 'T' starts 4 pixels above its cell: its top corners keep the first colour rather than running past it
  // (which would leave the byte and spill blue's borrow into green).
  const std::vector<uint32_t> above = Line(u"T", {0, 8}, {0xFFFF0000u, 0xFF0000FFu});
  const uint32_t top = At(above, 2, 4);
  EXPECT_GT(ColorRed(top), 200);
  EXPECT_LT(ColorGreen(top), 8);
  EXPECT_LT(ColorBlue(top), 50);

  const std::vector<uint32_t> faded = Line(u"A", {0, 0}, {kWhite, kWhite}, 0.5f);
  EXPECT_NEAR(ColorRed(At(faded, 2, 4)), 128, 2);
}

TEST_F(FontDrawTest, LinesStepByTheLeadingAndCentringUsesTheExtent) {
  const TKMTextArray lines{u"A", u"B", u"A"};
  const std::vector<uint32_t> stacked = Render([&] { font->TextOut({0, 2}, lines, 10, {kWhite, kWhite}, 1.0f); });
  EXPECT_EQ(Column(stacked), "..########..########..########..");

  // "AB" is 11 x 8; centred on design (42, 20) with the view offset (10, 4) its box is 26..36 x 12..19.
  ScreenOffset = TPoint2{10.0f, 4.0f};
  const std::vector<uint32_t> centred = Render([&] { font->TextOut({42, 20}, u"AB", {kWhite, kWhite}, 1.0f, true); });
  EXPECT_EQ(Row(centred, 15, 24, 38), "...####.###...");
  EXPECT_EQ(Column(centred), std::string(12, '.') + std::string(8, '#') + std::string(12, '.'));
}

TEST_F(FontDrawTest, FontsThatCannotDrawDrawNothingAndSayWhyOnce) {
  LogCapture log;
  // A cell height of 0 would divide the gradient by zero.
  constexpr std::string_view kFlat = R"(<font width="8"><item ascii="65" width="4" height="8"/></font>)";
  const int32_t flat = FFonts->InsertDescription("flat", kFlat.data(), kFlat.size(), "test.image");
  ASSERT_GE(flat, 0);
  const int32_t null = FFonts->InsertNull("null");
  for (const int32_t index : {flat, null}) {
    TAsphyreFont* other = FFonts->Items(index);
    const std::vector<uint32_t> pixels = Render([&] {
      other->TextOut({0, 0}, u"AAA", {kWhite, kWhite}, 1.0f);
      other->TextOut({32, 16}, u"AAA", {kWhite, kWhite}, 1.0f, true);
    });
    EXPECT_EQ(Column(pixels), std::string(32, '.'));
  }
  EXPECT_EQ(log.lines.size(), 2u);
  EXPECT_FLOAT_EQ(FFonts->Items(null)->TextWidth(u"AAA"), 0.0f);
  EXPECT_FLOAT_EQ(FFonts->Items(flat)->TextWidth(u"AA"), 7.0f);  // the default kerning of -1 between glyphs

  // A picture the list does not know: no font at all.
  EXPECT_EQ(FFonts->InsertDescription("lost", kFlat.data(), kFlat.size(), "missing.image"), -1);
  EXPECT_EQ(FFonts->Insert("Data\\Fonts.dan | lost.xml", "missing.image"), -1);
  EXPECT_EQ(FFonts->Items(FFonts->Count()), nullptr);
  EXPECT_EQ(FFonts->Items(-1), nullptr);
}

TEST_F(FontDrawTest, ZeroScaleNeverDividesWhenCentring) {
  ScreenScale = TPoint2{0.0f, 0.0f};
  const std::vector<uint32_t> pixels = Render([&] { font->TextOut({32, 16}, u"AB", {kWhite, kWhite}, 1.0f, true); });
  EXPECT_EQ(Column(pixels), std::string(32, '.'));
}

}  // namespace
}  // namespace orvane
