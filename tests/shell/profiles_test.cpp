/*
 * Exercises the saving and loading of player profiles, from the scrambled UTF-16 line format
 * through the files in the profiles folder to the global Player and its level booking. Format
 * tests pass a record through EncodeProfile and DecodeProfile or build damaged bytes by hand. File
 * tests go through CreateNewProfile, SaveProfile and LoadProfile, then read the result back from
 * disk or from Player. The fixture gives each test its own home folder, a frozen clock and freshly
 * reset module state, and its hooks record the messages and award clears that the module asks for.
 */
#include "shell/profiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/numbers.h"
#include "platform/diagnostics.h"
#include "platform/files.h"
#include "shell/level_data.h"
#include "shell/log.h"
#include "shell/options.h"
#include "shell/text_file.h"

namespace orvane {
namespace {

// The fallback is a relative path, so without ORV_FIXTURES the fixtures are found only when the
// working directory is the one that holds tests.
std::filesystem::path Fixtures() {
  const char* root = std::getenv("ORV_FIXTURES");
  return root != nullptr ? std::filesystem::path(root) : std::filesystem::path("tests/fixtures");
}

// A file that cannot be opened gives an empty vector, not an error. Callers notice it by the size,
// as with the 932 bytes of anna.sav, or through DecodeProfile, which refuses empty input.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces an existing file. The stream is a temporary, so it is flushed and closed at the end of
// the statement, and the code under test can read the complete file straight afterwards.
void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Copies by length, so the zero bytes that fill UTF-16 text survive. Chars above 0x7F arrive as
// the same byte value whether char is signed or not.
std::vector<uint8_t> AsBytes(std::string_view text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// The hand-made file of the format: Anna, 1520 points, bronze in award 3, three levels.
TProfileRecord Anna() {
  TProfileRecord r;
  r.Name = u"Anna";
  r.Score = 1520;
  r.GameWasStarted = true;
  r.Awards[3] = 1;
  // A status is 0 for unplayed, 1 for played and 2 for completed. Slot 0 here is lev_1 in the
  // file, while Awards[3] above is award_3, so only the level numbers shift by one.
  r.Statuses = {2, 1, 0};
  r.Totals = {3, 12, 4, 5, 0, 7, 2, 1};
  return r;
}

// A file of our format from plain lines, scrambled by hand with the format's marker and masks.
std::string FileOfPlainLines(const std::vector<std::u16string>& lines) {
  // The two bytes are the byte order mark of little-endian UTF-16, written once per file and not
  // scrambled.
  std::string bytes = "\xFF\xFE";
  for (const std::u16string& line : lines) {
    // The marker opens every line and stays readable. It does not count for the mask position,
    // which starts again at 0 with each line's own text.
    std::u16string scrambled = u"#PRF01#";
    // The masks alternate by position and change only the low byte: at index 0, 0x00EB becomes
    // 0x0072 and 0x0141 becomes 0x01D8. XOR undoes itself, so the same masks serve for reading.
    for (std::size_t i = 0; i < line.size(); ++i) scrambled += static_cast<char16_t>(line[i] ^ (i % 2 == 0 ? 0x99 : 0xA6));
    scrambled += u"\r\n";
    for (char16_t c : scrambled) {
      // Low byte first, to agree with the byte order mark.
      bytes.push_back(static_cast<char>(c & 0xFF));
      bytes.push_back(static_cast<char>(c >> 8));
    }
  }
  return bytes;
}

// Isolates each test: the profile, option and level modules keep global state, which is reset on
// the way in, and everything written to disk goes below FHome.
class ProfilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const char* base = std::getenv("HOME");
    // The test's own name keeps the folders of different tests apart. Clearing the folder first
    // matters because tests count files and expect the profiles folder to be absent, which
    // leftovers of an earlier run would upset.
    FHome = std::filesystem::path(base != nullptr ? base : "/tmp") / "profiles_test" / info->name();
    std::filesystem::remove_all(FHome);
    std::filesystem::create_directories(FHome);
    // Both variables are set, overwriting existing values, before any profile call, so the
    // player's real data and configuration are never the target.
    setenv("XDG_DATA_HOME", (FHome / "share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (FHome / "config").c_str(), 1);
    platform::SetLogSink([](std::string_view) {});
    ResetProfilesState();
    ResetOptionsState();
    ResetLevelDataModule();
    // Three levels match Anna's three statuses and the count of 3 that the tests hand to
    // DecodeProfile. Tests also index Player.Levels[1], so the list must not be empty here.
    LevelsList.resize(3);
    ResetSavedLevels();
    // New profiles take their file name from this clock, here 2014_09_03_17_05_09.sav. As it
    // stands still, all creations within a test fall into the same second and must be told apart
    // by a suffix.
    SetLogClock([] { return platform::TLocalTime{2014, 9, 3, 17, 5, 9}; });
    Default_Player_Name = u"Player";
    TProfileHooks hooks;
    // Messages are kept as key, colon and name, so a test can compare the kind of message and the
    // name it mentions in one string.
    hooks.ShowMessage = [this](std::string_view key, const std::u16string& name) {
      FMessages.push_back(std::string(key) + ":" + Utf16ToUtf8(name));
    };
    hooks.ClearNewAwards = [this] { ++FAwardClears; };
    SetProfileHooks(hooks);
  }
  // GoogleTest also runs this after a fatal assertion has left the test body early, so a failing
  // write hook or the frozen clock cannot leak into the next test. The log sink goes last and
  // stays silent during the resets.
  void TearDown() override {
    platform::SetAtomicWriteHook({});
    SetLogClock({});
    ResetProfilesState();
    ResetLevelDataModule();
    ResetLogState();
    platform::SetLogSink({});
  }
  std::filesystem::path FHome;
  std::vector<std::string> FMessages;
  int32_t FAwardClears = 0;
};

TEST_F(ProfilesTest, AnnaRoundTripsByteForByte) {
  const std::vector<uint8_t> fixture = ReadBytes(Fixtures() / "profiles" / "anna.sav");
  // 932 bytes are the 2 of the byte order mark plus 465 UTF-16 units. The size is asserted first,
  // so a missing fixture stops the test here and not in the comparisons below.
  ASSERT_EQ(fixture.size(), 932u);
  const std::string encoded = EncodeProfile(Anna());
  EXPECT_EQ(std::vector<uint8_t>(encoded.begin(), encoded.end()), fixture);

  // The second argument is the number of levels the game has, not the number in the file; it
  // decides the length of Statuses.
  const std::optional<TProfileRecord> decoded = DecodeProfile(fixture, 3);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->Name, u"Anna");
  EXPECT_EQ(decoded->Score, 1520);
  EXPECT_TRUE(decoded->GameWasStarted);
  EXPECT_FALSE(decoded->GameWasCompleted);
  EXPECT_EQ(decoded->Awards, Anna().Awards);
  EXPECT_EQ(decoded->Statuses, (std::vector<int32_t>{2, 1, 0}));
  EXPECT_EQ(decoded->Totals, Anna().Totals);

  // More levels in the list than in the file read as 0, fewer ignore the rest.
  EXPECT_EQ(DecodeProfile(fixture, 5)->Statuses, (std::vector<int32_t>{2, 1, 0, 0, 0}));
  EXPECT_EQ(DecodeProfile(fixture, 2)->Statuses, (std::vector<int32_t>{2, 1}));
  // An empty levels list writes a bare Levels element.
  TProfileRecord empty = Anna();
  empty.Statuses.clear();
  EXPECT_TRUE(DecodeProfile(AsBytes(EncodeProfile(empty)), 0));
}

TEST_F(ProfilesTest, ScramblerKeepsHighBytesAndNeverMakesLineBreaks) {
  // One character sits at index 0 and meets the mask 0x99: 0xEB ^ 0x99 is 0x72. The next case
  // shows that the high byte 0x01 passes through unchanged.
  EXPECT_EQ(ScrambleLine(u"\u00EB"), std::u16string(u"#PRF01#") + char16_t(0x0072));
  EXPECT_EQ(ScrambleLine(u"\u0141"), std::u16string(u"#PRF01#") + char16_t(0x01D8));
  EXPECT_EQ(UnscrambleLine(ScrambleLine(u"Bird & Co")), u"Bird & Co");
  // Six characters are too short for the marker, and the lower-case form is refused because the
  // marker is compared exactly.
  EXPECT_FALSE(UnscrambleLine(u"#PRF01"));
  EXPECT_FALSE(UnscrambleLine(u"#prf01#abc"));
  // The name filter's refused codes below 192, and the control codes.
  auto admitted = [](int c) {
    static const std::vector<std::pair<int, int>> refused = {
        {0, 31},    {33, 47},   {58, 64},   {91, 96},   {123, 159}, {164, 167}, {169, 169},
        {171, 177}, {183, 183}, {185, 185}, {187, 187}};
    for (const auto& [low, high] : refused) {
      if (c >= low && c <= high) return false;
    }
    return true;
  };
  for (char16_t c = 0; c < 256; ++c) {
    if (!admitted(c)) continue;
    for (bool odd : {true, false}) {
      // Here odd counts positions from one: a lone character stands at index 0 and gets 0x99,
      // while a leading "a" pushes it to index 1 and 0xA6.
      const std::u16string line = odd ? std::u16string(1, c) : std::u16string(u"a") + c;
      const char16_t mixed = ScrambleLine(line).back();
      EXPECT_TRUE(mixed != 0 && mixed != u'\n' && mixed != u'\r') << int(c);
    }
  }
  int32_t error = 0;
  // Reading stops at the first bad line, so "three" is not returned although it is well formed.
  const std::vector<std::u16string> lines = UnscrambleLines({ScrambleLine(u"one"), u"bad", ScrambleLine(u"three")}, error);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(lines, (std::vector<std::u16string>{u"one"}));
}

TEST_F(ProfilesTest, NamesWithMarkupAreEscapedAndComeBackUnchanged) {
  TProfileRecord r = Anna();
  // Markup, and characters that would scramble into a line break at either position.
  for (const std::u16string& name : {std::u16string(u"Bird & <Co> \"1\""), std::u16string(u"\u00A6\u00AB\u00AC>\u00A6\u00AB\u00AC")}) {
    r.Name = name;
    const std::optional<TProfileRecord> back = DecodeProfile(AsBytes(EncodeProfile(r)), 3);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Name, name);
  }
  // Control codes never come back from a file.
  const std::optional<TProfileRecord> controls =
      DecodeProfile(AsBytes(FileOfPlainLines({u"<Profile Name=\"A&#9;B\u0085C\" />"})), 0);
  ASSERT_TRUE(controls);
  EXPECT_EQ(controls->Name, u"ABC");
}

// Any damage refuses the whole file: every truncation, a missing marker, an empty line, odd UTF-16,
// broken XML, another root.
TEST_F(ProfilesTest, DamagedFilesAreRefusedAsAWhole) {
  const std::vector<uint8_t> good = ReadBytes(Fixtures() / "profiles" / "anna.sav");
  // Even a cut inside the final line break is refused, so a file counts as whole only when its
  // last line is terminated.
  for (std::size_t size = 0; size < good.size(); ++size) {
    EXPECT_FALSE(DecodeProfile(std::span(good.data(), size), 3)) << "cut at " << size;
  }
  const std::string anna = EncodeProfile(Anna());
  struct TCase {
    const char* What;
    std::string Bytes;
  };
  std::string noMarker = anna;
  // The second record begins at byte 0x00B6, after the mark and 90 units of the first line. Two
  // bytes further is the low byte of the marker's second character. A change in the length of
  // Anna's first line moves this offset.
  noMarker[0x00B6 + 2] = 'X';  // the second record's marker
  std::string emptyLine = anna;
  // The explicit length 4 is needed because the text contains zero bytes, at which a plain C
  // string would end.
  emptyLine.insert(0x00B6, std::string("\r\0\n\0", 4));
  const TCase cases[] = {
      {"no marker", noMarker},
      {"empty line", emptyLine},
      {"odd byte", anna + "x"},
      {"short line", FileOfPlainLines({u"<Profile Name=\"A\">"}) + std::string("#\0P\0\r\0\n\0", 8)},
      {"bad xml", FileOfPlainLines({u"<Profile Name=\"A\">", u" <Awards />"})},
      {"other root", FileOfPlainLines({u"<Player Name=\"A\" />"})},
      {"plain text", "<Profile Name=\"A\" />\r\n"},
      {"nothing", ""},
  };
  for (const TCase& c : cases) EXPECT_FALSE(DecodeProfile(AsBytes(c.Bytes), 3)) << c.What;
}

// Hostile values are clamped, missing elements start from zero, names and flags read loosely.
TEST_F(ProfilesTest, HostileValuesAreClampedAndMissingPartsAreZero) {
  const std::string file = FileOfPlainLines({
      u"<PROFILE name=\"Eve &amp; Bob\" score=\"-50\" gamewasstarted=\"yes\" GameWasCompleted=\"TRUE \">",
      u" <Awards award_1=\"9\" award_2=\"-1\" award_3=\"2\" award_10=\"x\" />",
      u" <Levels lev_1=\"7\" lev_2=\"-3\" lev_3=\" 1 \" lev_4=\"2\" />",
      u"</PROFILE>",
  });
  const std::optional<TProfileRecord> r = DecodeProfile(AsBytes(file), 3);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Name, u"Eve & Bob");
  EXPECT_EQ(r->Score, 0);
  EXPECT_TRUE(r->GameWasStarted);
  EXPECT_FALSE(r->GameWasCompleted);
  EXPECT_EQ(r->Awards[1], 3);
  EXPECT_EQ(r->Awards[2], 0);
  EXPECT_EQ(r->Awards[3], 2);
  EXPECT_EQ(r->Awards[10], 0);
  // 7 is cut to 2, -3 is raised to 0, and " 1 " is read despite its spaces. lev_4 lies beyond the
  // three levels and is ignored.
  EXPECT_EQ(r->Statuses, (std::vector<int32_t>{2, 0, 1}));
  EXPECT_EQ(r->Totals, (std::array<int32_t, 8>{}));  // no Tasks element: zeroes, not the last player's

  const std::string negative = FileOfPlainLines({u"<Profile Name=\"N\">", u" <Tasks MaxCombo=\"-4\" CrownsKilled=\"99999999999\" />",
                                                 u"</Profile>"});
  const std::optional<TProfileRecord> n = DecodeProfile(AsBytes(negative), 0);
  ASSERT_TRUE(n);
  EXPECT_EQ(n->Totals[2], 0);
  EXPECT_EQ(n->Totals[7], 0);  // out of range for 32 bits: unreadable, 0
}

TEST_F(ProfilesTest, CreateSaveLoadAndTwoCreationsInOneSecond) {
  ASSERT_TRUE(CreateNewProfile(u"Anna"));
  EXPECT_EQ(Player.FileName, "2014_09_03_17_05_09.sav");
  EXPECT_EQ(GameOptions.LastProfileFile, "2014_09_03_17_05_09.sav");
  EXPECT_EQ(GameOptions.LastProfileName, "Anna");
  // The clock has not moved, so the plain name is taken and the suffix _1 is used, then _2 for the
  // next one.
  ASSERT_TRUE(CreateNewProfile(u"Bob"));
  EXPECT_EQ(Player.FileName, "2014_09_03_17_05_09_1.sav");
  ASSERT_TRUE(CreateNewProfile(u"Cid"));
  EXPECT_EQ(Player.FileName, "2014_09_03_17_05_09_2.sav");
  EXPECT_EQ(FAwardClears, 3);

  ScanProfiles(ProfilesList);
  ASSERT_EQ(ProfilesList.size(), 3u);
  EXPECT_EQ(ProfilesList[0].Caption, u"Cid");  // names sorted, then reversed
  EXPECT_EQ(ProfilesList[2].Caption, u"Anna");

  ASSERT_TRUE(LoadProfile("2014_09_03_17_05_09.sav"));
  EXPECT_EQ(Player.Name, u"Anna");
  Player.Levels[1].FStatus = 2;
  Player.Awards[4] = 2;
  Player.WallsDestroyed = 11;
  Player.Score = 900;
  ASSERT_TRUE(SaveProfile());
  // Loading Bob replaces everything in Player, so the values checked after the next load can only
  // come from Anna's file.
  ASSERT_TRUE(LoadProfile("2014_09_03_17_05_09_1.sav"));
  EXPECT_EQ(Player.Name, u"Bob");
  ASSERT_TRUE(LoadProfile("2014_09_03_17_05_09.sav"));
  EXPECT_EQ(Player.Levels[1].FStatus, 2);
  EXPECT_EQ(Player.Awards[4], 2);
  EXPECT_EQ(Player.WallsDestroyed, 11);
  EXPECT_EQ(Player.Score, 900);
  EXPECT_EQ(Player.Level, 0);
}

TEST_F(ProfilesTest, ScanSkipsWhatIsNotAProfile) {
  ASSERT_TRUE(platform::CreateFolders(ProfilesFolder()));
  TProfileRecord r = Anna();
  WriteBytes(ProfilesFolder() / "2014_01_01_00_00_00.sav", EncodeProfile(r));
  r.Name = u"Zed";
  // The upper-case extension is accepted; the records after it are skipped for an empty name,
  // unreadable content and a foreign extension.
  WriteBytes(ProfilesFolder() / "2015_01_01_00_00_00.SAV", EncodeProfile(r));
  r.Name = u"";
  WriteBytes(ProfilesFolder() / "2016_01_01_00_00_00.sav", EncodeProfile(r));
  WriteBytes(ProfilesFolder() / "2017_01_01_00_00_00.sav", "junk");
  WriteBytes(ProfilesFolder() / "notes.txt", EncodeProfile(Anna()));
  ScanProfiles(ProfilesList);
  ASSERT_EQ(ProfilesList.size(), 2u);
  EXPECT_EQ(ProfilesList[0].Caption, u"Zed");
  EXPECT_EQ(ProfilesList[1].FileName, "2014_01_01_00_00_00.sav");
  EXPECT_EQ(FirstValidProfile(), 0);
  // Trailing spaces do not make a name different, but letter case does.
  EXPECT_TRUE(ProfileNameExists(u"Anna  "));
  EXPECT_FALSE(ProfileNameExists(u"anna"));
}

// A failed load changes nothing and names the entry that was chosen.
TEST_F(ProfilesTest, FailedLoadLeavesThePlayerAndNamesTheChosenEntry) {
  ASSERT_TRUE(CreateNewProfile(u"Anna"));
  ASSERT_TRUE(platform::CreateFolders(ProfilesFolder()));
  // After the byte order mark comes a single byte, half a UTF-16 unit, so the file exists but
  // cannot be decoded.
  WriteBytes(ProfilesFolder() / "bad.sav", "\xFF\xFE#");
  const TPlayer before = Player;
  EXPECT_FALSE(LoadProfile("bad.sav", u"Bob"));
  EXPECT_FALSE(LoadProfile("missing.sav"));
  EXPECT_FALSE(LoadProfile("../Game.ini", u"Eve"));
  // A file that is there but unreadable gives msg_badprofile. A missing one and a path leading out
  // of the folder both give msg_profilenotfound. Without a caption the current player's name,
  // Anna, is used.
  EXPECT_EQ(FMessages, (std::vector<std::string>{"msg_badprofile:Bob", "msg_profilenotfound:Anna",
                                                 "msg_profilenotfound:Eve"}));
  EXPECT_EQ(Player.FileName, before.FileName);
  EXPECT_EQ(Player.Name, before.Name);
  EXPECT_EQ(GameOptions.LastProfileFile, before.FileName);
  EXPECT_EQ(ReadProfileName("bad.sav"), u"");
}

// A save that fails at any step leaves the old file loadable; the next good save replaces it.
TEST_F(ProfilesTest, InterruptedSaveKeepsTheOldProfile) {
  ASSERT_TRUE(CreateNewProfile(u"Anna"));
  Player.Score = 100;
  ASSERT_TRUE(SaveProfile());
  const std::filesystem::path path = ProfilesFolder() / Player.FileName;
  for (platform::TAtomicWriteStep failing : {platform::TAtomicWriteStep::Create, platform::TAtomicWriteStep::Write,
                                             platform::TAtomicWriteStep::Sync, platform::TAtomicWriteStep::Rename}) {
    SCOPED_TRACE(static_cast<int>(failing));
    // The hook is asked before the outcome of each step is settled: true lets the write go on,
    // false makes it fail there.
    platform::SetAtomicWriteHook([failing](platform::TAtomicWriteStep step) { return step != failing; });
    Player.Score = 555;
    EXPECT_FALSE(SaveProfile());
    platform::SetAtomicWriteHook({});
    const std::optional<TProfileRecord> on = DecodeProfile(ReadBytes(path), 3);
    ASSERT_TRUE(on);
    EXPECT_EQ(on->Score, 100);
    // Exactly one entry means that the failed save left no temporary file beside the profile.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(ProfilesFolder()), {}), 1);
  }
  // The failed saves left 555 in Player, so this one writes it without setting the score again.
  ASSERT_TRUE(SaveProfile());
  EXPECT_EQ(DecodeProfile(ReadBytes(path), 3)->Score, 555);
}

TEST_F(ProfilesTest, SavingCreatesTheFolderAndNothingWithoutAFile) {
  Player.FileName = "x.sav";
  Player.Name = u"X";
  EXPECT_FALSE(platform::FolderExists(ProfilesFolder()));
  EXPECT_TRUE(SaveProfile());
  EXPECT_TRUE(platform::FileExists(ProfilesFolder() / "x.sav"));
  Player.FileName.clear();
  // A player without a file name is a detached one, and saving it is refused instead of inventing
  // a file.
  EXPECT_FALSE(SaveProfile());
  Player.FileName = "../escape.sav";
  EXPECT_FALSE(SaveProfile());
  EXPECT_FALSE(platform::FileExists(FHome / "share" / "vantorel" / "escape.sav"));
}

// Deleting the current player detaches it: a queued award cannot write the file back.
TEST_F(ProfilesTest, DeletingTheCurrentProfileDetachesIt) {
  ASSERT_TRUE(CreateNewProfile(u"Anna"));
  const std::string file = Player.FileName;
  bool enterName = false;
  TProfileHooks hooks;
  hooks.ClearNewAwards = [this] { ++FAwardClears; };
  // Anna's was the only profile, so nothing is left to load after the deletion and this hook must
  // fire.
  hooks.NoValidProfile = [&] { enterName = true; };
  SetProfileHooks(hooks);
  const int32_t clears = FAwardClears;
  DeleteProfileAndReload(file);
  EXPECT_TRUE(enterName);
  EXPECT_GT(FAwardClears, clears);
  EXPECT_EQ(Player.FileName, "");
  EXPECT_EQ(GameOptions.LastProfileFile, "");
  EXPECT_EQ(GameOptions.LastProfileName, "");
  // The emptied file name is what makes this late save fail; with the old name it would recreate
  // the deleted file.
  EXPECT_FALSE(SaveProfile());
  EXPECT_FALSE(platform::FileExists(ProfilesFolder() / file));
  EXPECT_TRUE(ProfilesList.empty());
}

// A child that keeps saving is killed at random moments; the file always loads, as the old or the new.
TEST_F(ProfilesTest, KilledWhileSavingTheProfileStillLoads) {
  ASSERT_TRUE(CreateNewProfile(u"Anna"));
  const std::filesystem::path path = ProfilesFolder() / Player.FileName;
  // A fixed seed repeats the same sequence of delays on each run, though the moment the kill hits
  // still depends on the scheduler.
  std::mt19937 random(12345);
  for (int32_t round = 0; round < 40; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child never leaves this loop, so it cannot run on into the rest of the test. The two
      // names differ in length, so the old and new file differ in size and not only in content.
      for (int32_t i = 0;; ++i) {
        Player.Score = i;
        Player.Name = i % 2 == 0 ? u"Anna" : u"Anna Maria Longer Name";
        SaveProfile();
      }
    }
    // Waits between 200 and 20199 microseconds, so the kill can land in any stage of a save.
    usleep(static_cast<useconds_t>(200 + random() % 20000));
    kill(child, SIGKILL);
    int status = 0;
    // Waiting ensures that the child is gone before the file is read, and that no zombie process
    // remains.
    waitpid(child, &status, 0);
    const std::optional<TProfileRecord> record = DecodeProfile(ReadBytes(path), 3);
    ASSERT_TRUE(record) << "round " << round;
    EXPECT_TRUE(record->Name == u"Anna" || record->Name == u"Anna Maria Longer Name");
  }
}

TEST_F(ProfilesTest, ScoreAndBooking) {
  AddLevelScore(50);
  AddLevelScore(-80);
  EXPECT_EQ(Player.LevelScore, 0);

  struct TStep {
    int32_t Gap;
    int32_t Move;
  };
  // The pairs sit on the edges of the rule: a gap up to 25 moves the display by 2, up to 100 by 8,
  // and above that by 16.
  for (const TStep s : {TStep{25, 2}, TStep{26, 8}, TStep{100, 8}, TStep{101, 16}}) {
    ResetLevelStats();
    Player.LevelScore = s.Gap;
    UpdateDisplayedScore();
    EXPECT_EQ(Player.TempScore, std::min(s.Move, s.Gap)) << s.Gap;
    for (int32_t i = 0; i < 200; ++i) {
      UpdateDisplayedScore();
      // The display must never overshoot. Moves of 2 towards 25 reach 24, so the last one has to
      // be shortened to 1.
      EXPECT_LE(Player.TempScore, s.Gap);
    }
    EXPECT_EQ(Player.TempScore, s.Gap);
    EXPECT_EQ(Player.FloatScore, s.Gap);
  }

  Player.FileName.clear();  // booking saves; no file needed here
  struct TBooking {
    TLevelTask Task;
    int32_t Before;
    int32_t After;
    bool Done;
  };
  const TBooking bookings[] = {
      {{0, 0, 0}, 0, 1, false},    // an unknown kind never counts as done
      {{13, 0, 0}, 2, 2, false},   // a status is never lowered
      {{4, 0, 0}, 0, 2, true},     // colour 0 counts as no bird matched, within the limit
      {{4, 0, 12}, 0, 2, true},    // and so does a colour past the array
      {{4, 0, 3}, 0, 1, false},    // three birds of colour 3 were matched
      {{11, 1, 7}, 0, 1, false},   // no combo colour 7 exists
      {{9, 10, 0}, 1, 2, true},
  };
  // The same stats apply to each row: 3 birds of colour 3 and a level score of 10. An unfinished
  // task lifts the status to at least 1, a finished one to 2, and the score is booked either way.
  for (const TBooking& b : bookings) {
    ResetLevelStats();
    Player.LevelBirdsMatched[3] = 3;
    Player.LevelScore = 10;
    Player.LevelBirdsCombos = TPlayerCombo{7, 5};
    LevelData.Task = b.Task;
    Player.Level = 1;
    Player.Levels[1].FStatus = b.Before;
    const int32_t score = Player.Score;
    EXPECT_EQ(FinishLevelCheckTask(), b.Done) << b.Task.Index;
    EXPECT_EQ(Player.Levels[1].FStatus, b.After) << b.Task.Index;
    EXPECT_EQ(Player.Score, score + 10);
    EXPECT_TRUE(Player.GameWasStarted);
  }
  EXPECT_EQ(LevelBirdsMatchedOf(Player, 0), 0);
  EXPECT_EQ(LevelBirdsMatchedOf(Player, 10), 0);
  Player.Level = 99;
  FinishLevelCheckTask();  // off the list: books no status, touches nothing out of range
}

TEST_F(ProfilesTest, LevelQueriesAndNames) {
  // An unplayed level is preferred: index 2 with status 0 wins over index 1, which was played but
  // not completed.
  Player.Levels = {{2}, {1}, {0}};
  EXPECT_EQ(FirstUnplayedLevel(), 2);
  EXPECT_EQ(ReachedLevel(), 2);
  EXPECT_EQ(FirstOpenLevel(), 2);
  EXPECT_EQ(CountCompletedLevels(), 1);
  Player.Levels = {{2}, {1}, {2}};
  // With no unplayed level, FirstUnplayedLevel falls back to the last index, which also explains
  // -1 for an empty list. FirstOpenLevel instead picks the first level below 2, or 0 if all are
  // completed.
  EXPECT_EQ(FirstUnplayedLevel(), 2);
  EXPECT_EQ(FirstOpenLevel(), 1);
  Player.Levels = {{2}, {2}};
  EXPECT_EQ(FirstOpenLevel(), 0);
  Player.Levels.clear();
  EXPECT_EQ(FirstUnplayedLevel(), -1);
  EXPECT_EQ(FirstOpenLevel(), 0);

  ProfilesList = {{u"Player", "a.sav"}, {u"Player 1", "b.sav"}};
  // The bare default name is tried first, then numbers from 1 upwards until one is free.
  EXPECT_EQ(MakeUniqueProfileName(), u"Player 2");
  ProfilesList.clear();
  EXPECT_EQ(MakeUniqueProfileName(), u"Player");
  EXPECT_EQ(TrimLeadingSpaces(u"   "), u"");
  EXPECT_EQ(TrimLeadingSpaces(u" a b"), u"a b");
  EXPECT_TRUE(SameName(u"", u"  "));
}

}  // namespace
}  // namespace orvane
