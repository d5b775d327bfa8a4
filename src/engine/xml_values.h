// Readers that turn XML attribute texts into booleans, points and blend modes; shared by the particle
// and location readers so that both accept the same texts.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/graphics_types.h"
#include "platform/xml.h"

namespace orvane {

// True when `force` is set or the text is "true" or "yes" in any ASCII case; nothing else counts.
[[nodiscard]] bool TextToBoolean(std::string_view text, bool force = false);
// `fallback` for an absent node; otherwise x and y from the attributes "x" and "y" (any case), each a
// decimal number with '.' and each falling back to its own component when missing or unreadable.
[[nodiscard]] TPoint2 ReadXMLPoint2Def(const platform::TXMLNode& node, const TPoint2& fallback);
[[nodiscard]] TPoint2 ReadXMLPoint2(const platform::TXMLNode& node);
// "fxuAdd" 3, "fxuShadow" 2, "fxuMultiply" 4 in any case; every other text ("fxuNoBlend" too) 1.
[[nodiscard]] uint8_t TextToBlendMode(std::string_view text);
// 0 "fxuNoBlend", 1 "fxuBlend", 2 "fxuShadow", 3 "fxuAdd", 4 "fxuMultiply", any other "fxuNoBlend".
// Not the inverse of TextToBlendMode: 0 written out reads back as 1.
[[nodiscard]] std::string_view BlendModeToText(uint8_t mode);

}  // namespace orvane
