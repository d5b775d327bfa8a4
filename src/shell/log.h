// The game's one plain-text log, Vantorel.log in the per-user state folder: restarted with the system
// report at every start, then one line at a time, each appended, flushed and closed at once so that the
// file survives a crash up to its last line. Also the date and time texts other modules use.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system_info.h"

namespace orvane {

[[nodiscard]] std::filesystem::path LogFilePath();

// Appends `line` and CR LF; creates the folder and the file when missing. A failure goes to stderr,
// never further: no caller relies on a line having been written.
void WriteLogLine(std::string_view line);
// Mode 0 writes the line as it is, mode 1 as a timed line "hh:nn:ss......line"; other modes write nothing.
void Log(std::string_view line, uint8_t mode = 1);

// Kind 1 "yyyy_mm_dd_hh_nn_ss" (profile file names), kind 2 "hh:nn:ss", kind 3 "hh:nn [ dd mmmm yyyy ]"
// with the month's English name; any other kind "".
[[nodiscard]] std::string DateTimeText(int32_t kind);
[[nodiscard]] std::string DateTimeTextAt(int32_t kind, const platform::TLocalTime& time);

// Deletes the log and starts it again with the system report, then makes the log the sink of every
// platform report line (as timed lines).
void LogSystemInfo();
// The report's lines in their order, from the facts given (no I/O). `programFolder` ends with '/'.
[[nodiscard]] std::vector<std::string> SystemReportLines(const platform::TSystemInfo& info,
                                                         const platform::TLocalTime& launched,
                                                         std::string_view programFolder,
                                                         std::string_view profilesPath);

// Test seams: the clock of timed lines and DateTimeText, and the source of the system facts. An empty
// function restores the wall clock or the real query.
void SetLogClock(std::function<platform::TLocalTime()> clock);
void SetSystemInfoSource(std::function<platform::TSystemInfo()> source);
// Removes the platform sink and both seams (tests).
void ResetLogState();

}  // namespace orvane
