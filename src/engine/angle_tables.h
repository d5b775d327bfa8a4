// Cosine and sine by table, in steps of 1/256 and 1/2048 of a turn, so that per-tick motion of many
// sprites costs one masked read. Arguments are plain integers: negative and large values wrap.
#pragma once
#include <cstdint>

namespace orvane {

// Builds the tables; they are also built on first use. Calling it again does nothing.
void BuildCosineTables();

[[nodiscard]] double CosStep256(int64_t angle);
[[nodiscard]] double SinStep256(int64_t angle);
[[nodiscard]] double CosStep2048(int64_t angle);
[[nodiscard]] double SinStep2048(int64_t angle);

// Dest - Src in 1/256 turns, wrapped the way the heading helpers expect: mostly into (-128, 128], though
// (Src 128, Dest 0) gives -128.
[[nodiscard]] int32_t AngleStepDelta256(int32_t src, int32_t dest);

}  // namespace orvane
