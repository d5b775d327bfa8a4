// The result panel that closes every level: over a darkened board it counts the level score up, flies
// the saved nestlings in, shows the second task and whether it was done with the white or gold egg,
// and offers the two buttons that lead on (next level, restart or map). Also FormatTaskText, which
// fills a task text with the level's task values.
#pragma once
#include <cstdint>
#include <string>

#include "engine/constants.h"
#include "engine/sprites/animated_sprite.h"
#include "engine/text_records.h"
#include "platform/graphics_types.h"
#include "shell/button_sprites.h"

namespace orvane {

class TXParticleSystem;

class TResultMessageButtonSprite : public TButtonSprite2 {
 public:
  using TButtonSprite2::TButtonSprite2;
};

// The panel, stages 1..14 (see ResultMessageScene). Owns the veil (drawn by it) and the two buttons;
// DestroyResultMessage removes them together.
class TResultMessageSprite : public TAnimatedSprite {
 public:
  explicit TResultMessageSprite(TSprite* AParent) : TAnimatedSprite(AParent) {}
  void DoMove(float MoveCount) override;
  void DoDraw() override;

  [[nodiscard]] int32_t Stage() const { return FStage; }
  void SetStage(int32_t Value) { FStage = Value; }

  int32_t FStage = 1;
  double FTimeCounter = 0.0;
  TAnimatedSprite* FShadowSprite = nullptr;
  TKMText FTaskText;
  int32_t FTaskTextOffsetY = 0;
  TKMText FTaskText_completed;
  uint32_t FTask_completed_color = 0;
  TKMText FGameOverText;
  TResultMessageButtonSprite* FButton1 = nullptr;
  TResultMessageButtonSprite* FButton2 = nullptr;

 private:
  // The stage timer's wait: true on the first step that finds it at 0 or below.
  bool Wait();
  bool EasedWait();
};

// A saved nestling flying from its nest into the panel along a quadratic curve (50 steps).
class TResultNestlingSprite : public TAnimatedSprite {
 public:
  explicit TResultNestlingSprite(TSprite* AParent) : TAnimatedSprite(AParent) {}
  void DoMove(float MoveCount) override;
  TPoint2 FStart;
  TPoint2 FCenter;
  TPoint2 FTarget;
  float FTimeCounter = 0.0f;
  float FSpeed = 0.02f;
};

// The egg under the task result, with its sparkle.
class TResultEggSprite : public TAnimatedSprite {
 public:
  explicit TResultEggSprite(TSprite* AParent) : TAnimatedSprite(AParent) {}
  void DoMove(float MoveCount) override;
  void DoDraw() override;
  // Starts the sparkle unless it runs already.
  void StartSparkle();
  TXParticleSystem* FMaskFx = nullptr;
};

extern TResultMessageSprite* ResultPanel;
extern TResultEggSprite* ResultEgg;
extern bool ResultWon;
extern double ResultDisplayedScore;
extern double ResultScoreStep;
extern int32_t ResultFlyingNestlings;
extern int32_t ResultSavedNestlings;
// Steps the count-up has taken (it ends on the 50th for any positive score).
extern int32_t ResultScoreSteps;

// msg_Create opens the panel (won or lost); msg_Destroy removes it and everything it launched (also
// when none is open). A second msg_Create while a panel is open does nothing.
void ResultMessageScene(TKM_Message Msg, bool Won);
[[nodiscard]] bool IsResultMessageVisible();
// The cursor's hits while the panel is open: a click before the buttons skips to them; a click on a
// shown button acts.
void ResultMessageButtonClick(TSprite* Sprite);
void CreateResultMessage();
void DestroyResultMessage();
void CreateResultNestling(TPoint2 Start, TPoint2 Target, int32_t Index);
void KillResultNestlings();

// Fills placeholders 0 and 1 of a task text with the level's task values (a colour outside 1..6 gives
// an empty colour word).
void FormatTaskText(std::u16string& Text);

// The buttons of the outcome: Continue and Restart for a won newest level of a game not yet completed,
// Restart and Exit otherwise.
struct TResultButtons {
  TButtonName First;
  TButtonName Second;
};
[[nodiscard]] TResultButtons ResultButtonsFor(bool Won, int32_t Reached, int32_t Level, bool GameWasCompleted);

// The shell's entries for the panel (open query, hit routing, the won panel of the countdown).
void RegisterResultPanel();

// Start values (tests; the sprites belong to their engine).
void ResetResultPanel();

}  // namespace orvane
