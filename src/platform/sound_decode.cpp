/*
 * Decodes Ogg Vorbis data held in memory through libvorbisfile, which reads it by way of a small
 * set of callbacks over a byte range. Opening a stream checks channels, rate and length before any
 * samples are decoded; reading and seeking then work in frames, and do nothing useful until an
 * open has succeeded. Decoding a whole sound is built on the same stream, read in steps until its
 * data ends.
 */
#include "platform/sound_decode.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace orvane::platform {

namespace {

// The decoder reads through these callbacks, so the Ogg data never has to be a file.
struct TMemoryReader {
  const uint8_t* Data = nullptr;
  size_t Size = 0;
  size_t Pos = 0;
};

// Delivers whole items only, as fread does: with 10 bytes left and a size of 4 it copies 2 items
// and leaves the last 2 bytes. Pos never passes Size, so the subtraction cannot wrap.
size_t MemoryRead(void* ptr, size_t size, size_t count, void* source) {
  auto* reader = static_cast<TMemoryReader*>(source);
  if (size == 0 || count == 0) return 0;
  const size_t left = reader->Size - reader->Pos;
  size_t items = left / size;
  if (items > count) items = count;
  std::memcpy(ptr, reader->Data + reader->Pos, items * size);
  reader->Pos += items * size;
  return items;
}

int MemorySeek(void* source, ogg_int64_t offset, int whence) {
  auto* reader = static_cast<TMemoryReader*>(source);
  int64_t base = 0;
  switch (whence) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = static_cast<int64_t>(reader->Pos); break;
    case SEEK_END: base = static_cast<int64_t>(reader->Size); break;
    default: return -1;
  }
  // Compares the offset with the room on either side rather than adding first, which could
  // overflow. With Size 100 and Pos 40, SEEK_CUR accepts -40 to 60. Landing exactly on the end is
  // allowed, as the library seeks there to find the length.
  if (offset < -base || offset > static_cast<int64_t>(reader->Size) - base) return -1;
  reader->Pos = static_cast<size_t>(base + offset);
  return 0;
}

long MemoryTell(void* source) { return static_cast<long>(static_cast<TMemoryReader*>(source)->Pos); }

// No close callback, because the bytes belong to the caller.
const ov_callbacks MemoryCallbacks = {MemoryRead, MemorySeek, nullptr, MemoryTell};

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

// Lives on the heap because the library keeps a pointer to Reader, which must not move while File
// is open.
struct TOggStream::TState {
  TMemoryReader Reader;
  OggVorbis_File File{};
  bool Opened = false;
  int Section = 0;
  ~TState() {
    // Only a file that opened may be cleared; after a failed open the library has already cleaned
    // up.
    if (Opened) ov_clear(&File);
  }
};

// Constructor and destructor are defined here because the unique_ptr needs the full TState, which
// the header only declares.
TOggStream::TOggStream() = default;
TOggStream::~TOggStream() = default;

bool TOggStream::IsOpen() const { return FState && FState->Opened; }

bool TOggStream::Open(std::span<const uint8_t> bytes, std::string* error) {
  // Replaces any earlier stream, so an object can be opened again; after a failure it is closed,
  // with channels, rate and length at 0.
  FState = std::make_unique<TState>();
  FChannels = FRate = 0;
  FTotalFrames = 0;
  FState->Reader = {bytes.data(), bytes.size(), 0};
  if (bytes.empty()) {
    SetError(error, "empty data");
    FState.reset();
    return false;
  }
  const int rc = ov_open_callbacks(&FState->Reader, &FState->File, nullptr, 0, MemoryCallbacks);
  if (rc != 0) {
    SetError(error, "not an Ogg Vorbis stream (code " + std::to_string(rc) + ")");
    FState.reset();
    return false;
  }
  FState->Opened = true;
  const vorbis_info* info = ov_info(&FState->File, -1);
  const ogg_int64_t total = ov_pcm_total(&FState->File, -1);
  if (!info || (info->channels != 1 && info->channels != 2)) {
    SetError(error, "unsupported channel count " + std::to_string(info ? info->channels : 0));
    FState.reset();
    return false;
  }
  if (info->rate < kSoundMinRate || info->rate > kSoundMaxRate) {
    SetError(error, "implausible sample rate " + std::to_string(info->rate));
    FState.reset();
    return false;
  }
  // A failed length query gives a negative total and is refused here too.
  if (total <= 0 || total > kSoundMaxFrames) {
    SetError(error, "implausible length of " + std::to_string(total) + " frames");
    FState.reset();
    return false;
  }
  FChannels = info->channels;
  FRate = static_cast<int32_t>(info->rate);
  FTotalFrames = total;
  return true;
}

int32_t TOggStream::Read(int16_t* out, int32_t frames) {
  if (!IsOpen() || frames <= 0) return 0;
  const int64_t wantBytes = int64_t{frames} * FChannels * 2;
  int64_t got = 0;
  // A hole in the data (OV_HOLE) is skipped; any other failure ends the stream with an error.
  int holes = 0;
  // ov_read usually returns much less than it was asked for, so it is called until the request is
  // met or the data ends.
  while (got < wantBytes) {
    const int chunk = static_cast<int>(std::min<int64_t>(wantBytes - got, 1 << 16));
    // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples.
    const long n = ov_read(&FState->File, reinterpret_cast<char*>(out) + got, chunk, 0, 2, 1, &FState->Section);
    if (n == 0) break;
    // Up to 15 holes are skipped in one call; the sixteenth counts as a failure, so badly damaged
    // data cannot keep the loop busy.
    if (n == OV_HOLE && ++holes < 16) continue;
    // Frames decoded before the failure are still delivered; -1 comes back only when there are
    // none.
    if (n < 0) return got > 0 ? static_cast<int32_t>(got / (FChannels * 2)) : -1;
    // A chained stream may change its layout midway; we play only what the first section promised.
    const vorbis_info* info = ov_info(&FState->File, FState->Section);
    if (!info || info->channels != FChannels) return -1;
    got += n;
  }
  return static_cast<int32_t>(got / (FChannels * 2));
}

bool TOggStream::Seek(int64_t frame) {
  if (!IsOpen()) return false;
  if (frame < 0) frame = 0;
  if (frame > FTotalFrames) frame = FTotalFrames;
  return ov_pcm_seek(&FState->File, frame) == 0;
}

bool DecodeOggVorbis(std::span<const uint8_t> bytes, TPcmSound& out, std::string* error) {
  out = TPcmSound{};
  TOggStream stream;
  if (!stream.Open(bytes, error)) return false;
  out.Channels = stream.Channels();
  out.Rate = stream.Rate();
  // The header's length is trusted only up to the cap checked in Open; the decoder may give less.
  out.Samples.resize(static_cast<size_t>(stream.TotalFrames()) * out.Channels);
  int64_t done = 0;
  while (done < stream.TotalFrames()) {
    const int32_t want = static_cast<int32_t>(std::min<int64_t>(stream.TotalFrames() - done, 1 << 15));
    const int32_t n = stream.Read(out.Samples.data() + done * out.Channels, want);
    if (n < 0) {
      SetError(error, "decoding failed after " + std::to_string(done) + " frames");
      out = TPcmSound{};
      return false;
    }
    // The data ended before the announced length. That is no error: the samples are cut to what
    // was decoded below.
    if (n == 0) break;
    done += n;
  }
  if (done == 0) {
    SetError(error, "no audio in the stream");
    out = TPcmSound{};
    return false;
  }
  out.Samples.resize(static_cast<size_t>(done) * out.Channels);
  return true;
}

}  // namespace orvane::platform
