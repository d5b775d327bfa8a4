// The sprites three bonuses fire over the board: the fireworks' rockets hopping from obstacle to obstacle
// along a row or column, the chain lightning's strikes jumping from bird to bird of one colour, and the
// paint drops that recolour birds. They hold no board state; they act through the board's routines.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/coords.h"
#include "engine/shared_routines.h"
#include "engine/sprites/animated_sprite.h"
#include "platform/graphics_types.h"

namespace orvane {

class TXParticleSystem;
class TKilledBirdSprite;

// A rocket. Directions: 1 left, 2 up, 3 right, 4 down. Owns its trail FFx.
class TBonusWeaponSprite : public TAnimatedSprite {
 public:
  explicit TBonusWeaponSprite(TSprite* AParent) : TAnimatedSprite(AParent) {}
  ~TBonusWeaponSprite() override;
  void DoMove(float MoveCount) override;
  void DoDraw() override;
  void DoInvisibleDraw() override;
  // The next obstacle from the current cell in the flight's direction; false when none is left.
  bool FindTarget();
  // The trail is killed and the rocket marked dead.
  void Remove();

  int32_t FKind = 1;
  bool FKilled = false;
  int32_t pX = 0;
  int32_t pY = 0;
  float FSpeed = 0.05f;
  TPoint2 FStart;
  TPoint2 FCenter;
  TPoint2 FTarget;
  TPoint FTargetMapCoords;
  int32_t FKillCount = 1;
  float FMoveTime = 0.0f;
  TXParticleSystem* FFx = nullptr;
};

// A lightning strike: waits, hits its cell, maybe starts the next strike, fades. Keeps the burning sprite
// it started on its target so that it can take it back when the bird has left the cell.
class TLightningSprite : public TAnimatedSprite {
 public:
  explicit TLightningSprite(TSprite* AParent) : TAnimatedSprite(AParent) {}
  void DoMove(float MoveCount) override;

  bool FDoKill = false;
  TPoint FKillingPos;
  int32_t FKind = 0;
  int32_t FCount = 0;
  float FAnimTimer = 1.0f;
  float FStartLifeTime = 0.0f;
  float FLifeTime = 0.0f;
  TArrayOfPoint FProhibitionList;
  TKilledBirdSprite* FBurnSprite = nullptr;

 private:
  void Strike();
};

// A paint drop: drawn only as its effect FFx (owned).
class TPaintDropSprite : public TAnimatedSprite {
 public:
  explicit TPaintDropSprite(TSprite* AParent) : TAnimatedSprite(AParent) {}
  ~TPaintDropSprite() override;
  void DoMove(float MoveCount) override;
  void DoDraw() override;

  bool FDoKill = false;
  float FSpeed = 0.01f;
  float FTimeCounter = 0.0f;
  TPoint2 FStart;
  TPoint2 FCenter;
  TPoint2 FTarget;
  TPoint FKillingPos;
  int32_t FColor = 1;
  TXParticleSystem* FFx = nullptr;

 private:
  void Arrive();
};

// Paint drops launched and not finished yet.
extern int32_t PaintDropsInFlight;

TBonusWeaponSprite* LaunchRocket(int32_t direction, TPoint2 start, TPoint cell);
void RocketHitCell(TPoint cell);

TLightningSprite* CreateLightningStrike(TPoint from, TPoint to, int32_t colour, int32_t count, float lifetime,
                                        const TArrayOfPoint& excluded);
void LightningHitBird(int32_t x, int32_t y);

// Up to `count` drops onto shuffled birds of other colours; the number launched.
int32_t LaunchPaintDrops(TPoint from, int32_t colour, int32_t count);
TPaintDropSprite* LaunchPaintDrop(TPoint from, TPoint to, int32_t colour);
// Removes a drop; after the last one the match search runs (groups destroyed as a cascade, cats taken).
void FinishPaintDrop(TPaintDropSprite* drop);

// Teardown: every rocket, strike and drop goes with its effect; drops are removed without a search.
void KillAllBonusWeapons();
void KillAllLightnings();
void KillAllPaintDrops();

// Counts of live (not dead) weapon sprites in the scene.
[[nodiscard]] int32_t CountBonusWeapons();

// Start values (tests).
void ResetBonusWeapons();

}  // namespace orvane
