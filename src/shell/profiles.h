// The player: the one current profile `Player` with the statistics of the level being played, the
// scoring of a level, and the save files in the per-user Profiles folder (one scrambled UTF-16 file
// per player), listed, created, loaded, saved and deleted here.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

struct TPlayerSavedLevel {
  int32_t FStatus = 0;  // 0 not finished, 1 finished, 2 finished with its second task done
};
using TPlayerSavedLevels = std::vector<TPlayerSavedLevel>;

struct TPlayerCombo {
  int32_t Color = 1;
  int32_t Count = 0;
};

inline constexpr int32_t AwardCount = 10;
inline constexpr int32_t BirdKindCount = 9;  // LevelBirdsMatched is indexed by bird kind 1..9

struct TPlayer {
  std::string FileName;  // inside the Profiles folder, without folder; empty: nothing is saved
  int32_t Level = 0;
  std::u16string Name;
  int32_t Score = 0;
  int32_t TempScore = 0;
  double FloatScore = 0.0;
  bool TaskCompleted = false;
  int32_t LevelScore = 0;
  int32_t LevelTime = 0;
  int32_t LevelMoves = 0;
  int32_t LevelBirdsGenerated = 0;
  int32_t LevelAiMoves = 0;
  std::array<int32_t, BirdKindCount + 1> LevelBirdsMatched{};  // [1..9]; index 0 unused
  TPlayerCombo LevelBirdsCombos;
  int32_t LevelBirdsAnyCombo = 0;
  int32_t LevelCatsMatched = 0;
  int32_t LevelBonusesUsed = 0;
  int32_t CatsWereKilled = 0;
  int32_t BirdsWereBurned = 0;
  int32_t MaxCombo = 0;
  int32_t BonusesActivated = 0;
  int32_t BirdsPainted = 0;
  int32_t WallsDestroyed = 0;
  int32_t BirdsUnbounded = 0;
  int32_t CrownsKilled = 0;
  int32_t NestlingsSaved = 0;
  int32_t BossHealth = 0;
  TPlayerSavedLevels Levels;
  std::array<int32_t, AwardCount + 1> Awards{};  // [1..10], medal 0..3; index 0 unused
  bool GameWasStarted = false;
  bool GameWasCompleted = false;
};

// The birds of `kind` matched in this level; a kind outside 1..9 reads as 0 (level files carry the
// kind as task data, so it is not trusted).
[[nodiscard]] int32_t LevelBirdsMatchedOf(const TPlayer& player, int32_t kind);
// Adds one matched bird of `kind`; nothing for a kind outside 1..9.
void CountMatchedBird(TPlayer& player, int32_t kind);

struct TProfileCaption {
  std::u16string Caption;
  std::string FileName;
};
using TProfilesList = std::vector<TProfileCaption>;

extern TPlayer Player;
extern TProfilesList ProfilesList;

// What a save file keeps: the name, the score, the flags, the medals, the statuses and the totals.
struct TProfileRecord {
  std::u16string Name;
  int32_t Score = 0;
  bool GameWasStarted = false;
  bool GameWasCompleted = false;
  std::array<int32_t, AwardCount + 1> Awards{};
  std::vector<int32_t> Statuses;
  // CatsWereKilled, BirdsWereBurned, MaxCombo, BonusesActivated, BirdsPainted, WallsDestroyed,
  // BirdsUnbounded, CrownsKilled.
  std::array<int32_t, 8> Totals{};
};

// The file's bytes: BOM FF FE, then five scrambled lines in UTF-16LE, each ending in CR LF.
[[nodiscard]] std::string EncodeProfile(const TProfileRecord& record);
// The record of a save file, with `levelCount` statuses. nullopt for a damaged file (bad encoding, a
// line without the marker, an empty or missing line, XML that does not parse, a root other than
// "profile"); the file is taken as a whole or not at all. Out-of-range values are clamped, one log
// line each.
[[nodiscard]] std::optional<TProfileRecord> DecodeProfile(std::span<const uint8_t> bytes, std::size_t levelCount);

[[nodiscard]] TProfileRecord ProfileRecordOf(const TPlayer& player);

// The line scrambler. A scrambled line is the marker, then each unit of the plain line with its low
// byte mixed by position.
[[nodiscard]] std::u16string ScrambleLine(std::u16string_view line);
// nullopt when the line is shorter than the marker or does not begin with it.
[[nodiscard]] std::optional<std::u16string> UnscrambleLine(std::u16string_view line);
[[nodiscard]] std::vector<std::u16string> ScrambleLines(const std::vector<std::u16string>& lines);
// Stops at the first bad line: Error = 1 and the lines before it.
[[nodiscard]] std::vector<std::u16string> UnscrambleLines(const std::vector<std::u16string>& lines, int32_t& error);

// Scoring.
void AddLevelScore(int32_t points);
void UpdateDisplayedScore();
void ResetLevelStats();
void ResetSavedLevels();
// Books the won level `Player.Level`; true when its second task was done.
bool FinishLevelCheckTask();
[[nodiscard]] int32_t FirstUnplayedLevel();
[[nodiscard]] inline int32_t ReachedLevel() { return FirstUnplayedLevel(); }
[[nodiscard]] int32_t FirstOpenLevel();
[[nodiscard]] int32_t CountCompletedLevels();

// Files.
[[nodiscard]] std::filesystem::path ProfilesFolder();
// A bare file name inside the Profiles folder; names with a separator or "." / ".." are refused, so
// no option can point the profile writer elsewhere.
[[nodiscard]] bool IsProfileFileName(std::string_view fileName);
// Creates a new, unique file (date and time, then "_1", "_2" ... on a clash) and a fresh profile in it.
// False when no file could be created.
bool CreateNewProfile(const std::u16string& name);
void InitProfile(const std::u16string& name, const std::string& fileName);
// `caption` names the player in the failure notice (the chosen list entry); empty: LastProfileName.
bool LoadProfile(const std::string& fileName, const std::u16string& caption = {});
// Writes Player atomically; nothing (false) when Player has no file name or the write fails.
bool SaveProfile();
[[nodiscard]] std::u16string ReadProfileName(const std::string& fileName);
void ScanProfiles(TProfilesList& list);
void ReverseProfilesList(TProfilesList& list);
[[nodiscard]] int32_t FirstValidProfile();
void LoadLastProfile();
[[nodiscard]] bool ProfileNameExists(std::u16string_view name);
[[nodiscard]] std::u16string MakeUniqueProfileName();
[[nodiscard]] std::u16string TrimLeadingSpaces(std::u16string_view text);
// Trailing blanks ignored, letter case significant, two empty names equal.
[[nodiscard]] bool SameName(std::u16string_view a, std::u16string_view b);
// Deletes a profile's file. When it is the current player's, the player is detached first (no file,
// no last-profile options, no queued awards), so nothing writes the file back.
bool DeleteProfileFile(const std::string& fileName);
// The delete answer of the message box: delete, rescan, load the first valid profile, rescan.
void DeleteProfileAndReload(const std::string& fileName);

// Routines of the upper layers, registered at start-up; an empty entry does nothing (counts give 0).
struct TProfileHooks {
  std::function<void(bool final)> RefreshTaskPanel;
  std::function<void(int32_t award)> CheckAward;
  std::function<void()> ClearNewAwards;  // empties the queue of new awards and removes the pop-up
  std::function<void(std::string_view messageKey, const std::u16string& name)> ShowMessage;
  std::function<void()> NoValidProfile;  // closes the choose-player dialog and opens the enter-name one
  std::function<int32_t()> CountWalls;   // walls of any strength on cells 1..16
  std::function<int32_t()> CountBoundedBirds;
  std::function<int32_t()> CountCrows;
  std::function<int32_t()> GetClearPercent;
};
void SetProfileHooks(TProfileHooks hooks);

// Puts Player, ProfilesList and the hooks back to their start values (tests).
void ResetProfilesState();

}  // namespace orvane
