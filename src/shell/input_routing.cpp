/*
 * Turns platform events into game actions. RouteEvent passes each event to a Form handler, the
 * name field or the application's focus and quit functions. The handlers first filter by game
 * state, blocked input, scene changes and open panels, then hit-test through CursorPoint or call a
 * routine from SceneTable, so scene code is reached only through that table. The flags below carry
 * the button state and modal conditions between handlers and scenes, and the order in which they
 * change around a call is part of the contract.
 */
#include "shell/input_routing.h"

#include "engine/font_list.h"
#include "engine/numbers.h"
#include "engine/screen_scale.h"
#include "engine/sprites/sprite_engine.h"
#include "shell/frame_loop.h"
#include "shell/game_state.h"
#include "shell/options.h"
#include "shell/profiles.h"
#include "shell/scene_table.h"
#include "shell/screen_mode.h"
#include "shell/sound_service.h"
#include "shell/text_file.h"

namespace orvane {

// Cursor position in design units with ScreenOffset already added; FormMouseMove writes it and
// MoveCursorSprites reads it.
double CursorX = 0.0;
double CursorY = 0.0;
bool MouseClicked = false;
bool MouseDblClicked = false;
bool MouseDown = false;
bool MouseReleased = false;
bool InputBlocked = false;
bool CheatKeys = false;
bool PressHandled = false;
bool DropHandled = false;
bool DialogActive = false;
bool DialogReleaseLock = false;
bool IGMOpen = false;
bool HelpOpen = false;
bool TutorialActive = false;
// May be null, and the sprite may be dead, so CursorCollision and FormMouseMove test both before
// using it.
TCursorPoint* CursorPoint = nullptr;
TAnimatedSprite* CursorSprite = nullptr;
TEnterNameEdit EnterNameEdit;

namespace {
// Null until SetTextInputSwitch installs a function; FocusEnterNameEdit then changes only the
// Focused flag.
void (*TextInputSwitch)(bool on) = nullptr;

bool ChangingScene() { return AskScene(SceneTable.IsChangingScene); }
bool MessageBoxOpen() { return AskScene(SceneTable.IsMessageBoxOpen); }
bool ResultPanelOpen() { return AskScene(SceneTable.IsResultPanelOpen); }
bool PopupOpen() { return AskScene(SceneTable.IsPopupOpen); }

// Gives null for a state beyond the table, so CallStateEntry does nothing instead of indexing out
// of range.
const TSceneRoutine* StateEntry(const std::array<TSceneRoutine, GameStateCount>& table) {
  return GameState < GameStateCount ? &table[GameState] : nullptr;
}
void CallStateEntry(const std::array<TSceneRoutine, GameStateCount>& table) {
  if (const TSceneRoutine* routine = StateEntry(table)) CallScene(*routine);
}

// The releases of the screens that keep a held control: the flags frame the state's own release.
void PlainRelease() {
  // The release routine runs with MouseReleased up and MouseDown already down, and MouseReleased
  // drops again right after it, so the release is seen once.
  MouseReleased = true;
  MouseDown = false;
  CallStateEntry(SceneTable.Release);
  MouseReleased = false;
}

// The rejected codes below 192: punctuation and symbols of ASCII and of a single-byte code page.
bool InRejectedTable(char32_t c) {
  struct TRange {
    char32_t from, to;
  };
  static constexpr TRange ranges[] = {{2, 7},     {11, 12},   {14, 27},   {33, 47},   {58, 64},
                                      {91, 96},   {123, 127}, {130, 130}, {132, 135}, {137, 137},
                                      {139, 139}, {145, 151}, {153, 153}, {164, 167}, {169, 169},
                                      {171, 177}, {183, 183}, {185, 185}, {187, 187}};
  // Both ends of a range are included: '-' (45) lies in 33 to 47 and is rejected, while 'A' (65)
  // falls between 64 and 91 and passes.
  for (const TRange& range : ranges)
    if (c >= range.from && c <= range.to) return true;
  return false;
}
}  // namespace

TCursorPoint::TCursorPoint(TSprite* AParent) : TAnimatedSprite(AParent) {}

// Sends a sprite hit by the cursor to one handler by priority: message box, then result panel,
// then the button routine of the current state. An open box or panel ends the search even when its
// handler is unset, so a hit never falls through to the buttons beneath.
void TCursorPoint::DoCollision(TSprite* Sprite) {
  if (MessageBoxOpen()) {
    if (SceneTable.GameMessageButtonClick) SceneTable.GameMessageButtonClick(Sprite);
    return;
  }
  if (ResultPanelOpen()) {
    if (SceneTable.ResultMessageButtonClick) SceneTable.ResultMessageButtonClick(Sprite);
    return;
  }
  if (GameState >= GameStateCount) return;
  switch (GameState) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 12:
      return;
    default:
      break;
  }
  const TSpriteRoutine& handler = SceneTable.ButtonClick[GameState];
  if (handler) handler(Sprite);
}

void CursorCollision() {
  if (CursorPoint == nullptr || CursorPoint->isDead()) return;
  CursorPoint->Collision();
}

void FormMouseMove(int32_t X, int32_t Y) {
  if (CursorPoint == nullptr || CursorPoint->isDead()) return;
  // Before the first scale there is no design position to speak of.
  if (!(ScreenScale.x > 0.0f) || !(ScreenScale.y > 0.0f)) return;
  // Window pixels become design units by division. With a scale of 2 and an offset of 100, X = 400
  // gives px = 200 and CursorX = 300. The sprite is placed at 200, but its collision point and
  // rectangle use 300.
  const float px = static_cast<float>(X) / ScreenScale.x;
  const float py = static_cast<float>(Y) / ScreenScale.y;
  CursorPoint->SetPos(px, py);
  CursorX = static_cast<double>(px) + ScreenOffset.x;
  CursorY = static_cast<double>(py) + ScreenOffset.y;
  CursorPoint->SetCollidePos(TPoint2{static_cast<float>(CursorX), static_cast<float>(CursorY)});
  CursorPoint->SetCollideRect(
      TRect{RoundEven(CursorX), RoundEven(CursorY), RoundEven(CursorX + 1.0), RoundEven(CursorY + 1.0)});
  MoveCursorSprites();
}

// Works from the stored position alone, so it can also run without a mouse move. The cursor
// picture sits further up and left of the point (15, 35) while a dragged piece shows, otherwise
// (5, 13).
void MoveCursorSprites() {
  if (CursorSprite != nullptr) {
    if (AskScene(SceneTable.DraggedPieceVisible))
      CursorSprite->SetPos(static_cast<float>(CursorX - 15.0), static_cast<float>(CursorY - 35.0));
    else
      CursorSprite->SetPos(static_cast<float>(CursorX - 5.0), static_cast<float>(CursorY - 13.0));
  }
  if (GameState == 1) CallScene(SceneTable.MoveCursorExtras);
}

void FormMouseEnter() {
  // Entering the window must not bring the drawn cursor back during loading, the splash or a
  // cut-scene.
  switch (GameState) {
    case 2:
    case 3:
    case 4:
    case 13:
      return;
    default:
      break;
  }
  if (GameOptions.Cursor && CursorSprite != nullptr) CursorSprite->SetVisible(true);
}

void FormMouseLeave() {
  if (CursorSprite != nullptr) CursorSprite->SetVisible(false);
}

void FormMouseDown(platform::TMouseButton Button) {
  if (GameState == 2 || InputBlocked) return;
  // Tested before the button check, so any mouse button ends the finished loading screen.
  if (GameState == 3) {
    CallScene(SceneTable.FinishLoadingStep);
    return;
  }
  if (ChangingScene() || ResultPanelOpen() || MessageBoxOpen() || DialogActive) return;
  if (Button != platform::TMouseButton::Left) return;
  CursorCollision();
  // The panels are asked about again because a button handler run by CursorCollision may have
  // opened one; the board must not receive the same press.
  if (!ResultPanelOpen() && !PopupOpen() && !IGMOpen && GameState != 7 && !HelpOpen)
    CallScene(SceneTable.HandleBoardInput);
  MouseReleased = false;
  // Raised last, so the collision handlers and the board routine above run before this press is
  // recorded.
  MouseDown = true;
}

void FormMouseUp(platform::TMouseButton Button) {
  if (GameState == 2 || GameState == 3 || InputBlocked || ResultPanelOpen()) return;
  if (DialogActive || DialogReleaseLock) {
    // Releases during a dialog are swallowed and set the lock. The first release after the dialog
    // ends still finds the lock set, is swallowed too and clears it; the next one acts normally.
    DialogReleaseLock = DialogActive;
    return;
  }
  if (ChangingScene() || Button != platform::TMouseButton::Left) return;
  switch (GameState) {
    case 0:
      DropHandled = false;
      PressHandled = false;
      MouseDown = false;
      // The flags change before the collision test and the board routine so that both see a
      // release in progress. Release[0] comes after them because a drop must have its chance
      // before leftover drags are cancelled.
      MouseReleased = true;
      CursorCollision();
      CallScene(SceneTable.HandleBoardInput);
      // The board cancels the drags that found no drop, resets the dragged cells and hides the drag
      // sprites.
      CallScene(SceneTable.Release[0]);
      MouseReleased = false;
      StopDragLoopSounds();
      break;
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
      PlainRelease();
      break;
    default:
      break;
  }
}

void FormClick() {
  if (GameState == 0) {
    // The popup and then the dialog take the click for themselves, ahead of the InputBlocked test
    // below, so they can still be clicked away while input is blocked.
    if (PopupOpen()) {
      CallScene(SceneTable.ClosePopupOnClick);
      return;
    }
    if (DialogActive) {
      CallScene(SceneTable.NextDialogLine);
      return;
    }
  }
  switch (GameState) {
    case 2:
      return;
    case 3:
      CallScene(SceneTable.FinishLoadingStep);
      return;
    case 4:
      CallScene(SceneTable.SkipSplash);
      return;
    default:
      break;
  }
  if (InputBlocked || ChangingScene()) return;
  MouseClicked = true;
  CursorCollision();
  // MouseClicked is read again because a button handler may have cleared it during the collision;
  // the tutorial then does not get a click that was already used.
  if (GameState == 0 && TutorialActive && MouseClicked && MouseDown && !IGMOpen && !HelpOpen)
    CallScene(SceneTable.TutorialClick);
}

void FormDblClick() {
  if (GameState == 2 || InputBlocked) return;
  if (GameState == 3) {
    CallScene(SceneTable.FinishLoadingStep);
    return;
  }
  if (ChangingScene()) return;
  MouseDblClicked = true;
  CursorCollision();
}

void FormKeyDown(platform::TKey Key) {
  if (GameState == 2) return;
  if (GameState == 3) {
    CallScene(SceneTable.FinishLoadingStep);
    return;
  }
  if (ChangingScene()) return;
  using platform::TKey;
  // Escape works without CheatKeys; the keys in the switch below need it.
  if (Key == TKey::Escape) EscapeButtonPressed();
  if (!CheatKeys) return;
  switch (Key) {
    case TKey::F1:
      // Only where a level can be won: a board stands, nothing is booked yet and no panel is open. Not
      // under a story dialog either: it would run on under the result panel and open the task popup
      // there, which then holds every click.
      if (GameState == 0 && AskScene(SceneTable.IsLevelBuilt) && !ResultPanelOpen() && !ResultDelayActive &&
          !InputBlocked && !DialogActive)
        CallScene(SceneTable.CheatWinLevel);
      break;
    case TKey::F6:
      CallScene(SceneTable.CheatOpenAllLevels);
      break;
    case TKey::Home:
      ReloadTexts();
      break;
    default:
      break;
  }
}

// An open message box takes the Escape press and the state's own routine is not run for it. States
// 13 and 15 skip the box test, the splash is skipped outright, and states 2, 3, 5 and 12 ignore
// the key.
void EscapeButtonPressed() {
  if (InputBlocked) return;
  switch (GameState) {
    case 0:
    case 1:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 14:
      if (MessageBoxOpen()) {
        CallScene(SceneTable.CloseGameMessage);
        return;
      }
      break;
    case 4:
      CallScene(SceneTable.SkipSplash);
      return;
    case 13:
    case 15:
      break;
    default:
      return;
  }
  CallStateEntry(SceneTable.Escape);
}

bool NameCharRejected(char32_t code) {
  if (code < 32 || (code >= 127 && code <= 159)) return true;
  if (code < 192 && InRejectedTable(code)) return true;
  // The name is stored in 16-bit units, so a larger code would be cut to another character
  // (0x1F600 to 0xF600), and a lone surrogate is no character at all.
  if (code > 0xFFFF || (code >= 0xD800 && code <= 0xDFFF)) return true;
  // A name must be drawable: the font of the name field decides. The blank has no glyph on purpose
  // (the font measures it by its whitespace width), yet it is part of a name.
  if (code != 32 && FontList != nullptr) {
    const TAsphyreFont* font = FontList->Items(ShadowFontIndex);
    if (font != nullptr && !font->HasGlyph(static_cast<char16_t>(code))) return true;
  }
  return false;
}

void FocusEnterNameEdit(bool on) {
  EnterNameEdit.Focused = on;
  if (TextInputSwitch != nullptr) TextInputSwitch(on);
}

// Takes typed characters as well as the codes 27, 13 and 8, which RouteEvent makes from the
// Escape, Enter and Backspace keys.
void EnterNameEditKeyPress(char32_t Key) {
  const bool boxOpen = MessageBoxOpen();
  if (Key == 27) {
    if (!boxOpen) EscapeButtonPressed();
    return;
  }
  if (Key == 13) {
    if (boxOpen || GameState != 9) return;
    // Whatever reached the field past a message box is stripped here, so the save file never sees it.
    std::u16string name;
    for (char16_t c : EnterNameEdit.Text)
      if (!NameCharRejected(c)) name.push_back(c);
    EnterNameEdit.Text = name;
    // Only a name that is non-empty after stripping and not yet in use creates a profile. The list
    // is scanned after the creation, and the state changes to 6 once the entry screen has closed.
    if (!name.empty() && !ProfileNameExists(name)) {
      CreateNewProfile(name);
      ScanProfiles(ProfilesList);
      CallScene(SceneTable.CloseEnterName);
      GameState = 6;
    } else if (SceneTable.ShowDefaultMessage) {
      SceneTable.ShowDefaultMessage(name.empty() ? "msg_profileempty" : "msg_profilename");
    }
    return;
  }
  if (Key == 8) {
    if (!EnterNameEdit.Text.empty()) EnterNameEdit.Text.pop_back();
    EnterNameEditChange();
    return;
  }
  if (NameCharRejected(Key)) return;
  const auto length = static_cast<int32_t>(EnterNameEdit.Text.size());
  // A MaxLength of zero or less means no limit.
  if (EnterNameEdit.MaxLength > 0 && length >= EnterNameEdit.MaxLength) return;
  EnterNameEdit.Text.push_back(static_cast<char16_t>(Key));
  EnterNameEditChange();
}

void EnterNameEditChange() {
  if (GameState != 9 || !EnterNameEdit.Focused) return;
  const auto length = static_cast<int32_t>(EnterNameEdit.Text.size());
  TAsphyreFont* font = FontList != nullptr ? FontList->Items(ShadowFontIndex) : nullptr;
  if (font != nullptr) {
    font->SetScale(TPoint2{0.82f, 0.82f});
    const float width = font->TextExtent(EnterNameEdit.Text).x;
    // The limit follows the measured width, not a fixed count; 210 is in design units, so at a
    // scale of 2 the text may be 420 wide. If 7 characters fit, MaxLength becomes 8 and one more
    // is accepted. If those 8 are too wide, it becomes 7, and further typing is refused until
    // Backspace shortens the text and it is measured again.
    EnterNameEdit.MaxLength = width <= 210.0f * ScreenScale.x ? length + 1 : length - 1;
  }
  EnterNameEdit.Text = TrimLeadingSpaces(EnterNameEdit.Text);
}

void RouteEvent(const platform::TPlatformEvent& event) {
  using platform::TEventKind;
  using platform::TKey;
  switch (event.Kind) {
    case TEventKind::MouseMove: FormMouseMove(event.X, event.Y); break;
    case TEventKind::MouseDown: FormMouseDown(event.Button); break;
    case TEventKind::MouseUp: FormMouseUp(event.Button); break;
    case TEventKind::Click: FormClick(); break;
    case TEventKind::DoubleClick: FormDblClick(); break;
    case TEventKind::MouseEnter: FormMouseEnter(); break;
    case TEventKind::MouseLeave: FormMouseLeave(); break;
    case TEventKind::KeyDown:
      // Printable characters arrive separately as TextInput, so only the three editing keys are
      // translated here.
      if (EnterNameEdit.Focused) {
        // The field has the keyboard: no Home, no cheats, no scene keys.
        if (event.Key == TKey::Escape) EnterNameEditKeyPress(27);
        else if (event.Key == TKey::Enter) EnterNameEditKeyPress(13);
        else if (event.Key == TKey::Backspace) EnterNameEditKeyPress(8);
      } else {
        FormKeyDown(event.Key);
      }
      break;
    case TEventKind::TextInput:
      if (EnterNameEdit.Focused) EnterNameEditKeyPress(event.CodePoint);
      break;
    case TEventKind::FocusLost: ApplicationDeactivate(); break;
    case TEventKind::FocusGained: ApplicationActivate(); break;
    case TEventKind::Restored:
      ApplicationRestore();
      RefreshDisplaySize();
      break;
    case TEventKind::Resized: RefreshDisplaySize(); break;
    case TEventKind::Close: RequestQuit(); break;
    case TEventKind::RenderReset: ReportDeviceFailure(); break;
    case TEventKind::Minimized:
    case TEventKind::None: break;
  }
}

void SetTextInputSwitch(void (*onOff)(bool on)) { TextInputSwitch = onOff; }

// Only forgets the sprite pointers and deletes nothing; the text input switch must be installed
// again afterwards.
void ResetInputRouting() {
  CursorX = 0.0;
  CursorY = 0.0;
  MouseClicked = false;
  MouseDblClicked = false;
  MouseDown = false;
  MouseReleased = false;
  InputBlocked = false;
  CheatKeys = false;
  PressHandled = false;
  DropHandled = false;
  DialogActive = false;
  DialogReleaseLock = false;
  IGMOpen = false;
  HelpOpen = false;
  TutorialActive = false;
  CursorPoint = nullptr;
  CursorSprite = nullptr;
  EnterNameEdit = TEnterNameEdit{};
  TextInputSwitch = nullptr;
}

}  // namespace orvane
