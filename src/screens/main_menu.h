// The main menu (game state 6): one picture by day and one by night above it, crossing over on a clock
// that follows the menu music, with the start button, four caption buttons and the welcome panel that
// opens the choose-player dialog. Its overlays are drawn over it while it keeps animating.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/constants.h"
#include "engine/sprites/animated_sprite.h"
#include "shell/button_sprites.h"

namespace orvane {

// ----- Sprite classes -----

// A caption button of the bottom row; at night its caption colours follow the night picture's alpha.
class TMM_Button2_Sprite : public TButtonSprite2 {
 public:
  using TButtonSprite2::TButtonSprite2;
  void DoMove(float MoveCount) override;
};

// The welcome panel (one by day, one by night) showing the current player's name.
class TMM_ChoosePlayer_Panel : public TSimpleButtonSprite {
 public:
  explicit TMM_ChoosePlayer_Panel(TSprite* AParent);
  void DoMove(float MoveCount) override;
  void DoDraw() override;
  // Horizontal place for the current window: 15 units from the visible left edge.
  void UpdateCoords();

  [[nodiscard]] int32_t AnimStage() const { return FAnimStage; }
  void SetAnimStage(int32_t Value) { FAnimStage = Value; }

  TKM_Message FTimeOfDay = msg_Day;
  int32_t FAnimStage = -1;  // -1 parked above the screen, 1 sliding down, 0 resting and bobbing
  double FTimeCounter = 0.0;
  float FSpeed = 0.0f;
  TPoint2 FStartPos{0.0f, -1.0f};
};

// The start button with its night version and its glow, both drawn by the button itself.
class TMM_MainMenu_Buttons_StartGame : public TAnimatedSprite {
 public:
  explicit TMM_MainMenu_Buttons_StartGame(TSprite* AParent);
  void DoMove(float MoveCount) override;
  void DoDraw() override;
  // Marks the night version and the glow dead with the button.
  void Kill();

  [[nodiscard]] bool GVisible() const { return FGVisible; }
  void SetGVisible(bool Value);

  int32_t FAnimStage = 1;  // 0 resting and bobbing, 1 rising into place, 10 sinking out
  double FTimeCounter = 0.0;
  float FSpeed = 0.0f;
  TPoint2 FStartPos;
  TAnimatedSprite* FNightVersion = nullptr;
  float FLightLevel = 0.0f;  // hover light 0..225
  TAnimatedSprite* FLightSprite = nullptr;
  bool FGVisible = true;
};

// ----- Module state -----

extern TKM_Message MainMenuTimeOfDay;
// MainMenuDayNightClock lives in the sound service, which writes the music's position into it.
extern float MainMenuCrossFade;  // 0..1, 1: finished
extern float MainMenuLightningClock;

extern TAnimatedSprite* MainMenuDayBackground;
extern TAnimatedSprite* MainMenuDayBottomPanel;
extern TAnimatedSprite* NightBackground;
extern TAnimatedSprite* MainMenuNightBottomPanel;
extern TMM_ChoosePlayer_Panel* DayChoosePlayerPanel;
extern TMM_ChoosePlayer_Panel* NightChoosePlayerPanel;
extern TMM_MainMenu_Buttons_StartGame* MainMenuStartButton;
extern TMM_Button2_Sprite* MainMenuButtons[4];  // Awards, Options, Credits, Exit

// ----- Routines -----

// msg_Create opens the menu (state 6), msg_Destroy closes it; other messages do nothing.
void MainMenuScene(TKM_Message Msg);
void CreateMainMenu();
void DestroyMainMenu();
// Once per step in state 6 and under the menu's overlays.
void UpdateMainMenu();
// The cursor handler of state 6.
void MainMenuButtonClick(TSprite* Sprite);
void SetMainMenuTimeOfDay(TKM_Message Msg);
void StartGameBirdsFlyAway(TKM_Message Msg);
// Both welcome panels start sliding down (after the fade that brought the menu up).
void ResetWelcomePanels();
// The caption pair a night of strength `a` (0..255) gives: bluer, less red and green.
[[nodiscard]] uint32_t NightTintedColor(uint32_t Color, int32_t a);
// nearest(NightBackground alpha) limited to 0..255; 0 without the night picture.
[[nodiscard]] int32_t NightTintLevel();

// What the menu hands to screens and decorations that are built elsewhere. An empty entry does nothing.
struct TMainMenuHooks {
  // Start on a profile that never played. The stand-in until the intro exists: the first level at
  // once, behind the fade that would otherwise end the intro. The intro replaces it with fl_Intro.
  std::function<void()> FirstStart;
  std::function<void(TKM_Message Msg)> OptionsScene;
  std::function<void(TKM_Message Msg)> AwardsScene;
  // The decorations (trees, squirrel, cat, clouds, rain, lightning, logo, start-button birds).
  std::function<void()> CreateDecorations;
  std::function<void()> DestroyDecorations;
  std::function<void(int32_t NightLevel)> UpdateDecorations;  // steps 5 to 7 of the menu's tick
  std::function<void(TKM_Message Msg)> ShowDecorations;        // a cross-fade into Msg begins
  std::function<void(TKM_Message Msg)> HideCoveredDecorations; // the fade into Msg finished
  std::function<void(TKM_Message Msg)> BirdsFlyAway;           // the start button leaves
  std::function<void(bool Visible)> ShowLogo;
};
extern TMainMenuHooks MainMenuHooks;

// The stand-in of FirstStart.
void StartFirstLevelInsteadOfIntro();

// Start values, the stand-in back in FirstStart (tests; the sprites belong to their engine).
void ResetMainMenu();

}  // namespace orvane
