// The tables through which the shell reaches the scenes: one routine per game state for each place in
// the process step, the input routing and the Escape key, and single entries for the scene services the
// frame loop and the input call (fades, message box, board input, loading). The board, screens and
// cut-scene libraries fill them in RegisterScenes(); an entry left empty does nothing (a query answers
// false), so the shell runs before any scene exists.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/constants.h"

namespace orvane {

class TSprite;

inline constexpr int32_t GameStateCount = 16;

using TSceneRoutine = std::function<void()>;
using TSceneQuery = std::function<bool()>;
using TSpriteRoutine = std::function<void(TSprite* Sprite)>;
using TMessageRoutine = std::function<void(TKM_Message Msg)>;
using TTextRoutine = std::function<void(std::string_view Key)>;

struct TSceneTable {
  // --- Per game state ---------------------------------------------------------------------------------
  // The scene's own update at the start of its process step, before the engine moves (UpdateMap, or
  // UpdateMainMenu and then UpdateCredits, ...).
  std::array<TSceneRoutine, GameStateCount> Update;
  // When set, the whole per-state part of the process step instead of the shell's update/move/collide
  // (the board's step in state 0, the options screen opened from a level, the in-game menu), which need
  // classes the shell does not know.
  std::array<TSceneRoutine, GameStateCount> Process;
  // After the collision test of the step (the awards screen's description).
  std::array<TSceneRoutine, GameStateCount> AfterCollide;
  // The hit routing of the cursor's collision test: the state's button handler, given the hit sprite.
  std::array<TSpriteRoutine, GameStateCount> ButtonClick;
  // Escape once an open message box has had its chance (see EscapeButtonPressed).
  std::array<TSceneRoutine, GameStateCount> Escape;
  // Inside a left release, while MouseReleased is set (the board's drop, a dragged control let go).
  std::array<TSceneRoutine, GameStateCount> Release;

  // --- Per scene-change kind --------------------------------------------------------------------------
  // What a fade does at black for each kind of scene change (filled by the scene-change module).
  std::array<TSceneRoutine, ChangeSceneNameCount> ChangeScene;

  // --- Start-up and loading ---------------------------------------------------------------------------
  // The splash (msg_Create at start-up). Until the splash stands this is the stand-in of the start:
  // straight on to StartMainLoading.
  TMessageRoutine SwitchSplashScreen;
  TSceneRoutine SkipSplash;
  // The main load behind the loading screen. Until it stands the stand-in goes straight to the main
  // menu's state with whatever scene is registered for it.
  TSceneRoutine StartMainLoading;
  // A key or button on the finished loading screen (state 3).
  TSceneRoutine FinishLoadingStep;

  // --- Scene services the loop and the input ask ------------------------------------------------------
  TSceneQuery IsChangingScene;     // a scene-change fade runs
  TSceneRoutine MoveSceneFade;     // one DoMove of the fade sprite
  TSceneRoutine DrawSceneFade;     // the fade sprite draws
  TSceneQuery IsMessageBoxOpen;
  TSceneRoutine CloseGameMessage;
  TSpriteRoutine GameMessageButtonClick;
  TTextRoutine ShowDefaultMessage;  // a message box with the Continue button and the text of a key
  TSceneQuery IsResultPanelOpen;
  TSpriteRoutine ResultMessageButtonClick;
  TSceneRoutine OpenWonResultPanel;  // ResultMessageScene(msg_Create) as won
  TSceneQuery IsPopupOpen;           // the level's task pop-up
  TSceneRoutine ClosePopupOnClick;
  TSceneRoutine NextDialogLine;
  TSceneRoutine TutorialClick;
  TSceneRoutine HandleBoardInput;
  TSceneQuery IsLevelBuilt;          // a board stands (the F1 cheat needs one)
  TSceneQuery IsDragging;            // a bird, bonus or key is being dragged
  TSceneQuery DraggedPieceVisible;   // the cursor then uses the drag picture's tip
  TSceneRoutine MoveCursorExtras;    // the level map's hovered-level panel follows the cursor
  TSceneRoutine DrawAfterParticles;  // the dragged bird's feathers
  TSceneRoutine DrawNewAward;        // the new-award pop-up
  TSceneRoutine CheatWinLevel;       // F1 with "-cht"
  TSceneRoutine CheatOpenAllLevels;  // F6 with "-cht"
  TSceneRoutine LevelSecond;         // the level clock's second (SecondsTimer)
  TSceneRoutine CloseEnterName;      // Enter accepted a name: the dialog closes
  TSceneRoutine UpdateSound;         // the sound service's step
  TSceneRoutine GameMusicTick;       // once a second
  TSceneRoutine PauseAllSound;
  TSceneRoutine ResumeAllSound;
};

extern TSceneTable SceneTable;

// Empties every entry and puts the start-up stand-ins back (tests call it between cases).
void ResetSceneTable();

// Fills the table with every scene's routines. Defined by the scene libraries (src/board etc.); main
// calls it once before the shell runs.
void RegisterScenes();

// Calls an entry when it is set.
inline void CallScene(const TSceneRoutine& routine) {
  if (routine) routine();
}
inline bool AskScene(const TSceneQuery& query) { return query ? query() : false; }

}  // namespace orvane
