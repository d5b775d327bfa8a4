/*
 * Plays music, looping ambience and short effects through one set of voices. InitSound walks the
 * catalogue and fills one vector per kind, and positions in those vectors are the indices that
 * callers pass in. Music and ambience commands start a source and set a flag and a volume;
 * UpdateSound, called once per step, lets DoMove carry that volume towards full or silent. Effects
 * have no such fade and go straight to the voices. Pausing stores positions and stops sources, and
 * resuming starts them again from those positions, so the two calls belong in pairs.
 */
#include "shell/sound_service.h"

#include <algorithm>

#include "engine/random.h"
#include "engine/shared_routines.h"
#include "platform/archive.h"
#include "platform/diagnostics.h"
#include "platform/files.h"
#include "platform/sound_voice.h"
#include "shell/level_data.h"
#include "shell/options.h"
#include "shell/profiles.h"

namespace orvane {

namespace {

using K = TSoundKind;

// The order of rows within a kind is what counts: a row's index is its position among the rows of
// its own kind, and the index variables further down repeat those positions as plain numbers. A
// row put in the middle shifts the later ones of its kind, so their variables must be changed with
// it. The last number is how many sources an effect is loaded with.
constexpr TSoundCatalogueEntry Catalogue[] = {
    {K::Music, "MainMenu.ogg", 1}, {K::Music, "Map.ogg", 1}, {K::Music, "Game_1.ogg", 1},
    {K::Music, "Game_2.ogg", 1}, {K::Music, "Game_3.ogg", 1}, {K::Music, "Game_4.ogg", 1},
    {K::Music, "Game_5.ogg", 1}, {K::Music, "Game_6.ogg", 1},

    {K::Ambience, "ambience_day.ogg", 1}, {K::Ambience, "ambience_night.ogg", 1},
    {K::Ambience, "ambience_water.ogg", 1}, {K::Ambience, "ambience_wind.ogg", 1},
    {K::Ambience, "ambience_map.ogg", 1}, {K::Ambience, "ambience_city.ogg", 1},
    {K::Ambience, "ambience_station.ogg", 1}, {K::Ambience, "ambience_train.ogg", 1},
    {K::Ambience, "ambience_winter.ogg", 1}, {K::Ambience, "ambience_rain.ogg", 1},

    {K::SoundFx, "sfx_button_click.ogg", 3}, {K::SoundFx, "sfx_button_over.ogg", 3},
    {K::SoundFx, "sfx_start_game.ogg", 2}, {K::SoundFx, "sfx_bird_match_1.ogg", 4},
    {K::SoundFx, "sfx_bird_match_2.ogg", 4}, {K::SoundFx, "sfx_bird_match_3.ogg", 4},
    {K::SoundFx, "sfx_bird_match_4.ogg", 4}, {K::SoundFx, "sfx_bird_match_5.ogg", 4},
    {K::SoundFx, "sfx_bird_pick.ogg", 5}, {K::SoundFx, "sfx_bird_put.ogg", 3},
    {K::SoundFx, "sfx_bird_move.ogg", 3}, {K::SoundFx, "sfx_bird_loop.ogg", 3},
    {K::SoundFx, "sfx_bird_unbound.ogg", 2}, {K::SoundFx, "sfx_cat_match_1.ogg", 3},
    {K::SoundFx, "sfx_cat_match_2.ogg", 3}, {K::SoundFx, "sfx_cat_match_3.ogg", 3},
    {K::SoundFx, "sfx_cat_match_4.ogg", 3}, {K::SoundFx, "sfx_nestling_chain.ogg", 3},
    {K::SoundFx, "sfx_nestling_open.ogg", 3}, {K::SoundFx, "sfx_key_pick.ogg", 3},
    {K::SoundFx, "sfx_key_put.ogg", 3}, {K::SoundFx, "sfx_key_loop.ogg", 3},
    {K::SoundFx, "sfx_bomba_exp.ogg", 10}, {K::SoundFx, "sfx_bomba_pick.ogg", 3},
    {K::SoundFx, "sfx_bomba_loop.ogg", 3}, {K::SoundFx, "sfx_bomba_burn.ogg", 3},
    {K::SoundFx, "sfx_fireworks_exp.ogg", 25}, {K::SoundFx, "sfx_fireworks_pick.ogg", 3},
    {K::SoundFx, "sfx_fireworks_loop.ogg", 3}, {K::SoundFx, "sfx_fireworks_target.ogg", 5},
    {K::SoundFx, "sfx_lightning_exp.ogg", 3}, {K::SoundFx, "sfx_lightning_pick.ogg", 3},
    {K::SoundFx, "sfx_lightning_loop.ogg", 3}, {K::SoundFx, "sfx_lightning_target_1.ogg", 7},
    {K::SoundFx, "sfx_lightning_target_2.ogg", 7}, {K::SoundFx, "sfx_lightning_target_3.ogg", 7},
    {K::SoundFx, "sfx_paint_exp.ogg", 3}, {K::SoundFx, "sfx_paint_pick.ogg", 3},
    {K::SoundFx, "sfx_paint_loop.ogg", 3}, {K::SoundFx, "sfx_paint_drop.ogg", 7},
    {K::SoundFx, "sfx_wall_destroy.ogg", 20}, {K::SoundFx, "sfx_wall_unblock.ogg", 10},
    {K::SoundFx, "sfx_gates.ogg", 3}, {K::SoundFx, "sfx_message.ogg", 1},
    {K::SoundFx, "sfx_popup_create.ogg", 1}, {K::SoundFx, "sfx_popup_open.ogg", 1},
    {K::SoundFx, "sfx_popup_close.ogg", 1}, {K::SoundFx, "sfx_task_open.ogg", 1},
    {K::SoundFx, "sfx_task_close.ogg", 1}, {K::SoundFx, "sfx_dialog_left.ogg", 1},
    {K::SoundFx, "sfx_dialog_right.ogg", 1}, {K::SoundFx, "sfx_dialog_voice_1.ogg", 1},
    {K::SoundFx, "sfx_dialog_voice_2.ogg", 1}, {K::SoundFx, "sfx_dialog_voice_3.ogg", 1},
    {K::SoundFx, "sfx_dialog_voice_4.ogg", 1}, {K::SoundFx, "sfx_dialog_voice_5.ogg", 1},
    {K::SoundFx, "sfx_dialog_voice_6.ogg", 1}, {K::SoundFx, "sfx_dialog_voice_7.ogg", 1},
    {K::SoundFx, "sfx_dialog_voice_8.ogg", 1}, {K::SoundFx, "sfx_award_new.ogg", 3},
    {K::SoundFx, "sfx_boss_eat.ogg", 3}, {K::SoundFx, "sfx_boss_fallasleep.ogg", 1},
    {K::SoundFx, "sfx_hamburger_pick.ogg", 3}, {K::SoundFx, "sfx_cat_drop.ogg", 10},
    {K::SoundFx, "sfx_cat_jump.ogg", 3}, {K::SoundFx, "sfx_cat_move.ogg", 3},
    {K::SoundFx, "sfx_gameover.ogg", 1}, {K::SoundFx, "sfx_growup.ogg", 3},
    {K::SoundFx, "sfx_mm_lightning.ogg", 3}, {K::SoundFx, "sfx_new_objects.ogg", 3},
    {K::SoundFx, "sfx_object_move.ogg", 3}, {K::SoundFx, "sfx_result_nestling.ogg", 7},
    {K::SoundFx, "sfx_result_score.ogg", 20}, {K::SoundFx, "sfx_result_string.ogg", 5},
    {K::SoundFx, "sfx_result_task_fail.ogg", 1}, {K::SoundFx, "sfx_result_task_win.ogg", 1},
    {K::SoundFx, "sfx_win.ogg", 1}, {K::SoundFx, "sfx_intro_1.ogg", 1},
    {K::SoundFx, "sfx_intro_3.ogg", 1}, {K::SoundFx, "sfx_intro_4.ogg", 1},
    {K::SoundFx, "sfx_intro_5.ogg", 1}, {K::SoundFx, "sfx_outro_1.ogg", 1},
    {K::SoundFx, "sfx_outro_2.ogg", 1}, {K::SoundFx, "sfx_outro_3.ogg", 1},
    {K::SoundFx, "sfx_outro_4.ogg", 1},
};
// Catches an added or lost row. It compares the total alone, so two swapped rows pass; the same
// three counts are reserved in InitSound.
static_assert(std::size(Catalogue) == 8 + 10 + 85);

// Loose sound files larger than this are refused (the longest track is a few megabytes).
constexpr size_t kMaxSoundFileBytes = size_t{64} << 20;

// Read at the moment InitSound runs; while empty, the OpenAL device is opened instead.
TSoundDeviceFactory DeviceFactory;
// Null until InitSound and again after FreeSound. Sound handles have meaning only for the object
// that issued them.
std::unique_ptr<platform::TSoundVoices> Voices;
// Set by PauseAllSound, cleared by ResumeAllSound: focus events may repeat.
bool AudioPaused = false;

// The guard to call before V(). It covers both a device that did not open and the time when there
// are no voices at all.
bool Off() { return GameOptions.SoundsOff || !Voices; }

// The three range checks compare with the current vector size, so they reject -1 and, before
// InitSound has filled the vectors, every index.
bool ValidMusic(int32_t index) { return index >= 0 && index < static_cast<int32_t>(MusicEngine.size()); }
bool ValidAmbience(int32_t index) {
  return index >= 0 && index < static_cast<int32_t>(AmbienceEngine.size());
}
bool ValidSoundFx(int32_t index) {
  return index >= 0 && index < static_cast<int32_t>(SoundFxEngine.size());
}

// Dereferences without a check: the caller must have tested Off(), or hold a handle of 0 or above,
// which FreeSound takes away together with the voices.
platform::TSoundVoices& V() { return *Voices; }

// Reads the loose file first, then the archive record; decodes; -1 when neither gives a sound.
TSoundHandle LoadOne(std::string_view folder, const platform::TArchive* archive, std::string_view name,
                     int32_t sources) {
  std::string error;
  const std::string gamePath = std::string(folder) + std::string(name);
  const auto path = platform::ResolveGamePath(gamePath);
  // A loose file that decodes wins over the archive. One that fails to decode is reported and the
  // archive is tried next, so a broken replacement file does not silence the sound.
  if (auto bytes = platform::ReadWholeFileIfExists(path, kMaxSoundFileBytes)) {
    const TSoundHandle handle = V().Load(*bytes, sources, &error);
    if (handle >= 0) return handle;
    platform::ReportLine("Sound \"" + gamePath + "\" could not be decoded (" + error + "); the archive copy is tried");
  }
  if (!archive) {
    platform::ReportLine("Sound \"" + std::string(name) + "\" is missing: it stays silent");
    return -1;
  }
  const int32_t record = archive->IndexOf(name);
  std::vector<uint8_t> data;
  // The order of the test matters: ReadFile is not reached with a negative record. The error text
  // is added to the report only for a found record, because otherwise it could still hold the
  // decode error of the loose file.
  if (record < 0 || !archive->ReadFile(record, data, &error)) {
    platform::ReportLine("Sound \"" + std::string(name) + "\" is missing from \"" + archive->Name() +
                         "\"" + (record >= 0 ? " (" + error + ")" : std::string()) + ": it stays silent");
    return -1;
  }
  const TSoundHandle handle = V().Load(data, sources, &error);
  if (handle < 0) {
    platform::ReportLine("Sound \"" + std::string(name) + "\" could not be decoded (" + error +
                         "): it stays silent");
  }
  return handle;
}

// Stops the sources and nothing else. Callers read the position before this call and set the flag
// and volume themselves.
void StopMusicSources(TMusicNilSprite& track) {
  if (track.FSound >= 0) V().Stop(track.FSound, platform::TSoundStop::All);
}

}  // namespace

// ----- Catalogue indices (their fixed positions in the catalogue) -----

int32_t MainMenu = 0;
int32_t Map = 1;
// The numbered arrays carry -1 in slot 0 so that the number in the file name is the subscript:
// Game_[3] is 4, the fifth music row, "Game_3.ogg".
std::array<int32_t, 7> Game_ = {-1, 2, 3, 4, 5, 6, 7};

// Counting starts again at 0 for ambience, and once more for the effects below. An index is
// therefore meaningful only together with its kind.
int32_t ambience_day = 0, ambience_night = 1, ambience_water = 2, ambience_wind = 3, ambience_map = 4,
        ambience_city = 5, ambience_station = 6, ambience_train = 7, ambience_winter = 8, ambience_rain = 9;

int32_t sfx_button_click = 0, sfx_button_over = 1, sfx_start_game = 2;
// Subscripts 1 to 5 give the effects 3 to 7; slot 0 must not be played and is rejected by
// ValidSoundFx if it is.
std::array<int32_t, 6> sfx_bird_match_ = {-1, 3, 4, 5, 6, 7};
int32_t sfx_bird_pick = 8, sfx_bird_put = 9, sfx_bird_move = 10, sfx_bird_loop = 11, sfx_bird_unbound = 12;
std::array<int32_t, 5> sfx_cat_match_ = {-1, 13, 14, 15, 16};
int32_t sfx_nestling_chain = 17, sfx_nestling_open = 18, sfx_key_pick = 19, sfx_key_put = 20, sfx_key_loop = 21;
int32_t sfx_bomba_exp = 22, sfx_bomba_pick = 23, sfx_bomba_loop = 24, sfx_bomba_burn = 25;
int32_t sfx_fireworks_exp = 26, sfx_fireworks_pick = 27, sfx_fireworks_loop = 28, sfx_fireworks_target = 29;
int32_t sfx_lightning_exp = 30, sfx_lightning_pick = 31, sfx_lightning_loop = 32;
std::array<int32_t, 4> sfx_lightning_target_ = {-1, 33, 34, 35};
int32_t sfx_paint_exp = 36, sfx_paint_pick = 37, sfx_paint_loop = 38, sfx_paint_drop = 39;
int32_t sfx_wall_destroy = 40, sfx_wall_unblock = 41, sfx_gates = 42, sfx_message = 43;
int32_t sfx_popup_create = 44, sfx_popup_open = 45, sfx_popup_close = 46, sfx_task_open = 47, sfx_task_close = 48;
int32_t sfx_dialog_left = 49, sfx_dialog_right = 50;
std::array<int32_t, 9> sfx_dialog_voice_ = {-1, 51, 52, 53, 54, 55, 56, 57, 58};
int32_t sfx_award_new = 59, sfx_boss_eat = 60, sfx_boss_fallasleep = 61, sfx_hamburger_pick = 62;
int32_t sfx_cat_drop = 63, sfx_cat_jump = 64, sfx_cat_move = 65, sfx_gameover = 66, sfx_growup = 67,
        sfx_mm_lightning = 68;
int32_t sfx_new_objects = 69, sfx_object_move = 70;
int32_t sfx_result_nestling = 71, sfx_result_score = 72, sfx_result_string = 73, sfx_result_task_fail = 74,
        sfx_result_task_win = 75, sfx_win = 76;
// The file names go from 1 to 3 with no 2 between them, but the indices run on without a gap.
int32_t sfx_intro_1 = 77, sfx_intro_3 = 78, sfx_intro_4 = 79, sfx_intro_5 = 80;
// 84 is the last of the 85 effect rows.
int32_t sfx_outro_1 = 81, sfx_outro_2 = 82, sfx_outro_3 = 83, sfx_outro_4 = 84;

// An index into MusicEngine, or -1 for no track. It is also set for a track whose file is missing,
// so it does not prove that something is heard.
int32_t CurrentMusic = -1;
bool SoundReady = false;
int32_t LevelPlaylistPos = 0;
// Raised by one in each counted GameMusicTick and set to 0 when PlayGameMusic accepts a playlist
// position.
int32_t LevelPlaylistSeconds = 0;
// The number, 2 to 5, that PlayBirdMatchSound leaves out of its next draw. With the start value 2
// the first draw is among 3, 4 and 5.
int32_t LastBirdMatchSound = 2;
// The menu track's playing time in milliseconds, refreshed by its DoMove while the track is not
// paused; it keeps the last value otherwise.
double MainMenuDayNightClock = 0.0;

std::vector<TMusicNilSprite> MusicEngine;
std::vector<TAmbienceNilSprite> AmbienceEngine;
std::vector<TSoundFxNilSprite> SoundFxEngine;

std::span<const TSoundCatalogueEntry> SoundCatalogue() { return Catalogue; }

platform::TSoundVoices* SoundVoices() { return Voices.get(); }

// Takes effect at the next InitSound; voices that are already open stay as they are.
void SetSoundDeviceFactory(TSoundDeviceFactory factory) { DeviceFactory = std::move(factory); }

// ----- Start and shutdown -----

void InitSound(const TSoundArchives& archives, const std::function<void()>& progressStep) {
  // Emptying the vectors first makes the numbering begin at 0 again when InitSound is called a
  // second time.
  MusicEngine.clear();
  AmbienceEngine.clear();
  SoundFxEngine.clear();
  Voices = std::make_unique<platform::TSoundVoices>(DeviceFactory ? DeviceFactory() : platform::OpenOpenALDevice());
  // The flag is written in both directions from the result of opening the device, so a value set
  // earlier does not survive this call.
  GameOptions.SoundsOff = !Voices->IsOpen();
  if (!GameOptions.SoundsOff) {
    platform::ReportLine("Audio device \"" + Voices->DeviceName() + "\", " + std::to_string(Voices->VoiceCount()) +
                         " voices");
  }
  MusicEngine.reserve(8);
  AmbienceEngine.reserve(10);
  SoundFxEngine.reserve(85);
  for (const TSoundCatalogueEntry& entry : Catalogue) {
    const std::string_view name = entry.FileName;
    // Without a device the entries are still created with index and file name, which keeps the
    // numbering complete; only the loading is left out.
    const bool load = !GameOptions.SoundsOff;
    switch (entry.Kind) {
      case K::Music: {
        TMusicNilSprite& s = MusicEngine.emplace_back();
        // Called once per catalogue row, before its file is loaded and also with sound off, which
        // makes 103 calls in total for a progress display.
        if (progressStep) progressStep();
        s.FIndex = static_cast<int32_t>(MusicEngine.size()) - 1;
        s.FFileName = name;
        if (load) s.FSound = LoadOne("Data\\Music\\", archives.Music, name, 1);
        break;
      }
      case K::Ambience: {
        TAmbienceNilSprite& s = AmbienceEngine.emplace_back();
        if (progressStep) progressStep();
        s.FIndex = static_cast<int32_t>(AmbienceEngine.size()) - 1;
        s.FFileName = name;
        if (load) s.FSound = LoadOne("Data\\Ambience\\", archives.Ambience, name, 1);
        break;
      }
      case K::SoundFx: {
        TSoundFxNilSprite& s = SoundFxEngine.emplace_back();
        if (progressStep) progressStep();
        s.FIndex = static_cast<int32_t>(SoundFxEngine.size()) - 1;
        s.FFileName = name;
        s.FSources = entry.Sources;
        if (load) s.FSound = LoadOne("Data\\SFX\\", archives.Sfx, name, entry.Sources);
        break;
      }
    }
  }
  // Set even when no device opened; the other routines find that out through Off().
  SoundReady = true;
}

void FreeSound() {
  // The handles go to -1 along with the voices, because DoMove tests only FSound before it uses
  // V(). The entries themselves stay, with their names and indices.
  Voices.reset();
  for (auto& s : MusicEngine) s.FSound = -1;
  for (auto& s : AmbienceEngine) s.FSound = -1;
  for (auto& s : SoundFxEngine) s.FSound = -1;
}

void ResetSoundService() {
  FreeSound();
  MusicEngine.clear();
  AmbienceEngine.clear();
  SoundFxEngine.clear();
  CurrentMusic = -1;
  SoundReady = false;
  LevelPlaylistPos = 0;
  LevelPlaylistSeconds = 0;
  LastBirdMatchSound = 2;
  MainMenuDayNightClock = 0.0;
  AudioPaused = false;
}

// ----- Per step -----

void TMusicNilSprite::DoMove() {
  if (FSound < 0) return;
  // While FPaused is false the volume climbs by 0.01 a step, about 100 steps from silence to full,
  // and min absorbs the rounding at the end. FVolume is the fade alone; the gain is its product
  // with the option, so 0.5 with a MusicVolume of 0.8 sounds at 0.4.
  if (!FPaused) {
    if (FVolume < 1.0f) {
      FVolume = std::min(FVolume + 0.01f, 1.0f);
      V().SetVolume(FSound, 0, FVolume * GameOptions.MusicVolume);
    }
    if (FIndex == MainMenu) MainMenuDayNightClock = V().TimeMs(FSound, 0);
  } else if (FVolume > 0.0f) {
    FVolume -= 0.01f;
    // The end of the fade-out. The position is read before the sources are stopped, and a later
    // StartPlaying(false) continues from it.
    if (FVolume <= 0.0f) {
      FVolume = 0.0f;
      FSavedTime = V().PositionSeconds(FSound, 0);
      V().Stop(FSound, platform::TSoundStop::All);
    }
    V().SetVolume(FSound, 0, FVolume * GameOptions.MusicVolume);
  }
}

void TMusicNilSprite::StartPlaying(bool FromStart) {
  // With FromStart false the track goes on from FSavedTime, which a fade-out, StopAllMusic or
  // PauseAllSound has stored.
  if (FromStart) FSavedTime = 0;
  if (FSound >= 0) {
    // Started looping at gain 0, so the jump to the saved position is not heard; DoMove then fades
    // it in from FVolume 0.
    V().Play(FSound, true, 0.0f, 1.0f);
    V().SetPosition(FSound, 0, FSavedTime);
    V().SetSpeed(FSound, 0, 1.0f);
    V().SetVolume(FSound, 0, 0.0f);
  }
  FVolume = 0.0f;
  FPaused = false;
}

void TAmbienceNilSprite::DoMove() {
  if (FSound < 0) return;
  // Same scheme as for music but twice as fast, about 50 steps, and under SoundFxVolume. No
  // position is stored when the fade ends.
  if (!FStoped) {
    if (FVolume < 1.0f) {
      FVolume = std::min(FVolume + 0.02f, 1.0f);
      V().SetVolume(FSound, 0, FVolume * GameOptions.SoundFxVolume);
    }
  } else if (FVolume > 0.0f) {
    FVolume -= 0.02f;
    if (FVolume <= 0.0f) {
      FVolume = 0.0f;
      V().Stop(FSound, platform::TSoundStop::All);
    }
    V().SetVolume(FSound, 0, FVolume * GameOptions.SoundFxVolume);
  }
}

void TSoundFxNilSprite::SetPitch(float pitch) {
  // The value is kept even when there is no sound to apply it to; otherwise it reaches source 0 of
  // the effect.
  FPitch = pitch;
  if (!Off() && FSound >= 0) V().SetSpeed(FSound, 0, pitch);
}

void UpdateSound() {
  if (Off() || !SoundReady) return;
  // The voices are pumped before the fades move on. The fades count calls, not time, so their
  // length depends on how often this runs.
  PumpSound();
  for (auto& s : MusicEngine) s.DoMove();
  for (auto& s : AmbienceEngine) s.DoMove();
}

void PumpSound() {
  // Does not ask for SoundReady, so it also works from the progress callback while InitSound is
  // still loading.
  if (Off()) return;
  V().Pump();
}

// ----- Music -----

void PlayMusic(int32_t Index, bool FromStart, bool Instant, bool KeepPosition) {
  if (Off()) return;
  // Asking for the running track again changes nothing, which spares it a new fade-in. With
  // FromStart it goes on and is started afresh.
  if (Index == CurrentMusic && !FromStart) return;
  if (Index != MainMenuMusicNone && !ValidMusic(Index)) {
    platform::ReportLine("PlayMusic: no track " + std::to_string(Index));
    return;
  }
  // The old track is only marked here; DoMove fades it out while the new one fades in, so the two
  // overlap. If a track is restarted, old and new are the same entry and StartPlaying clears the
  // mark again.
  if (ValidMusic(CurrentMusic)) {
    TMusicNilSprite& old = MusicEngine[static_cast<size_t>(CurrentMusic)];
    old.FPaused = true;
    // Stores the place at the moment of the switch. A gradual fade-out replaces it with the place
    // reached at its end.
    if (old.FSound >= 0 && KeepPosition) old.FSavedTime = V().PositionSeconds(old.FSound, 0);
    if (Instant) {
      old.FVolume = 0.0f;
      if (old.FSound >= 0) V().SetVolume(old.FSound, 0, 0.0f);
    }
  }
  // MainMenuMusicNone is accepted as a request for silence: the old track goes and no other
  // starts.
  if (Index != MainMenuMusicNone) {
    TMusicNilSprite& track = MusicEngine[static_cast<size_t>(Index)];
    track.StartPlaying(FromStart);
    if (Instant) {
      track.FVolume = 1.0f;
      if (track.FSound >= 0) V().SetVolume(track.FSound, 0, GameOptions.MusicVolume);
    }
  }
  CurrentMusic = Index;
}

void StopAllMusic() {
  if (Off()) return;
  for (auto& track : MusicEngine) {
    if (track.FSound < 0) continue;
    // A track that has already stopped keeps the position it stored earlier.
    if (V().IsPlaying(track.FSound, 0)) {
      // Where it stood is kept, as a finished fade-out would keep it.
      track.FSavedTime = V().PositionSeconds(track.FSound, 0);
    }
    StopMusicSources(track);
    track.FPaused = true;
    track.FVolume = 0.0f;
  }
  // Without this, the next PlayMusic for the same track with FromStart false would return early
  // and stay silent.
  CurrentMusic = -1;
}

void ApplyMusicVolume() {
  // DoMove sets the gain only while a fade is moving, so a changed MusicVolume would not reach a
  // fully faded-in track without this call.
  if (Off() || !ValidMusic(CurrentMusic)) return;
  const TMusicNilSprite& track = MusicEngine[static_cast<size_t>(CurrentMusic)];
  if (track.FSound >= 0) V().SetVolume(track.FSound, 0, track.FVolume * GameOptions.MusicVolume);
}

namespace {
int32_t PlaylistLength() {
  // Limits the stated count to the entries that exist: a Count of 5 with 3 tracks gives 3, and a
  // negative one gives 0.
  return std::max(0, std::min(LevelData.Music.Count, static_cast<int32_t>(LevelData.Music.Tracks.size())));
}
}  // namespace

void PlayGameMusic(int32_t Pos, bool FromStart) {
  if (Off()) return;
  const int32_t count = PlaylistLength();
  if (count == 0) return;
  if (Pos < 0 || Pos >= count) {
    platform::ReportLine("Level music: no playlist entry " + std::to_string(Pos) + " of " + std::to_string(count));
    return;
  }
  // Both are set before the track number is checked. An entry with a bad number therefore still
  // takes up its Duration, while the previous music goes on, and GameMusicTick then moves to the
  // next one.
  LevelPlaylistSeconds = 0;
  LevelPlaylistPos = Pos;
  const int32_t track = LevelData.Music.Tracks[static_cast<size_t>(Pos)].Track;
  // Keeps the subscript off slot 0 and inside Game_: track 6 gives Game_[6], which is music index
  // 7.
  if (track < 1 || track > 6) {
    platform::ReportLine("Level music: track " + std::to_string(track) + " is not one of Game_1..Game_6");
    return;
  }
  PlayMusic(Game_[static_cast<size_t>(track)], FromStart, false, false);
}

void GameMusicTick() {
  if (Off()) return;
  const int32_t count = PlaylistLength();
  // A single entry needs no switching, since StartPlaying loops it.
  if (count < 2) return;
  // Counts calls, so Duration is in seconds only if this is called once a second.
  LevelPlaylistSeconds += 1;
  // The position may come from a longer playlist; it falls back to the first entry.
  if (LevelPlaylistPos < 0 || LevelPlaylistPos >= count) LevelPlaylistPos = 0;
  if (LevelPlaylistSeconds >= LevelData.Music.Tracks[static_cast<size_t>(LevelPlaylistPos)].Duration) {
    // Wraps round: with 3 entries, position 2 leads to (2 + 1) % 3 = 0. PlayGameMusic resets the
    // seconds.
    PlayGameMusic((LevelPlaylistPos + 1) % count, true);
  }
}

// ----- Ambience -----

void AmbienceCommand(TKM_Message Msg, int32_t Index, bool Instant) {
  if (Off() || !ValidAmbience(Index)) return;
  TAmbienceNilSprite& s = AmbienceEngine[static_cast<size_t>(Index)];
  // Starting a loop leaves the others alone, so several can sound together; the caller stops the
  // one it no longer wants. A repeated start fades in again from 0.
  if (Msg == msg_Start) {
    if (s.FSound >= 0) {
      V().Play(s.FSound, true, 0.0f, 1.0f);
      V().SetVolume(s.FSound, 0, 0.0f);
      V().SetSpeed(s.FSound, 0, 1.0f);
    }
    s.FVolume = 0.0f;
    s.FStoped = false;
    if (Instant) {
      s.FVolume = 1.0f;
      if (s.FSound >= 0) V().SetVolume(s.FSound, 0, GameOptions.SoundFxVolume);
    }
  } else if (Msg == msg_Stop) {
    // Without Instant only the flag changes, and DoMove fades the loop out and then stops its
    // source.
    s.FStoped = true;
    if (Instant) {
      // Stopped for good at once: a loop left sounding at gain 0 would come back after a pause.
      s.FVolume = 0.0f;
      if (s.FSound >= 0) V().Stop(s.FSound, platform::TSoundStop::All);
    }
  }
}

int32_t AmbienceOfLocation(int32_t location) {
  // Several locations share a loop. Numbers outside 1 to 12 give -1, which LocationAmbience takes
  // as no ambience.
  switch (location) {
    case 1: case 2: case 9: return ambience_day;
    case 3: case 8: return ambience_water;
    case 4: case 5: return ambience_night;
    case 6: return ambience_station;
    case 7: return ambience_train;
    case 10: return ambience_wind;
    case 11: return ambience_winter;
    case 12: return ambience_city;
    default: return -1;
  }
}

void LocationAmbience(TKM_Message Msg) {
  if (Off()) return;
  if (Player.Level < 0 || Player.Level >= static_cast<int32_t>(LevelsList.size())) return;
  // The loop is looked up anew from Player.Level, so msg_Stop has to come before the level
  // changes; afterwards it may address another location's loop.
  const int32_t index = AmbienceOfLocation(LevelsList[static_cast<size_t>(Player.Level)].Location);
  if (index >= 0) AmbienceCommand(Msg, index, false);
}

void ApplyAmbienceVolume() {
  if (Off()) return;
  // Needed for the same reason as ApplyMusicVolume, but for all loops that are sounding, as there
  // is no single current one.
  for (const auto& s : AmbienceEngine) {
    if (s.FSound >= 0 && V().IsPlaying(s.FSound, 0)) {
      V().SetVolume(s.FSound, 0, s.FVolume * GameOptions.SoundFxVolume);
    }
  }
}

// ----- Effects -----

void SoundFxCommand(TKM_Message Msg, int32_t Index, bool Loop, float Volume, float Speed) {
  if (Off() || !ValidSoundFx(Index)) return;
  TSoundFxNilSprite& s = SoundFxEngine[static_cast<size_t>(Index)];
  if (s.FSound < 0) return;
  switch (Msg) {
    case msg_Start:
      // The volume is used as given, without the option, so callers pass SoundFxVolume themselves.
      // It is remembered only if a source was found, for ResumeAllSoundFx to use.
      if (V().Play(s.FSound, Loop, Volume, Speed) >= 0) s.FVolume = Volume;
      break;
    case msg_Stop: V().Stop(s.FSound, platform::TSoundStop::All); break;
    case msg_StopFirst: V().Stop(s.FSound, platform::TSoundStop::First); break;
    case msg_StopLast: V().Stop(s.FSound, platform::TSoundStop::Last); break;
    default: break;
  }
}

bool IsSoundFxPlaying(int32_t Index) {
  if (Off() || !ValidSoundFx(Index)) return false;
  const TSoundFxNilSprite& s = SoundFxEngine[static_cast<size_t>(Index)];
  return s.FSound >= 0 && V().IsPlaying(s.FSound, 0);
}

void PlayCatMatchSound() {
  // The check for an empty vector protects the direct subscripts below, which do not go through
  // ValidSoundFx.
  if (Off() || SoundFxEngine.empty()) return;
  TArrayOfInteger silent;
  silent.reserve(4);
  for (int32_t n = 1; n <= 4; ++n) {
    const int32_t index = sfx_cat_match_[static_cast<size_t>(n)];
    const TSoundFxNilSprite& s = SoundFxEngine[static_cast<size_t>(index)];
    // Prefers a sound that is not running at the moment; a playing time of 0 counts as silent.
    if (s.FSound < 0 || V().TimeMs(s.FSound, 0) == 0) silent.push_back(index);
  }
  int32_t chosen = 0;
  if (!silent.empty()) {
    ShuffleIntegers(silent);
    chosen = silent[0];
  } else {
    // All four are busy, so one is drawn from slots 1 to 4: a Random(4) of 2 gives slot 3, effect
    // 15.
    chosen = sfx_cat_match_[static_cast<size_t>(Random(4) + 1)];
  }
  SoundFxCommand(msg_StopFirst, chosen, false, GameOptions.SoundFxVolume, 1.0f);
  SoundFxCommand(msg_Start, chosen, false, GameOptions.SoundFxVolume, 1.0f);
}

void PlayBirdMatchSound() {
  if (Off()) return;
  int32_t number = 1;
  // Number 1 comes up in 40 of 100 cases and leaves LastBirdMatchSound alone. The rest is shared
  // by the three numbers from 2 to 5 that differ from the last one. If that was 3, the choice is
  // 2, 4 and 5, and a Random(3) of 1 gives number 4, effect 6.
  if (Random(100) >= 40) {
    std::array<int32_t, 3> others{};
    size_t n = 0;
    // The bound on n matters if LastBirdMatchSound lies outside 2 to 5: there would be four
    // candidates for three places.
    for (int32_t k = 2; k <= 5 && n < others.size(); ++k) {
      if (k != LastBirdMatchSound) others[n++] = k;
    }
    number = others[static_cast<size_t>(Random(3))];
    LastBirdMatchSound = number;
  }
  SoundFxCommand(msg_Start, sfx_bird_match_[static_cast<size_t>(number)], false, GameOptions.SoundFxVolume, 1.0f);
}

void StopLoopedSoundFx() {
  if (Off()) return;
  const int32_t fixed[] = {sfx_bird_loop, sfx_bomba_loop, sfx_fireworks_loop, sfx_lightning_loop,
                           sfx_paint_loop, sfx_key_loop,   sfx_bird_move};
  // Volume and speed have no effect on a stop.
  for (int32_t index : fixed) SoundFxCommand(msg_Stop, index, false, 0.0f, 1.0f);
  for (int32_t n = 1; n <= 8; ++n) SoundFxCommand(msg_Stop, sfx_dialog_voice_[static_cast<size_t>(n)], false, 0.0f, 1.0f);
  SoundFxCommand(msg_Stop, sfx_object_move, false, 0.0f, 1.0f);
  SoundFxCommand(msg_Stop, sfx_result_score, false, 0.0f, 1.0f);
}

void StopDragLoopSounds() {
  if (Off()) return;
  // A narrower set than StopLoopedSoundFx: bird movement, dialogue voices, object movement and the
  // score sound go on.
  for (int32_t index : {sfx_bird_loop, sfx_bomba_loop, sfx_fireworks_loop, sfx_lightning_loop, sfx_paint_loop,
                        sfx_key_loop}) {
    SoundFxCommand(msg_Stop, index, false, 0.0f, 1.0f);
  }
}

// ----- Focus -----

void PauseAllAmbience() {
  if (Off()) return;
  for (auto& s : AmbienceEngine) {
    // A loop that was stopping (or stopped at once) is not brought back by the resume.
    s.FSavedPlaying = s.FSound >= 0 && V().IsPlaying(s.FSound, 0) && !s.FStoped;
    if (s.FSound >= 0 && V().IsPlaying(s.FSound, 0)) {
      s.FSavedTime = V().PositionSeconds(s.FSound, 0);
      V().Stop(s.FSound, platform::TSoundStop::All);
    }
    // Set after FSavedPlaying was taken from it. It applies to all loops, so DoMove leaves them
    // silent during the pause.
    s.FStoped = true;
    s.FVolume = 0.0f;
  }
}

void ResumeAllAmbience() {
  if (Off()) return;
  for (auto& s : AmbienceEngine) {
    // Only loops that PauseAllAmbience found playing return, from their old place and with a new
    // fade-in.
    if (!s.FSavedPlaying) continue;
    s.FStoped = false;
    if (s.FSound >= 0) {
      V().Play(s.FSound, true, 0.0f, 1.0f);
      V().SetPosition(s.FSound, 0, s.FSavedTime);
      V().SetSpeed(s.FSound, 0, 1.0f);
      V().SetVolume(s.FSound, 0, 0.0f);
    }
    s.FVolume = 0.0f;
  }
}

void PauseAllSoundFx() {
  if (Off()) return;
  for (auto& s : SoundFxEngine) {
    s.FSavedPlaying = s.FSound >= 0 && V().IsPlaying(s.FSound, 0);
    if (!s.FSavedPlaying) continue;
    // One position is kept per effect, that of source 0, so at most one source of it comes back.
    s.FSavedTime = V().PositionSeconds(s.FSound, 0);
    V().Stop(s.FSound, platform::TSoundStop::All);
  }
}

void ResumeAllSoundFx() {
  if (Off()) return;
  for (auto& s : SoundFxEngine) {
    if (!s.FSavedPlaying || s.FSound < 0) continue;
    const int32_t slot = V().Play(s.FSound, false, s.FVolume, 1.0f);
    if (slot < 0) continue;
    // The position goes to the slot that Play returned, which need not be 0.
    V().SetPosition(s.FSound, slot, s.FSavedTime);
  }
}

void PauseAllSound(int32_t gameState) {
  // A repeated pause has to be ignored: the sources are already stopped, and a second pass would
  // overwrite the saved states with "not playing".
  if (Off() || !SoundReady || AudioPaused) return;
  AudioPaused = true;
  if (ValidMusic(CurrentMusic)) {
    TMusicNilSprite& current = MusicEngine[static_cast<size_t>(CurrentMusic)];
    // The current track is handled apart from the loop below because that loop skips volume 0,
    // where a track that has just started still stands.
    if (current.FSound >= 0) {
      current.FSavedTime = V().PositionSeconds(current.FSound, 0);
      StopMusicSources(current);
    }
  }
  for (auto& track : MusicEngine) {
    if (track.FVolume <= 0.0f) continue;
    // A track still fading out ends its fade at once, keeping its place as the fade's end would.
    if (track.FIndex != CurrentMusic && track.FSound >= 0 && V().IsPlaying(track.FSound, 0)) {
      track.FSavedTime = V().PositionSeconds(track.FSound, 0);
      StopMusicSources(track);
    }
    track.FPaused = true;
    track.FVolume = 0.0f;
  }
  // Comes before PauseAllSoundFx, which then does not record these sounds as playing, so the
  // resume does not bring them back.
  StopLoopedSoundFx();
  PauseAllAmbience();
  if (gameState == SoundCutSceneGameState) PauseAllSoundFx();
}

void ResumeAllSound(int32_t gameState) {
  if (Off() || !SoundReady || !AudioPaused) return;
  AudioPaused = false;
  // Continues at the stored position with a fade-in; tracks that were fading out at the pause stay
  // silent.
  if (ValidMusic(CurrentMusic)) MusicEngine[static_cast<size_t>(CurrentMusic)].StartPlaying(false);
  ResumeAllAmbience();
  // Pass the same state as at the pause, since the effects were saved only in that state.
  if (gameState == SoundCutSceneGameState) ResumeAllSoundFx();
}

}  // namespace orvane
