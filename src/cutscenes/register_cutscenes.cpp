// The cut-scenes' entries in the shell's tables.
#include "cutscenes/register_cutscenes.h"

#include "cutscenes/cutscene_runtime.h"
#include "cutscenes/intro_scenes.h"
#include "cutscenes/outro_scenes.h"
#include "screens/main_menu.h"
#include "shell/profiles.h"
#include "shell/resource_loading.h"
#include "shell/scene_table.h"
#include "shell/scene_transitions.h"

namespace orvane {

namespace {
constexpr uint8_t kStateCutScene = 13;
constexpr double kIntroChangeSpeed = 1.75;

// A new player's first start: the menu fades to black and the intro opens there.
void StartIntro() { StartChangeScene(fl_Intro, kIntroChangeSpeed); }
}  // namespace

void RegisterCutscenes() {
  SetVideoScripts(kVideoIntro, IntroScenes());
  RegisterOutroScenes();
  LoadingHooks.StartVideo = [] { StartVideo(); };
  SceneChangeHooks.VideoScene = [](TKM_Message Msg, int32_t Video) { VideoScene(Msg, Video); };
  MainMenuHooks.FirstStart = StartIntro;

  SceneTable.Update[kStateCutScene] = [] { UpdateVideo(); };
  SceneTable.ButtonClick[kStateCutScene] = [](TSprite*) { SkipVideo(); };
  SceneTable.Escape[kStateCutScene] = [] { VideoEscape(); };
}

}  // namespace orvane
