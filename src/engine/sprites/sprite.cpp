// The sprite tree: creation order, Z insertion, the move, draw and collision passes and safe freeing.
#include "engine/sprites/sprite.h"

#include <cmath>
#include <exception>
#include <string>

#include "engine/image_draw.h"
#include "engine/numbers.h"
#include "engine/quads.h"
#include "engine/screen_scale.h"
#include "engine/sprites/sprite_engine.h"
#include "platform/diagnostics.h"
#include "platform/image_list.h"

namespace orvane {

namespace {

// A reader that asks for the size of a sprite's missing picture gets 0; the name is reported once per
// run, so a broken data entry shows in the log without flooding it every tick.
void ReportMissingPicture(const std::string& imageName) {
  static std::vector<std::string> reported;
  for (const std::string& name : reported) {
    if (SameTextCI(name, imageName)) return;
  }
  reported.push_back(imageName);
  platform::ReportLine("Sprite picture missing: \"" + imageName + "\"");
}

void EraseFromBack(std::vector<TSprite*>& list, TSprite* sprite) {
  for (size_t i = list.size(); i-- > 0;) {
    if (list[i] == sprite) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

}  // namespace

TSprite::TSprite(TSprite* AParent) {
  FParent = AParent;
  if (AParent != nullptr) {
    AParent->FList.push_back(this);
    auto* engine = dynamic_cast<TSpriteEngine*>(AParent);
    FEngine = engine != nullptr ? engine : AParent->FEngine;
    if (FEngine != nullptr) ++FEngine->FAllCount;
  }
  FX = 200.0f;
  FY = 200.0f;
  // Placed as a Z of 1 while Z reads 0 afterwards: later sprites with the default Z draw above earlier
  // ones of Z 0 or 1, and a later WriteZ(0) leaves the sprite where it is. Scenes rely on both.
  FZ = 0;
  WriteZ(1);
  FWidth = 64;
  FHeight = 64;
  FName.clear();
  FZ = 0;
  FPatternIndex = 0;
  FMoved = true;
  FEffect = beNormal;
  FVisible = true;
  FTag = 0;
}

TSprite::~TSprite() {
  Clear();
  if (FParent != nullptr) {
    if (FEngine != nullptr) {
      --FEngine->FAllCount;
      if (FDeaded) EraseFromBack(FEngine->FDeadList, this);
    }
    EraseFromBack(FParent->FList, this);
    if (FZSet) EraseFromBack(FParent->FDrawList, this);
  }
}

void TSprite::Clear() {
  while (!FList.empty()) delete FList.back();
}

TSprite* TSprite::Items(int32_t Index) const {
  if (Index < 0 || Index >= Count()) {
    platform::ReportLine("Index of the list exceeds the range. (" + std::to_string(Index) + ")");
    return nullptr;
  }
  return FList[static_cast<size_t>(Index)];
}

void TSprite::WriteZ(int32_t Value) {
  if (Value == FZ) return;
  FZ = Value;
  if (FParent == nullptr) return;
  if (FZSet) RemoveFromDrawList();
  InsertByZ();
  FZSet = true;
}

// A binary search over the siblings' current Z values. The list is not necessarily sorted by them (see
// the constructor), and the place found is what the scenes were built on, so this must stay a binary
// search and never become a sort.
void TSprite::InsertByZ() {
  std::vector<TSprite*>& list = FParent->FDrawList;
  int32_t lo = 0;
  int32_t hi = static_cast<int32_t>(list.size()) - 1;
  while (hi >= lo) {
    const int32_t mid = (lo + hi) / 2;
    if (list[static_cast<size_t>(mid)]->FZ > FZ) {
      hi = mid - 1;
    } else {
      lo = mid + 1;
    }
  }
  list.insert(list.begin() + lo, this);
}

void TSprite::RemoveFromDrawList() { EraseFromBack(FParent->FDrawList, this); }

void TSprite::SetPos(float AX, float AY) {
  FX = AX;
  FY = AY;
}

void TSprite::SetPos(float AX, float AY, int32_t AZ) {
  FX = AX;
  FY = AY;
  FZ = AZ;
}

void TSprite::WriteImageName(std::string_view Value) {
  if (SameTextCI(Value, FImageName)) return;
  FImageName.assign(Value);
  if (FEngine == nullptr) return;
  platform::TImageList* images = FEngine->Images();
  FImage = images != nullptr ? images->Find(FImageName) : nullptr;
}

int32_t TSprite::ImageWidth() const {
  if (FImage == nullptr) {
    ReportMissingPicture(FImageName);
    return 0;
  }
  return FImage->PatternWidth();
}

int32_t TSprite::ImageHeight() const {
  if (FImage == nullptr) {
    ReportMissingPicture(FImageName);
    return 0;
  }
  return FImage->PatternHeight();
}

int32_t TSprite::PatternWidth() const { return FImage != nullptr ? FImage->PatternWidth() : 0; }
int32_t TSprite::PatternHeight() const { return FImage != nullptr ? FImage->PatternHeight() : 0; }
int32_t TSprite::PatternCount() const { return FImage != nullptr ? FImage->PatternCount() : 0; }

void TSprite::Dead() {
  if (FEngine == nullptr || FDeaded) return;
  FDeaded = true;
  FEngine->FDeadList.push_back(this);
}

void TSprite::MoveChild(TSprite* Child, float MoveCount) {
  try {
    Child->Move(MoveCount);
  } catch (const std::exception& e) {
    platform::ReportLine(std::string("Sprite move failed: ") + e.what());
  } catch (...) {
    platform::ReportLine("Sprite move failed");
  }
}

void TSprite::Move(float MoveCount) {
  if (!FMoved) return;
  DoMove(MoveCount);
  // The count is taken once: children created by a handler join the next pass.
  const size_t count = FList.size();
  for (size_t i = 0; i < count && i < FList.size(); ++i) {
    TSprite* child = FList[i];
    if (!child->FDeaded) MoveChild(child, MoveCount);
  }
}

// The coarse window test: the logical size, not the picture's, with the left and top margins only on
// those two sides. A screen scale or zoom of 0 or below (before the window's first scale computation)
// counts as outside, so nothing is drawn.
bool TSprite::InsideVisibleWindow() const {
  const TSpriteEngine& e = *FEngine;
  const double sx = ScreenScale.x;
  const double sy = ScreenScale.y;
  const double zoom = e.FZoom;
  if (!(sx > 0.0) || !(sy > 0.0) || !(zoom > 0.0)) return false;
  const double x = FX;
  const double y = FY;
  const double wx = e.FViewX;
  const double wy = e.FViewY;
  return x > e.FVisibleLeft + wx - 2.0 * FWidth / zoom / sx - FOffsetX &&
         y > e.FVisibleTop + wy - 2.0 * FHeight / zoom / sy - FOffsetY &&
         x < wx + e.FVisibleWidth / zoom / sx - FOffsetX && y < wy + e.FVisibleHeight / zoom / sy - FOffsetY;
}

void TSprite::Draw() {
  if (!FVisible) {
    DoInvisibleDraw();
    return;
  }
  if (FEngine != nullptr) {
    if (InsideVisibleWindow()) {
      DoDraw();
      ++FEngine->FDrawCount;
    } else {
      DoNotDraw();
    }
  }
  // The count is taken once; a WriteZ during a draw may re-order the list, which only shifts who is drawn.
  const size_t count = FDrawList.size();
  for (size_t i = 0; i < count && i < FDrawList.size(); ++i) {
    TSprite* child = FDrawList[i];
    if (!child->FManualRender) child->Draw();
  }
}

void TSprite::DoDraw() {
  if (!FVisible || FImage == nullptr || FEngine == nullptr || FEngine->Canvas() == nullptr) return;
  const float x = FX + FWorldX - static_cast<float>(std::trunc(static_cast<double>(FEngine->ViewX())));
  const float y = FY + FWorldY - static_cast<float>(std::trunc(static_cast<double>(FEngine->ViewY())));
  DrawImageAt(FEngine->Canvas(), FImage, FPatternIndex, x, y, cColor4(0xFFFFFFFFu), FEffect);
}

void TSprite::Collision(TSprite* Other) {
  if (Other == nullptr || !FCollisioned || !Other->FCollisioned || FDeaded || Other->FDeaded) return;
  bool hit = false;
  switch (FCollideMode) {
    case cmCircle: {
      const double dx = static_cast<double>(FCollidePos.x) - Other->FCollidePos.x;
      const double dy = static_cast<double>(FCollidePos.y) - Other->FCollidePos.y;
      const double radii = static_cast<double>(FCollideRadius) + Other->FCollideRadius;
      hit = std::sqrt(dx * dx + dy * dy) < radii;
      break;
    }
    case cmRect: {
      const TRect& a = FCollideRect;
      const TRect& b = Other->FCollideRect;
      hit = a.Left < b.Right && a.Right > b.Left && a.Top < b.Bottom && a.Bottom > b.Top;
      break;
    }
    case cmQuadrangle:
      hit = QuadsIntersect(FCollideQuadrangle, Other->FCollideQuadrangle);
      break;
    case cmPolygon:
      hit = PolygonsIntersect(FCollidePolygon, Other->FCollidePolygon);
      break;
  }
  if (!hit) return;
  DoCollision(Other);
  Other->DoCollision(this);
}

void TSprite::Collision() {
  if (FEngine == nullptr || FDeaded || !FCollisioned) return;
  const std::vector<TSprite*>& children = FEngine->FList;
  const size_t count = children.size();
  for (size_t i = 0; i < count && i < children.size(); ++i) Collision(children[i]);
}

}  // namespace orvane
