/*
 * Turns XML attribute texts into flags, points and blend modes, and blend modes back into text.
 * Missing or unknown input does not raise an error here but ends as false, a fallback value or the
 * normal mode.
 */
#include "engine/xml_values.h"

#include <string>

#include "engine/numbers.h"

namespace orvane {

bool TextToBoolean(std::string_view text, bool force) {
  return force || SameTextCI(text, "true") || SameTextCI(text, "yes");
}

TPoint2 ReadXMLPoint2Def(const platform::TXMLNode& node, const TPoint2& fallback) {
  if (!node) return fallback;
  return TPoint2{ParseSingleDef(platform::AttrCI(node, "x"), fallback.x),
                 ParseSingleDef(platform::AttrCI(node, "y"), fallback.y)};
}

TPoint2 ReadXMLPoint2(const platform::TXMLNode& node) { return ReadXMLPoint2Def(node, TPoint2{0.0f, 0.0f}); }

uint8_t TextToBlendMode(std::string_view text) {
  if (SameTextCI(text, "fxuadd")) return beAdd;
  if (SameTextCI(text, "fxushadow")) return beShadow;
  if (SameTextCI(text, "fxumultiply")) return beMultiply;
  return beNormal;
}

std::string_view BlendModeToText(uint8_t mode) {
  // The numbers are written out, so they must follow any change to the constants TextToBlendMode
  // returns.
  switch (mode) {
    case 1: return "fxuBlend";
    case 2: return "fxuShadow";
    case 3: return "fxuAdd";
    case 4: return "fxuMultiply";
    default: return "fxuNoBlend";
  }
}

}  // namespace orvane
