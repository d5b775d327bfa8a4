// Bonus pieces on the board: the bonus sprite of every cell (visible while a bomb, fireworks, chain
// lightning, paint or hamburger lies there) with its idle effect, the one dragged bonus, the bonus that
// walks to its drop cell, and the counts the cat conditions ask for.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "board/walkers.h"
#include "engine/constants.h"
#include "engine/coords.h"
#include "engine/sprites/animated_sprite.h"
#include "platform/graphics_types.h"

namespace orvane {

class TLevelSprite;
class TXParticleSystem;

inline constexpr int32_t BombCode = 41;
inline constexpr int32_t FireworksCode = 42;
inline constexpr int32_t ChainLightningCode = 43;
inline constexpr int32_t PaintCode = 44;
inline constexpr int32_t BonusFrames = 16;

// Firing states of a bonus sprite (0 idle).
inline constexpr int32_t BonusBombFiring = 1;
inline constexpr int32_t BonusFireworksFiring = 11;
inline constexpr int32_t BonusLightningFiring = 21;
inline constexpr int32_t BonusPaintFiring = 31;

// The per-code table of bonus number n = code - 40 (index 0 is "no bonus": no picture offsets).
struct TBonusKindInfo {
  TAnimPlayMode PlayMode = pmPingPong;
  float AnimSpeed = 0.35f;
  const char* Fx = nullptr;  // idle / carried effect, nullptr for none
  TPoint2 FxOffset;          // the bomb's follows its frame (BombFuseOffset)
  TPoint2 PictureOffset;
  TPoint2 DragOffset;
  TPoint2 WalkOffset;
};
// Bonus number 1..5; an entry of zeros for anything else.
[[nodiscard]] const TBonusKindInfo& BonusKindInfo(int32_t number);
// The bomb's fuse spark for animation frame `pattern`, clamped into the sixteen frames: a frame before
// the first (a random start of -1) reads frame 0.
[[nodiscard]] TPoint2 BombFuseOffset(int32_t pattern);
// 1 for the bonuses that join matches (41..44), 2 for the hamburger, 0 for anything else.
[[nodiscard]] int32_t BonusCodeType(int32_t code);
[[nodiscard]] std::string BonusPicture(int32_t number);  // "bonus_<n>_idle.image"

// The bonus sprite of one cell. Lives in the scene engine from the board build to the teardown. Owns its
// idle effect FFx1 (drawn by it); FFx2 is kept for symmetry with the drag and walk sprites and never runs.
class TBonusSprite : public TAnimatedSprite {
 public:
  explicit TBonusSprite(TSprite* AParent) : TAnimatedSprite(AParent) {}
  ~TBonusSprite() override;
  void DoMove(float MoveCount) override;
  void DoDraw() override;

  // Over the cell's centre with the code's picture offset.
  void UpdatePosition(const TLevelSprite* cell, TPoint2 offset);
  // Any running effect is killed first (for every code, so that a stopped system can never be left
  // behind), then the code's idle effect is launched.
  void StartFx();
  void UpdateFx();
  // Emission ends; the particles live out and the system is killed once none is left.
  void StopFx();
  void KillFx();
  // The current effect offset from the sprite's position.
  [[nodiscard]] TPoint2 FxOffset() const;

  int32_t pX = 0;
  int32_t pY = 0;
  int32_t FBonusStatus = 0;
  float FActivationTimer = 15.0f;
  int32_t FKind = BombCode;
  int32_t FMatchedBirdsKind = 0;
  TPoint2 FStartPos;
  TXParticleSystem* FFx1 = nullptr;
  TXParticleSystem* FFx2 = nullptr;
  bool FFxStoped = false;

  [[nodiscard]] int32_t Kind() const { return FKind; }
  [[nodiscard]] int32_t BonusStatus() const { return FBonusStatus; }
};

// The single dragged bonus, drawn as a free quad whose lower edge lags and sways. Lives in the scene
// engine from the end of the start-up load to shutdown; its cell is (-1, -1) when nothing is dragged.
class TDragedBonus : public TAnimatedSprite {
 public:
  explicit TDragedBonus(TSprite* AParent) : TAnimatedSprite(AParent) {}
  ~TDragedBonus() override;
  void DoMove(float MoveCount) override;
  void DoDraw() override;
  void DoInvisibleDraw() override {}

  void AsssignBonus(const TBonusSprite& bonus);
  void RecalculateCoordinates(float iX, float iY);
  // Hidden, effects killed.
  void Hide();
  void StartFx();
  void StopFx();
  void UpdateFx();

  int32_t FKind = 1;
  int32_t pX = -1;
  int32_t pY = -1;
  TPoint2 pDelta;
  TXParticleSystem* FFx1 = nullptr;
  TXParticleSystem* FFx2 = nullptr;
  double FTimeCounter = 0.0;
};

// A bonus walking along its path; lingers (alpha 0) after its arrival until its counter has run out. Owns
// the effect it carries (FFx1; FFx2 never runs), drawn by it.
class TMovedBonusSprite : public TWalkingPieceSprite {
 public:
  explicit TMovedBonusSprite(TSprite* AParent)
      : TWalkingPieceSprite(AParent, 1, TWalkStyle{tc_CellKind, TPoint2{0.0f, 5.0f}}) {}
  ~TMovedBonusSprite() override;
  void DoDraw() override;
  void KillFx();

  double FKilledCOunter = 8.0;
  TXParticleSystem* FFx1 = nullptr;
  TXParticleSystem* FFx2 = nullptr;

 private:
  [[nodiscard]] TCoord2 TargetOnCell(TCoord2 Cell) const override;
  [[nodiscard]] int32_t ZOnCell(TCoord2 Cell) const override;
  void Arrive() override;
  [[nodiscard]] double& LingerCounter() override { return FKilledCOunter; }
  // The carried effect follows the frame's offset (the bomb's fuse moves with its frames).
  void MoveCarriedEffects() override;
  // The carried effects die before the walker.
  void EndLinger() override;
};

extern TDragedBonus* DragedBonus;

// --- Cells ------------------------------------------------------------------------------------------------
// The cell's bonus sprite (the board build, through BoardHooks).
void CreateBonus(int32_t x, int32_t y);
[[nodiscard]] TBonusSprite* BonusSpriteAt(int32_t x, int32_t y);
// A bonus lies on the cell and is idle.
[[nodiscard]] bool IsBonusAt(int32_t x, int32_t y);
// A caught cat released bonus `number` 1..5 onto the cell (always ping-pong, as the cat's release has it).
void ShowBonusAt(TCoord2 cell, int32_t number);
// Puts bonus code `code` 41..45 on the cell as a landing does: the bird, egg and small wall there go.
void PlaceBonus(TCoord2 cell, int32_t code, TAnimPlayMode mode);

// --- Drag and walk ----------------------------------------------------------------------------------------
void CreateDragedBonus();
[[nodiscard]] bool IsBonusDragged();
[[nodiscard]] TCoord2 DraggedBonusCell();
// A press on an idle bonus while nothing is dragged: true when it was picked up.
bool PickUpBonus(TCoord2 cell);
// The dragged bonus released over `cell`: true when a path was found and the walk started.
bool DropBonus(TCoord2 cell);
// Gives the picked bonus back to its cell.
void CancelBonusDrag();
// After every release: the drag forgets its cell and hides.
void ResetBonusDrag();
// Counts the move (always), then the walk of bonus number `number` along Path (start first); nullptr for
// a path of fewer than two cells or a start without a cell sprite.
TMovedBonusSprite* StartBonusMove(const TCoords2Array& Path, int32_t number);

// --- Counts -----------------------------------------------------------------------------------------------
// Walkers in the scene that have not arrived (dead ones skipped).
[[nodiscard]] int32_t CountMovingBonuses();
// Bonuses of `code` lying on cells 1..16 and, with carriers, the cats that will release one.
[[nodiscard]] int32_t CountBonusesOfCode(int32_t code, bool withCarriers);
// The end cell of a bonus walk that has not arrived.
[[nodiscard]] bool IsTargetedByBonus(TCoord2 cell);

// --- Teardown ---------------------------------------------------------------------------------------------
void KillAllBonuses();
void KillAllMovedBonuses();

// Every sound of the bonuses and their weapons goes through here: by default the sound service at the
// effects volume; tests observe it.
using TBonusSoundRoutine = void (*)(TKM_Message Msg, int32_t Index, bool Loop, float Speed);
void SetBonusSoundRoutine(TBonusSoundRoutine Routine);
void BonusSound(TKM_Message Msg, int32_t Index, bool Loop = false, float Speed = 1.0f);

// Fills BoardHooks, the piece queries, the board input's bonus entries, the path preview's, the cats'
// bonus entries, LoadingHooks.CreateDragedBonus, the level flow's drag cancelling and the teardowns.
// Run once (the scene registry).
void RegisterBonuses();
// Start values (tests); the sprites belong to their engine and are only forgotten.
void ResetBonuses();

}  // namespace orvane
