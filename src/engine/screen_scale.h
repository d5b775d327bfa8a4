// The screen scale and view offset that the drawing helpers apply to design coordinates. Both start
// at 0; the window module computes them before the first frame, and code that divides by the scale
// (the culling test) treats 0 or below as "draw nothing".
#pragma once
#include "platform/graphics_types.h"

namespace orvane {

extern TPoint2 ScreenScale;
extern TPoint2 ScreenOffset;

// Back to the start values (both (0, 0)).
void ResetScreenScale();

}  // namespace orvane
