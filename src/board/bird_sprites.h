// Birds on the board: the one bird sprite of every existing cell (visible while a bird, bound bird or
// crow stands there), the egg a new bird hatches from, the freeing of bound birds, the random choice of
// bird colours and the questions other board modules ask about birds.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/coords.h"
#include "engine/sprites/animated_sprite.h"
#include "platform/graphics_types.h"

namespace orvane {

class TLevelSprite;

// Offset of a bird picture's top-left corner from its cell's centre.
inline constexpr float BirdCellOffset = 65.0f;

// The egg of a bird that is still hatching. Stages: 0 none, 1 growing, 2 about to hatch, 3 whole and
// waiting, 4 cracked and waiting, 5 fading out over the hatched bird.
class TEggSprite : public TAnimatedSprite {
 public:
  explicit TEggSprite(TSprite* AParent) : TAnimatedSprite(AParent) {}
  TPoint2 FStartPos;
  int32_t FAnimStage = 0;
  float FEggAlpha = 0.0f;
  float FEggTimer = 0.0f;
  float FWhacked_Delay = 0.0f;  // ticks whole (stage 3)
  float FBroken_Delay = 0.0f;   // ticks cracked (stage 4)
  [[nodiscard]] int32_t AnimStage() const { return FAnimStage; }
};

// The bird sprite of one cell. Owns two companions in the scene engine, marked dead with it: the
// additive light sprite it draws itself and the egg sprite (drawn by the engine at bird Z - 2, and once
// more by the bird while the shell fades over it).
class TBirdSprite : public TAnimatedSprite {
 public:
  explicit TBirdSprite(TSprite* AParent) : TAnimatedSprite(AParent) {}
  void DoMove(float MoveCount) override;
  void DoDraw() override;

  // Frees a bound bird: it becomes a free bird of its colour, scores 30 and shows the unbinding effects.
  void UnBoundBird();
  // Places the bird over its cell's centre (plus the grow offset of a small bird).
  void UpdatePosition(const TLevelSprite* iLevelSprite);
  // Copies picture, position, scale and animation into the light sprite, which starts hidden.
  void InitLightSprite();

  int32_t pX = 0;
  int32_t pY = 0;
  float FLightLevel = 0.0f;
  TAnimatedSprite* FLightSprite = nullptr;
  TEggSprite* FEggSprite = nullptr;
  int32_t FKind = 0;
  bool FEgg = false;
  bool FBounded = false;
  bool FSmallBounded = false;
  int32_t FAnimStage = 0;  // small bound bird: 0 none, 1 growing to half size, 2 small, 3 growing to full
  TPoint2 FGrowOffset;

  [[nodiscard]] int32_t Kind() const { return FKind; }
  [[nodiscard]] bool Egg() const { return FEgg; }
  [[nodiscard]] bool Bounded() const { return FBounded; }
  [[nodiscard]] bool SmallBounded() const { return FSmallBounded; }
  // Sets the kind; a kind that is neither a colour 1..6 nor the crow 9 is refused (logged) and the
  // bird keeps its kind, so no other module ever meets a bird of another kind.
  bool WriteKind(int32_t kind);
};

// Sets the sprite's pattern, held inside its animation run (a random phase may start one before it).
void SetPatternInRun(TAnimatedSprite& sprite, float position);

// The bird sprite of existing cell (x, y) from the level's object code; the cell sprite must exist.
TBirdSprite* CreateBirdSprite(int32_t x, int32_t y);
// Egg stage 2: the egg shows whole, cracks after its whacked delay, then its broken delay, then hatches.
void StartEggHatch(TBirdSprite* bird);
// A colour 1..6 by the level's weights; uniform when every weight is 0.
[[nodiscard]] int32_t RandomBirdKind();
// A weighted colour that differs from the four neighbours' codes (and their bound colours).
[[nodiscard]] int32_t RandomKindForCell(TCoord2 cell);

// Queries over cells 1..16, x outer, y inner.
[[nodiscard]] bool IsBirdAt(int32_t x, int32_t y);
[[nodiscard]] int32_t CountBoundedBirds();
[[nodiscard]] int32_t CountCrows();
// Visible birds that are not crows, eggs or small, not on `dragged`, of a kind other than `kind`
// (every such bird for -1). Bound birds count.
[[nodiscard]] std::vector<TCoord2> GetBirdCellsExceptKind(int32_t kind, TCoord2 dragged = TCoord2{-1, -1});
// Neighbours (up, right, down, left) whose bird sprite has Bounded == `bounded` and is visible or
// has an egg sprite whose visibility equals `eggVisible`.
[[nodiscard]] int32_t CountBoundNeighbours(TCoord2 cell, bool bounded, bool eggVisible);
// The ring search for the nearest visible, hatched, full-size bird of `kind`; (-1, -1) when none.
[[nodiscard]] TCoord2 FindNearestBirdOfKind(TCoord2 cell, int32_t kind);
[[nodiscard]] TCoord2 FindNearestBirdOfKindExcept(TCoord2 cell, int32_t kind, const std::vector<TCoord2>& except);

// Marks every bird sprite with its light and egg sprites dead and empties BirdSprites.
void ClearBirds();

// Picture names.
[[nodiscard]] std::string BirdBoundedImage(int32_t kind);

}  // namespace orvane
