// Ogg Vorbis decoding from memory: whole sounds into 16-bit PCM, and a seekable stream decoder that
// long tracks are played from while their Ogg data stays in memory.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace orvane::platform {

// Limits on what a sound file may claim before anything is allocated for it.
inline constexpr int32_t kSoundMinRate = 8000;
inline constexpr int32_t kSoundMaxRate = 192000;
inline constexpr int64_t kSoundMaxFrames = int64_t{20} * 60 * 48000;  // twenty minutes at 48 kHz

// Interleaved signed 16-bit samples.
struct TPcmSound {
  int32_t Channels = 0;  // 1 or 2
  int32_t Rate = 0;      // frames per second
  std::vector<int16_t> Samples;
  [[nodiscard]] int64_t Frames() const { return Channels > 0 ? static_cast<int64_t>(Samples.size()) / Channels : 0; }
};

// Decodes a whole Ogg Vorbis file. False (with `error`) for data that is not Ogg Vorbis, has other than
// one or two channels, an implausible rate or length, or breaks off with a decoding error.
bool DecodeOggVorbis(std::span<const uint8_t> bytes, TPcmSound& out, std::string* error);

// A seekable decoder over Ogg data that the caller keeps alive (and unmoved) for the decoder's life.
class TOggStream {
 public:
  TOggStream();
  ~TOggStream();
  TOggStream(const TOggStream&) = delete;
  TOggStream& operator=(const TOggStream&) = delete;

  // Checks the data as DecodeOggVorbis does; false (with `error`) when it cannot be played.
  bool Open(std::span<const uint8_t> bytes, std::string* error);
  [[nodiscard]] bool IsOpen() const;
  [[nodiscard]] int32_t Channels() const { return FChannels; }
  [[nodiscard]] int32_t Rate() const { return FRate; }
  [[nodiscard]] int64_t TotalFrames() const { return FTotalFrames; }

  // Decodes up to `frames` frames into `out` (room for frames * Channels() samples). Returns the frames
  // written: 0 at the end of the data, -1 on a decoding error.
  int32_t Read(int16_t* out, int32_t frames);
  // Moves to `frame` (clamped into the sound); false when the decoder refused.
  bool Seek(int64_t frame);

 private:
  struct TState;
  std::unique_ptr<TState> FState;
  int32_t FChannels = 0;
  int32_t FRate = 0;
  int64_t FTotalFrames = 0;
};

}  // namespace orvane::platform
