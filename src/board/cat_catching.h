// Caught cats: a cat with enough birds of one colour on its sides releases what it carries, scores by its
// kind and plays its last scene (a speech bubble, the catching birds flying onto it, the flight off the
// top of the screen). The cell and the birds' cells are free at once; the scene holds no board state.
#pragma once
#include <array>
#include <cstdint>

#include "board/match_search.h"
#include "engine/coords.h"
#include "engine/sprites/animated_sprite.h"
#include "platform/graphics_types.h"

namespace orvane {

class TXParticleSystem;

// Seats of the catching birds 1..4 on the flying cat, relative to its top-left corner (the bird's centre).
inline constexpr std::array<TPoint2, 4> CatBirdSeats{{{13.0f, 5.0f}, {107.0f, 5.0f}, {26.0f, -20.0f}, {87.0f, -29.0f}}};

// A catching bird on its way to its seat and then carried off. Owns its feather burst.
class TKilledCatBirdSprite : public TAnimatedSprite {
 public:
  explicit TKilledCatBirdSprite(TSprite* AParent) : TAnimatedSprite(AParent) {}
  ~TKilledCatBirdSprite() override;
  void DoMove(float MoveCount) override;
  void DoDraw() override;
  void DoNotDraw() override;
  void KillFx();

  bool FBirdMoved = true;
  TPoint2 FBirdOffset;
  TPoint2 FBirdTarget;
  int32_t FBirdMoveAngle = 0;
  float FBirdSpeed = 0.2f;
  double FBirdPreviousDistance = 7777.0;
  TXParticleSystem* FFX = nullptr;

 private:
  void RenderFx();
};

// The caught cat's scene. Stages 2 birds gathering, 3 flying off, 4 waiting; then it frees itself with
// its bubble and birds. Owns the bubble (drawn by it) and the bird sprites.
class TKilledCatSprite : public TAnimatedSprite {
 public:
  explicit TKilledCatSprite(TSprite* AParent) : TAnimatedSprite(AParent) {}
  void DoMove(float MoveCount) override;
  // The cat, then the bubble.
  void DoDraw() override;
  // The flight to FTarget, carrying the seated birds.
  void StartFlyOff();

  int32_t FKind = 0;
  float FTimeCounter = 0.0f;
  int32_t FAnimStage = 2;
  int32_t pX = 0;
  int32_t pY = 0;
  TCoord2 FTarget;
  int32_t FMoveAngle = 0;
  double FPreviousDistance = 7777.0;
  float FSpeed = 0.0f;
  float FSpeedMax = 0.0f;
  int32_t FBirdsInMotionCount = 0;
  std::array<TKilledCatBirdSprite*, 4> FMatchedBirds{};
  TPoint2 FStartPos;
  TAnimatedSprite* FBubbleSprite = nullptr;
  uint8_t FBubbleIndex = 1;
};

// Catches the cats of one search in list order, then marks the path preview for recomputation.
void KillMatchedCats(const TMatchedCatsList& cats);
// Catches one cat; a cat that is no longer standing there (caught meanwhile, or still dropping in) is
// only followed by the task panel's refresh.
void KillMatchedCat(const TMatchedCat& m);
// Scores the cat and starts its scene at (X, Y).
TKilledCatSprite* CreateKilledCat(const TMatchedCat& m, int32_t code, TCoord2 target, float X, float Y);
// Marks the bubble, the birds (their feathers killed) and the scene dead; a scene already dead is left.
void FreeKilledCatBirds(TKilledCatSprite* sprite);
void KillAllKilledCats();
// Caught-cat scenes that have not ended.
[[nodiscard]] int32_t CountKilledCats();

}  // namespace orvane
