/*
 * Checks helpers for angles, distances, curves and text, and the random draws that the shuffles
 * and Chance rest on. Most tests walk a table of inputs and expected results. The random source is
 * global, so tests swap in a scripted one to fix each draw and have to put the built-in generator
 * back with ResetRandom before they end.
 */
#include "engine/shared_routines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>
#include <vector>

#include "engine/random.h"

namespace orvane {
namespace {

// Angles grow from the positive x axis towards positive y. They are not brought into 0..360: (10,
// -10) gives -45, while its neighbour (0, -10) gives 270, so the result jumps between those
// directions.
TEST(AngleBetweenTest, DirectionsInDegrees) {
  const struct {
    double x2, y2, out;
  } cases[] = {{10, 0, 0},     {0, 10, 90},     {-10, 0, 180}, {0, -10, 270},
               {10, -10, -45}, {10, 10, 45},    {-10, 10, 135}, {-10, -10, 225}};
  for (const auto& c : cases) EXPECT_NEAR(AngleBetween(0, 0, c.x2, c.y2), c.out, 1e-9) << c.x2 << "," << c.y2;
  EXPECT_NEAR(AngleBetween(5, 5, 15, 5), 0, 1e-12);  // from a point other than the origin
}

TEST(AngleBetweenTest, DegenerateInputGivesZeroNotNaN) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(AngleBetween(3, 4, 3, 4), 0.0);
  EXPECT_EQ(AngleBetween(0, 0, 0, 0), 0.0);
  EXPECT_EQ(AngleBetween(0, 0, std::nan(""), 1), 0.0);
  EXPECT_EQ(AngleBetween(0, 0, inf, 1), 0.0);
  const double tiny = AngleBetween(0, 0, 1e-300, 1e-300);  // squares underflow to 0
  EXPECT_FALSE(std::isnan(tiny));
  EXPECT_FALSE(std::isnan(AngleBetween(0, 0, 1e200, 1e200)));  // squares overflow
}

TEST(GeometryTest, DistanceAndBezier) {
  EXPECT_DOUBLE_EQ(Distance(1, 2, 4, 6), 5.0);
  const TPoint2 p0{0, 0}, p1{10, 20}, p2{30, 0};
  // The parameter is held to 0..1, so 1.5 ends on p2 and -1 on p0; NaN counts as 0.
  EXPECT_EQ(QuadBezierPoint(p0, p1, p2, 1.5f), p2);
  EXPECT_EQ(QuadBezierPoint(p0, p1, p2, -1.0f), p0);
  EXPECT_EQ(QuadBezierPoint(p0, p1, p2, std::nanf("")), p0);
  // At 0.5 the weights are 1/4, 1/2 and 1/4: x is 0 + 5 + 7.5 and y is 0 + 10 + 0.
  const TPoint2 mid = QuadBezierPoint(p0, p1, p2, 0.5f);
  EXPECT_FLOAT_EQ(mid.x, 12.5f);
  EXPECT_FLOAT_EQ(mid.y, 10.0f);
}

// Minutes do not roll over into hours, so 6000 seconds read 100:00, and negative time shows as
// zero.
TEST(TextRoutinesTest, SecondsToMinSec) {
  const struct {
    int32_t in;
    const char* out;
  } cases[] = {{0, "00:00"}, {59, "00:59"}, {61, "01:01"}, {600, "10:00"}, {6000, "100:00"}, {-5, "00:00"}};
  for (const auto& c : cases) EXPECT_EQ(SecondsToMinSec(c.in), c.out) << c.in;
}

// Each run of digits is one number and everything else separates, which is why -5 gives 5. A run
// too large for 32 bits becomes 0 but keeps its place in the array.
TEST(TextRoutinesTest, StrToIntArray) {
  const struct {
    const char* in;
    TArrayOfInteger out;
  } cases[] = {{"a1b22c333", {1, 22, 333}},
               {"-5", {5}},
               {"12, 5;x7", {12, 5, 7}},
               {"", {}},
               {"abc", {}},
               {"1 99999999999 3", {1, 0, 3}},
               {"007", {7}}};
  for (const auto& c : cases) EXPECT_EQ(StrToIntArray(c.in), c.out) << c.in;
}

// Trailing spaces are ignored, but tabs, leading spaces and case count. An empty name equals only
// another empty one, not one made of spaces.
TEST(TextRoutinesTest, SameName) {
  const struct {
    const char* a;
    const char* b;
    bool out;
  } cases[] = {{"Pip  ", "Pip", true}, {"pip", "Pip", false}, {"", "", true},       {"  ", "", false},
               {"", "  ", false},      {"  ", " ", true},     {"Pip\t", "Pip", false}, {" Pip", "Pip", false}};
  for (const auto& c : cases) EXPECT_EQ(SameName(c.a, c.b), c.out) << '"' << c.a << "\" \"" << c.b << '"';
}

// The count is in UTF-8 characters, two bytes for \xC3\xA9. Zero gives nothing from the front but
// the whole text from the end; a negative or too large count gives the whole text.
TEST(TextRoutinesTest, TakeCharsCopyAfterRemoveFirst) {
  const struct {
    const char* text;
    int32_t count;
    bool fromEnd;
    const char* out;
  } cases[] = {{"abcdef", 2, false, "ab"}, {"abcdef", 2, true, "ef"}, {"abc", 0, true, "abc"},
               {"abc", 0, false, ""},      {"abc", 5, false, "abc"}, {"abc", 3, true, "abc"},
               {"abc", -1, false, "abc"},  {"\xC3\xA9t\xC3\xA9", 2, false, "\xC3\xA9t"},
               {"\xC3\xA9t\xC3\xA9", 1, true, "\xC3\xA9"}};
  for (const auto& c : cases) EXPECT_EQ(TakeChars(c.text, c.count, c.fromEnd), c.out) << c.text << " " << c.count;

  EXPECT_EQ(CopyAfter("abcdef", 2), "cdef");
  EXPECT_EQ(CopyAfter("abc", 3), "");
  EXPECT_EQ(CopyAfter("abc", 0), "abc");
  EXPECT_EQ(CopyAfter("abc", 9), "");
  EXPECT_EQ(CopyAfter("abc", -2), "abc");
  EXPECT_EQ(CopyAfter("\xC3\xA9t\xC3\xA9", 1), "t\xC3\xA9");  // counts characters, not bytes

  EXPECT_EQ(RemoveFirst("a-b-c", "-"), "ab-c");
  EXPECT_EQ(RemoveFirst("abc", "x"), "abc");
  EXPECT_EQ(RemoveFirst("abc", ""), "abc");
  EXPECT_EQ(RemoveFirst("abcabc", "abc"), "abc");
}

// Scripts the random source with a fixed list of answers and records what was asked.
class ScriptedRandom : public ::testing::Test {
 protected:
  // Replaces the answers but not FAsked, which keeps growing over several scripts in one test.
  void Script(std::vector<int32_t> answers) {
    FAnswers.assign(answers.begin(), answers.end());
    SetRandomSource([this](int32_t n) {
      FAsked.push_back(n);
      if (FAnswers.empty()) {
        ADD_FAILURE() << "more draws than scripted";
        return 0;
      }
      const int32_t v = FAnswers.front();
      FAnswers.pop_front();
      return v;
    });
  }
  // The source installed by Script holds a pointer to this fixture, so it must be removed before
  // the fixture is destroyed.
  void TearDown() override { ResetRandom(); }
  std::deque<int32_t> FAnswers;
  std::vector<int32_t> FAsked;
};

TEST_F(ScriptedRandom, ShuffleIsNSwapsInOrder) {
  // i=0 <-> 2: 30 20 10 40; i=1 <-> 1: same; i=2 <-> 0: 10 20 30 40; i=3 <-> 1: 10 40 30 20.
  Script({2, 1, 0, 1});
  TArrayOfInteger values{10, 20, 30, 40};
  ShuffleIntegers(values);
  EXPECT_EQ(values, (TArrayOfInteger{10, 40, 30, 20}));
  // Every draw ranges over the whole length and not over the items left, so a script holds one
  // index per element.
  EXPECT_EQ(FAsked, (std::vector<int32_t>{4, 4, 4, 4}));
  EXPECT_TRUE(FAnswers.empty());

  Script({1, 1, 0});
  TArrayOfCoord2 coords{Coord2(0, 0), Coord2(1, 1), Coord2(2, 2)};
  ShuffleCoords(coords);  // 0<->1: b a c; 1<->1; 2<->0: c a b
  EXPECT_EQ(coords, (TArrayOfCoord2{Coord2(2, 2), Coord2(0, 0), Coord2(1, 1)}));

  Script({1, 0});
  TArrayOfPoint points{TPoint{1, 2}, TPoint{3, 4}};
  ShufflePoints(points);  // 0<->1, then 1<->0: back where they were
  EXPECT_EQ(points, (TArrayOfPoint{TPoint{1, 2}, TPoint{3, 4}}));
}

TEST_F(ScriptedRandom, ShortArraysDrawNothing) {
  Script({});
  TArrayOfInteger one{5};
  TArrayOfInteger none;
  ShuffleIntegers(one);
  ShuffleIntegers(none);
  EXPECT_EQ(one, TArrayOfInteger{5});
  EXPECT_TRUE(FAsked.empty());
  TArrayOfPoint points{TPoint{1, 2}};
  ClearPointArray(points);
  EXPECT_TRUE(points.empty());
}

TEST_F(ScriptedRandom, ChanceAtItsExtremes) {
  // r is drawn from 0..range-1 and the answer is value >= r + 1.
  Script({0, 9, 9, 0, 4, 5});
  EXPECT_FALSE(Chance(0, 10));  // r = 0: never true
  EXPECT_TRUE(Chance(10, 10));  // r = 9: always true
  EXPECT_FALSE(Chance(9, 10));  // r = 9
  EXPECT_TRUE(Chance(1, 10));   // r = 0
  EXPECT_TRUE(Chance(5, 10));   // r = 4
  EXPECT_FALSE(Chance(5, 10));  // r = 5
  EXPECT_EQ(FAsked, (std::vector<int32_t>(6, 10)));
}

TEST(RandomTest, ZeroAndNegativeRangesGiveZeroWithoutADraw) {
  int draws = 0;
  SetRandomSource([&draws](int32_t) {
    ++draws;
    return 0;
  });
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(-5), 0);
  EXPECT_EQ(draws, 0);
  // A scripted answer out of range is clamped into 0..n-1.
  SetRandomSource([](int32_t) { return 99; });
  EXPECT_EQ(Random(3), 2);
  ResetRandom();
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(1), 0);
}

TEST(RandomTest, SeededGeneratorRepeatsAndStaysInRange) {
  SeedRandom(1234);
  std::vector<int32_t> first;
  for (int i = 0; i < 200; ++i) first.push_back(Random(7));
  SeedRandom(1234);
  std::vector<int32_t> second;
  bool seen[7] = {};
  for (int i = 0; i < 200; ++i) {
    second.push_back(Random(7));
    ASSERT_GE(second.back(), 0);
    ASSERT_LT(second.back(), 7);
    // The ASSERTs above must come first: they stop the test before a bad value is used as an
    // index.
    seen[second.back()] = true;
  }
  EXPECT_EQ(first, second);
  for (bool s : seen) EXPECT_TRUE(s);
  for (int i = 0; i < 1000; ++i) {
    const float f = RandomFloat();
    ASSERT_GE(f, 0.0f);
    ASSERT_LT(f, 1.0f);
  }
  // Over the built-in generator too: Value 0 is never true, Value = Range always.
  for (int i = 0; i < 100; ++i) {
    EXPECT_FALSE(Chance(0, 3));
    EXPECT_TRUE(Chance(3, 3));
  }
  SetRandomSource([](int32_t n) { return n - 1; });
  // RandomFloat divides a draw from 2^24 values by 2^24. A float holds 24 significant bits, so the
  // largest quotient is exact and is not rounded up to 1.
  EXPECT_EQ(RandomFloat(), static_cast<float>((1 << 24) - 1) / static_cast<float>(1 << 24));
  EXPECT_LT(RandomFloat(), 1.0f);
  ResetRandom();
}

}  // namespace
}  // namespace orvane
