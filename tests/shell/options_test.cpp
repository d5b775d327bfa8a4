/*
 * Checks the options on their way between GameOptions in memory and the Game.ini file. Every test
 * works in a temporary config folder and starts from reset options, with platform log lines
 * collected in a list. Most tests write a file or change the values, call LoadOptions or
 * SaveOptions, and then compare the fields, the exact file text and whether anything was logged.
 * Loading also writes the file back in its complete form, so the text on disk shows how each value
 * was understood.
 */
#include "shell/options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/diagnostics.h"
#include "platform/files.h"

namespace orvane {
namespace {
namespace fs = std::filesystem;

// The complete file byte for byte: key order, CR LF endings, one blank line between the sections
// and none at the end. A change to a default, a key or the version has to be made here too.
const char* const DefaultFileText =
    "[OPTIONS]\r\n"
    "MusicVolume=0.5\r\n"
    "SoundFxVolume=1\r\n"
    "FullScreen=1\r\n"
    "Resolution=99\r\n"
    "VSync=0\r\n"
    "FrameLimiter=0\r\n"
    "Cursor=1\r\n"
    "ShowTutorial=1\r\n"
    "Version=1.04\r\n"
    "LastProfileFile=\r\n"
    "LastProfileName=\r\n"
    "Fs=1\r\n"
    "\r\n"
    "[TEST]\r\n"
    "Fps=0\r\n"
    "Ssc=0\r\n"
    "Spc=0\r\n";

// Reads in binary mode so the CR LF pairs stay visible to the comparisons. A file that cannot be
// opened gives an empty string.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each case gets its own config folder through XDG_CONFIG_HOME, restored afterwards.
class OptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) FOldConfig = std::string(old);
    FFolder = fs::temp_directory_path() / ("orv_options_" + std::to_string(::getpid()));
    fs::remove_all(FFolder);
    ::setenv("XDG_CONFIG_HOME", FFolder.c_str(), 1);
    // SetLogSink hands back the sink it replaces, which is kept so TearDown can put it back.
    FOldSink = platform::SetLogSink([this](std::string_view line) { Lines.emplace_back(line); });
    ResetOptionsState();
  }
  void TearDown() override {
    // The test's sink writes into Lines, so it is taken out before the fixture goes away.
    platform::SetLogSink(FOldSink);
    // Removes the write failure that a test may have installed, so it cannot reach the next one.
    platform::SetAtomicWriteHook({});
    ResetOptionsState();
    fs::remove_all(FFolder);
    if (FOldConfig) ::setenv("XDG_CONFIG_HOME", FOldConfig->c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
  }
  // Writes the text exactly as given, without touching GameOptions. The folder is created first,
  // because SetUp removes it and an output stream does not create folders.
  void WriteIni(const std::string& text) {
    fs::create_directories(OptionsFilePath().parent_path());
    std::ofstream(OptionsFilePath(), std::ios::binary) << text;
  }

  std::vector<std::string> Lines;

 private:
  fs::path FFolder;
  std::optional<std::string> FOldConfig;
  platform::TLogSink FOldSink;
};

// The volumes can be compared exactly because 0.5 and 1.0 have exact float values. AppFolderPath
// is left out, as it is not kept in the file.
void ExpectDefaults(const TGameOptions& o) {
  EXPECT_EQ(o.MusicVolume, 0.5f);
  EXPECT_EQ(o.SoundFxVolume, 1.0f);
  EXPECT_TRUE(o.FullScreen);
  EXPECT_EQ(o.Resolution, 99);
  EXPECT_FALSE(o.VSync);
  EXPECT_FALSE(o.FrameLimiter);
  EXPECT_TRUE(o.Cursor);
  EXPECT_TRUE(o.ShowTutorial);
  EXPECT_EQ(o.LastProfileFile, "");
  EXPECT_EQ(o.LastProfileName, "");
  EXPECT_TRUE(o.FirstStart);
  EXPECT_FALSE(o.Fps);
  EXPECT_FALSE(o.Ssc);
  EXPECT_FALSE(o.Spc);
}

TEST_F(OptionsTest, AFirstStartGivesTheDefaultsAndWritesTheCompleteFile) {
  EXPECT_EQ(OptionsFilePath().filename(), "Game.ini");
  EXPECT_EQ(OptionsFilePath().parent_path().filename(), "vantorel");
  // SetUp removed the folder, so there is no file to read and loading has to create both.
  LoadOptions();
  ExpectDefaults(GameOptions);
  EXPECT_EQ(ReadText(OptionsFilePath()), DefaultFileText);
}

TEST_F(OptionsTest, SavedValuesReadBackTheSame) {
  // Each stored field gets a value other than its default, so a key that is not saved or not read
  // back shows up as a difference.
  GameOptions.MusicVolume = 0.7f;
  GameOptions.SoundFxVolume = 0.1f;
  GameOptions.FullScreen = false;
  GameOptions.Resolution = 3;
  GameOptions.VSync = true;
  GameOptions.FrameLimiter = true;
  GameOptions.Cursor = false;
  GameOptions.ShowTutorial = false;
  GameOptions.LastProfileFile = "/home/ann/.local/share/vantorel/Profiles/2024_01_02_03_04_05.sav";
  GameOptions.LastProfileName = "Ann Lee";
  GameOptions.FirstStart = false;
  GameOptions.Fps = true;
  GameOptions.Ssc = true;
  GameOptions.Spc = true;
  GameOptions.AppFolderPath = "/not/stored";
  const TGameOptions saved = GameOptions;
  ASSERT_TRUE(SaveOptions());
  // The volume is written in its shortest form, not as the longer decimal expansion of the nearest
  // float.
  EXPECT_NE(ReadText(OptionsFilePath()).find("MusicVolume=0.7\r\n"), std::string::npos);

  // Puts the defaults back in memory, so the values compared below can only come from the file.
  GameOptions = TGameOptions{};
  LoadOptions();
  EXPECT_EQ(GameOptions.MusicVolume, saved.MusicVolume);
  EXPECT_EQ(GameOptions.SoundFxVolume, saved.SoundFxVolume);
  EXPECT_EQ(GameOptions.FullScreen, saved.FullScreen);
  EXPECT_EQ(GameOptions.Resolution, saved.Resolution);
  EXPECT_EQ(GameOptions.VSync, saved.VSync);
  EXPECT_EQ(GameOptions.FrameLimiter, saved.FrameLimiter);
  EXPECT_EQ(GameOptions.Cursor, saved.Cursor);
  EXPECT_EQ(GameOptions.ShowTutorial, saved.ShowTutorial);
  EXPECT_EQ(GameOptions.LastProfileFile, saved.LastProfileFile);
  EXPECT_EQ(GameOptions.LastProfileName, saved.LastProfileName);
  EXPECT_EQ(GameOptions.FirstStart, saved.FirstStart);
  EXPECT_EQ(GameOptions.Fps, saved.Fps);
  EXPECT_EQ(GameOptions.Ssc, saved.Ssc);
  EXPECT_EQ(GameOptions.Spc, saved.Spc);
  EXPECT_EQ(GameOptions.AppFolderPath, "");  // left as it was, never read from the file
}

TEST_F(OptionsTest, EveryVolumeReadsBackAsTheSameSingle) {
  // 7.038531e-26 is the one Single in 0..1 whose shortest text, read through double, lands on its
  // neighbour; it must still come back exactly.
  float odd = 0.0f;
  const char* oddText = "7.038531e-26";
  // Parses straight to float, so the value is rounded once and does not pass through double.
  std::from_chars(oddText, oddText + std::strlen(oddText), odd);
  for (float volume : {0.7f, 0.1f, 0.3333333f, std::nextafter(1.0f, 0.0f), std::numeric_limits<float>::denorm_min(),
                       std::numeric_limits<float>::min(), odd}) {
    SCOPED_TRACE(volume);
    GameOptions.MusicVolume = volume;
    ASSERT_TRUE(SaveOptions());
    // 0.5 is not among the tested volumes, so a load that changed nothing would be noticed.
    GameOptions.MusicVolume = 0.5f;
    LoadOptions();
    EXPECT_EQ(GameOptions.MusicVolume, volume);
  }
}

TEST_F(OptionsTest, ValuesAreReadByTheirFormAndMendedWhenOutOfRange) {
  struct TCase {
    const char* Line;  // one line of [OPTIONS] (or [TEST] when it starts with '!')
    const char* Written;  // the key's line in the file written back
    bool Logged;
  };
  // Volumes outside 0..1 are clamped, while text that is no usable number gives the default; both
  // are logged. Resolution keeps only the low byte without logging: 355 - 256 = 99 and -1 becomes
  // 255. As 99 is also the default, the missing log line is what tells 355 apart from a rejected
  // value. For switches any nonzero integer counts as 1, but words such as true are rejected.
  const TCase cases[] = {
      {"MusicVolume=0.25", "MusicVolume=0.25", false},
      {"MusicVolume= .75 ", "MusicVolume=0.75", false},
      {"MusicVolume=5", "MusicVolume=1", true},
      {"MusicVolume=-1", "MusicVolume=0", true},
      {"MusicVolume=nan", "MusicVolume=0.5", true},
      {"MusicVolume=inf", "MusicVolume=0.5", true},
      {"MusicVolume=1e300", "MusicVolume=0.5", true},
      {"MusicVolume=0,5", "MusicVolume=0.5", true},
      {"SoundFxVolume=", "SoundFxVolume=1", true},
      {"SoundFxVolume=1e-3", "SoundFxVolume=0.001", false},
      {"Resolution=355", "Resolution=99", false},
      {"Resolution=-1", "Resolution=255", false},
      {"Resolution=0x10", "Resolution=16", false},
      {"Resolution=2.0", "Resolution=99", true},
      {"Resolution=99999999999", "Resolution=99", true},
      {"FullScreen=2", "FullScreen=1", false},
      {"FullScreen=0", "FullScreen=0", false},
      {"FullScreen=false", "FullScreen=1", true},
      {"VSync=true", "VSync=0", true},
      {"VSync=0x1", "VSync=1", false},
      {"VSync=-7", "VSync=1", false},
      {"Fs=0", "Fs=0", false},
      {"Version=9.99", "Version=1.04", false},
      {"LastProfileName=  Ann  ", "LastProfileName=Ann", false},
      {"!Fps=1", "Fps=1", false},
      {"!Spc=x", "Spc=0", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Line);
    const std::string line = c.Line;
    // The '!' only selects the section and is cut off before writing. The other keys are missing
    // from the file, and the cases that expect no log show that a missing key is not reported.
    WriteIni(line[0] == '!' ? "[OPTIONS]\n[TEST]\n" + line.substr(1) + "\n" : "[OPTIONS]\n" + line + "\n");
    Lines.clear();
    ResetOptionsState();
    LoadOptions();
    const std::string text = ReadText(OptionsFilePath());
    // The line breaks on both sides force a match of the whole line; without them MusicVolume=0
    // would also be found in MusicVolume=0.5.
    EXPECT_NE(text.find(std::string("\r\n") + c.Written + "\r\n"), std::string::npos) << text;
    const bool logged = !Lines.empty();
    EXPECT_EQ(logged, c.Logged);
  }
}

TEST_F(OptionsTest, KeysAndSectionsAreFoundWithoutCaseAndUnknownOnesSurvive) {
  WriteIni(
      "[options]\n"
      "musicvolume=0.25\n"
      "RESOLUTION=2\n"
      "Extra=keep\n"
      "MusicVolume=0.9\n"
      "[Mods]\n"
      "a=b\n"
      "[test]\n"
      "fps=1\n");
  LoadOptions();
  // The key appears twice in different case, and the first one wins: 0.25, not 0.9.
  EXPECT_EQ(GameOptions.MusicVolume, 0.25f);
  EXPECT_EQ(GameOptions.Resolution, 2);
  EXPECT_TRUE(GameOptions.Fps);
  const std::string text = ReadText(OptionsFilePath());
  // The known keys once each in the file's order, the unknown ones after them, other sections last.
  EXPECT_EQ(text.find("[OPTIONS]\r\nMusicVolume=0.25\r\nSoundFxVolume=1\r\n"), 0u) << text;
  EXPECT_NE(text.find("Fs=1\r\nExtra=keep\r\n\r\n[TEST]\r\nFps=1\r\nSsc=0\r\nSpc=0\r\n\r\n[Mods]\r\na=b\r\n"),
            std::string::npos)
      << text;
  // The later duplicate is dropped on writing and is not kept as an unknown key.
  EXPECT_EQ(text.find("0.9"), std::string::npos);
}

TEST_F(OptionsTest, ResetDeletesTheFileBeforeItIsRead) {
  WriteIni("[OPTIONS]\nMusicVolume=0.1\nFullScreen=0\nResolution=3\nFs=0\nOld=gone\n");
  // Has to be set before LoadOptions, which then discards the file. The comparison with the full
  // default text also proves that the unknown key Old is gone, although unknown keys otherwise
  // survive a load.
  ResetOptions = true;
  LoadOptions();
  ExpectDefaults(GameOptions);
  EXPECT_EQ(ReadText(OptionsFilePath()), DefaultFileText);
}

TEST_F(OptionsTest, ADamagedFileGivesDefaultsALogLineAndIsRewrittenInFull) {
  // The first entry states its length because it begins with a zero byte, which would otherwise
  // end the string at once. The third has a valid key outside any section, so its 0.1 must be
  // ignored.
  const std::vector<std::string> damaged = {
      std::string("\0\x01\x02\xff\xfe garbage\n\n\x7f", 17),
      "",
      "MusicVolume=0.1\n",  // no section at all
      std::string(70 * 1024, 'x'),  // far too large to be ours
  };
  for (const std::string& content : damaged) {
    SCOPED_TRACE(content.size());
    WriteIni(content);
    Lines.clear();
    ResetOptionsState();
    LoadOptions();
    ExpectDefaults(GameOptions);
    EXPECT_FALSE(Lines.empty());
    const std::string text = ReadText(OptionsFilePath());
    // Only the beginning is compared, so the check says nothing about text that may follow the
    // defaults.
    EXPECT_EQ(text.substr(0, std::string(DefaultFileText).size()), DefaultFileText);
  }
}

TEST_F(OptionsTest, AFailedSaveKeepsTheOldFileAndTheValuesInMemory) {
  WriteIni("[OPTIONS]\nMusicVolume=0.25\n");
  LoadOptions();
  const std::string before = ReadText(OptionsFilePath());
  // Returning false at the Sync step makes the atomic write fail there, while the other steps are
  // let through.
  platform::SetAtomicWriteHook([](platform::TAtomicWriteStep step) { return step != platform::TAtomicWriteStep::Sync; });
  GameOptions.MusicVolume = 0.75f;
  // Drops what loading may have logged, so the count of one below belongs to the failed save
  // alone.
  Lines.clear();
  EXPECT_FALSE(SaveOptions());
  EXPECT_EQ(ReadText(OptionsFilePath()), before);
  EXPECT_EQ(GameOptions.MusicVolume, 0.75f);
  EXPECT_EQ(Lines.size(), 1u);
}

}  // namespace
}  // namespace orvane
