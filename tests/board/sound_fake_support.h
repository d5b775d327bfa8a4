// The real sound service over a voice device that only remembers which voices sound, for board tests
// that must see a sound stopped which the board does not start through its own sound routines (the drag
// loops). Every effect of the catalogue loads; nothing ever ends by itself.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/archive.h"
#include "platform/sound_voice.h"
#include "shell/sound_service.h"

namespace orvane::testing {

class TSilentVoiceDevice final : public platform::TVoiceDevice {
 public:
  bool IsOpen() const override { return true; }
  std::string Name() const override { return "silent"; }
  int32_t VoiceCount() const override { return static_cast<int32_t>(FActive.size()); }
  int32_t LoadSound(std::span<const uint8_t>, std::string*) override { return FSounds++; }
  double SoundSeconds(int32_t) const override { return 1.0; }
  void Start(int32_t voice, int32_t, bool, float, float, double) override { FActive.at(static_cast<size_t>(voice)) = true; }
  void Stop(int32_t voice) override { FActive.at(static_cast<size_t>(voice)) = false; }
  void SetGain(int32_t, float) override {}
  void SetPitch(int32_t, float) override {}
  void SetOffset(int32_t, double) override {}
  bool IsPlaying(int32_t voice) override { return FActive.at(static_cast<size_t>(voice)); }
  double Offset(int32_t) override { return 0.0; }
  void Pump() override {}

 private:
  std::vector<bool> FActive = std::vector<bool>(512, false);
  int32_t FSounds = 0;
};

// Loads the catalogue's effects over a silent device; ResetSoundService() and an empty factory undo it.
class SilentSoundService {
 public:
  SilentSoundService() {
    platform::TArchiveWriter writer;
    const std::string bytes = "sound";
    for (const TSoundCatalogueEntry& entry : SoundCatalogue()) {
      if (entry.Kind != TSoundKind::SoundFx) continue;
      EXPECT_TRUE(writer.AddFile(entry.FileName, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()},
                                 platform::TArchiveEncoding::Stored, nullptr));
    }
    auto archive = platform::TArchive::OpenMemory(writer.Bytes(), "sfx.dan", nullptr);
    EXPECT_TRUE(archive.has_value());
    if (archive) FSfx = *archive;
    ResetSoundService();
    SetSoundDeviceFactory([] { return std::make_unique<TSilentVoiceDevice>(); });
    InitSound({nullptr, &FSfx, nullptr}, [] {});
  }
  ~SilentSoundService() {
    ResetSoundService();
    SetSoundDeviceFactory({});
  }
  SilentSoundService(const SilentSoundService&) = delete;
  SilentSoundService& operator=(const SilentSoundService&) = delete;

 private:
  platform::TArchive FSfx;
};

}  // namespace orvane::testing
