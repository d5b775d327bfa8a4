// The tutorial of the eight teaching levels: a script of steps per tutorial, each with its text panel and
// pulsing arrows, the reading clicks that move it on, and the filter TutorialAllows that the board input
// consults so that a step waiting for one move accepts only that move. TutorialActive itself lives in the
// shell's input routing, which tests it before it sends a click here.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/constants.h"
#include "engine/coords.h"
#include "engine/sprites/animated_sprite.h"
#include "engine/text_records.h"
#include "platform/graphics_types.h"

namespace orvane {

// ----- The scripts, as data -----

inline constexpr int32_t TutorialCount = 8;

// What a step waits for. Read: a click on its panel (the board is locked). Pick: the marked piece picked
// up. Drop: the piece dropped on a marked cell. Wait: a walking piece arriving (board locked). WaitCat:
// the end of a caught cat's animation (board locked). Free: nothing; every action is allowed.
enum class TTutorialStepKind : uint8_t { Free, Read, Pick, Drop, Wait, WaitCat };
// What the awaited event does: go on to the next step or end the tutorial.
enum class TTutorialOutcome : uint8_t { Next, End };

struct TTutorialArrowSpec {
  TPoint Point;  // the design point the arrow's tip touches
  TCoord2 Cell;  // the board cell it marks
  int32_t Kind = 3;  // 2 left of the point, 3 above it, 4 right of it
};

struct TTutorialStepScript {
  TTutorialStepKind Kind = TTutorialStepKind::Free;
  TTutorialOutcome Outcome = TTutorialOutcome::Next;
  int32_t Panel = -1;  // text number of the step's panel, -1 for none
  int32_t PanelZ = 1001;
  std::vector<TTutorialArrowSpec> Arrows;
  // The cells a pick or drop step accepts.
  std::vector<TCoord2> Cells;
};

// The script of tutorial `Kind` (0..7); steps past its end are free steps that build nothing.
[[nodiscard]] const std::vector<TTutorialStepScript>& TutorialScript(int32_t Kind);
// Step `Step` of tutorial `Kind`, nullptr for a free step outside the script (or a kind outside 0..7).
[[nodiscard]] const TTutorialStepScript* TutorialStepScript(int32_t Kind, int32_t Step);
// The tutorial kind of the level at index `Level` of the levels list, nothing when it has none.
[[nodiscard]] std::optional<int32_t> TutorialKindOfLevel(int32_t Level);
// The level index that carries tutorial `Kind` (0..7); -1 outside.
[[nodiscard]] int32_t TutorialLevelOfKind(int32_t Kind);
// The highest text number tutorial `Kind` shows (the texts 0..that one must exist).
[[nodiscard]] int32_t TutorialLastText(int32_t Kind);

// ----- Sprites -----

// An arrow pointing at a design point, bobbing 4 units along its own direction; when it marks a cell,
// the cell's light (and the light of a bird on it) pulses with it. Lives in the scene engine until the
// step is cleared.
class TTutorialArrowSpite : public TAnimatedSprite {
 public:
  explicit TTutorialArrowSpite(TSprite* AParent) : TAnimatedSprite(AParent) {}
  void DoMove(float MoveCount) override;
  // Places the sprite by its kind so that `P` is the arrow's tip; FStartPos takes the position.
  void AlignToPoint(TPoint P);

  int32_t FKind = 3;
  double FMotionCounter = 0.0;
  TPoint FMarkObject{-1, -1};
  TPoint2 FStartPos;

 private:
  bool FMissingCellLogged = false;
};

// A text panel fading in by 10 alpha per tick; at full alpha the step counts as read-ready.
class TTutorialPanelSprite : public TAnimatedSprite {
 public:
  explicit TTutorialPanelSprite(TSprite* AParent) : TAnimatedSprite(AParent) {}
  void DoMove(float MoveCount) override;
  void DoDraw() override;

  int32_t FTemplate = 1;
  TKMText FText;
  TPoint2 FStartPos;
};

// ----- State -----

// The current step's panel has fully faded in (or the step has no panel).
extern bool TutorialPanelShown;
extern int32_t TutorialKind;
extern int32_t TutorialStep;
extern std::vector<TTutorialArrowSpite*> TutorialArrows;
extern std::vector<TTutorialPanelSprite*> TutorialPanels;

// ----- Operations -----

// Starts the current level's tutorial when the option ShowTutorial is on, none runs, the game state is 0
// and the level (Player.Level) carries one. Called on the first close of the level's task popup.
void CheckTutorialStart();
// msg_Create: starts tutorial `Kind` at step 0. msg_Destroy: writes Game.ini, logs, removes the sprites
// and ends the tutorial (also when none runs, as every scene change leaving a level sends it).
void TutorialScene(TKM_Message Msg, int32_t Kind = 0);
// Sets the step and builds its arrows and panel (in the scene engine; without one only the state moves).
void BuildTutorialStep(int32_t Kind, int32_t Step);
void NextTutorialStep();
void PreviousTutorialStep();
void ClearTutorialSprites();
// A click while the tutorial runs: a read step whose panel has faded in moves on or ends.
void TutorialClick();
// The board's filter. Action 0 the per-tick board handling, 1 a pick on the press, 2 a drop on the
// release (X, Y the target cell, (-1, -1) outside every cell), 3 a walking piece arrived, 4 a caught
// cat's animation ended. Always true while no tutorial runs. An awaited action moves the script on.
[[nodiscard]] bool TutorialAllows(uint8_t Action, int32_t X, int32_t Y);
// What TutorialAllows would answer to a drop on (X, Y), without moving the script: the board asks it
// before it starts a walk and tells TutorialAllows the outcome only once the walk has started or the drop
// was refused.
[[nodiscard]] bool TutorialTakesDrop(int32_t X, int32_t Y);

void AddTutorialArrow(TPoint Point, int32_t Z);
void AddTutorialArrowMarkingCell(TPoint Point, int32_t Z, TPoint Cell);
void AddTutorialArrowOfKind(TPoint Point, int32_t Z, TPoint Cell, int32_t Kind);
void AddTutorialPanel(int32_t Z, const TTutorialKMText& Text);

// Fills BoardHooks.TutorialAllows and TutorialTakesDrop, LevelPanelHooks.CheckTutorialStart,
// SceneChangeHooks.TutorialScene and SceneTable.TutorialClick.
void RegisterTutorial();
// Start values (tests; the sprites belong to their engine).
void ResetTutorial();

}  // namespace orvane
