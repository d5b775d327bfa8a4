/*
 * Swaps scenes while the screen is black. StartChangeScene arms one black sprite, its moves darken
 * it to full alpha, ChangeSceneAtBlack then destroys the old scene and builds the next, and
 * further moves clear the sprite until ChangeSceneFinished runs the follow-up. The sprite carries
 * the kind through both halves, and its visibility alone tells whether a change is running. The
 * scenes are reached through SceneChangeHooks, while GameState is shared with the loads: state 2
 * freezes the fade.
 */
#include "shell/scene_transitions.h"

#include <utility>

#include "engine/numbers.h"
#include "engine/sprites/sprite_engine.h"
#include "shell/frame_loop.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/options.h"
#include "shell/profiles.h"
#include "shell/scene_table.h"
#include "shell/screen_mode.h"
#include "shell/sound_service.h"

namespace orvane {

TChangeSceneFxSprite* ChangeSceneFx = nullptr;
TSceneChangeHooks SceneChangeHooks;

namespace {

// The game states the tables set (see game_state.h).
constexpr uint8_t kStateLevel = 0;
constexpr uint8_t kStateMap = 1;
constexpr uint8_t kStateLoading = 2;
constexpr uint8_t kStateMainMenu = 6;
// Set while the hooks free a level, so that whatever they run sees neither the level's state nor
// that of the scene to come.
constexpr uint8_t kStateTornDown = 12;

void Call(const std::function<void()>& routine) {
  if (routine) routine();
}
void Call(const TSceneMessageRoutine& routine, TKM_Message Msg) {
  if (routine) routine(Msg);
}
// The at-black table passes 0 for the intro and 1 for the outro when it creates, and 0 whenever it
// destroys.
void CallVideo(TKM_Message Msg, int32_t Video) {
  if (SceneChangeHooks.VideoScene) SceneChangeHooks.VideoScene(Msg, Video);
}
// Player.Level is read at the moment of the call, so it must be right before the screen reaches
// black.
void StartPlayersLevel() {
  if (SceneChangeHooks.StartLevel) SceneChangeHooks.StartLevel(Player.Level);
}
// A track from its beginning, faded in.
void StartTrack(int32_t Track) { PlayMusic(Track, true, false, false); }

// Shared by the two ways out of a level, to the main menu and to the map; the location goes first
// and the board objects last.
void TearDownLevel() {
  Call(SceneChangeHooks.FreeLocation);
  Call(SceneChangeHooks.ClearLevel);
  Call(SceneChangeHooks.ClearBoardObjects);
}

}  // namespace

TChangeSceneFxSprite::TChangeSceneFxSprite(TSprite* AParent) : TAnimatedSprite(AParent) {}

void TChangeSceneFxSprite::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  // A load started at black pumps nested frames in state 2. The direction is already -1 by then,
  // so without this test those frames would clear the black before the new scene is ready.
  if (isDead() || !Visible() || GameState == kStateLoading) return;
  if (FDirection == 1) {
    FBrightness += FSpeed;
    if (FBrightness >= 255.0) {
      // Direction, brightness and alpha are settled before the switch runs: frames pumped inside
      // it draw full black, and a StartChangeScene made inside it is not overwritten afterwards.
      FDirection = -1;
      FBrightness = 255.0;
      WriteAlpha(255);
      // The switch may restart the change (a new StartChangeScene) or build whole scenes; the
      // brightness it leaves is what the alpha shows.
      ChangeSceneAtBlack(FKind);
    }
  } else {
    // The way back takes as many moves as the way down: at speed 50 the brightness runs 205, 155,
    // 105, 55, 5 and then stops at 0 on the sixth move.
    FBrightness -= FSpeed;
    if (FBrightness <= 0.0) {
      FBrightness = 0.0;
      FDirection = 1;
      // Hidden before the follow-up, so IsChangingScene already answers false there and a change
      // started by the follow-up stays visible.
      SetVisible(false);
      ChangeSceneFinished(FKind);
    }
  }
  // Reads the member again instead of a saved value: if the switch restarted the change, the
  // brightness is now 0 and the new fade begins clear.
  WriteAlpha(RoundEven(FBrightness));
}

void CreateChangeSceneFx() {
  if (SceneEngine == nullptr) return;
  auto* fx = CreateSprite<TChangeSceneFxSprite>(SceneEngine);
  fx->WriteImageName("blackpixel.image");
  fx->SetPos(0.0f, 0.0f);
  fx->WriteZ(250);
  fx->SetScaleX(1921.0f);
  fx->SetScaleY(1081.0f);
  fx->SetKind(fl_None);
  fx->SetBrightness(0.0);
  fx->SetDirection(1);
  fx->SetSpeed(50.0);
  // Leaves the drawing to DrawSceneFade, which the frame loop calls at its own place in the frame.
  fx->SetManualRender(true);
  fx->WriteAlpha(0);
  fx->SetVisible(false);
  ChangeSceneFx = fx;
}

void StartChangeScene(TChangeSceneNames Kind, double Speed) {
  // Cleared even when there is no sprite to fade, so a button held down during the request does
  // not act on the next scene.
  MouseDown = false;
  if (ChangeSceneFx == nullptr) return;
  ChangeSceneFx->SetKind(Kind);
  // A Speed of 2.0 becomes 3 per move, which is 85 moves to black (255 / 3) and 85 back.
  ChangeSceneFx->SetSpeed(Speed * 1.5);
  ChangeSceneFx->SetDirection(1);
  ChangeSceneFx->SetBrightness(0.0);
  ChangeSceneFx->WriteAlpha(0);
  // Made visible last; from here on DoMove advances the fade and IsChangingScene answers true.
  ChangeSceneFx->SetVisible(true);
}

bool IsChangingScene() { return ChangeSceneFx != nullptr && ChangeSceneFx->Visible(); }

void MoveSceneFade() {
  if (ChangeSceneFx != nullptr) ChangeSceneFx->DoMove(1.0f);
}

void DrawSceneFade() {
  if (ChangeSceneFx != nullptr && ChangeSceneFx->Visible()) ChangeSceneFx->DoDraw();
}

void ChangeSceneAtBlack(TChangeSceneNames Kind) {
  TSceneChangeHooks& h = SceneChangeHooks;
  switch (Kind) {
    case fl_ExitLoadingLogo:
      // Returns to the normal layout for the present output size, before the menu is built on it.
      UpdateScreenScale(DisplaySize.x, DisplaySize.y, false);
      Call(h.MainMenuScene, msg_Create);
      GameState = kStateMainMenu;
      break;
    case fl_Game_GoToNextLevel:
      Call(h.ResultMessageScene, msg_Destroy);
      Call(h.GameInterfaceScene, msg_Destroy);
      Call(h.TutorialScene, msg_Destroy);
      Call(h.GoToNextLevel);
      break;
    case fl_Game_RestartLevel:
      SaveProfile();
      Call(h.ResultMessageScene, msg_Destroy);
      Call(h.GameInterfaceScene, msg_Destroy);
      Call(h.TutorialScene, msg_Destroy);
      Call(h.RestartLevel);
      break;
    case fl_Game_GotoMainMenu:
      // The profile is saved while the level still stands, before anything is torn down.
      SaveProfile();
      GameState = kStateTornDown;
      Call(h.GameInterfaceScene, msg_Destroy);
      Call(h.TutorialScene, msg_Destroy);
      TearDownLevel();
      Call(h.MainMenuScene, msg_Create);
      GameState = kStateMainMenu;
      StartTrack(MainMenu);
      break;
    case fl_Game_GotoMap:
      SaveProfile();
      Call(h.ResultMessageScene, msg_Destroy);
      GameState = kStateTornDown;
      Call(h.GameInterfaceScene, msg_Destroy);
      Call(h.TutorialScene, msg_Destroy);
      TearDownLevel();
      Call(h.MapScene, msg_Create);
      GameState = kStateMap;
      StartTrack(Map);
      break;
    case fl_Map_Start:
      Call(h.MapScene, msg_Destroy);
      // The state is set before the level starts, so a state set by the starting routine, such as
      // that of a load, is the one that remains.
      GameState = kStateLevel;
      StartPlayersLevel();
      break;
    case fl_Map_MainMenu:
      Call(h.MapScene, msg_Destroy);
      Call(h.MainMenuScene, msg_Create);
      GameState = kStateMainMenu;
      MouseDown = false;
      break;
    case fl_mm_startgame:
      Call(h.MainMenuScene, msg_Destroy);
      GameState = kStateLevel;
      StartPlayersLevel();
      break;
    case fl_mm_Map:
      Call(h.MainMenuScene, msg_Destroy);
      GameState = kStateMap;
      Call(h.MapScene, msg_Create);
      MouseDown = false;
      break;
    case fl_Intro:
      Call(h.MainMenuScene, msg_Destroy);
      // No state is set here; the game keeps whatever state the called routines leave.
      CallVideo(msg_Create, 0);
      MouseDown = false;
      break;
    case fl_Outro:
      Call(h.MainMenuScene, msg_Destroy);
      CallVideo(msg_Create, 1);
      MouseDown = false;
      break;
    case fl_mm_credits:
      Call(h.MainMenuScene, msg_Destroy);
      // The menu is rebuilt first and the credits are created over it, which is why
      // fl_credits_GoToMM destroys both before building a new menu.
      Call(h.MainMenuScene, msg_Create);
      Call(h.CreditsScene, msg_Create);
      MouseDown = false;
      break;
    case fl_credits_GoToMM:
      Call(h.CreditsScene, msg_Destroy);
      Call(h.MainMenuScene, msg_Destroy);
      Call(h.MainMenuScene, msg_Create);
      GameState = kStateMainMenu;
      MouseDown = false;
      StartTrack(MainMenu);
      break;
    case fl_video_GoTo_Game:
      CallVideo(msg_Destroy, 0);
      GameState = kStateLevel;
      StartPlayersLevel();
      break;
    case fl_video_GoTo_Credits:
      CallVideo(msg_Destroy, 0);
      Call(h.MainMenuScene, msg_Create);
      Call(h.CreditsScene, msg_Create);
      MouseDown = false;
      break;
    case fl_exitgame:
      // Honoured by the frame loop between passes, so the scene engine's move pass that runs this
      // switch finishes first.
      RequestQuit();
      break;
    // These kinds do nothing at black, so the screen only darkens and clears. They are listed
    // instead of using a default, which lets a compiler that checks enum switches point out a kind
    // left out.
    case fl_None:
    case fl_ExitSplashScreen:
    case fl_Game_GotoOptions:
    case fl_Game_ExitOptions:
    case fl_mm_exit_credits_to_mm:
    case fl_mm_awards:
    case fl_mm_exit_awards_to_mm:
    case fl_mm_exit:
      break;
  }
}

void ChangeSceneFinished(TChangeSceneNames Kind) {
  TSceneChangeHooks& h = SceneChangeHooks;
  switch (Kind) {
    case fl_ExitLoadingLogo:
      Call(h.ResetWelcomePanels);
      ScanProfiles(ProfilesList);
      // The remembered profile file is tried first; with no name stored, or when loading it fails,
      // LoadLastProfile decides instead.
      if (GameOptions.LastProfileFile.empty()) {
        LoadLastProfile();
      } else if (!LoadProfile(GameOptions.LastProfileFile)) {
        LoadLastProfile();
      }
      break;
    case fl_Game_GoToNextLevel:
    case fl_Game_RestartLevel:
    case fl_Map_Start:
    case fl_mm_startgame:
    case fl_video_GoTo_Game:
      // Only over a level that really started: the next level after the last one, once the game was
      // completed, opens the map instead, and a dialog there could never be clicked away.
      if (GameState == kStateLevel) Call(h.StartLevelDialog);
      break;
    case fl_Game_GotoMainMenu:
    case fl_Map_MainMenu:
    case fl_credits_GoToMM:
      Call(h.ResetWelcomePanels);
      break;
    default:
      break;
  }
}

void RegisterSceneTransitions() {
  SceneTable.IsChangingScene = [] { return IsChangingScene(); };
  SceneTable.MoveSceneFade = [] { MoveSceneFade(); };
  SceneTable.DrawSceneFade = [] { DrawSceneFade(); };
}

void ResetSceneTransitions() {
  ChangeSceneFx = nullptr;
  SceneChangeHooks = TSceneChangeHooks{};
}

}  // namespace orvane
