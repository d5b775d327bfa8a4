/*
 * Builds the text of the log and writes it, opening and closing the file for each line. Log puts
 * the time before a line when asked and hands it to WriteLogLine, the one function that writes the
 * file. LogSystemInfo begins a run: it gathers the facts, writes the report and only then installs
 * Sink, through which platform reports also reach Log. The clock, the facts source and the sink
 * flag are shared state behind small accessor functions, and ResetLogState clears them.
 */
#include "shell/log.h"

#include <array>
#include <charconv>
#include <cstdio>

#include "engine/numbers.h"
#include "platform/diagnostics.h"
#include "platform/files.h"
#include "shell/options.h"

namespace orvane {
namespace {

constexpr std::string_view ProjectName = "Orvane";
// The start values of the saved screen size, which the report is written before.
constexpr int32_t StartScreenWidth = 1920;
constexpr int32_t StartScreenHeight = 1080;
// The names the report keeps only when they fit the 16-character buffers the game always used.
constexpr std::size_t NameBufferLength = 16;
constexpr std::string_view MegabyteUnit = " Мбайт";

constexpr std::array<std::string_view, 12> MonthNames{"January", "February", "March",     "April",
                                                      "May",     "June",     "July",      "August",
                                                      "September", "October", "November", "December"};

// A function-local static is built on first use, so the setter works even during another file's
// static initialisation. An empty function means the wall clock.
std::function<platform::TLocalTime()>& Clock() {
  static std::function<platform::TLocalTime()> clock;
  return clock;
}
std::function<platform::TSystemInfo()>& InfoSource() {
  static std::function<platform::TSystemInfo()> source;
  return source;
}
bool& SinkInstalled() {
  static bool installed = false;
  return installed;
}
// Set while a line is being written: a report raised by the writing itself must not come back into it.
thread_local bool WritingLine = false;

platform::TLocalTime Now() { return Clock() ? Clock()() : platform::LocalTimeNow(); }

std::string TwoDigits(int32_t value) {
  std::string text = std::to_string(value);
  return text.size() < 2 ? "0" + text : text;
}

// std::to_chars ignores the locale, so the decimal separator is always a point. 64 characters are
// ample here: the largest 64-bit byte count gives 14 digits of megabytes.
std::string Fixed(double value, int precision) {
  std::array<char, 64> buffer{};
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, precision);
  return std::string(buffer.data(), result.ptr);
}

// Megabytes as the report counts them: the kilobytes truncated first.
double Megabytes(uint64_t bytes) { return static_cast<double>(bytes / 1024u) / 1024.0; }

// The first group takes the digits left over by three: 1234567 has 7 digits, so `first` is 1 and
// the text grows from "1" to "1,234" to "1,234,567". When the count divides by three the first
// group is full, which avoids a leading comma. The value must not be negative, as a minus sign
// would count as a digit.
std::string Grouped(int64_t value) {
  std::string digits = std::to_string(value);
  std::string text;
  const std::size_t first = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
  text += digits.substr(0, first);
  for (std::size_t at = first; at < digits.size(); at += 3) {
    text += ',';
    text.append(digits, at, 3);
  }
  return text;
}

// The disc figures: whole megabytes grouped by thousands, and nothing but the suffix for 0.
std::string DiscFigure(uint64_t bytes) {
  // 500 GiB comes to 512000 megabytes and gives "512,000 mb".
  const int64_t megabytes = RoundEven64(Megabytes(bytes));
  return megabytes == 0 ? std::string(" mb") : Grouped(megabytes) + " mb";
}

int32_t ColorBits(int32_t bits) {
  return (bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32) ? bits : 0;
}

void Sink(std::string_view line) {
  // If the folder or file calls in WriteLogLine raise a report, it comes back here on the same
  // thread. Passing it to Log would start another write inside the first, so it goes to stderr
  // instead.
  if (WritingLine) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    return;
  }
  Log(line, 1);
}

}  // namespace

std::filesystem::path LogFilePath() { return platform::UserStateFolder() / "Vantorel.log"; }

void WriteLogLine(std::string_view line) {
  // Set before the path is worked out, since those platform calls may report too. Every way
  // through the function must reach the reset at the end, or later reports on this thread would
  // keep going to stderr.
  WritingLine = true;
  const std::filesystem::path path = LogFilePath();
  platform::CreateFolders(path.parent_path());
  // Append mode keeps the earlier lines, and binary mode writes the CR LF below untranslated.
  if (std::FILE* file = std::fopen(path.c_str(), "ab")) {
    std::fwrite(line.data(), 1, line.size(), file);
    std::fwrite("\r\n", 1, 2, file);
    std::fflush(file);
    std::fclose(file);
  } else {
    std::fprintf(stderr, "Log: cannot open %s; lost: %.*s\n", path.c_str(), static_cast<int>(line.size()),
                 line.data());
  }
  WritingLine = false;
}

void Log(std::string_view line, uint8_t mode) {
  if (mode == 0) {
    WriteLogLine(line);
  } else if (mode == 1) {
    std::string timed = DateTimeText(2);
    timed += "......";
    timed += line;
    WriteLogLine(timed);
  }
}

std::string DateTimeText(int32_t kind) { return DateTimeTextAt(kind, Now()); }

std::string DateTimeTextAt(int32_t kind, const platform::TLocalTime& time) {
  switch (kind) {
    case 1:
      // 7 March 2024, 09:05:02 gives "2024_03_07_09_05_02". There is no colon, which some file
      // systems refuse, and the fixed widths make names sort by time.
      return std::to_string(time.Year) + "_" + TwoDigits(time.Month) + "_" + TwoDigits(time.Day) + "_" +
             TwoDigits(time.Hour) + "_" + TwoDigits(time.Minute) + "_" + TwoDigits(time.Second);
    case 2:
      return TwoDigits(time.Hour) + ":" + TwoDigits(time.Minute) + ":" + TwoDigits(time.Second);
    case 3: {
      // The array counts from 0, so March (3) reads entry 2. A month outside 1..12 leaves the name
      // empty instead of reading past the array.
      const std::string_view month =
          (time.Month >= 1 && time.Month <= 12) ? MonthNames[static_cast<std::size_t>(time.Month - 1)] : "";
      return TwoDigits(time.Hour) + ":" + TwoDigits(time.Minute) + " [ " + TwoDigits(time.Day) + " " +
             std::string(month) + " " + std::to_string(time.Year) + " ]";
    }
    default:
      return "";
  }
}

std::vector<std::string> SystemReportLines(const platform::TSystemInfo& info, const platform::TLocalTime& launched,
                                           std::string_view programFolder, std::string_view profilesPath) {
  std::vector<std::string> lines;
  lines.emplace_back(ProjectName);
  lines.push_back("Version: " + std::string(GameVersionText));
  lines.push_back("Launched at: " + DateTimeTextAt(3, launched));
  lines.emplace_back();
  // A name of 15 characters still fits with its closing zero; one of 16 drops the whole line, as
  // does a name that could not be had.
  if (info.ComputerName && info.ComputerName->size() < NameBufferLength) {
    lines.push_back("Computer Name: " + *info.ComputerName);
  }
  if (info.UserName && info.UserName->size() < NameBufferLength) lines.push_back("User Name: " + *info.UserName);
  lines.push_back("Application Path: " + std::string(programFolder));
  lines.push_back("Profiles Path:    " + std::string(profilesPath));
  lines.emplace_back();
  lines.push_back("Processor: " + info.ProcessorName);
  lines.push_back("Processor type: x" + std::to_string(info.ProcessorType));
  lines.push_back("Cores: " + std::to_string(info.Cores));
  // The subtraction below is unsigned: without the cap a load of 101 would wrap to 4294967295%
  // free.
  const uint32_t load = info.MemoryLoadPercent > 100 ? 100 : info.MemoryLoadPercent;
  lines.push_back("Free Memory: " + std::to_string(100 - load) + "%");
  lines.push_back("Total RAM: " + Fixed(Megabytes(info.TotalPhysical), 0) + std::string(MegabyteUnit));
  lines.push_back("Free RAM:  " + Fixed(Megabytes(info.AvailablePhysical), 3) + std::string(MegabyteUnit));
  lines.push_back("Total Pagefile Size:  " + Fixed(Megabytes(info.TotalPageFile), 0) + std::string(MegabyteUnit));
  lines.push_back("Free Pagefile Size:   " + Fixed(Megabytes(info.AvailablePageFile), 0) +
                  std::string(MegabyteUnit));
  lines.push_back("Disc \"c:\" Size: " + DiscFigure(info.DiskSize));
  lines.push_back("Disc \"c:\" Free: " + DiscFigure(info.DiskFree));
  lines.push_back("Screen Resolution: " + std::to_string(info.ScreenWidth) + "x" + std::to_string(info.ScreenHeight));
  lines.push_back("Sav Screen Resolution: " + std::to_string(StartScreenWidth) + "x" +
                  std::to_string(StartScreenHeight));
  lines.push_back("BitDepth: " + std::to_string(ColorBits(info.ScreenBits)));
  lines.push_back("DPI: " + std::to_string(info.ScreenDPI));
  if (info.VideoAdapter) lines.push_back("Video Adapter: " + *info.VideoAdapter);
  lines.push_back(info.SoundDevices == 0 ? std::string("No sound devices!")
                                         : "Sound devices: " + std::to_string(info.SoundDevices));
  // Three empty lines part the report from the running log that follows.
  lines.insert(lines.end(), 3, std::string());
  return lines;
}

void LogSystemInfo() {
  // Lines written before this call are lost, so it has to come before anything worth keeping in
  // the log.
  platform::DeleteFile(LogFilePath());
  const platform::TSystemInfo info =
      InfoSource() ? InfoSource()() : platform::QuerySystemInfo(platform::ProgramFolder());
  const std::string profiles = GameOptions.AppFolderPath.empty() ? GetUserDataPath() : GameOptions.AppFolderPath;
  for (const std::string& line : SystemReportLines(info, Now(), platform::ProgramFolderText(), profiles)) {
    WriteLogLine(line);
  }
  // Installed after the report, so platform reports raised while the facts are gathered do not
  // land between its lines as timed lines.
  platform::SetLogSink(Sink);
  SinkInstalled() = true;
}

void SetLogClock(std::function<platform::TLocalTime()> clock) { Clock() = std::move(clock); }
void SetSystemInfoSource(std::function<platform::TSystemInfo()> source) { InfoSource() = std::move(source); }

void ResetLogState() {
  // Only a sink installed by LogSystemInfo is removed; one set elsewhere stays in place.
  if (SinkInstalled()) platform::SetLogSink({});
  SinkInstalled() = false;
  Clock() = nullptr;
  InfoSource() = nullptr;
}

}  // namespace orvane
