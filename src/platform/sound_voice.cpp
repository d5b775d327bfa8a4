/*
 * Shares the device's limited voices among sounds that each own a fixed number of slots. Playing a
 * sound takes its first idle slot and a free voice, and later calls name the sound and slot.
 * FVoiceOwner and the slots point at each other, and FFreeVoices holds the rest, so the three must
 * change together. Nothing announces that a sound has ended: its voice is reclaimed when its slot
 * is next looked at, or when the free list runs out.
 */
#include "platform/sound_voice.h"

#include <algorithm>
#include <cmath>

#include "platform/diagnostics.h"

namespace orvane::platform {

namespace {

// Stands in where there is no device, so callers never need to test for null. With no voices and
// every load refused, nothing can be started on it.
class TClosedVoiceDevice final : public TVoiceDevice {
 public:
  bool IsOpen() const override { return false; }
  std::string Name() const override { return {}; }
  int32_t VoiceCount() const override { return 0; }
  int32_t LoadSound(std::span<const uint8_t>, std::string* error) override {
    if (error) *error = "no sound device";
    return -1;
  }
  double SoundSeconds(int32_t) const override { return 0.0; }
  void Start(int32_t, int32_t, bool, float, float, double) override {}
  void Stop(int32_t) override {}
  void SetGain(int32_t, float) override {}
  void SetPitch(int32_t, float) override {}
  void SetOffset(int32_t, double) override {}
  bool IsPlaying(int32_t) override { return false; }
  double Offset(int32_t) override { return 0.0; }
  void Pump() override {}
};

// A factor, not a number of bits. An owner is sound * 65536 + slot: sound 3, slot 2 is stored as
// 196610, and division and remainder give 3 and 2 back. -1 marks a free voice.
constexpr int64_t kOwnerSlotBits = 65536;

}  // namespace

std::unique_ptr<TVoiceDevice> MakeClosedVoiceDevice() { return std::make_unique<TClosedVoiceDevice>(); }

TSoundVoices::TSoundVoices(std::unique_ptr<TVoiceDevice> device) : FDevice(std::move(device)) {
  if (!FDevice) FDevice = MakeClosedVoiceDevice();
  const int32_t voices = FDevice->VoiceCount();
  FVoiceOwner.assign(static_cast<size_t>(std::max(voices, 0)), -1);
  FFreeVoices.reserve(FVoiceOwner.size());
  // Handed out from the back, so voice 0 goes first: makes logs and tests easier to follow.
  for (int32_t v = voices - 1; v >= 0; --v) FFreeVoices.push_back(v);
}

TSoundVoices::~TSoundVoices() {
  // Silences the voices still owned before the device member itself is destroyed.
  for (size_t v = 0; v < FVoiceOwner.size(); ++v) {
    if (FVoiceOwner[v] >= 0) FDevice->Stop(static_cast<int32_t>(v));
  }
}

int32_t TSoundVoices::Load(std::span<const uint8_t> ogg, int32_t slots, std::string* error) {
  if (!IsOpen()) {
    if (error) *error = "no sound device";
    return -1;
  }
  // A slot number has to stay below the factor, or it would spill into the sound number in
  // FVoiceOwner.
  if (slots < 1 || slots >= kOwnerSlotBits) {
    if (error) *error = "bad source count " + std::to_string(slots);
    return -1;
  }
  const int32_t id = FDevice->LoadSound(ogg, error);
  if (id < 0) return -1;
  TSound sound;
  // The device's own number is kept apart from the index returned here; only Play() needs it.
  sound.DeviceSound = id;
  sound.Slots.resize(static_cast<size_t>(slots));
  FSounds.push_back(std::move(sound));
  return static_cast<int32_t>(FSounds.size()) - 1;
}

int32_t TSoundVoices::SlotCount(int32_t sound) const {
  if (sound < 0 || sound >= static_cast<int32_t>(FSounds.size())) return 0;
  return static_cast<int32_t>(FSounds[static_cast<size_t>(sound)].Slots.size());
}

TSoundVoices::TSlot* TSoundVoices::SlotOf(int32_t sound, int32_t slot) {
  if (sound < 0 || sound >= static_cast<int32_t>(FSounds.size())) return nullptr;
  auto& slots = FSounds[static_cast<size_t>(sound)].Slots;
  if (slot < 0 || slot >= static_cast<int32_t>(slots.size())) return nullptr;
  return &slots[static_cast<size_t>(slot)];
}

// Only does the bookkeeping and does not silence the device, so the voice must have ended or been
// stopped beforehand.
void TSoundVoices::Release(TSlot& slot) {
  if (slot.Voice < 0) return;
  FVoiceOwner[static_cast<size_t>(slot.Voice)] = -1;
  FFreeVoices.push_back(slot.Voice);
  slot.Voice = -1;
}

// Every query and setter goes through here, so a slot whose sound has ended gives its voice back
// at that moment and a late call cannot touch a voice that now plays something else.
int32_t TSoundVoices::LiveVoice(int32_t sound, int32_t slot) {
  TSlot* s = SlotOf(sound, slot);
  if (!s || s->Voice < 0) return -1;
  if (FDevice->IsPlaying(s->Voice)) return s->Voice;
  Release(*s);
  return -1;
}

int32_t TSoundVoices::TakeVoice() {
  if (FFreeVoices.empty()) {
    // Voices of sounds that ended are only noticed when looked at; collect them all now.
    for (size_t v = 0; v < FVoiceOwner.size(); ++v) {
      const int64_t owner = FVoiceOwner[v];
      if (owner < 0) continue;
      // Called for its side effect: a voice that has ended lands in FFreeVoices.
      LiveVoice(static_cast<int32_t>(owner / kOwnerSlotBits), static_cast<int32_t>(owner % kOwnerSlotBits));
    }
  }
  if (FFreeVoices.empty()) return -1;
  const int32_t voice = FFreeVoices.back();
  FFreeVoices.pop_back();
  return voice;
}

// Returns the slot used, or -1. When all slots of the sound are still sounding, the request is
// dropped without a report and nothing is cut off.
int32_t TSoundVoices::Play(int32_t sound, bool loop, float gain, float pitch) {
  if (sound < 0 || sound >= static_cast<int32_t>(FSounds.size())) return -1;
  TSound& entry = FSounds[static_cast<size_t>(sound)];
  for (int32_t i = 0; i < static_cast<int32_t>(entry.Slots.size()); ++i) {
    if (LiveVoice(sound, i) >= 0) continue;
    const int32_t voice = TakeVoice();
    if (voice < 0) {
      // Reported once per sound, so a crowded scene does not flood the log.
      if (!entry.ReportedNoVoice) {
        ReportLine("Sound: every one of the " + std::to_string(FVoiceOwner.size()) +
                   " voices is busy; a sound was not played");
        entry.ReportedNoVoice = true;
      }
      return -1;
    }
    entry.Slots[static_cast<size_t>(i)].Voice = voice;
    FVoiceOwner[static_cast<size_t>(voice)] = int64_t{sound} * kOwnerSlotBits + i;
    // OpenAL wants a pitch above zero, so zero, negative values and NaN become a very slow 0.001.
    FDevice->Start(voice, entry.DeviceSound, loop, std::max(gain, 0.0f), pitch > 0.0f ? pitch : 1e-3f, 0.0);
    return i;
  }
  return -1;
}

void TSoundVoices::Stop(int32_t sound, TSoundStop which) {
  const int32_t count = SlotCount(sound);
  if (count == 0) return;
  int32_t first = 0;
  int32_t last = count - 1;
  // First and Last mean the position of the slot, not the order of starting; if that slot is idle,
  // nothing is stopped.
  if (which == TSoundStop::First) last = 0;
  if (which == TSoundStop::Last) first = count - 1;
  for (int32_t i = first; i <= last; ++i) {
    TSlot* s = SlotOf(sound, i);
    if (s->Voice < 0) continue;
    FDevice->Stop(s->Voice);
    Release(*s);
  }
}

void TSoundVoices::SetVolume(int32_t sound, int32_t slot, float gain) {
  const int32_t voice = LiveVoice(sound, slot);
  if (voice >= 0) FDevice->SetGain(voice, std::max(gain, 0.0f));
}

void TSoundVoices::SetSpeed(int32_t sound, int32_t slot, float pitch) {
  const int32_t voice = LiveVoice(sound, slot);
  if (voice >= 0) FDevice->SetPitch(voice, pitch > 0.0f ? pitch : 1e-3f);
}

void TSoundVoices::SetPosition(int32_t sound, int32_t slot, double seconds) {
  const int32_t voice = LiveVoice(sound, slot);
  if (voice < 0) return;
  // Written this way round so that NaN also becomes 0.
  if (!(seconds >= 0.0)) seconds = 0.0;
  FDevice->SetOffset(voice, seconds);
}

bool TSoundVoices::IsPlaying(int32_t sound, int32_t slot) { return LiveVoice(sound, slot) >= 0; }

int32_t TSoundVoices::TimeMs(int32_t sound, int32_t slot) {
  const int32_t voice = LiveVoice(sound, slot);
  if (voice < 0) return 0;
  // Rounds down: 1.2345 s gives 1234.
  return static_cast<int32_t>(std::floor(FDevice->Offset(voice) * 1000.0));
}

int32_t TSoundVoices::PositionSeconds(int32_t sound, int32_t slot) {
  const int32_t voice = LiveVoice(sound, slot);
  if (voice < 0) return 0;
  return static_cast<int32_t>(std::floor(FDevice->Offset(voice)));
}

// Sounds that have ended but were not looked at since still count as busy.
int32_t TSoundVoices::BusyVoices() const {
  return static_cast<int32_t>(FVoiceOwner.size() - FFreeVoices.size());
}

// Has to be called regularly, since a streaming device refills its buffers only here.
void TSoundVoices::Pump() { FDevice->Pump(); }

}  // namespace orvane::platform
