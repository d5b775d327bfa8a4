/*
 * Checks the engine's number rounding, its text-to-number parsing and its small text helpers
 * against fixed inputs and expected results. Most tests walk a table of cases and stream the input
 * into the failure message, so one broken case is named while the rest still run. Parsers report
 * bad text as an empty optional, and the variants with a default return that default instead. The
 * tests share no state, apart from the locale test, which swaps the thread's locale and puts it
 * back.
 */
#include "engine/numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale.h>
#include <optional>
#include <string>

namespace orvane {
namespace {

// A tie goes to the even integer, so 0.5 gives 0, 1.5 gives 2 and 2.5 gives 2 again. The result is
// an integer, so the sign of -0.5 and -0.0 is lost.
TEST(RoundEvenTest, HalvesGoToTheEvenNeighbour) {
  const struct {
    double in;
    int32_t out;
  } cases[] = {
      {0.5, 0},   {1.5, 2},   {2.5, 2},   {3.5, 4},     {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
      {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {7.0, 7}, {0.0, 0},  {-0.0, 0},  {1e-300, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundEven(c.in), c.out) << c.in;
}

// Values outside the target type saturate at its nearest limit and NaN becomes 0, because a plain
// cast of such a double to an integer is undefined in C++.
TEST(RoundEvenTest, NonFiniteAndOutOfRangeAreGuarded) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(RoundEven(std::nan("")), 0);
  EXPECT_EQ(RoundEven(inf), INT32_MAX);
  EXPECT_EQ(RoundEven(-inf), INT32_MIN);
  EXPECT_EQ(RoundEven(3e9), INT32_MAX);
  EXPECT_EQ(RoundEven(-3e9), INT32_MIN);
  // Just above INT32_MAX, but the fraction .4 rounds down to it, so this input reaches the limit
  // by rounding.
  EXPECT_EQ(RoundEven(2147483647.4), INT32_MAX);
  EXPECT_EQ(RoundEven(-2147483648.0), INT32_MIN);
  EXPECT_EQ(RoundEven64(std::nan("")), 0);
  EXPECT_EQ(RoundEven64(1e30), INT64_MAX);
  // This double holds the .5 exactly, so it is a true tie, and it lies beyond 32 bits: the even
  // neighbour ends in 6, not 7.
  EXPECT_EQ(RoundEven64(4294967296.5), 4294967296LL);
  // Truncation goes towards zero: -2.9 gives -2, where rounding would give -3.
  EXPECT_EQ(TruncSafe(-2.9), -2);
  EXPECT_EQ(TruncSafe(std::nan("")), 0);
  EXPECT_EQ(TruncSafe(-inf), INT32_MIN);
}

// Blanks around the number are accepted, blanks inside are not. The "$" prefix counts only when
// hex is allowed, and a sign may stand before it. Hex fills all 32 bits, so "$FFFFFFFF" reads as
// -1, while decimal text must fit the signed range: 2147483648 is refused, not wrapped.
TEST(ParseIntegerTest, AcceptedAndRejectedTexts) {
  const struct {
    const char* text;
    bool hex;
    std::optional<int32_t> out;
  } cases[] = {
      {"0", false, 0},
      {"42", false, 42},
      {"  -17\t", false, -17},
      {"+8", false, 8},
      {"007", false, 7},
      {"2147483647", false, INT32_MAX},
      {"-2147483648", false, INT32_MIN},
      {"2147483648", false, std::nullopt},
      {"99999999999999999999", false, std::nullopt},
      {"", false, std::nullopt},
      {"   ", false, std::nullopt},
      {"-", false, std::nullopt},
      {"1.0", false, std::nullopt},
      {"1 2", false, std::nullopt},
      {"12abc", false, std::nullopt},
      {"0x10", false, std::nullopt},
      {"$10", false, std::nullopt},
      {"$10", true, 16},
      {"$ff", true, 255},
      {"$FFFFFFFF", true, -1},
      {"$100000000", true, std::nullopt},
      {"$", true, std::nullopt},
      {"$g", true, std::nullopt},
      {"-$10", true, -16},
      {"1e3", false, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseInteger(c.text, c.hex), c.out) << '"' << c.text << '"';
  EXPECT_EQ(ParseIntegerDef("junk", 5), 5);
  // The unsigned reader takes the full 32 bits in hex and in decimal; one more than 4294967295, or
  // a minus sign, gives no value.
  EXPECT_EQ(ParseCardinal("$FF102030", true), 0xFF102030u);
  EXPECT_EQ(ParseCardinal("4294967295"), 0xFFFFFFFFu);
  EXPECT_EQ(ParseCardinal("4294967296"), std::nullopt);
  EXPECT_EQ(ParseCardinal("-1"), std::nullopt);
}

// A digit is needed on at least one side of the point and after an exponent mark, so ".5" and "5."
// pass while "." and "1e+" fail. Words such as "inf", hex floats and overflowing text like "1e400"
// are refused, so an accepted text yields a finite number.
TEST(ParseFloatTest, AcceptedAndRejectedTexts) {
  const struct {
    const char* text;
    std::optional<double> out;
  } cases[] = {
      {"1.5", 1.5},
      {" -2.25 ", -2.25},
      {"+3", 3.0},
      {".5", 0.5},
      {"5.", 5.0},
      {"-.5", -0.5},
      {"1e3", 1000.0},
      {"1.5E-2", 0.015},
      {"2e+1", 20.0},
      {"0", 0.0},
      {"", std::nullopt},
      {".", std::nullopt},
      {"-", std::nullopt},
      {"1,5", std::nullopt},
      {"inf", std::nullopt},
      {"-infinity", std::nullopt},
      {"nan", std::nullopt},
      {"NaN", std::nullopt},
      {"0x1p3", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"e5", std::nullopt},
      {"1.5f", std::nullopt},
      {"1..5", std::nullopt},
      {"++1", std::nullopt},
      {"1 .5", std::nullopt},
      {"1e400", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseFloat(c.text), c.out) << '"' << c.text << '"';
  EXPECT_EQ(ParseFloatDef("1,5", 7.0), 7.0);
  EXPECT_EQ(ParseSingle("1e39"), std::nullopt);  // fits a double, not a float
  EXPECT_EQ(ParseSingle("0.25"), 0.25f);
}

// A comma locale must not change what "1.5" means, nor make "1,5" readable.
TEST(ParseFloatTest, IndependentOfTheProcessLocale) {
  locale_t comma = nullptr;
  // Locale names differ between systems, so the first one installed is used; without any, the test
  // is skipped, not failed.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8", "nl_NL.UTF-8"}) {
    comma = newlocale(LC_NUMERIC_MASK, name, nullptr);
    if (comma != nullptr) break;
  }
  if (comma == nullptr) GTEST_SKIP() << "no locale with a decimal comma is installed";
  // uselocale changes the calling thread only, so other threads keep their decimal point.
  const locale_t old = uselocale(comma);
  // Proves the comma is really in force; otherwise the checks below would pass without testing
  // anything.
  ASSERT_EQ(std::string(localeconv()->decimal_point), ",");
  EXPECT_EQ(ParseFloat("1.5"), 1.5);
  EXPECT_EQ(ParseFloat("1,5"), std::nullopt);
  EXPECT_EQ(ParseInteger("12"), 12);
  // The old locale goes back first, because a locale object must not be freed while a thread still
  // uses it.
  uselocale(old);
  freelocale(comma);
}

TEST(TextHelpersTest, AsciiCaseOnly) {
  EXPECT_EQ(LowerCaseASCII("FxuADD \xC3\x84"), "fxuadd \xC3\x84");
  EXPECT_TRUE(SameTextCI("Blackpixel.IMAGE", "blackpixel.image"));
  EXPECT_FALSE(SameTextCI("abc", "abcd"));
  EXPECT_FALSE(SameTextCI("\xC3\x84", "\xC3\xA4"));  // non-ASCII letters are not folded
  EXPECT_EQ(TrimBlanks(" \t x y \r\n"), "x y");
}

TEST(TextHelpersTest, Utf8AndUtf16RoundTrip) {
  const std::string text = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x90\xA6";  // A, e-acute, euro, a bird (outside the BMP)
  const std::u16string wide = Utf8ToUtf16(text);
  // The bird needs two UTF-16 units, D83D and DC26, so the wide text has five units for four
  // characters.
  EXPECT_EQ(wide, (std::u16string{u'A', u'\u00E9', u'\u20AC', char16_t(0xD83D), char16_t(0xDC26)}));
  EXPECT_EQ(Utf16ToUtf8(wide), text);
  EXPECT_EQ(Utf8Length(text), 4u);
  // Offsets count bytes: character 2 starts after one byte for "A" and two for the e-acute, at 3.
  // An index past the end gives the size of the text.
  EXPECT_EQ(Utf8Offset(text, 2), 3u);
  EXPECT_EQ(Utf8Offset(text, 99), text.size());
  // Malformed: a lone continuation byte, a truncated sequence, an overlong '/', an unpaired surrogate.
  EXPECT_EQ(Utf8ToUtf16("a\x80" "b"), u"a\uFFFDb");
  // Each byte that cannot be decoded gives its own U+FFFD, so two bad bytes give two marks.
  EXPECT_EQ(Utf8ToUtf16("\xE2\x82"), u"\uFFFD\uFFFD");
  EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");
  // EF BF BD is U+FFFD in UTF-8; the unit after the lone surrogate is kept.
  EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t(0xD800), u'x'}), "\xEF\xBF\xBDx");
}

}  // namespace
}  // namespace orvane
