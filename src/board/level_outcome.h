// Whether the level being played is decided: the first of a win and a loss decides it, and nothing
// after that may book a second outcome, test for a loss or open a second result panel.
#pragma once
#include <cstdint>

namespace orvane {

enum TLevelOutcome : uint8_t { lo_Open, lo_Won, lo_Lost };

extern TLevelOutcome LevelOutcome;

[[nodiscard]] bool LevelDecided();
// Each returns true only for the call that decided the level; a level already decided stays as it is.
bool DecideLevelWon();
bool DecideLevelLost();
// A new level (start, restart, teardown, tests).
void ResetLevelOutcome();

}  // namespace orvane
