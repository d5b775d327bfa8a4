// The game state byte every step and handler dispatches on, the pause on deactivation, and the small
// globals the frame loop counts down or reads for the loading frame.
#pragma once
#include <cstdint>

namespace orvane {

// 0 level, 1 map, 2 start-up or a load in progress, 3 load finished (waiting for a key or button),
// 4 splash, 5 hand-over to the main menu, 6 main menu, 7 options, 8 choose player, 9 enter name,
// 10 credits, 11 awards, 12 level torn down, 13 cut-scene, 14 in-game menu, 15 help. Start value 2.
extern uint8_t GameState;
// While set no process step acts and the level's seconds do not count; frames are still drawn.
extern bool Paused;
// A won level's pending result panel, counted down by 0.1 per step in state 0.
extern bool ResultDelayActive;
extern float ResultDelay;
// The loading screen's animation clock: +0.1 per step in state 3, back to 0 past 31400.
extern double LoadingAnimTimer;
// The loading frame's version line and chosen hint (set by the loads; -1 for no hint).
extern bool ShowVersion;
extern int32_t LoadingHintIndex;
// The level clock's one-second timer (enabled while the in-level panels exist).
extern bool SecondsTimerEnabled;

void AdvanceAnimTimer();

// The application lost the focus: in full screen it minimises itself; the game pauses and so does the
// sound. Repeated calls do nothing more.
void ApplicationDeactivate();
// The focus came back: in a window the pause ends (and the frame clock restarts, so no burst of
// catch-up steps follows); a timed log line "app activate" in both modes.
void ApplicationActivate();
// The window came back from the taskbar: the pause ends; "app restore".
void ApplicationRestore();
// Every 100 ms: a window minimised by its taskbar button pauses; in full screen the focus ends a pause.
void stateTimerTimer();
// Every 1000 ms while SecondsTimerEnabled: the level music and the level clock.
void SecondsTimerTimer();

// Start values (tests).
void ResetGameState();

}  // namespace orvane
