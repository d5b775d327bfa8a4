/*
 * Reads and writes a single-file archive of pictures and plain files: a fixed header, then the
 * stored record data, then an index that runs to the end of the file. Opening checks the header
 * and the whole index but leaves the record data alone; that is read, checked against its checksum
 * and decoded one record at a time. The writer encodes each record as it is added, and builds the
 * layout only when asked for the bytes. Reader and writer share the constants and byte helpers
 * below, so a layout change must be made on both sides.
 */
#include "platform/archive.h"

#include <fcntl.h>
#include <lz4.h>
#include <lz4hc.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "platform/diagnostics.h"

namespace orvane::platform {
namespace {

// The carriage return and line feed at the end mean that a copy altered by newline conversion
// fails the magic test.
constexpr char kMagic[8] = {'O', 'R', 'V', 'D', 'A', 'N', '\r', '\n'};
constexpr uint32_t kVersion = 1;
// Magic at 0, version at 8, record count at 12, index offset at 16 (64 bits), index checksum at
// 24, header checksum at 28. Numbers are little-endian.
constexpr size_t kHeaderSize = 32;
// Data offset at 0 (64 bits), stored size at 8, decoded size at 12, checksum at 16, kind at 20,
// encoding at 21, key length at 22 (16 bits), then five 32-bit picture fields from 24 to 43. The
// key follows directly, without padding.
constexpr size_t kEntryFixedSize = 44;
// No legal index is larger: every entry is at most kEntryFixedSize + 255 bytes.
constexpr uint64_t kMaxIndexSize = uint64_t{kArchiveMaxRecords} * (kEntryFixedSize + kArchiveMaxKeyLength);

// Built byte by byte, so neither the alignment of p nor the byte order of the machine matters. The
// bytes 1, 2, 0, 0 give 513.
uint32_t Get32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
uint64_t Get64(const uint8_t* p) { return uint64_t{Get32(p)} | (uint64_t{Get32(p + 4)} << 32); }
// Keeps the low 16 bits only, which is enough for a key length of at most 255.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
void Put64(std::vector<uint8_t>& out, uint64_t v) {
  Put32(out, static_cast<uint32_t>(v));
  Put32(out, static_cast<uint32_t>(v >> 32));
}
// Overwrites four existing bytes instead of appending; Bytes uses it to fill in the header it
// reserved.
void Set32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Returns false every time, so a caller can report and leave in one statement. A null error drops
// the text.
bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

// Folds A to Z only, independent of the locale. The sorted key list and the lookup must use the
// same folding, or the binary search misses keys.
std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// Bytes above 127 fail the test whether char is signed or not: they are either negative or larger
// than 126.
bool ValidKey(std::string_view key) {
  if (key.empty() || key.size() > static_cast<size_t>(kArchiveMaxKeyLength)) return false;
  return std::all_of(key.begin(), key.end(), [](char c) { return c >= 32 && c <= 126; });
}

// The pattern layout the picture list relies on; empty when valid, else the reason.
std::string CheckPictureLayout(int64_t width, int64_t height, int64_t patternWidth, int64_t patternHeight,
                               int64_t patternCount) {
  // The 64-bit parameters keep large index values as they are: 4294967295 stays a huge number and
  // is refused instead of turning into -1.
  const auto side = [](int64_t v) { return v >= 1 && v <= kArchiveMaxPictureSide; };
  if (!side(width) || !side(height)) return "sheet size out of range";
  if (!side(patternWidth) || !side(patternHeight)) return "pattern size out of range";
  if (patternWidth > width || patternHeight > height) return "pattern larger than the sheet";
  // Only whole patterns count. A 100 x 64 sheet with 32 x 32 patterns holds 3 across and 2 down,
  // so at most 6. The side checks above have already ruled out a division by zero.
  const int64_t capacity = (width / patternWidth) * (height / patternHeight);
  if (patternCount < 1 || patternCount > capacity) return "pattern count does not fit the sheet";
  return {};
}

// Largest decoded size that `storedSize` bytes can honestly produce with `encoding`; caps what a
// lying index can make us allocate.
uint64_t MaxDecodedSize(TArchiveEncoding encoding, uint64_t storedSize) {
  switch (encoding) {
    case TArchiveEncoding::Stored: return storedSize;
    // One LZ4 length byte adds at most 255 output bytes. Ten stored bytes may therefore claim up
    // to 2614 decoded ones.
    case TArchiveEncoding::Lz4: return storedSize * 255 + 64;
    case TArchiveEncoding::Zlib:
    // Deflate, which PNG uses as well, expands by at most about 1032 to 1.
    case TArchiveEncoding::Png: return storedSize * 1032 + 4096;
    default: return 0;
  }
}

// Scratch space for stored bytes read from a file, one per thread, kept between reads.
std::vector<uint8_t>& StoredScratch() {
  // A file read's span points into this buffer, so it holds only until the next read on the same
  // thread. ReadRecord finishes decoding before it returns.
  thread_local std::vector<uint8_t> scratch;
  return scratch;
}

bool DecodePng(std::span<const uint8_t> stored, const TArchiveRecordInfo& info, uint8_t* out,
               std::string* error) {
  png_image image;
  // libpng expects a cleared structure with the version set before the first call.
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, stored.data(), stored.size())) {
    return Fail(error, std::string("PNG: ") + image.message);
  }
  // The output buffer was sized from the index, so this test must come before the pixels are
  // written: a larger PNG would run past its end.
  if (image.width != static_cast<uint32_t>(info.Width) || image.height != static_cast<uint32_t>(info.Height)) {
    // The read was begun but is abandoned here, so its libpng state has to be released by hand.
    png_image_free(&image);
    return Fail(error, "PNG size differs from the index");
  }
  // Requests four 8-bit channels whatever the PNG holds. The zero row stride below means tightly
  // packed rows of width x 4 bytes.
  image.format = PNG_FORMAT_RGBA;
  if (!png_image_finish_read(&image, nullptr, out, 0, nullptr)) {
    std::string message = std::string("PNG: ") + image.message;
    png_image_free(&image);
    return Fail(error, message);
  }
  return true;
}

bool Decode(std::span<const uint8_t> stored, const TArchiveRecordInfo& info, uint8_t* out, std::string* error) {
  switch (info.Encoding) {
    case TArchiveEncoding::Stored:
      // An empty record may come with null pointers, which memcpy must not be given even for zero
      // bytes.
      if (info.Size) std::memcpy(out, stored.data(), info.Size);
      return true;
    case TArchiveEncoding::Lz4: {
      // Writes at most info.Size bytes and returns a negative number for malformed data or data
      // that needs more room. Data that decodes to less is caught by the size comparison below.
      const int produced = LZ4_decompress_safe(reinterpret_cast<const char*>(stored.data()),
                                               reinterpret_cast<char*>(out), static_cast<int>(stored.size()),
                                               static_cast<int>(info.Size));
      if (produced < 0) return Fail(error, "LZ4 data is corrupt");
      if (static_cast<uint32_t>(produced) != info.Size) return Fail(error, "decoded size differs from the index");
      return true;
    }
    case TArchiveEncoding::Zlib: {
      // Goes in as the room available in out and comes back as the number of bytes written.
      uLongf produced = info.Size;
      uLong consumed = stored.size();
      const int result = uncompress2(out, &produced, stored.data(), &consumed);
      if (result != Z_OK) return Fail(error, "zlib data is corrupt or longer than the index says");
      if (produced != info.Size) return Fail(error, "decoded size differs from the index");
      return true;
    }
    case TArchiveEncoding::Png: return DecodePng(stored, info, out, error);
    default: return Fail(error, "unknown encoding");
  }
}

}  // namespace

// Where the stored bytes come from: a whole archive in memory, or an open file read with pread.
struct TArchive::TSource {
  std::vector<uint8_t> Memory;
  // A negative descriptor marks a memory archive; Read uses it to choose between the two sources.
  int Descriptor = -1;
  uint64_t Size = 0;

  TSource() = default;
  // The destructor closes the descriptor, so a copy of this object would close it a second time.
  TSource(const TSource&) = delete;
  TSource& operator=(const TSource&) = delete;
  ~TSource() {
    if (Descriptor >= 0) ::close(Descriptor);
  }

  // Points `bytes` at [offset, offset + count); `scratch` holds them when they come from the file.
  bool Read(uint64_t offset, uint64_t count, std::vector<uint8_t>& scratch, std::span<const uint8_t>& bytes) const {
    // Compares with the remainder instead of adding, because offset + count could wrap around in
    // 64 bits and pass as a small number.
    if (offset > Size || count > Size - offset) return false;
    if (Descriptor < 0) {
      // This span points into Memory itself, with no copy, and lasts as long as the source does.
      bytes = std::span<const uint8_t>(Memory.data() + offset, count);
      return true;
    }
    scratch.resize(count);
    uint64_t done = 0;
    while (done < count) {
      // pread takes its position as an argument and leaves the file position alone, so archives
      // sharing a descriptor do not disturb each other. It may return fewer bytes than asked,
      // hence the loop.
      const ssize_t got = ::pread(Descriptor, scratch.data() + done, count - done, static_cast<off_t>(offset + done));
      if (got < 0 && errno == EINTR) continue;
      // Zero means the file ended early, for instance because it was shortened after its size was
      // taken.
      if (got <= 0) return false;
      done += static_cast<uint64_t>(got);
    }
    bytes = std::span<const uint8_t>(scratch.data(), count);
    return true;
  }
};

TArchive::TArchive() = default;
TArchive::~TArchive() = default;
// A copy shares the byte source with the original; the descriptor is closed when the last archive
// using it goes.
TArchive::TArchive(const TArchive&) = default;
TArchive& TArchive::operator=(const TArchive&) = default;
TArchive::TArchive(TArchive&&) noexcept = default;
TArchive& TArchive::operator=(TArchive&&) noexcept = default;

std::optional<TArchive> TArchive::Open(const std::filesystem::path& path, std::string* error) {
  // The source owns the descriptor from the start, so each early return below closes it.
  auto source = std::make_shared<TSource>();
  source->Descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (source->Descriptor < 0) {
    Fail(error, "archive \"" + path.string() + "\": cannot open: " + std::strerror(errno));
    return std::nullopt;
  }
  struct stat status{};
  // A directory can be opened read-only too, and only a regular file has a size the bounds checks
  // can rely on.
  if (::fstat(source->Descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    Fail(error, "archive \"" + path.string() + "\": not a regular file");
    return std::nullopt;
  }
  source->Size = static_cast<uint64_t>(status.st_size);
  return OpenSource(std::move(source), path.string(), error);
}

std::optional<TArchive> TArchive::OpenMemory(std::vector<uint8_t> bytes, std::string_view name, std::string* error) {
  auto source = std::make_shared<TSource>();
  // Taken before the move, which leaves bytes without its contents.
  source->Size = bytes.size();
  source->Memory = std::move(bytes);
  return OpenSource(std::move(source), std::string(name), error);
}

// Reports the failure once and hands back an archive without records, in which IndexOf finds
// nothing. The path is kept as its name for later messages.
TArchive TArchive::OpenOrEmpty(const std::filesystem::path& path) {
  std::string error;
  std::optional<TArchive> archive = Open(path, &error);
  if (archive) return std::move(*archive);
  ReportLine(error + " (the archive stays empty)");
  TArchive empty;
  empty.FName = path.string();
  return empty;
}

// Works from the outside in: header, index as a block, then each entry. Every size is checked
// before it is used to allocate or to step forward, so the order of the tests matters.
std::optional<TArchive> TArchive::OpenSource(std::shared_ptr<const TSource> source, std::string name,
                                             std::string* error) {
  const auto bad = [&](const std::string& why) {
    Fail(error, "archive \"" + name + "\": " + why);
    return std::nullopt;
  };
  std::vector<uint8_t> headerScratch;
  std::span<const uint8_t> header;
  if (!source->Read(0, kHeaderSize, headerScratch, header)) return bad("shorter than its header");
  if (std::memcmp(header.data(), kMagic, sizeof(kMagic)) != 0) return bad("not an archive (bad magic)");
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
  // The checksum covers the 28 bytes before it. Fuzzing builds skip the checksums so that altered
  // input still reaches the parsing code.
  if (Get32(header.data() + 28) != ArchiveCrc32(header.first(28))) return bad("header checksum mismatch");
#endif
  if (Get32(header.data() + 8) != kVersion) return bad("unsupported format version");
  const uint32_t count = Get32(header.data() + 12);
  const uint64_t indexOffset = Get64(header.data() + 16);
  const uint32_t indexCrc = Get32(header.data() + 24);
  if (count > static_cast<uint32_t>(kArchiveMaxRecords)) return bad("record count too large");
  // An index offset equal to the file size is allowed and means an empty index, which passes only
  // with a record count of 0.
  if (indexOffset < kHeaderSize || indexOffset > source->Size) return bad("index lies outside the file");
  const uint64_t indexSize = source->Size - indexOffset;
  // Each entry needs at least 45 bytes, the fixed part and a one-character key, so 100 records
  // need 4500. This bounds the count before memory is reserved for it.
  if (indexSize > kMaxIndexSize || uint64_t{count} * (kEntryFixedSize + 1) > indexSize) {
    return bad("index size does not match the record count");
  }

  std::vector<uint8_t> indexScratch;
  std::span<const uint8_t> index;
  if (!source->Read(indexOffset, indexSize, indexScratch, index)) return bad("cannot read the index");
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
  if (ArchiveCrc32(index) != indexCrc) return bad("index checksum mismatch");
#else
  (void)indexCrc;
#endif

  TArchive archive;
  archive.FName = std::move(name);
  archive.FRecords.reserve(count);
  size_t at = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const std::string where = "record " + std::to_string(i) + ": ";
    // at does not pass the index size, since each step forward is checked first; the subtraction
    // therefore cannot wrap.
    if (index.size() - at < kEntryFixedSize) return bad(where + "index entry truncated");
    const uint8_t* entry = index.data() + at;
    TArchiveRecordInfo info;
    info.Offset = Get64(entry);
    info.StoredSize = Get32(entry + 8);
    info.Size = Get32(entry + 12);
    info.Crc = Get32(entry + 16);
    const uint8_t kind = entry[20];
    const uint8_t encoding = entry[21];
    const uint32_t keyLength = uint32_t{entry[22]} | (uint32_t{entry[23]} << 8);
    if (keyLength < 1 || keyLength > static_cast<uint32_t>(kArchiveMaxKeyLength)) return bad(where + "key length out of range");
    if (index.size() - at - kEntryFixedSize < keyLength) return bad(where + "key runs past the index");
    const std::string_view key(reinterpret_cast<const char*>(entry + kEntryFixedSize), keyLength);
    if (!ValidKey(key)) return bad(where + "key is not printable ASCII");
    info.Key = std::string(key);
    at += kEntryFixedSize + keyLength;

    // The key is known to be printable from here on, so messages can name the record instead of
    // its number.
    const std::string named = "record \"" + info.Key + "\": ";
    if (kind > 1) return bad(named + "unknown kind");
    info.Kind = static_cast<TArchiveRecordKind>(kind);
    if (encoding > 3) return bad(named + "unknown encoding");
    info.Encoding = static_cast<TArchiveEncoding>(encoding);
    // Data must lie between the header and the index. Comparing with the space left after Offset
    // avoids a sum that could overflow.
    if (info.Offset < kHeaderSize || info.Offset > indexOffset || info.StoredSize > indexOffset - info.Offset) {
      return bad(named + "data lies outside the record area");
    }
    if (info.Size > MaxDecodedSize(info.Encoding, info.StoredSize)) return bad(named + "decoded size is implausible");
    const uint32_t width = Get32(entry + 24), height = Get32(entry + 28);
    const uint32_t patternWidth = Get32(entry + 32), patternHeight = Get32(entry + 36);
    const uint32_t patternCount = Get32(entry + 40);
    if (info.Kind == TArchiveRecordKind::Picture) {
      const std::string layout = CheckPictureLayout(width, height, patternWidth, patternHeight, patternCount);
      if (!layout.empty()) return bad(named + layout);
      // Four bytes per pixel: a 100 x 50 sheet must decode to exactly 20000 bytes. DecodePng
      // depends on this equality for the size of its output buffer.
      if (uint64_t{width} * height * 4 != info.Size) return bad(named + "decoded size differs from the sheet size");
      info.Width = static_cast<int32_t>(width);
      info.Height = static_cast<int32_t>(height);
      info.PatternWidth = static_cast<int32_t>(patternWidth);
      info.PatternHeight = static_cast<int32_t>(patternHeight);
      info.PatternCount = static_cast<int32_t>(patternCount);
    } else {
      // The combined bits are nonzero as soon as one of the five fields is.
      if (width | height | patternWidth | patternHeight | patternCount) return bad(named + "a file with picture fields");
      if (info.Encoding == TArchiveEncoding::Png) return bad(named + "a file cannot be PNG");
      if (info.Size > kArchiveMaxFileSize) return bad(named + "file too large");
    }
    archive.FRecords.push_back(std::move(info));
  }
  // The entries must use up the index exactly; leftover bytes mean that count and contents
  // disagree.
  if (at != index.size()) return bad("trailing bytes after the index");

  archive.FSortedKeys.reserve(count);
  for (int32_t i = 0; i < static_cast<int32_t>(count); ++i) {
    // The record number is the second part of the pair and so breaks ties when sorting.
    archive.FSortedKeys.emplace_back(LowerAscii(archive.FRecords[i].Key), i);
  }
  // Stable by index within one key, so lower_bound finds the first record of a key.
  std::sort(archive.FSortedKeys.begin(), archive.FSortedKeys.end());
  archive.FSource = std::move(source);
  return archive;
}

// Ignores ASCII case and returns -1 for an unknown key. If records 2 and 5 are "Logo" and "logo",
// either spelling gives 2.
int32_t TArchive::IndexOf(std::string_view key) const {
  const std::string lower = LowerAscii(key);
  const auto it = std::lower_bound(FSortedKeys.begin(), FSortedKeys.end(), lower,
                                   [](const auto& entry, const std::string& k) { return entry.first < k; });
  // lower_bound stops at the first key not below the wanted one, which may be a different key, so
  // equality is tested separately.
  if (it == FSortedKeys.end() || it->first != lower) return -1;
  return it->second;
}

bool TArchive::ReadRecord(int32_t index, std::vector<uint8_t>& out, std::string* error) const {
  if (index < 0 || index >= Count()) return Fail(error, "archive \"" + FName + "\": no record " + std::to_string(index));
  const TArchiveRecordInfo& info = FRecords[index];
  const auto bad = [&](const std::string& why) {
    return Fail(error, "archive \"" + FName + "\": record \"" + info.Key + "\": " + why);
  };
  std::span<const uint8_t> stored;
  if (!FSource->Read(info.Offset, info.StoredSize, StoredScratch(), stored)) return bad("cannot read its data");
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
  // The checksum is over the stored bytes, so damage shows up before a decoder sees the data.
  if (ArchiveCrc32(stored) != info.Crc) return bad("checksum mismatch");
#endif
  // Sized before decoding because the decoders write into this memory and do not grow it.
  out.resize(info.Size);
  std::string why;
  if (!Decode(stored, info, out.data(), &why)) {
    // Drops partly decoded bytes. Failures before the resize leave the caller's buffer as it was.
    out.clear();
    return bad(why);
  }
  return true;
}

bool TArchive::ReadFile(int32_t index, std::vector<uint8_t>& out, std::string* error) const {
  // Tests the kind only for an existing record; a bad index falls through to ReadRecord, which
  // reports it.
  if (index >= 0 && index < Count() && FRecords[index].Kind != TArchiveRecordKind::File) {
    return Fail(error, "archive \"" + FName + "\": record \"" + FRecords[index].Key + "\" is a picture, not a file");
  }
  return ReadRecord(index, out, error);
}

bool TArchive::ReadPicture(int32_t index, std::vector<uint8_t>& rgba, std::string* error) const {
  if (index >= 0 && index < Count() && FRecords[index].Kind != TArchiveRecordKind::Picture) {
    return Fail(error, "archive \"" + FName + "\": record \"" + FRecords[index].Key + "\" is a file, not a picture");
  }
  return ReadRecord(index, rgba, error);
}

// Calls step for failed records too, with Ok false and empty Data, and carries on with the next
// one. One buffer serves all records, so step must copy whatever it wants to keep. Returns the
// number of records read without error.
int32_t ForEachRecord(const TArchive& archive, const std::function<void(const TArchiveRecordStep&)>& step) {
  std::vector<uint8_t> buffer;
  TArchiveRecordStep current;
  int32_t good = 0;
  for (int32_t i = 0; i < archive.Count(); ++i) {
    current.Index = i;
    current.Info = &archive.Info(i);
    current.Error.clear();
    current.Ok = archive.ReadRecord(i, buffer, &current.Error);
    if (current.Ok) {
      ++good;
      current.Data = std::span<const uint8_t>(buffer.data(), buffer.size());
    } else {
      // Without this, Data would still point at the buffer of an earlier record.
      current.Data = {};
      ReportLine(current.Error);
    }
    step(current);
  }
  return good;
}

uint32_t ArchiveCrc32(std::span<const uint8_t> bytes) {
  // Calling with a null buffer yields the start value. The _z variant takes a size_t length, so
  // large blocks need no splitting.
  uLong crc = crc32_z(0L, Z_NULL, 0);
  crc = crc32_z(crc, bytes.data(), bytes.size());
  return static_cast<uint32_t>(crc);
}

// ----- writer -----

namespace {

bool Encode(TArchiveEncoding encoding, std::span<const uint8_t> bytes, const TArchiveRecordInfo& info,
            std::vector<uint8_t>& stored, std::string* error) {
  switch (encoding) {
    case TArchiveEncoding::Stored: stored.assign(bytes.begin(), bytes.end()); return true;
    case TArchiveEncoding::Lz4:
    case TArchiveEncoding::Lz4High: {
      // The LZ4 functions take int sizes, so the limit has to be tested before the casts.
      if (bytes.size() > static_cast<size_t>(LZ4_MAX_INPUT_SIZE)) return Fail(error, "too large for LZ4");
      // Room for the worst case, so incompressible input still fits; the buffer is cut to the real
      // length afterwards.
      stored.resize(static_cast<size_t>(LZ4_compressBound(static_cast<int>(bytes.size()))));
      const char* src = reinterpret_cast<const char*>(bytes.data());
      char* dst = reinterpret_cast<char*>(stored.data());
      // Both compressors write the same LZ4 format and differ in effort, so one decoder reads
      // either.
      const int n = encoding == TArchiveEncoding::Lz4
                        ? LZ4_compress_default(src, dst, static_cast<int>(bytes.size()), static_cast<int>(stored.size()))
                        : LZ4_compress_HC(src, dst, static_cast<int>(bytes.size()), static_cast<int>(stored.size()),
                                          LZ4HC_CLEVEL_DEFAULT);
      if (n <= 0) return Fail(error, "LZ4 compression failed");
      stored.resize(static_cast<size_t>(n));
      return true;
    }
    case TArchiveEncoding::Zlib: {
      // Starts as the worst-case room and is replaced by compress2 with the length actually
      // written.
      uLongf size = compressBound(bytes.size());
      stored.resize(size);
      if (compress2(stored.data(), &size, bytes.data(), bytes.size(), 9) != Z_OK) return Fail(error, "zlib compression failed");
      stored.resize(size);
      return true;
    }
    case TArchiveEncoding::Png: {
      if (info.Kind != TArchiveRecordKind::Picture) return Fail(error, "only pictures can be PNG");
      png_image image;
      std::memset(&image, 0, sizeof(image));
      image.version = PNG_IMAGE_VERSION;
      image.width = static_cast<uint32_t>(info.Width);
      image.height = static_cast<uint32_t>(info.Height);
      image.format = PNG_FORMAT_RGBA;
      png_alloc_size_t size = 0;
      // With no output memory this call only works out the size needed; the second call writes the
      // PNG.
      if (!png_image_write_to_memory(&image, nullptr, &size, 0, bytes.data(), 0, nullptr)) {
        return Fail(error, std::string("PNG: ") + image.message);
      }
      stored.resize(size);
      if (!png_image_write_to_memory(&image, stored.data(), &size, 0, bytes.data(), 0, nullptr)) {
        return Fail(error, std::string("PNG: ") + image.message);
      }
      stored.resize(size);
      return true;
    }
  }
  return Fail(error, "unknown encoding");
}

}  // namespace

// Encodes at once, so bytes need not outlive the call. The encoding in info is a request: the
// record may end up stored plain. On failure nothing is added.
bool TArchiveWriter::Add(TArchiveRecordInfo info, std::span<const uint8_t> bytes, std::string* error) {
  if (!ValidKey(info.Key)) return Fail(error, "key \"" + info.Key + "\": 1 to 255 printable ASCII characters expected");
  if (FRecords.size() >= static_cast<size_t>(kArchiveMaxRecords)) return Fail(error, "too many records");
  TPending pending;
  TArchiveEncoding encoding = info.Encoding;
  if (!Encode(encoding, bytes, info, pending.Stored, error)) return false;
  // A record that does not shrink is kept as it is: decoding it is a copy.
  if (encoding != TArchiveEncoding::Stored && pending.Stored.size() >= bytes.size()) {
    // Equal length counts as no gain too: 10 bytes that compress to 10 or 12 are stored as the
    // original 10.
    encoding = TArchiveEncoding::Stored;
    pending.Stored.assign(bytes.begin(), bytes.end());
  }
  // The high setting matters only while compressing. Decode has no case for it, so the index must
  // say plain LZ4.
  if (encoding == TArchiveEncoding::Lz4High) encoding = TArchiveEncoding::Lz4;
  info.Encoding = encoding;
  info.Size = static_cast<uint32_t>(bytes.size());
  info.StoredSize = static_cast<uint32_t>(pending.Stored.size());
  // Taken after the encoding is settled, because ReadRecord checks the stored bytes, not the
  // decoded ones.
  info.Crc = ArchiveCrc32(pending.Stored);
  pending.Info = std::move(info);
  FRecords.push_back(std::move(pending));
  return true;
}

bool TArchiveWriter::AddPicture(std::string_view key, std::span<const uint8_t> rgba, int32_t width, int32_t height,
                                int32_t patternWidth, int32_t patternHeight, int32_t patternCount,
                                TArchiveEncoding encoding, std::string* error) {
  // Comes before the size test, which casts width and height to unsigned and needs them positive.
  const std::string layout = CheckPictureLayout(width, height, patternWidth, patternHeight, patternCount);
  if (!layout.empty()) return Fail(error, "picture \"" + std::string(key) + "\": " + layout);
  if (rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    return Fail(error, "picture \"" + std::string(key) + "\": pixel buffer does not match the sheet size");
  }
  TArchiveRecordInfo info;
  info.Key = std::string(key);
  info.Kind = TArchiveRecordKind::Picture;
  info.Encoding = encoding;
  info.Width = width;
  info.Height = height;
  info.PatternWidth = patternWidth;
  info.PatternHeight = patternHeight;
  info.PatternCount = patternCount;
  return Add(std::move(info), rgba, error);
}

bool TArchiveWriter::AddFile(std::string_view key, std::span<const uint8_t> bytes, TArchiveEncoding encoding,
                             std::string* error) {
  // The same limits the reader applies to files, tested here so that no archive is written that
  // would not open.
  if (bytes.size() > kArchiveMaxFileSize) return Fail(error, "file \"" + std::string(key) + "\": too large");
  if (encoding == TArchiveEncoding::Png) return Fail(error, "file \"" + std::string(key) + "\": only pictures can be PNG");
  TArchiveRecordInfo info;
  info.Key = std::string(key);
  info.Kind = TArchiveRecordKind::File;
  info.Encoding = encoding;
  return Add(std::move(info), bytes, error);
}

std::vector<uint8_t> TArchiveWriter::Bytes() const {
  // Reserves the header as zeros; its fields are known only once the data and index have been
  // appended.
  std::vector<uint8_t> out(kHeaderSize, 0);
  std::vector<uint64_t> offsets;
  offsets.reserve(FRecords.size());
  for (const TPending& record : FRecords) {
    // Noted before the data is appended. Records of 100 and 50 stored bytes start at 32 and 132,
    // and the index then starts at 182.
    offsets.push_back(out.size());
    out.insert(out.end(), record.Stored.begin(), record.Stored.end());
  }
  const uint64_t indexOffset = out.size();
  for (size_t i = 0; i < FRecords.size(); ++i) {
    const TArchiveRecordInfo& info = FRecords[i].Info;
    Put64(out, offsets[i]);
    Put32(out, info.StoredSize);
    Put32(out, info.Size);
    Put32(out, info.Crc);
    out.push_back(static_cast<uint8_t>(info.Kind));
    out.push_back(static_cast<uint8_t>(info.Encoding));
    Put16(out, static_cast<uint32_t>(info.Key.size()));
    for (int32_t v : {info.Width, info.Height, info.PatternWidth, info.PatternHeight, info.PatternCount}) {
      Put32(out, static_cast<uint32_t>(v));
    }
    out.insert(out.end(), info.Key.begin(), info.Key.end());
  }
  std::memcpy(out.data(), kMagic, sizeof(kMagic));
  Set32(out.data() + 8, kVersion);
  Set32(out.data() + 12, static_cast<uint32_t>(FRecords.size()));
  for (int i = 0; i < 8; ++i) out[16 + i] = static_cast<uint8_t>(indexOffset >> (8 * i));
  // The index checksum must be written before the header checksum, which covers it.
  Set32(out.data() + 24, ArchiveCrc32(std::span<const uint8_t>(out).subspan(indexOffset)));
  Set32(out.data() + 28, ArchiveCrc32(std::span<const uint8_t>(out).first(28)));
  return out;
}

// Writes a temporary file beside the target and renames it over the target at the end, so a failed
// write leaves an existing archive untouched.
bool TArchiveWriter::Save(const std::filesystem::path& path, std::string* error) const {
  const std::vector<uint8_t> bytes = Bytes();
  std::filesystem::path temp = path;
  // The process number keeps two processes saving to the same path from sharing a temporary file.
  // Staying in the same directory lets rename work within one file system.
  temp += ".tmp-" + std::to_string(::getpid());
  const auto bad = [&](const std::string& why) {
    // Saved first because unlink may overwrite errno before the message is built.
    const int saved = errno;
    ::unlink(temp.c_str());
    return Fail(error, "archive \"" + path.string() + "\": " + why + ": " + std::strerror(saved));
  };
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(error, "archive \"" + path.string() + "\": cannot create \"" + temp.string() + "\": " + std::strerror(errno));
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      return bad("write failed");
    }
    // write may accept only part of the data, so the loop goes on from where it stopped.
    done += static_cast<size_t>(n);
  }
  // Forces the contents out before the rename; otherwise a system crash could leave the final name
  // on an incomplete file.
  if (::fsync(fd) != 0) {
    ::close(fd);
    return bad("fsync failed");
  }
  // Some file systems report a delayed write error only on close, so its result counts as well.
  if (::close(fd) != 0) return bad("close failed");
  // Replaces an existing target in one step, so a reader opening the path gets either the old
  // archive or the new one.
  if (::rename(temp.c_str(), path.c_str()) != 0) return bad("rename failed");
  return true;
}

}  // namespace orvane::platform
