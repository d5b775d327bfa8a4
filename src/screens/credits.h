// The credits (game state 10): a dark band over the running main menu and the list of makers and
// libraries rising through it from below the screen, with a Back button; the menu's logo rises with it.
#pragma once
#include <cstdint>

#include "engine/constants.h"
#include "engine/sprites/animated_sprite.h"
#include "shell/button_sprites.h"

namespace orvane {

// The vertical offset of the whole list: 0 at the start, falling by 0.65 a tick to -100000.
extern double CreditsScroll;
// The number of credits taken when the roll opened.
extern int32_t CreditsCount;

// Draws the list (no picture of its own) in its title and name colours, its alpha put into both.
class TCreditsNilSprite : public TAnimatedSprite {
 public:
  explicit TCreditsNilSprite(TSprite* AParent) : TAnimatedSprite(AParent) {}
  void DoDraw() override;
  TColor2 FTitleColor{};  // alpha bytes 0: the sprite's alpha goes in when drawing
  TColor2 FNameColor{};
};

// The Back button; at night its caption colours follow the night picture as the menu's buttons do.
class TCredits_Button2_Sprite : public TButtonSprite2 {
 public:
  using TButtonSprite2::TButtonSprite2;
  void DoMove(float MoveCount) override;
};

// The credits' sprites while the roll is open (nullptr otherwise).
extern TCreditsNilSprite* CreditsDayText;
extern TCreditsNilSprite* CreditsNightText;
extern TAnimatedSprite* CreditsBackdrop;
extern TCredits_Button2_Sprite* CreditsBackButton;

// msg_Create opens the roll over the menu (state 10), msg_Destroy closes it.
void CreditsScene(TKM_Message Msg);
// Once per tick in state 10, after the menu's tick and before the engine moves.
void UpdateCredits();
// The cursor handler of state 10.
void CreditsButtonClick(TSprite* Sprite);
// Back (and Escape once no message box is open): the music fades and the change back to the menu
// starts; nothing while a scene change runs.
void CreditsBack();
// How many entries the list draws: CreditsCount, but never more than the texts now hold (they can be
// read again while the roll is open).
[[nodiscard]] int32_t CreditsDrawnCount();

// Puts the credits' tick, cursor handler and Escape into the shell's tables and CreditsScene into the
// scene-change hooks. The menu's tick must be put in front of the tick (as for the other overlays).
void RegisterCredits();
// Start values (tests; the sprites belong to their engine).
void ResetCredits();

}  // namespace orvane
