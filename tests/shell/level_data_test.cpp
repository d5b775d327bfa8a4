/*
 * Checks the level reader, the level list and the authoring rules against shipped XML, malformed
 * fixture files and documents built from strings. A test loads bytes into a TLevel_Data and
 * compares the values that were kept, the lines gathered in a TLevelProblems, or both. The reader
 * repairs much of what is wrong, while the authoring checks apply stricter rules to its result.
 * The global LevelsList is shared state: it is loaded, then validated against an archive, and then
 * CanStartLevel answers by index.
 */
#include "shell/level_data.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/archive.h"
#include "platform/diagnostics.h"

namespace orvane {
namespace {

// Without ORV_FIXTURES the path is relative, so the tests must run from the directory that holds
// tests/fixtures. The shipped levels are found by climbing two folders from this root, so an
// override needs the same depth.
std::filesystem::path Fixtures() {
  const char* root = std::getenv("ORV_FIXTURES");
  return root != nullptr ? std::filesystem::path(root) : std::filesystem::path("tests/fixtures");
}

// Binary mode keeps line endings as stored. A fatal ASSERT can't be used in a function that
// returns a value, so a file that fails to open records a failure and gives an empty vector.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> Bytes(std::string_view text) { return std::vector<uint8_t>(text.begin(), text.end()); }

bool ContainsProblem(const TLevelProblems& problems, std::string_view part) {
  for (const std::string& line : problems) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

class LevelDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLevelDataModule();
    platform::SetLogSink([](std::string_view) {});
  }
  void TearDown() override {
    platform::SetLogSink({});
    ResetLevelDataModule();
  }
  bool LoadFixture(const char* name, TLevel_Data& data, TLevelProblems& problems) {
    return LoadLevelFromMemory(name, ReadBytes(Fixtures() / "levels" / name), data, &problems);
  }
};

// Every shipped level reads without a single problem and keeps the authoring rules; the shipped list
// has the 56 entries the map, the dialogs and the awards count.
TEST_F(LevelDataTest, ShippedLevelsLoadClean) {
  const std::filesystem::path folder = Fixtures() / ".." / ".." / "data" / "levels";
  TLevelProblems problems;
  const std::vector<uint8_t> listBytes = ReadBytes(folder / "Levels.xml");
  CheckLevelsListAuthoring(listBytes, problems);
  TLevelsList list;
  ASSERT_TRUE(LoadLevelsListFromMemory(listBytes, list, &problems));
  ASSERT_EQ(list.size(), 56u);
  int32_t bosses = 0;
  for (const TLevelListElement& entry : list) {
    TLevel_Data data;
    TLevelDocumentFacts facts;
    ASSERT_TRUE(LoadLevelFromMemory(entry.FileName + ".xml", ReadBytes(folder / (entry.FileName + ".xml")), data,
                                    &problems, &facts))
        << entry.FileName;
    CheckLevelAuthoring(data, facts, problems);
    bosses += data.Mission == mission_boss_1 ? 1 : 0;
  }
  // The message after << is evaluated only on failure, so front() isn't called on an empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_GE(bosses, 2);
}

// The tutorial levels hold the pieces their scripts point at.
TEST_F(LevelDataTest, TutorialLevelsHoldTheMarkedPieces) {
  const std::filesystem::path folder = Fixtures() / ".." / ".." / "data" / "levels";
  // Takes a zero-based index, while file names count from one: load(0) reads level_01.xml and
  // load(55) reads level_56.xml. No problem list is passed, so repairs don't fail this test.
  auto load = [&](int32_t index) {
    TLevel_Data data;
    char name[32];
    std::snprintf(name, sizeof name, "level_%02d.xml", index + 1);
    EXPECT_TRUE(LoadLevelFromMemory(name, ReadBytes(folder / name), data));
    return data;
  };
  const TLevel_Data first = load(0);  // pick (8, 3), drop (6, 3); pick (7, 5), drop (4, 4)
  // Arrays are indexed column first. The bird picked at (8, 3) matches those at (4, 3) and (5, 3),
  // and the drop cell (6, 3) is empty, so the move completes a row of three.
  EXPECT_EQ(first.Birds[8][3], first.Birds[4][3]);
  EXPECT_EQ(first.Birds[5][3], first.Birds[4][3]);
  EXPECT_EQ(first.Birds[6][3], 0);
  EXPECT_EQ(first.Birds[7][5], 71);
  EXPECT_EQ(first.Birds[4][4], 61);
  const TLevel_Data cats = load(1);  // cats drop on (15, 3), (4, 2), (1, 7); (12, 5) to (14, 3) catches one
  // Three cats the tutorial points at, then the keys' safety net: a random cat that drops a key only
  // while the nestlings outnumber the keys.
  ASSERT_EQ(cats.Cats.size(), 4u);
  EXPECT_EQ(cats.Cats[0].Pos, Coord2(15, 3));
  EXPECT_EQ(cats.Cats[1].Pos, Coord2(4, 2));
  EXPECT_EQ(cats.Cats[2].Pos, Coord2(1, 7));
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(cats.Cats[i].Cond_name, "cond_start_level");
  EXPECT_EQ(cats.Cats[3].Cond_name, "cond_nestlings_less_then_keys");
  EXPECT_EQ(cats.Cats[0].Event_name, "event_drop_key");
  // The moved bird matches the one at (15, 4), next to the cell (15, 3) where the first cat drops,
  // and its target (14, 3) must be free.
  EXPECT_EQ(cats.Birds[12][5], cats.Birds[15][4]);
  EXPECT_EQ(cats.Birds[14][3], 0);
  EXPECT_EQ(load(3).Birds[10][5], 71);
  EXPECT_EQ(load(6).Birds[11][1], 41);
  EXPECT_EQ(load(8).Birds[4][2], 10 + load(8).Birds[8][2]);
  const TLevel_Data boss = load(23);
  EXPECT_EQ(boss.Mission, mission_boss_1);
  EXPECT_EQ(boss.Boss.Pos, Coord2(14, 3));
  EXPECT_EQ(boss.Birds[9][6], 45);
  const TLevel_Data arrows = load(36);
  for (int32_t y : {2, 4, 6, 8}) EXPECT_GE(arrows.Map[2][y], 21) << y;
  EXPECT_EQ(load(55).Mission, mission_boss_1);
}

// The malformed fixtures: what the reader keeps, repairs or refuses.
TEST_F(LevelDataTest, MalformedFixturesAreReadAsTheMendsSay) {
  struct TCase {
    const char* File;
    bool Read;
    std::vector<const char*> Problems;
  };
  const TCase cases[] = {
      {"no_task.xml", true, {}},
      {"task_without_attributes.xml", true, {}},
      {"music_gap.xml", true, {}},
      {"music_bad_tracks.xml", true, {"track 9 is not Game_1..6", "music_2 duration 0", "music_3 duration 0"}},
      {"kinds.xml", true, {}},
      {"kinds_signs_and_extra.xml", true, {"GenerateCount -4", "colour 7 refused", "colour 8 refused"}},
      {"cats.xml", true,
       {"cat Random 250", "cat Kind 9", "cat Pos X 40", "event_drop_bonus value 7", "cat MusicEvent Index 9"}},
      {"counts_settings_first.xml", true, {}},
      {"counts_objects_first.xml", true, {}},
      {"board_ranges.xml", true,
       {"map cell (5, 0) is on the border", "map code 77", "object code 7 at (2, 1)", "object code 10 at (3, 1)",
        "object 1 at (0, 1) is on the border", "object 61 at (9, 3) stands on no cell", "nestling at (11, 5)"}},
      {"boss_ranges.xml", true, {"boss cell (16, 3)", "boss Health 0", "Probability 150", "MaxAtOneTime -3", "MaxAtLevel 999"}},
      {"task_colour.xml", true, {"needs a bird colour 1..6"}},
      {"wrong_root.xml", false, {"not \"level\""}},
      {"not_xml.xml", false, {"not a readable XML document"}},
      {"no_sections.xml", false, {"no settings, map or objects"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.File);
    TLevel_Data data;
    TLevelProblems problems;
    EXPECT_EQ(LoadFixture(c.File, data, problems), c.Read);
    // Comparing the counts catches lines that no part names: kinds.xml lists no parts, so a single
    // reported line fails it.
    EXPECT_EQ(problems.size(), c.Problems.size());
    for (const char* part : c.Problems) EXPECT_TRUE(ContainsProblem(problems, part)) << part;
    // data is new for each row, so a name found here could only have come from the refused
    // document.
    if (!c.Read) {
      EXPECT_EQ(data.FileName, "");
    }
  }
}

// One TLevel_Data serves all the loads, so each block also relies on the load replacing what the
// previous file left. The values are those after repair.
TEST_F(LevelDataTest, FixtureValues) {
  TLevel_Data d;
  TLevelProblems p;
  ASSERT_TRUE(LoadFixture("no_task.xml", d, p));
  EXPECT_EQ(d.FileName, "no_task.xml");
  EXPECT_EQ(d.Mission, mission_nestlings);
  EXPECT_EQ(d.Task.Index, 1);
  EXPECT_EQ(d.Task.Value, 120);
  EXPECT_EQ(d.Task.AdditionalValue, 0);
  EXPECT_EQ(d.Birds[3][2], 61);
  EXPECT_EQ(d.NestlingsMaxCommon, 1);

  // A Task element without attributes isn't the same as no Task: it gives Value 1 and
  // AdditionalValue 1, where the absent element above gave 120 and 0.
  ASSERT_TRUE(LoadFixture("task_without_attributes.xml", d, p));
  EXPECT_EQ(d.Task.Index, 1);
  EXPECT_EQ(d.Task.Value, 1);
  EXPECT_EQ(d.Task.AdditionalValue, 1);

  ASSERT_TRUE(LoadFixture("music_gap.xml", d, p));
  ASSERT_EQ(d.Music.Count, 1);
  EXPECT_EQ(d.Music.Tracks[0].Track, 2);

  ASSERT_TRUE(LoadFixture("music_bad_tracks.xml", d, p));
  ASSERT_EQ(d.Music.Count, 2);
  EXPECT_EQ(d.Music.Tracks[0].Track, 4);
  EXPECT_EQ(d.Music.Tracks[0].Duration, 1);

  ASSERT_TRUE(LoadFixture("kinds.xml", d, p));
  EXPECT_EQ(d.Kinds, (std::array<int32_t, 9>{0, 10, 0, 5, 0, 0, 0, 0, 0}));
  EXPECT_EQ(d.GenerateBirdsCount, 3);

  ASSERT_TRUE(LoadFixture("kinds_signs_and_extra.xml", d, p));
  EXPECT_EQ(d.Kinds, (std::array<int32_t, 9>{0, 1, 2, 3, 4, 5, 6, 0, 0}));  // "-1" reads as 1
  EXPECT_EQ(d.GenerateBirdsCount, 0);

  ASSERT_TRUE(LoadFixture("cats.xml", d, p));
  ASSERT_EQ(d.Cats.size(), 4u);  // the comment is no entry
  EXPECT_EQ(d.CatsMaxCommon, 4);
  EXPECT_EQ(d.Cats[0].Pos, Coord2(0, 0));  // no Pos: a border cell, never drops
  EXPECT_EQ(d.Cats[0].Count, 1);
  EXPECT_TRUE(d.Cats[0].Shadow);
  EXPECT_FALSE(d.Cats[0].Infinite);
  EXPECT_EQ(d.Cats[0].Random, 100);
  EXPECT_EQ(d.Cats[1].Pos, Coord2(-1, -1));  // an empty Pos: random
  EXPECT_TRUE(d.Cats[1].Shadow);             // "maybe" keeps the default
  EXPECT_TRUE(d.Cats[1].Infinite);
  EXPECT_EQ(d.Cats[1].Random, 100);
  // A bad field costs only itself where it can: X 40 falls to 0 while Y keeps 3, and Kind 9
  // becomes 0. A bonus value of 7 turns the whole event into event_nil.
  EXPECT_EQ(d.Cats[2].Kind, 0);
  EXPECT_EQ(d.Cats[2].Pos, Coord2(0, 3));
  EXPECT_EQ(d.Cats[3].Event_name, "event_nil");
  EXPECT_EQ(d.Cats[0].Music_event.Index, 0);  // no track 9: the music event is dropped, not moved to 6
  EXPECT_EQ(d.Cats[1].Cond_value, 0);

  // The order of sections matters for cats. With settings first, the objects add to the settings'
  // count and reach 4; with objects first, the settings replace what was added and leave 2. The
  // nestling count is 3 both ways.
  ASSERT_TRUE(LoadFixture("counts_settings_first.xml", d, p));
  EXPECT_EQ(d.NestlingsMaxCommon, 3);
  EXPECT_EQ(d.CatsMaxCommon, 4);
  ASSERT_TRUE(LoadFixture("counts_objects_first.xml", d, p));
  EXPECT_EQ(d.NestlingsMaxCommon, 3);
  EXPECT_EQ(d.CatsMaxCommon, 2);  // the settings reader sets the count after the objects added to it

  ASSERT_TRUE(LoadFixture("board_ranges.xml", d, p));
  EXPECT_EQ(d.Map[5][0], 0);
  EXPECT_EQ(d.Map[4][3], 1);
  EXPECT_EQ(d.Birds[2][1], 0);
  EXPECT_EQ(d.Birds[9][3], 0);
  // The board takes ten nestlings: the one at (10, 5) stays, the next at (11, 5) is reported and
  // removed, and the count stops at 10.
  EXPECT_EQ(d.Birds[10][5], 61);
  EXPECT_EQ(d.Birds[11][5], 0);
  EXPECT_EQ(d.NestlingsMaxCommon, 10);

  ASSERT_TRUE(LoadFixture("boss_ranges.xml", d, p));
  // A boss cell off the board drops the boss by setting Kind 0, while the numbers are clamped:
  // Health 0 to 1, Probability 150 to 100, MaxAtOneTime -3 to 0 and MaxAtLevel 999 to 256.
  EXPECT_EQ(d.Boss.Kind, 0);
  EXPECT_EQ(d.Boss.Health, 1);
  EXPECT_EQ(d.Walls_1.Probability, 100);
  EXPECT_EQ(d.Walls_1.MaxAtOneTime, 0);
  EXPECT_EQ(d.Walls_1.MaxAtLevel, 256);

  ASSERT_TRUE(LoadFixture("task_colour.xml", d, p));
  EXPECT_EQ(TaskColour(d.Task), 0);
}

// A level that leaves out an element never inherits the previous level's one.
TEST_F(LevelDataTest, ClearingForgetsMusicRulesAndBoss) {
  TLevel_Data d;
  d.Music.Tracks.push_back({3, 100});
  d.Music.Count = 1;
  d.Boss = TBossData{1, Coord2(4, 4), 3};
  d.Crows = TGenerationRule{50, 2, 4};
  d.Walls_2 = TGenerationRule{10, 1, 1};
  d.Cats.resize(2);
  // The settings element is needed even though it is empty: a level with no settings, map or
  // objects is refused, as no_sections.xml shows.
  ASSERT_TRUE(LoadLevelFromMemory("plain.xml", Bytes("<level><settings/></level>"), d));
  EXPECT_EQ(d.Music.Count, 0);
  EXPECT_TRUE(d.Music.Tracks.empty());
  EXPECT_EQ(d.Boss.Kind, 0);
  EXPECT_EQ(d.Crows.Probability, 0);
  EXPECT_EQ(d.Walls_2.MaxAtLevel, 0);
  EXPECT_TRUE(d.Cats.empty());
  // Cleared means default, not zero: 120 is the value for a level without a Task.
  EXPECT_EQ(d.Task.Value, 120);
}

TEST_F(LevelDataTest, LevelsListKeepsEveryIndexAndRefusesBrokenEntries) {
  platform::TArchiveWriter writer;
  std::string error;
  const std::vector<uint8_t> good = Bytes("<level><settings><Mission name=\"mission_nestlings\"/></settings></level>");
  const std::vector<uint8_t> broken = Bytes("<level><settings>");
  // Stored as Good.XML, read from the list as good and loaded below as GOOD.xml: names match
  // whatever their case.
  ASSERT_TRUE(writer.AddFile("Good.XML", good, platform::TArchiveEncoding::Stored, &error)) << error;
  ASSERT_TRUE(writer.AddFile("broken.xml", broken, platform::TArchiveEncoding::Stored, &error)) << error;
  ASSERT_TRUE(writer.AddFile("Levels.xml", ReadBytes(Fixtures() / "levels" / "levels_list_odd.xml"),
                             platform::TArchiveEncoding::Stored, &error));
  std::optional<platform::TArchive> archive = platform::TArchive::OpenMemory(writer.Bytes(), "test.dan", &error);
  ASSERT_TRUE(archive) << error;

  TLevelProblems problems;
  // Loads into the global LevelsList because CanStartLevel takes just an index and no list. The
  // return value is 0 here and also for the missing list below, so the size check is what shows
  // that entries were read.
  EXPECT_EQ(LoadLevelsListFromArchive("levels.xml", *archive, LevelsList, &problems), 0);
  ASSERT_EQ(LevelsList.size(), 7u);
  EXPECT_EQ(LevelsList[0].FileName, "good");
  EXPECT_EQ(LevelsList[0].MapCoord, Coord2(10, 20));
  EXPECT_EQ(LevelsList[1].Location, 0);  // "level" is not "Level"
  EXPECT_EQ(LevelsList[2].FileName, "");  // another element still takes its index
  EXPECT_EQ(LevelsList[6].MapCoord, Coord2(0, 2));

  // Returns 1, matching the single true entry expected below; the indexes just outside 0..6 are
  // refused as well.
  EXPECT_EQ(ValidateLevelsList(LevelsList, *archive), 1);
  const bool expected[] = {true, false, false, false, false, false, false};
  for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(CanStartLevel(i), expected[i]) << i;
  EXPECT_FALSE(CanStartLevel(-1));
  EXPECT_FALSE(CanStartLevel(7));

  TLevelProblems listProblems;
  CheckLevelsListAuthoring(ReadBytes(Fixtures() / "levels" / "levels_list_odd.xml"), listProblems);
  EXPECT_TRUE(ContainsProblem(listProblems, "7 entries"));
  EXPECT_TRUE(ContainsProblem(listProblems, "has location 13"));
  EXPECT_TRUE(ContainsProblem(listProblems, "repeats good"));

  // A list that is missing or not a list leaves the list as it was.
  EXPECT_EQ(LoadLevelsListFromArchive("nothing.xml", *archive, LevelsList), 0);
  EXPECT_EQ(LevelsList.size(), 7u);
  EXPECT_FALSE(LoadLevelsListFromMemory(Bytes("<level/>"), LevelsList));
  EXPECT_EQ(LevelsList.size(), 7u);

  TLevel_Data data;
  EXPECT_TRUE(LoadLevelFromArchive("GOOD.xml", *archive, data));
  EXPECT_FALSE(LoadLevelFromArchive("absent.xml", *archive, data));
}

// The authoring rules the build-time check enforces on top of the reader.
TEST_F(LevelDataTest, AuthoringRulesCatchWhatTheReaderAllows) {
  const std::string map = "<map><m1 Value=\"0 1 1 1 1\"/></map>";
  // A row that gives no Map takes the shared one. In the first row, 0 1 0 1 1 has a hole at
  // position 2 that cuts position 1 off from 3 and 4, which makes the 2 separate regions.
  struct TCase {
    std::string Settings;
    std::string Objects;
    const char* Problem;
    std::string Map = "";
  };
  const TCase cases[] = {
      {"<Mission name=\"mission_nestlings\"/><Task Index=\"2\" Value=\"9\"/><Birds GenerateCount=\"3\" Kinds=\"1\"/>",
       "<b1 Value=\"0 61 0 71\"/>", "2 separate regions", "<map><m1 Value=\"0 1 0 1 1\"/></map>"},
      {"<Task Index=\"2\" Value=\"9\"/><Birds GenerateCount=\"3\" Kinds=\"1,1\"/>", "<b1 Value=\"0 61 71\"/>", "sets no mission"},
      {"<Mission name=\"mission_nestlings\"/><Task Index=\"11\" Value=\"2\" AdditionalValue=\"8\"/><Birds GenerateCount=\"3\" Kinds=\"1\"/>",
       "<b1 Value=\"0 61 71\"/>", "need a colour 1..6"},
      {"<Mission name=\"mission_nestlings\"/><Task Index=\"9\" Value=\"0\"/><Birds GenerateCount=\"3\" Kinds=\"1\"/>",
       "<b1 Value=\"0 61 71\"/>", "kind 9 needs a score"},
      {"<Mission name=\"mission_nestlings\"/><Task Index=\"2\" Value=\"9\"/><Birds GenerateCount=\"3\" Kinds=\"1\"/>"
       "<Cats><c Kind=\"2\"/></Cats>",
       "<b1 Value=\"0 61 71\"/>", "needs a Pos"},
      {"<Mission name=\"mission_nestlings\"/><Task Index=\"2\" Value=\"9\"/><Birds GenerateCount=\"3\" Kinds=\"1\"/>"
       "<Cats><c Kind=\"2\"><Pos X=\"-1\" Y=\"-1\"/><Conditions Name=\"cond_less_than\" Value=\"2\"/></c></Cats>",
       "<b1 Value=\"0 61 71\"/>", "unknown condition"},
      {"<Mission name=\"mission_nestlings\"/><Task Index=\"2\" Value=\"9\"/><Birds GenerateCount=\"3\" Kinds=\"1\"/>",
       "<b1 Value=\"0 62 71\"/>", "fewer keys"},
      {"<Mission name=\"mission_boss_1\"/><Task Index=\"2\" Value=\"9\"/><Birds GenerateCount=\"3\" Kinds=\"1\"/>"
       "<Boss Kind=\"1\" X=\"2\" Y=\"1\" Health=\"2\"/>",
       "<b1 Value=\"0 0 0 0 45\"/>", "too few hamburgers"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Problem);
    // The choice of map needs its parentheses, because + binds tighter than ?:.
    const std::string doc = "<level><settings>" + c.Settings + "</settings>" + (c.Map.empty() ? map : c.Map) + "<objects>" + c.Objects + "</objects></level>";
    TLevel_Data data;
    TLevelDocumentFacts facts;
    // The reader has to accept the document, since the point is a rule it doesn't enforce. Its own
    // lines are discarded through nullptr, so a match can come only from CheckLevelAuthoring.
    ASSERT_TRUE(LoadLevelFromMemory("rule.xml", Bytes(doc), data, nullptr, &facts));
    TLevelProblems problems;
    CheckLevelAuthoring(data, facts, problems);
    EXPECT_TRUE(ContainsProblem(problems, c.Problem)) << (problems.empty() ? "none" : problems.front());
  }
}

}  // namespace
}  // namespace orvane
