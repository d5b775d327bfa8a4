/*
 * One global table holds the entries, and each wrapper tests its entry before calling it, so
 * pieces work while the table is partly filled.
 */
#include "board/board_hooks.h"

namespace orvane {

TBoardHooks BoardHooks;

void HookRefreshTaskPanel(int32_t onlyForTask) {
  if (BoardHooks.RefreshTaskPanel != nullptr) BoardHooks.RefreshTaskPanel(onlyForTask);
}

void HookCheckAward(int32_t index) {
  if (BoardHooks.CheckAward != nullptr) BoardHooks.CheckAward(index);
}

bool HookTutorialAllows(int32_t kind, TCoord2 cell) {
  return BoardHooks.TutorialAllows == nullptr || BoardHooks.TutorialAllows(kind, cell);
}

bool HookTutorialTakesDrop(TCoord2 cell) {
  return BoardHooks.TutorialTakesDrop == nullptr || BoardHooks.TutorialTakesDrop(cell);
}

// Assigning a fresh table restores every default member value.
void ResetBoardHooks() { BoardHooks = TBoardHooks{}; }

}  // namespace orvane
