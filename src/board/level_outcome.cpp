/*
 * The level's result is kept in one shared variable that the deciding calls write only while it is
 * open, until a reset reopens it.
 */
#include "board/level_outcome.h"

namespace orvane {

TLevelOutcome LevelOutcome = lo_Open;

bool LevelDecided() { return LevelOutcome != lo_Open; }

bool DecideLevelWon() {
  if (LevelDecided()) return false;
  LevelOutcome = lo_Won;
  return true;
}

bool DecideLevelLost() {
  if (LevelDecided()) return false;
  LevelOutcome = lo_Lost;
  return true;
}

void ResetLevelOutcome() { LevelOutcome = lo_Open; }

}  // namespace orvane
