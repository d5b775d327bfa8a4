// What the system reports about itself for the log's system report, and the local date and time. Plain
// data only: the shell's log formats it. A query that fails leaves its field empty or zero.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace orvane::platform {

struct TSystemInfo {
  std::optional<std::string> ComputerName;  // the host name
  std::optional<std::string> UserName;      // $USER, else $LOGNAME, else the password entry
  std::string OSName;                       // PRETTY_NAME of /etc/os-release, else the kernel's name
  std::string OSVersion;                    // the kernel release
  std::string ProcessorName;                // "model name" of /proc/cpuinfo, "" when absent
  uint32_t ProcessorType = 0;               // 8664 on x86-64, 586 on x86, 0 otherwise
  uint32_t Cores = 0;                       // logical processors online
  // Memory in bytes from /proc/meminfo: free is MemAvailable; the page file is the commit limit
  // (MemTotal + SwapTotal) and its free part MemAvailable + SwapFree.
  uint64_t TotalPhysical = 0;
  uint64_t AvailablePhysical = 0;
  uint64_t TotalPageFile = 0;
  uint64_t AvailablePageFile = 0;
  uint32_t MemoryLoadPercent = 0;  // the used share of physical memory, 0..100
  // The file system holding the folder asked for (statvfs), in bytes.
  uint64_t DiskSize = 0;
  uint64_t DiskFree = 0;
  // The first display's desktop mode, when SDL can open a video driver.
  bool DisplayKnown = false;
  int32_t ScreenWidth = 0;
  int32_t ScreenHeight = 0;
  int32_t ScreenBits = 0;  // bytes per pixel x 8
  int32_t ScreenDPI = 96;  // horizontal, rounded; 96 when SDL cannot tell
  std::optional<std::string> VideoAdapter;  // SDL's name of display 0
  uint32_t SoundDevices = 0;                // OpenAL's enumerated output devices
};

// Gathers everything; `diskOf` names a folder on the file system whose size is reported.
[[nodiscard]] TSystemInfo QuerySystemInfo(const std::filesystem::path& diskOf);

struct TLocalTime {
  int32_t Year = 0;
  int32_t Month = 0;  // 1..12
  int32_t Day = 0;    // 1..31
  int32_t Hour = 0;
  int32_t Minute = 0;
  int32_t Second = 0;
};
// The wall clock in the local time zone.
[[nodiscard]] TLocalTime LocalTimeNow();

}  // namespace orvane::platform
