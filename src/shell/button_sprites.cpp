/*
 * Draws and lights the clickable picture and caption buttons. Each button owns a second, additive
 * sprite with the same picture, and the light level, kept as a float, becomes that sprite's alpha.
 * A cursor handler raises the level, DoMove lowers it by the fade speed at each step, and DoDraw
 * paints the light only while its alpha is above zero. Image, scale and position go through the
 * Write methods, because these change both sprites together. The collision rectangle is a snapshot
 * of position, scale and picture size, so it has to be computed again after any of them changes.
 */
#include "shell/button_sprites.h"

#include <algorithm>
#include <utility>

#include "engine/font_list.h"
#include "engine/numbers.h"
#include "engine/sprites/sprite_engine.h"
#include "shell/options.h"
#include "shell/sound_service.h"

namespace orvane {

namespace {

// The function-local static is built on first use, so a routine can be set even while other
// globals are still being initialised.
TUiSoundRoutine& UiSoundRoutine() {
  static TUiSoundRoutine routine;
  return routine;
}

// The light sprite lives beside the button in the same engine (the scene engine in the game), so
// that a button nested in a panel still lights in the engine's coordinates.
TAnimatedSprite* MakeLightSprite(TSprite& Button, TSprite* AParent) {
  TSprite* root = Button.Engine() != nullptr ? static_cast<TSprite*>(Button.Engine()) : AParent;
  auto* light = CreateSprite<TAnimatedSprite>(root);
  // The button draws the light itself straight after its own picture, which fixes their order;
  // alpha 0 starts it dark.
  light->SetManualRender(true);
  light->SetEffect(beAdd);
  light->WriteAlpha(0);
  return light;
}

// Keeps the level a valid alpha and gives the fade its end: level 3 with speed 5 would be -2 and
// becomes 0, which stops DoMove's fading.
float ClampLight(float Value) { return std::clamp(Value, 0.0f, 255.0f); }

TRect RoundedRect(double Left, double Top, double Right, double Bottom) {
  return TRect{RoundEven(Left), RoundEven(Top), RoundEven(Right), RoundEven(Bottom)};
}

}  // namespace

void SetUiSoundRoutine(TUiSoundRoutine Routine) { UiSoundRoutine() = std::move(Routine); }

void PlayUiSound(int32_t SoundIndex) {
  if (const TUiSoundRoutine& routine = UiSoundRoutine()) {
    routine(SoundIndex);
    return;
  }
  // The volume is read at each call, so a changed option applies from the next sound on.
  SoundFxCommand(msg_Start, SoundIndex, false, GameOptions.SoundFxVolume, 1.0f);
}

void PlayButtonOverSound() { PlayUiSound(sfx_button_over); }
void PlayButtonClickSound() { PlayUiSound(sfx_button_click); }

// ----- TSimpleButtonSprite -----

TSimpleButtonSprite::TSimpleButtonSprite(TSprite* AParent) : TAnimatedSprite(AParent) {
  FLightSprite = MakeLightSprite(*this, AParent);
  WriteLightLevel(0.0f);
}

void TSimpleButtonSprite::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  // Tested after the base step, so that a button which died during it leaves its light alone.
  if (isDead()) return;
  // Level 200 with speed 5 is dark after 40 steps; speed 0 keeps the button lit until someone
  // writes another level.
  if (FLightlevel > 0.0f) WriteLightLevel(FLightlevel - FLightFadeSpeed);
}

void TSimpleButtonSprite::DoDraw() {
  if (isDead()) return;
  TSpriteEx::DoDraw();
  if (FLightSprite != nullptr && FLightSprite->Alpha() > 0) FLightSprite->DoDraw();
}

void TSimpleButtonSprite::Kill() {
  // The pointer is cleared along with the mark, since a dead sprite may be removed later; the null
  // checks in the Write methods and a second Kill depend on it.
  if (FLightSprite != nullptr) FLightSprite->Dead();
  FLightSprite = nullptr;
  Dead();
}

void TSimpleButtonSprite::WriteButtonImage(std::string_view Value) {
  FButtonImage.assign(Value);
  WriteImageName(FButtonImage);
  if (FLightSprite != nullptr) FLightSprite->WriteImageName(FButtonImage);
}

void TSimpleButtonSprite::WriteButtonScale(TPoint2 Value) {
  FButtonScale = Value;
  SetScaleX(Value.x);
  SetScaleY(Value.y);
  if (FLightSprite != nullptr) {
    FLightSprite->SetScaleX(Value.x);
    FLightSprite->SetScaleY(Value.y);
  }
}

void TSimpleButtonSprite::WritePosition(TPoint2 Value) {
  FPosition = Value;
  SetPos(Value.x, Value.y);
  if (FLightSprite != nullptr) FLightSprite->SetPos(Value.x, Value.y);
}

void TSimpleButtonSprite::WriteLightLevel(float Value) {
  FLightlevel = ClampLight(Value);
  // Only the alpha is rounded. The level keeps its fraction, so a fade of 0.25 per step still adds
  // up to one alpha unit in four steps.
  if (FLightSprite != nullptr) FLightSprite->WriteAlpha(RoundEven(FLightlevel));
}

void TSimpleButtonSprite::UpdateCollisionParameters() {
  SetCollisioned(true);
  SetCollideMode(cmRect);
  SetCollidePos(TPoint2{X(), Y()});
  // A 100 by 40 pattern at (10, 20) with scale 0.5 gives the rectangle 10, 20, 60, 40.
  SetCollideRect(RoundedRect(X(), Y(), X() + static_cast<double>(PatternWidth()) * ScaleX(),
                             Y() + static_cast<double>(PatternHeight()) * ScaleY()));
}

// ----- TButtonSprite2 -----

TButtonSprite2::TButtonSprite2(TSprite* AParent) : TAnimatedSprite(AParent) {
  FLightSprite = MakeLightSprite(*this, AParent);
  WriteLightLevel(0.0f);
  FEnabled = true;
  FParameters = TKMTextButton{};
  FParameters.Scale = TPoint2{1.0f, 1.0f};
  FParameters.Centered = true;
  FParameters.ButtonExactSize = false;
  FParameters.ButtonWidth = 208;
  FParameters.ButtonScale = TPoint2{1.0f, 1.0f};
  FButtonShadow = false;
  FButtonTemplate = 1;
  FLightSprite->WriteZ(Z() + 1);
}

void TButtonSprite2::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  if (isDead()) return;
  if (FLightlevel > 0.0f) WriteLightLevel(FLightlevel - FLightFadeSpeed);
}

void TButtonSprite2::DoDraw() {
  if (isDead()) return;
  TSpriteEx::DoDraw();
  if (FLightSprite != nullptr && FLightSprite->Alpha() > 0) FLightSprite->DoDraw();

  // Looked up at each draw, so the button holds no font pointer of its own. Without a font or a
  // caption only the pictures appear.
  TAsphyreFont* font = FontList != nullptr ? FontList->Items(Text_Font_index) : nullptr;
  if (font == nullptr || FParameters.Text.empty()) return;
  font->SetScale(FParameters.Scale);
  // The anchor is the middle of the scaled picture plus the caption's offset, in whole units: a
  // picture 208 wide at x 100 with scale 1 and no offset gives 204.
  const TPoint2 anchor{
      static_cast<float>(RoundEven(ImageWidth() / 2.0 * ScaleX() + X() + FParameters.OffSet.x)),
      static_cast<float>(RoundEven(ImageHeight() / 2.0 * ScaleY() + Y() + FParameters.OffSet.y))};
  font->TextOut(anchor, FParameters.Text, FParameters.Leading, FEnabled ? Text_Color : Text_Color_grayscale, 1.0f,
                true);
  // The lit caption reaches full strength at 155; lights above that would ask for more than opaque.
  const float lit = std::min(1.0f, FLightlevel / 155.0f);
  // Drawn over the normal caption, so the colours blend as the light falls: level 77.5 gives
  // strength 0.5, level 200 gives 1.
  if (lit > 0.0f) font->TextOut(anchor, FParameters.Text, FParameters.Leading, Text_Color_lighted, lit, true);
}

void TButtonSprite2::Kill() {
  if (FLightSprite != nullptr) FLightSprite->Dead();
  FLightSprite = nullptr;
  Dead();
}

// Stem "Button_1", template 6, shadow and grey give "Button_1_208_shadow_gs.image".
std::string TButtonSprite2::PictureName(bool Grey) const {
  std::string name = FButtonImage;
  name += '_';
  name += std::to_string(ButtonTemplateWidth(FButtonTemplate));
  if (FButtonShadow) name += "_shadow";
  name += Grey ? "_gs.image" : ".image";
  return name;
}

void TButtonSprite2::WriteEnabled(bool Value) {
  FEnabled = Value;
  // The name is built from the current stem, template and shadow, so these have to be set before
  // the button is disabled.
  const std::string name = PictureName(!Value);
  WriteImageName(name);
  if (FLightSprite != nullptr) FLightSprite->WriteImageName(name);
  SetCollisioned(Value);
}

void TButtonSprite2::WriteParameters(const TKMTextButton& Value) {
  FParameters = Value;
  SetScaleX(Value.ButtonScale.x);
  SetScaleY(Value.ButtonScale.y);
  // Must be set before WriteButtonWidth, which reads it to choose between stretching the template
  // and keeping the scale written above.
  FButtonScaling = Value.ButtonExactSize;
  WriteButtonWidth(Value.ButtonWidth);
  // WriteButtonWidth returns early for width 0, so the rectangle is refreshed here for that case
  // too.
  UpdateCollisionParameters();
}

void TButtonSprite2::WriteButtonImage(std::string_view Stem) {
  // WriteButtonWidth and WriteButtonShadow pass FButtonImage itself, which leaves the stem as it
  // is and only rebuilds the picture name.
  FButtonImage.assign(Stem);
  // The stem write always shows the normal picture; WriteEnabled picks the grey one.
  const std::string name = PictureName(false);
  WriteImageName(name);
  if (FLightSprite != nullptr) FLightSprite->WriteImageName(name);
}

void TButtonSprite2::WriteButtonWidth(int32_t Value) {
  if (Value == 0) return;
  FButtonWidth = Value;
  // Searches from the widest down, so the first fit is the best one: for 200, template 6 (208) is
  // too wide and template 5 (184) is taken.
  for (int32_t t = ButtonTemplateCount; t >= 1; --t) {
    if (ButtonTemplateWidth(t) <= Value) {
      FButtonTemplate = t;
      break;
    }
  }
  const int32_t templateWidth = ButtonTemplateWidth(FButtonTemplate);
  if (FButtonScaling) {
    // Exact sizing stretches the template: 200 on template 5 gives x scale 200 / 184, about 1.087.
    // Otherwise the button takes the template's own width, 184.
    SetScaleX(static_cast<float>(Value) / static_cast<float>(templateWidth));
    FButtonWidth = Value;
  } else {
    FButtonWidth = templateWidth;
  }
  if (FLightSprite != nullptr) {
    FLightSprite->SetScaleX(ScaleX());
    FLightSprite->SetScaleY(ScaleY());
  }
  // The template may have changed, and with it the picture name. The picture has to be in place
  // before the collision rectangle, which reads its size.
  WriteButtonImage(FButtonImage);
  UpdateCollisionParameters();
}

void TButtonSprite2::WriteButtonShadow(bool Value) {
  FButtonShadow = Value;
  WriteButtonImage(FButtonImage);
}

void TButtonSprite2::WritePosition(TPoint2 Value) {
  FPosition = Value;
  SetPos(Value.x, Value.y);
  if (FLightSprite != nullptr) FLightSprite->SetPos(Value.x, Value.y);
}

void TButtonSprite2::WriteLightLevel(float Value) {
  FLightlevel = ClampLight(Value);
  if (FLightSprite != nullptr) FLightSprite->WriteAlpha(RoundEven(FLightlevel));
}

void TButtonSprite2::WriteGVisible(bool Value) {
  FGVisible = Value;
  SetVisible(Value);
  if (FLightSprite != nullptr) FLightSprite->SetVisible(Value);
}

void TButtonSprite2::UpdateCollisionParameters() {
  SetCollisioned(true);
  SetCollideMode(cmRect);
  SetCollidePos(TPoint2{X(), Y()});
  // The margins are not scaled: a 208 by 80 picture at the origin with scale 1 gives 15, 10, 193,
  // 62.
  SetCollideRect(RoundedRect(X() + 15.0, Y() + 10.0, X() + static_cast<double>(ImageWidth()) * ScaleX() - 15.0,
                             Y() + static_cast<double>(ImageHeight()) * ScaleY() - 18.0));
}

}  // namespace orvane
