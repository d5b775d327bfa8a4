// Input routing: mouse and keys turned into design coordinates and routed to the scene of the current
// game state through an invisible one-pixel collision sprite, with the click latches and the gates that
// decide who may act; also the drawn cursor's position, Escape for every scene, the cheat keys and the
// hidden name field of the enter-name dialog.
#pragma once
#include <cstdint>
#include <string>

#include "engine/sprites/animated_sprite.h"
#include "platform/events.h"

namespace orvane {

// Mouse position in design units, view offset included.
extern double CursorX;
extern double CursorY;
// Latches: a click or double click waits to be acted on (cleared by its consumer and every drawn frame).
extern bool MouseClicked;
extern bool MouseDblClicked;
// The left button is held (set by an accepted press; cleared by releases in states 0 and 7 to 11 and
// by scene changes).
extern bool MouseDown;
// A release is being handled (read by handlers called from inside it).
extern bool MouseReleased;
// A won level ignores the player until its result panel clears this.
extern bool InputBlocked;
// "-cht" on the command line: F1, F6 and Home act.
extern bool CheatKeys;
// Board latches shared with the board's input.
extern bool PressHandled;
extern bool DropHandled;
// Module flags of the overlays that the routing and the frame loop test; their scenes set them.
extern bool DialogActive;
extern bool DialogReleaseLock;
extern bool IGMOpen;
extern bool HelpOpen;
extern bool TutorialActive;

// The class of CursorPoint: routes every hit of its collision test to the handler of the state.
class TCursorPoint : public TAnimatedSprite {
 public:
  explicit TCursorPoint(TSprite* AParent);
  void DoCollision(TSprite* Sprite) override;
};

// The collision sprite that follows the mouse (never drawn) and the drawn cursor; both in the scene
// engine, nullptr before the main resources exist.
extern TCursorPoint* CursorPoint;
extern TAnimatedSprite* CursorSprite;

// The form's events, in client pixels.
void FormMouseMove(int32_t X, int32_t Y);
void FormMouseDown(platform::TMouseButton Button);
void FormMouseUp(platform::TMouseButton Button);
void FormClick();
void FormDblClick();
void FormMouseEnter();
void FormMouseLeave();
void FormKeyDown(platform::TKey Key);
void MoveCursorSprites();
void EscapeButtonPressed();
// The cursor's collision test (nothing before CursorPoint exists).
void CursorCollision();

// The hidden name field of the enter-name dialog: while it has the focus, Escape, Enter, Backspace and
// typed text reach only it.
struct TEnterNameEdit {
  std::u16string Text;
  int32_t MaxLength = 0;  // 0: no limit
  bool Focused = false;
};
extern TEnterNameEdit EnterNameEdit;
// Gives or takes the field's focus (the enter-name dialog); starts or stops the system's text input.
void FocusEnterNameEdit(bool on);
// A code point the name field refuses: control codes, the rejected punctuation below 192, and any
// character the game's font has no glyph for.
[[nodiscard]] bool NameCharRejected(char32_t code);
// A typed character (code point) or Backspace (8), Enter (13), Escape (27) reaching the field.
void EnterNameEditKeyPress(char32_t Key);
// The field's text changed: limits its length to what fits 210 design units and trims leading blanks.
void EnterNameEditChange();

// Routes one platform event to the handlers above and to the application's focus handlers.
void RouteEvent(const platform::TPlatformEvent& event);
// Where text input is switched on and off (the SDL event source; none in tests).
void SetTextInputSwitch(void (*onOff)(bool on));

// Start values of every latch and flag (tests); the sprites are left to their engine.
void ResetInputRouting();

}  // namespace orvane
