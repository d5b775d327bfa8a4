// The in-game menu (game state 14): a level paused under a darkened backdrop, with Continue, Options,
// Restart, Map and Exit. It remembers the state it interrupted and the music that was playing, fades
// the music out while open, and on Continue gives both back.
#pragma once
#include <array>
#include <cstdint>

#include "engine/constants.h"
#include "engine/sprites/animated_sprite.h"
#include "engine/text_records.h"
#include "shell/button_sprites.h"

namespace orvane {

// The panel with the menu's title.
class TIGM_Panel : public TAnimatedSprite {
 public:
  using TAnimatedSprite::TAnimatedSprite;
  void DoDraw() override;

  TKMText FText;
};

class TIGM_Button : public TButtonSprite2 {
 public:
  using TButtonSprite2::TButtonSprite2;
};

inline constexpr int32_t IGMButtonCount = 5;
inline constexpr int32_t IGMBackdropLimit = 200;

extern uint8_t IGMSavedState;
extern int32_t IGMSavedMusic;
// IGMOpen itself belongs to the input routing, which tests it.
extern TIGM_Panel* IGMPanel;
extern TAnimatedSprite* IGMBackdrop;
// Continue, Options, Restart, Map, Exit; nullptr while closed.
extern std::array<TIGM_Button*, IGMButtonCount> IGMButtons;

// msg_Create opens the menu over the current state (ResumeMusic is ignored); msg_Destroy closes it,
// writes Game.ini and gives back the saved state, and with ResumeMusic fades the remembered track in
// again where it stopped. Closing works whether or not the menu is open: every removal of the
// in-level panels closes it this way.
void InGameMenuScene(TKM_Message Msg, bool ResumeMusic);
void CreateInGameMenu();
void DestroyInGameMenu();
// The step of state 14: the backdrop darkens to 200 and the menu's own sprites move, nothing else.
void UpdateInGameMenu();
// The cursor handler of state 14.
void InGameMenuButtonClick(TSprite* Sprite);

// Puts the menu into the shell's tables: state 14's step, hit routing and Escape; Escape in a level;
// the close at every removal of the in-level panels; and the options screen's music hook.
void RegisterInGameMenu();

// Closed, start values (tests; the sprites belong to their engine).
void ResetInGameMenu();

}  // namespace orvane
