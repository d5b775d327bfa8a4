// Ogg Vorbis encoding of a synthesised buffer with libvorbisenc (VBR).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sounds/synth.h"

namespace orvane::sounds {

// The whole Ogg file. `serial` numbers the logical stream, so the same input gives the same bytes.
// Samples outside -1..1 are clipped. Empty on an encoder failure (with `error`).
std::vector<uint8_t> EncodeOggVorbis(const TBuffer& buffer, float quality, int serial, std::string* error);

}  // namespace orvane::sounds
