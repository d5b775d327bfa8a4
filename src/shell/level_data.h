// The level record and the levels list: one XML document per level in "Data\tData_Levels.dan", and the
// ordered list of all levels ("Levels.xml" in "Data\tData_Common.dan"), whose index is the level number
// of the profiles, the map and the level flow. Sound and profiles read these, so they live in the shell.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/coords.h"

namespace orvane {

namespace platform {
class TArchive;
}

// Board size of every layer: cells 1..16 are playable, rows and columns 0 and 17 are the border.
inline constexpr int32_t LevelGridSize = 18;
// The nest row of the in-level panel holds at most this many nests.
inline constexpr int32_t MaxNestlingsPerLevel = 10;
// Locations are numbered 1..12 (one picture pack and one location file each).
inline constexpr int32_t LocationCount = 12;
// The map, the story dialogs and the awards know exactly this many levels.
inline constexpr int32_t CampaignLevelCount = 56;

enum TMissionName : int32_t { mission_nil = 0, mission_nestlings = 1, mission_boss_1 = 2 };

struct TLevelTrack {
  int32_t Track = 0;     // music track "Game_<Track>", 1..6
  int32_t Duration = 0;  // seconds before the next entry of the playlist
};

struct TLevelMusic {
  int32_t Count = 0;
  std::vector<TLevelTrack> Tracks;
};

struct TLevelTask {
  int32_t Index = 1;  // second-task kind 1..12
  int32_t Value = 120;
  int32_t AdditionalValue = 0;
};

// Probability in percent, tries per turn, cap on the board.
struct TGenerationRule {
  int32_t Probability = 0;
  int32_t MaxAtOneTime = 0;
  int32_t MaxAtLevel = 0;
};
using TBoundedBirdsGeneration = TGenerationRule;
using TCrowsGeneration = TGenerationRule;
using TWallGeneration = TGenerationRule;

struct TBossData {
  int32_t Kind = 0;  // 0 no boss, 1 the boss cat
  TCoord2 Pos;    // the boss also covers the cell to the right of Pos
  int32_t Health = 0;
};

struct TCatMusicEvent_data {
  std::string Name;
  int32_t Index = 0;
  bool ReturnPrevMusic = false;
  int32_t Time = 0;
};

// One planned cat drop.
struct TLevelData_Cat {
  int32_t Kind = 0;  // picture number 1..5; board code Kind + 20
  int32_t Count = 0;
  bool Droped = false;
  bool Shadow = false;
  bool Infinite = false;
  int32_t Random = 0;  // percent chance per turn
  TCoord2 Pos;      // a fixed landing cell, or (-1, -1) for a random one
  std::string Cond_name;
  int32_t Cond_value = 0;
  std::string Event_name;
  int32_t Event_value = 0;
  TCatMusicEvent_data Music_event;
};

using TLevelGrid = std::array<std::array<int32_t, LevelGridSize>, LevelGridSize>;  // [x][y]

struct TLevel_Data {
  std::string FileName;
  TLevelMusic Music;
  TMissionName Mission = mission_nil;
  TLevelTask Task;
  int32_t NestlingsMaxCommon = 0;
  TLevelGrid Map{};
  TLevelGrid Birds{};
  std::array<int32_t, 9> Kinds{};  // weights of colours 1..8; index 0 unused
  int32_t CatsMaxCommon = 0;
  std::vector<TLevelData_Cat> Cats;
  int32_t GenerateBirdsCount = 0;
  TBoundedBirdsGeneration BoundedBirds;
  TCrowsGeneration Crows;
  TWallGeneration Walls_1;
  TWallGeneration Walls_2;
  TBossData Boss;
};

struct TLevelListElement {
  int32_t Location = 0;
  std::string FileName;  // level file name without ".xml"
  TCoord2 MapCoord;
  // Set at start-up by ValidateLevelsList: the entry's location and level file are sound. An entry
  // that is not startable keeps its index (profiles count by it) but the level flow refuses it.
  bool Startable = false;
};
using TLevelsList = std::vector<TLevelListElement>;

// The level being played and the list of all levels.
extern TLevel_Data LevelData;
extern TLevelsList LevelsList;

// What a level document held besides its values: the authoring check needs to know which elements a
// file sets, because a missing one silently takes a default.
struct TLevelDocumentFacts {
  bool HasSettings = false;
  bool HasMap = false;
  bool HasObjects = false;
  bool SettingsBeforeObjects = false;
  bool HasMission = false;
  bool HasTask = false;
  bool HasBirds = false;
  bool HasKinds = false;
  // Per cat entry: whether it gave "Kind" and a "Pos" element.
  std::vector<bool> CatHasKind;
  std::vector<bool> CatHasPos;
};

// Problems found while reading: each one is also logged as one line. Tests and the build-time check
// collect them; the game only logs them.
using TLevelProblems = std::vector<std::string>;

// Puts the whole record back to its start values. Everything goes, music, rules and boss included:
// a level that omits an element must never inherit the previous level's one.
void ClearLevelData(TLevel_Data& data);

// Reads the level document `name` (a record of the level archive, "<FileName>.xml") into `data`.
// The record is cleared first; true when at least one of "settings", "map", "objects" was read.
bool LoadLevelFromArchive(std::string_view name, const platform::TArchive& archive, TLevel_Data& data,
                          TLevelProblems* problems = nullptr);
// The same from bytes already in memory (tests, the build-time check, the fuzzer).
bool LoadLevelFromMemory(std::string_view name, std::span<const uint8_t> bytes, TLevel_Data& data,
                         TLevelProblems* problems = nullptr, TLevelDocumentFacts* facts = nullptr);

// Fills `list` from the record `name` ("Levels.xml") of the archive. Always 0, as callers expect;
// a missing record or a wrong root leaves the list unchanged.
int32_t LoadLevelsListFromArchive(std::string_view name, const platform::TArchive& archive,
                                  TLevelsList& list, TLevelProblems* problems = nullptr);
// The same from bytes; false when the document was not a levels list.
bool LoadLevelsListFromMemory(std::span<const uint8_t> bytes, TLevelsList& list,
                              TLevelProblems* problems = nullptr);

// Marks every entry of `list` startable or not: its location in 1..12, a file name, and a level
// file in `levels` that reads. Each refused entry is logged; returns the number of startable ones.
int32_t ValidateLevelsList(TLevelsList& list, const platform::TArchive& levels);

// True when `index` names an entry of LevelsList that ValidateLevelsList accepted.
[[nodiscard]] bool CanStartLevel(int32_t index);

// The task's colour for kinds that pick a bird colour (4 and 11): AdditionalValue when it is 1..6,
// else 0, which matches no colour.
[[nodiscard]] int32_t TaskColour(const TLevelTask& task);

// The rules every shipped level follows (mission set, task values, cats, nestlings, sections in
// order...). Appends one line per broken rule; used by the build-time check and the tests.
void CheckLevelAuthoring(const TLevel_Data& data, const TLevelDocumentFacts& facts,
                         TLevelProblems& problems);
// The rules of the shipped levels list: exactly 56 "Level" entries with locations 1..12 and names.
void CheckLevelsListAuthoring(std::span<const uint8_t> bytes, TLevelProblems& problems);

// Puts LevelData and LevelsList back to their start values (tests call it between cases).
void ResetLevelDataModule();

}  // namespace orvane
