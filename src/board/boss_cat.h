// The boss mission: the boss cat sitting across two cells, fed hamburgers until its gauge is full, then
// falling asleep, which wins the level. Other modules ask only whether a cell is the boss's and whether
// the hamburger is being dragged; the bonus walker calls FeedBoss on arrival.
#pragma once
#include <cstdint>

#include "engine/sprites/animated_sprite.h"
#include "engine/sprites/texture_offset_sprite.h"

namespace orvane {

class TXParticleSystem;

// Stages: 0 idle, 1 fed, 2 eating, 3 falling asleep requested, 4 falling asleep, 5 sleeping. Lives from
// the level start to the board's teardown; owns its hamburger, gauge frame and fill (manual render)
// and the two eating effects.
class TBossCatSprite : public TAnimatedSprite {
 public:
  explicit TBossCatSprite(TSprite* AParent) : TAnimatedSprite(AParent) {}
  ~TBossCatSprite() override;
  void DoMove(float MoveCount) override;
  void DoDraw() override;
  void UpdateIndicator(bool show, float p);
  void StartEatFx();
  void UpdateEatFx();
  void StopEatFx();

  int32_t FAnimStage = 0;
  float FTimeCounter = 0.0f;
  int32_t FKind = 0;
  int32_t pX = 0;
  int32_t pY = 0;
  TAnimatedSprite* IndicatorPanelSprite = nullptr;
  TTextureOffsetSprite* IndicatorFillSprite = nullptr;
  float FProgress = 0.0f;
  float FRealProgress = 0.0f;
  TAnimatedSprite* FEatedObject = nullptr;
  TXParticleSystem* FFx1 = nullptr;
  TXParticleSystem* FFx2 = nullptr;
  bool FFxStoped = false;
  TPoint2 FStartPos;
  // The hand-over of the win has run (the gauge reached the top with the last meal eaten).
  bool FWinStarted = false;

 private:
  void StartWin();
  void RunStage();
};

extern TBossCatSprite* BossCatSprite;

// The hamburgers the boss needs: the level's Health, read as 1 when it is below 1.
[[nodiscard]] int32_t BossMealsNeeded();

// After the board build: the boss of a boss level, when its two cells exist and lie inside 1..15 x 1..16.
void CreateLevelBoss();
TBossCatSprite* CreateBossCat(int32_t x, int32_t y, int32_t kind);
// The boss's two cells (its cell and the one to the right), only while a boss of kind 1 stands.
[[nodiscard]] bool IsBossCell(int32_t x, int32_t y);
// The hamburger is being dragged in a boss level.
[[nodiscard]] bool IsDraggingBossFood();
// A hamburger arrived on (x, y): true when the boss ate it. The meal that completes the boss's hunger
// decides the level as won at once, so that no later turn end can lose it; the hand-over follows when
// the gauge has crept to the top. Meals after that still score but change nothing.
bool FeedBoss(int32_t x, int32_t y);
void KillBossCat();

// The boss's entries in the level flow, the piece queries and the teardown.
void RegisterBossCat();
// Start values (tests); the sprite belongs to its engine and is only forgotten.
void ResetBossCat();

}  // namespace orvane
