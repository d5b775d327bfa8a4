// The game's settings: the one record `GameOptions`, read from and written to Game.ini in the per-user
// config folder, with every value checked on the way in.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "shell/ini_file.h"

namespace orvane {

struct TGameOptions {
  std::string AppFolderPath;    // the per-user data folder without a trailing separator; not stored
  std::string LastProfileFile;  // full file name of the last used profile
  std::string LastProfileName;  // that profile's player name
  bool SoundsOff = false;       // the sound system failed to start; not stored
  float MusicVolume = 0.5f;     // 0..1
  float SoundFxVolume = 1.0f;   // 0..1, effects and ambience
  uint8_t Resolution = 99;      // windowed size code
  bool FullScreen = true;
  bool VSync = false;
  bool FrameLimiter = false;
  bool Cursor = true;
  bool ShowTutorial = true;
  bool Fps = false;
  bool Ssc = false;
  bool Spc = false;
  bool FirstStart = true;  // stored as "Fs"
};

extern TGameOptions GameOptions;
// Set by start-up for the "-reset" switch: LoadOptions deletes Game.ini before reading it.
extern bool ResetOptions;

inline constexpr const char* GameVersionText = "1.04";

// The per-user data folder (profiles), without a trailing separator.
[[nodiscard]] std::string GetUserDataPath();
// Game.ini in the per-user config folder.
[[nodiscard]] std::filesystem::path OptionsFilePath();

// Reads Game.ini into GameOptions (defaults for whatever is missing or refused; each refusal logged),
// then writes the file back in full. `AppFolderPath` and `SoundsOff` are left as they are.
void LoadOptions();
// Writes GameOptions to Game.ini atomically, keeping keys and sections the game does not know. Creates
// the folder when missing. False (and a log line) when it could not be written; GameOptions stays valid.
bool SaveOptions();

// The stored fields read from an INI with the defaults of TGameOptions for what is missing or invalid;
// volumes outside 0..1 are clamped, a value that is not a finite number gives the default. Each refused
// or mended value is logged when `logRefusals` is set.
void ReadOptionsFromIni(const TIniFile& ini, TGameOptions& options, bool logRefusals);
// Puts every stored field into the INI in the file's order ([OPTIONS] first, then [TEST]), keeping the
// INI's other keys after them and its other sections after those.
[[nodiscard]] TIniFile WriteOptionsToIni(const TGameOptions& options, const TIniFile& previous);

// Puts GameOptions and ResetOptions back to their start values (tests).
void ResetOptionsState();

}  // namespace orvane
