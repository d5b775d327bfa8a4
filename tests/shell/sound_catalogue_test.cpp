// The built sound archives against the catalogue: every name there, every file decodes, levels sane,
// loops join without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/archive.h"
#include "platform/sound_decode.h"
#include "shell/sound_service.h"

namespace orvane {
namespace {
namespace fs = std::filesystem;

const char* ArchiveOf(TSoundKind kind) {
  switch (kind) {
    case TSoundKind::Music: return "Music.dan";
    case TSoundKind::Ambience: return "Ambience.dan";
    default: return "Sfx.dan";
  }
}

// The effects the game plays looped.
bool LoopedEffect(std::string_view name) {
  for (std::string_view looped : {"sfx_bird_loop.ogg", "sfx_bird_move.ogg", "sfx_key_loop.ogg", "sfx_bomba_loop.ogg",
                                  "sfx_fireworks_loop.ogg", "sfx_lightning_loop.ogg", "sfx_paint_loop.ogg",
                                  "sfx_object_move.ogg", "sfx_result_score.ogg"}) {
    if (name == looped) return true;
  }
  return false;
}

// The jump from the last frame back to the first, against the largest steps inside the sound: a seam
// that clicks jumps far more than the signal ever moves between two neighbouring samples.
void ExpectSeamless(const platform::TPcmSound& pcm, std::string_view name) {
  const int64_t frames = pcm.Frames();
  for (int32_t ch = 0; ch < pcm.Channels; ++ch) {
    std::vector<int32_t> steps;
    steps.reserve(static_cast<size_t>(frames));
    auto at = [&](int64_t i) { return static_cast<int32_t>(pcm.Samples[static_cast<size_t>(i * pcm.Channels + ch)]); };
    for (int64_t i = 1; i < frames; ++i) steps.push_back(std::abs(at(i) - at(i - 1)));
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
    const int32_t usual = steps[steps.size() * 999 / 1000];
    const int32_t seam = std::abs(at(0) - at(frames - 1));
    EXPECT_LE(seam, std::max(usual, 64)) << name << " channel " << ch << ": the loop seam jumps " << seam;
  }
}

TEST(SoundCatalogue, EveryBuiltSoundIsThereAndDecodes) {
  const char* dir = std::getenv("ORV_DATA_DIR");
  if (!dir || !fs::exists(fs::path(dir) / "Sfx.dan")) {
    GTEST_SKIP() << "the sound archives are not built (ORV_DATA_DIR=" << (dir ? dir : "") << "); build game_data first";
  }
  std::map<std::string, platform::TArchive> archives;
  for (const char* name : {"Music.dan", "Sfx.dan", "Ambience.dan"}) {
    std::string error;
    auto archive = platform::TArchive::Open(fs::path(dir) / name, &error);
    ASSERT_TRUE(archive.has_value()) << error;
    archives[name] = *archive;
  }
  // One record per catalogue entry, so that the loading bar ends exactly at its end.
  EXPECT_EQ(archives["Music.dan"].Count(), 8);
  EXPECT_EQ(archives["Sfx.dan"].Count(), 85);
  EXPECT_EQ(archives["Ambience.dan"].Count(), 10);

  std::vector<uint8_t> bytes;
  for (const TSoundCatalogueEntry& entry : SoundCatalogue()) {
    SCOPED_TRACE(std::string(entry.FileName));
    const platform::TArchive& archive = archives[ArchiveOf(entry.Kind)];
    const int32_t record = archive.IndexOf(entry.FileName);
    ASSERT_GE(record, 0) << "missing from " << ArchiveOf(entry.Kind);
    std::string error;
    ASSERT_TRUE(archive.ReadFile(record, bytes, &error)) << error;
    platform::TPcmSound pcm;
    ASSERT_TRUE(platform::DecodeOggVorbis(bytes, pcm, &error)) << error;
    EXPECT_EQ(pcm.Rate, 44100);
    EXPECT_EQ(pcm.Channels, entry.Kind == TSoundKind::SoundFx ? 1 : 2);
    int32_t peak = 0;
    for (int16_t s : pcm.Samples) peak = std::max(peak, std::abs(static_cast<int32_t>(s)));
    EXPECT_GT(peak, 3000) << "too quiet";      // about -20 dB
    EXPECT_LT(peak, 32700) << "clipped";
    const double seconds = static_cast<double>(pcm.Frames()) / pcm.Rate;
    if (entry.Kind == TSoundKind::Music) {
      EXPECT_GE(seconds, 40.0);
      EXPECT_LE(seconds, 90.0);  // all of it is decoded or streamed from memory
    }
    if (entry.FileName == "MainMenu.ogg") {
      EXPECT_NEAR(seconds, 56.0, 0.01);  // one day-and-night cycle
    }
    if (entry.Kind == TSoundKind::Ambience) {
      EXPECT_GE(seconds, 10.0);
    }
    if (entry.Kind != TSoundKind::SoundFx || LoopedEffect(entry.FileName)) ExpectSeamless(pcm, entry.FileName);
  }
}

}  // namespace
}  // namespace orvane
