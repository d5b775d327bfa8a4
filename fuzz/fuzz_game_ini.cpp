// Feeds arbitrary bytes to the Game.ini reader: parsing, reading the options with every refusal path,
// writing them back and reading that again must never crash, and the written file must read back to the
// same options (what the game saves it must be able to load).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/diagnostics.h"
#include "shell/ini_file.h"
#include "shell/options.h"

namespace {

bool SameStored(const orvane::TGameOptions& a, const orvane::TGameOptions& b) {
  return a.MusicVolume == b.MusicVolume && a.SoundFxVolume == b.SoundFxVolume && a.Resolution == b.Resolution &&
         a.FullScreen == b.FullScreen && a.VSync == b.VSync && a.FrameLimiter == b.FrameLimiter &&
         a.Cursor == b.Cursor && a.ShowTutorial == b.ShowTutorial && a.LastProfileFile == b.LastProfileFile &&
         a.LastProfileName == b.LastProfileName && a.FirstStart == b.FirstStart && a.Fps == b.Fps &&
         a.Ssc == b.Ssc && a.Spc == b.Spc;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    orvane::platform::SetLogSink([](std::string_view) {});
    return true;
  }();
  (void)quiet;
  using orvane::TIniFile;
  const TIniFile ini = TIniFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  orvane::TGameOptions first;
  orvane::ReadOptionsFromIni(ini, first, true);
  if (!(first.MusicVolume >= 0.0f && first.MusicVolume <= 1.0f)) std::abort();
  if (!(first.SoundFxVolume >= 0.0f && first.SoundFxVolume <= 1.0f)) std::abort();

  const TIniFile written = TIniFile::Parse(orvane::WriteOptionsToIni(first, ini).ToText());
  orvane::TGameOptions second;
  orvane::ReadOptionsFromIni(written, second, false);
  if (!SameStored(first, second)) std::abort();
  return 0;
}
