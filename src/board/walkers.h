// Pieces in motion: the walk that carries a dropped bird, key or bonus along its path cell by cell (and the
// single steps the walking cat shares), and the sprites that replace a destroyed bird while it flies off,
// explodes or burns.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/coords.h"
#include "engine/sprites/animated_sprite.h"
#include "platform/graphics_types.h"

namespace orvane {

namespace platform {
class TArchive;
}
class TLevelSprite;
class TXParticleSystem;

enum TMoveDirection : uint8_t { md_None, md_Right, md_Left, md_Down, md_Up };

// --- The walk along a found path ----------------------------------------------------------------------------
// The bird, the key and the bonus walk alike; the cat's walk shares the single steps.

// The heading from one point to another in 1/256 of a turn, to the nearest step.
[[nodiscard]] int32_t HeadingSteps(double fromX, double fromY, double toX, double toY);
// The direction of the step from `from` to `to`: x is tested before y and a later match wins; a step that
// changes neither keeps `current`.
[[nodiscard]] TMoveDirection StepDirection(TCoord2 from, TCoord2 to, TMoveDirection current);
// Where a walker heading `direction` from (x, y) leaves its trail; (x, y) itself for md_None.
[[nodiscard]] TPoint2 TrailPointFor(TMoveDirection direction, float x, float y);

// Which code names a river's trail: the level map's or the cell sprite's (the two differ where no cell
// sprite stands: the map's code against 0).
enum TTrailCode : uint8_t { tc_MapCode, tc_CellKind };
// The trail burst of a walk over `cell`: the location's walk effect, on a river with the cell's code.
[[nodiscard]] std::string WalkTrailName(TCoord2 cell, TTrailCode code);
// A one-shot trail burst through BoardHooks; nothing for an empty name.
void LaunchWalkTrail(const std::string& name, TPoint2 pos, int32_t z);
// One step of a straight walk: animation speed by `speed`, `speed` pixels along `angle`. True once the
// distance to `target` stopped falling; the sprite then stands exactly on it (reached, never overshot).
bool StepTowardsWaypoint(TAnimatedSprite& sprite, TCoord2 target, int32_t angle, float speed,
                         double& previousDistance);
// A walk's start counts the move (always); the start cell's sprite, nullptr when no walk can start (a path
// of fewer than two cells, no scene, no cell sprite).
[[nodiscard]] const TLevelSprite* CountMoveAndFindStartCell(const TCoords2Array& Path);

// --- Pieces in motion ---------------------------------------------------------------------------------------
// The walkers of birds, keys and bonuses and the walking and jumping cats keep a registration for as long
// as they live (dead or not, until the engine frees them), so that the questions asked for every cell of
// the board (is it the end of a walk?) look at these few sprites and not at every sprite of the scene.
class TMovingPieceRegistration {
 public:
  explicit TMovingPieceRegistration(TSprite* Piece);
  ~TMovingPieceRegistration();
  TMovingPieceRegistration(const TMovingPieceRegistration&) = delete;
  TMovingPieceRegistration& operator=(const TMovingPieceRegistration&) = delete;

 private:
  TSprite* FPiece;
};
// The registered pieces, oldest first.
[[nodiscard]] const std::vector<TSprite*>& MovingPieces();
// `action` for every registered piece of class T, dead ones included.
template <class T, class F>
void ForEachMovingPiece(F&& action) {
  const std::vector<TSprite*>& pieces = MovingPieces();
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (auto* piece = dynamic_cast<T*>(pieces[i])) action(*piece);
  }
}

// What really tells the walking pieces apart in the walk itself.
struct TWalkStyle {
  TTrailCode TrailCode = tc_MapCode;
  // A reached cell that floats takes this animation offset: a bird or a bonus presses it down (0, 5); a key
  // is light and touches only the x, which nothing reads, so the cell does not sink.
  TPoint2 SinkOffset{0.0f, 5.0f};
};

// A piece carried along its path cell by cell. Lingers, invisible, after its arrival until the piece's own
// counter runs out. The piece says where on a cell it stands, whose Z it takes, what its arrival does.
class TWalkingPieceSprite : public TAnimatedSprite {
 public:
  TWalkingPieceSprite(TSprite* AParent, int32_t Kind, TWalkStyle Style)
      : TAnimatedSprite(AParent), FKind(Kind), FStyle(Style) {}
  // A step of the walk; after the arrival the piece's linger counter falls by 0.1 (8.0 is still above 0
  // after 80 steps: a walker lingers 81) and EndLinger runs once it is 0 or below.
  void DoMove(float MoveCount) override;
  void DoDraw() override;

  int32_t pX = 0;
  int32_t pY = 0;
  TCoords2Array FMovePath;
  int32_t FKind = 0;
  bool FKilled = false;
  int32_t FPathIndex = 1;
  int32_t FMovesCount = 0;
  TCoord2 FTarget;
  int32_t FMoveAngle = 0;
  float FSpeed = 0.0f;
  double FPreviousDistance = 77777.0;
  std::string FFxName;
  TMoveDirection FMoveDirection = md_None;

  [[nodiscard]] bool Killed() const { return FKilled; }
  // Direction of the step into FMovePath[FPathIndex], then ShowMoveDirection; nothing after the arrival.
  void UpdateMoveDirection();
  // The trail point for the current direction; the sprite's own position once arrived.
  [[nodiscard]] TPoint2 TrailPoint() const;
  // FTarget, FMoveAngle and FPreviousDistance for the walk to FMovePath[FPathIndex].
  void AimAtPathCell();
  // The start of a walk, for the piece's start routine. Z from the next cell (3 higher unless the walk goes
  // down), the path, the first target and the speed: 2 a cell, at most 12. The sprite stands at its start.
  void BeginWalk(const TCoords2Array& Path);
  // The first direction, Killed false, and the first trail burst over the start cell.
  void LaunchFirstTrail(const TLevelSprite& StartCell);
  // The move sound's pitch for the walk's speed.
  [[nodiscard]] float MoveSoundPitch() const { return FSpeed / 12.0f * 0.6f + 0.4f; }

 protected:
  [[nodiscard]] virtual TCoord2 TargetOnCell(TCoord2 Cell) const = 0;
  [[nodiscard]] virtual int32_t ZOnCell(TCoord2 Cell) const = 0;
  // What the piece shows of a new direction (the bird's pictures have one run per direction).
  virtual void ShowMoveDirection() {}
  virtual void Arrive() = 0;
  [[nodiscard]] virtual double& LingerCounter() = 0;
  // Every step before the walk or the linger: what the piece carries follows it.
  virtual void MoveCarriedEffects() {}
  virtual void EndLinger() { Dead(); }

 private:
  void StepAlongPath();

  TWalkStyle FStyle;
  TMovingPieceRegistration FRegistration{this};
};

// The walking bird. Lives in the scene engine until 80 ticks after its arrival.
class TMovedBirdSprite : public TWalkingPieceSprite {
 public:
  explicit TMovedBirdSprite(TSprite* AParent) : TWalkingPieceSprite(AParent, 0, TWalkStyle{}) {}

  double FKilledCOunter = 8.0;

 private:
  [[nodiscard]] double& LingerCounter() override { return FKilledCOunter; }
  [[nodiscard]] TCoord2 TargetOnCell(TCoord2 Cell) const override;
  [[nodiscard]] int32_t ZOnCell(TCoord2 Cell) const override;
  void ShowMoveDirection() override;
  void Arrive() override;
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
