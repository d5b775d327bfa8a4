// The life of a level: starting it (behind the location's loading screen the first time), restarting
// it, moving on to the next one, tearing it down so that nothing of it keeps running, and the win and
// loss hand-over that books a level exactly once.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board/level_outcome.h"
#include "engine/constants.h"

namespace orvane {

// ----- Sounds of the level's panels and flow -----

// Every effect of the level flow, the in-level panels, the task panel and the result panel goes
// through here: by default the sound service at the effects volume and speed 1.0; tests observe it.
using TFlowSoundRoutine = std::function<void(TKM_Message Msg, int32_t Index, bool Loop)>;
void SetFlowSoundRoutine(TFlowSoundRoutine Routine);
void FlowSound(TKM_Message Msg, int32_t Index, bool Loop = false);

// The decided state (LevelOutcome, LevelDecided, DecideLevelWon, DecideLevelLost) is level_outcome.h;
// a level start and every teardown put it back.

// ----- Win and loss hand-over -----

// The moment of a win (the last nestling freed, the boss fed, or F1 with "-cht"): the level is decided
// as won, the task popup leaves for its corner, the level clock stops, input is blocked and every drag
// is let go. False (nothing done) when the level was already decided.
bool BeginLevelWin();
// The mission's closing animation has ended: the level is booked (score, status, awards, profile) and
// the won result panel opens after ResultDelay 5.0, counted down by the frame loop. Nothing unless the
// level was won and is not booked yet.
void FinishLevelWin();
// The board is full after new birds or crows: the level is decided as lost and the result panel opens
// at once in its lost form; nothing is saved. False when the level was already decided.
bool LoseLevel();
// The frame loop's countdown ran out: the won panel opens unless one is open already.
void OpenWonResultPanel();
// F1 with "-cht": the win and its booking at once (there is no closing animation to wait for).
void CheatWinLevel();

// ----- Starting and leaving -----

// The message box of a level that cannot be played (missing or broken file, location outside 1..12).
void ShowUnstartableLevelMessage(int32_t Level);

// Remembers the level, clears the level's counters and asks for the location's pictures; the level is
// built by LoadAndStartLevel, at once when the pack is loaded or once the loading screen is left. An
// index the levels list cannot start shows a message box and leaves the current scene as it is;
// false then.
bool StartLevel(int32_t Level);
// Reads the location and the level, builds the board, lays the first pieces, starts the music and the
// in-level panels; ends in game state 0. Nothing (logged, message box) for an unstartable index.
void LoadAndStartLevel(int32_t Level);
// Frees the location and the board, then starts the player's level again.
void RestartLevel();
// The next level, or after the last one the end of the game: true when a next level was started.
bool GoToNextLevel();
// Marks every cell with its walls and gates dead, then ClearBoardObjects.
void ClearLevel();
// Marks every piece of the board dead (birds, walkers, cats, nestlings, keys, bonuses, effects, boss),
// each family through its own teardown.
void ClearBoardObjects();
// A board stands (the cheat key needs one).
[[nodiscard]] bool IsLevelBuilt();

// ----- What other modules put in -----

// The board modules built on top of this one add their teardown here once, from their Register...()
// routine: `ClearPieces` runs inside ClearBoardObjects (cats, nestlings, keys, bonuses, boss ...),
// `ClearCells` inside ClearLevel before the cells go (walls, gates, the path preview). Every entry runs
// at every teardown; a module that registers twice runs twice, so register from one place only.
void AddBoardTeardown(std::string Name, std::function<void()> ClearPieces, std::function<void()> ClearCells = {});

// Steps of the level start that later modules supply. An empty entry does nothing.
struct TLevelFlowHooks {
  std::function<void()> CreateLevelBoss;
  std::function<void()> SpawnCats;
  // The first pieces of a level (new eggs, bound birds, crows, walls); the turn end fills it.
  std::function<void()> GenerateFirstPieces;
  // Every drag (bird, bonus, key) let go, with its loop sound stopped.
  std::function<void()> CancelDrags;
  // The parts of the state-0 step that belong to the board input and the path preview: before the
  // move (the dragged bird's feathers), after the move (path preview, hovered cell reset), and after
  // the collision (the hovered cell's clean-up when nothing is hovered).
  std::function<void()> BeforeMove;
  std::function<void()> AfterMove;
  std::function<void()> AfterCollide;
  // Board counts of the second task and the booking that the walls and the turn end answer (0 when
  // not filled).
  std::function<int32_t()> CountWalls;
  std::function<int32_t()> GetClearPercent;
};
extern TLevelFlowHooks LevelFlowHooks;

// The in-level step of game state 0 (the shell's Process entry): the result countdown, the move, the
// cursor's collision and the board input when nothing holds them back, the displayed score.
void LevelProcessStep();

// The profile's hooks that the board answers: the task refresh and the four board counts. The
// registry fills them into its TProfileHooks before it hands them over (SetProfileHooks replaces all).
struct TProfileHooks;
void FillBoardProfileHooks(TProfileHooks& Hooks);

// Every hook of this module into the shell's tables (loading, scene changes, state 0, the profile's
// board counts, the cheat key, the result countdown). main reaches it through RegisterScenes().
void RegisterLevelFlow();

// Start values of the module (tests); the registered teardowns stay.
void ResetLevelFlow();

}  // namespace orvane
