/*
 * Checks the text log by writing it to a temporary state folder and reading the file back line by
 * line. The fixture redirects XDG_STATE_HOME and feeds the log a fixed clock and fixed machine
 * data, so whole report lines can be compared literally. LogSystemInfo opens the log with a report
 * at its top, and lines sent through Log or the platform's ReportLine follow it. Tests change the
 * fixture's Clock and Info fields to steer what the next call sees. The last test drops both
 * substitutes and queries the real machine.
 */
#include "shell/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/diagnostics.h"
#include "platform/files.h"
#include "shell/options.h"

namespace orvane {
namespace {
namespace fs = std::filesystem;

const platform::TLocalTime Afternoon{2024, 3, 7, 14, 20, 5};

platform::TSystemInfo FixedInfo() {
  platform::TSystemInfo info;
  info.ComputerName = "box";
  info.UserName = "ann";
  info.ProcessorName = "Test CPU @ 3.00GHz";
  info.ProcessorType = 8664;
  info.Cores = 8;
  info.TotalPhysical = 16ull * 1024 * 1024 * 1024;          // 16384 MB
  // The 1536 stray bytes count as one whole kilobyte, so the report gets 4194305 KB / 1024 =
  // 4096.00098, printed as 4096.001.
  info.AvailablePhysical = 4ull * 1024 * 1024 * 1024 + 1536;  // 4096.001... MB after the kilobyte cut
  info.TotalPageFile = 20ull * 1024 * 1024 * 1024;
  info.AvailablePageFile = 6ull * 1024 * 1024 * 1024;
  // The report prints the free share, 100 - 75 = 25%.
  info.MemoryLoadPercent = 75;
  info.DiskSize = 1234567ull * 1024 * 1024;
  info.DiskFree = 512ull * 1024 * 1024 + 1023;  // the stray bytes are cut with the kilobytes
  info.DisplayKnown = true;
  info.ScreenWidth = 2560;
  info.ScreenHeight = 1440;
  info.ScreenBits = 32;
  info.ScreenDPI = 96;
  info.VideoAdapter = "Display 0";
  info.SoundDevices = 2;
  return info;
}

// Splits the file on CR LF. Blank lines stay as empty strings, while a closing CR LF adds no extra
// entry. A last line without CR LF gets a visible marker, so a comparison fails on it, and a file
// that cannot be opened gives an empty list.
std::vector<std::string> FileLines(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start) + "<no CR LF>");
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The value is copied because the pointer from getenv may not outlive the setenv below. An
    // empty optional means the variable was not set at all.
    if (const char* old = std::getenv("XDG_STATE_HOME")) FOldState = std::string(old);
    FFolder = fs::temp_directory_path() / ("orv_log_" + std::to_string(::getpid()));
    fs::remove_all(FFolder);
    ::setenv("XDG_STATE_HOME", FFolder.c_str(), 1);
    // The lambdas read the fields at call time, so a test can change Clock or Info after SetUp and
    // the next call sees it.
    SetLogClock([this] { return Clock; });
    SetSystemInfoSource([this] { return Info; });
    GameOptions.AppFolderPath = "/home/ann/.local/share/vantorel";
  }
  void TearDown() override {
    // The clock and info lambdas point into this fixture, so they have to be dropped before it is
    // destroyed.
    ResetLogState();
    ResetOptionsState();
    fs::remove_all(FFolder);
    if (FOldState) ::setenv("XDG_STATE_HOME", FOldState->c_str(), 1);
    else ::unsetenv("XDG_STATE_HOME");
  }

  platform::TLocalTime Clock = Afternoon;
  platform::TSystemInfo Info = FixedInfo();

 private:
  fs::path FFolder;
  std::optional<std::string> FOldState;
};

TEST_F(LogTest, EachStartRewritesTheLogWithOneReportAtItsTop) {
  // The values come from FixedInfo and Afternoon, apart from the paths, the version and the
  // 1920x1080 line, which does not follow the 2560x1440 screen in Info.
  const std::vector<std::string> expected = {
      "Orvane",
      "Version: 1.04",
      "Launched at: 14:20 [ 07 March 2024 ]",
      "",
      "Computer Name: box",
      "User Name: ann",
      "Application Path: " + platform::ProgramFolderText(),
      "Profiles Path:    /home/ann/.local/share/vantorel",
      "",
      "Processor: Test CPU @ 3.00GHz",
      "Processor type: x8664",
      "Cores: 8",
      "Free Memory: 25%",
      "Total RAM: 16384 Мбайт",
      "Free RAM:  4096.001 Мбайт",
      "Total Pagefile Size:  20480 Мбайт",
      "Free Pagefile Size:   6144 Мбайт",
      "Disc \"c:\" Size: 1,234,567 mb",
      "Disc \"c:\" Free: 512 mb",
      "Screen Resolution: 2560x1440",
      "Sav Screen Resolution: 1920x1080",
      "BitDepth: 32",
      "DPI: 96",
      "Video Adapter: Display 0",
      "Sound devices: 2",
      "",
      "",
      "",
  };
  EXPECT_EQ(LogFilePath(), fs::path(std::getenv("XDG_STATE_HOME")) / "vantorel" / "Vantorel.log");
  LogSystemInfo();
  Log("app restore", 1);
  EXPECT_EQ(FileLines(LogFilePath()).size(), expected.size() + 1);

  // A second start: the old log is gone, the report is there once and lines follow it in order.
  Clock.Second = 6;
  // The report shows hours and minutes only, so moving the clock from second 5 to 6 leaves the
  // expected report unchanged and shows up just in the stamped lines after it.
  LogSystemInfo();
  Log("Creating Help...", 1);
  Log("Destroying Help...", 1);
  // Kind 0 is written without a time stamp, kind 1 with one, and kind 2 leaves no line in the
  // file.
  Log("plain", 0);
  Log("never", 2);
  std::vector<std::string> withLines = expected;
  withLines.push_back("14:20:06......Creating Help...");
  withLines.push_back("14:20:06......Destroying Help...");
  withLines.push_back("plain");
  EXPECT_EQ(FileLines(LogFilePath()), withLines);
}

// A missing or overlong name and a missing adapter drop their line, while a zero disk size, zero
// sound devices and a depth of 15 keep a line with a substitute text.
TEST_F(LogTest, TheReportLeavesOutWhatTheSystemCannotTell) {
  Info.ComputerName = "fifteen-chars-x";         // 15 fit the buffer
  Info.UserName = "sixteen-chars-xx";            // 16 do not
  Info.VideoAdapter.reset();
  Info.SoundDevices = 0;
  Info.DiskSize = 0;
  Info.ScreenBits = 15;
  const std::vector<std::string> lines = SystemReportLines(Info, Afternoon, "/opt/vantorel/", "/p");
  const auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
  // An absent line is checked by its label, because a full-line comparison would also pass if the
  // line were there with another value.
  const auto hasPrefix = [&](const std::string& prefix) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  };
  EXPECT_TRUE(has("Computer Name: fifteen-chars-x"));
  EXPECT_FALSE(hasPrefix("User Name: "));
  EXPECT_FALSE(hasPrefix("Video Adapter: "));
  EXPECT_TRUE(has("No sound devices!"));
  EXPECT_FALSE(hasPrefix("Sound devices: "));
  EXPECT_TRUE(has("Disc \"c:\" Size:  mb"));
  EXPECT_TRUE(has("BitDepth: 0"));
  EXPECT_TRUE(has("Application Path: /opt/vantorel/"));
  Info.UserName = "fifteen-chars-x";
  Info.ComputerName.reset();
  const std::vector<std::string> other = SystemReportLines(Info, Afternoon, "/", "/p");
  EXPECT_NE(std::find(other.begin(), other.end(), "User Name: fifteen-chars-x"), other.end());
  // Each report lacks exactly one of the two name lines, so their lengths agree.
  EXPECT_EQ(other.size(), lines.size());
}

TEST_F(LogTest, DateTimeTextKinds) {
  // Single-digit day, hour, minute and second make missing zero padding visible.
  const platform::TLocalTime morning{2025, 11, 2, 9, 5, 3};
  struct TCase {
    int32_t Kind;
    const char* Text;
  };
  const TCase cases[] = {
      {1, "2025_11_02_09_05_03"}, {2, "09:05:03"}, {3, "09:05 [ 02 November 2025 ]"}, {0, ""}, {4, ""}, {-1, ""},
  };
  for (const TCase& c : cases) EXPECT_EQ(DateTimeTextAt(c.Kind, morning), c.Text) << c.Kind;
  EXPECT_EQ(DateTimeText(2), "14:20:05");  // through the test clock
}

TEST_F(LogTest, PlatformReportsLandInTheLogOnceItIsOpen) {
  LogSystemInfo();
  platform::ReportLine("Files: something was refused");
  EXPECT_EQ(FileLines(LogFilePath()).back(), "14:20:05......Files: something was refused");
  ResetLogState();
  // Counted after the reset, so only the ReportLine call below could change the number.
  const std::size_t count = FileLines(LogFilePath()).size();
  platform::ReportLine("to stderr now");
  EXPECT_EQ(FileLines(LogFilePath()).size(), count);
}

TEST_F(LogTest, TheRealSystemQueryFillsTheReport) {
  SetSystemInfoSource({});
  SetLogClock({});
  LogSystemInfo();
  const std::vector<std::string> lines = FileLines(LogFilePath());
  // Stops the test here if the report is short, since lines[0] is read next. The values depend on
  // the machine, so only labels are checked.
  ASSERT_GT(lines.size(), 20u);
  EXPECT_EQ(lines[0], "Orvane");
  const auto hasPrefix = [&](const std::string& prefix) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  };
  EXPECT_TRUE(hasPrefix("Cores: "));
  EXPECT_TRUE(hasPrefix("Total RAM: "));
  EXPECT_TRUE(hasPrefix("Disc \"c:\" Free: "));
}

}  // namespace
}  // namespace orvane
