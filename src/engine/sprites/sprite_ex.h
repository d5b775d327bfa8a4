// The coloured sprite: colour channels, scale, rotation, mirroring, a free quad and five ways of
// drawing its picture. Nearly every game sprite derives from it.
#pragma once
#include <cstdint>

#include "engine/sprites/sprite.h"

namespace orvane {

// Ownership and lifetime as for TSprite.
//
// Draw modes (DrawMode()):
//   0  the picture scaled at the top-left position, colour from the four channels (each its low byte);
//   1  rotated by Angle() about the picture's centre, which sits at the position;
//   2  scaled like 0 with the four corner colours Color1()..Color4();
//   3  the free quad X1..Y4 (moved by the offsets), colour from the channels;
//   4  the free quad with each corner truncated to whole units, the four corner colours.
// Modes 1 and 3 pack the channels as Alpha * 2^24 + Red * 2^16 + Green * 2^8 + Blue in 32-bit unsigned
// arithmetic, so a channel outside 0..255 spills into its neighbour; callers keep them in 0..255.
class TSpriteEx : public TSprite {
 public:
  // White (all channels 255), scale 1, angle 0, draw mode 0, free quad (0,0)-(10,10), no mirroring.
  explicit TSpriteEx(TSprite* AParent);
  ~TSpriteEx() override = default;

  // Draws the current pattern in the current draw mode; nothing when invisible, without a picture, or
  // with a pattern index outside the picture (the picture logs that once).
  void DoDraw() override;

  // --- Colour ----------------------------------------------------------------------------------------
  [[nodiscard]] int32_t Red() const { return FRed; }
  [[nodiscard]] int32_t Green() const { return FGreen; }
  [[nodiscard]] int32_t Blue() const { return FBlue; }
  [[nodiscard]] int32_t Alpha() const { return FAlpha; }
  void WriteRed(int32_t Value) { FRed = Value; }
  void WriteGreen(int32_t Value) { FGreen = Value; }
  void WriteBlue(int32_t Value) { FBlue = Value; }
  void WriteAlpha(int32_t Value) { FAlpha = Value; }
  // Stores the four channels.
  void SetColor(int32_t ARed, int32_t AGreen, int32_t ABlue, int32_t AAlpha);
  // Corner colours $AARRGGBB of modes 2 and 4.
  [[nodiscard]] uint32_t Color1() const { return FColor1; }
  [[nodiscard]] uint32_t Color2() const { return FColor2; }
  [[nodiscard]] uint32_t Color3() const { return FColor3; }
  [[nodiscard]] uint32_t Color4() const { return FColor4; }
  void SetColor1(uint32_t Value) { FColor1 = Value; }
  void SetColor2(uint32_t Value) { FColor2 = Value; }
  void SetColor3(uint32_t Value) { FColor3 = Value; }
  void SetColor4(uint32_t Value) { FColor4 = Value; }

  // --- Shape -----------------------------------------------------------------------------------------
  [[nodiscard]] int32_t DrawMode() const { return FDrawMode; }
  // Values above 4 become 0; negative values are kept and draw nothing.
  void WriteDrawMode(int32_t Value) { FDrawMode = Value > 4 ? 0 : Value; }
  [[nodiscard]] float ScaleX() const { return FScaleX; }
  [[nodiscard]] float ScaleY() const { return FScaleY; }
  void SetScaleX(float Value) { FScaleX = Value; }
  void SetScaleY(float Value) { FScaleY = Value; }
  // Rotation in radians (mode 1).
  [[nodiscard]] float Angle() const { return FAngle; }
  void SetAngle(float Value) { FAngle = Value; }
  // Rotation in degrees as last written here; writing a new value sets Angle() from it.
  [[nodiscard]] int32_t Angle360() const { return FAngle360; }
  void WriteAngle360(int32_t Value);
  // Extra draw offset in design units, added to the position (and taken into the window test).
  [[nodiscard]] float OffsetX() const { return FOffsetX; }
  [[nodiscard]] float OffsetY() const { return FOffsetY; }
  void SetOffsetX(float Value) { FOffsetX = Value; }
  void SetOffsetY(float Value) { FOffsetY = Value; }
  // Mirror left-right and flip top-bottom.
  [[nodiscard]] bool MirrorX() const { return FMirrorX; }
  [[nodiscard]] bool MirrorY() const { return FMirrorY; }
  void SetMirrorX(bool Value) { FMirrorX = Value; }
  void SetMirrorY(bool Value) { FMirrorY = Value; }
  // Modes 0 and 2: keep the scaled picture centred on its unscaled place.
  [[nodiscard]] bool DoCenter() const { return FDoCenter; }
  void SetDoCenter(bool Value) { FDoCenter = Value; }

  // --- Free quad (modes 3 and 4), corners top-left, top-right, bottom-right, bottom-left ---------------
  [[nodiscard]] float X1() const { return FX1; }
  [[nodiscard]] float Y1() const { return FY1; }
  [[nodiscard]] float X2() const { return FX2; }
  [[nodiscard]] float Y2() const { return FY2; }
  [[nodiscard]] float X3() const { return FX3; }
  [[nodiscard]] float Y3() const { return FY3; }
  [[nodiscard]] float X4() const { return FX4; }
  [[nodiscard]] float Y4() const { return FY4; }
  void SetX1(float Value) { FX1 = Value; }
  void SetY1(float Value) { FY1 = Value; }
  void SetX2(float Value) { FX2 = Value; }
  void SetY2(float Value) { FY2 = Value; }
  void SetX3(float Value) { FX3 = Value; }
  void SetY3(float Value) { FY3 = Value; }
  void SetX4(float Value) { FX4 = Value; }
  void SetY4(float Value) { FY4 = Value; }

 protected:
  float FX1 = 0.0f, FY1 = 0.0f, FX2 = 10.0f, FY2 = 0.0f, FX3 = 10.0f, FY3 = 10.0f, FX4 = 0.0f, FY4 = 10.0f;

 private:
  bool FMirrorX = false;
  bool FMirrorY = false;
  bool FDoCenter = false;
  uint32_t FColor1 = 0xFFFFFFFFu;
  uint32_t FColor2 = 0xFFFFFFFFu;
  uint32_t FColor3 = 0xFFFFFFFFu;
  uint32_t FColor4 = 0xFFFFFFFFu;
  int32_t FRed = 255;
  int32_t FGreen = 255;
  int32_t FBlue = 255;
  int32_t FAlpha = 255;
  float FAngle = 0.0f;
  int32_t FAngle360 = 0;
  float FScaleX = 1.0f;
  float FScaleY = 1.0f;
  int32_t FDrawMode = 0;
};

// Whether `Pattern` lies inside `Image` (false without a picture).
[[nodiscard]] bool SpritePatternDrawable(const platform::TImage* Image, int32_t Pattern);

}  // namespace orvane
