// Text layout of the bitmap font: extents, kerning, word wrap and placeholders, on measured numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/text_records.h"
#include "engine/font_test_support.h"

namespace orvane {
namespace {

using font_test::FontFixture;

class FontLayoutTest : public FontFixture {
 protected:
  void SetUp() override { MakeFont(false); }
};

TEST_F(FontLayoutTest, ExtentAddsLeadingWidthTrailingAndWhitespace) {
  struct Case {
    const char16_t* text;
    float kerning;
    TPoint2 scale;
    TPoint2 screen;
    float width;
  };
  const Case cases[] = {
      {u"AB", 0.0f, {1, 1}, {1, 1}, 11.0f},          // (1+4+1) + (0+3+2)
      {u"A B", 0.0f, {1, 1}, {1, 1}, 16.0f},         // a character without glyph advances the whitespace, 5
      {u"AB", 2.0f, {1, 1}, {1, 1}, 13.0f},          // kerning after every glyph but the last
      {u"AB", 0.0f, {2, 1}, {1.5f, 1}, 33.0f},       // font scale times screen scale
      {u"<red>AB", 0.0f, {1, 1}, {1, 1}, 11.0f},     // a tag takes no room
      {u"#{20}A", 0.0f, {1, 1}, {1, 1}, 31.0f},      // a pen offset is measured as its five characters
      {u"", 0.0f, {1, 1}, {1, 1}, 0.0f},
      {u"<", 0.0f, {1, 1}, {1, 1}, 5.0f},            // a '<' without '>' is an ordinary character
  };
  for (const Case& c : cases) {
    font->SetKerning(c.kerning);
    font->SetScale(c.scale);
    ScreenScale = c.screen;
    const TPoint2 extent = font->TextExtent(c.text);
    EXPECT_FLOAT_EQ(extent.x, c.width) << Utf16ToUtf8(c.text);
    EXPECT_FLOAT_EQ(extent.y, 8.0f * c.scale.y * c.screen.y) << Utf16ToUtf8(c.text);
    EXPECT_FLOAT_EQ(font->TextWidth(c.text), c.width);
  }
}

TEST_F(FontLayoutTest, KerningPairsShiftUnscaledAndClamp) {
  TFontLetterGroups& kernings = font->Kernings();
  kernings.Spec(u'A', u'B', -3);
  kernings.Spec(300, 65, 500);  // beyond the direct table, clamped to 127
  kernings.Spec(-1, 65, 9);     // a negative code stores nothing
  EXPECT_EQ(kernings.GetShift('A', 'B'), -3);
  EXPECT_EQ(kernings.GetShift('B', 'A'), 0);
  EXPECT_EQ(kernings.GetShift(300, 65), 127);
  EXPECT_EQ(kernings.GetShift(-1, 65), 0);
  ScreenScale = TPoint2{2.0f, 2.0f};
  // (6 + 5) * 2 scaled, the pair's -3 not.
  EXPECT_FLOAT_EQ(font->TextWidth(u"AB"), 19.0f);
  // A blank between keeps the predecessor: the pair still applies across it.
  EXPECT_FLOAT_EQ(font->TextWidth(u"A B"), 29.0f);
}

TEST_F(FontLayoutTest, WordWrapFollowsTheTextFileRule) {
  struct Case {
    const char16_t* text;
    int32_t width;
    float screen;
    TKMTextArray lines;
  };
  // 'a', 'b', 'c' are 4 wide and a blank 5: "aaa  bbb " is 39, "aaa bbb ccc" 46.
  const Case cases[] = {
      {u"aaa bbb ccc", 40, 1.0f, {u"aaa  bbb ", u"ccc "}},
      {u"aaa bbb ccc", 40, 2.5f, {u"aaa  bbb ", u"ccc "}},  // the limit scales with the screen
      {u"aaaaaaaaaaa", 40, 1.0f, {u"", u"aaaaaaaaaaa "}},   // a word wider than the limit
      {u"aaa bbb ccc", 46, 1.0f, {u"aaa bbb ccc"}},         // it all fits
      {u"aaa bbb ccc", 0, 1.0f, {u"aaa bbb ccc"}},          // no width: no wrap
      {u"aaa bbb ccc ", 20, 1.0f, {u"aaa ", u"bbb ", u"ccc  "}},
      {u"", 10, 1.0f, {u""}},
  };
  for (const Case& c : cases) {
    ScreenScale = TPoint2{c.screen, c.screen};
    EXPECT_EQ(font->GetWordWrapedTextFromString(c.text, c.width), c.lines)
        << Utf16ToUtf8(c.text) << " at " << c.width;
  }
}

TEST(TextVarsTest, PlaceholdersAreReplacedOnce) {
  struct Case {
    const char16_t* text;
    TKMTextVars vars;
    const char16_t* result;
  };
  const Case cases[] = {
      {u"%{0} points", {u"120"}, u"120 points"},
      {u"%{1} points", {u"120"}, u" points"},          // out of range: deleted, nothing inserted
      {u"%{-1}!", {u"120"}, u"!"},
      {u"%{x} points", {u"120"}, u"%{x} points"},      // not a number: kept
      {u"%{} points", {u"120"}, u"%{} points"},
      {u"%{0} of %{1}", {u"3", u"7"}, u"3 of 7"},
      {u"Hi %{0}!", {u"x%{0}"}, u"Hi x%{0}!"},        // a value that looks like a placeholder stays as it is
      {u"%{0}%{0}", {u"%{0}"}, u"%{0}%{0}"},
      {u"%{0}", {u"%"}, u"%"},
      {u"50%", {u"1"}, u"50%"},
      {u"%{0", {u"Z"}, u"%{0"},                        // unclosed: the number runs to the last character but one,
      {u"%{0X", {u"Z"}, u"Z"},                         // which the placeholder then swallows
      {u"%{", {u"Z"}, u"%{"},
  };
  for (const Case& c : cases) {
    std::u16string text = c.text;
    ReplaceTextVars(text, c.vars);
    EXPECT_EQ(text, c.result) << Utf16ToUtf8(c.text);
  }
  TKMTextArray lines{u"%{0}", u"-%{1}-"};
  ReplaceTextArrayVars(lines, MakeTextVars2(u"a", u"b"));
  EXPECT_EQ(lines, (TKMTextArray{u"a", u"-b-"}));
}

TEST(TextColorTest, GradientFractionIsClampedToTheCell) {
  constexpr uint32_t kWhite = 0xFFFFFFFFu;
  constexpr uint32_t kBlack = 0xFF000000u;
  EXPECT_EQ(BlendTextColor(kWhite, kBlack, 0.0f), kWhite);
  EXPECT_EQ(BlendTextColor(kWhite, kBlack, 1.0f), kBlack);
  EXPECT_EQ(BlendTextColor(kWhite, kBlack, 0.5f), 0xFF7F7F7Fu);  // 255 + round(-127.5), half to even
  // Outside the cell the colours stay the end colours instead of leaving their byte.
  EXPECT_EQ(BlendTextColor(kWhite, kBlack, -0.25f), kWhite);
  EXPECT_EQ(BlendTextColor(kWhite, kBlack, 1.75f), kBlack);
  EXPECT_EQ(BlendTextColor(0x80FF0000u, 0x000000FFu, std::numeric_limits<float>::quiet_NaN()), 0x80FF0000u);
  EXPECT_EQ(BlendTextColor(0x80FF0000u, 0x000000FFu, std::numeric_limits<float>::infinity()), 0x000000FFu);
}

}  // namespace
}  // namespace orvane
