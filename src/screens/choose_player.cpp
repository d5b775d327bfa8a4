/*
 * Runs the dialog that lists the saved profiles over the main menu. ChoosePlayerScene builds and
 * removes its sprites and switches GameState; the sprites are reached through the file-level
 * pointers. UpdateChoosePlayer handles the rows by comparing the cursor with fixed rectangles,
 * while ChoosePlayerButtonClick handles the real button sprites. Both work on ChoosePlayerFirstRow
 * and ChoosePlayerSelected, which the panel reads when it draws the names. A drag starts in
 * ChoosePlayerButtonClick, is followed by TChoosePlayerScrollbar::DoMove, and blocks rows and
 * buttons as long as ChoosePlayerDragState is not -1.
 */
#include "screens/choose_player.h"

#include <algorithm>

#include "engine/bitmap_font.h"
#include "engine/font_list.h"
#include "engine/numbers.h"
#include "engine/sprites/sprite_engine.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/log.h"
#include "shell/message_box_scene.h"
#include "shell/options.h"
#include "shell/profiles.h"
#include "shell/sound_service.h"
#include "shell/text_file.h"
#include "screens/enter_name.h"

namespace orvane {

int32_t ChoosePlayerFirstRow = 0;
int32_t ChoosePlayerSelected = -1;
int32_t ChoosePlayerDragState = -1;

// Doubles as the open flag: ChoosePlayerOpen tests only this pointer, so it must be set on opening
// and cleared on closing.
TChoosePlayerPanel* ChoosePlayerPanel = nullptr;
TAnimatedSprite* ChoosePlayerBackdrop = nullptr;
TCP_HighLightedLine* ChoosePlayerHighlights[ChoosePlayerRows] = {};
TChoosePlayerSimpleButton* ChoosePlayerBackButton = nullptr;
TChoosePlayerButton2* ChoosePlayerChooseButton = nullptr;
TChoosePlayerButton2* ChoosePlayerCreateButton = nullptr;
TChoosePlayerButton2* ChoosePlayerDeleteButton = nullptr;
TChoosePlayerScrollbar* ChoosePlayerScrollbar = nullptr;

namespace {

constexpr float kPx = ChoosePlayerPanelX;
constexpr float kPy = ChoosePlayerPanelY;
// With the panel at (610, 270) the bar starts at (1179, 404), and the top of the drag button
// travels from 409 to 522.
constexpr float kBarX = kPx + 569.0f;
constexpr float kBarY = kPy + 134.0f;
constexpr float kDragTravel = 113.0f;
constexpr uint8_t kStateChoosePlayer = 8;
constexpr uint8_t kStateMainMenu = 6;
constexpr TColor2 kTitleColors{0xFFFFFFFFu, 0xFFF7FFE1u};
constexpr TColor2 kSelectedColors{0xFFCBFF97u, 0xFFCBFF97u};

int32_t ProfileCount() { return static_cast<int32_t>(ProfilesList.size()); }

// Pass manual as true for the three scroll buttons, which TChoosePlayerScrollbar::DoDraw draws
// itself; Back passes false.
TChoosePlayerSimpleButton* MakeSimpleButton(TButtonName name, const char* image, float x, float y, bool manual) {
  auto* b = CreateSprite<TChoosePlayerSimpleButton>(SceneEngine);
  b->SetButtonName(name);
  b->WriteButtonImage(image);
  b->WriteZ(2002);
  b->SetLightFadeSpeed(7.0f);
  b->WritePosition(TPoint2{x, y});
  b->SetManualRender(manual);
  b->UpdateCollisionParameters();
  return b;
}

// Z 2901 puts these buttons far above the panel (2000) and the simple buttons (2002). The
// collision data is refreshed after the position is written, so that it matches the final place.
TChoosePlayerButton2* MakeCaptionButton(TButtonName name, const TKMTextButton& caption, float x, float y,
                                        bool enabled) {
  auto* b = CreateSprite<TChoosePlayerButton2>(SceneEngine);
  b->SetButtonName(name);
  b->WriteButtonImage("Button_1");
  b->WriteZ(2901);
  b->WriteParameters(caption);
  b->Text_Font_index = ToonFontIndex;
  b->Text_Color = TColor2{0xFFFFFA42u, 0xFFFCE021u};
  b->Text_Color_lighted = TColor2{0xFFFFFFFFu, 0xFFFFFFFFu};
  b->Text_Color_grayscale = TColor2{0xFFBCBCBCu, 0xFF848484u};
  b->WriteButtonShadow(true);
  b->SetLightFadeSpeed(7.0f);
  b->WritePosition(TPoint2{x, y});
  b->UpdateCollisionParameters();
  if (!enabled) b->WriteEnabled(false);
  return b;
}

// Choose and Delete make sense only with a selection, so every change of ChoosePlayerSelected
// while the dialog is open goes together with a call to this.
void EnableChoiceButtons(bool on) {
  if (ChoosePlayerChooseButton != nullptr) ChoosePlayerChooseButton->WriteEnabled(on);
  if (ChoosePlayerDeleteButton != nullptr) ChoosePlayerDeleteButton->WriteEnabled(on);
}

// An index outside the list, such as -1 for no selection, loads nothing. The entry is copied
// first, so the strings handed to LoadProfile stay valid even if the list changes during the call.
void LoadEntry(int32_t index) {
  if (index < 0 || index >= ProfileCount()) return;
  const TProfileCaption entry = ProfilesList[static_cast<std::size_t>(index)];
  LoadProfile(entry.FileName, entry.Caption);
}

// Takes the pointer by reference, so the caller's own variable or the scroll bar's field is
// cleared and cannot dangle.
template <class T>
void KillButton(T*& b) {
  if (b != nullptr) b->Kill();
  b = nullptr;
}

}  // namespace

// ----- Sprites -----

void TChoosePlayerPanel::DoDraw() {
  TAnimatedSprite::DoDraw();
  if (isDead() || FontList == nullptr) return;
  TAsphyreFont* font = FontList->Items(ShadowFontIndex);
  if (font == nullptr) return;
  font->SetScale(cp_Title.Scale);
  font->TextOut(TPoint2{X() + 345.0f + static_cast<float>(cp_Title.OffSet.x), Y() + 35.0f + static_cast<float>(cp_Title.OffSet.y)},
                cp_Title.Text, cp_Title.Leading, kTitleColors, 1.0f, true);
  const int32_t count = ProfileCount();
  // The short list is handled apart because std::clamp needs its low bound not to exceed its high
  // one: with 3 profiles the high bound would be -4. With 15 profiles the first row is held within
  // 0..8, so the loop below cannot run past the list.
  const int32_t first = count < ChoosePlayerRows ? 0 : std::clamp(ChoosePlayerFirstRow, 0, count - ChoosePlayerRows);
  const int32_t last = std::min(count, first + ChoosePlayerRows);
  for (int32_t index = first; index < last; ++index) {
    const float r = static_cast<float>(index - first);
    const std::u16string& caption = ProfilesList[static_cast<std::size_t>(index)].Caption;
    // The selected name is drawn larger, and starts 2 units further left and 3 higher to make up
    // for the growth. The 30-unit row pitch must match the highlights and ChoosePlayerRowAtCursor.
    if (index == ChoosePlayerSelected) {
      font->SetScale(TPoint2{0.8f, 0.8f});
      font->TextOut(TPoint2{X() + 90.0f, Y() + 102.0f + 30.0f * r}, caption, kSelectedColors, 1.0f, false);
    } else {
      font->SetScale(TPoint2{0.7f, 0.7f});
      font->TextOut(TPoint2{X() + 92.0f, Y() + 105.0f + 30.0f * r}, caption, kTitleColors, 1.0f, false);
    }
  }
}

// UpdateChoosePlayer sets the alpha back to 90 while the cursor is on the row. Once it leaves, the
// light goes 75, 60, 45, 30, 15 and is hidden on the sixth step.
void TCP_HighLightedLine::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  if (isDead() || !Visible()) return;
  const int32_t alpha = Alpha() - 15;
  if (alpha <= 0) {
    WriteAlpha(0);
    SetVisible(false);
  } else {
    WriteAlpha(alpha);
  }
}

// The base draw comes first, so the buttons lie on top of the bar. The drag button is skipped
// while UpdateDragPosition keeps it hidden.
void TChoosePlayerScrollbar::DoDraw() {
  TAnimatedSprite::DoDraw();
  if (isDead()) return;
  for (TChoosePlayerSimpleButton* b : {FDragSprite, FUpSprite, FDownSprite})
    if (b != nullptr && b->Visible()) b->DoDraw();
}

void TChoosePlayerScrollbar::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  if (isDead() || ChoosePlayerDragState != 1 || FDragSprite == nullptr) return;
  // Relit on each step of the drag, because ChoosePlayerButtonClick returns early during a drag
  // and would not keep it lit.
  FDragSprite->WriteLightLevel(90.0f);
  // Half the scaled height is taken off so that the middle of the button, not its top edge,
  // follows the cursor.
  const float half = static_cast<float>(FDragSprite->PatternHeight()) * FDragSprite->ScaleY() / 2.0f;
  const float y = std::clamp(static_cast<float>(CursorY) - half, FRange.x, FRange.y);
  FDragSprite->WritePosition(TPoint2{FDragSprite->X(), y});
  FDragSprite->UpdateCollisionParameters();
  const int32_t count = ProfileCount();
  if (count > ChoosePlayerRows) {
    // Maps the button's travel onto the rows that do not fit. With 15 profiles spare is 8, so a
    // top of 465.5 gives 8 * 56.5 / 113 = 4, and the list starts at entry 4. The button itself
    // stays where the cursor holds it, between rows if need be.
    const int32_t spare = count - ChoosePlayerRows;
    ChoosePlayerFirstRow =
        std::clamp(RoundEven(static_cast<double>(spare) * (y - kBarY - 5.0f) / kDragTravel), 0, spare);
  }
}

// The reverse of the mapping in DoMove: the button's place is worked out from the first row. Call
// it after changing ChoosePlayerFirstRow by any way other than dragging.
void TChoosePlayerScrollbar::UpdateDragPosition() {
  if (FDragSprite == nullptr) return;
  const int32_t count = ProfileCount();
  if (count > ChoosePlayerRows) {
    // The branch guarantees a divisor of at least 1. With 15 profiles and first row 2, p is 0.25
    // and the top lands at 409 + 28.25 = 437.25.
    const double p = std::min(1.0, static_cast<double>(ChoosePlayerFirstRow) / (count - ChoosePlayerRows));
    FDragSprite->SetVisible(true);
    FDragSprite->WritePosition(TPoint2{FDragSprite->X(), kBarY + 5.0f + static_cast<float>(kDragTravel * p)});
    FDragSprite->UpdateCollisionParameters();
  } else {
    // With seven profiles or fewer there is nothing to scroll, so the button is taken out of both
    // drawing and collision.
    FDragSprite->SetVisible(false);
    FDragSprite->SetCollisioned(false);
  }
}

// ----- The dialog -----

bool ChoosePlayerOpen() { return ChoosePlayerPanel != nullptr; }

void ChoosePlayerScene(TKM_Message Msg) {
  if (Msg == msg_Create) {
    // A second msg_Create while the dialog is open must not get through: it would overwrite the
    // pointers and leave the first set of sprites with nobody to remove them.
    if (ChoosePlayerOpen() || SceneEngine == nullptr) return;
    Log("Creating chooseplayer...");
    ChoosePlayerFirstRow = 0;
    ChoosePlayerSelected = -1;
    ChoosePlayerDragState = -1;
    ChoosePlayerPanel = CreateSprite<TChoosePlayerPanel>(SceneEngine);
    ChoosePlayerPanel->WriteImageName("cp_panel.image");
    ChoosePlayerPanel->SetPos(kPx, kPy);
    ChoosePlayerPanel->WriteZ(2000);
    ChoosePlayerBackdrop = CreateSprite<TAnimatedSprite>(SceneEngine);
    ChoosePlayerBackdrop->WriteImageName("blackpixel.image");
    ChoosePlayerBackdrop->SetPos(0.0f, 0.0f);
    ChoosePlayerBackdrop->WriteZ(1999);
    ChoosePlayerBackdrop->SetScaleX(1920.0f);
    ChoosePlayerBackdrop->SetScaleY(1080.0f);
    ChoosePlayerBackdrop->WriteAlpha(0);
    // The lights are created once, one per visible row rather than per profile, and start hidden;
    // UpdateChoosePlayer shows them when hovered.
    for (int32_t i = 0; i < ChoosePlayerRows; ++i) {
      auto* line = CreateSprite<TCP_HighLightedLine>(SceneEngine);
      line->WriteImageName("cp_highlighted_line.image");
      line->SetPos(kPx + 85.0f, kPy + 105.0f + 30.0f * static_cast<float>(i));
      line->WriteZ(2001);
      line->SetEffect(beAdd);
      line->SetVisible(false);
      line->WriteAlpha(0);
      ChoosePlayerHighlights[i] = line;
    }
    ChoosePlayerBackButton =
        MakeSimpleButton(button_MM_ChoosePlayer_Back, "MM_Options_Back_Button.image", kPx + 590.0f, kPy + 360.0f, false);
    // Choose and Delete start disabled because nothing is selected yet; Create starts enabled.
    ChoosePlayerChooseButton =
        MakeCaptionButton(button_MM_ChoosePlayer_Choose, cp_Choose_Button, kPx + 215.0f, kPy + 344.0f, false);
    ChoosePlayerCreateButton =
        MakeCaptionButton(button_MM_ChoosePlayer_Create, cp_Create_Button, kPx + 54.0f, kPy + 354.0f, true);
    ChoosePlayerDeleteButton =
        MakeCaptionButton(button_MM_ChoosePlayer_Delete, cp_Delete_Button, kPx + 428.0f, kPy + 354.0f, false);
    auto* bar = CreateSprite<TChoosePlayerScrollbar>(SceneEngine);
    bar->WriteImageName("cp_scroll_bar.image");
    bar->SetPos(kBarX, kBarY);
    bar->WriteZ(2001);
    bar->FRange = TPoint2{kBarY + 5.0f, kBarY + 5.0f + kDragTravel};
    bar->FDragSprite =
        MakeSimpleButton(button_MM_ChoosePlayer_ScrollDrag, "cp_scroll_drag.image", kBarX + 5.0f, kBarY + 5.0f, true);
    bar->FUpSprite =
        MakeSimpleButton(button_MM_ChoosePlayer_ScrollUp, "cp_scroll_up.image", kBarX + 3.0f, kBarY - 32.0f, true);
    bar->FDownSprite =
        MakeSimpleButton(button_MM_ChoosePlayer_ScrollDown, "cp_scroll_down.image", kBarX + 3.0f, kBarY + 153.0f, true);
    ChoosePlayerScrollbar = bar;
    // Must come after FDragSprite is set, since the method returns at once without it. It also
    // hides the button straight away for a short list.
    bar->UpdateDragPosition();
    GameState = kStateChoosePlayer;
  } else if (Msg == msg_Destroy) {
    // Closing a dialog that is not open does nothing: no log lines, no state change, no options write.
    if (!ChoosePlayerOpen()) return;
    Log("Destroying chooseplayer...");
    Log("", 0);
    // The state is set here, before anything else is opened, so a caller that opens another dialog
    // after closing this one overrides it. The Create button relies on that.
    GameState = kStateMainMenu;
    ChoosePlayerPanel->Dead();
    ChoosePlayerPanel = nullptr;
    if (ChoosePlayerBackdrop != nullptr) ChoosePlayerBackdrop->Dead();
    ChoosePlayerBackdrop = nullptr;
    for (TCP_HighLightedLine*& line : ChoosePlayerHighlights) {
      if (line != nullptr) line->Dead();
      line = nullptr;
    }
    KillButton(ChoosePlayerBackButton);
    KillButton(ChoosePlayerChooseButton);
    KillButton(ChoosePlayerCreateButton);
    KillButton(ChoosePlayerDeleteButton);
    // The three scroll buttons are reachable only through the bar, so they are killed before the
    // bar is marked dead and its pointer dropped.
    if (ChoosePlayerScrollbar != nullptr) {
      KillButton(ChoosePlayerScrollbar->FDragSprite);
      KillButton(ChoosePlayerScrollbar->FUpSprite);
      KillButton(ChoosePlayerScrollbar->FDownSprite);
      ChoosePlayerScrollbar->Dead();
    }
    ChoosePlayerScrollbar = nullptr;
    ChoosePlayerDragState = -1;
    SaveOptions();
  }
}

int32_t ChoosePlayerRowAtCursor() {
  if (ChoosePlayerPanel == nullptr) return -1;
  const int32_t count = ProfileCount();
  int32_t hit = -1;
  // Rows are 30 apart but 36 high, so neighbours share 6 units. Row 0 covers y 375 to 411 and row
  // 1 starts at 405: at y 408 both match and the loop, which does not stop at the first hit, ends
  // with row 1.
  for (int32_t i = 0; i < ChoosePlayerRows && i < count; ++i) {
    const double top = kPy + 105.0 + 30.0 * i;
    if (CursorX >= kPx + 85.0 && CursorX <= kPx + 535.0 && CursorY >= top && CursorY <= top + 36.0) hit = i;
  }
  return hit;
}

void UpdateChoosePlayer() {
  if (!ChoosePlayerOpen()) return;
  if (ChoosePlayerBackdrop != nullptr && ChoosePlayerBackdrop->Alpha() < 125)
    ChoosePlayerBackdrop->WriteAlpha(std::min(125, ChoosePlayerBackdrop->Alpha() + 5));
  // During a drag the cursor may pass over the names, which must neither light up nor take clicks.
  if (ChoosePlayerDragState != -1) return;
  const int32_t row = ChoosePlayerRowAtCursor();
  if (row < 0 || ChoosePlayerHighlights[row] == nullptr) return;
  TCP_HighLightedLine* line = ChoosePlayerHighlights[row];
  // Checked before the alpha is written. A row still hovered has faded only from 90 to 75, so the
  // sound does not repeat; it plays again once the light has dropped to 50 or less.
  if (line->Alpha() <= 50) PlayButtonOverSound();
  line->WriteAlpha(90);
  line->SetVisible(true);
  // From here on k is an index into the whole list: visible row 2 with first row 4 is entry 6.
  const int32_t k = ChoosePlayerFirstRow + row;
  // Tested before the single click, and both flags are used up, so the same click does not also
  // change the selection. It loads the entry under the cursor, whatever was selected.
  if (MouseDblClicked) {
    MouseClicked = false;
    MouseDblClicked = false;
    LoadEntry(k);
    ChoosePlayerScene(msg_Destroy);
    return;
  }
  if (!MouseClicked) return;
  PlayButtonClickSound();
  MouseClicked = false;
  // Clicking the selected entry again falls into the other branch and clears the selection.
  if (k != ChoosePlayerSelected && k < ProfileCount()) {
    ChoosePlayerSelected = k;
    EnableChoiceButtons(true);
  } else {
    ChoosePlayerSelected = -1;
    EnableChoiceButtons(false);
  }
}

void ChoosePlayerButtonClick(TSprite* Sprite) {
  if (ChoosePlayerDragState != -1 || !ChoosePlayerOpen()) return;
  if (auto* b = dynamic_cast<TChoosePlayerSimpleButton*>(Sprite)) {
    if (b->isDead()) return;
    // The light level serves as the memory of the last hover, so it is read before being raised to
    // 90.
    if (b->LightLevel() <= 50.0f) PlayButtonOverSound();
    b->WriteLightLevel(90.0f);
    // These buttons act on the press. Both mouse flags are cleared so that the same press is not
    // handled again, for instance as a click on a row.
    if (!MouseDown) return;
    MouseClicked = false;
    MouseDown = false;
    const int32_t count = ProfileCount();
    switch (b->ButtonName()) {
      case button_MM_ChoosePlayer_Back:
        // With no profiles the dialog refuses to close by Back and shows a message instead; Create
        // remains the way on.
        if (count > 0)
          ChoosePlayerScene(msg_Destroy);
        else
          ShowDefaultMessage("msg_noprofiles");
        break;
      case button_MM_ChoosePlayer_ScrollDrag:
        if (b->Visible()) ChoosePlayerDragState = 1;
        break;
      case button_MM_ChoosePlayer_ScrollDown:
        // The last allowed first row is count - 7, so with 15 profiles scrolling down stops at 8.
        // With 7 or fewer the condition is false from the start.
        if (count - ChoosePlayerRows > ChoosePlayerFirstRow) {
          ++ChoosePlayerFirstRow;
          if (ChoosePlayerScrollbar != nullptr) ChoosePlayerScrollbar->UpdateDragPosition();
        }
        break;
      case button_MM_ChoosePlayer_ScrollUp:
        if (ChoosePlayerFirstRow > 0) {
          --ChoosePlayerFirstRow;
          if (ChoosePlayerScrollbar != nullptr) ChoosePlayerScrollbar->UpdateDragPosition();
        }
        break;
      default:
        break;
    }
    return;
  }
  if (auto* b = dynamic_cast<TChoosePlayerButton2*>(Sprite)) {
    // Stops a disabled Choose or Delete from acting without a selection.
    if (b->isDead() || !b->Enabled()) return;
    if (!HoverButton(*b, 90.0f, MouseClicked)) return;
    switch (b->ButtonName()) {
      case button_MM_ChoosePlayer_Create:
        // Closing first puts GameState to 6, which EnterNameScene then records as the state to
        // return to. In the other order the close would overwrite the new dialog's state 9.
        if (ProfileCount() < ChoosePlayerMaxProfiles) {
          ChoosePlayerScene(msg_Destroy);
          EnterNameScene(msg_Create);
        } else {
          ShowDefaultMessage("msg_profilescount");
        }
        break;
      case button_MM_ChoosePlayer_Choose:
        LoadEntry(ChoosePlayerSelected);
        ChoosePlayerScene(msg_Destroy);
        break;
      case button_MM_ChoosePlayer_Delete:
        // Only puts up the question; neither the list nor the selection changes here.
        ShowGameMessage(message_cp_deleteprofile, 2, msg_deleteprofile, TPoint{960, 540});
        break;
      default:
        break;
    }
  }
}

void ChoosePlayerScrollRelease() {
  if (ChoosePlayerScrollbar != nullptr) ChoosePlayerScrollbar->UpdateDragPosition();
}

// Leaves the sprites alive, unlike ResetChoosePlayer, and is harmless when the dialog is closed
// because EnableChoiceButtons skips null buttons.
void ResetChoosePlayerRows() {
  ChoosePlayerFirstRow = 0;
  ChoosePlayerSelected = -1;
  ChoosePlayerDragState = -1;
  EnableChoiceButtons(false);
}

std::string ChoosePlayerSelectedFile() {
  // The upper bound matters too: the list can shrink after the entry was selected.
  if (ChoosePlayerSelected < 0 || ChoosePlayerSelected >= ProfileCount()) return {};
  return ProfilesList[static_cast<std::size_t>(ChoosePlayerSelected)].FileName;
}

// Only forgets the pointers and does not kill the sprites, so it does not replace msg_Destroy for
// an open dialog.
void ResetChoosePlayer() {
  ChoosePlayerFirstRow = 0;
  ChoosePlayerSelected = -1;
  ChoosePlayerDragState = -1;
  ChoosePlayerPanel = nullptr;
  ChoosePlayerBackdrop = nullptr;
  for (TCP_HighLightedLine*& line : ChoosePlayerHighlights) line = nullptr;
  ChoosePlayerBackButton = nullptr;
  ChoosePlayerChooseButton = nullptr;
  ChoosePlayerCreateButton = nullptr;
  ChoosePlayerDeleteButton = nullptr;
  ChoosePlayerScrollbar = nullptr;
}

}  // namespace orvane
