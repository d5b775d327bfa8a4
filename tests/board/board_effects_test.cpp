// The board's effect hooks make real effect sprites in the scene engine, read their emitters from the
// archive of their kind, and end themselves so no manager slot is lost.
#include "board/board_effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/board_test_support.h"
#include "engine/effect_sprites.h"
#include "engine/particles/particle_manager.h"
#include "engine/particles/particle_test_support.h"

namespace orvane::testing {
namespace {

std::string Effect(const std::string& emitters) {
  return "<xparticles><xsettings><system lifetime=\"100\"/>"
         "<particle lifemin=\"0.3\" lifemax=\"0.3\" middle=\"0.5\"/>"
         "<color start=\"$FFFFFFFF\" mid=\"$FFFFFFFF\" end=\"$00FFFFFF\"/>"
         "<emission rate=\"100\"/><scale/></xsettings>" +
         emitters + "</xparticles>";
}

class BoardEffectsTest : public BoardTest {
 public:
  void SetUp() override {
    BoardTest::SetUp();
    ResetParticleManager();
    AddPicture("Unbound_bird_1.image", 128, 128, 16);
    // The same record name in both archives, with a different emitter count in each, shows which one
    // a launch read.
    FParticles1 = particle_test::MakeArchive(
        {{"Unbound_SmokeFx_1.xml", Effect("")},
         {"Unbound_SmokeFx_2.xml", Effect("")},
         {"trail.xml", Effect("<emitters><point x=\"0\" y=\"0\"/></emitters>")}});
    FParticlesLoc = particle_test::MakeArchive(
        {{"trail.xml", Effect("<emitters><point x=\"-4\" y=\"0\"/><point x=\"4\" y=\"0\"/>"
                              "<point x=\"0\" y=\"4\"/></emitters>")}});
    ParticleManager.ParseAllXMLFilesFromArchive(FParticles1);
    SetBoardEffectArchives(&FParticles1, &FParticlesLoc);
    RegisterBoardEffects();
  }
  void TearDown() override {
    FreeSceneEngine();  // the effect sprites give their systems back first
    ResetParticleManager();
    SetBoardEffectArchives(nullptr, nullptr);
    BoardTest::TearDown();
  }

  template <class T>
  static std::vector<T*> EffectsOf() {
    std::vector<T*> found;
    for (int32_t i = 0; i < SceneEngine->Count(); ++i)
      if (auto* fx = dynamic_cast<T*>(SceneEngine->Items(i)); fx != nullptr && !fx->isDead()) found.push_back(fx);
    return found;
  }
  // Process steps (move and purge) until no effect sprite is left; the count taken, -1 past `limit`.
  static int StepsUntilEffectsEnd(int limit = 2000) {
    for (int i = 1; i <= limit; ++i) {
      SceneEngine->Move(1.0f);
      SceneEngine->Purge();
      if (EffectsOf<TParticleFxAnimation>().empty() && EffectsOf<TSpriteAnimationFx>().empty()) return i;
    }
    return -1;
  }

  platform::TArchive FParticles1;
  platform::TArchive FParticlesLoc;
};

TEST_F(BoardEffectsTest, FreedBirdShowsItsCageBurstAndSmokeThatEndThemselves) {
  UseLocation(DefaultLocationXml());
  BuildFixture("level_build.xml");
  TBirdSprite* blue = Bird(3, 1);
  ASSERT_TRUE(blue->Bounded());
  const int32_t before = SceneEngine->Count();

  blue->UnBoundBird();

  const auto bursts = EffectsOf<TSpriteAnimationFx>();
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_EQ(bursts[0]->ImageName(), "Unbound_bird_1.image");
  EXPECT_EQ(bursts[0]->Z(), blue->Z() + 2);
  EXPECT_FLOAT_EQ(bursts[0]->X(), blue->X());
  EXPECT_FLOAT_EQ(bursts[0]->Y(), blue->Y());
  auto smoke = EffectsOf<TParticleFxAnimation>();
  ASSERT_EQ(smoke.size(), 2u);
  std::vector<int32_t> zs{smoke[0]->Z(), smoke[1]->Z()};
  std::sort(zs.begin(), zs.end());
  EXPECT_EQ(zs, (std::vector<int32_t>{blue->Z() + 3, blue->Z() + 4}));
  for (TParticleFxAnimation* fx : smoke) {
    EXPECT_TRUE(fx->Timed());
    EXPECT_FLOAT_EQ(fx->LifeTime(), 25.0f);
  }

  SceneEngine->Move(1.0f);  // the timed effects launch at their first move
  EXPECT_EQ(ParticleManager.SystemCount(), 2);
  const int steps = StepsUntilEffectsEnd();
  EXPECT_GT(steps, 25);  // the smoke emits for its whole lifetime first
  EXPECT_NE(steps, -1);
  EXPECT_EQ(ParticleManager.SystemCount(), 0);
  EXPECT_EQ(SceneEngine->Count(), before);
}

TEST_F(BoardEffectsTest, TrailBurstReadsTheLocationArchiveAndEnds) {
  ParticleManager.ParseAllXMLFilesFromArchive(FParticlesLoc);
  ASSERT_NE(BoardHooks.LaunchTrailBurst, nullptr);
  BoardHooks.LaunchTrailBurst("Trail.xml", TPoint2{300, 400}, 55, 0.016f);

  const auto trails = EffectsOf<TParticleFxAnimation>();
  ASSERT_EQ(trails.size(), 1u);
  ASSERT_NE(trails[0]->FX(), nullptr);
  EXPECT_FALSE(trails[0]->Timed());
  EXPECT_EQ(trails[0]->Z(), 55);
  EXPECT_EQ(trails[0]->FX()->EmitterCount(), 3);  // Particles_Loc's record, not Particles_1's
  EXPECT_EQ(trails[0]->FX()->ParticlesAlive(), 11);  // seven prewarm updates of 0.016 at 100 a unit
  EXPECT_NE(StepsUntilEffectsEnd(), -1);
  EXPECT_EQ(ParticleManager.SystemCount(), 0);
}

TEST_F(BoardEffectsTest, ManyWalksNeverRunTheManagerOut) {
  // A long game launches far more trails than the manager has slots; ended bursts give theirs back.
  ParticleManager.ParseAllXMLFilesFromArchive(FParticlesLoc);
  int launched = 0;
  for (int step = 0; step < 2000; ++step) {
    if (step % 4 == 0) {
      BoardHooks.LaunchTrailBurst("trail.xml", TPoint2{100, 100}, 1, 0.01f);
      launched += ParticleManager.SystemCount() > 0 ? 1 : 0;
    }
    SceneEngine->Move(1.0f);
    SceneEngine->Purge();
    ASSERT_LT(ParticleManager.SystemCount(), kMaxParticleSystems);
  }
  EXPECT_EQ(launched, 500);
  EXPECT_NE(StepsUntilEffectsEnd(), -1);
}

TEST(BoardEffectTiming, CatTakeOffIsSlowerAndDenserThanCageSmoke) {
  const TTimedFxTiming smoke = TimedFxTiming("Unbound_SmokeFx_1.xml");
  EXPECT_FLOAT_EQ(smoke.Speed, 0.02f);
  EXPECT_EQ(smoke.Prewarm, 5);
  const TTimedFxTiming jump = TimedFxTiming("cats_5_jump_fx_1.xml");
  EXPECT_FLOAT_EQ(jump.Speed, 0.01f);
  EXPECT_EQ(jump.Prewarm, 7);
}

}  // namespace
}  // namespace orvane::testing
