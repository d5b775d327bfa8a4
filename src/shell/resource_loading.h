// Resource loading behind the loading screen: the main load after the splash, each location's and
// cut-scene's picture pack the first time it is needed, the progress bar those loads drive, and the step
// that leaves the finished loading screen for the scene that asked for the load.
//
// Every load runs inside one process step and draws its progress by pumping the frame loop itself
// (LoadingHooks.Pump, PumpOnce by default); in game state 2 those nested steps do nothing, so only the
// loading frame changes until the load ends in state 3.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace orvane {

namespace platform {
class TArchive;
}

class TSpriteEx;
class TTextureOffsetSprite;
struct TSceneTable;

// ----- Progress -----

// Items of the current load and items done. The total counts exactly the steps the load reports, so
// the bar ends at 100 %.
extern int32_t LoadingTotal;
extern int32_t LoadingCounter;
// The caption passed with every progress report (the text of "Loading"); accepted, never drawn.
extern std::u16string LoadingText;
// The last percent shown; -777 before the first report, so that the first one always draws.
inline constexpr int32_t kNoProgressShown = -777;
extern int32_t LastProgressPercent;

// The percent shown after `counter` of `total` items: counter / total x 100 + 3, to the nearest integer
// with halves to even, at most 100. A total of 0 or less is a finished load: 100.
[[nodiscard]] int32_t LoadingPercent(int32_t counter, int32_t total);
// One item done: the counter grows by 1 and the new percent is shown. Shared by the picture, effect and
// sound loaders.
void LoadingProgressStep();
// Nothing when `Percent` is the one shown last; otherwise one frame is pumped and then the bar takes
// the width Percent x 430 / 100 + 40 (nearest, halves to even) and shows. The caption is not drawn.
void SetLoadingProgress(int32_t Percent, const std::u16string& Caption);

// ----- Which packs are loaded -----

inline constexpr int32_t kLocationCount = 12;
inline constexpr int32_t kVideoPackCount = 3;
// [1..12]; element 0 unused. A location's pictures are added once per run and never removed.
extern std::array<bool, kLocationCount + 1> LocationLoaded;
// [0..2]: 0 the common cut-scene pack, 1 the intro's, 2 the outro's.
extern std::array<bool, kVideoPackCount> VideoLoaded;
// All flags false (at program start).
void ResetResourceFlags();

// The game state to continue with when the player leaves the finished loading screen.
extern uint8_t PendingState;

// ----- The loading screen -----

// The loading screen's sprites in LoadingEngine (nullptr before CreateLoadingScreen). Owned by that
// engine; they live as long as it does.
extern TSpriteEx* LoadingPanel;
extern TTextureOffsetSprite* LoadingBar;
extern TSpriteEx* LoadingBackground;

// The panel, the bar (width 40, the picture's own height, no texture movement) and the background in
// LoadingEngine. Nothing without an engine, and only once per engine.
void CreateLoadingScreen();
// LoadingHintIndex := a random index into LoadingHints, or -1 when there are none.
void ChooseLoadingHint();

// ----- Loads -----

// Adds every picture record of `archive` to ImageList in record order, named by its key; with
// `showProgress` one progress step after each record, broken or skipped records included.
void AddAllFromArchive(const platform::TArchive& archive, bool showProgress);

// After the splash: the texts, the loading screen, the main load, the levels list, the objects that
// live for the whole run; ends in state 3 waiting for the player.
void StartMainLoading();
// The pictures of the main archives, the effects of Particles_1 and Particles_Loc and the whole sound
// catalogue, behind the loading screen; ends in state 3 with PendingState 6 (the main menu). Writes
// the time it took to the log.
void LoadMainResources();
// The pictures of location `Location` (1..12) on the first start of one of its levels, behind the
// loading screen; a loaded pack, or a location outside 1..12 (which has none), starts the level at once.
void LoadLocationResources(int32_t Location);
// The common cut-scene pack and pack `Pack` (1 intro, 2 outro) on their first use. False, with nothing
// done, when both are already loaded (or for a pack outside 1..2): the caller starts the cut-scene
// itself. True when the loading screen now waits in state 3.
bool LoadVideoResources(int32_t Pack);
// A key or mouse button on the finished loading screen: on to the scene of PendingState. Only in game
// state 3; the state it leaves makes a second input do nothing.
void FinishLoadingStep();

// ----- Hooks -----

// The routines of the board, scene-change and cut-scene modules that the loads call. The shell's own
// services are filled in by ResetLoadingHooks; the upper libraries fill the rest in RegisterScenes().
// An empty entry does nothing.
struct TLoadingHooks {
  // One nested pass of the frame loop: pending events once, then one frame (PumpOnce).
  std::function<void()> Pump;
  // Once after the main load: the letterbox bars, the path preview holder, the dragged bird, bonus and
  // key, and the scene-change fade sprite.
  std::function<void()> CreateBlackRectangle;
  std::function<void()> CreatePathPreview;
  std::function<void()> CreateDragedBird;
  std::function<void()> CreateDragedBonus;
  std::function<void()> CreateDragedKey;
  std::function<void()> CreateChangeSceneFx;
  // Builds and starts the level of that index (the player's current level); ends in state 0.
  std::function<void(int32_t Level)> LoadAndStartLevel;
  // Starts the cut-scene whose pictures were just loaded.
  std::function<void()> StartVideo;
  // The fade out of the loading screen into the main menu (fl_ExitLoadingLogo at speed 2.0, already at
  // black, so the menu is built at the next fade step).
  std::function<void()> StartExitLoadingFade;
};
extern TLoadingHooks LoadingHooks;
// The shell's own entries (Pump, the letterbox, the fade sprite and the exit fade) set, the rest empty.
void ResetLoadingHooks();

// Puts StartMainLoading and FinishLoadingStep into the shell's scene table.
void RegisterResourceLoading(TSceneTable& table);

// Start values of every global of this module, and the default hooks (tests).
void ResetResourceLoading();

}  // namespace orvane
