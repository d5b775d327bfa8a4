// dan_list: prints each record of an archive: key, kind, decoded size, stored size and encoding, and
// for pictures the pattern (width x height x count) and the sheet size.
//
//   dan_list ARCHIVE [--check]     --check also decodes every record and fails on the first bad one
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/archive.h"

using namespace orvane::platform;

namespace {

// Both LZ4 levels share the name "lz4", since the level matters only when packing. The names are
// at most six characters long, which the %-6s column below relies on.
const char* EncodingName(TArchiveEncoding encoding) {
  switch (encoding) {
    case TArchiveEncoding::Stored: return "stored";
    case TArchiveEncoding::Lz4:
    case TArchiveEncoding::Lz4High: return "lz4";
    case TArchiveEncoding::Zlib: return "zlib";
    case TArchiveEncoding::Png: return "png";
  }
  return "?";
}

}  // namespace

int main(int argc, char** argv) {
  // The count is tested before argv[2] is read. Bad usage exits with 2, a failed open or decode
  // with 1.
  if (argc < 2 || (argc == 3 && std::string(argv[2]) != "--check") || argc > 3) {
    std::fprintf(stderr, "usage: dan_list ARCHIVE [--check]\n");
    return 2;
  }
  // Past the usage test, a third argument can only be --check.
  const bool check = argc == 3;
  std::string error;
  const std::optional<TArchive> archive = TArchive::Open(argv[1], &error);
  if (!archive) {
    std::fprintf(stderr, "dan_list: %s\n", error.c_str());
    return 1;
  }
  // Starts at the length of the heading "key", so short keys never make the column narrower than
  // its title.
  size_t keyWidth = 3;
  for (int32_t i = 0; i < archive->Count(); ++i) keyWidth = std::max(keyWidth, archive->Info(i).Key.size());
  std::printf("%-*s  %-7s  %10s  %10s  %-6s  %s\n", static_cast<int>(keyWidth), "key", "kind", "size", "stored",
              "coding", "pattern");
  // 64-bit sums, because 32-bit record sizes can add up past 4 GiB.
  uint64_t total = 0, stored = 0;
  std::vector<uint8_t> bytes;
  int failures = 0;
  for (int32_t i = 0; i < archive->Count(); ++i) {
    const TArchiveRecordInfo& info = archive->Info(i);
    std::string pattern = "-";
    if (info.Kind == TArchiveRecordKind::Picture) {
      // One 48 x 48 frame on a sheet of its own size prints as "48x48x1 (sheet 48x48)".
      pattern = std::to_string(info.PatternWidth) + "x" + std::to_string(info.PatternHeight) + "x" +
                std::to_string(info.PatternCount) + " (sheet " + std::to_string(info.Width) + "x" +
                std::to_string(info.Height) + ")";
    }
    std::printf("%-*s  %-7s  %10u  %10u  %-6s  %s\n", static_cast<int>(keyWidth), info.Key.c_str(),
                info.Kind == TArchiveRecordKind::Picture ? "picture" : "file", info.Size, info.StoredSize,
                EncodingName(info.Encoding), pattern.c_str());
    total += info.Size;
    stored += info.StoredSize;
    // A record that does not decode is still listed and totalled, and the loop goes on to the
    // next.
    if (check && !archive->ReadRecord(i, bytes, &error)) {
      std::fprintf(stderr, "dan_list: %s\n", error.c_str());
      ++failures;
    }
  }
  std::printf("%d records, %llu bytes decoded, %llu stored\n", archive->Count(),
              static_cast<unsigned long long>(total), static_cast<unsigned long long>(stored));
  // Not the count itself: 256 failures would reach a POSIX shell as 0.
  return failures ? 1 : 0;
}
