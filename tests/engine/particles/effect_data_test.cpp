// The shipped effect archives (and the feature set of the tests) as the game reads them: every record
// registers without a complaint, keeps to the rules the data promises, and runs clean.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/particles/particle_manager.h"
#include "engine/particles/particle_test_support.h"
#include "engine/random.h"
#include "platform/archive.h"
#include "platform/image_list.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using particle_test::LogCapture;

// The variable is read on every call, and without it the path is relative, so the tests then
// depend on the working directory.
fs::path DataDir() {
  const char* dir = std::getenv("ORV_DATA_DIR");
  return dir != nullptr ? fs::path(dir) : fs::path("Data");
}

class ParticleEffectDataTest : public ::testing::TestWithParam<std::string> {
 protected:
  // The particle manager and the random generator are shared by all tests, so both are put into a
  // known state first. The fixed seed makes the particle counts repeatable.
  void SetUp() override {
    ResetParticleManager();
    SeedRandom(5);
    FImages = std::make_unique<platform::TImageList>(nullptr);
    // Every picture archive the game has read by the time the effect archives load (the ones before
    // the splash, then the main load's), in the game's order. Common is always built.
    std::string error;
    std::vector<uint8_t> rgba;
    for (const char* name : {"Loading.dan", "Common.dan", "External.dan", "Objects.dan", "Effects.dan",
                             "MainMenu.dan", "Interface.dan", "Dialogs.dan", "Map.dan"}) {
      // Only a missing Common.dan goes on to Open and fails there with its error; other missing
      // archives are skipped.
      const bool required = std::string_view(name) == "Common.dan";
      if (!required && !fs::exists(DataDir() / name)) continue;
      auto archive = platform::TArchive::Open(DataDir() / name, &error);
      ASSERT_TRUE(archive.has_value()) << error;
      for (int32_t i = 0; i < archive->Count(); ++i) {
        const platform::TArchiveRecordInfo& info = archive->Info(i);
        if (info.Kind != platform::TArchiveRecordKind::Picture) continue;
        // A fatal failure here leaves SetUp only; gtest then skips the test body but still runs
        // TearDown.
        ASSERT_TRUE(archive->ReadPicture(i, rgba, &error)) << error;
        FImages->AddImage(info.Key, rgba.data(), info.Width, info.Height, info.PatternWidth,
                          info.PatternHeight, info.PatternCount);
      }
    }
    // This must come before the body parses any effect, because the body expects named textures to
    // be resolved.
    ParticleManager.SetImages(FImages.get());
  }
  // The manager is reset before the image list is freed, since its settings point at pictures of
  // that list.
  void TearDown() override {
    ResetParticleManager();
    FImages.reset();
    ResetRandom();
  }
  std::unique_ptr<platform::TImageList> FImages;
};

TEST_P(ParticleEffectDataTest, EveryRecordLoadsKeepsTheRulesAndRuns) {
  const std::string& name = GetParam();
  // rfind from position 0 can only match a prefix, so "TestData/Particles_Features.dan" gives
  // false and "Data/Particles_0.dan" gives true.
  const bool game = name.rfind("TestData/", 0) != 0;
  std::string error;
  // The parameter carries its own folder, so the path steps out of the data directory first:
  // "Data" gives "Data/../Data/Particles_0.dan".
  auto archive = platform::TArchive::Open(DataDir() / ".." / name, &error);
  ASSERT_TRUE(archive.has_value()) << error;

  LogCapture log;
  ParticleManager.ParseAllXMLFilesFromArchive(*archive);
  // The message is evaluated only on failure, when there is at least one line for front() to
  // return.
  EXPECT_TRUE(log.Lines.empty()) << log.Lines.front();
  for (int32_t i = 0; i < ParticleManager.SettingsCount(); ++i) {
    const TXParticleSettings& s = *ParticleManager.GetSettings(i);
    SCOPED_TRACE(s.Uid);
    EXPECT_NE(archive->IndexOf(s.Uid), -1);
    EXPECT_GT(s.ParticleLifeMin, 0.0f);
    EXPECT_GE(s.ParticleLifeMax, s.ParticleLifeMin);
    EXPECT_GT(s.Middle, 0.0f);
    EXPECT_LT(s.Middle, 1.0f);
    EXPECT_GT(s.LifeTime, 0.0f);
    EXPECT_TRUE(s.ScaleStart.x > 0 || s.ScaleMid.x > 0 || s.ScaleEnd.x > 0) << "no scale element";
    if (game) {
      EXPECT_EQ(s.ClipRect, TRect{}) << "a fixed clip rectangle breaks after a resize";
    }
    if (!s.TexUid.empty()) {
      ASSERT_NE(s.Texture, nullptr) << s.TexUid << " is in no archive read before the effects";
      EXPECT_GE(s.Pattern, 0);
      // The larger index must stay below the count: with 4 patterns, Pattern 0 and FrameEnd 3
      // pass, FrameEnd 4 fails.
      EXPECT_LT(std::max(s.Pattern, s.FrameEnd), s.Texture->PatternCount());
      EXPECT_NE(s.DrawFx, beUnknown);
    }

    TXParticleSystem* system = ParticleManager.Launch(s.Uid, TPoint2{960, 540});
    ASSERT_NE(system, nullptr);
    system->ParseEmittersRecord(s.Uid, *archive);
    EXPECT_GE(system->EmitterCount(), 1);
    int32_t peak = 0;
    // 300 steps of 0.01 simulate 3 seconds. The peak is kept because a short effect may have no
    // particles left at the end.
    for (int step = 0; step < 300; ++step) {
      system->Update(0.01f);
      peak = std::max(peak, system->ParticlesAlive());
    }
    EXPECT_GT(peak, 0);
    for (int32_t p = 0; p < system->ParticlesAlive(); ++p) {
      ASSERT_TRUE(std::isfinite(system->Particle(p).Location.x));
      ASSERT_TRUE(std::isfinite(system->Particle(p).Scale.y));
    }
    system->Kill();
  }
  // No manager update runs after Kill, so a killed system must stop counting at once.
  EXPECT_EQ(ParticleManager.SystemCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Archives, ParticleEffectDataTest,
                         ::testing::Values("Data/Particles_0.dan", "Data/Particles_1.dan", "Data/Particles_Loc.dan",
                                           "TestData/Particles_Features.dan"),
                         [](const auto& info) {
                           // gtest allows only letters, digits and underscores in these names, so
                           // the folder and extension go: "Particles_0".
                           std::string name = fs::path(info.param).stem().string();
                           return name;
                         });

TEST(ParticleEffectData, TheSplashEffectsAreInTheStartUpArchive) {
  std::string error;
  auto archive = platform::TArchive::Open(DataDir() / "Particles_0.dan", &error);
  ASSERT_TRUE(archive.has_value()) << error;
  for (const char* name : {"km_back_fx_1.xml", "km_back_fx_2.xml"}) EXPECT_NE(archive->IndexOf(name), -1) << name;

  auto features = platform::TArchive::Open(DataDir() / ".." / "TestData" / "Particles_Features.dan", &error);
  ASSERT_TRUE(features.has_value()) << error;
  ResetParticleManager();
  // Parsing this single record must register both effects checked below. Without the fixture, the
  // test resets the manager itself.
  ParticleManager.ParseXML_Record("feature_group.xml", *features);
  EXPECT_NE(ParticleManager.IndexOf("feature_group_glow.xml"), -1);
  EXPECT_NE(ParticleManager.IndexOf("feature_group_smoke.xml"), -1);
  ResetParticleManager();
}

}  // namespace
}  // namespace orvane
