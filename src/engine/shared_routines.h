// Small free routines every module shares: directions and distances in design units, texts (UTF-8,
// counted in code points where characters are counted), chances and shuffles over the game's one
// random generator.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/coords.h"
#include "platform/graphics_types.h"

namespace orvane {

using TArrayOfInteger = std::vector<int32_t>;
using TArrayOfPoint = std::vector<TPoint>;
using TArrayOfPoint2 = std::vector<TPoint2>;
using TArrayOfCoord2 = std::vector<TCoord2>;

// Direction from point 1 to point 2 in degrees, y growing downwards: 0 right, 90 down, 180 left,
// 270 up, and up-right negative (the range is -90..270, callers rely on it). Equal points, and points
// whose distance is not a finite number, give 0.
[[nodiscard]] double AngleBetween(double x1, double y1, double x2, double y2);
[[nodiscard]] double Distance(double x1, double y1, double x2, double y2);
// Point t of the quadratic Bezier curve p0, p1, p2; t is clamped to 0..1 first, NaN counting as 0.
[[nodiscard]] TPoint2 QuadBezierPoint(const TPoint2& p0, const TPoint2& p1, const TPoint2& p2, float t);

// "MM:SS" with at least two digits each ("100:00" for 6000). A negative count reads as "00:00".
[[nodiscard]] std::string SecondsToMinSec(int32_t seconds);
// Every maximal run of the digits 0-9 becomes one element, in order; every other character (signs too)
// only separates. A run too large for int32 gives 0.
[[nodiscard]] TArrayOfInteger StrToIntArray(std::string_view text);
// Both empty: true; exactly one empty: false; else equal after dropping trailing spaces (byte 32 only),
// case included. The emptiness test comes before the stripping, so "  " and "" differ.
[[nodiscard]] bool SameName(std::string_view a, std::string_view b);
// The text without its first n characters (code points); n <= 0 keeps the whole text, n >= the length
// gives an empty text.
[[nodiscard]] std::string CopyAfter(std::string_view text, int32_t n);
// count < 0 or count >= the length: the whole text. Otherwise the first `count` characters, or with
// fromEnd the last `count` ones, where count 0 from the end is again the whole text.
[[nodiscard]] std::string TakeChars(std::string_view text, int32_t count, bool fromEnd);
// The text with the first occurrence of `part` deleted; unchanged when it does not occur or is empty.
[[nodiscard]] std::string RemoveFirst(std::string_view text, std::string_view part);

// True when value >= r + 1 for r uniform in 0..range-1: probability value/range. A range of 0 or below
// draws r = 0, so the answer is value >= 1.
[[nodiscard]] bool Chance(int32_t value, int32_t range);
// n swaps in order: element i with element Random(n), for i = 0..n-1 (not Fisher-Yates; a given random
// sequence fixes the order). Fewer than two elements draw nothing.
void ShuffleIntegers(TArrayOfInteger& values);
void ShufflePoints(TArrayOfPoint& values);
void ShuffleCoords(TArrayOfCoord2& values);
void ClearPointArray(TArrayOfPoint& values);

}  // namespace orvane
