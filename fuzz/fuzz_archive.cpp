// Feeds arbitrary bytes to the archive reader: open, look keys up, read and step through every record.
// The fuzz build skips the checksums (FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION), so mutations reach the
// index checks and the decoders behind them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/archive.h"
#include "platform/diagnostics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane::platform;
  static const bool quiet = [] {
    SetLogSink([](std::string_view) {});
    return true;
  }();
  (void)quiet;
  std::string error;
  std::optional<TArchive> archive = TArchive::OpenMemory(std::vector<uint8_t>(data, data + size), "fuzz", &error);
  if (!archive) return 0;
  std::vector<uint8_t> out;
  for (int32_t i = 0; i < archive->Count(); ++i) {
    const TArchiveRecordInfo& info = archive->Info(i);
    if (archive->IndexOf(info.Key) > i) __builtin_trap();  // the first record of a key must win
    if (archive->ReadRecord(i, out, &error) && out.size() != info.Size) __builtin_trap();
  }
  ForEachRecord(*archive, [](const TArchiveRecordStep& step) {
    if (step.Ok && step.Data.size() != step.Info->Size) __builtin_trap();
  });
  return 0;
}
