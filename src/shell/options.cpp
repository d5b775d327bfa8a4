/*
 * Moves the settings between the GameOptions record and Game.ini. LoadOptions parses the file,
 * lets ReadOptionsFromIni set the stored fields to defaults and then to the valid values found,
 * and finishes with SaveOptions. SaveOptions reads the file once more, so that WriteOptionsToIni
 * can merge the current values with the lines and sections the game does not know. StoredKeys
 * decides both the order of writing and which old lines are dropped, so it must agree with
 * StoredValue and with the reads in ReadOptionsFromIni. ResetOptions takes effect only if it is
 * set before LoadOptions runs.
 */
#include "shell/options.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/numbers.h"
#include "platform/diagnostics.h"
#include "platform/files.h"

namespace orvane {

TGameOptions GameOptions;
bool ResetOptions = false;

namespace {

// Game.ini is a few hundred bytes; anything near this size is not ours.
constexpr std::size_t MaxOptionsFileBytes = 64 * 1024;

constexpr std::string_view SectionOptions = "OPTIONS";
constexpr std::string_view SectionTest = "TEST";

void Refuse(bool logRefusals, std::string_view key, std::string_view value, std::string_view why) {
  if (!logRefusals) return;
  platform::ReportLine("Game.ini: " + std::string(key) + "=" + std::string(value) + " " + std::string(why));
}

// Integers as the INI reader knows them: decimal, or hexadecimal after "0x". Hex digits are read through
// the shared reader's "$" form, up to 32 bits.
std::optional<int32_t> IniInteger(std::string_view text) {
  text = TrimBlanks(text);
  // A bare "0x" has no digits and goes on to ParseInteger instead. "0x1F" becomes "$1F" and gives
  // 31.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    std::string hex = "$";
    hex.append(text.substr(2));
    const std::optional<uint32_t> value = ParseCardinal(hex, true);
    if (!value) return std::nullopt;
    // The 32 bits are kept and reread as signed, so 0xFFFFFFFF gives -1 instead of being refused.
    return static_cast<int32_t>(*value);
  }
  return ParseInteger(text);
}

// `field` must already hold its default, because a missing key or a refused text leaves it
// untouched. Any integer except 0 means true, so "2" and "-1" switch an option on, while the word
// "true" is refused.
void ReadBoolean(const TIniFile& ini, std::string_view section, std::string_view key, bool& field, bool log) {
  const std::optional<std::string> text = ini.Read(section, key);
  if (!text) return;
  if (const std::optional<int32_t> value = IniInteger(*text)) {
    field = *value != 0;
    return;
  }
  Refuse(log, key, *text, "is not an integer, the default is used");
}

void ReadVolume(const TIniFile& ini, std::string_view key, float& field, bool log) {
  const std::optional<std::string> text = ini.Read(SectionOptions, key);
  if (!text) return;
  const std::optional<float> value = ParseSingle(*text);
  // Infinities and NaN are refused before the range test. NaN compares false with both bounds and
  // would otherwise be stored as a volume.
  if (!value || !std::isfinite(*value)) {
    Refuse(log, key, *text, "is not a finite number, the default is used");
    return;
  }
  if (*value < 0.0f || *value > 1.0f) {
    // Unlike text that is no number, a value out of range still counts: -0.3 becomes 0 and 1.7
    // becomes 1.
    field = *value < 0.0f ? 0.0f : 1.0f;
    Refuse(log, key, *text, "is outside 0..1, clamped");
    return;
  }
  field = *value;
}

// The shortest text that reads back as the same Single ("0.5", "1", "0.7"). The shared reader goes through
// double, which for a rare value (7.038531e-26) lands on the neighbouring float; then the float's exact
// value is written as a double, which reads back exactly.
std::string FloatText(float value) {
  // The shortest form of a double takes at most 24 characters, so 64 always suffice and the error
  // code of to_chars is not consulted.
  std::array<char, 64> buffer{};
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  std::string text(buffer.data(), result.ptr);
  // An empty result of ParseSingle compares unequal to any float, so text the reader cannot take
  // also goes on to the double form.
  if (ParseSingle(text) == value) return text;
  result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<double>(value));
  return std::string(buffer.data(), result.ptr);
}

std::string BoolText(bool value) { return value ? "1" : "0"; }

struct TStoredKey {
  std::string_view Section;
  std::string_view Key;
};
// The file's keys in the order they are written.
constexpr std::array<TStoredKey, 15> StoredKeys{{
    {SectionOptions, "MusicVolume"},  {SectionOptions, "SoundFxVolume"},   {SectionOptions, "FullScreen"},
    {SectionOptions, "Resolution"},   {SectionOptions, "VSync"},           {SectionOptions, "FrameLimiter"},
    {SectionOptions, "Cursor"},       {SectionOptions, "ShowTutorial"},    {SectionOptions, "Version"},
    {SectionOptions, "LastProfileFile"}, {SectionOptions, "LastProfileName"}, {SectionOptions, "Fs"},
    {SectionTest, "Fps"},             {SectionTest, "Ssc"},                {SectionTest, "Spc"},
}};

// The last line answers for "Spc" and for every name without a branch above, so a key added to
// StoredKeys needs its own branch here or it is written with Spc's value.
std::string StoredValue(const TGameOptions& options, std::string_view key) {
  if (key == "MusicVolume") return FloatText(options.MusicVolume);
  if (key == "SoundFxVolume") return FloatText(options.SoundFxVolume);
  if (key == "FullScreen") return BoolText(options.FullScreen);
  if (key == "Resolution") return std::to_string(options.Resolution);
  if (key == "VSync") return BoolText(options.VSync);
  if (key == "FrameLimiter") return BoolText(options.FrameLimiter);
  if (key == "Cursor") return BoolText(options.Cursor);
  if (key == "ShowTutorial") return BoolText(options.ShowTutorial);
  // Taken from the constant, not from `options`; ReadOptionsFromIni does not read this key back.
  if (key == "Version") return GameVersionText;
  if (key == "LastProfileFile") return options.LastProfileFile;
  if (key == "LastProfileName") return options.LastProfileName;
  if (key == "Fs") return BoolText(options.FirstStart);
  if (key == "Fps") return BoolText(options.Fps);
  if (key == "Ssc") return BoolText(options.Ssc);
  return BoolText(options.Spc);
}

// Section and key must both match, regardless of case: "fps" under [TEST] is the game's own key,
// but under [OPTIONS] it is an unknown one and is kept.
bool IsStoredKey(std::string_view section, std::string_view key) {
  for (const TStoredKey& stored : StoredKeys) {
    if (SameTextCI(stored.Section, section) && SameTextCI(stored.Key, key)) return true;
  }
  return false;
}

}  // namespace

std::string GetUserDataPath() { return platform::PathText(platform::UserDataFolder()); }

std::filesystem::path OptionsFilePath() { return platform::UserConfigFolder() / "Game.ini"; }

void ReadOptionsFromIni(const TIniFile& ini, TGameOptions& options, bool log) {
  // The fields are reset one by one rather than by assigning the whole record, which would also
  // wipe AppFolderPath and SoundsOff. A new stored field needs a line here, or a missing key would
  // leave its earlier value in place.
  const TGameOptions defaults;
  options.MusicVolume = defaults.MusicVolume;
  options.SoundFxVolume = defaults.SoundFxVolume;
  options.FullScreen = defaults.FullScreen;
  options.Resolution = defaults.Resolution;
  options.VSync = defaults.VSync;
  options.FrameLimiter = defaults.FrameLimiter;
  options.Cursor = defaults.Cursor;
  options.ShowTutorial = defaults.ShowTutorial;
  options.LastProfileFile = defaults.LastProfileFile;
  options.LastProfileName = defaults.LastProfileName;
  options.FirstStart = defaults.FirstStart;
  options.Fps = defaults.Fps;
  options.Ssc = defaults.Ssc;
  options.Spc = defaults.Spc;

  ReadVolume(ini, "MusicVolume", options.MusicVolume, log);
  ReadVolume(ini, "SoundFxVolume", options.SoundFxVolume, log);
  ReadBoolean(ini, SectionOptions, "FullScreen", options.FullScreen, log);
  if (const std::optional<std::string> text = ini.Read(SectionOptions, "Resolution")) {
    // The size code is one byte: the integer read keeps its low 8 bits, as the game always did.
    if (const std::optional<int32_t> value = IniInteger(*text)) {
      // 256 becomes 0, 300 becomes 44 and -1 becomes 255.
      options.Resolution = static_cast<uint8_t>(static_cast<uint32_t>(*value) & 0xFFu);
    } else {
      Refuse(log, "Resolution", *text, "is not an integer, the default is used");
    }
  }
  ReadBoolean(ini, SectionOptions, "VSync", options.VSync, log);
  ReadBoolean(ini, SectionOptions, "FrameLimiter", options.FrameLimiter, log);
  ReadBoolean(ini, SectionOptions, "Cursor", options.Cursor, log);
  ReadBoolean(ini, SectionOptions, "ShowTutorial", options.ShowTutorial, log);
  options.LastProfileFile = ini.Read(SectionOptions, "LastProfileFile").value_or("");
  options.LastProfileName = ini.Read(SectionOptions, "LastProfileName").value_or("");
  ReadBoolean(ini, SectionOptions, "Fs", options.FirstStart, log);
  ReadBoolean(ini, SectionTest, "Fps", options.Fps, log);
  ReadBoolean(ini, SectionTest, "Ssc", options.Ssc, log);
  ReadBoolean(ini, SectionTest, "Spc", options.Spc, log);
}

TIniFile WriteOptionsToIni(const TGameOptions& options, const TIniFile& previous) {
  TIniFile ini;
  // Written before the old file is merged, so the game's keys stand first and both [OPTIONS] and
  // [TEST] exist when they are looked up below.
  for (const TStoredKey& stored : StoredKeys) ini.Write(stored.Section, stored.Key, StoredValue(options, stored.Key));
  // What the game does not know is kept: its own keys' old lines go (duplicates included), the rest
  // follows in the order the old file had it.
  for (const TIniFile::TSection& section : previous.Sections()) {
    const bool ours = SameTextCI(section.Name, SectionOptions) || SameTextCI(section.Name, SectionTest);
    // Lines above the first header belong to no section anything reads; they are dropped.
    if (section.Name.empty()) continue;
    if (!ours) {
      ini.Sections().push_back(section);
      continue;
    }
    TIniFile::TSection* target = ini.FindSection(section.Name);
    for (const TIniFile::TLine& line : section.Lines) {
      // Lines without a key are kept as well. An old "VSync=1" is dropped because its new value is
      // already written, while an unknown "Foo=3" lands behind the stored keys.
      if (line.Key.empty() || !IsStoredKey(section.Name, line.Key)) target->Lines.push_back(line);
    }
  }
  return ini;
}

void LoadOptions() {
  const std::filesystem::path file = OptionsFilePath();
  // Deleted before the read here and the one in SaveOptions, so a reset also loses the unknown
  // keys that are otherwise kept. The flag is not cleared, so another load deletes the file again.
  if (ResetOptions) platform::DeleteFile(file);
  TIniFile ini;
  if (std::optional<std::vector<uint8_t>> bytes = platform::ReadWholeFileIfExists(file, MaxOptionsFileBytes)) {
    ini = TIniFile::Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (ini.IgnoredLines() > 0) {
      platform::ReportLine("Game.ini: " + std::to_string(ini.IgnoredLines()) + " unreadable lines ignored");
    }
    if (!ini.FindSection(SectionOptions)) platform::ReportLine("Game.ini: no [OPTIONS] section, defaults used");
  } else if (!ResetOptions) {
    // Reported only without a reset, after which a missing file is expected.
    platform::ReportLine("Game.ini: not read, defaults used");
  }
  // With no file read, `ini` is empty and every stored field gets its default.
  ReadOptionsFromIni(ini, GameOptions, true);
  // The file is always written back, so a first start or a damaged file leaves a complete file.
  SaveOptions();
}

bool SaveOptions() {
  const std::filesystem::path file = OptionsFilePath();
  if (!platform::CreateFolders(file.parent_path())) return false;
  TIniFile previous;
  // Read anew on each save, so the merge works on what the file holds now. If it cannot be read,
  // `previous` stays empty and only the game's own keys are written.
  if (std::optional<std::vector<uint8_t>> bytes = platform::ReadWholeFileIfExists(file, MaxOptionsFileBytes)) {
    previous = TIniFile::Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  }
  return platform::WriteFileAtomic(file, WriteOptionsToIni(GameOptions, previous).ToText());
}

void ResetOptionsState() {
  GameOptions = TGameOptions{};
  ResetOptions = false;
}

}  // namespace orvane
