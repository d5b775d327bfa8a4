// Integer grid positions (board cells, paths) and integer ranges (scroll bars, scrolled text).
#pragma once
#include <cstdint>
#include <vector>

namespace orvane {

struct TCoord2 {
  int32_t x = 0;
  int32_t y = 0;

  friend bool operator==(const TCoord2&, const TCoord2&) = default;
  // Wrap-around sums: the board never gets near the limits, but no sum may be undefined.
  friend TCoord2 operator+(const TCoord2& a, const TCoord2& b) {
    return {static_cast<int32_t>(static_cast<uint32_t>(a.x) + static_cast<uint32_t>(b.x)),
            static_cast<int32_t>(static_cast<uint32_t>(a.y) + static_cast<uint32_t>(b.y))};
  }
  friend TCoord2 operator-(const TCoord2& a, const TCoord2& b) {
    return {static_cast<int32_t>(static_cast<uint32_t>(a.x) - static_cast<uint32_t>(b.x)),
            static_cast<int32_t>(static_cast<uint32_t>(a.y) - static_cast<uint32_t>(b.y))};
  }
  // The orderings hold only when they hold for both components, so two cells may be neither < nor >=.
  friend bool operator<(const TCoord2& a, const TCoord2& b) { return a.x < b.x && a.y < b.y; }
  friend bool operator<=(const TCoord2& a, const TCoord2& b) { return a.x <= b.x && a.y <= b.y; }
  friend bool operator>(const TCoord2& a, const TCoord2& b) { return a.x > b.x && a.y > b.y; }
  friend bool operator>=(const TCoord2& a, const TCoord2& b) { return a.x >= b.x && a.y >= b.y; }
};

using TCoords2Array = std::vector<TCoord2>;

// An integer point (x, y) of the routines' point arrays.
struct TPoint {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

// An integer range: first value A, last value B.
struct TLine2 {
  int32_t A = 0;
  int32_t B = 0;
  friend bool operator==(const TLine2&, const TLine2&) = default;
};

[[nodiscard]] inline TCoord2 Coord2(int32_t x, int32_t y) { return TCoord2{x, y}; }
[[nodiscard]] inline TLine2 Line2(int32_t a, int32_t b) { return TLine2{a, b}; }

}  // namespace orvane
