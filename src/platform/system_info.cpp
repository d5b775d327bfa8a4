/*
 * Takes a one-time snapshot of the machine from /proc, /etc, POSIX calls, SDL and OpenAL, and
 * reads the local clock. QuerySystemInfo starts from a default record and runs its probes in turn;
 * one that fails leaves a default or a fallback behind and does not stop those after it. Nothing
 * is cached between calls, but the display probe may start and stop SDL's video subsystem on the
 * way.
 */
#include "platform/system_info.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <SDL.h>
#include <pwd.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string_view>

namespace orvane::platform {
namespace {

// The result is a view into the caller's text and must not outlive it. A carriage return is
// dropped only at the end.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// The value of the first "key : value" line of a /proc or /etc file whose key matches.
std::optional<std::string> FileValue(const char* file, std::string_view key, char separator) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t at = line.find(separator);
    if (at == std::string::npos) continue;
    if (Trim(std::string_view(line).substr(0, at)) != key) continue;
    // Only the first separator splits the line, so later ones stay in the value. The copy is
    // needed because the view points into `line`, which dies on return.
    return std::string(Trim(std::string_view(line).substr(at + 1)));
  }
  return std::nullopt;
}

// Parsing stops at the blank before the unit, so "16318504 kB" gives 16318504 * 1024 =
// 16710148096. A missing key gives 0, which QuerySystemInfo uses to notice that MemAvailable is
// absent.
uint64_t MemInfoBytes(std::string_view key) {
  const std::optional<std::string> value = FileValue("/proc/meminfo", key, ':');
  if (!value) return 0;
  // "16318504 kB": the figure is always in kibibytes.
  return std::strtoull(value->c_str(), nullptr, 10) * 1024u;
}

std::optional<std::string> UserNameText() {
  for (const char* name : {"USER", "LOGNAME"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') return std::string(value);
  }
  // Reached when both variables are unset or empty. The entry lives in storage that the C library
  // reuses, hence the copy.
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_name != nullptr) {
    return std::string(entry->pw_name);
  }
  return std::nullopt;
}

// The list is a run of terminated strings closed by an empty one: "A\0BC\0\0" advances by 2, then
// by 3, and counts 2.
uint32_t CountDeviceList(const ALCchar* list) {
  if (list == nullptr) return 0;
  uint32_t count = 0;
  while (*list != '\0') {
    ++count;
    list += std::strlen(list) + 1;
  }
  return count;
}

uint32_t SoundDeviceCount() {
  // A null device lets both extensions be asked without opening any output.
  if (alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT") == ALC_TRUE) {
    return CountDeviceList(alcGetString(nullptr, ALC_ALL_DEVICES_SPECIFIER));
  }
  if (alcIsExtensionPresent(nullptr, "ALC_ENUMERATION_EXT") == ALC_TRUE) {
    return CountDeviceList(alcGetString(nullptr, ALC_DEVICE_SPECIFIER));
  }
  return 0;
}

void QueryDisplay(TSystemInfo& info) {
  // The report is written before the window exists, so the video subsystem may have to be started for
  // the query alone; it is shut again so the window's own start finds SDL as it was.
  const bool wasOpen = (SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) != 0;
  // Returning here owes no shutdown, since nothing was started. Past this point there is no early
  // return, so the matching quit at the end is reached.
  if (!wasOpen && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
  SDL_DisplayMode mode{};
  if (SDL_GetNumVideoDisplays() > 0 && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    info.DisplayKnown = true;
    info.ScreenWidth = mode.w;
    info.ScreenHeight = mode.h;
    // This is storage size, not colour depth: a format with 24 colour bits kept in 4 bytes reports
    // 32.
    info.ScreenBits = static_cast<int32_t>(SDL_BYTESPERPIXEL(mode.format)) * 8;
    float hdpi = 0.0f;
    // The range is checked before the cast because converting NaN or a huge float to an integer is
    // undefined; a rejected value leaves the default of 96.
    if (SDL_GetDisplayDPI(0, nullptr, &hdpi, nullptr) == 0 && std::isfinite(hdpi) && hdpi > 0.0f &&
        hdpi < 10000.0f) {
      info.ScreenDPI = static_cast<int32_t>(std::nearbyint(hdpi));
    }
    if (const char* name = SDL_GetDisplayName(0); name != nullptr && name[0] != '\0') {
      info.VideoAdapter = std::string(name);
    }
  }
  if (!wasOpen) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

TSystemInfo QuerySystemInfo(const std::filesystem::path& diskOf) {
  TSystemInfo info;
  char host[256] = {};
  // The zeroed buffer and the withheld last byte keep the name terminated even when it is cut
  // short.
  if (::gethostname(host, sizeof host - 1) == 0 && host[0] != '\0') info.ComputerName = std::string(host);
  info.UserName = UserNameText();

  utsname uts{};
  if (::uname(&uts) == 0) {
    info.OSName = uts.sysname;
    info.OSVersion = uts.release;
  }
  if (std::optional<std::string> pretty = FileValue("/etc/os-release", "PRETTY_NAME", '=')) {
    std::string name = *pretty;
    // The length check keeps a lone quote from counting as a pair.
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
    if (!name.empty()) info.OSName = name;
  }

  info.ProcessorName = FileValue("/proc/cpuinfo", "model name", ':').value_or("");
#if defined(__x86_64__)
  info.ProcessorType = 8664;
#elif defined(__i386__)
  info.ProcessorType = 586;
#endif
  const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
  info.Cores = online > 0 ? static_cast<uint32_t>(online) : 1u;

  info.TotalPhysical = MemInfoBytes("MemTotal");
  info.AvailablePhysical = MemInfoBytes("MemAvailable");
  if (info.AvailablePhysical == 0) info.AvailablePhysical = MemInfoBytes("MemFree");
  info.TotalPageFile = info.TotalPhysical + MemInfoBytes("SwapTotal");
  info.AvailablePageFile = info.AvailablePhysical + MemInfoBytes("SwapFree");
  // Guards against division by zero and unsigned wrap-around. With 16000 total and 4000 available,
  // 12000 * 100 / 16000 gives 75, rounded down.
  if (info.TotalPhysical > 0 && info.AvailablePhysical <= info.TotalPhysical) {
    info.MemoryLoadPercent =
        static_cast<uint32_t>((info.TotalPhysical - info.AvailablePhysical) * 100u / info.TotalPhysical);
  }

  struct statvfs disk {};
  if (::statvfs(diskOf.c_str(), &disk) == 0) {
    // Block counts are in units of f_frsize, and widening first keeps the product in 64 bits.
    // f_bavail leaves out blocks reserved for the superuser.
    info.DiskSize = static_cast<uint64_t>(disk.f_blocks) * disk.f_frsize;
    info.DiskFree = static_cast<uint64_t>(disk.f_bavail) * disk.f_frsize;
  }

  QueryDisplay(info);
  info.SoundDevices = SoundDeviceCount();
  return info;
}

TLocalTime LocalTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  ::localtime_r(&now, &parts);
  // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  return TLocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min,
                    parts.tm_sec};
}

}  // namespace orvane::platform
