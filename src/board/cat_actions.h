// What the cats do at the end of a turn: the walking cat steps onto a free neighbour, the jumping cat
// leaps to a distant free cell every second turn. The move is played by a walker or jumper sprite while
// the cat sprites of both cells are hidden; on arrival the target cell's cat sprite takes the cat over.
#pragma once
#include <cstdint>
#include <string>

#include "board/walkers.h"
#include "engine/coords.h"
#include "engine/shared_routines.h"
#include "engine/sprites/animated_sprite.h"
#include "platform/graphics_types.h"
#include "shell/level_data.h"

namespace orvane {

class TCatSprite;
class TXParticleSystem;

// The walking cat. Lives in the scene engine until its arrival.
class TMovedCatSprite : public TAnimatedSprite {
 public:
  explicit TMovedCatSprite(TSprite* AParent) : TAnimatedSprite(AParent) {}
  void DoMove(float MoveCount) override;
  void DoDraw() override;

  int32_t pX = 0;
  int32_t pY = 0;
  TCoords2Array FMovePath;
  TCatMusicEvent_data FMusic_event;
  std::string FEvent_name;
  int32_t FEvent_value = 0;
  int32_t FKind = 24;
  int32_t FPathIndex = 1;
  int32_t FMovesCount = 0;
  TCoord2 FTarget;
  int32_t FMoveAngle = 0;
  float FSpeed = 1.0f;
  double FPreviousDistance = 77777.0;
  std::string FFxName;
  TMoveDirection FMoveDirection = md_None;

  // The last cell of the path, where the cat ends up.
  [[nodiscard]] TCoord2 TargetCell() const;
  // Direction, picture, target point and trail of the step into FMovePath[FPathIndex].
  void StartStep();

 private:
  void Arrive();

  TMovingPieceRegistration FRegistration{this};
};

// The jumping cat. Stages 1 set-up, 2 crouch, 3 flight, 4 landing; then it waits hidden for its trail to
// fade and ends itself. Owns the trail system.
class TJumpingCatSprite : public TAnimatedSprite {
 public:
  explicit TJumpingCatSprite(TSprite* AParent) : TAnimatedSprite(AParent) {}
  ~TJumpingCatSprite() override;
  void DoMove(float MoveCount) override;
  // The trail, then the cat rotated about its picture's centre (its position stays the top-left).
  void DoDraw() override;
  void DoInvisibleDraw() override;

  TCoord2 A;
  TCoord2 B;
  TCatMusicEvent_data FMusic_event;
  bool FDoKill = false;
  int32_t FAnimStage = 1;
  float FTimeCounter = 0.0f;
  TPoint2 FStart;
  TPoint2 FCenter;
  TPoint2 FTarget;
  std::string FEvent_name;
  int32_t FEvent_value = 0;
  int32_t FKind = 25;
  float FSpeed = 0.0f;
  TXParticleSystem* FFx = nullptr;

  // Kills the trail and forgets it.
  void KillFx();

 private:
  void RenderTrail();
  void Land();

  TMovingPieceRegistration FRegistration{this};
};

// Runs CatAct for every cat sprite of the scene engine, in its child order; walkers and jumpers made
// meanwhile are not visited.
void AllCatsAct();
// The turn action of one standing cat (nothing while hidden or still dropping in).
void CatAct(TCatSprite& cat);
// Starts a walk along `path` (start cell first); nullptr for a path of fewer than two cells or a start
// cell without cell sprite (the walking sound restarts either way).
TMovedCatSprite* StartCatMove(const TCoords2Array& path, int32_t kind);
TJumpingCatSprite* StartCatJump(TCoord2 a, TCoord2 b, int32_t kind);
// Cells a jumping cat may land on, x outer, y inner (cleared first).
void GetCatJumpCells(TArrayOfCoord2& cells);

// Walkers and jumpers in the air (dead ones are not counted).
[[nodiscard]] int32_t CountMovingCats();
[[nodiscard]] int32_t CountMovingCatsCarrying(const std::string& name, int32_t value);
// The cell is the end of a walking cat or the target of a jumping cat (only while visible when asked so).
[[nodiscard]] bool IsTargetedByCat(TCoord2 cell, bool jumperOnlyWhileVisible);

void KillAllMovedCats();
void KillAllJumpingCats();

}  // namespace orvane
