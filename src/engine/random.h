// The game's one random generator. Seeded from the clock on first use; tests re-seed it or script the
// draws through a source of their own, so that shuffles, chances and generation are exact.
#pragma once
#include <cstdint>
#include <functional>

namespace orvane {

// A scripted source: given n >= 1, returns a value in 0..n-1 (values outside are clamped).
using TRandomSource = std::function<int32_t(int32_t n)>;

// Re-seeds the built-in generator (and drops any scripted source).
void SeedRandom(uint32_t seed);
// Seeds the built-in generator from the clock; done automatically before the first draw.
void SeedRandomFromClock();
// Every later draw comes from `source`; an empty function goes back to the built-in generator.
void SetRandomSource(TRandomSource source);
// Back to the start state: no scripted source, seeded from the clock at the next draw.
void ResetRandom();

// Uniform in 0..n-1; 0 for n <= 0 (and no draw is taken).
[[nodiscard]] int32_t Random(int32_t n);
// Uniform in [0, 1). A scripted source is asked for Random(16777216) and the result scaled.
[[nodiscard]] float RandomFloat();

}  // namespace orvane
