// The coloured sprite's five draw modes.
#include "engine/sprites/sprite_ex.h"

#include <cmath>
#include <numbers>

#include "engine/colors.h"
#include "engine/image_draw.h"
#include "engine/sprites/sprite_engine.h"
#include "platform/image_list.h"

namespace orvane {

namespace {

// Cuts toward zero, not down: a view offset of 10.7 gives 10 and -10.7 gives -10.
float TruncView(float value) { return static_cast<float>(std::trunc(static_cast<double>(value))); }

}  // namespace

// Called before the switch in DoDraw, so an index outside the picture skips the whole draw in
// every mode.
bool SpritePatternDrawable(const platform::TImage* Image, int32_t Pattern) {
  // The picture reports a bad pattern index itself (once); clamping would hide the data error.
  return Image != nullptr && Pattern >= 0 && Pattern < Image->PatternCount();
}

TSpriteEx::TSpriteEx(TSprite* AParent) : TSprite(AParent) {}

// The values are stored unclamped; the drawing code narrows or packs them later.
void TSpriteEx::SetColor(int32_t ARed, int32_t AGreen, int32_t ABlue, int32_t AAlpha) {
  FRed = ARed;
  FGreen = AGreen;
  FBlue = ABlue;
  FAlpha = AAlpha;
}

// The comparison is with the degrees last written here, not with FAngle, which SetAngle changes on
// its own. Writing 90 after 0 stores about 1.5708 radians.
void TSpriteEx::WriteAngle360(int32_t Value) {
  if (Value == FAngle360) return;
  FAngle = static_cast<float>(Value * std::numbers::pi / 180.0);
  FAngle360 = Value;
}

void TSpriteEx::DoDraw() {
  TSpriteEngine* engine = Engine();
  if (!Visible() || Image() == nullptr || engine == nullptr || engine->Canvas() == nullptr) return;
  // WriteDrawMode lets negative modes through, so a mode of -1 ends here.
  if (FDrawMode < 0 || FDrawMode > 4) return;
  if (!SpritePatternDrawable(Image(), PatternIndex())) return;

  platform::Canvas* canvas = engine->Canvas();
  // The shift leaves out the sprite's own X() and Y(): the quad modes add it to corners that
  // already hold full positions, while the other modes use px and py.
  const float shiftX = WorldX() + FOffsetX - TruncView(engine->ViewX());
  const float shiftY = WorldY() + FOffsetY - TruncView(engine->ViewY());
  const float px = X() + shiftX;
  const float py = Y() + shiftY;
  const float zoom = engine->Zoom();
  const float scaleX = FScaleX * engine->SizeZoom();
  const float scaleY = FScaleY * engine->SizeZoom();
  const TColor4 corners{FColor1, FColor2, FColor3, FColor4};

  switch (FDrawMode) {
    case 0:
      // The casts keep the low byte of each channel, so 256 draws as 0 and 300 as 44.
      DrawImageScaledRGBA(canvas, Image(), PatternIndex(), px, py, scaleX, scaleY, FDoCenter, FMirrorX, FMirrorY,
                          static_cast<uint8_t>(FRed), static_cast<uint8_t>(FGreen), static_cast<uint8_t>(FBlue),
                          static_cast<uint8_t>(FAlpha), Effect());
      break;
    case 1:
      DrawImageRotated(canvas, Image(), PatternIndex(), px * zoom, py * zoom, FAngle, scaleX, scaleY, FMirrorX,
                       FMirrorY, cColor4(PackColorCarry(FRed, FGreen, FBlue, FAlpha)), Effect());
      break;
    case 2:
      DrawImageScaledCorners(canvas, Image(), PatternIndex(), px * zoom, py * zoom, scaleX, scaleY, FDoCenter,
                             FMirrorX, FMirrorY, FColor1, FColor2, FColor3, FColor4, Effect());
      break;
    case 3:
      // The corners go in unzoomed, with the zoom as the last argument.
      DrawImageQuad(canvas, Image(), PatternIndex(), FX1 + shiftX, FY1 + shiftY, FX2 + shiftX, FY2 + shiftY,
                    FX3 + shiftX, FY3 + shiftY, FX4 + shiftX, FY4 + shiftY, FMirrorX, FMirrorY,
                    cColor4(PackColorCarry(FRed, FGreen, FBlue, FAlpha)), Effect(), zoom);
      break;
    case 4:
      // Truncation comes after the shift, so a corner at 3.4 shifted by 0.8 lands on 4, not 3. The
      // zoom argument is fixed at 1 here.
      DrawImageQuad(canvas, Image(), PatternIndex(), std::trunc(FX1 + shiftX), std::trunc(FY1 + shiftY),
                    std::trunc(FX2 + shiftX), std::trunc(FY2 + shiftY), std::trunc(FX3 + shiftX),
                    std::trunc(FY3 + shiftY), std::trunc(FX4 + shiftX), std::trunc(FY4 + shiftY), FMirrorX,
                    FMirrorY, corners, Effect(), 1.0f);
      break;
    default:
      break;
  }
}

}  // namespace orvane
