// The sprite tree: every visible object (and every sound channel) is a node of a tree rooted in a
// sprite engine, moved, collided and drawn in Z order by passes over that tree.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics_types.h"

namespace orvane {

namespace platform {
class TImage;
}

class TSpriteEngine;

enum TCollideMode : uint8_t { cmCircle, cmRect, cmQuadrangle, cmPolygon };

// A node of the sprite tree.
//
// Ownership: a sprite created with a parent belongs to that parent from its constructor on; the parent
// (in the end the engine) frees it. Game code creates sprites with CreateSprite<T>(parent, ...) and keeps
// plain pointers. It never deletes a sprite: it calls Dead(), and the engine's Purge() after the next
// draw pass frees it together with its whole subtree. Until that purge a dead sprite stays fully valid:
// every accessor may be called, it is still drawn, only the move pass and the collision tests skip it.
// A sprite made without parent belongs to whoever made it (for example a std::unique_ptr).
//
// Passes walk children by index and take the child count once, so handlers may create sprites (they
// join the next pass) and mark sprites dead at any time. Clear() and destruction free at once and must
// not run on a subtree that a pass is walking.
class TSprite {
 public:
  // Joins `AParent` (nullptr: a free-standing root), at (200, 200), 64 x 64, visible, moved, Z reading 0
  // but placed in the parent's draw order as a Z of 1: after every sibling whose Z is at most 1.
  explicit TSprite(TSprite* AParent);
  // Frees the children (last created first), then leaves the parent, the engine's count and its dead list.
  virtual ~TSprite();
  TSprite(const TSprite&) = delete;
  TSprite& operator=(const TSprite&) = delete;

  // --- Passes -------------------------------------------------------------------------------------
  // The move pass of this subtree: nothing when Moved() is false; otherwise DoMove, then every child not
  // marked dead that existed when the pass reached this sprite, in creation order. An exception leaving
  // a child's subtree is logged and swallowed; one from this sprite's own DoMove is not.
  void Move(float MoveCount);
  // As Move, but of the direct children only those of class T (or derived from it) are moved.
  template <class T>
  void MoveOnly(float MoveCount);
  // The draw pass of this subtree: an invisible sprite runs DoInvisibleDraw and hides its children;
  // otherwise DoDraw when inside the engine's visible window (DoNotDraw when outside), then every child
  // in Z order that is not ManualRender.
  virtual void Draw();
  // Marks the sprite for the engine's next purge (once; nothing without an engine). The sprite is still
  // drawn in this frame and stays valid until the purge.
  void Dead();
  // Tests this sprite against `Other` with THIS sprite's collide mode; on a hit runs this DoCollision(Other)
  // and then Other's DoCollision(this). Nothing unless both are Collisioned and neither is dead.
  void Collision(TSprite* Other);
  // Tests this sprite against every direct child of its engine (itself included when it is one).
  void Collision();
  // Frees every child at once, the last created first.
  void Clear();

  // --- Hooks for game classes ------------------------------------------------------------------------
  // Drawing of this sprite alone; the base draws the current pattern at its position, unscaled, in white.
  virtual void DoDraw();
  // Runs every draw pass while the sprite is invisible.
  virtual void DoInvisibleDraw() {}
  // Runs every draw pass while the sprite is visible but outside the visible window.
  virtual void DoNotDraw() {}
  // One step of this sprite's own motion; MoveCount is 1.0 per 60 Hz process step.
  virtual void DoMove(float MoveCount) { (void)MoveCount; }
  // A collision with `Sprite` was found (may be this sprite itself; see Collision()).
  virtual void DoCollision(TSprite* Sprite) { (void)Sprite; }

  // --- Tree ----------------------------------------------------------------------------------------
  [[nodiscard]] TSpriteEngine* Engine() const { return FEngine; }
  [[nodiscard]] TSprite* Parent() const { return FParent; }
  [[nodiscard]] bool isDead() const { return FDeaded; }
  // Number of direct children.
  [[nodiscard]] int32_t Count() const { return static_cast<int32_t>(FList.size()); }
  // Child `Index` in creation order; nullptr (logged) when out of range.
  [[nodiscard]] TSprite* Items(int32_t Index) const;
  // Children in drawing order (read-only view; valid until the tree changes).
  [[nodiscard]] const std::vector<TSprite*>& DrawList() const { return FDrawList; }

  // --- Position and order ----------------------------------------------------------------------------
  [[nodiscard]] float X() const { return FX; }
  [[nodiscard]] float Y() const { return FY; }
  [[nodiscard]] int32_t Z() const { return FZ; }
  void WriteX(float Value) { FX = Value; }
  void WriteY(float Value) { FY = Value; }
  // Re-orders the sprite among its siblings: after every sibling of equal Z (nothing when unchanged).
  void WriteZ(int32_t Value);
  // Stores the fields directly, Z without re-ordering.
  void SetPos(float AX, float AY);
  void SetPos(float AX, float AY, int32_t AZ);
  // Per-sprite offset added to the position when drawn.
  [[nodiscard]] float WorldX() const { return FWorldX; }
  [[nodiscard]] float WorldY() const { return FWorldY; }
  void SetWorldX(float Value) { FWorldX = Value; }
  void SetWorldY(float Value) { FWorldY = Value; }
  // Logical size; read only by the visible-window test.
  [[nodiscard]] int32_t Width() const { return FWidth; }
  [[nodiscard]] int32_t Height() const { return FHeight; }
  void SetWidth(int32_t Value) { FWidth = Value; }
  void SetHeight(int32_t Value) { FHeight = Value; }

  // --- State -----------------------------------------------------------------------------------------
  [[nodiscard]] const std::string& Name() const { return FName; }
  void WriteName(std::string_view Value) { FName.assign(Value); }
  [[nodiscard]] bool Visible() const { return FVisible; }
  void SetVisible(bool Value) { FVisible = Value; }
  // When set, the parent's draw pass skips this sprite; its owner draws it itself.
  [[nodiscard]] bool ManualRender() const { return FManualRender; }
  void SetManualRender(bool Value) { FManualRender = Value; }
  // When false, neither this sprite nor its subtree moves.
  [[nodiscard]] bool Moved() const { return FMoved; }
  void SetMoved(bool Value) { FMoved = Value; }
  [[nodiscard]] TBlendingEffect Effect() const { return FEffect; }
  void SetEffect(TBlendingEffect Value) { FEffect = Value; }
  [[nodiscard]] int32_t Tag() const { return FTag; }
  void SetTag(int32_t Value) { FTag = Value; }

  // --- Picture ---------------------------------------------------------------------------------------
  // The picture name; writing a name that differs (ignoring ASCII case) looks it up in the engine's
  // picture list. A name that matches nothing leaves Image() nullptr: the sprite then draws nothing.
  [[nodiscard]] const std::string& ImageName() const { return FImageName; }
  void WriteImageName(std::string_view Value);
  // The resolved picture, owned by the picture list (valid while the list lives); nullptr when none.
  [[nodiscard]] platform::TImage* Image() const { return FImage; }
  void SetImage(platform::TImage* Value) { FImage = Value; }
  [[nodiscard]] int32_t PatternIndex() const { return FPatternIndex; }
  void WritePatternIndex(int32_t Value) { FPatternIndex = Value; }
  [[nodiscard]] int32_t ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int32_t Value) { FImageIndex = Value; }
  // Pattern size of the picture; 0 without a picture (the missing name is logged once).
  [[nodiscard]] int32_t ImageWidth() const;
  [[nodiscard]] int32_t ImageHeight() const;
  // The same, and the number of patterns; 0 without a picture.
  [[nodiscard]] int32_t PatternWidth() const;
  [[nodiscard]] int32_t PatternHeight() const;
  [[nodiscard]] int32_t PatternCount() const;

  // --- Collision shape -------------------------------------------------------------------------------
  // Only sprites with Collisioned set take part in collision tests (false at creation).
  [[nodiscard]] bool Collisioned() const { return FCollisioned; }
  void SetCollisioned(bool Value) { FCollisioned = Value; }
  [[nodiscard]] TCollideMode CollideMode() const { return FCollideMode; }
  void SetCollideMode(TCollideMode Value) { FCollideMode = Value; }
  [[nodiscard]] TPoint2 CollidePos() const { return FCollidePos; }
  void SetCollidePos(TPoint2 Value) { FCollidePos = Value; }
  [[nodiscard]] int32_t CollideRadius() const { return FCollideRadius; }
  void SetCollideRadius(int32_t Value) { FCollideRadius = Value; }
  [[nodiscard]] const TRect& CollideRect() const { return FCollideRect; }
  void SetCollideRect(const TRect& Value) { FCollideRect = Value; }
  [[nodiscard]] const TPoint4& CollideQuadrangle() const { return FCollideQuadrangle; }
  void SetCollideQuadrangle(const TPoint4& Value) { FCollideQuadrangle = Value; }
  [[nodiscard]] const TAsphyrePolygon& CollidePolygon() const { return FCollidePolygon; }
  void SetCollidePolygon(const TAsphyrePolygon& Value) { FCollidePolygon = Value; }

 protected:
  // Extra draw offset in design units; only the coloured kinds set it, the visible-window test reads it.
  float FOffsetX = 0.0f;
  float FOffsetY = 0.0f;

 private:
  friend class TSpriteEngine;
  void InsertByZ();
  void RemoveFromDrawList();
  [[nodiscard]] bool InsideVisibleWindow() const;
  void MoveChild(TSprite* Child, float MoveCount);

  bool FManualRender = false;
  TSpriteEngine* FEngine = nullptr;
  TSprite* FParent = nullptr;
  std::vector<TSprite*> FList;      // children in creation order
  std::vector<TSprite*> FDrawList;  // the same children in drawing order
  bool FDeaded = false;
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  std::string FName;
  float FX = 0.0f;
  float FY = 0.0f;
  int32_t FZ = 0;
  float FWorldX = 0.0f;
  float FWorldY = 0.0f;
  bool FVisible = false;
  TBlendingEffect FEffect = beNormal;
  bool FCollisioned = false;
  std::string FImageName;
  int32_t FPatternIndex = 0;
  int32_t FImageIndex = 0;
  bool FMoved = false;
  TPoint2 FCollidePos;
  int32_t FCollideRadius = 0;
  TRect FCollideRect;
  int32_t FTag = 0;
  TPoint4 FCollideQuadrangle{};
  TAsphyrePolygon FCollidePolygon;
  TCollideMode FCollideMode = cmCircle;
  platform::TImage* FImage = nullptr;
  bool FZSet = false;
};

// Creates a sprite of kind T under `AParent`, which owns it from then on; see TSprite for its lifetime.
template <class T, class... TArgs>
T* CreateSprite(TSprite* AParent, TArgs&&... Args) {
  return new T(AParent, static_cast<TArgs&&>(Args)...);
}

template <class T>
void TSprite::MoveOnly(float MoveCount) {
  if (!FMoved) return;
  DoMove(MoveCount);
  const size_t count = FList.size();
  for (size_t i = 0; i < count && i < FList.size(); ++i) {
    TSprite* child = FList[i];
    if (!child->FDeaded && dynamic_cast<T*>(child) != nullptr) MoveChild(child, MoveCount);
  }
}

}  // namespace orvane
