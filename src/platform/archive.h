// The game's resource archives ("Data\Common.dan" and the rest): records looked up by key, each a
// picture (straight-alpha RGBA sheet with its pattern layout) or a plain file (XML, font description, Ogg).
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::platform {

// ---------------------------------------------------------------------------------------------------
// File format, version 1. Every integer is little-endian.
//
//   header   32 bytes at offset 0
//     0  char[8]  magic "ORVDAN\r\n" (the CR LF catches text-mode copies)
//     8  u32      format version, 1
//    12  u32      record count (at most kArchiveMaxRecords)
//    16  u64      index offset (the index runs from there to the end of the file)
//    24  u32      CRC-32 of the whole index
//    28  u32      CRC-32 of header bytes 0..27
//   record data   the stored bytes of every record, back to back, from offset 32 to the index
//   index    one entry per record, in record order (the order loaders add them and report progress):
//     0  u64      offset of the stored bytes (inside the record data area)
//     8  u32      stored size
//    12  u32      decoded size (a picture: exactly width * height * 4)
//    16  u32      CRC-32 of the stored bytes
//    20  u8       kind: 0 plain file, 1 picture
//    21  u8       encoding: 0 stored, 1 LZ4 block, 2 zlib stream, 3 PNG (pictures only)
//    22  u16      key length, 1..255
//    24  u32 x 5  picture: sheet width, sheet height, pattern width, pattern height, pattern count;
//                 plain file: all 0
//    44  char[]   key: printable ASCII (32..126), not terminated
//
// Pictures are stored tightly packed: patterns laid row-major from the top-left, columns =
// sheet width / pattern width, no gutters (gutters matter only inside GPU textures, where the picture
// list adds them). Limits: sheet and pattern sides 1..16384, 1 <= pattern count <= columns * rows.
// The reader checks every number against the file size and these limits before it allocates, reads
// or decodes, verifies the stored bytes' CRC before decoding, and requires the decoder to produce
// exactly the decoded size.
//
// Encoding, chosen by measurement (bench/archive_bench.cpp: 48 cartoon sheets, 42.6 MB decoded, one
// core, Release, CRC check included; ranges over two runs on a busy machine, GiB/s as Google Benchmark
// prints them):
//     plain memcpy of the decoded bytes   11-13 GiB/s   (the baseline, same run)
//     LZ4, packed with LZ4HC              3.7-4.0 GiB/s, stored size  9.9 % of the decoded size
//     LZ4, fast packing                   2.7-4.1 GiB/s,             12.9 %
//     stored (no compression)             1.5-3.1 GiB/s,              100 % (the CRC of every byte dominates)
//     zlib                                0.38-0.57 GiB/s,            8.9 %
//     PNG                                 0.20-0.32 GiB/s,           11.1 %
// LZ4 decodes within a factor of about three of a memory copy and needs a tenth of the disk reads, so
// the packer writes LZ4HC blocks; the other encodings stay readable for measurements and hand-made
// archives.
// ---------------------------------------------------------------------------------------------------

inline constexpr int32_t kArchiveMaxRecords = 1 << 20;
inline constexpr int32_t kArchiveMaxKeyLength = 255;
inline constexpr int32_t kArchiveMaxPictureSide = 16384;
inline constexpr uint32_t kArchiveMaxFileSize = 256u << 20;  // plain files

enum class TArchiveRecordKind : uint8_t { File = 0, Picture = 1 };

// What the writer packs with. Lz4High is the slow, tight LZ4 packer; the file says Lz4 either way.
enum class TArchiveEncoding : uint8_t { Stored = 0, Lz4 = 1, Zlib = 2, Png = 3, Lz4High = 4 };

struct TArchiveRecordInfo {
  std::string Key;
  TArchiveRecordKind Kind = TArchiveRecordKind::File;
  TArchiveEncoding Encoding = TArchiveEncoding::Stored;
  uint64_t Offset = 0;
  uint32_t StoredSize = 0;
  uint32_t Size = 0;  // decoded bytes
  uint32_t Crc = 0;
  // Pictures only (0 for files).
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t PatternWidth = 0;
  int32_t PatternHeight = 0;
  int32_t PatternCount = 0;
};

// A read-only archive. Open() reads and checks the header and index only; records are read and
// decoded on request. Cheap to copy (copies share the open file). A default-constructed archive is
// empty: every lookup fails. Reading records from several threads at once is safe.
class TArchive {
 public:
  TArchive();
  ~TArchive();
  TArchive(const TArchive&);
  TArchive& operator=(const TArchive&);
  TArchive(TArchive&&) noexcept;
  TArchive& operator=(TArchive&&) noexcept;

  // std::nullopt when the file cannot be opened or its header or index is bad; `error` (may be
  // nullptr) then says why, naming the file.
  static std::optional<TArchive> Open(const std::filesystem::path& path, std::string* error);
  // The same over bytes in memory (tests, fuzzing, measurement). `name` is used in messages.
  static std::optional<TArchive> OpenMemory(std::vector<uint8_t> bytes, std::string_view name,
                                            std::string* error);
  // How the game opens its archives: a missing or broken archive is not an error. The result is
  // then empty and one line is reported.
  static TArchive OpenOrEmpty(const std::filesystem::path& path);

  [[nodiscard]] const std::string& Name() const { return FName; }
  [[nodiscard]] int32_t Count() const { return static_cast<int32_t>(FRecords.size()); }
  // `index` must be in 0..Count()-1.
  [[nodiscard]] const TArchiveRecordInfo& Info(int32_t index) const { return FRecords[index]; }
  // Without regard to ASCII case; the first record of a key wins; -1 when missing.
  [[nodiscard]] int32_t IndexOf(std::string_view key) const;

  // Decoded bytes of any record into `out` (resized; its capacity is reused). False (with `error`)
  // for an index out of range, a read failure, a checksum mismatch or a decoding failure.
  bool ReadRecord(int32_t index, std::vector<uint8_t>& out, std::string* error) const;
  // ReadRecord for plain files only.
  bool ReadFile(int32_t index, std::vector<uint8_t>& out, std::string* error) const;
  // ReadRecord for pictures only: Width * Height * 4 bytes of straight-alpha RGBA, rows top down.
  bool ReadPicture(int32_t index, std::vector<uint8_t>& rgba, std::string* error) const;

 private:
  struct TSource;
  std::string FName;
  std::shared_ptr<const TSource> FSource;
  std::vector<TArchiveRecordInfo> FRecords;
  std::vector<std::pair<std::string, int32_t>> FSortedKeys;  // lower-cased key, first index

  static std::optional<TArchive> OpenSource(std::shared_ptr<const TSource> source, std::string name,
                                            std::string* error);
};

// One step of ForEachRecord: the record, and its decoded bytes when `Ok` (RGBA for pictures). The
// bytes live in a buffer reused for the next record: copy what must outlive the call.
struct TArchiveRecordStep {
  int32_t Index = 0;
  const TArchiveRecordInfo* Info = nullptr;
  bool Ok = false;
  std::span<const uint8_t> Data;
  std::string Error;  // when !Ok
};

// Reads every record in record order and calls `step` once per record, broken records included
// (Ok false; the failure is also reported as one line), so a progress bar counting Count() steps
// always completes. Returns the number of records read without error.
int32_t ForEachRecord(const TArchive& archive, const std::function<void(const TArchiveRecordStep&)>& step);

// Builds an archive in memory and writes it in one piece. Used by the data tools and by tests.
class TArchiveWriter {
 public:
  // False (with `error`) when the key or the picture's layout breaks the format's limits, or when
  // `rgba` does not hold width * height * 4 bytes.
  bool AddPicture(std::string_view key, std::span<const uint8_t> rgba, int32_t width, int32_t height,
                  int32_t patternWidth, int32_t patternHeight, int32_t patternCount,
                  TArchiveEncoding encoding, std::string* error);
  bool AddFile(std::string_view key, std::span<const uint8_t> bytes, TArchiveEncoding encoding,
               std::string* error);
  [[nodiscard]] int32_t Count() const { return static_cast<int32_t>(FRecords.size()); }

  // The whole archive file.
  [[nodiscard]] std::vector<uint8_t> Bytes() const;
  // Writes Bytes() to a temporary file beside `path`, flushes it to disk and renames it over `path`.
  bool Save(const std::filesystem::path& path, std::string* error) const;

 private:
  struct TPending {
    TArchiveRecordInfo Info;
    std::vector<uint8_t> Stored;
  };
  std::vector<TPending> FRecords;
  bool Add(TArchiveRecordInfo info, std::span<const uint8_t> bytes, std::string* error);
};

// CRC-32 (the zlib polynomial) as the format uses it.
uint32_t ArchiveCrc32(std::span<const uint8_t> bytes);

}  // namespace orvane::platform
