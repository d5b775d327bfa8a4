// The game's own message box: a question or notice drawn over the running scene, with a black veil
// beneath it and one or two caption buttons. While it is open it takes every button hit of the cursor.
// (The system's own message box of the platform layer is a different thing, used before the window.)
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/coords.h"
#include "engine/text_records.h"
#include "shell/button_sprites.h"

namespace orvane {

// What the Yes button of the box does; message_default is a plain notice.
enum TMessageName : uint8_t {
  message_default,
  message_mm_ays_exit,
  message_igm_ays_restart,
  message_igm_ays_map,
  message_igm_ays_menu,
  message_cp_deleteprofile,
};

class TMessageButtonSprite : public TButtonSprite2 {
 public:
  using TButtonSprite2::TButtonSprite2;
};

// The panel. Owned by the scene engine; it draws its veil and (again, on top of itself) its buttons.
class TMessageSprite : public TAnimatedSprite {
 public:
  explicit TMessageSprite(TSprite* AParent);
  // The veil darkens by 5 per step up to 150 (not once marked dead).
  void DoMove(float MoveCount) override;
  // The veil, the panel, the buttons, the text.
  void DoDraw() override;

  TKMTextArray FText;
  TMessageName FMessageName = message_default;
  int32_t FTextFont = 0;
  TPoint2 FTextScale;
  TPoint FTextOffSet;
  int32_t FTextLeading = 0;
  bool FTextCentered = false;
  TMessageButtonSprite* FButton1 = nullptr;
  TMessageButtonSprite* FButton2 = nullptr;
  TAnimatedSprite* FShadowSprite = nullptr;
  double FSpeed = 0.0;
  int32_t FAnimStage = 0;
  TPoint2 FStartPos;
};

// The open box, nullptr when none.
extern TMessageSprite* GameMessageSprite;

// The veil's limit and the Z of the parts.
inline constexpr int32_t MessageVeilLimit = 150;

// Opens a box of kind `Name` centred on `Centre` with button set 1 (Continue), 2 (Yes, No) or 3 (Ok,
// Cancel); any other set has no buttons. An open box is closed first, so there is never more than one.
// Plays "sfx_message". Nothing without a scene engine.
void ShowGameMessage(TMessageName Name, uint8_t ButtonSet, const TKMTextMessage& Message, TPoint Centre);
// A notice with the Continue button and the text record of `Key`, centred on the view; nothing (logged)
// for a key that is no message record.
void ShowDefaultMessage(std::string_view Key);
// Kills the buttons, marks the veil and the panel dead; nothing when no box is open.
void CloseGameMessage();
[[nodiscard]] bool IsMessageVisible();
// The cursor handler while a box is open: hover and click of the box's own buttons only.
void GameMessageButtonClick(TSprite* Sprite);

// The two load-failure notices; `PlayerName` fills the text's placeholder (the name of the profile
// that failed to load, which need not be the current player).
void ShowProfileMissingMessage(const std::u16string& PlayerName);
void ShowProfileDamagedMessage(const std::u16string& PlayerName);
// A notice with the Continue button and the record of `Key` with `PlayerName` in its placeholder: the
// shape of the profile service's ShowMessage hook.
void ShowNamedMessage(std::string_view Key, const std::u16string& PlayerName);

// What the Yes of the delete question needs from the choose-player dialog, which registers it.
struct TMessageBoxHooks {
  // The file name of the profile selected in the dialog ("" when none).
  std::function<std::string()> SelectedProfileFile;
  // The dialog's rows back to the top with nothing selected or dragged; its Choose and Delete disabled.
  std::function<void()> ResetChoosePlayerRows;
};
extern TMessageBoxHooks MessageBoxHooks;

// Puts the box's services into the shell's scene table (IsMessageBoxOpen, CloseGameMessage,
// GameMessageButtonClick, ShowDefaultMessage).
void RegisterMessageBox();

// No box, empty hooks (tests; the sprites belong to their engine).
void ResetMessageBox();

}  // namespace orvane
