// The sound service: the catalogue of music tracks, ambience loops and sound effects, loaded once behind
// the main loading screen and addressed by index, with the music and ambience fades stepped once per
// process step, the level playlist, and pause and resume with the window's focus.
//
// Each sound is a plain record stepped by UpdateSound (not a sprite in an engine of its own): the
// records keep the fields and the per-step fade of the sound "sprites" they stand for, and they are
// held in the three lists MusicEngine, AmbienceEngine and SoundFxEngine in catalogue order.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/constants.h"

namespace orvane {

namespace platform {
class TArchive;
class TVoiceDevice;
class TSoundVoices;
}  // namespace platform

// ----- The catalogue -----

enum class TSoundKind : uint8_t { Music, Ambience, SoundFx };

struct TSoundCatalogueEntry {
  TSoundKind Kind;
  std::string_view FileName;  // with ".ogg"
  int32_t Sources;            // copies that may sound at once
};

// Every sound in creation order: the 8 tracks, the 10 loops, the 85 effects. The index of an entry
// inside its kind is its position among the entries of that kind.
[[nodiscard]] std::span<const TSoundCatalogueEntry> SoundCatalogue();

// Catalogue indices, named after the file names without ".ogg". The numbered families are indexed from
// 1 (element 0 is unused). They are constants in effect: the catalogue's order never changes.
extern int32_t MainMenu;
extern int32_t Map;
extern std::array<int32_t, 7> Game_;

extern int32_t ambience_day, ambience_night, ambience_water, ambience_wind, ambience_map, ambience_city,
    ambience_station, ambience_train, ambience_winter, ambience_rain;

extern int32_t sfx_button_click, sfx_button_over, sfx_start_game;
extern std::array<int32_t, 6> sfx_bird_match_;
extern int32_t sfx_bird_pick, sfx_bird_put, sfx_bird_move, sfx_bird_loop, sfx_bird_unbound;
extern std::array<int32_t, 5> sfx_cat_match_;
extern int32_t sfx_nestling_chain, sfx_nestling_open, sfx_key_pick, sfx_key_put, sfx_key_loop;
extern int32_t sfx_bomba_exp, sfx_bomba_pick, sfx_bomba_loop, sfx_bomba_burn;
extern int32_t sfx_fireworks_exp, sfx_fireworks_pick, sfx_fireworks_loop, sfx_fireworks_target;
extern int32_t sfx_lightning_exp, sfx_lightning_pick, sfx_lightning_loop;
extern std::array<int32_t, 4> sfx_lightning_target_;
extern int32_t sfx_paint_exp, sfx_paint_pick, sfx_paint_loop, sfx_paint_drop;
extern int32_t sfx_wall_destroy, sfx_wall_unblock, sfx_gates, sfx_message;
extern int32_t sfx_popup_create, sfx_popup_open, sfx_popup_close, sfx_task_open, sfx_task_close;
extern int32_t sfx_dialog_left, sfx_dialog_right;
extern std::array<int32_t, 9> sfx_dialog_voice_;
extern int32_t sfx_award_new, sfx_boss_eat, sfx_boss_fallasleep, sfx_hamburger_pick;
extern int32_t sfx_cat_drop, sfx_cat_jump, sfx_cat_move, sfx_gameover, sfx_growup, sfx_mm_lightning;
extern int32_t sfx_new_objects, sfx_object_move;
extern int32_t sfx_result_nestling, sfx_result_score, sfx_result_string, sfx_result_task_fail,
    sfx_result_task_win, sfx_win;
extern int32_t sfx_intro_1, sfx_intro_3, sfx_intro_4, sfx_intro_5;
extern int32_t sfx_outro_1, sfx_outro_2, sfx_outro_3, sfx_outro_4;

// ----- Module state -----

inline constexpr int32_t MainMenuMusicNone = -1;
// The game state of a running cut-scene, in which pause and resume also hold the effects.
inline constexpr int32_t SoundCutSceneGameState = 13;

extern int32_t CurrentMusic;          // the track playing or fading in; -1 none
extern bool SoundReady;               // the catalogue was loaded
extern int32_t LevelPlaylistPos;      // entry of the level playlist now playing
extern int32_t LevelPlaylistSeconds;  // seconds that entry has played
extern int32_t LastBirdMatchSound;    // 2..5
// The main menu's day-and-night clock in milliseconds. It lives here because the per-step update
// writes the main-menu track's play position into it; the main menu reads and (with sound off)
// advances it.
extern double MainMenuDayNightClock;

// A sound handle of the sound library; -1 when the sound did not load (it then stays silent).
using TSoundHandle = int32_t;

struct TMusicNilSprite {
  int32_t FIndex = 0;
  std::string FFileName;
  float FVolume = 0.0f;  // fade level 0..1
  TSoundHandle FSound = -1;
  bool FPaused = true;  // fading out or silent
  int32_t FSavedTime = 0;  // whole seconds
  void DoMove();
  void StartPlaying(bool FromStart);
};

struct TAmbienceNilSprite {
  int32_t FIndex = 0;
  std::string FFileName;
  float FVolume = 0.0f;
  TSoundHandle FSound = -1;
  bool FStoped = true;  // fading out or stopped
  int32_t FSavedTime = 0;
  bool FSavedPlaying = false;
  void DoMove();
};

struct TSoundFxNilSprite {
  int32_t FIndex = 0;
  std::string FFileName;
  float FVolume = 0.0f;  // the volume it was last started with
  TSoundHandle FSound = -1;
  float FPitch = 1.0f;
  int32_t FSavedTime = 0;
  bool FSavedPlaying = false;
  int32_t FSources = 1;
  // The Pitch property: stores the value and sets the speed of the first source.
  void SetPitch(float pitch);
};

extern std::vector<TMusicNilSprite> MusicEngine;
extern std::vector<TAmbienceNilSprite> AmbienceEngine;
extern std::vector<TSoundFxNilSprite> SoundFxEngine;

// ----- Start and shutdown -----

// The three sound archives opened at start-up ("Data\Music.dan", "Data\Sfx.dan", "Data\Ambience.dan");
// a null pointer is an empty archive.
struct TSoundArchives {
  const platform::TArchive* Music = nullptr;
  const platform::TArchive* Sfx = nullptr;
  const platform::TArchive* Ambience = nullptr;
};

// Where InitSound gets its device; the default opens OpenAL. Tests give a fake. An empty function
// restores the default.
using TSoundDeviceFactory = std::function<std::unique_ptr<platform::TVoiceDevice>()>;
void SetSoundDeviceFactory(TSoundDeviceFactory factory);

// Opens the device (its failure sets GameOptions.SoundsOff) and loads the whole catalogue in order,
// calling `progressStep` once per entry (103 times) whether or not the entry loads. Each sound is read
// from the loose file "Data\Music\", "Data\Ambience\" or "Data\SFX\" + its name first, then from the
// archive. A sound that loads neither way stays silent, with one log line. Sets SoundReady.
void InitSound(const TSoundArchives& archives, const std::function<void()>& progressStep);
// Stops everything and closes the device.
void FreeSound();

// ----- Per step -----

// One process step of the fades (nothing before SoundReady); also pumps the streams.
void UpdateSound();
// Refills the streamed tracks; called from every pump of the frame loop, the loading pump included.
void PumpSound();

// ----- Music -----

void PlayMusic(int32_t Index, bool FromStart, bool Instant, bool KeepPosition);
// Cuts every sounding track at once (no fade: the loading screen that follows runs no steps).
void StopAllMusic();
void ApplyMusicVolume();
// Entry Pos of LevelData's playlist. A position outside the playlist or a track outside 1..6 plays
// nothing (logged).
void PlayGameMusic(int32_t Pos, bool FromStart);
// Once a second during a level.
void GameMusicTick();

// ----- Ambience -----

void AmbienceCommand(TKM_Message Msg, int32_t Index, bool Instant);
// The ambience of a location number (-1 for 0 and above 12).
[[nodiscard]] int32_t AmbienceOfLocation(int32_t location);
// AmbienceCommand for the location of the current level's levels-list entry, not instant.
void LocationAmbience(TKM_Message Msg);
void ApplyAmbienceVolume();

// ----- Effects -----

void SoundFxCommand(TKM_Message Msg, int32_t Index, bool Loop, float Volume, float Speed);
[[nodiscard]] bool IsSoundFxPlaying(int32_t Index);
void PlayCatMatchSound();
void PlayBirdMatchSound();
void StopLoopedSoundFx();
void StopDragLoopSounds();

// ----- Focus -----

// The window lost or regained the focus. `gameState` is the frame loop's GameState: in a cut-scene the
// effects are held too. A second pause before a resume (or a resume without a pause) does nothing.
void PauseAllSound(int32_t gameState);
void ResumeAllSound(int32_t gameState);
void PauseAllAmbience();
void ResumeAllAmbience();
void PauseAllSoundFx();
void ResumeAllSoundFx();

// ----- Tests -----

// The library under the service (nullptr before InitSound).
[[nodiscard]] platform::TSoundVoices* SoundVoices();
// Frees the device and puts every record and value back to its start (the factory stays).
void ResetSoundService();

}  // namespace orvane
