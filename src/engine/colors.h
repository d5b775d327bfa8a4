// Packing of $AARRGGBB colours from channel values, in unsigned arithmetic so that no channel value
// can cause a signed overflow. Two rules exist because the drawing modes differ on out-of-range channels.
#pragma once
#include <cstdint>

namespace orvane {

// Each channel contributes only its low byte (256 reads as 0, -1 as 255); the others stay untouched.
[[nodiscard]] constexpr uint32_t PackColorMasked(int32_t red, int32_t green, int32_t blue, int32_t alpha) {
  return ((static_cast<uint32_t>(alpha) & 0xFFu) << 24) | ((static_cast<uint32_t>(red) & 0xFFu) << 16) |
         ((static_cast<uint32_t>(green) & 0xFFu) << 8) | (static_cast<uint32_t>(blue) & 0xFFu);
}

// Channels are shifted into place and added without masking, modulo 2^32: a channel past 255 carries
// into the next one up (red 256 adds 1 to alpha), a negative one borrows from it. This is what the
// sprite modes that spill do; their callers clamp the channels first.
[[nodiscard]] constexpr uint32_t PackColorCarry(int32_t red, int32_t green, int32_t blue, int32_t alpha) {
  return (static_cast<uint32_t>(alpha) << 24) + (static_cast<uint32_t>(red) << 16) +
         (static_cast<uint32_t>(green) << 8) + static_cast<uint32_t>(blue);
}

// $AARRGGBB from four bytes.
[[nodiscard]] constexpr uint32_t ColorARGB(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue) {
  return (uint32_t{alpha} << 24) | (uint32_t{red} << 16) | (uint32_t{green} << 8) | uint32_t{blue};
}

[[nodiscard]] constexpr uint8_t ColorAlpha(uint32_t argb) { return static_cast<uint8_t>(argb >> 24); }
[[nodiscard]] constexpr uint8_t ColorRed(uint32_t argb) { return static_cast<uint8_t>(argb >> 16); }
[[nodiscard]] constexpr uint8_t ColorGreen(uint32_t argb) { return static_cast<uint8_t>(argb >> 8); }
[[nodiscard]] constexpr uint8_t ColorBlue(uint32_t argb) { return static_cast<uint8_t>(argb); }

}  // namespace orvane
