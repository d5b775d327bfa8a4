// The image-drawing helpers every sprite kind draws through: each builds one quad, applies the global
// screen scale where the helper says so, and hands it to the canvas. Positions are already relative
// to the view. A null canvas or image draws nothing; a bad pattern index is the canvas's to refuse.
#pragma once
#include <cstdint>

#include "platform/canvas.h"
#include "platform/graphics_types.h"
#include "platform/image_list.h"

namespace orvane {

// The picture at (x, y) with its visible size: no screen scale, no mirror.
void DrawImageAt(platform::Canvas* canvas, const platform::TImage* image, int32_t pattern, float x, float y,
                 const TColor4& colors, TBlendingEffect effect);
// ScaledQuad (or with doCenter ScaledCenteredQuad) of position and scale times ScreenScale. The
// centring offset comes from the unscaled visible size, so under a screen scale other than 1 a centred
// picture also shifts by half its shrinkage.
void DrawImageScaled(platform::Canvas* canvas, const platform::TImage* image, int32_t pattern, float x, float y,
                     float scaleX, float scaleY, bool doCenter, bool mirror, bool flip, const TColor4& colors,
                     TBlendingEffect effect);
// DrawImageScaled with one colour $AARRGGBB on all four corners.
void DrawImageScaledRGBA(platform::Canvas* canvas, const platform::TImage* image, int32_t pattern, float x, float y,
                         float scaleX, float scaleY, bool doCenter, bool mirror, bool flip, uint8_t red,
                         uint8_t green, uint8_t blue, uint8_t alpha, TBlendingEffect effect);
// DrawImageScaled with four corner colours.
void DrawImageScaledCorners(platform::Canvas* canvas, const platform::TImage* image, int32_t pattern, float x,
                            float y, float scaleX, float scaleY, bool doCenter, bool mirror, bool flip,
                            uint32_t color1, uint32_t color2, uint32_t color3, uint32_t color4,
                            TBlendingEffect effect);
// A free quad: corner k at (xk * ScreenScale.x * zoom, yk * ScreenScale.y * zoom).
void DrawImageQuad(platform::Canvas* canvas, const platform::TImage* image, int32_t pattern, float x1, float y1,
                   float x2, float y2, float x3, float y3, float x4, float y4, bool mirror, bool flip,
                   const TColor4& colors, TBlendingEffect effect, float zoom);
// The picture's centre at (x, y) times ScreenScale, its size the visible size times ScreenScale, rotated
// by `angle` radians and scaled by (scaleX, scaleY).
void DrawImageRotated(platform::Canvas* canvas, const platform::TImage* image, int32_t pattern, float x, float y,
                      float angle, float scaleX, float scaleY, bool mirror, bool flip, const TColor4& colors,
                      TBlendingEffect effect);

}  // namespace orvane
