// Feeds arbitrary bytes to the save-file reader: nothing may crash, every accepted file holds values in
// range, and what the writer makes of an accepted record reads back to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "platform/diagnostics.h"
#include "shell/profiles.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

bool Same(const orvane::TProfileRecord& a, const orvane::TProfileRecord& b) {
  return a.Name == b.Name && a.Score == b.Score && a.GameWasStarted == b.GameWasStarted &&
         a.GameWasCompleted == b.GameWasCompleted && a.Awards == b.Awards && a.Statuses == b.Statuses &&
         a.Totals == b.Totals;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    orvane::platform::SetLogSink([](std::string_view) {});
    return true;
  }();
  (void)quiet;
  using namespace orvane;
  const std::optional<TProfileRecord> record = DecodeProfile(std::span<const uint8_t>(data, size), 4);
  if (!record) return 0;
  Require(record->Score >= 0 && record->Statuses.size() == 4);
  for (int32_t i = 1; i <= AwardCount; ++i) Require(record->Awards[i] >= 0 && record->Awards[i] <= 3);
  for (int32_t status : record->Statuses) Require(status >= 0 && status <= 2);
  for (int32_t total : record->Totals) Require(total >= 0);
  const std::string again = EncodeProfile(*record);
  const std::optional<TProfileRecord> back =
      DecodeProfile(std::span(reinterpret_cast<const uint8_t*>(again.data()), again.size()), 4);
  Require(back && Same(*back, *record));
  return 0;
}
