#include "shell/resource_loading.h"

#include <algorithm>
#include <string>

#include "engine/numbers.h"
#include "engine/particles/particle_manager.h"
#include "engine/random.h"
#include "engine/sprites/sprite_engine.h"
#include "engine/sprites/sprite_ex.h"
#include "engine/sprites/texture_offset_sprite.h"
#include "platform/archive.h"
#include "platform/image_list.h"
#include "shell/cursor_mode.h"
#include "shell/frame_loop.h"
#include "shell/game_state.h"
#include "shell/letterbox.h"
#include "shell/level_data.h"
#include "shell/log.h"
#include "shell/main_form.h"
#include "shell/options.h"
#include "shell/profiles.h"
#include "shell/scene_table.h"
#include "shell/scene_transitions.h"
#include "shell/sound_service.h"
#include "shell/text_file.h"

namespace orvane {

int32_t LoadingTotal = 0;
int32_t LoadingCounter = 0;
std::u16string LoadingText;
// The percent of the last accepted SetLoadingProgress call. It survives from one load to the next,
// so a load that starts with 0 also clears the 100 left by the previous one.
int32_t LastProgressPercent = kNoProgressShown;
// Indexed directly by location number, which starts at 1; slot 0 stays unused.
std::array<bool, kLocationCount + 1> LocationLoaded{};
// Slot 0 is the common pack that every cut-scene needs, the others belong to single cut-scene
// packs.
std::array<bool, kVideoPackCount> VideoLoaded{};
// The state FinishLoadingStep enters after a load. Its start value 0 equals kStateLevel.
uint8_t PendingState = 0;
TSpriteEx* LoadingPanel = nullptr;
TTextureOffsetSprite* LoadingBar = nullptr;
TSpriteEx* LoadingBackground = nullptr;
TLoadingHooks LoadingHooks;

namespace {

constexpr uint8_t kStateLevel = 0;
constexpr uint8_t kStateLoading = 2;
constexpr uint8_t kStateLoaded = 3;
constexpr uint8_t kStateToMainMenu = 5;
constexpr uint8_t kStateMainMenu = 6;
constexpr uint8_t kStateCutScene = 13;

constexpr int32_t kBarMinWidth = 40;
constexpr int32_t kBarSpan = 430;  // 40 + 430 = 470, the picture's full width

// The engine the loading screen was built in: a new engine (after a device reset or in tests) gets a
// new screen, and the sprite pointers of the old one are never used again.
TSpriteEngine* ScreenEngine = nullptr;

void Call(const std::function<void()>& routine) {
  if (routine) routine();
}

// Loads draw many nested frames: the cap goes up and vertical sync off so that none of them waits.
void BeginFastFrames() {
  SetFrameCap(4000);
  if (GameOptions.VSync) SetVSync(false);
}

// Works from the options, not from saved values, so it may run without a matching BeginFastFrames,
// as LoadLocationResources does. With the frame limiter off, the raised cap stays.
void EndFastFrames() {
  if (GameOptions.FrameLimiter) SetFrameCap(200);
  if (GameOptions.VSync) SetVSync(true);
}

// Music is cut and every ambience loop silenced before a pack loads: no process step runs behind the
// loading screen, so nothing could fade them.
void SilenceSounds() {
  StopAllMusic();
  for (const int32_t loop : {ambience_day, ambience_night, ambience_water, ambience_wind, ambience_map,
                             ambience_city, ambience_station, ambience_train, ambience_winter, ambience_rain}) {
    AmbienceCommand(msg_Stop, loop, true);
  }
}

// The bar stays hidden until SetLoadingProgress receives a percent that differs from the last one.
void HideLoadingBar() {
  if (LoadingBar == nullptr) return;
  LoadingBar->SetVisible(false);
  LoadingBar->SetRenderSize(TPoint{1, 0});
}

// A load whose total is 0 reported no step at all; it still ends on a full bar.
void FinishProgress() {
  if (LoadingCounter != LoadingTotal) {
    Log("Loading reported " + std::to_string(LoadingCounter) + " of " + std::to_string(LoadingTotal) + " steps");
  }
  // A counter that reached or passed a positive total has already been clamped to 100 by
  // LoadingPercent. A short count has not: 150 of 200 stands at 78 and is pushed to 100 here.
  if (LoadingTotal <= 0 || LoadingCounter < LoadingTotal) {
    SetLoadingProgress(100, LoadingText);
  }
}

// The archive's name as the game lists it, with a backslash on every system.
std::string PackName(const char* prefix, int32_t number) {
  // Used for log lines only; the archives themselves come from Archives. Prefix "Loc_" and number
  // 3 give Data\Loc_3.dan.
  return std::string("Data\\") + prefix + std::to_string(number) + ".dan";
}

void LoadPack(const platform::TArchive& archive, const std::string& logLine) {
  Log(logLine);
  AddAllFromArchive(archive, true);
}

// What the pictures hold in textures after a load, for anyone who watches the game's memory.
void LogTextureBytes() {
  if (ImageList == nullptr) return;
  const int64_t kib = (ImageList->TextureBytes() + 1023) / 1024;
  Log("Pictures: " + std::to_string(ImageList->Count()) + " in " + std::to_string(kib) + " KiB of textures");
}

TSpriteEx* MakeScreenSprite(std::string_view picture, float x, float y, int32_t z) {
  auto* sprite = CreateSprite<TSpriteEx>(LoadingEngine);
  sprite->WriteImageName(picture);
  sprite->SetPos(x, y);
  sprite->WriteZ(z);
  // A picture that is not in the list draws nothing; its size would only mislead the culling test.
  if (sprite->Image() != nullptr) {
    sprite->SetWidth(sprite->Image()->PatternWidth());
    sprite->SetHeight(sprite->Image()->PatternHeight());
  }
  return sprite;
}

}  // namespace

// ----- Progress -----

int32_t LoadingPercent(int32_t counter, int32_t total) {
  // Also keeps the division below from dividing by zero.
  if (total <= 0) return 100;
  // counter x 100 first: one rounding only, so that 3 of 200 is exactly 1.5 and goes to the even side.
  const double percent = static_cast<double>(counter) * 100.0 / static_cast<double>(total) + 3.0;
  // The added 3 puts the bar ahead of the real count: 0 of 100 gives 3, 50 gives 53, and from 97
  // on the result is held at 100.
  return std::min(100, RoundEven(percent));
}

// Handed to the picture, particle and sound loaders as their callback. Each call must stand for
// one item counted in LoadingTotal, otherwise FinishProgress logs a mismatch.
void LoadingProgressStep() {
  ++LoadingCounter;
  SetLoadingProgress(LoadingPercent(LoadingCounter, LoadingTotal), LoadingText);
}

void SetLoadingProgress(int32_t Percent, const std::u16string& Caption) {
  (void)Caption;
  // Limits the nested frames to one per changed percent: 1000 records pump about 98 times, not
  // 1000. The new value is stored before Pump runs, so a nested call with the same percent returns
  // here.
  if (Percent == LastProgressPercent) return;
  LastProgressPercent = Percent;
  Call(LoadingHooks.Pump);
  if (LoadingBar == nullptr) return;
  // Percent 0 gives 40 pixels, 50 gives 255 and 100 gives 470.
  const int32_t width = RoundEven(static_cast<double>(Percent) * kBarSpan / 100.0 + kBarMinWidth);
  LoadingBar->SetRenderSize(TPoint{width, 0});
  LoadingBar->SetVisible(true);
}

// ----- Flags -----

void ResetResourceFlags() {
  // Clears the flags only; pictures already in the list are not touched. The next request for a
  // pack loads it again.
  LocationLoaded.fill(false);
  VideoLoaded.fill(false);
}

// ----- The loading screen -----

void CreateLoadingScreen() {
  if (LoadingEngine == nullptr) return;
  // Already built in this engine. For another engine the pointers below are simply overwritten,
  // not deleted.
  if (ScreenEngine == LoadingEngine && LoadingBar != nullptr) return;
  LoadingPanel = MakeScreenSprite("Loading_panel.image", 725.0f, 765.0f, 5);
  LoadingBar = CreateSprite<TTextureOffsetSprite>(LoadingEngine);
  LoadingBar->WriteImageName("Loading_progress.image");
  LoadingBar->SetPos(704.0f, 767.0f);
  LoadingBar->WriteZ(6);
  LoadingBar->SetDoTextureMove(false);
  LoadingBar->SetRenderSize(TPoint{kBarMinWidth, 0});
  if (LoadingBar->Image() != nullptr) {
    // The sprite's own width is fixed at the full 470, while SetRenderSize changes the drawn width
    // as the load advances.
    LoadingBar->SetWidth(kBarMinWidth + kBarSpan);
    LoadingBar->SetHeight(LoadingBar->Image()->PatternHeight());
  }
  LoadingBackground = MakeScreenSprite("Loading_bg.image", 0.0f, 0.0f, 4);
  ScreenEngine = LoadingEngine;
}

void ChooseLoadingHint() {
  const auto count = static_cast<int32_t>(LoadingHints.size());
  // An empty hint list gives -1 and never reaches Random; users of the index must allow for that.
  LoadingHintIndex = count > 0 ? Random(count) : -1;
}

// ----- Loads -----

void AddAllFromArchive(const platform::TArchive& archive, bool showProgress) {
  // Without progress the callback is an empty function, which the test below relies on.
  const std::function<void()> step = showProgress ? std::function<void()>(LoadingProgressStep) : nullptr;
  if (ImageList == nullptr) {
    // No picture list (no device): the records still count, so the bar completes.
    if (step) {
      for (int32_t i = 0; i < archive.Count(); ++i) step();
    }
    return;
  }
  AddPicturesFromArchive(*ImageList, archive, step);
}

// The order matters: the screen must exist before LoadMainResources reports progress, the levels
// list is filled before it is validated, and the saved levels are reset after both. The Create
// hooks run once the main pictures have been loaded.
void StartMainLoading() {
  ReloadTexts();
  CreateLoadingScreen();
  LoadMainResources();
  if (const platform::TArchive* texts = TextCommonArchive(); texts != nullptr) {
    LoadLevelsListFromArchive("Levels.xml", *texts, LevelsList);
  } else {
    Log("Levels.xml: the common text archive is not open");
  }
  ValidateLevelsList(LevelsList, Archives.Levels);
  ResetSavedLevels();
  Call(LoadingHooks.CreateBlackRectangle);
  Call(LoadingHooks.CreatePathPreview);
  Call(LoadingHooks.CreateDragedBird);
  Call(LoadingHooks.CreateDragedBonus);
  Call(LoadingHooks.CreateDragedKey);
  Call(LoadingHooks.CreateChangeSceneFx);
  GameState = kStateLoaded;
}

void LoadMainResources() {
  SetCursorMode(1);
  BeginFastFrames();
  const uint64_t started = FrameClock().NowMs();
  PendingState = kStateMainMenu;
  Log("Loading main resources...");
  ShowVersion = true;
  GameState = kStateLoading;
  LoadingText = Loading;
  LoadingTotal = 0;
  LoadingCounter = 0;
  ChooseLoadingHint();

  const platform::TArchive* const pictures[] = {&Archives.Objects,   &Archives.Effects, &Archives.MainMenu,
                                                &Archives.Interface, &Archives.Dialogs, &Archives.Map};
  const platform::TArchive* const effects[] = {&Archives.Particles_1, &Archives.Particles_Loc};
  // The sounds report one step per catalogue entry, loaded or not, whatever the sound archives hold.
  for (const platform::TArchive* archive : pictures) LoadingTotal += archive->Count();
  for (const platform::TArchive* archive : effects) LoadingTotal += archive->Count();
  LoadingTotal += static_cast<int32_t>(SoundCatalogue().size());

  for (const platform::TArchive* archive : pictures) AddAllFromArchive(*archive, true);
  for (const platform::TArchive* archive : effects) {
    ParticleManager.ParseAllXMLFilesFromArchive(*archive, LoadingProgressStep);
  }
  InitSound(TSoundArchives{&Archives.Music, &Archives.Sfx, &Archives.Ambience}, LoadingProgressStep);
  FinishProgress();

  GameState = kStateLoaded;
  EndFastFrames();
  Log("Main resources loaded in " + std::to_string(FrameClock().NowMs() - started) + " ms, " +
      std::to_string(LoadingCounter) + " items");
  LogTextureBytes();
}

void LoadLocationResources(int32_t Location) {
  const bool hasPack = Location >= 1 && Location <= kLocationCount;
  if (!hasPack || LocationLoaded[static_cast<size_t>(Location)]) {
    if (!hasPack) Log("Location " + std::to_string(Location) + " has no picture pack");
    if (LoadingHooks.LoadAndStartLevel) LoadingHooks.LoadAndStartLevel(Player.Level);
    EndFastFrames();
    return;
  }
  BeginFastFrames();
  SetCursorMode(1);
  SilenceSounds();
  ChooseLoadingHint();
  PendingState = GameState;
  GameState = kStateLoading;
  LoadingText = Loading;
  HideLoadingBar();
  SetLoadingProgress(0, LoadingText);
  LoadingTotal = 0;
  LoadingCounter = 0;
  const platform::TArchive& pack = Archives.LocArchives[static_cast<size_t>(Location)];
  LoadingTotal = pack.Count();
  LoadPack(pack, "Loading \"" + PackName("Loc_", Location) + "\"...");
  FinishProgress();
  LogTextureBytes();
  LocationLoaded[static_cast<size_t>(Location)] = true;
  GameState = kStateLoaded;
  EndFastFrames();
}

bool LoadVideoResources(int32_t Pack) {
  if (Pack < 1 || Pack >= kVideoPackCount) {
    Log("Cut-scene pack " + std::to_string(Pack) + " does not exist");
    return false;
  }
  const auto pack = static_cast<size_t>(Pack);
  if (VideoLoaded[0] && VideoLoaded[pack]) return false;
  BeginFastFrames();
  SetCursorMode(1);
  SilenceSounds();
  ChooseLoadingHint();
  PendingState = GameState;
  GameState = kStateLoading;
  LoadingText = Loading;
  LoadingTotal = 0;
  LoadingCounter = 0;
  const platform::TArchive& common = Archives.VideoArchives[0];
  const platform::TArchive& own = Archives.VideoArchives[pack];
  if (!VideoLoaded[0]) LoadingTotal += common.Count();
  if (!VideoLoaded[pack]) LoadingTotal += own.Count();
  SetLoadingProgress(0, LoadingText);
  if (!VideoLoaded[0]) {
    HideLoadingBar();
    LoadPack(common, "Video \"" + PackName("Video_", 0) + "\"...");
    VideoLoaded[0] = true;
  }
  if (!VideoLoaded[pack]) {
    HideLoadingBar();
    SetLoadingProgress(0, LoadingText);
    LoadPack(own, "Video \"" + PackName("Video_", Pack) + "\"...");
    VideoLoaded[pack] = true;
  }
  FinishProgress();
  LogTextureBytes();
  GameState = kStateLoaded;
  EndFastFrames();
  return true;
}

// Does nothing until a load has set kStateLoaded. The level case leaves the change of GameState to
// its hook; the other cases set it themselves, so they run once per load.
void FinishLoadingStep() {
  if (GameState != kStateLoaded) return;
  switch (PendingState) {
    case kStateLevel:
      if (LoadingHooks.LoadAndStartLevel) LoadingHooks.LoadAndStartLevel(Player.Level);
      FrameClock().SleepMs(1);
      SetCursorMode(0);
      break;
    case kStateMainMenu:
      ShowVersion = false;
      GameState = kStateToMainMenu;
      PlayMusic(MainMenu, true, false, false);
      Call(LoadingHooks.StartExitLoadingFade);
      SetCursorMode(0);
      break;
    case kStateCutScene:
      // StartVideo runs while GameState is still kStateLoaded; the cut-scene state is set only
      // after it returns.
      Call(LoadingHooks.StartVideo);
      GameState = kStateCutScene;
      FrameClock().SleepMs(1);
      SetCursorMode(1);
      break;
    default:
      // A load begun from another state returns to it.
      GameState = PendingState;
      SetCursorMode(0);
      break;
  }
}

// ----- Hooks and reset -----

void ResetLoadingHooks() {
  // Drops every registered routine first. Hooks not assigned below, such as LoadAndStartLevel and
  // StartVideo, must be registered again afterwards.
  LoadingHooks = TLoadingHooks{};
  LoadingHooks.Pump = PumpOnce;
  LoadingHooks.CreateBlackRectangle = CreateBlackRectangle;
  LoadingHooks.CreateChangeSceneFx = CreateChangeSceneFx;
  LoadingHooks.StartExitLoadingFade = [] {
    StartChangeScene(fl_ExitLoadingLogo, 2.0);
    if (ChangeSceneFx == nullptr) return;
    // Already black: the next fade step builds the main menu, which then fades in.
    ChangeSceneFx->SetBrightness(255.0);
    ChangeSceneFx->WriteAlpha(255);
  };
}

void RegisterResourceLoading(TSceneTable& table) {
  table.StartMainLoading = StartMainLoading;
  table.FinishLoadingStep = FinishLoadingStep;
}

void ResetResourceLoading() {
  LoadingTotal = 0;
  LoadingCounter = 0;
  LoadingText.clear();
  LastProgressPercent = kNoProgressShown;
  ResetResourceFlags();
  PendingState = 0;
  // The sprites are forgotten, not deleted. Clearing ScreenEngine as well lets the next
  // CreateLoadingScreen build a new set.
  LoadingPanel = nullptr;
  LoadingBar = nullptr;
  LoadingBackground = nullptr;
  ScreenEngine = nullptr;
  ResetLoadingHooks();
}

// Module start: the default hooks are in place before any load can run.
namespace {
// Must stay below LoadingHooks in this source: globals of one translation unit are initialised in
// order of definition, so the hooks exist when this constructor fills them.
struct TDefaultHooks {
  TDefaultHooks() { ResetLoadingHooks(); }
} DefaultHooks;
}  // namespace

}  // namespace orvane
