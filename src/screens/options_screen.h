// The options panel (game state 7), opened over the main menu or over a level: four check boxes (full
// screen, game cursor, tutorial, vertical sync) and two volume bars that act at once on the press of the
// mouse button; Game.ini is written when the panel closes.
#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "engine/constants.h"
#include "engine/coords.h"
#include "engine/sprites/animated_sprite.h"
#include "engine/text_records.h"
#include "shell/button_sprites.h"

namespace orvane {

class TXParticleSystem;

// The panel picture; draws the title over itself.
class TOptions_Panel : public TAnimatedSprite {
 public:
  using TAnimatedSprite::TAnimatedSprite;
  void DoDraw() override;
};

// The Back button and the arrows and drag buttons of the bars.
class TMM_Options_SimpleButton : public TSimpleButtonSprite {
 public:
  using TSimpleButtonSprite::TSimpleButtonSprite;
};

// A check box with its caption to its left. Its picture follows Checked().
class TOptions_CheckBox : public TSimpleButtonSprite {
 public:
  using TSimpleButtonSprite::TSimpleButtonSprite;
  void DoDraw() override;
  [[nodiscard]] bool Checked() const { return FChecked; }
  // Stores the value and shows the checked or the empty picture.
  void SetChecked(bool Value);
  // The button's rectangle with 5 units cut off at the bottom, so that the rows below stay apart.
  void UpdateCheckBoxCollision();

  TKMText FCaption;
  bool FChecked = false;
};

// A volume bar: its picture, the glow along the filled part and the title; the arrows and the drag
// button are sprites of their own that the bar positions. Kill() removes all of them.
class TMM_OptionsScrollBar : public TAnimatedSprite {
 public:
  explicit TMM_OptionsScrollBar(TSprite* AParent);
  // Advances the glow, then follows the cursor while this bar's drag button is held.
  void DoMove(float MoveCount) override;
  void DoDraw() override;
  // Rebuilds the glow's emitters from the bar's left end to the drag button (none at volume 0).
  void UpdateGlowFx();
  // Puts the drag button where FProgress says.
  void PlaceDragButton();
  void Kill();

  [[nodiscard]] bool IsMusicBar() const;
  [[nodiscard]] TXParticleSystem* MaskFx() const;

  TKMText FTitle;
  float FProgress = 0.0f;
  TLine2 FRange;
  TMM_Options_SimpleButton* FLeftButton = nullptr;
  TMM_Options_SimpleButton* FRightButton = nullptr;
  TMM_Options_SimpleButton* FDragButton = nullptr;
  TXParticleSystem* FMaskFx = nullptr;
};

// ----- Module state -----

// The game state the panel interrupted: 6 (main menu) or 0 (a level).
extern uint8_t OptionsSavedState;
// -1 none, 1 the music bar's drag button is held, 2 the sound-effects bar's.
extern int32_t OptionsDragState;

extern TOptions_Panel* OptionsPanel;  // nullptr while closed
extern TAnimatedSprite* OptionsBackdrop;
extern TMM_Options_SimpleButton* OptionsBackButton;
// Full screen, cursor, tutorial, vertical sync.
extern std::array<TOptions_CheckBox*, 4> OptionsCheckBoxes;
extern TMM_OptionsScrollBar* OptionsMusicBar;
extern TMM_OptionsScrollBar* OptionsSoundFxBar;

inline constexpr TPoint2 OptionsPanelOrigin{635.0f, 250.0f};
inline constexpr int32_t OptionsBackdropLimit = 215;

// ----- Routines -----

// msg_Create opens the panel over the current state (6 or 0), msg_Destroy closes it and writes Game.ini.
void OptionsScene(TKM_Message Msg);
// The panel's own part of the step: the backdrop darkens.
void UpdateOptions();
// The whole process step of state 7: over the menu the menu's tick and the whole engine move; over a
// level only the panel's controls (and a message box over them) move. Then the cursor's collision test.
void OptionsProcessStep();
// The cursor handler of state 7.
void OptionsButtonClick(TSprite* Sprite);
// A release of the mouse button ends a drag wherever the cursor is.
void OptionsRelease();
// The window mode the FullScreen option names, then the scene under the panel placed anew.
void ApplyOptionsWindowMode();

// What the panel needs from scenes built elsewhere; an empty entry does nothing.
struct TOptionsHooks {
  // Opened from a level: the music the in-game menu silenced plays again (not from its start).
  std::function<void()> ResumeLevelMusic;
  // After a window switch over the menu: the menu's front leaves take their places for the new width.
  std::function<void()> UpdateMainMenuDecorations;
  // After a window switch over a level: the in-level panels (and the nest row) built again with their
  // state kept.
  std::function<void()> RebuildLevelInterface;
};
extern TOptionsHooks OptionsHooks;

// Puts the panel into the shell's tables (state 7's step, hit routing, Escape and release) and into the
// main menu's Options hook.
void RegisterOptionsScreen();

// Closed, no drag, empty hooks (tests; the sprites belong to their engine).
void ResetOptionsScreen();

}  // namespace orvane
