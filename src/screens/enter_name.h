// The enter-name dialog (game state 9): the name of a new player typed into the shell's name field,
// shown with a blinking caret, and the profile made from it.
#pragma once
#include <cstdint>
#include <string>

#include "engine/constants.h"
#include "engine/sprites/animated_sprite.h"
#include "shell/button_sprites.h"

namespace orvane {

class TEnterNamePanel : public TAnimatedSprite {
 public:
  using TAnimatedSprite::TAnimatedSprite;
  // The caret's blink.
  void DoMove(float MoveCount) override;
  // The panel, the title, the name and the caret.
  void DoDraw() override;
  // The caret's alpha: nearest(|FBlinkSymbolAlpha|).
  [[nodiscard]] int32_t CaretAlpha() const;

  double FBlinkSymbolAlpha = 0.0;  // -255..255
};

class TEnterNameSimpleButton : public TSimpleButtonSprite {
 public:
  using TSimpleButtonSprite::TSimpleButtonSprite;
};

inline constexpr float EnterNamePanelX = 610.0f;
inline constexpr float EnterNamePanelY = 400.0f;

extern uint8_t EnterNameReturnState;
extern TEnterNamePanel* EnterNamePanel;
extern TAnimatedSprite* EnterNameBackdrop;
extern TEnterNameSimpleButton* EnterNameBackButton;
extern TEnterNameSimpleButton* EnterNameOkButton;

// msg_Create opens the dialog with the default name (numbered when taken), msg_Destroy closes it back
// to the state it interrupted. Closing a dialog that is not open does nothing.
void EnterNameScene(TKM_Message Msg);
[[nodiscard]] bool EnterNameOpen();
// Per step in state 9: the backdrop darkens to 175.
void UpdateEnterName();
// The cursor handler of state 9.
void EnterNameButtonClick(TSprite* Sprite);
// What Ok does with the name in the field: a new profile, or the notice of an empty or taken name.
void EnterNameAccept();
// Back: the dialog closes and the choose-player dialog opens at once at its backdrop's end alpha.
void EnterNameBack();
// `name` with every character the name field refuses removed and its leading blanks dropped: what
// the field may hold whatever its source (typed, pasted, the default name).
[[nodiscard]] std::u16string FilterProfileName(std::u16string_view name);
// Start values (tests; the sprites belong to their engine).
void ResetEnterName();

}  // namespace orvane
