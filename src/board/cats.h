// Cats on the board: the one cat sprite of every existing cell (visible while a cat stands there), the
// shadow of a cat about to drop in, the level's cat entries turned into drops, the fall, landing and
// bounce, the shake a bonus gives a cat, the music a landing cat may switch, and the cat queries.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/coords.h"
#include "engine/shared_routines.h"
#include "engine/sprites/animated_sprite.h"
#include "platform/graphics_types.h"
#include "shell/level_data.h"

namespace orvane {

class TLevelSprite;
class TXParticleSystem;

// Drop stages of a cell's cat sprite (kept in its shadow's AnimStage).
inline constexpr int32_t CatDropNone = 0;
inline constexpr int32_t CatDropWaiting = 1;    // the shadow grows, the cat is hidden
inline constexpr int32_t CatDropScheduled = 2;  // waits for its delay
inline constexpr int32_t CatDropFalling = 3;
inline constexpr int32_t CatDropBouncing = 4;
inline constexpr int32_t CatDropFinishing = 5;

// Delay between two drops started by one call, and its decrease per tick.
inline constexpr float CatDropDelayStep = 10.0f;
inline constexpr float CatDropDelayDecrease = 0.7f;
// The music timer falls by this much per process step.
inline constexpr double CatMusicTimerStep = 16.5;

// The shadow under a cat that is about to drop in. Owned by its cat sprite, marked dead with it.
class TNewShadowCatSprite : public TAnimatedSprite {
 public:
  explicit TNewShadowCatSprite(TSprite* AParent) : TAnimatedSprite(AParent) {}
  TPoint2 FStartPos;
  int32_t FAnimStage = 0;
  float FNewShadowTimer = 0.0f;
  [[nodiscard]] int32_t AnimStage() const { return FAnimStage; }
};

// The cat sprite of one cell. Lives in the scene engine from the board build to the teardown; owns its
// shadow sprite and two particle systems (the landing smoke and kind 23's standing effect).
class TCatSprite : public TAnimatedSprite {
 public:
  explicit TCatSprite(TSprite* AParent) : TAnimatedSprite(AParent) {}
  ~TCatSprite() override;
  void DoMove(float MoveCount) override;
  // The landing smoke, the cat, the standing effect.
  void DoDraw() override;
  // A hidden or scrolled-out cat still shows the smoke of its landing.
  void DoInvisibleDraw() override;
  void DoNotDraw() override;

  // Places the cat over its cell's centre with a kind's picture offset.
  void UpdatePosition(const TLevelSprite* cell, TPoint2 offset);
  // Kind 23's standing effect (every other kind only loses its old one).
  void StartFx();
  // Schedules the fall after `iDelay` (lowered by 0.7 a tick); the shadow shows at full size.
  void StartDropAnimation(float iDelay);
  // Kills both particle systems and forgets them.
  void KillEffects();
  // Kills kind 23's standing effect only (the landing smoke lives out).
  void KillStandingFx();

  int32_t pX = 0;
  int32_t pY = 0;
  TNewShadowCatSprite* FNewShadowSprite = nullptr;
  uint8_t FJumpTimerCount = 0;
  TCatMusicEvent_data FMusic_event;
  double FMusic_timer = 0.0;
  int32_t FSavedMusicIndex = 0;
  std::string FEvent_name = "event_nil";
  int32_t FEvent_value = 0;
  int32_t FAnimStatus = 0;  // 0 at rest, 10 hit, 11 shaking
  float FSpeed = 0.0f;
  int32_t FKind = 21;
  double FTimeCounter = 0.0;
  bool FNewShadow = false;
  float FDelay = 0.0f;
  bool FDropSoundIsPlaying = false;
  float FDropCounter = 0.0f;
  TPoint2 FDropStart;
  TPoint2 FDropMiddle;
  TPoint2 FDropTarget;
  TPoint2 FStartPos;
  TXParticleSystem* FDropFx = nullptr;
  TXParticleSystem* FFx = nullptr;

  [[nodiscard]] int32_t Kind() const { return FKind; }
  [[nodiscard]] bool NewShadow() const { return FNewShadow; }
  [[nodiscard]] int32_t AnimStatus() const { return FAnimStatus; }
  void SetAnimStatus(int32_t value) { FAnimStatus = value; }
  [[nodiscard]] const std::string& Event_name() const { return FEvent_name; }
  [[nodiscard]] int32_t Event_value() const { return FEvent_value; }
  [[nodiscard]] int32_t DropStage() const { return FNewShadowSprite != nullptr ? FNewShadowSprite->FAnimStage : 0; }

 private:
  void SetDropStage(int32_t stage);
  void StepMusicTimer();
  void StepShake();
  void StepDrop();
  void Land();
  void RenderFx(TXParticleSystem*& fx);
};

// What the cats ask of the key, nestling and bonus modules; unfilled entries count 0 and show nothing.
struct TCatPieceHooks {
  // Keys on the board and walking, plus the cats that will release one (CountCatsCarrying).
  int32_t (*CountKeys)() = nullptr;
  // Nestlings still in their cages.
  int32_t (*CountNestlings)() = nullptr;
  // Bonuses of `code` on the board, plus the cats that will release one.
  int32_t (*CountBonusesOfCode)(int32_t code) = nullptr;
  // A caught cat released what it carried onto `cell`: the cell's key shows; a bonus 1..5 shows.
  void (*ShowKeyAt)(TCoord2 cell) = nullptr;
  void (*ShowBonusAt)(TCoord2 cell, int32_t value) = nullptr;
  // The music switch of a landing cat and its return (the sound service's PlayMusic; tests watch it).
  void (*PlayMusic)(int32_t Index, bool FromStart, bool Instant, bool KeepPosition) = nullptr;
};
extern TCatPieceHooks CatPieceHooks;

// The picture offset of cat kind 21..25 and its idle animation (speed, play mode as placed).
[[nodiscard]] TPoint2 CatPictureOffset(int32_t kind);
[[nodiscard]] float CatIdleSpeed(int32_t kind);
[[nodiscard]] std::string CatImage(int32_t kind, const char* what);  // "Cat_<k-20>_<what>_animation.image"

// The cell's cat sprite, nullptr outside the grid or where the cell has none.
[[nodiscard]] TCatSprite* CatSpriteAt(int32_t x, int32_t y);
// Makes the cell's cat sprite and its shadow (the board build, for every existing cell).
void CreateCat(int32_t x, int32_t y);

// A cat stands on the cell (its sprite is visible).
[[nodiscard]] bool IsCatAt(int32_t x, int32_t y);
// A cat is about to drop onto the cell (its shadow shows).
[[nodiscard]] bool IsNewCatAt(int32_t x, int32_t y);
// The code of a standing cat that is not dropping in, for the match search; 0 elsewhere.
[[nodiscard]] int32_t CatMatchKindAt(int32_t x, int32_t y);
// Cats standing or about to drop on cells 1..16 (each cell once) plus the walking and jumping cats.
[[nodiscard]] int32_t CountCats();
// Cats standing, about to drop or moving that carry event `name` (with `value` when it is not -1).
[[nodiscard]] int32_t CountCatsCarrying(const std::string& name, int32_t value = -1);
// 0..4 side neighbours that are open (an existing, visible cell without arrow, wall, boss, gate or nestling).
[[nodiscard]] int32_t CountOpenNeighbours(TCoord2 cell);
// Mode 0: the four side neighbours, mode 1: all eight; a cat stands or waits there.
[[nodiscard]] bool HasCatNeighbour(TCoord2 cell, int32_t mode);

// The level's cat entries: fixed cells, random cells and the start of the level.
void SpawnCats();
// Starts the fall of every waiting cat whose cell is not the end of a moving piece.
void DropWaitingCats();
// Cells where a randomly placed cat may drop, x outer, y inner (cleared first).
void GetCatDropCells(TArrayOfCoord2& cells);

// Kills every cat's effects, marks shadows and cat sprites dead and empties CatSprites.
void KillAllCats();

// Fills the board's, the turn end's, the match search's and the level flow's cat entries, and the
// teardown of every cat sprite family.
void RegisterCats();
// Start values of the cat modules (tests, level teardown); the hooks stay filled.
void ResetCats();

}  // namespace orvane
