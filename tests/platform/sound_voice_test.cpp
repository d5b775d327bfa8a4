/*
 * Tests sound from the file bytes up to playback. Ogg Vorbis data is decoded whole and as a
 * stream, and the two results must agree. The voice device is then driven directly by voice
 * number, and after that through TSoundVoices, which hands out slots per sound. The library is
 * also run over a closed device and over none at all, where calls must be harmless.
 */
#include "platform/sound_voice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sound_decode.h"

namespace orvane::platform {
namespace {
namespace fs = std::filesystem;

// Reads a whole sound file. Without ORV_FIXTURES the path is relative to the working directory. A
// file that cannot be opened fails the test but still returns an empty vector, so the caller
// carries on.
std::vector<uint8_t> Fixture(const std::string& name) {
  const char* root = std::getenv("ORV_FIXTURES");
  const fs::path path = fs::path(root ? root : "tests/fixtures") / "sounds" / name;
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  return {std::istreambuf_iterator<char>(in), {}};
}

// Begins with the Ogg page mark "OggS", so a check of the first four bytes alone would not refuse
// it.
const std::vector<uint8_t> Garbage = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

TEST(SoundDecode, DecodesMonoAndStereoFilesWhole) {
  struct TCase {
    const char* Name;
    int32_t Channels, Rate;
    int64_t Frames;
  };
  for (const TCase& c : {TCase{"tone_mono.ogg", 1, 44100, 6174}, TCase{"tone_stereo.ogg", 2, 22050, 5512}}) {
    SCOPED_TRACE(c.Name);
    TPcmSound pcm;
    std::string error;
    ASSERT_TRUE(DecodeOggVorbis(Fixture(c.Name), pcm, &error)) << error;
    EXPECT_EQ(pcm.Channels, c.Channels);
    EXPECT_EQ(pcm.Rate, c.Rate);
    // Frames count one sample per channel: 6174 frames at 44100 Hz last 0.14 seconds, whatever the
    // number of channels.
    EXPECT_EQ(pcm.Frames(), c.Frames);
    int peak = 0;
    for (int16_t s : pcm.Samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 1000);  // a real tone, not silence
  }
}

TEST(SoundDecode, RefusesWhatIsNotAWholeVorbisStream) {
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
      {"empty", {}}, {"garbage", Garbage}, {"cut inside the headers", Fixture("truncated.ogg")}};
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    TPcmSound pcm;
    std::string error;
    EXPECT_FALSE(DecodeOggVorbis(bytes, pcm, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(pcm.Samples.empty());
  }
}

TEST(SoundDecode, StreamReadsAndSeeksToTheSameSamplesAsAWholeDecode) {
  const auto bytes = Fixture("tone_stereo.ogg");
  TPcmSound whole;
  ASSERT_TRUE(DecodeOggVorbis(bytes, whole, nullptr));
  TOggStream stream;
  ASSERT_TRUE(stream.Open(bytes, nullptr));
  std::vector<int16_t> chunks;
  // Room for 1000 stereo frames. Read counts in frames, so the sample offsets below are doubled.
  std::vector<int16_t> chunk(1000 * 2);
  int32_t n = 0;
  while ((n = stream.Read(chunk.data(), 1000)) > 0) chunks.insert(chunks.end(), chunk.begin(), chunk.begin() + n * 2);
  // The loop also ends on a negative result, so this tells the end of the stream from an error.
  EXPECT_EQ(n, 0);
  EXPECT_EQ(chunks, whole.Samples);
  ASSERT_TRUE(stream.Seek(3000));
  ASSERT_EQ(stream.Read(chunk.data(), 100), 100);
  // Frame 3000 starts at sample 6000, and 100 frames are 200 samples.
  EXPECT_TRUE(std::equal(chunk.begin(), chunk.begin() + 200, whole.Samples.begin() + 3000 * 2));
}

TEST(SoundVoice, TheNullDeviceOpensLoadsPlaysAndCloses) {
  auto device = OpenOpenALDevice();
  ASSERT_TRUE(device->IsOpen()) << "ALSOFT_DRIVERS=null should always give a device";
  EXPECT_FALSE(device->Name().empty());
  EXPECT_GE(device->VoiceCount(), 32);
  std::string error;
  const int32_t mono = device->LoadSound(Fixture("tone_mono.ogg"), &error);
  const int32_t stereo = device->LoadSound(Fixture("tone_stereo.ogg"), &error);
  ASSERT_GE(mono, 0) << error;
  ASSERT_GE(stereo, 0) << error;
  EXPECT_NEAR(device->SoundSeconds(mono), 6174.0 / 44100, 1e-9);
  EXPECT_EQ(device->LoadSound(Garbage, &error), -1);
  EXPECT_FALSE(error.empty());
  // A looped voice keeps sounding until stopped.
  device->Start(0, stereo, true, 0.5f, 1.0f, 0.0);
  EXPECT_TRUE(device->IsPlaying(0));
  device->Pump();
  device->Stop(0);
  EXPECT_FALSE(device->IsPlaying(0));
  // A stopped voice reports the start, not the place where it was stopped.
  EXPECT_EQ(device->Offset(0), 0.0);
  // Unknown voices and sounds are ignored.
  device->Start(-1, mono, false, 1.0f, 1.0f, 0.0);
  device->Start(0, 99, false, 1.0f, 1.0f, 0.0);
  // The voice count is one past the last valid voice number.
  EXPECT_FALSE(device->IsPlaying(device->VoiceCount()));
  device->Start(1, mono, true, 1.0f, 1.0f, 0.0);  // left playing: closing must still free it
}

TEST(SoundVoice, ALibraryWithoutADeviceAcceptsEverythingAndPlaysNothing) {
  TSoundVoices voices(MakeClosedVoiceDevice());
  EXPECT_FALSE(voices.IsOpen());
  std::string error;
  // The file itself is good, so the refusal comes from the closed device. The calls below then use
  // sound 0, which was never loaded.
  EXPECT_EQ(voices.Load(Fixture("tone_mono.ogg"), 3, &error), -1);
  EXPECT_EQ(voices.Play(0, true, 1.0f, 1.0f), -1);
  voices.Stop(0, TSoundStop::All);
  voices.SetVolume(0, 0, 1.0f);
  voices.SetPosition(0, 0, 2.0);
  EXPECT_FALSE(voices.IsPlaying(0, 0));
  EXPECT_EQ(voices.TimeMs(0, 0), 0);
  voices.Pump();
  TSoundVoices none(nullptr);
  EXPECT_FALSE(none.IsOpen());
}

TEST(SoundVoice, TheLibraryOverTheNullDeviceLoadsWithSlotsAndRefusesBadFiles) {
  TSoundVoices voices(OpenOpenALDevice());
  ASSERT_TRUE(voices.IsOpen());
  std::string error;
  const int32_t sound = voices.Load(Fixture("tone_mono.ogg"), 3, &error);
  ASSERT_GE(sound, 0) << error;
  EXPECT_EQ(voices.SlotCount(sound), 3);
  EXPECT_EQ(voices.Load(Fixture("truncated.ogg"), 3, &error), -1);
  // A sound with no slots could never be played, so the load is refused although the file is good.
  EXPECT_EQ(voices.Load(Fixture("tone_mono.ogg"), 0, &error), -1);
  EXPECT_EQ(voices.Play(sound, true, 1.0f, 1.0f), 0);
  // The first playback still holds slot 0, so the second one gets slot 1 and both count as busy.
  EXPECT_EQ(voices.Play(sound, true, 1.0f, 1.0f), 1);
  EXPECT_EQ(voices.BusyVoices(), 2);
  voices.Stop(sound, TSoundStop::All);
  EXPECT_EQ(voices.BusyVoices(), 0);
}

}  // namespace
}  // namespace orvane::platform
