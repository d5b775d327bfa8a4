// The two button classes every screen builds its clickable things from: a picture button and a caption
// button on a width template. Both light up under the cursor by drawing their picture again, additively,
// and fade dark by their own speed; the screens' cursor handlers decide what a hover or a click does.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/constants.h"
#include "engine/sprites/animated_sprite.h"
#include "engine/text_records.h"
#include "platform/graphics_types.h"

namespace orvane {

// ----- Interface sounds -----

// Plays an interface effect by catalogue index. The default starts it once through the sound service at
// the effects volume and speed 1.0; tests put an observer here. An empty routine restores the default.
using TUiSoundRoutine = std::function<void(int32_t SoundIndex)>;
void SetUiSoundRoutine(TUiSoundRoutine Routine);
void PlayUiSound(int32_t SoundIndex);

// The hover sound sounds again only once the light has fallen to this level.
inline constexpr float ButtonOverSoundLevel = 50.0f;

// ----- Picture button -----

// Ownership as for every sprite: the button belongs to its parent; its light sprite is a separate
// sprite of the same engine that the button draws itself (ManualRender) and marks dead in Kill().
// Remove a button with Kill(), never with Dead() alone, or its light sprite stays behind.
class TSimpleButtonSprite : public TAnimatedSprite {
 public:
  // button_Nil, light level 0, fade speed 0; the light sprite is made (additive, drawn by the button).
  explicit TSimpleButtonSprite(TSprite* AParent);
  ~TSimpleButtonSprite() override = default;

  // The animation step, then the light falls by LightFadeSpeed (not once marked dead).
  void DoMove(float MoveCount) override;
  // The picture, then its light; nothing once marked dead.
  void DoDraw() override;
  // Marks the light sprite and the button dead.
  void Kill();

  [[nodiscard]] TButtonName ButtonName() const { return FButtonName; }
  void SetButtonName(TButtonName Value) { FButtonName = Value; }
  // The picture of the button and of its light, ".image" included.
  [[nodiscard]] const std::string& ButtonImage() const { return FButtonImage; }
  void WriteButtonImage(std::string_view Value);
  [[nodiscard]] TPoint2 ButtonScale() const { return FButtonScale; }
  void WriteButtonScale(TPoint2 Value);
  [[nodiscard]] int32_t ButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(int32_t Value) { FButtonWidth = Value; }
  [[nodiscard]] TPoint2 Position() const { return FPosition; }
  void WritePosition(TPoint2 Value);
  // 0..255; the light sprite's opacity is the level rounded.
  [[nodiscard]] float LightLevel() const { return FLightlevel; }
  void WriteLightLevel(float Value);
  [[nodiscard]] float LightFadeSpeed() const { return FLightFadeSpeed; }
  void SetLightFadeSpeed(float Value) { FLightFadeSpeed = Value; }
  // nullptr after Kill().
  [[nodiscard]] TAnimatedSprite* LightSprite() const { return FLightSprite; }

  // Collidable with the rectangle of the scaled pattern at the position (edges rounded).
  void UpdateCollisionParameters();

 private:
  TButtonName FButtonName = button_Nil;
  TPoint2 FButtonScale{1.0f, 1.0f};
  int32_t FButtonWidth = 0;
  std::string FButtonImage;
  TPoint2 FPosition;
  float FLightlevel = 0.0f;
  float FLightFadeSpeed = 0.0f;
  TAnimatedSprite* FLightSprite = nullptr;
};

// ----- Caption button -----

// The ten width templates: template n (1..10) is 64 + 24 n design units wide.
inline constexpr int32_t ButtonTemplateCount = 10;
[[nodiscard]] constexpr int32_t ButtonTemplateWidth(int32_t Template) { return 64 + 24 * Template; }

// A caption button: its picture is "<stem>_<template width>[_shadow](.image|_gs.image)", its caption a
// TKMTextButton record. Ownership and removal as for TSimpleButtonSprite.
//
// Set-up order the screens follow: ButtonName, WriteButtonImage, Z, WriteParameters, Text_Font_index,
// the three caption colours, WriteButtonShadow, LightFadeSpeed, WritePosition, UpdateCollisionParameters,
// and WriteEnabled(false) last for a button that starts disabled (the collision set-up switches it on).
class TButtonSprite2 : public TAnimatedSprite {
 public:
  // Enabled, the default caption record (empty, scale 1, centred, width 208, button scale 1), white
  // captions, font 0, no shadow, template 1, light level 0.
  explicit TButtonSprite2(TSprite* AParent);
  ~TButtonSprite2() override = default;

  void DoMove(float MoveCount) override;
  // The picture, its light, the caption and the lit caption over it; nothing once marked dead.
  void DoDraw() override;
  void Kill();

  [[nodiscard]] TButtonName ButtonName() const { return FButtonName; }
  void SetButtonName(TButtonName Value) { FButtonName = Value; }
  [[nodiscard]] bool Enabled() const { return FEnabled; }
  // The grey picture when false, and out of the collision tests.
  void WriteEnabled(bool Value);
  [[nodiscard]] const TKMTextButton& Parameters() const { return FParameters; }
  // Copies the record; the button scale, exact sizing and width come from it.
  void WriteParameters(const TKMTextButton& Value);
  // The picture stem ("Button_1").
  [[nodiscard]] const std::string& ButtonImage() const { return FButtonImage; }
  void WriteButtonImage(std::string_view Stem);
  [[nodiscard]] int32_t ButtonWidth() const { return FButtonWidth; }
  // Picks the widest template not above Value (0 changes nothing; below 88 keeps the template).
  void WriteButtonWidth(int32_t Value);
  [[nodiscard]] int32_t ButtonTemplate() const { return FButtonTemplate; }
  [[nodiscard]] bool ButtonScaling() const { return FButtonScaling; }
  void SetButtonScaling(bool Value) { FButtonScaling = Value; }
  [[nodiscard]] bool ButtonShadow() const { return FButtonShadow; }
  void WriteButtonShadow(bool Value);
  [[nodiscard]] TPoint2 Position() const { return FPosition; }
  void WritePosition(TPoint2 Value);
  [[nodiscard]] float LightLevel() const { return FLightlevel; }
  void WriteLightLevel(float Value);
  [[nodiscard]] float LightFadeSpeed() const { return FLightFadeSpeed; }
  void SetLightFadeSpeed(float Value) { FLightFadeSpeed = Value; }
  // Visibility of the button together with its light.
  [[nodiscard]] bool GVisible() const { return FGVisible; }
  void WriteGVisible(bool Value);
  [[nodiscard]] TAnimatedSprite* LightSprite() const { return FLightSprite; }

  TColor2 Text_Color{0xFFFFFFFFu, 0xFFFFFFFFu};
  TColor2 Text_Color_lighted{0xFFFFFFFFu, 0xFFFFFFFFu};
  TColor2 Text_Color_grayscale{0xFFFFFFFFu, 0xFFFFFFFFu};
  int32_t Text_Font_index = 0;

  // Collidable with the picture's rectangle inset by the shadow's margins; switches collision on even
  // for a disabled button.
  void UpdateCollisionParameters();
  // The picture name the current stem, template, shadow and Enabled give (grey or not).
  [[nodiscard]] std::string PictureName(bool Grey) const;

 private:
  bool FEnabled = true;
  TKMTextButton FParameters;
  TButtonName FButtonName = button_Nil;
  int32_t FButtonWidth = 208;
  int32_t FButtonTemplate = 1;
  bool FButtonScaling = false;
  std::string FButtonImage;
  TPoint2 FPosition;
  float FLightlevel = 0.0f;
  TAnimatedSprite* FLightSprite = nullptr;
  float FLightFadeSpeed = 0.0f;
  bool FButtonShadow = false;
  bool FGVisible = true;
};

// The cursor handlers' common pattern for a hovered button: the hover sound when its light had fallen
// to ButtonOverSoundLevel or less, the light set to `Level`, and when `ClickLatch` is set the click
// sound and the latch cleared. True when a click was consumed: the caller then acts on the button.
template <class TButton>
bool HoverButton(TButton& Button, float Level, bool& ClickLatch);

// Interface sound indices, read through functions so this header needs no sound service.
void PlayButtonOverSound();
void PlayButtonClickSound();

template <class TButton>
bool HoverButton(TButton& Button, float Level, bool& ClickLatch) {
  if (Button.LightLevel() <= ButtonOverSoundLevel) PlayButtonOverSound();
  Button.WriteLightLevel(Level);
  if (!ClickLatch) return false;
  PlayButtonClickSound();
  ClickLatch = false;
  return true;
}

}  // namespace orvane
