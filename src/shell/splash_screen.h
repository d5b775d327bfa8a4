// The splash (game state 4): the optional pictures of the splash folder and of the external archive one
// after another, then the maker's animated logo, and then the hand-over to the main load.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/constants.h"
#include "engine/sprites/animated_sprite.h"

namespace orvane {

namespace platform {
class TImageList;
}
class TXParticleSystem;
struct TSceneTable;

// Names given to the splash folder's pictures: "ext_logo_1.image", "ext_logo_2.image", ...
extern std::vector<std::string> ExternalSplashNames;
// What the simple splash shows, in order.
extern std::vector<std::string> SplashList;

// At most this many pictures are taken from the splash folder, so that a folder full of pictures cannot
// keep a first start (which cannot skip) on the splash for half an hour.
inline constexpr int32_t kMaxSplashFolderPictures = 16;

// A layer of the logo: drawn by the logo (ManualRender), moved by the logo's stages.
class TSS_ElementSprite : public TAnimatedSprite {
 public:
  explicit TSS_ElementSprite(TSprite* AParent) : TAnimatedSprite(AParent) {}
  int32_t FMotionStage = 0;
  double FMotionCounter = 0.0;
  TPoint2 FStartPos;  // rest position
  float FSpeed = 0.0f;
};

// One picture after another with fades: stage 1 waits, 2 fades in, 3 holds, 4 fades out, 5 waits, 6
// takes the next entry of SplashList or hands over to the logo.
class TSimpleSplashScreenSprite : public TAnimatedSprite {
 public:
  explicit TSimpleSplashScreenSprite(TSprite* AParent) : TAnimatedSprite(AParent) {}
  void DoMove(float MoveCount) override;

  double FTimeCounter = 0.0;
  int32_t FStage = 0;
  int32_t FIndex = 0;  // next entry of SplashList
};

// The animated maker logo: its own picture (the background) and ten layers plus two particle effects,
// run through stages 0 (waiting for the simple splash) to 12 (hand-over). The layers live in the same
// engine as siblings and are drawn only here.
class TKestromLogotip : public TSS_ElementSprite {
 public:
  explicit TKestromLogotip(TSprite* AParent) : TSS_ElementSprite(AParent) {}
  // Kills the effects still running (a scene engine freed during the splash).
  ~TKestromLogotip() override;
  void DoMove(float MoveCount) override;
  void DoDraw() override;

  double FTimeCounter = 0.0;
  int32_t FStage = 0;
  double FColorCounter = 0.0;
  TSS_ElementSprite* FBox = nullptr;
  TSS_ElementSprite* FBoxLighted = nullptr;
  TSS_ElementSprite* FBoxBlured_1 = nullptr;
  TSS_ElementSprite* FBoxBlured_2 = nullptr;
  TSS_ElementSprite* FBoxBlured_3 = nullptr;
  TSS_ElementSprite* FBoxBlured_4 = nullptr;
  TSS_ElementSprite* FK = nullptr;
  TSS_ElementSprite* FEstrom = nullptr;
  TSS_ElementSprite* FGD = nullptr;
  TSS_ElementSprite* FLabs = nullptr;
  // nullptr whenever the effect does not exist: every kill clears the reference in the same call.
  TXParticleSystem* FMaskFx_1 = nullptr;
  TXParticleSystem* FMaskFx_2 = nullptr;

  // The background's tint from FColorCounter: white at 0, (25, 25, 5) at 1.
  void ApplyTint();
  // Clears both effects (killing those that still run).
  void KillMaskEffects();

 private:
  void LaunchMask(TXParticleSystem*& Slot, uint64_t& Serial, const char* Name);
  void StageChain();
  void StageFadeOut();
  uint64_t FMaskSerial_1 = 0;
  uint64_t FMaskSerial_2 = 0;
};

// The splash sprites in SceneEngine while the splash runs; nullptr before and after it.
extern TSimpleSplashScreenSprite* SimpleSplash;
extern TKestromLogotip* SplashLogo;

// Reads "Data\Splash\" below the program folder into `images`: every regular file whose extension is
// exactly ".png", ".jpg", ".bmp" or ".tga" (case included), in name order (ASCII case ignored, ties
// bytewise). A file that cannot be decoded or is larger than maxSide on a side is skipped with a log
// line and takes no number; the others become "ext_logo_1.image", ... Returns the number added.
int32_t ScanSplashFolder(platform::TImageList& images, int32_t maxSide);
// The same into the game's picture list with the renderer's texture limit (once per run; later calls
// do nothing).
void ScanSplashFolder();
// SplashList := ExternalSplashNames, then "logo1.image" .. "logo3.image" that the external archive has
// as records and that the scene engine's picture list holds.
void BuildSplashList();
void CreateSplashSprites();
// Marks every splash sprite dead, kills both effects and clears the references.
void FreeSplashSprites();
// msg_Create: no cursor, "Creating SS...", the list and the sprites, the first stage, game state 4.
// msg_Destroy: the options saved, "Destroying SS..." and an empty line, the sprites freed, cursor back.
void SwitchSplashScreen(TKM_Message Msg);
// A click or Escape in state 4; nothing on the very first start (option FirstStart).
void SkipSplash();

// Puts SwitchSplashScreen and SkipSplash into the shell's table.
void RegisterSplashScreen(TSceneTable& table);
// Start values (tests): no names, no sprites, the folder not scanned.
void ResetSplashScreen();

}  // namespace orvane
