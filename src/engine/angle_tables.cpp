#include "engine/angle_tables.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace orvane {
namespace {

// Tables of 8 to 2048 entries, entry k holding cos(2 pi k / N). Only the 256 and 2048 entry tables are
// read; the smaller ones are kept because the heading helpers were written against them.
struct TCosineTables {
  std::array<std::vector<double>, 8> tables;
  TCosineTables() {
    constexpr std::array<int, 8> kSizes = {8, 16, 32, 64, 128, 256, 512, 2048};
    for (std::size_t t = 0; t < kSizes.size(); ++t) {
      const int n = kSizes[t];
      tables[t].resize(static_cast<std::size_t>(n));
      for (int k = 0; k < n; ++k) tables[t][static_cast<std::size_t>(k)] = std::cos(2.0 * std::numbers::pi * k / n);
    }
  }
  const std::vector<double>& Table256() const { return tables[5]; }
  const std::vector<double>& Table2048() const { return tables[7]; }
};

const TCosineTables& Tables() {
  static const TCosineTables tables;
  return tables;
}

}  // namespace

void BuildCosineTables() { (void)Tables(); }

double CosStep256(int64_t angle) { return Tables().Table256()[static_cast<std::size_t>(angle & 255)]; }

double SinStep256(int64_t angle) {
  // Unsigned sum: the wrap-around is wanted, and an int64 at its limit must not overflow.
  return Tables().Table256()[static_cast<std::size_t>((static_cast<uint64_t>(angle) + 192u) & 255u)];
}

double CosStep2048(int64_t angle) { return Tables().Table2048()[static_cast<std::size_t>(angle & 2047)]; }

double SinStep2048(int64_t angle) {
  return Tables().Table2048()[static_cast<std::size_t>((static_cast<uint64_t>(angle) + 1536u) & 2047u)];
}

int32_t AngleStepDelta256(int32_t src, int32_t dest) {
  int64_t d = static_cast<int64_t>(dest) - src;
  if (src > dest && src > 128 && dest < 128 && d < 128) d += 256;
  if (d > 128) d -= 256;
  return static_cast<int32_t>(d);
}

}  // namespace orvane
