// The story dialogs that open a level: a speech panel slides in from one side, a speaking character
// made of separately wobbling picture parts (three birds and the boss cat) stands beside it, its beak
// or mouth moves while the voice plays, and each click shows the next line until the dialog closes.
// The dialog runs inside game state 0; DialogActive (input routing) tells the other modules it shows.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/constants.h"
#include "engine/sprites/animated_sprite.h"
#include "engine/sprites/transform_object_sprite.h"
#include "engine/text_records.h"

namespace orvane {

// One picture part of a speaking character. StartPos() is its anchor: relative to the panel's x while
// the panel slides in, absolute from the tick of its arrival on.
class TDialogTransformObject : public TTransformObjectSprite {
 public:
  using TTransformObjectSprite::TTransformObjectSprite;

  int32_t FIndex = 0;            // its index in DialogParts
  float FMotionCounter = 0.0f;   // beak or mouth clock
  TPoint4 FStartCoords{};        // the corners as first computed
};

// The speech panel; it also drives the character's motion and speaking.
class TDialogPanel : public TAnimatedSprite {
 public:
  explicit TDialogPanel(TSprite* AParent);
  void DoMove(float MoveCount) override;
  void DoDraw() override;

  [[nodiscard]] int32_t AnimStage() const { return FAnimStage; }

  int32_t FCharacter = 0;   // 1..4; any other value has no figure
  int32_t FVoice = 99;      // 1..8, 99 silent
  float FSpeakSpeed = 1.0f;
  // 0 sliding in, 1 speaking, 2 and more after the voice (the boss uses 3 and 4).
  int32_t FAnimStage = 0;
  double FTimeCounter = 0.0;  // bob clock
  TKMText FText;
  TPoint2 FStartPos;  // resting position
  uint8_t FDirection = 0;  // 0 enters from the left, 1 from the right
  float FSpeed = 5.0f;

 private:
  void Slide();
  void MoveCharacter();
  [[nodiscard]] bool VoiceEnded() const;
};

// ----- Wobble templates and characters -----

inline constexpr int32_t DialogTemplateCount = 39;
extern const std::array<TTransformInfoClass, DialogTemplateCount> DialogTransformTemplates;

struct TDialogPartSpec {
  const char* Part;  // picture "<prefix><Part>.image"
  int32_t OffsetX;   // the body: x from the panel; the others: from the body
  int32_t OffsetY;   // the body: y from the panel's resting y
  int32_t Z;         // relative to the body
  int32_t Template;
  float Factor;      // how far the part follows the body's wobble
};
struct TDialogCharacterSpec {
  const char* Prefix;
  std::vector<TDialogPartSpec> Parts;  // [0] the body
};
// Characters 1..4 (index 0 unused).
[[nodiscard]] const TDialogCharacterSpec* DialogCharacter(int32_t Character);

// ----- Module state -----

extern int32_t DialogLevel;      // levels-list index of the running dialog
extern int32_t DialogLine;       // from 1
extern int32_t DialogLineCount;
extern TDialogPanel* DialogPanel;  // nullptr when no line shows
extern std::vector<TDialogTransformObject*> DialogParts;  // [0] the body

// ----- Routines -----

// After the fade that opened a level: the level's dialog starts. False (nothing shown) unless the game
// is in a level (state 0) and the level, a levels-list index 0..55, has lines.
bool StartLevelDialog();
// msg_Create: line 1 of level `Level` (an index outside 0..55 gives no lines). msg_Destroy: Game.ini
// written, the dialog removed, the next mouse release swallowed.
void DialogScene(TKM_Message Msg, int32_t Level = 0);
// Builds the panel and the speaking character of one line.
void ShowDialogLine(const TDialogKMText& Line);
// Removes the panel and every part.
void KillDialog();
// A click (or Escape): nothing while the panel slides in; then the next line, or the end after the last.
void NextDialogLine();
void AddDialogTransformObject(const std::string& Name, TPoint2 Pos, int32_t Z, int32_t Template, TPoint2 Scale);

// Whether a voice still sounds; the sound service's answer unless a test puts another one here. An
// empty routine restores the default.
void SetDialogVoiceQuery(std::function<bool(int32_t SoundIndex)> Query);

// Puts the dialog into the shell's tables (the click's NextDialogLine, the level start's hook).
void RegisterStoryDialogs();

// No dialog, default voice query (tests; the sprites belong to their engine).
void ResetStoryDialogs();

}  // namespace orvane
