// The 133 corner-wobble templates of the cut-scene pictures: which corners of a picture swing, how far
// (before the pictures' 1.5 scale) and how fast.
#pragma once
#include <array>
#include <cstdint>

#include "engine/sprites/transform_object_sprite.h"

namespace orvane {

inline constexpr int32_t kVideoTemplateCount = 133;
extern const std::array<TTransformInfoClass, kVideoTemplateCount> VideoTransformTemplates;

// Template n; a number outside 0..132 answers the rigid template 132.
[[nodiscard]] const TTransformInfoClass& VideoTemplate(int32_t Template);

}  // namespace orvane
