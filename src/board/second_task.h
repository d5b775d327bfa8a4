// The level's second task: the twelve kinds judged from the level's counters and the board, and the
// small panel in the bottom bar that slides out with the task's icon and progress and whose egg tells
// whether the task was done.
#pragma once
#include <cstdint>
#include <string>

#include "engine/sprites/animated_sprite.h"

namespace orvane {

struct TLevelTask;
struct TPlayer;

// Task results: still open, done, failed.
inline constexpr uint8_t TaskUndecided = 0;
inline constexpr uint8_t TaskDone = 1;
inline constexpr uint8_t TaskFailed = 2;

// The board's share of the inputs (visible pieces on cells 1..16).
struct TTaskBoardCounts {
  int32_t Walls = 0;
  int32_t BoundedBirds = 0;
  int32_t Crows = 0;
  int32_t ClearPercent = 0;
};

// What one evaluation gives: the result, and what the panel shows. The strings are overwritten in
// place, so a panel that keeps one judgement reuses their storage.
struct TTaskJudgement {
  uint8_t Result = TaskUndecided;
  std::string Icon;     // picture key, ".image" included; left unchanged for an unknown kind
  std::u16string Text;  // progress text; left unchanged for an unknown kind
};

// Judges `task` on the counters of `player` and the board. A result that a kind decides at once is
// given in every call; the rest are given only when `Final`. Kinds 4 and 11 need AdditionalValue to
// be a colour 1..6: kind 4 then counts nothing of a colour that is none (as the booking does), kind 11
// is never done. Kind 9 is done only once the score is reached (its percent shows 99 until then).
void JudgeTask(const TLevelTask& task, const TPlayer& player, const TTaskBoardCounts& board, bool Final,
               TTaskJudgement& out);

// The board counts from the board's own queries (through the profile's hooks, 0 when not filled).
[[nodiscard]] TTaskBoardCounts CurrentTaskBoardCounts();

// Stages of the panel: hidden, resting at the egg, resting open, sliding out to the egg, sliding out
// fully, sliding back to the egg.
enum TTask2Stage : int32_t {
  task2_Hidden = 0,
  task2_AtEgg = 1,
  task2_Open = 2,
  task2_ToEgg = 3,
  task2_ToOpen = 4,
  task2_Closing = 5,
};

// The sliding task panel. Owned by the bottom bar, which draws it (manual render); its icon and egg are
// companions in the same engine, drawn by it and marked dead with it (Kill).
class TPanelTask2Panel : public TAnimatedSprite {
 public:
  explicit TPanelTask2Panel(TSprite* AParent) : TAnimatedSprite(AParent) {}
  void DoMove(float MoveCount) override;
  void DoDraw() override;
  void Kill();

  // Evaluates the level's task for the panel (a decided task whose panel rests is not judged again).
  uint8_t EvaluateTask(bool Final);
  [[nodiscard]] uint8_t Status() const { return FStatus; }
  void WriteStatus(uint8_t Value);
  [[nodiscard]] bool GVisible() const { return FGVisible; }
  void WriteGVisible(bool Value);
  void UpdateChildPositions();

  [[nodiscard]] int32_t Stage() const { return FStage; }
  void SetStage(int32_t Value) { FStage = Value; }
  [[nodiscard]] const std::u16string& Text() const { return FJudgement.Text; }

  double FOpenRange_egg = 0.0;
  double FOpenRange_full = 0.0;
  float FSpeed = 0.0f;
  TAnimatedSprite* FIcon = nullptr;
  TAnimatedSprite* FEgg = nullptr;

 private:
  int32_t FStage = task2_Hidden;
  uint8_t FStatus = TaskUndecided;
  bool FGVisible = true;
  TTaskJudgement FJudgement;
};

// Builds the panel (at X, Y 1006, with its two resting positions) in stage 3, hidden, status 0, and
// fills its text by a first refresh. The caller (the bottom bar) keeps it and draws it.
TPanelTask2Panel* CreateTask2Panel(TSprite* Parent, float X, double EggX, double FullX);

// The panel the bottom bar holds, nullptr outside a level (the in-level panels set it).
extern TPanelTask2Panel* Task2Panel;

// Evaluates and shows the task; a done task sets Player.TaskCompleted for the rest of the level, and a
// decided one closes the panel back to its egg with "sfx_task_close". Nothing without the panel.
void RefreshTaskPanel(bool Final);

}  // namespace orvane
