// Sound output: a voice device (OpenAL Soft, or a fake in tests) that plays decoded sounds on a small
// set of hardware voices, and the sound library the game talks to, which gives every sound a fixed
// number of logical sources ("slots") and binds hardware voices to slots only while they sound. The
// catalogue has far more slots than a device offers voices, so the pool is what makes them fit.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace orvane::platform {

// The hardware side. Voices are numbered 0..VoiceCount()-1, sounds by the id LoadSound returned.
// Every call with an unknown voice or sound does nothing (queries answer false / 0).
class TVoiceDevice {
 public:
  virtual ~TVoiceDevice() = default;

  // False for a device that could not be opened: it loads nothing and plays nothing.
  [[nodiscard]] virtual bool IsOpen() const = 0;
  // The device's name for the log ("" when closed).
  [[nodiscard]] virtual std::string Name() const = 0;
  [[nodiscard]] virtual int32_t VoiceCount() const = 0;

  // Decodes (or prepares for streaming) one Ogg Vorbis file. The id, or -1 with `error`.
  virtual int32_t LoadSound(std::span<const uint8_t> ogg, std::string* error) = 0;
  // Length of a loaded sound in seconds (0 for an unknown id).
  [[nodiscard]] virtual double SoundSeconds(int32_t sound) const = 0;

  // Starts `sound` on `voice` from `offsetSeconds` with gain and pitch already set, so that it never
  // sounds for a moment at full gain. A voice that was sounding is cut first.
  virtual void Start(int32_t voice, int32_t sound, bool loop, float gain, float pitch, double offsetSeconds) = 0;
  virtual void Stop(int32_t voice) = 0;
  virtual void SetGain(int32_t voice, float gain) = 0;
  virtual void SetPitch(int32_t voice, float pitch) = 0;
  // Jumps a sounding voice to a playback time; nothing for a silent voice.
  virtual void SetOffset(int32_t voice, double seconds) = 0;
  [[nodiscard]] virtual bool IsPlaying(int32_t voice) = 0;
  // Playback time of a sounding voice from the start of its sound (0 when silent).
  [[nodiscard]] virtual double Offset(int32_t voice) = 0;
  // Refills streaming voices; called from every pump of the frame loop, nested ones included.
  virtual void Pump() = 0;
};

// Opens the default OpenAL device. Never null: when no device or context opens, the result is closed
// (IsOpen false) and one line says why.
std::unique_ptr<TVoiceDevice> OpenOpenALDevice();
// A device that is always closed (sound off, tests of silent mode).
std::unique_ptr<TVoiceDevice> MakeClosedVoiceDevice();

enum class TSoundStop : uint8_t { All, First, Last };

// Sounds with logical slots over a device's pooled voices. A slot sounds exactly while it holds a voice
// that plays; a voice whose sound ended is returned to the pool the next time anyone looks at it.
class TSoundVoices {
 public:
  explicit TSoundVoices(std::unique_ptr<TVoiceDevice> device);
  ~TSoundVoices();
  TSoundVoices(const TSoundVoices&) = delete;
  TSoundVoices& operator=(const TSoundVoices&) = delete;

  [[nodiscard]] bool IsOpen() const { return FDevice && FDevice->IsOpen(); }
  [[nodiscard]] std::string DeviceName() const { return FDevice ? FDevice->Name() : std::string(); }
  [[nodiscard]] int32_t VoiceCount() const { return FDevice ? FDevice->VoiceCount() : 0; }

  // A sound handle >= 0 with `slots` (at least 1) logical sources, or -1 (with `error`).
  int32_t Load(std::span<const uint8_t> ogg, int32_t slots, std::string* error);
  [[nodiscard]] int32_t SlotCount(int32_t sound) const;

  // Starts the sound on its first slot that is not sounding and returns that slot; -1 and nothing
  // changes when every slot sounds (or the device has no voice left; logged once per sound).
  int32_t Play(int32_t sound, bool loop, float gain, float pitch);
  void Stop(int32_t sound, TSoundStop which);
  void SetVolume(int32_t sound, int32_t slot, float gain);  // clamped to >= 0
  void SetSpeed(int32_t sound, int32_t slot, float pitch);  // clamped to > 0
  void SetPosition(int32_t sound, int32_t slot, double seconds);
  [[nodiscard]] bool IsPlaying(int32_t sound, int32_t slot);
  [[nodiscard]] int32_t TimeMs(int32_t sound, int32_t slot);         // 0 when silent
  [[nodiscard]] int32_t PositionSeconds(int32_t sound, int32_t slot);  // whole seconds, 0 when silent
  // Voices bound to slots right now (tests, the log).
  [[nodiscard]] int32_t BusyVoices() const;

  void Pump();

 private:
  struct TSlot {
    int32_t Voice = -1;
  };
  struct TSound {
    int32_t DeviceSound = -1;
    std::vector<TSlot> Slots;
    bool ReportedNoVoice = false;
  };
  std::unique_ptr<TVoiceDevice> FDevice;
  std::vector<TSound> FSounds;
  std::vector<int32_t> FFreeVoices;     // a stack
  std::vector<int64_t> FVoiceOwner;     // per voice: sound * 65536 + slot, or -1
  TSlot* SlotOf(int32_t sound, int32_t slot);
  // The slot's voice when it still sounds; a finished voice goes back to the pool.
  int32_t LiveVoice(int32_t sound, int32_t slot);
  void Release(TSlot& slot);
  int32_t TakeVoice();
};

}  // namespace orvane::platform
