// The scrolling texture's step and drawing.
#include "engine/sprites/texture_offset_sprite.h"

#include <cmath>

#include "engine/colors.h"
#include "engine/quads.h"
#include "engine/screen_scale.h"
#include "engine/sprites/sprite_engine.h"
#include "platform/canvas.h"
#include "platform/image_list.h"

namespace orvane {

TTextureOffsetSprite::TTextureOffsetSprite(TSprite* AParent) : TSpriteEx(AParent) {}

// The base step runs even when the texture stands still. With a speed of 0.01, a MoveCount of 2
// adds 0.02 to the shift, which is not wrapped back into a range here.
void TTextureOffsetSprite::DoMove(float MoveCount) {
  TSpriteEx::DoMove(MoveCount);
  if (!FDoTextureMove) return;
  FTranspose.x += FSpeed.x * MoveCount;
  FTranspose.y += FSpeed.y * MoveCount;
}

void TTextureOffsetSprite::DoDraw() {
  TSpriteEngine* engine = Engine();
  const platform::TImage* image = Image();
  if (!Visible() || image == nullptr || engine == nullptr || engine->Canvas() == nullptr) return;
  const int32_t pictureWidth = image->VisibleWidth();
  const int32_t pictureHeight = image->VisibleHeight();
  // Both sizes are divisors below, so an empty picture has to leave before them.
  if (pictureWidth <= 0 || pictureHeight <= 0) return;

  // The texture coordinates count whole pictures; the factor says how many fit the rectangle.
  double fx = 1.0;
  double fy = 1.0;
  // A zero component keeps the factor at 1, which shows the picture once along that axis. A width
  // of 512 over a 256 pixel picture gives 2.
  if (FRenderSize.x != 0) fx = static_cast<double>(FRenderSize.x) / pictureWidth;
  if (FRenderSize.y != 0) fy = static_cast<double>(FRenderSize.y) / pictureHeight;
  const double u0 = static_cast<double>(FTranspose.x) * fx;
  const double v0 = static_cast<double>(FTranspose.y) * fy;
  // Adding 1 before scaling keeps the span equal to fx: with fx 2 and a shift of 0.25, u runs from
  // 0.5 to 2.5.
  const double u1 = (static_cast<double>(FTranspose.x) + 1.0) * fx;
  const double v1 = (static_cast<double>(FTranspose.y) + 1.0) * fy;

  const float w = static_cast<float>(FRenderSize.x != 0 ? FRenderSize.x : pictureWidth);
  const float h = static_cast<float>(FRenderSize.y != 0 ? FRenderSize.y : pictureHeight);
  const float sx = ScreenScale.x;
  const float sy = ScreenScale.y;
  // The view offset is truncated before the screen scale is applied, so the texture moves in whole
  // design units as the view scrolls.
  const float left = sx * (X() - static_cast<float>(std::trunc(static_cast<double>(engine->ViewX()))));
  const float top = sy * (Y() - static_cast<float>(std::trunc(static_cast<double>(engine->ViewY()))));
  const TPoint4 quad = ScaledQuad(left, top, w, h, ScaleX() * sx, ScaleY() * sy);
  engine->Canvas()->TexMapUV(image, quad, u0, v0, u1, v1, cColor4(PackColorCarry(Red(), Green(), Blue(), Alpha())),
                             Effect());
}

}  // namespace orvane
