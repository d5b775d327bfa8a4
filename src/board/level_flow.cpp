/*
 * Drives a level from start to teardown. StartLevel checks the index and requests the location's
 * pictures, LoadAndStartLevel then builds the board and enters state 0, and LevelProcessStep runs
 * each frame step until ClearLevel removes everything. A win passes through BeginLevelWin,
 * FinishLevelWin and a countdown in the process step before its panel opens, while a loss opens
 * its panel at once. LevelBooked guards the booking between these calls and is reset by a level
 * start and a teardown. RegisterLevelFlow connects all this to the shell's tables.
 */
#include "board/level_flow.h"

#include <utility>

#include "board/bird_sprites.h"
#include "board/board_build.h"
#include "board/board_grid.h"
#include "board/board_hooks.h"
#include "board/level_panels.h"
#include "board/location.h"
#include "board/second_task.h"
#include "board/turn_end.h"
#include "board/walkers.h"
#include "engine/effect_sprites.h"
#include "engine/sprites/sprite_engine.h"
#include "screens/result_panel.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/level_data.h"
#include "shell/log.h"
#include "shell/main_form.h"
#include "shell/message_box_scene.h"
#include "shell/options.h"
#include "shell/profiles.h"
#include "shell/resource_loading.h"
#include "shell/scene_table.h"
#include "shell/scene_transitions.h"
#include "shell/sound_service.h"
#include "shell/text_file.h"

namespace orvane {

TLevelFlowHooks LevelFlowHooks;

namespace {

struct TBoardTeardown {
  std::string Name;
  std::function<void()> ClearPieces;
  std::function<void()> ClearCells;
};
// The list is created on the first call, so a module can add its teardown regardless of the order
// in which globals are initialised.
std::vector<TBoardTeardown>& Teardowns() {
  static std::vector<TBoardTeardown> list;
  return list;
}

TFlowSoundRoutine& FlowSoundRoutine() {
  static TFlowSoundRoutine routine;
  return routine;
}

// The won level has been booked (FinishLevelWin ran); a second booking would add the score twice.
bool LevelBooked = false;

constexpr uint8_t kStateLevel = 0;
constexpr uint8_t kStateMap = 1;
constexpr uint8_t kStateTornDown = 12;

// Calling an empty std::function throws, so optional hooks and teardown entries go through this
// check.
void Run(const std::function<void()>& routine) {
  if (routine) routine();
}

// Finishing the game again opens the map.
void OpenMapAfterLastLevel() {
  if (SceneChangeHooks.MapScene) SceneChangeHooks.MapScene(msg_Create);
  GameState = kStateMap;
  PlayMusic(Map, true, false, false);
}

}  // namespace

// --- Sounds --------------------------------------------------------------------------------------------

void SetFlowSoundRoutine(TFlowSoundRoutine Routine) { FlowSoundRoutine() = std::move(Routine); }

void FlowSound(TKM_Message Msg, int32_t Index, bool Loop) {
  if (const TFlowSoundRoutine& routine = FlowSoundRoutine()) {
    routine(Msg, Index, Loop);
    return;
  }
  SoundFxCommand(Msg, Index, Loop, GameOptions.SoundFxVolume, 1.0f);
}

// --- Win and loss --------------------------------------------------------------------------------------

bool BeginLevelWin() {
  // The decision comes first and acts as the gate: a second call, or a call after a loss, returns
  // before touching the popup, the clock or the input.
  if (!DecideLevelWon()) return false;
  ClosePopupForWin();
  SecondsTimerEnabled = false;
  InputBlocked = true;
  Run(LevelFlowHooks.CancelDrags);
  return true;
}

void FinishLevelWin() {
  // Both conditions are needed: the level must have been won, and CheatWinLevel may already have
  // booked it.
  if (LevelOutcome != lo_Won || LevelBooked) return;
  LevelBooked = true;
  ResultDelayActive = true;
  FinishLevelCheckTask();
  ResultDelay = 5.0f;
}

bool LoseLevel() {
  if (!DecideLevelLost()) return false;
  ResultMessageScene(msg_Create, false);
  return true;
}

void OpenWonResultPanel() {
  if (IsResultMessageVisible()) return;
  ResultMessageScene(msg_Create, true);
}

void CheatWinLevel() {
  if (!IsLevelBuilt()) return;
  if (!BeginLevelWin()) return;
  // Set by hand because FinishLevelWin is bypassed here. A closing animation that still calls it
  // later then neither books again nor starts the countdown.
  LevelBooked = true;
  FinishLevelCheckTask();
  ResultMessageScene(msg_Destroy, true);
  for (TPanelNestSprite* nest : NestPanels) {
    if (nest != nullptr && nest->FNestlingSprite != nullptr) nest->FNestlingSprite->SetVisible(false);
  }
  Player.LevelScore = 760;
  ResultMessageScene(msg_Create, true);
}

// --- Starting ------------------------------------------------------------------------------------------

void ShowUnstartableLevelMessage(int32_t Level) {
  // Level is a zero-based index, so index 0 is logged as level 1.
  Log("Level " + std::to_string(Level + 1) + " cannot be started");
  ShowGameMessage(message_default, 1, msg_levelunplayable, TPoint{960, 540});
}

bool StartLevel(int32_t Level) {
  // Checked before anything is changed, so a refused index leaves Player.Level and the level's
  // counters as they were.
  if (!CanStartLevel(Level)) {
    ShowUnstartableLevelMessage(Level);
    return false;
  }
  Player.Level = Level;
  ResetLevelStats();
  LoadLocationResources(LevelsList[static_cast<size_t>(Level)].Location);
  return true;
}

void LoadAndStartLevel(int32_t Level) {
  // The index is checked again because this routine is also reached on its own through
  // LoadingHooks, and LevelsList is indexed right below.
  if (!CanStartLevel(Level)) {
    ShowUnstartableLevelMessage(Level);
    return;
  }
  const TLevelListElement& entry = LevelsList[static_cast<size_t>(Level)];
  // The outcome of the previous level must be cleared, or the next win or loss would count as
  // already decided.
  ResetLevelOutcome();
  LevelBooked = false;
  LoadLocation(LocationRecordName(entry.Location), Archives.Locations, &Archives.Particles_Loc);
  // The board has to stand before the boss, the cats and the first pieces are placed, since all of
  // them are put onto it.
  BuildLevel(entry.FileName + ".xml", Archives.Levels);
  Run(LevelFlowHooks.CreateLevelBoss);
  Run(LevelFlowHooks.SpawnCats);
  if (LevelFlowHooks.GenerateFirstPieces) {
    LevelFlowHooks.GenerateFirstPieces();
  } else {
    // Used only when no module has filled GenerateFirstPieces; the hook replaces all four
    // generators, it does not add to them.
    GenerateNewBirds(LevelData.GenerateBirdsCount);
    GenerateBoundedBirds();
    GenerateCrows();
    GenerateWalls();
  }
  if (LevelData.Mission == mission_nestlings) CreateNestPanels(LevelData.NestlingsMaxCommon);
  if (LevelData.Music.Count > 0) PlayGameMusic(0, true);
  GameInterfaceScene(msg_Create);
  // Forgets a mouse press carried over from the previous scene, so it does not act on the new
  // board.
  MouseDown = false;
  PressHandled = false;
  GameState = kStateLevel;
}

// --- Leaving -------------------------------------------------------------------------------------------

void AddBoardTeardown(std::string Name, std::function<void()> ClearPieces, std::function<void()> ClearCells) {
  Teardowns().push_back(TBoardTeardown{std::move(Name), std::move(ClearPieces), std::move(ClearCells)});
}

void ClearBoardObjects() {
  ClearBirds();
  KillMovedBirds();
  KillKilledBirds();
  // Entries run in the order they were registered, after the birds and before the remaining
  // particle and animation effects are killed.
  for (const TBoardTeardown& t : Teardowns()) Run(t.ClearPieces);
  KillAllParticleFx();
  KillAllSpriteAnimationFx();
  // A walk's or a drag's loop torn off in the middle must not sound over the next scene.
  StopLoopedSoundFx();
  StopDragLoopSounds();
}

void ClearLevel() {
  for (const TBoardTeardown& t : Teardowns()) Run(t.ClearCells);
  ClearLevelSprites();
  ClearBoardObjects();
  ClearBoardGrids();
  ResetTurnEnd();
  LevelBooked = false;
  // Stops a running countdown, which would otherwise open the won panel after the level is gone.
  ResultDelayActive = false;
}

bool IsLevelBuilt() {
  // One existing cell is enough; the search stops at the first one.
  for (int32_t x = 0; x < LevelGridSize; ++x)
    for (int32_t y = 0; y < LevelGridSize; ++y)
      if (LevelSprites[x][y] != nullptr) return true;
  return false;
}

void RestartLevel() {
  FreeLocation();
  ClearLevel();
  // Player.Level survives the teardown, so the same index is started again.
  StartLevel(Player.Level);
}

bool GoToNextLevel() {
  const int32_t last = static_cast<int32_t>(LevelsList.size()) - 1;
  // With three levels last is 2: a player on index 1 moves on to 2 and gets true, a player on
  // index 2 falls through to the end of the game and gets false.
  if (Player.Level < last) {
    FreeLocation();
    ClearLevel();
    Player.Level += 1;
    StartLevel(Player.Level);
    SaveProfile();
    return true;
  }
  FreeLocation();
  Player.Level = last;
  // Leaves state 0 before the panels and the board are taken down.
  GameState = kStateTornDown;
  GameInterfaceScene(msg_Destroy);
  if (SceneChangeHooks.TutorialScene) SceneChangeHooks.TutorialScene(msg_Destroy);
  ClearLevel();
  ClearBoardObjects();
  // The flag is set on the first finish and saved with the profile, so later finishes take the
  // other branch straight to the map.
  if (!Player.GameWasCompleted) {
    PlayMusic(MainMenuMusicNone, false, false, false);
    Player.GameWasCompleted = true;
    // The outro plays the first time the game is finished (under the black of the level's scene change);
    // it loads its pictures first when they are not in memory and leads on to the credits. Without the
    // cut-scenes linked in, the map opens as it does on later finishes.
    if (SceneChangeHooks.VideoScene) {
      SceneChangeHooks.VideoScene(msg_Create, 1);
    } else {
      OpenMapAfterLastLevel();
    }
    SaveProfile();
  } else {
    OpenMapAfterLastLevel();
  }
  SaveProfile();
  return false;
}

// --- The step of state 0 -------------------------------------------------------------------------------

void LevelProcessStep() {
  // FinishLevelWin sets the delay to 5.0 and each step takes off 0.1, so the panel opens after
  // roughly 50 steps. The flag is cleared before opening, so this happens once per win.
  if (ResultDelayActive) {
    if (ResultDelay <= 0.0f) {
      ResultDelayActive = false;
      OpenWonResultPanel();
    } else {
      ResultDelay -= 0.1f;
    }
  }
  Run(LevelFlowHooks.BeforeMove);
  if (SceneEngine != nullptr) SceneEngine->Move(1.0f);
  Run(LevelFlowHooks.AfterMove);
  // The board keeps moving while a scene change, the countdown, blocked input, a message box or a
  // dialog holds back the cursor.
  if (!AskScene(SceneTable.IsChangingScene) && !ResultDelayActive && !InputBlocked &&
      !AskScene(SceneTable.IsMessageBoxOpen) && !DialogActive) {
    CursorCollision();
    // With a popup or the result panel open the cursor still collides with sprites, but the board
    // itself gets no input.
    if (!IsResultMessageVisible() && !IsPopupOpen()) CallScene(SceneTable.HandleBoardInput);
  }
  Run(LevelFlowHooks.AfterCollide);
  UpdateDisplayedScore();
}

// --- Registration --------------------------------------------------------------------------------------

void FillBoardProfileHooks(TProfileHooks& Hooks) {
  Hooks.RefreshTaskPanel = [](bool final) { RefreshTaskPanel(final); };
  // The hook is looked up when the count is asked for, so LevelFlowHooks may be filled after this
  // routine has run.
  Hooks.CountWalls = [] { return LevelFlowHooks.CountWalls ? LevelFlowHooks.CountWalls() : 0; };
  Hooks.CountBoundedBirds = [] { return CountBoundedBirds(); };
  Hooks.CountCrows = [] { return CountCrows(); };
  Hooks.GetClearPercent = [] { return LevelFlowHooks.GetClearPercent ? LevelFlowHooks.GetClearPercent() : 0; };
}

void RegisterLevelFlow() {
  LoadingHooks.LoadAndStartLevel = [](int32_t Level) { LoadAndStartLevel(Level); };

  TSceneChangeHooks& h = SceneChangeHooks;
  h.StartLevel = [](int32_t Level) { StartLevel(Level); };
  h.GoToNextLevel = [] { GoToNextLevel(); };
  h.RestartLevel = [] { RestartLevel(); };
  h.FreeLocation = [] { FreeLocation(); };
  h.ClearLevel = [] { ClearLevel(); };
  h.ClearBoardObjects = [] { ClearBoardObjects(); };
  // Whoever wrapped the panels' routine before (the in-game menu closes itself after them) keeps it.
  h.GameInterfaceScene = [previous = std::move(h.GameInterfaceScene)](TKM_Message Msg) {
    GameInterfaceScene(Msg);
    if (previous) previous(Msg);
  };
  RegisterResultPanel();

  // A step that is already in the table is kept, as is LevelSecond below; the other entries are
  // overwritten.
  if (!SceneTable.Process[kStateLevel]) SceneTable.Process[kStateLevel] = [] { LevelProcessStep(); };
  SceneTable.ButtonClick[kStateLevel] = [](TSprite* Sprite) { InterfaceButtonClick(Sprite); };
  SceneTable.IsPopupOpen = [] { return IsPopupOpen(); };
  SceneTable.ClosePopupOnClick = [] { ClosePopupOnClick(); };
  SceneTable.IsLevelBuilt = [] { return IsLevelBuilt(); };
  SceneTable.CheatWinLevel = [] { CheatWinLevel(); };
  if (!SceneTable.LevelSecond) {
    SceneTable.LevelSecond = [] {
      Player.LevelTime += 1;
      SetPanelTime(Player.LevelTime);
      RefreshTaskPanel(false);
    };
  }
  BoardHooks.RefreshTaskPanel = [](int32_t onlyForTask) {
    // 0 refreshes the panel for whatever task is running; another number does so only when it is
    // the current task. A call with 11 does nothing while task 4 is active.
    if (onlyForTask == 0 || onlyForTask == LevelData.Task.Index) RefreshTaskPanel(false);
  };
  TurnEndHooks.IsResultMessageVisible = [] { return IsResultMessageVisible(); };
  TurnEndHooks.LoseLevel = [] { return LoseLevel(); };
}

// Only this module's own state is cleared; the entries written into the shell's tables remain and
// then find empty hooks.
void ResetLevelFlow() {
  ResetLevelOutcome();
  LevelBooked = false;
  LevelFlowHooks = TLevelFlowHooks{};
  SetFlowSoundRoutine({});
}

}  // namespace orvane
