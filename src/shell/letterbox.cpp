/*
 * Keeps four stretched black pixels over the parts of the window outside the design area.
 * SetBlackBars records the requested layout first and applies it only when the bars exist and the
 * scale is positive, so a layout set too early is replayed by CreateBlackRectangle. The Last
 * values therefore hold the last accepted request, which is not necessarily what is on screen.
 */
#include "shell/letterbox.h"

#include "engine/screen_scale.h"
#include "engine/sprites/sprite_engine.h"
#include "shell/screen_mode.h"

namespace orvane {

TBlackRectangle* BlackBars = nullptr;

namespace {
uint8_t LastMode = 0;
float LastSize = 0.0f;
int32_t LastW = 0;
int32_t LastH = 0;

TAnimatedSprite* MakeBar(TSprite* parent) {
  auto* bar = CreateSprite<TAnimatedSprite>(parent);
  bar->WriteImageName("blackpixel.image");
  // Manual render goes with TBlackRectangle::DoDraw, which draws the bars itself; a bar stays
  // hidden until SetBlackBars shows it.
  bar->SetManualRender(true);
  bar->SetVisible(false);
  bar->SetPos(0.0f, 0.0f);
  return bar;
}
}  // namespace

TBlackRectangle::TBlackRectangle(TSprite* AParent) : TAnimatedSprite(AParent) {
  FLeft = MakeBar(this);
  FRight = MakeBar(this);
  FTop = MakeBar(this);
  FBottom = MakeBar(this);
}

void TBlackRectangle::DoDraw() {
  for (TAnimatedSprite* bar : {FLeft, FRight, FTop, FBottom})
    if (bar != nullptr && bar->Visible()) bar->DoDraw();
}

void CreateBlackRectangle() {
  if (BlackBars != nullptr || SceneEngine == nullptr) return;
  BlackBars = CreateSprite<TBlackRectangle>(SceneEngine);
  BlackBars->SetVisible(true);
  BlackBars->SetPos(0.0f, 0.0f);
  BlackBars->WriteZ(6000);
  // The rectangle itself has no picture; its size only keeps it inside the culling test.
  BlackBars->SetWidth(1);
  BlackBars->SetHeight(1);
  SetBlackBars(LastMode, LastSize, LastW, LastH);
}

void SetBlackBars(uint8_t Mode, float Size, int32_t W, int32_t H) {
  // A refused mode returns before the Last values change, so a later replay still uses the last
  // accepted layout.
  if (Mode > 2) return;
  LastMode = Mode;
  LastSize = Size;
  LastW = W;
  LastH = H;
  if (BlackBars == nullptr) return;
  const float sx = ScreenScale.x;
  const float sy = ScreenScale.y;
  // Written as a negated comparison so that a NaN scale is refused along with zero and negative
  // ones before the divisions.
  if (!(sx > 0.0f) || !(sy > 0.0f)) return;
  const float visibleW = static_cast<float>(W) / sx;
  const float visibleH = static_cast<float>(H) / sy;
  TAnimatedSprite* left = BlackBars->FLeft;
  TAnimatedSprite* right = BlackBars->FRight;
  TAnimatedSprite* top = BlackBars->FTop;
  TAnimatedSprite* bottom = BlackBars->FBottom;
  switch (Mode) {
    case 1:
      left->SetVisible(true);
      right->SetVisible(true);
      top->SetVisible(false);
      bottom->SetVisible(false);
      left->SetScaleX(Size);
      left->SetScaleY(visibleH + 2.0f);
      left->SetPos(0.0f, 0.0f);
      right->SetScaleX(Size);
      right->SetScaleY(visibleH);
      // At scale 1 with W 2400 and Size -240 the bar sits at x = 2160, the window's right bound,
      // and its negative width reaches back to 1920.
      right->SetPos(Size + visibleW, 0.0f);
      break;
    case 2:
      left->SetVisible(false);
      right->SetVisible(false);
      top->SetVisible(true);
      bottom->SetVisible(true);
      top->SetScaleX(visibleW);
      top->SetScaleY(Size);
      top->SetPos(ScreenOffset.x, 0.0f);
      bottom->SetScaleX(visibleW);
      bottom->SetScaleY(Size);
      bottom->SetPos(ScreenOffset.x, Size + visibleH);
      break;
    default:
      left->SetVisible(false);
      right->SetVisible(false);
      top->SetVisible(false);
      bottom->SetVisible(false);
      break;
  }
}

void SetBlackBars(uint8_t Mode, float Size) { SetBlackBars(Mode, Size, DisplaySize.x, DisplaySize.y); }

uint8_t LastBlackBarsMode() { return LastMode; }

void ResetLetterbox() {
  BlackBars = nullptr;
  LastMode = 0;
  LastSize = 0.0f;
  LastW = 0;
  LastH = 0;
}

}  // namespace orvane
