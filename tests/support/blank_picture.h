// Pictures for headless scenes: a picture list without a canvas keeps only sizes, so a white picture
// of the real size stands in for the game's own.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/image_list.h"

namespace orvane::testing_support {

// Adds `name` as one white frame of w x h.
inline void AddBlankPicture(platform::TImageList& images, const std::string& name, int32_t w, int32_t h) {
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4u, 255u);
  images.AddImage(name, rgba.data(), w, h, w, h, 1);
}

}  // namespace orvane::testing_support
