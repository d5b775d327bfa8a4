/*
 * Small helpers for geometry, text and chance. Cuts by character count turn the count into a byte
 * offset first, so a multi-byte UTF-8 character is not split. The shuffles and the chance test
 * draw from the shared random generator, so their results follow its seed or scripted source; the
 * other helpers depend on their arguments alone.
 */
#include "engine/shared_routines.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/numbers.h"
#include "engine/random.h"

namespace orvane {
namespace {

// Takes one draw per element, each over the full range, so a change in the number of draws alters
// every seeded result after it. Draws 2, 2, 2 turn A B C into C A B.
template <typename T>
void ShuffleBySwaps(std::vector<T>& values) {
  if (values.size() < 2) return;
  const auto n = static_cast<int32_t>(std::min<std::size_t>(values.size(), INT32_MAX));
  for (int32_t i = 0; i < n; ++i) {
    const int32_t j = Random(n);
    std::swap(values[static_cast<std::size_t>(i)], values[static_cast<std::size_t>(j)]);
  }
}

void AppendTwoDigits(std::string& out, int32_t value) {
  if (value < 10) out += '0';
  out += std::to_string(value);
}

}  // namespace

// Degrees from the first point to the second, above -90 and up to 270, with positive dy counting
// as positive on the right side.
double AngleBetween(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  const double d = std::sqrt(dx * dx + dy * dy);
  // Equal points have no direction; callers do not guard, so give a plain 0 rather than NaN.
  if (!(d > 0.0) || !std::isfinite(d)) return 0.0;
  // Rounding can push the ratio just over 1, where asin would return NaN.
  const double a = std::asin(std::min(1.0, std::fabs(dy) / d)) * 180.0 / std::numbers::pi;
  if (x1 < x2) return dy <= 0.0 ? -a : a;
  // Equal x also comes here: straight towards negative y gives 270, towards positive y gives 90.
  return dy <= 0.0 ? 180.0 + a : 180.0 - a;
}

double Distance(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  return std::sqrt(dx * dx + dy * dy);
}

TPoint2 QuadBezierPoint(const TPoint2& p0, const TPoint2& p1, const TPoint2& p2, float t) {
  // Must precede the clamp, which would let NaN through.
  if (std::isnan(t)) t = 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  const float u = 1.0f - t;
  // The weights add up to 1; t = 0.5 gives 0.25, 0.5 and 0.25.
  const float a = u * u, b = 2.0f * u * t, c = t * t;
  return TPoint2{a * p0.x + b * p1.x + c * p2.x, a * p0.y + b * p1.y + c * p2.y};
}

std::string SecondsToMinSec(int32_t seconds) {
  // Negative times show as 00:00; minutes are not capped, so 6000 gives 100:00.
  if (seconds < 0) seconds = 0;
  std::string out;
  AppendTwoDigits(out, seconds / 60);
  out += ':';
  AppendTwoDigits(out, seconds % 60);
  return out;
}

// Anything but a digit separates, a minus sign included: "12,-3" gives 12 and 3.
TArrayOfInteger StrToIntArray(std::string_view text) {
  TArrayOfInteger out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] < '0' || text[i] > '9') {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    // A run that fails to parse still adds a 0, so later numbers keep their positions.
    out.push_back(ParseInteger(text.substr(start, i - start)).value_or(0));
  }
  return out;
}

bool SameName(std::string_view a, std::string_view b) {
  // Decided before trimming, so an empty name does not match one made of spaces.
  if (a.empty() || b.empty()) return a.empty() && b.empty();
  while (!a.empty() && a.back() == ' ') a.remove_suffix(1);
  while (!b.empty() && b.back() == ' ') b.remove_suffix(1);
  return a == b;
}

std::string CopyAfter(std::string_view text, int32_t n) {
  if (n <= 0) return std::string(text);
  return std::string(text.substr(Utf8Offset(text, static_cast<std::size_t>(n))));
}

std::string TakeChars(std::string_view text, int32_t count, bool fromEnd) {
  const std::size_t length = Utf8Length(text);
  if (count < 0 || static_cast<std::size_t>(count) >= length) return std::string(text);
  if (!fromEnd) return std::string(text.substr(0, Utf8Offset(text, static_cast<std::size_t>(count))));
  // Zero characters from the end returns the whole text, whereas zero from the start returns an
  // empty one.
  if (count == 0) return std::string(text);
  return std::string(text.substr(Utf8Offset(text, length - static_cast<std::size_t>(count))));
}

std::string RemoveFirst(std::string_view text, std::string_view part) {
  std::string out(text);
  if (part.empty()) return out;
  const std::size_t at = out.find(part);
  if (at != std::string::npos) out.erase(at, part.size());
  return out;
}

// Random gives 0..range-1, so value 3 in range 10 succeeds on 0, 1 and 2. With a range of 0 or
// below the draw is 0 and any value of at least 1 succeeds.
bool Chance(int32_t value, int32_t range) {
  const int64_t r = Random(range);
  return value >= r + 1;
}

void ShuffleIntegers(TArrayOfInteger& values) { ShuffleBySwaps(values); }
void ShufflePoints(TArrayOfPoint& values) { ShuffleBySwaps(values); }
void ShuffleCoords(TArrayOfCoord2& values) { ShuffleBySwaps(values); }
void ClearPointArray(TArrayOfPoint& values) { values.clear(); }

}  // namespace orvane
