// The voice device over OpenAL Soft. Short sounds are decoded whole into one buffer each; long ones
// (music, ambience loops) keep only their Ogg data and are decoded into a few small queued buffers per
// voice, refilled from Pump(), which keeps the decoded catalogue small.
#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/diagnostics.h"
#include "platform/sound_decode.h"
#include "platform/sound_voice.h"

namespace orvane::platform {

namespace {

// A sound longer than this many decoded bytes streams.
constexpr size_t kStreamAboveBytes = size_t{1} << 20;
// Voices asked of the device; the pool stops earlier when the device refuses more sources.
constexpr int32_t kWantedVoices = 128;
// Per streaming voice: kStreamBuffers buffers of kStreamChunkFrames frames (about 1.5 s at 44.1 kHz).
constexpr int32_t kStreamBuffers = 4;
// Pump() must come round before the queue runs dry. Four buffers of 16384 frames make 65536
// frames: about 1.37 s at 48 kHz, but only 0.34 s at 192 kHz, and a pitch of 2 halves either
// figure.
constexpr int32_t kStreamChunkFrames = 16384;

// Streamed decides which half is filled: Buffer for a whole sound, Ogg for a streamed one. Open
// decoders point into Ogg's bytes; when FSounds grows, the vectors are moved and those bytes stay
// where they are, so Ogg must not be changed after loading.
struct TAlSound {
  bool Streamed = false;
  ALuint Buffer = 0;  // whole sounds
  std::vector<uint8_t> Ogg;  // streamed sounds
  int32_t Channels = 0;
  int32_t Rate = 0;
  int64_t Frames = 0;
};

// Ties a queued AL buffer to the part of the sound it holds. AL reports a position only within its
// queue, so Offset() needs StartFrame to turn that back into a position in the sound.
struct TQueued {
  ALuint Buffer = 0;
  int64_t StartFrame = 0;
  int32_t Frames = 0;
};

// While a stream runs, each of its Buffers is either in Queue (handed to the source) or in Spare
// (free to be filled). The buffers are made at the voice's first streamed sound and then kept
// until the device is destroyed.
struct TAlVoice {
  ALuint Source = 0;
  int32_t Sound = -1;
  bool Active = false;  // started and not yet ended (a stream between refills counts as sounding)
  // Streaming only.
  bool Streaming = false;
  bool Loop = false;
  // Set by Fill() once the decoder has no more to give; it stops further reads until Restream()
  // clears it. The buffers already queued still play out.
  bool AtEnd = false;
  std::unique_ptr<TOggStream> Stream;
  // The frame the next decoded chunk starts at, which becomes its StartFrame. Zero means nothing
  // has been decoded since the last rewind, and Fill() relies on that.
  int64_t NextFrame = 0;
  std::array<ALuint, kStreamBuffers> Buffers{};
  std::vector<TQueued> Queue;  // oldest first
  std::vector<ALuint> Spare;
};

// Two cases are enough, since TOggStream::Open() refuses everything but one or two channels.
ALenum FormatOf(int32_t channels) { return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }

// Voices and sounds are plain indices into FVoices and FSounds. Whole sounds are left to AL once
// started, while streams depend on regular Pump() calls for their data and for noticing their end.
class TOpenALDevice final : public TVoiceDevice {
 public:
  TOpenALDevice() {
    FDevice = alcOpenDevice(nullptr);
    if (!FDevice) {
      ReportLine("Sound: no audio device could be opened; the game runs silent");
      return;
    }
    FContext = alcCreateContext(FDevice, nullptr);
    if (!FContext || alcMakeContextCurrent(FContext) != ALC_TRUE) {
      ReportLine("Sound: the audio device gave no context; the game runs silent");
      if (FContext) alcDestroyContext(FContext);
      FContext = nullptr;
      alcCloseDevice(FDevice);
      FDevice = nullptr;
      return;
    }
    const ALCchar* name = alcGetString(FDevice, ALC_DEVICE_SPECIFIER);
    FName = name ? name : "default";
    // AL keeps an error until it is read, so an old one is cleared here; otherwise the first check
    // in the loop could blame the wrong call and leave the pool empty.
    alGetError();
    FVoices.reserve(kWantedVoices);
    for (int32_t i = 0; i < kWantedVoices; ++i) {
      ALuint source = 0;
      alGenSources(1, &source);
      if (alGetError() != AL_NO_ERROR) break;
      TAlVoice voice;
      voice.Source = source;
      // Neither list ever holds more than kStreamBuffers entries, so refilling a stream does not
      // allocate for them.
      voice.Queue.reserve(kStreamBuffers);
      voice.Spare.reserve(kStreamBuffers);
      FVoices.push_back(std::move(voice));
    }
    // Room for one stereo chunk, 16384 * 2 = 32768 samples. All voices can share it because
    // alBufferData copies the samples before the next chunk is decoded.
    FChunk.resize(static_cast<size_t>(kStreamChunkFrames) * 2);
  }

  ~TOpenALDevice() override {
    // A constructor that failed has already closed whatever it opened and left FDevice null.
    if (!FDevice) return;
    // Sources before buffers before the context before the device: AL refuses to delete a buffer
    // that a source still holds.
    for (auto& voice : FVoices) {
      alSourceStop(voice.Source);
      alSourcei(voice.Source, AL_BUFFER, 0);
      alDeleteSources(1, &voice.Source);
      // All the buffers of a voice are generated in one call, so the first one answers for the
      // whole set.
      if (voice.Buffers[0] != 0) alDeleteBuffers(kStreamBuffers, voice.Buffers.data());
    }
    for (auto& sound : FSounds) {
      if (sound.Buffer != 0) alDeleteBuffers(1, &sound.Buffer);
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(FContext);
    alcCloseDevice(FDevice);
  }

  bool IsOpen() const override { return FDevice != nullptr; }
  std::string Name() const override { return FName; }
  int32_t VoiceCount() const override { return static_cast<int32_t>(FVoices.size()); }

  // Opens the data once as a probe to learn its layout and length, then either decodes it whole or
  // keeps the Ogg bytes. The result is the index in FSounds; no sound is ever removed, so it stays
  // valid for the device's life.
  int32_t LoadSound(std::span<const uint8_t> ogg, std::string* error) override {
    if (!IsOpen()) {
      if (error) *error = "no sound device";
      return -1;
    }
    TOggStream probe;
    if (!probe.Open(ogg, error)) return -1;
    TAlSound sound;
    sound.Channels = probe.Channels();
    sound.Rate = probe.Rate();
    sound.Frames = probe.TotalFrames();
    // Two bytes a sample. The limit of 1048576 bytes is 262144 stereo frames, so at 44.1 kHz a
    // stereo sound streams above about 5.9 s and a mono one above about 11.9 s.
    const size_t decodedBytes = static_cast<size_t>(sound.Frames) * sound.Channels * 2;
    if (decodedBytes > kStreamAboveBytes) {
      // Decoding errors further in end the stream early (Pump); checking the whole file here would
      // double the loading time of the music.
      sound.Streamed = true;
      // A copy, because each later Start() opens a decoder on these bytes, long after the caller's
      // span may be gone.
      sound.Ogg.assign(ogg.begin(), ogg.end());
    } else {
      TPcmSound pcm;
      if (!DecodeOggVorbis(ogg, pcm, error)) return -1;
      alGetError();
      alGenBuffers(1, &sound.Buffer);
      alBufferData(sound.Buffer, FormatOf(pcm.Channels), pcm.Samples.data(),
                   static_cast<ALsizei>(pcm.Samples.size() * sizeof(int16_t)), pcm.Rate);
      // One check covers both calls above, since AL holds on to the first error until it is read.
      if (alGetError() != AL_NO_ERROR) {
        if (sound.Buffer != 0) alDeleteBuffers(1, &sound.Buffer);
        if (error) *error = "the device refused the buffer";
        return -1;
      }
      // The decoder may deliver fewer frames than the header announced; the length actually
      // decoded replaces the announced one.
      sound.Frames = pcm.Frames();
    }
    FSounds.push_back(std::move(sound));
    return static_cast<int32_t>(FSounds.size()) - 1;
  }

  // The division needs no check for zero: a sound is only stored after its rate was found to be at
  // least kSoundMinRate.
  double SoundSeconds(int32_t sound) const override {
    const TAlSound* s = SoundOf(sound);
    return s ? static_cast<double>(s->Frames) / s->Rate : 0.0;
  }

  void Start(int32_t voice, int32_t sound, bool loop, float gain, float pitch, double offsetSeconds) override {
    TAlVoice* v = VoiceOf(voice);
    const TAlSound* s = SoundOf(sound);
    if (!v || !s) return;
    // The source may still hold an earlier sound, and AL does not let the buffer of a playing
    // source be changed.
    Halt(*v);
    v->Sound = sound;
    alSourcef(v->Source, AL_GAIN, gain);
    alSourcef(v->Source, AL_PITCH, pitch);
    if (!s->Streamed) {
      // Set on every start, because the source keeps the value from the sound it played before.
      alSourcei(v->Source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
      alSourcei(v->Source, AL_BUFFER, static_cast<ALint>(s->Buffer));
      // On a source that is not playing, AL remembers the offset and applies it at the next play,
      // so it goes after the buffer and before alSourcePlay.
      if (offsetSeconds > 0.0) alSourcef(v->Source, AL_SEC_OFFSET, static_cast<ALfloat>(offsetSeconds));
      alSourcePlay(v->Source);
      v->Active = true;
      return;
    }
    // AL would loop over the queued buffers only and never count them as processed, so Pump()
    // would get none back. Fill() does the looping by rewinding the decoder.
    alSourcei(v->Source, AL_LOOPING, AL_FALSE);
    if (v->Buffers[0] == 0) alGenBuffers(kStreamBuffers, v->Buffers.data());
    v->Streaming = true;
    v->Loop = loop;
    v->Stream = std::make_unique<TOggStream>();
    if (!v->Stream->Open(s->Ogg, nullptr)) {
      v->Streaming = false;
      return;
    }
    v->Active = true;
    // Restream() ends the voice again if nothing can be decoded from there, so Active may be false
    // on return.
    Restream(*v, *s, FrameAt(*s, offsetSeconds));
  }

  void Stop(int32_t voice) override {
    if (TAlVoice* v = VoiceOf(voice)) Halt(*v);
  }

  void SetGain(int32_t voice, float gain) override {
    if (TAlVoice* v = VoiceOf(voice)) alSourcef(v->Source, AL_GAIN, gain);
  }

  void SetPitch(int32_t voice, float pitch) override {
    if (TAlVoice* v = VoiceOf(voice)) alSourcef(v->Source, AL_PITCH, pitch);
  }

  void SetOffset(int32_t voice, double seconds) override {
    TAlVoice* v = VoiceOf(voice);
    if (!v || !v->Active) return;
    const TAlSound* s = SoundOf(v->Sound);
    if (!s) return;
    if (!v->Streaming) {
      alSourcef(v->Source, AL_SEC_OFFSET, static_cast<ALfloat>(std::min(seconds, SoundSeconds(v->Sound))));
      return;
    }
    Restream(*v, *s, FrameAt(*s, seconds));
  }

  // Also the place where the end of a whole sound is noticed: Active is cleared as soon as AL no
  // longer reports the source as playing.
  bool IsPlaying(int32_t voice) override {
    TAlVoice* v = VoiceOf(voice);
    if (!v || !v->Active) return false;
    if (v->Streaming) return true;  // ends in Pump
    ALint state = AL_STOPPED;
    alGetSourcei(v->Source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) return true;
    v->Active = false;
    return false;
  }

  double Offset(int32_t voice) override {
    TAlVoice* v = VoiceOf(voice);
    if (!v || !IsPlaying(voice)) return 0.0;
    const TAlSound* s = SoundOf(v->Sound);
    if (!s) return 0.0;
    if (!v->Streaming) {
      ALfloat seconds = 0;
      alGetSourcef(v->Source, AL_SEC_OFFSET, &seconds);
      return seconds;
    }
    if (v->Queue.empty()) return 0.0;
    ALint played = 0;
    // For a queue this counts through all buffers still attached, including finished ones that
    // Pump() has not yet taken off.
    alGetSourcei(v->Source, AL_SAMPLE_OFFSET, &played);
    // The offset counts from the oldest buffer still queued; buffers may wrap round the loop point.
    int64_t frame = v->Queue.front().StartFrame;
    // Walks the queue, taking off each buffer already passed. In a looping sound of 100000 frames
    // the queue may hold frames 98304 to 99999 (1696 frames) and then start at 0 again: played =
    // 2000 passes the first buffer, leaves 304, and gives frame 304.
    for (const TQueued& q : v->Queue) {
      if (played < q.Frames) {
        frame = q.StartFrame + played;
        break;
      }
      played -= q.Frames;
      frame = q.StartFrame + q.Frames;
    }
    // A position right at the end wraps to 0: frame 100000 of 100000 reads as the start.
    return static_cast<double>(frame % std::max<int64_t>(s->Frames, 1)) / s->Rate;
  }

  void Pump() override {
    for (auto& v : FVoices) {
      if (!v.Active || !v.Streaming) continue;
      const TAlSound* s = SoundOf(v.Sound);
      if (!s) continue;
      ALint processed = 0;
      alGetSourcei(v.Source, AL_BUFFERS_PROCESSED, &processed);
      while (processed-- > 0 && !v.Queue.empty()) {
        ALuint buffer = 0;
        // AL returns buffers in the order they were queued, so the one returned is the front entry
        // of Queue, and the two lists stay in step.
        alSourceUnqueueBuffers(v.Source, 1, &buffer);
        v.Queue.erase(v.Queue.begin());
        v.Spare.push_back(buffer);
      }
      Fill(v, *s);
      ALint state = AL_STOPPED;
      alGetSourcei(v.Source, AL_SOURCE_STATE, &state);
      // Still empty after Fill() means that everything was played and the decoder has no more, so
      // this is where a stream ends.
      if (v.Queue.empty()) {
        Halt(v);
      } else if (state != AL_PLAYING) {
        // Starved between pumps (a long frame): carry on where the queue stands.
        alSourcePlay(v.Source);
      }
    }
  }

 private:
  ALCdevice* FDevice = nullptr;
  ALCcontext* FContext = nullptr;
  std::string FName;
  std::vector<TAlVoice> FVoices;
  std::vector<TAlSound> FSounds;
  std::vector<int16_t> FChunk;

  TAlVoice* VoiceOf(int32_t voice) {
    if (voice < 0 || voice >= static_cast<int32_t>(FVoices.size())) return nullptr;
    return &FVoices[static_cast<size_t>(voice)];
  }
  const TAlSound* SoundOf(int32_t sound) const {
    if (sound < 0 || sound >= static_cast<int32_t>(FSounds.size())) return nullptr;
    return &FSounds[static_cast<size_t>(sound)];
  }
  // The comparison is written so that NaN also gives 0, and the clamp is done in double so that a
  // huge value never reaches the integer cast. At 44100 Hz, 1.5 s gives frame 66150.
  static int64_t FrameAt(const TAlSound& s, double seconds) {
    if (!(seconds > 0.0)) return 0;
    const double frame = std::floor(seconds * s.Rate);
    return frame >= static_cast<double>(s.Frames) ? s.Frames : static_cast<int64_t>(frame);
  }

  // The source must be stopped before its buffers are detached. The AL buffers themselves survive
  // for the voice's next stream.
  void Halt(TAlVoice& v) {
    alSourceStop(v.Source);
    alSourcei(v.Source, AL_BUFFER, 0);  // also empties a stream's queue
    v.Active = false;
    v.Streaming = false;
    v.Stream.reset();
    v.Queue.clear();
    v.Spare.clear();
  }

  // Empties the queue and decodes from `frame` on, then plays.
  void Restream(TAlVoice& v, const TAlSound& s, int64_t frame) {
    alSourceStop(v.Source);
    alSourcei(v.Source, AL_BUFFER, 0);
    v.Queue.clear();
    // With the source's queue emptied, all the buffers are free again, whatever lists they were in
    // before.
    v.Spare.assign(v.Buffers.begin(), v.Buffers.end());
    v.AtEnd = false;
    v.NextFrame = frame;
    // If the decoder refuses the position, the sound plays from its beginning instead.
    if (!v.Stream->Seek(frame)) v.NextFrame = 0, v.Stream->Seek(0);
    Fill(v, s);
    // Happens, for example, when a sound that does not loop is moved to its very end: there is
    // nothing left to decode, so the voice ends at once.
    if (v.Queue.empty()) {
      Halt(v);
      return;
    }
    alSourcePlay(v.Source);
  }

  void Fill(TAlVoice& v, const TAlSound& s) {
    while (!v.Spare.empty() && !v.AtEnd) {
      int32_t n = v.Stream->Read(FChunk.data(), kStreamChunkFrames);
      // At the end of a looping sound the decoder is rewound and read again. NextFrame > 0 keeps a
      // sound that yields nothing even from its start from being rewound over and over. A chunk
      // never spans the loop point, so each StartFrame holds for its whole buffer.
      if (n == 0 && v.Loop && v.NextFrame > 0) {
        v.Stream->Seek(0);
        v.NextFrame = 0;
        n = v.Stream->Read(FChunk.data(), kStreamChunkFrames);
      }
      // Covers the plain end as well as a decoding error (-1), which also ends a looping sound.
      if (n <= 0) {
        v.AtEnd = true;
        break;
      }
      const ALuint buffer = v.Spare.back();
      v.Spare.pop_back();
      alBufferData(buffer, FormatOf(s.Channels), FChunk.data(), static_cast<ALsizei>(n * s.Channels * 2), s.Rate);
      alSourceQueueBuffers(v.Source, 1, &buffer);
      v.Queue.push_back({buffer, v.NextFrame, n});
      v.NextFrame += n;
    }
  }
};

}  // namespace

// An object comes back even when no audio device could be opened; IsOpen() is then false, it has
// no voices and LoadSound() refuses.
std::unique_ptr<TVoiceDevice> OpenOpenALDevice() { return std::make_unique<TOpenALDevice>(); }

}  // namespace orvane::platform
