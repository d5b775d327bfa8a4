// The help screen (game state 15), opened from a level: three help entries per page, a picture and a
// wrapped text each, paged with "<" and ">", over a darkened board. Which entries are offered grows
// with the player's progress. The music plays on.
#pragma once
#include <array>
#include <cstdint>

#include "engine/constants.h"
#include "engine/sprites/animated_sprite.h"
#include "engine/text_records.h"
#include "shell/button_sprites.h"

namespace orvane {

class THelp_Panel : public TAnimatedSprite {
 public:
  using TAnimatedSprite::TAnimatedSprite;
  // The panel, its title and the page line ("2/7").
  void DoDraw() override;

  TKMText FText;
};

// One entry place of a page: the entry's picture with its text beside it.
class THelpBlockSprite : public TAnimatedSprite {
 public:
  using TAnimatedSprite::TAnimatedSprite;
  void DoDraw() override;

  TKMText FText;
};

class THelpButtonSprite : public TButtonSprite2 {
 public:
  using TButtonSprite2::TButtonSprite2;
};

class THelpSimpleButton : public TSimpleButtonSprite {
 public:
  using TSimpleButtonSprite::TSimpleButtonSprite;
};

inline constexpr int32_t HelpEntryCount = 21;
inline constexpr int32_t HelpBlocksPerPage = 3;
// The reached level from which help entry i is offered.
inline constexpr std::array<uint8_t, HelpEntryCount> HelpUnlockThresholds{
    0, 0, 0, 1, 3, 5, 6, 6, 8, 9, 11, 12, 14, 18, 19, 21, 21, 23, 31, 36, 44};
inline constexpr int32_t HelpBackdropLimit = 200;

extern uint8_t HelpSavedState;
// HelpOpen itself belongs to the input routing, which tests it.
extern int32_t HelpUnlockedCount;  // the highest entry offered
extern int32_t HelpPage;           // from 1
extern int32_t HelpPageCount;
extern THelp_Panel* HelpPanel;
extern TAnimatedSprite* HelpBackdrop;
extern THelpSimpleButton* HelpBackButton;
extern THelpButtonSprite* HelpLeftButton;
extern THelpButtonSprite* HelpRightButton;
extern std::array<THelpBlockSprite*, HelpBlocksPerPage + 1> HelpBlocks;  // [1..3]

// The highest help entry offered at a reached level (entries 0 to 2 always are).
[[nodiscard]] int32_t HelpUnlockedFor(int32_t ReachedLevel);
// The pages for that many entries (the highest entry's index): three entries a page.
[[nodiscard]] int32_t HelpPagesFor(int32_t UnlockedCount);

// msg_Create opens the screen over the current state on the last page; msg_Destroy closes it and gives
// the saved state back. Other messages do nothing.
void HelpScene(TKM_Message Msg);
// From the current profile: the entries offered, the page count, the last page.
void InitHelpPages();
void CreateHelpScreen();
// The entries of HelpPage into the three places (places past the last entry hidden), and the page
// buttons enabled where there is a page to go to.
void ShowHelpPage();
void DestroyHelpScreen();
// The step of state 15: the backdrop darkens to 200; the help's buttons fade; nothing else moves.
void UpdateHelp();
// The cursor handler of state 15 (buttons light to 90; a click plays no sound).
void HelpButtonClick(TSprite* Sprite);

// Puts the screen into the shell's tables: state 15's step, hit routing and Escape.
void RegisterHelpScreen();

// Closed, start values (tests; the sprites belong to their engine).
void ResetHelpScreen();

}  // namespace orvane
