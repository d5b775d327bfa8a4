// The living pieces of the main menu: two swaying trees with their leaves and liana, the squirrel, the
// night cat, the train smoke, clouds, rain and lightning, the floating logo, the front leaves and the
// two birds on the start button. The menu creates, steps, shows, hides and destroys them through its
// hooks (RegisterMainMenuDecorations); each piece moves itself in the scene engine's move pass.
#pragma once
#include <array>
#include <cstdint>

#include "engine/constants.h"
#include "engine/coords.h"
#include "engine/sprites/animated_sprite.h"
#include "engine/sprites/texture_offset_sprite.h"
#include "engine/sprites/transform_object_sprite.h"

namespace orvane {

class TXParticleSystem;

// ----- Pieces -----

// The menu logo: wobbles and bobs. Its drawn quad is computed from the position it has when its move
// begins, so a position set by someone else before the move pass (the credits) is the one drawn.
class TMainMenu_Logotip : public TTransformObjectSprite {
 public:
  explicit TMainMenu_Logotip(TSprite* AParent) : TTransformObjectSprite(AParent) {}
  void DoMove(float MoveCount) override;
  double FTimeCounter = 0.0;
};

// A leaf, drawn rotated about its centre; its tree moves it.
class TMMTreeLeafsSprite : public TAnimatedSprite {
 public:
  explicit TMMTreeLeafsSprite(TSprite* AParent) : TAnimatedSprite(AParent) {}
  TPoint2 FStartPos;  // resting centre
  double FRotationCounter = 0.0;
};

// Tree 1: the trunk (this sprite), a second trunk, a liana and ten leaves, all siblings in the scene
// engine. Leaves 1, 7 and 10 follow the second trunk, the others the trunk.
class TMainMenu_Tree_1 : public TTransformObjectSprite {
 public:
  explicit TMainMenu_Tree_1(TSprite* AParent) : TTransformObjectSprite(AParent) {}
  void DoMove(float MoveCount) override;
  [[nodiscard]] bool GVisible() const { return FGVisible; }
  void SetGVisible(bool Value);
  [[nodiscard]] int32_t GAlpha() const { return FGAlpha; }
  void SetGAlpha(int32_t Value);
  // Marks the trunk, second trunk, liana and leaves dead.
  void Kill();

  std::array<TMMTreeLeafsSprite*, 10> FLeafs{};  // leaves 1..10 at [0..9]
  TTransformObjectSprite* FTrunk2 = nullptr;
  TTransformObjectSprite* FLiana = nullptr;
  bool FGVisible = true;
  int32_t FGAlpha = 255;
};

// Tree 2: the trunk and eight leaves that swing sideways with it.
class TMainMenu_Tree_2 : public TTransformObjectSprite {
 public:
  explicit TMainMenu_Tree_2(TSprite* AParent) : TTransformObjectSprite(AParent) {}
  void DoMove(float MoveCount) override;
  [[nodiscard]] bool GVisible() const { return FGVisible; }
  void SetGVisible(bool Value);
  [[nodiscard]] int32_t GAlpha() const { return FGAlpha; }
  void SetGAlpha(int32_t Value);
  void Kill();

  std::array<TMMTreeLeafsSprite*, 8> FLeafs{};
  bool FGVisible = true;
  int32_t FGAlpha = 255;
};

// The squirrel peeping out from behind its mask: 0 waiting, 1-2 feet, 3 coming out, 4 blinking, 5 going
// back, 6-7 feet, then waiting again.
class TMainMenu_Squirrel : public TAnimatedSprite {
 public:
  explicit TMainMenu_Squirrel(TSprite* AParent) : TAnimatedSprite(AParent) {}
  void DoMove(float MoveCount) override;
  [[nodiscard]] bool GVisible() const { return FGVisible; }
  // Shows or hides the squirrel and its mask, hides eyes and feet and restarts the wait.
  void SetGVisible(bool Value);
  void Kill();

  int32_t FAnimStage = 0;
  double FTimeCounter = 0.0;  // a countdown in ticks
  float FSpeed = 0.0f;
  int32_t FBlinkCount = 0;
  TAnimatedSprite* FAlphaLayer = nullptr;
  TAnimatedSprite* FClosedEyes = nullptr;
  TAnimatedSprite* FFeet = nullptr;
  bool FGVisible = true;
};

// The cat that walks in during the night part of the cycle (driven by the menu clock), sits, and walks
// back out.
class TMainMenu_Cat : public TAnimatedSprite {
 public:
  explicit TMainMenu_Cat(TSprite* AParent) : TAnimatedSprite(AParent) {}
  void DoMove(float MoveCount) override;
  int32_t FAnimStage = 0;
  double FTimeCounter = 0.0;  // sway phase
  TPoint2 FStartPos;
};

// The smoke over the train: a sprite without picture that advances and draws its effect.
class TMM_MainMenu_TrainSmoke : public TAnimatedSprite {
 public:
  explicit TMM_MainMenu_TrainSmoke(TSprite* AParent) : TAnimatedSprite(AParent) {}
  ~TMM_MainMenu_TrainSmoke() override;
  void DoMove(float MoveCount) override;
  void DoDraw() override;
  // Kills the effect and clears the reference (the sprite may still be drawn once after).
  void KillFx();
  TXParticleSystem* FFx = nullptr;
  uint64_t FFxSerial = 0;
};

// A front leaf hugging the visible left (1, 2) or right (3) edge of the window.
class TMM_MainMenu_FrontLeaf : public TAnimatedSprite {
 public:
  explicit TMM_MainMenu_FrontLeaf(TSprite* AParent) : TAnimatedSprite(AParent) {}
  void UpdateCoords();
  int32_t FIndex = 1;
};

// A bird perched on the start button (stage 0) that flies off when the game starts: 1 starting, 2
// flying, 3 lingering while its feathers fade, then it removes itself.
class TMM_StartGameBird : public TAnimatedSprite {
 public:
  explicit TMM_StartGameBird(TSprite* AParent) : TAnimatedSprite(AParent) {}
  ~TMM_StartGameBird() override;
  void DoMove(float MoveCount) override;
  void DoDraw() override;
  void DoNotDraw() override;
  void FlyTo(TCoord2 Target);
  // Kills the feather effect and clears the reference.
  void KillFx();

  int32_t FKind = 0;
  float FTimeCounter = 0.0f;
  int32_t FAnimStage = 0;
  TCoord2 FTarget;
  int32_t FMoveAngle = 0;  // heading in 1/256 turns
  double FPreviousDistance = 0.0;
  float FSpeed = 0.0f;
  float FSpeedMax = 0.0f;
  TXParticleSystem* FFX = nullptr;
  uint64_t FFXSerial = 0;
  bool FRightSide = false;  // perched on the right of the button
  // The reference that holds this bird; cleared in the same call in which the bird removes itself, so
  // that nobody reads it after the purge.
  TMM_StartGameBird** FSlot = nullptr;
};

// ----- The pieces the menu holds (nullptr when the menu is closed) -----

extern TMainMenu_Logotip* MainMenuLogotip;
extern TAnimatedSprite* MainMenuFlash;
extern std::array<TTextureOffsetSprite*, 2> MainMenuRain;
extern TTextureOffsetSprite* MainMenuDayClouds;
extern TAnimatedSprite* MainMenuNightClouds;
extern TMM_MainMenu_TrainSmoke* MainMenuTrainSmoke;
extern std::array<TMM_MainMenu_FrontLeaf*, 3> DayFrontLeafs;
extern std::array<TMM_MainMenu_FrontLeaf*, 3> NightFrontLeafs;
extern TMainMenu_Squirrel* MainMenuSquirrel;
extern TMainMenu_Cat* MainMenuCat;
extern TMainMenu_Tree_1* DayTree1;
extern TMainMenu_Tree_2* DayTree2;
extern TMainMenu_Tree_1* NightTree1;
extern TMainMenu_Tree_2* NightTree2;
extern std::array<TAnimatedSprite*, 2> NightLightning;
// Left and right birds on the start button, by day and by night.
extern TMM_StartGameBird* DayBirdLeft;
extern TMM_StartGameBird* DayBirdRight;
extern TMM_StartGameBird* NightBirdLeft;
extern TMM_StartGameBird* NightBirdRight;

// ----- What the menu calls -----

// Every decoration in the menu's creation order: the day set, then the birds, then the night set.
void CreateMainMenuDecorations();
// Kills the smoke's and the birds' effects first, then marks every piece dead and clears the refs.
void DestroyMainMenuDecorations();
// Once per menu tick with the night level v (0 day .. 255 night): the rain, bird, cloud, leaf and tree
// alphas, the lightning and the night clouds' height. The lightning clock is the menu's.
void UpdateMainMenuDecorations(int32_t NightLevel);
// A cross-fade into Msg (msg_Day / msg_Night) begins: that set is shown (at alpha 0 by night).
void ShowMainMenuDecorations(TKM_Message Msg);
// The cross-fade into Msg ended: the set it covered is hidden.
void HideCoveredMainMenuDecorations(TKM_Message Msg);
// The game starts: by day both day birds fly off; at night they stay on the sinking button.
void MainMenuBirdsFlyAway(TKM_Message TimeOfDay);
void ShowMainMenuLogo(bool Visible);
// All four birds shown or hidden (the credits hide them with the start button).
void SetStartGameBirdsVisible(bool Visible);

// Puts the routines above into the menu's hooks.
void RegisterMainMenuDecorations();
// Every reference cleared (tests; the sprites belong to their engine).
void ResetMainMenuDecorations();

// Lightning windows of the night's clock: A shows lightning 1, B lightning 2 (ends included).
[[nodiscard]] bool InLightningWindowA(float L);
[[nodiscard]] bool InLightningWindowB(float L);

}  // namespace orvane
