// The nestling mission: caged nestlings held by one to three chains, keys lying on cells, the one
// dragged key, the key that walks to its cell and opens a chain or lands, the freed nestling's flight to
// its nest, and the win when the last one has landed. Also the counts and teardowns the board asks for.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "board/walkers.h"
#include "engine/constants.h"
#include "engine/coords.h"
#include "engine/sprites/animated_sprite.h"
#include "platform/graphics_types.h"

namespace orvane {

class TLevelSprite;
class TXParticleSystem;

// One chain picture of a cage; drawn only by its nestling (manual render) and marked dead with it.
class TNestlingChainSprite : public TAnimatedSprite {
 public:
  explicit TNestlingChainSprite(TSprite* AParent) : TAnimatedSprite(AParent) {}
};

// The caged nestling of one cell. Every existing cell has one from the build to the teardown; it is on
// the cell while visible. Owns its chain sprites (one per chain still closed).
class TNestlingSprite : public TAnimatedSprite {
 public:
  explicit TNestlingSprite(TSprite* AParent) : TAnimatedSprite(AParent) {}
  void DoMove(float MoveCount) override;
  void DoDraw() override;
  // Places the nestling (and its chains) over the cell's centre plus `Offset`.
  void UpdatePosition(const TLevelSprite* LevelSprite, TPoint2 Offset);
  // The chain of index `Count` and above die; the array keeps the first `Count`.
  void DropChainsFrom(int32_t Count);

  int32_t pX = 0;
  int32_t pY = 0;
  int32_t FAnimStatus = 0;
  float FSpeed = 0.0f;
  int32_t FKind = 61;
  double FTimeCounter = 0.0;
  TPoint2 FStartPos;
  int32_t FChainsCount = 0;
  std::vector<TNestlingChainSprite*> FChains;
  TXParticleSystem* FFx = nullptr;

  [[nodiscard]] int32_t Kind() const { return FKind; }
};

// The key of one cell (every existing cell has one; a key lies there while it is visible). Owns the
// glitter of a lying key.
class TKeySprite : public TAnimatedSprite {
 public:
  explicit TKeySprite(TSprite* AParent) : TAnimatedSprite(AParent) {}
  ~TKeySprite() override;
  void DoMove(float MoveCount) override;
  void DoDraw() override;
  void UpdatePosition(const TLevelSprite* LevelSprite, TPoint2 Offset);
  // The glitter: launched when none runs, killed, and moved and advanced each tick.
  void StartFx();
  void StopFx();
  void UpdateFx();

  int32_t pX = 0;
  int32_t pY = 0;
  int32_t FKind = 71;
  double FTimeCounter = 0.0;
  TPoint2 FStartPos;
  TXParticleSystem* FFx = nullptr;

  [[nodiscard]] int32_t Kind() const { return FKind; }
};

// The single dragged key, drawn through its four corners so that its lower edge lags and sways. Lives
// in the scene engine from the end of the start-up load to shutdown; its cell is (-1, -1) when no key
// is dragged.
class TDragedKey : public TAnimatedSprite {
 public:
  explicit TDragedKey(TSprite* AParent) : TAnimatedSprite(AParent) {}
  void DoMove(float MoveCount) override;
  void DoDraw() override;
  // Takes the picked key's kind, picture, cell and position.
  void AsssignBonus(const TKeySprite& Value);
  void Hide();
  void RecalculateCoordinates(float iX, float iY);
  void StartFx() {}
  void StopFx();
  void UpdateFx() {}

  int32_t FKind = 1;
  int32_t pX = -1;
  int32_t pY = -1;
  TPoint2 pDelta;
  TXParticleSystem* FFx = nullptr;
  double FTimeCounter = 0.0;
};

// A key walking along its path; lingers (invisible, alpha 0) 8.0 after its arrival, then dies.
class TMovedKeySprite : public TWalkingPieceSprite {
 public:
  explicit TMovedKeySprite(TSprite* AParent)
      : TWalkingPieceSprite(AParent, 1, TWalkStyle{tc_CellKind, TPoint2{5.0f, 0.0f}}) {}
  ~TMovedKeySprite() override;

  double FKilledCounter = 8.0;
  float FSpeedMax = 0.0f;
  float FSpeedMin = 0.0f;
  float FSpeedAcc = 0.0f;
  TXParticleSystem* FFx = nullptr;

 private:
  [[nodiscard]] TCoord2 TargetOnCell(TCoord2 Cell) const override;
  [[nodiscard]] int32_t ZOnCell(TCoord2 Cell) const override;
  void Arrive() override;
  [[nodiscard]] double& LingerCounter() override { return FKilledCounter; }
};

// A freed nestling: its last chain opens, it opens its cage, flies to nest FNestIndex and lands.
// Stages 1 chain opening, 2 nestling opening, 3 flight, 4 landing, 5 counted. Owns the last chain and the
// opened cage (manual render).
class TKilledNestlingSprite : public TAnimatedSprite {
 public:
  explicit TKilledNestlingSprite(TSprite* AParent) : TAnimatedSprite(AParent) {}
  ~TKilledNestlingSprite() override;
  void DoMove(float MoveCount) override;
  void DoDraw() override;
  void DoInvisibleDraw() override;

  int32_t FKind = 61;
  int32_t FNestIndex = 0;
  float FTimeCounter = 100.0f;
  int32_t FAnimStage = 1;
  int32_t pX = 0;
  int32_t pY = 0;
  TCoord2 FTarget;
  int32_t FMoveAngle = 0;
  double FPreviousDistance = 77777.0;
  float FSpeed = 0.0f;
  float FSpeedMax = 13.0f;
  TAnimatedSprite* FLastChainSprite = nullptr;
  TAnimatedSprite* FOpenedCageSprite = nullptr;
  TXParticleSystem* FFX = nullptr;

 private:
  void DrawParts(bool self);
  void AimAt(TCoord2 target);
  void Land();
};

extern TDragedKey* DragedKey;

// Placement constants (design pixels).
inline constexpr TPoint2 NestlingCellOffset{0.0f, -17.0f};
inline constexpr TPoint2 KeyCellOffset{0.0f, 25.0f};
inline constexpr TPoint2 KeyWalkOffset{-64.0f, -68.0f};
inline constexpr TPoint2 KeyDragOffset{-62.0f, -54.0f};

// --- Cell sprites (the board build, through BoardHooks) -------------------------------------------------
void CreateNestling(int32_t x, int32_t y);
void CreateKey(int32_t x, int32_t y);
// The single dragged key (after the main load, through LoadingHooks).
void CreateDragedKey();

[[nodiscard]] bool IsNestlingAt(int32_t x, int32_t y);
[[nodiscard]] bool IsKeyAt(int32_t x, int32_t y);
[[nodiscard]] bool IsKeyDragged();

// --- The drag and the walk ------------------------------------------------------------------------------
// A press on a lying key: the key turns into its ghost and the drag sprite shows. False when no key lies
// on the cell.
bool PickUpKey(TCoord2 cell);
// The dragged key released over `cell`: true when a path was found and the walk started.
bool DropKey(TCoord2 cell);
// Counts the move (always), then starts a key's walk along Path (start first); nullptr for a path of
// fewer than two cells or a start without a cell sprite.
TMovedKeySprite* StartKeyMove(const TCoords2Array& Path, int32_t Kind);
// A picked key goes back to lying on its cell.
void CancelKeyDrag();
// The drag sprite forgets its cell and hides (after every release).
void ResetKeyDrag();

// The flight of a freed nestling (its cage's code, cell, Z and the nestling's position). The last one
// freed decides the level as won.
TKilledNestlingSprite* CreateKilledNestling(int32_t Kind, int32_t x, int32_t y, int32_t Z, float X, float Y);

// --- Counts ---------------------------------------------------------------------------------------------
[[nodiscard]] int32_t CountNestlings();
// Keys lying on cells 1..16 and keys walking or lingering; cats that will drop a key through
// NestlingHooks (WithCarriers adds the cats standing on cells or waiting as shadows).
[[nodiscard]] int32_t CountKeys(bool WithCarriers);
[[nodiscard]] int32_t CountMovingKeys();
// Freed nestlings still on their way: visible and not already marked dead, so that one that landed in
// this very step is not counted twice.
[[nodiscard]] int32_t CountFlyingNestlings();
// The end cell of a key walk that has not arrived.
[[nodiscard]] bool IsTargetedByKey(TCoord2 cell);

// --- Teardown -------------------------------------------------------------------------------------------
void KillAllNestlings();
void KillAllKeys();
void KillAllMovedKeys();
void KillAllKilledNestlings();

// What the nestlings ask of modules that are built beside them; unfilled entries answer nothing.
struct TNestlingHooks {
  // Cats that carry a key ("event_drop_key"): walking and jumping ones always, those standing on cells
  // or waiting as shadows when `withCarriers`.
  int32_t (*CountKeyCarryingCats)(bool withCarriers) = nullptr;
  // A landing key removes a cat's waiting shadow from the cell.
  void (*RemoveCatShadowAt)(TCoord2 cell) = nullptr;
  // The walking bonuses (the move sound stops only when no walker of either kind is left).
  int32_t (*CountMovingBonuses)() = nullptr;
};
extern TNestlingHooks NestlingHooks;

// Every sound of the nestlings, keys and boss goes through here: by default the sound service at the
// effects volume; tests observe it.
using TPieceSoundRoutine = void (*)(TKM_Message Msg, int32_t Index, bool Loop, float Speed);
void SetPieceSoundRoutine(TPieceSoundRoutine Routine);
void PieceSound(TKM_Message Msg, int32_t Index, bool Loop = false, float Speed = 1.0f);

// Fills BoardHooks (nestling and key creators), the piece queries, the board input's key entries,
// LoadingHooks.CreateDragedKey, the level flow's drag cancelling and teardowns, and the boss's entries.
void RegisterNestlingsAndBoss();
// Start values (tests); the sprites belong to their engine and are only forgotten.
void ResetNestlings();

}  // namespace orvane
