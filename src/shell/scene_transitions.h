// Scene changes behind a fade to black: the fade sprite, StartChangeScene and IsChangingScene, and the
// two tables of what each kind of change does at black and once the screen has cleared. The scenes
// themselves are reached through routines the upper libraries register, so the shell includes none.
#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "engine/constants.h"
#include "engine/sprites/animated_sprite.h"

namespace orvane {

// The full-screen black sprite. Owned by the scene engine; ChangeSceneFx points at it.
class TChangeSceneFxSprite : public TAnimatedSprite {
 public:
  explicit TChangeSceneFxSprite(TSprite* AParent);
  // One fade step (the MoveCount is not used): darkening by Speed up to 255, where the at-black switch
  // runs, then clearing by Speed down to 0, where the sprite hides and the follow-up runs. Nothing while
  // dead, invisible or in game state 2 (a load behind the loading screen holds the fade at black).
  void DoMove(float MoveCount) override;

  [[nodiscard]] TChangeSceneNames Kind() const { return FKind; }
  void SetKind(TChangeSceneNames Value) { FKind = Value; }
  [[nodiscard]] double Brightness() const { return FBrightness; }
  void SetBrightness(double Value) { FBrightness = Value; }
  [[nodiscard]] int32_t Direction() const { return FDirection; }
  void SetDirection(int32_t Value) { FDirection = Value; }
  [[nodiscard]] double Speed() const { return FSpeed; }
  void SetSpeed(double Value) { FSpeed = Value; }

 private:
  TChangeSceneNames FKind = fl_None;
  double FBrightness = 0.0;
  int32_t FDirection = 1;
  double FSpeed = 50.0;
};

// The fade sprite, nullptr before CreateChangeSceneFx (and after the scene engine is freed: reset it
// with ResetSceneTransitions).
extern TChangeSceneFxSprite* ChangeSceneFx;

// Makes the fade sprite in the scene engine (nothing without one): "blackpixel.image" at (0, 0), Z 250,
// 1921 x 1081, drawn by the frame loop on request, invisible.
void CreateChangeSceneFx();
// Starts (or restarts from clear) a change of `Kind`; `Speed` is brightness per step before the x1.5.
// Clears MouseDown. Nothing without the fade sprite.
void StartChangeScene(TChangeSceneNames Kind, double Speed);
// A change runs: the fade sprite exists and is visible.
[[nodiscard]] bool IsChangingScene();
// One DoMove of the fade sprite (the process step's own advance), and its draw.
void MoveSceneFade();
void DrawSceneFade();

// The two action tables, called by the fade sprite with its kind.
void ChangeSceneAtBlack(TChangeSceneNames Kind);
void ChangeSceneFinished(TChangeSceneNames Kind);

// The scene routines the tables call, registered by the upper libraries in RegisterScenes(). An empty
// entry does nothing, so a change to a scene not built yet fades to black and back.
using TSceneMessageRoutine = std::function<void(TKM_Message Msg)>;
struct TSceneChangeHooks {
  TSceneMessageRoutine MainMenuScene;
  TSceneMessageRoutine MapScene;
  TSceneMessageRoutine CreditsScene;
  std::function<void(TKM_Message Msg, int32_t Video)> VideoScene;
  TSceneMessageRoutine ResultMessageScene;
  TSceneMessageRoutine GameInterfaceScene;
  TSceneMessageRoutine TutorialScene;
  std::function<void()> GoToNextLevel;
  std::function<void()> RestartLevel;
  std::function<void(int32_t Level)> StartLevel;
  std::function<void()> FreeLocation;
  std::function<void()> ClearLevel;
  std::function<void()> ClearBoardObjects;
  std::function<void()> StartLevelDialog;
  // Both welcome panels of the main menu get AnimStage 1.
  std::function<void()> ResetWelcomePanels;
};
extern TSceneChangeHooks SceneChangeHooks;

// Puts the fade's services into the shell's scene table (IsChangingScene, the fade's move and draw,
// and the at-black actions by kind).
void RegisterSceneTransitions();

// Forgets the fade sprite and empties the hooks (tests; the sprite itself belongs to its engine).
void ResetSceneTransitions();

}  // namespace orvane
