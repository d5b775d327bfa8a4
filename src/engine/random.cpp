#include "engine/random.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <utility>

namespace orvane {
namespace {

struct TRandomState {
  std::mt19937 engine;
  bool seeded = false;
  TRandomSource source;
};

TRandomState& State() {
  static TRandomState state;
  return state;
}

std::mt19937& Engine() {
  TRandomState& s = State();
  if (!s.seeded) SeedRandomFromClock();
  return s.engine;
}

constexpr int32_t kFloatSteps = 1 << 24;  // a float holds 24 bits of fraction exactly

}  // namespace

void SeedRandom(uint32_t seed) {
  TRandomState& s = State();
  s.engine.seed(seed);
  s.seeded = true;
  s.source = nullptr;
}

void SeedRandomFromClock() {
  TRandomState& s = State();
  const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
  s.engine.seed(static_cast<uint32_t>(static_cast<uint64_t>(ticks) ^ (static_cast<uint64_t>(ticks) >> 32)));
  s.seeded = true;
}

void SetRandomSource(TRandomSource source) { State().source = std::move(source); }

void ResetRandom() {
  TRandomState& s = State();
  s.source = nullptr;
  s.seeded = false;
}

int32_t Random(int32_t n) {
  if (n <= 0) return 0;
  TRandomState& s = State();
  if (s.source) return std::clamp(s.source(n), 0, n - 1);
  std::uniform_int_distribution<int32_t> distribution(0, n - 1);
  return distribution(Engine());
}

float RandomFloat() {
  // Drawn as an integer step so that the result is exactly below 1 and scripts can aim at it.
  return static_cast<float>(Random(kFloatSteps)) / static_cast<float>(kFloatSteps);
}

}  // namespace orvane
