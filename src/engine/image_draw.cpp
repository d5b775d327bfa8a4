/*
 * Each draw turns an image's visible size and a position into a four-corner quad and passes it to
 * the canvas's TexMap with corner colours and a blending effect. DrawImageScaledRGBA and
 * DrawImageScaledCorners only assemble the colours and go through DrawImageScaled, so its null
 * check covers them too. The other helpers build their own quad and check for null themselves.
 * Apart from DrawImageAt, the drawing reads the global ScreenScale afresh on each call, so a
 * changed scale applies from the next draw.
 */
#include "engine/image_draw.h"

#include "engine/colors.h"
#include "engine/quads.h"
#include "engine/screen_scale.h"

namespace orvane {

void DrawImageAt(platform::Canvas* canvas, const platform::TImage* image, int32_t pattern, float x, float y,
                 const TColor4& colors, TBlendingEffect effect) {
  if (canvas == nullptr || image == nullptr) return;
  const auto w = static_cast<float>(image->VisibleWidth());
  const auto h = static_cast<float>(image->VisibleHeight());
  // The corners run around the rectangle from (x, y): a 10 by 20 picture at (5, 5) gives (5, 5),
  // (15, 5), (15, 25), (5, 25).
  const TPoint4 quad{TPoint2{x, y}, TPoint2{x + w, y}, TPoint2{x + w, y + h}, TPoint2{x, y + h}};
  canvas->TexMap(image, pattern, quad, colors, effect, false, false);
}

void DrawImageScaled(platform::Canvas* canvas, const platform::TImage* image, int32_t pattern, float x, float y,
                     float scaleX, float scaleY, bool doCenter, bool mirror, bool flip, const TColor4& colors,
                     TBlendingEffect effect) {
  if (canvas == nullptr || image == nullptr) return;
  const float sx = ScreenScale.x;
  const float sy = ScreenScale.y;
  const auto w = static_cast<float>(image->VisibleWidth());
  const auto h = static_cast<float>(image->VisibleHeight());
  // The screen scale goes into the position and the scale factors while w and h stay raw. With sx
  // 0.5, an x of 200 and a scaleX of 2 are passed as 100 and 1.
  const TPoint4 quad = doCenter ? ScaledCenteredQuad(x * sx, y * sy, w, h, scaleX * sx, scaleY * sy)
                                : ScaledQuad(x * sx, y * sy, w, h, scaleX * sx, scaleY * sy);
  canvas->TexMap(image, pattern, quad, colors, effect, mirror, flip);
}

void DrawImageScaledRGBA(platform::Canvas* canvas, const platform::TImage* image, int32_t pattern, float x, float y,
                         float scaleX, float scaleY, bool doCenter, bool mirror, bool flip, uint8_t red,
                         uint8_t green, uint8_t blue, uint8_t alpha, TBlendingEffect effect) {
  // ColorARGB takes alpha first, although this function receives it last.
  DrawImageScaled(canvas, image, pattern, x, y, scaleX, scaleY, doCenter, mirror, flip,
                  cColor4(ColorARGB(alpha, red, green, blue)), effect);
}

void DrawImageScaledCorners(platform::Canvas* canvas, const platform::TImage* image, int32_t pattern, float x,
                            float y, float scaleX, float scaleY, bool doCenter, bool mirror, bool flip,
                            uint32_t color1, uint32_t color2, uint32_t color3, uint32_t color4,
                            TBlendingEffect effect) {
  DrawImageScaled(canvas, image, pattern, x, y, scaleX, scaleY, doCenter, mirror, flip,
                  TColor4{color1, color2, color3, color4}, effect);
}

void DrawImageQuad(platform::Canvas* canvas, const platform::TImage* image, int32_t pattern, float x1, float y1,
                   float x2, float y2, float x3, float y3, float x4, float y4, bool mirror, bool flip,
                   const TColor4& colors, TBlendingEffect effect, float zoom) {
  if (canvas == nullptr || image == nullptr) return;
  // Zoom multiplies corner positions, so the quad grows away from the origin (0, 0) and not about
  // its own centre: at screen scale 1 and zoom 2, corner (10, 20) lands on (20, 40).
  const float fx = ScreenScale.x * zoom;
  const float fy = ScreenScale.y * zoom;
  const TPoint4 quad{TPoint2{x1 * fx, y1 * fy}, TPoint2{x2 * fx, y2 * fy}, TPoint2{x3 * fx, y3 * fy},
                     TPoint2{x4 * fx, y4 * fy}};
  canvas->TexMap(image, pattern, quad, colors, effect, mirror, flip);
}

void DrawImageRotated(platform::Canvas* canvas, const platform::TImage* image, int32_t pattern, float x, float y,
                      float angle, float scaleX, float scaleY, bool mirror, bool flip, const TColor4& colors,
                      TBlendingEffect effect) {
  if (canvas == nullptr || image == nullptr) return;
  const TPoint2 origin{x * ScreenScale.x, y * ScreenScale.y};
  // Here the screen scale is part of the size, so scaleX and scaleY are passed on unchanged;
  // multiplying them as DrawImageScaled does would apply it twice.
  const TPoint2 size{static_cast<float>(image->VisibleWidth()) * ScreenScale.x,
                     static_cast<float>(image->VisibleHeight()) * ScreenScale.y};
  canvas->TexMap(image, pattern, RotatedQuadCentered(origin, size, angle, scaleX, scaleY), colors, effect, mirror,
                 flip);
}

}  // namespace orvane
