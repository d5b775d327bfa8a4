/*
 * Judges the level's second task and runs the sliding panel that shows it. RefreshTaskPanel is the
 * way in: it has the panel evaluate LevelData.Task from the counters in Player and the board
 * counts, and the judgement stays in the panel, where DoDraw takes the text from. A decided result
 * goes to WriteStatus, which changes the egg picture, and sets the closing stage, which DoMove
 * then carries out step by step. JudgeTask works on its arguments alone, while a refresh needs the
 * global Task2Panel to be set first.
 */
#include "board/second_task.h"

#include <algorithm>
#include <string>

#include "board/bird_sprites.h"
#include "board/level_flow.h"
#include "engine/font_list.h"
#include "engine/numbers.h"
#include "engine/shared_routines.h"
#include "engine/sprites/sprite_engine.h"
#include "shell/level_data.h"
#include "shell/profiles.h"
#include "shell/sound_service.h"

namespace orvane {

TPanelTask2Panel* Task2Panel = nullptr;

namespace {

void AssignAscii(std::u16string& out, std::string_view text) {
  out.clear();
  // The step through unsigned char keeps a byte of 0x80 or more from being sign-extended into
  // 0xFFxx.
  for (char c : text) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
}

// "<a>/<b>" into `out`, reusing its storage.
void Fraction(std::u16string& out, int32_t a, int32_t b) {
  AssignAscii(out, std::to_string(a));
  out.push_back(u'/');
  const std::string tail = std::to_string(b);
  for (char c : tail) out.push_back(static_cast<char16_t>(c));
}

void Number(std::u16string& out, int32_t a, std::u16string_view suffix = {}) {
  AssignAscii(out, std::to_string(a));
  out.append(suffix);
}

// Builds the picture key: stem "bird_" with colour 3 gives "panel_task2_icon_bird_3.image". A
// negative colour adds no number, but 0 would be appended, so callers with a colour test for 0
// first.
void Icon(std::string& out, std::string_view stem, int32_t colour = -1) {
  out.assign("panel_task2_icon_");
  out.append(stem);
  if (colour >= 0) out.append(std::to_string(colour));
  out.append(".image");
}

// Failed once `failed` holds; done only at the final evaluation.
uint8_t FailedAtOnce(bool failed, bool Final) {
  // Failure is tested before Final, so a broken limit never turns into a success at the last
  // evaluation.
  if (failed) return TaskFailed;
  return Final ? TaskDone : TaskUndecided;
}
// Done once `done` holds; failed only at the final evaluation.
uint8_t DoneAtOnce(bool done, bool Final) {
  if (done) return TaskDone;
  return Final ? TaskFailed : TaskUndecided;
}

// An unfilled hook counts as 0.
int32_t CountOf(const std::function<int32_t()>& query) { return query ? query() : 0; }

}  // namespace

// The kinds fall into two groups. Limits (1 to 4 and 8) can fail in any call but succeed only when
// Final; goals (5 to 7 and 9 to 12) can succeed in any call but fail only when Final.
void JudgeTask(const TLevelTask& task, const TPlayer& player, const TTaskBoardCounts& board, bool Final,
               TTaskJudgement& out) {
  const int32_t v = task.Value;
  const int32_t colour = TaskColour(task);
  switch (task.Index) {
    case 1: {
      Icon(out.Icon, "time");
      const int32_t left = std::max(v - player.LevelTime, 0);
      AssignAscii(out.Text, SecondsToMinSec(left));
      // Using up the time exactly is already a failure: with v = 90, second 90 gives 0 and fails.
      // The move and bird limits below still allow the exact value.
      out.Result = FailedAtOnce(v - player.LevelTime <= 0, Final);
      return;
    }
    case 2:
      Icon(out.Icon, "moves");
      Fraction(out.Text, player.LevelMoves, v);
      // With v = 20, the 20th move is still within the limit and the 21st fails.
      out.Result = FailedAtOnce(player.LevelMoves > v, Final);
      return;
    case 3:
      Icon(out.Icon, "newbirds");
      Fraction(out.Text, player.LevelBirdsGenerated, 0);
      out.Result = FailedAtOnce(player.LevelBirdsGenerated > 0, Final);
      return;
    case 4: {
      // A colour outside 1..6 picks no counter and no icon; the booking counts it as 0 birds too.
      if (colour != 0) Icon(out.Icon, "bird_", colour);
      const int32_t matched = LevelBirdsMatchedOf(player, colour);
      Fraction(out.Text, matched, v);
      out.Result = FailedAtOnce(matched > v, Final);
      return;
    }
    case 5:
      Icon(out.Icon, "wall");
      Number(out.Text, board.Walls);
      // One evaluation that finds no wall settles the task, even if walls grow again later in the
      // level.
      out.Result = DoneAtOnce(board.Walls == 0, Final);
      return;
    case 6:
      Icon(out.Icon, "bound");
      Number(out.Text, board.BoundedBirds);
      out.Result = DoneAtOnce(board.BoundedBirds == 0, Final);
      return;
    case 7:
      Icon(out.Icon, "cat_2");
      Fraction(out.Text, player.LevelCatsMatched, v);
      out.Result = DoneAtOnce(player.LevelCatsMatched >= v, Final);
      return;
    case 8:
      Icon(out.Icon, "bonuses");
      Fraction(out.Text, player.LevelBonusesUsed, 0);
      out.Result = FailedAtOnce(player.LevelBonusesUsed > 0, Final);
      return;
    case 9: {
      Icon(out.Icon, "score");
      // Decided by the score itself, as the booking is: a rounded 99.5 % must not count as reached.
      const bool reached = v > 0 && player.LevelScore >= v;
      // The test on v prevents a division by zero, and the double keeps score * 100 from
      // overflowing. With v = 2000 and a score of 1990 the quotient is 99.5, which rounds to 100
      // and is then held at 99; a score of 2100 gives 105 and shows 100.
      int32_t percent = v > 0 ? RoundEven(static_cast<double>(player.LevelScore) * 100.0 / v) : 0;
      percent = reached ? 100 : std::min(percent, 99);
      Number(out.Text, percent, u"%");
      out.Result = DoneAtOnce(reached, Final);
      return;
    }
    case 10:
      Icon(out.Icon, "clear");
      // Only the text is capped: 65 % cleared with v = 60 shows "60%", while the test below uses
      // the full 65.
      Number(out.Text, std::min(board.ClearPercent, v), u"%");
      out.Result = DoneAtOnce(board.ClearPercent >= v, Final);
      return;
    case 11: {
      if (colour != 0) Icon(out.Icon, "bird_combo_", colour);
      // The stored chain counts only while it is of the task's colour. A chain of 5 in colour 2
      // reads as 0 for a task on colour 3.
      const int32_t chain =
          colour != 0 && player.LevelBirdsCombos.Color == colour ? player.LevelBirdsCombos.Count : 0;
      Fraction(out.Text, chain, v);
      out.Result = DoneAtOnce(colour != 0 && chain >= v, Final);
      return;
    }
    case 12:
      Icon(out.Icon, "crows");
      Number(out.Text, board.Crows);
      out.Result = DoneAtOnce(board.Crows == 0, Final);
      return;
    default:
      out.Result = TaskUndecided;
      return;
  }
}

TTaskBoardCounts CurrentTaskBoardCounts() {
  // The values are matched to the fields by position, so their order must follow the declaration
  // of TTaskBoardCounts.
  return TTaskBoardCounts{CountOf(LevelFlowHooks.CountWalls), CountBoundedBirds(), CountCrows(),
                          CountOf(LevelFlowHooks.GetClearPercent)};
}

// --- The panel ---------------------------------------------------------------------------------------

uint8_t TPanelTask2Panel::EvaluateTask(bool Final) {
  // TaskUndecided here means "nothing new": RefreshTaskPanel leaves everything as it is, so the
  // first verdict stands once the panel rests. While the panel is open or sliding, a decided task
  // is still judged and its text stays current.
  if ((FStage == task2_Hidden || FStage == task2_AtEgg) && FStatus != TaskUndecided) return TaskUndecided;
  JudgeTask(LevelData.Task, Player, CurrentTaskBoardCounts(), Final, FJudgement);
  // The comparison avoids setting the same picture again at each refresh. The key is empty until a
  // kind has written one.
  if (FIcon != nullptr && !FJudgement.Icon.empty() && FIcon->ImageName() != FJudgement.Icon) {
    FIcon->WriteImageName(FJudgement.Icon);
  }
  return FJudgement.Result;
}

void TPanelTask2Panel::WriteStatus(uint8_t Value) {
  // The status is kept even without an egg, because EvaluateTask reads it.
  FStatus = Value;
  if (FEgg == nullptr) return;
  switch (Value) {
    case TaskUndecided: FEgg->WriteImageName("Panel_Task2_egg_white.image"); break;
    case TaskDone: FEgg->WriteImageName("Panel_Task2_egg_completed.image"); break;
    case TaskFailed: FEgg->WriteImageName("Panel_Task2_egg_uncompleted.image"); break;
    default: break;
  }
}

void TPanelTask2Panel::WriteGVisible(bool Value) {
  FGVisible = Value;
  SetVisible(Value);
  if (FIcon != nullptr) FIcon->SetVisible(Value);
  if (FEgg != nullptr) FEgg->SetVisible(Value);
}

void TPanelTask2Panel::UpdateChildPositions() {
  // Icon and egg are separate sprites that don't follow the panel by themselves, so each change of
  // its X must be followed by this call.
  if (FIcon != nullptr) FIcon->SetPos(X() + 287.0f, Y() + 2.0f);
  if (FEgg != nullptr) FEgg->SetPos(X() + 436.0f, Y() + 11.0f);
}

void TPanelTask2Panel::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  if (isDead()) return;
  const auto x = static_cast<double>(X());
  switch (FStage) {
    case task2_Hidden:
      if (FGVisible) WriteGVisible(false);
      return;
    case task2_ToEgg:
    case task2_ToOpen: {
      const double target = FStage == task2_ToEgg ? FOpenRange_egg : FOpenRange_full;
      if (x < target) {
        if (!FGVisible) WriteGVisible(true);
        // The step shrinks with the distance left: 150 units away it is 150 / 15 + 1 = 11. The
        // added 1 makes the panel arrive instead of creeping ever closer, and the snap below
        // removes the overshoot.
        FSpeed = static_cast<float>((target - x) / 15.0 + 1.0);
        WriteX(X() + FSpeed);
      }
      // Reached (or found already past, as a panel that slid out beyond the egg): snap and rest.
      if (static_cast<double>(X()) >= target) {
        WriteX(static_cast<float>(target));
        FStage = FStage == task2_ToEgg ? task2_AtEgg : task2_Open;
      }
      break;
    }
    case task2_Closing:
      if (x > FOpenRange_egg) {
        // Closing moves left and more gently: 150 units away the step is 150 / 50 + 1 = 4.
        FSpeed = static_cast<float>((x - FOpenRange_egg) / 50.0 + 1.0);
        WriteX(X() - FSpeed);
      }
      if (static_cast<double>(X()) <= FOpenRange_egg) {
        WriteX(static_cast<float>(FOpenRange_egg));
        FStage = task2_AtEgg;
      }
      break;
    default:
      // A resting panel has not moved, so its companions need no new position.
      return;
  }
  UpdateChildPositions();
}

void TPanelTask2Panel::DoDraw() {
  if (isDead()) return;
  TAnimatedSprite::DoDraw();
  if (!FGVisible) return;
  if (FEgg != nullptr) FEgg->DoDraw();
  // At the egg, and on the way out to it, only the panel and the egg are drawn; icon and text
  // appear for the open, opening and closing stages.
  if (FStage != task2_Open && FStage != task2_ToOpen && FStage != task2_Closing) return;
  if (FIcon != nullptr) FIcon->DoDraw();
  TAsphyreFont* font = FontList != nullptr ? FontList->Items(0) : nullptr;
  if (font == nullptr) return;
  font->SetScale(TPoint2{0.7f, 0.7f});
  font->TextOut(TPoint2{X() + static_cast<float>(ImageWidth()) * ScaleX() / 2.0f + 105.0f, Y() + 33.0f},
                FJudgement.Text, TColor2{0xFFFFFFFFu, 0xFFF3B3FFu}, 1.0f, true);
}

void TPanelTask2Panel::Kill() {
  // The companions were created under the engine, not under the panel, so they must be marked dead
  // here. Clearing the pointers makes the null tests in the other methods skip them afterwards.
  if (FIcon != nullptr) FIcon->Dead();
  if (FEgg != nullptr) FEgg->Dead();
  FIcon = nullptr;
  FEgg = nullptr;
  Dead();
}

TPanelTask2Panel* CreateTask2Panel(TSprite* Parent, float X, double EggX, double FullX) {
  if (Parent == nullptr) return nullptr;
  auto* panel = CreateSprite<TPanelTask2Panel>(Parent);
  panel->WriteImageName("Panel_Task2_panel.image");
  panel->SetPos(X, 1006.0f);
  panel->SetManualRender(true);
  panel->FOpenRange_egg = EggX;
  panel->FOpenRange_full = FullX;
  TSprite* engine = Parent->Engine() != nullptr ? static_cast<TSprite*>(Parent->Engine()) : Parent;
  panel->FIcon = CreateSprite<TAnimatedSprite>(engine);
  panel->FIcon->WriteImageName("panel_task2_icon_bird_1.image");
  panel->FIcon->SetManualRender(true);
  panel->FEgg = CreateSprite<TAnimatedSprite>(engine);
  panel->FEgg->WriteImageName("Panel_Task2_egg_white.image");
  panel->FEgg->SetManualRender(true);
  panel->SetStage(task2_ToEgg);
  // The panel starts hidden, and the first outward step in DoMove shows it. This call and the two
  // below need FIcon and FEgg to exist already.
  panel->WriteGVisible(false);
  panel->UpdateChildPositions();
  panel->WriteStatus(TaskUndecided);
  return panel;
}

void RefreshTaskPanel(bool Final) {
  TPanelTask2Panel* panel = Task2Panel;
  if (panel == nullptr || panel->isDead()) return;
  const uint8_t r = panel->EvaluateTask(Final);
  if (r == TaskDone) {
    // Set on success only; a failed task leaves the flag untouched.
    Player.TaskCompleted = true;
    panel->WriteStatus(TaskDone);
  } else if (r == TaskFailed) {
    panel->WriteStatus(TaskFailed);
  } else {
    // Still open: EvaluateTask has already stored the new text for the next draw, and the egg and
    // stage stay as they are.
    return;
  }
  // A panel already closing or at the egg is left alone, so repeated refreshes neither restart the
  // slide nor replay the sound.
  if (panel->Stage() != task2_AtEgg && panel->Stage() != task2_Closing) {
    panel->SetStage(task2_Closing);
    FlowSound(msg_Start, sfx_task_close);
  }
}

}  // namespace orvane
