// Birds in motion: the walker that carries a dropped bird along its path cell by cell, and the sprites
// that replace a destroyed bird while it flies off, explodes or burns.
#pragma once
#include <cstdint>
#include <string>

#include "engine/coords.h"
#include "engine/sprites/animated_sprite.h"
#include "platform/graphics_types.h"

namespace orvane {

namespace platform {
class TArchive;
}
class TXParticleSystem;

enum TMoveDirection : uint8_t { md_None, md_Right, md_Left, md_Down, md_Up };

// The walking bird. Lives in the scene engine until 80 ticks after its arrival.
class TMovedBirdSprite : public TAnimatedSprite {
 public:
  explicit TMovedBirdSprite(TSprite* AParent) : TAnimatedSprite(AParent) {}
  void DoMove(float MoveCount) override;
  void DoDraw() override;

  int32_t pX = 0;
  int32_t pY = 0;
  TCoords2Array FMovePath;
  int32_t FKind = 0;
  bool FKilled = false;
  double FKilledCOunter = 8.0;
  int32_t FPathIndex = 1;
  int32_t FMovesCount = 0;
  TCoord2 FTarget;
  int32_t FMoveAngle = 0;
  float FSpeed = 0.0f;
  double FPreviousDistance = 77777.0;
  std::string FFxName;
  TMoveDirection FMoveDirection = md_None;

  [[nodiscard]] bool Killed() const { return FKilled; }
  // Direction, animation start and position of the step into FMovePath[FPathIndex].
  void UpdateDirection();
  // The trail point for the current direction, relative to the sprite's position.
  [[nodiscard]] TPoint2 TrailPoint() const;
  // FTarget, FMoveAngle and FPreviousDistance for the walk to FMovePath[FPathIndex].
  void AimAtPathCell();

 private:
  void Arrive();
};

enum TKilledBirdAnimKind : uint8_t { kbak_Match, kbak_Explode, kbak_BurnedByLightning, kbak_BurnedByLightningBounded };

// A destroyed bird's last animation. Owns its feather trail system, killed with it.
class TKilledBirdSprite : public TAnimatedSprite {
 public:
  explicit TKilledBirdSprite(TSprite* AParent) : TAnimatedSprite(AParent) {}
  ~TKilledBirdSprite() override;
  void DoMove(float MoveCount) override;
  void DoDraw() override;
  void DoNotDraw() override;

  int32_t FKind = 0;
  float FTimeCounter = 100.0f;
  float FMotionCounter = 0.0f;
  TKilledBirdAnimKind FAnimKind = kbak_Match;
  int32_t FAnimStage = 0;
  int32_t pX = 0;
  int32_t pY = 0;
  TPoint2 FStart;
  TPoint2 FMiddle;
  TPoint2 FTarget;
  int32_t FMoveAngle = 0;
  double FPreviousDistance = 77777.0;
  float FSpeed = 0.0f;
  float FSpeedMax = 0.01f;
  float FSpeed_k = 1.0f;
  TXParticleSystem* FFX = nullptr;

 private:
  void RenderTrail();
};

// The particle archives the walkers and destroyed birds read emitters from ("Data\Particles_1.dan",
// "Data\Particles_Loc.dan"); borrowed, nullptr for none.
void SetWalkerParticleArchives(const platform::TArchive* particles1, const platform::TArchive* particlesLoc);

// Counts the move (always), then starts a walk along `Path` (start cell first) for a bird of `Kind`.
// nullptr, and no walk, for a path of fewer than two cells or a start without a cell sprite.
TMovedBirdSprite* StartBirdMove(const TCoords2Array& Path, int32_t Kind);
// A destroyed bird of `Kind` that left cell (x, y); its picture's top-left corner at (Left, Top).
TKilledBirdSprite* LaunchKilledBird(int32_t Kind, int32_t x, int32_t y, TKilledBirdAnimKind AnimKind, TPoint2 Target,
                                    int32_t Z, float Left, float Top);
void FinishKilledBird(TKilledBirdSprite* sprite);
[[nodiscard]] int32_t CountMovingBirds();
void KillMovedBirds();
void KillKilledBirds();

// The trail's particle update speed of location 1..12 (0.01 outside).
[[nodiscard]] float TrailUpdateSpeed(int32_t location);

}  // namespace orvane
