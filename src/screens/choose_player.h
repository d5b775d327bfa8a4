// The choose-player dialog (game state 8) over the main menu: the saved players listed seven at a time
// with a scroll bar, one of them chosen, a new one created (through the enter-name dialog) or deleted.
#pragma once
#include <cstdint>

#include "engine/constants.h"
#include "engine/sprites/animated_sprite.h"
#include "shell/button_sprites.h"

namespace orvane {

class TChoosePlayerPanel : public TAnimatedSprite {
 public:
  using TAnimatedSprite::TAnimatedSprite;
  // The panel, its title and the visible names.
  void DoDraw() override;
};

// A row's additive highlight: it fades by 15 per step and hides at 0.
class TCP_HighLightedLine : public TAnimatedSprite {
 public:
  using TAnimatedSprite::TAnimatedSprite;
  void DoMove(float MoveCount) override;
};

// Back and the three scroll buttons (they act on the press).
class TChoosePlayerSimpleButton : public TSimpleButtonSprite {
 public:
  using TSimpleButtonSprite::TSimpleButtonSprite;
};

// Choose, Create and Delete (they act on the click).
class TChoosePlayerButton2 : public TButtonSprite2 {
 public:
  using TButtonSprite2::TButtonSprite2;
};

// The scroll bar; it draws its drag, up and down buttons and moves the drag while it is held.
class TChoosePlayerScrollbar : public TAnimatedSprite {
 public:
  using TAnimatedSprite::TAnimatedSprite;
  void DoDraw() override;
  void DoMove(float MoveCount) override;
  // Shows the drag button where ChoosePlayerFirstRow puts it (more than 7 players), else hides it.
  void UpdateDragPosition();

  TPoint2 FRange;  // lowest and highest top of the drag button
  TChoosePlayerSimpleButton* FDragSprite = nullptr;
  TChoosePlayerSimpleButton* FUpSprite = nullptr;
  TChoosePlayerSimpleButton* FDownSprite = nullptr;
};

// Top-left corner of the panel in design units.
inline constexpr float ChoosePlayerPanelX = 610.0f;
inline constexpr float ChoosePlayerPanelY = 270.0f;
inline constexpr int32_t ChoosePlayerRows = 7;
inline constexpr int32_t ChoosePlayerMaxProfiles = 15;

extern int32_t ChoosePlayerFirstRow;   // list index of the top visible row
extern int32_t ChoosePlayerSelected;   // list index of the selected entry, -1 for none
extern int32_t ChoosePlayerDragState;  // 1 while the drag button is held, -1 otherwise

extern TChoosePlayerPanel* ChoosePlayerPanel;
extern TAnimatedSprite* ChoosePlayerBackdrop;
extern TCP_HighLightedLine* ChoosePlayerHighlights[ChoosePlayerRows];
extern TChoosePlayerSimpleButton* ChoosePlayerBackButton;
extern TChoosePlayerButton2* ChoosePlayerChooseButton;
extern TChoosePlayerButton2* ChoosePlayerCreateButton;
extern TChoosePlayerButton2* ChoosePlayerDeleteButton;
extern TChoosePlayerScrollbar* ChoosePlayerScrollbar;

// msg_Create opens the dialog (state 8), msg_Destroy closes it (state 6). Closing a dialog that is not
// open does nothing.
void ChoosePlayerScene(TKM_Message Msg);
[[nodiscard]] bool ChoosePlayerOpen();
// Per step in state 8 and before every hit of the cursor in that state: backdrop, row hover, row clicks.
void UpdateChoosePlayer();
// The cursor handler of state 8.
void ChoosePlayerButtonClick(TSprite* Sprite);
// The visible row 0..6 under the cursor (the later row where two overlap), -1 for none.
[[nodiscard]] int32_t ChoosePlayerRowAtCursor();
// The release in state 8: the drag ends and the drag button snaps to the chosen row.
void ChoosePlayerScrollRelease();
// The rows back to the top, nothing selected or dragged, Choose and Delete disabled (after a delete).
void ResetChoosePlayerRows();
// The file of the selected entry, "" when none.
[[nodiscard]] std::string ChoosePlayerSelectedFile();
// Start values (tests; the sprites belong to their engine).
void ResetChoosePlayer();

}  // namespace orvane
