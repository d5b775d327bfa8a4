/*
 * Holds the shared screen scale and offset, both zero until set.
 */
#include "engine/screen_scale.h"

namespace orvane {

TPoint2 ScreenScale{0.0f, 0.0f};
TPoint2 ScreenOffset{0.0f, 0.0f};

void ResetScreenScale() {
  ScreenScale = TPoint2{0.0f, 0.0f};
  ScreenOffset = TPoint2{0.0f, 0.0f};
}

}  // namespace orvane
