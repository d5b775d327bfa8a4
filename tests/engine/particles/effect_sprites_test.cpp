/*
 * Tests the sprites that carry particle effects, frame animations and splinters through their
 * whole life. A sprite made by one of the Create functions joins the engine set with
 * SetEffectsEngine, advances on each Move and is removed by Purge once marked dead. Effect sprites
 * also hold a system in the global particle manager, so most tests check that the system count
 * returns to 0 along with the sprite. Random seed, screen scale, effects engine and manager are
 * all global, which is why each test sets them up and resets them.
 */
#include "engine/effect_sprites.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/particles/particle_manager.h"
#include "engine/particles/particle_test_support.h"
#include "engine/random.h"
#include "engine/screen_scale.h"
#include "engine/sprites/sprite_engine.h"
#include "engine/sprites/sprite_test_support.h"
#include "platform/canvas.h"
#include "platform/image_list.h"

namespace orvane {
namespace {

using particle_test::LogCapture;
using particle_test::MakeArchive;

// Effects on an engine of their own, with a picture list that keeps sizes only.
class ParticleFxSpritesTest : public ::testing::Test {
 protected:
  // The image list goes to the engine before any sprite is made, and the engine becomes the
  // effects engine before the Create functions are called. The fixed seed makes random choices
  // repeat from run to run.
  void SetUp() override {
    ResetParticleManager();
    SeedRandom(11);
    ScreenScale = TPoint2{1, 1};
    FImages = std::make_unique<platform::TImageList>(nullptr);
    sprite_test::AddSolidPicture(*FImages, "anim.image", 40, 20, sprite_test::kWhite);
    FEngine = std::make_unique<TSpriteEngine>();
    FEngine->SetImages(FImages.get());
    SetEffectsEngine(FEngine.get());
    // burst.xml: 100 particles per unit, each living 0.5, with two emitters in its record.
    FArchive = MakeArchive({{"burst.xml",
                             "<xparticles><xsettings><system lifetime=\"100\"/>"
                             "<particle lifemin=\"0.5\" lifemax=\"0.5\" middle=\"0.5\"/>"
                             "<color start=\"$FFFFFFFF\" mid=\"$FFFFFFFF\" end=\"$00FFFFFF\"/>"
                             "<emission rate=\"100\"/><scale/></xsettings>"
                             "<emitters><point x=\"-3\" y=\"0\"/><point x=\"3\" y=\"0\"/></emitters></xparticles>"}});
    ParticleManager.ParseAllXMLFilesFromArchive(FArchive);
  }
  // The engine goes first, while the manager and the image list still exist: its sprites may still
  // hold particle systems and pictures. The global pointer is cleared next, so it does not outlive
  // the engine.
  void TearDown() override {
    FEngine.reset();
    SetEffectsEngine(nullptr);
    FImages.reset();
    ResetParticleManager();
    ResetScreenScale();
    ResetRandom();
  }

  // One process step: the move pass, then the purge that follows a frame.
  void Step() {
    FEngine->Move(1.0f);
    FEngine->Purge();
  }
  // Steps until `sprite` is marked dead (checked before the purge), at most `limit`; the count taken.
  int StepsUntilDead(TSprite* sprite, int limit = 10000) {
    // Returns the number of the move in which the sprite died, counting from 1, or -1 when the
    // limit runs out.
    for (int i = 1; i <= limit; ++i) {
      FEngine->Move(1.0f);
      // The flag is copied before the purge, because the purge may free the sprite and the pointer
      // must not be read after that.
      const bool dead = sprite->isDead();
      FEngine->Purge();
      if (dead) return i;
    }
    return -1;
  }

  std::unique_ptr<platform::TImageList> FImages;
  std::unique_ptr<TSpriteEngine> FEngine;
  platform::TArchive FArchive;
};

TEST_F(ParticleFxSpritesTest, BurstPlaysOutAndFreesItsSlot) {
  // The name differs from the record key in case and must still match. The last two arguments are
  // the time step of a move and the number of prewarm updates.
  TParticleFxAnimation* fx = CreateParticleFx("Burst.xml", &FArchive, TPoint2{300, 200}, 7, 0.01f, 10);
  ASSERT_NE(fx, nullptr);
  ASSERT_NE(fx->FX(), nullptr);
  EXPECT_EQ(fx->Z(), 7);
  EXPECT_TRUE(fx->FX()->ManualRender());
  EXPECT_EQ(fx->FX()->EmitterCount(), 2);
  EXPECT_EQ(fx->FX()->ParticlesAlive(), 10);  // born in the prewarm only, one per update
  // A negative age marks a stopped system: it emits no more, but its living particles play on.
  EXPECT_LT(fx->FX()->Age(), 0.0f);
  EXPECT_EQ(ParticleManager.SystemCount(), 1);
  const int steps = StepsUntilDead(fx);
  // The particles live 0.5 and age 0.01 per move, so the last one should go after about 50 moves;
  // the bounds leave room for rounding and for the step in which it is dropped.
  EXPECT_GT(steps, 40);
  EXPECT_LT(steps, 60);
  EXPECT_EQ(ParticleManager.SystemCount(), 0);
  EXPECT_EQ(FEngine->Count(), 0);

  TParticleFxAnimation* empty = CreateParticleFx("burst.xml", &FArchive, TPoint2{}, 0, 0.01f, 0);
  EXPECT_EQ(StepsUntilDead(empty), 1);  // never emitted: it ends at its first move
  EXPECT_EQ(ParticleManager.SystemCount(), 0);
}

TEST_F(ParticleFxSpritesTest, FailedLaunchEndsAtOnceAndLogsOnce) {
  LogCapture log;
  TParticleFxAnimation* unknown = CreateParticleFx("nothing.xml", &FArchive, TPoint2{}, 0, 0.01f, 10);
  // Even a failed launch returns a sprite, already dead and without a system, so callers get no
  // null pointer here but must check FX().
  ASSERT_NE(unknown, nullptr);
  EXPECT_TRUE(unknown->isDead());
  EXPECT_EQ(unknown->FX(), nullptr);
  FEngine->Draw();  // nothing to draw, nothing dereferenced
  Step();
  EXPECT_EQ(FEngine->Count(), 0);

  TParticleFxAnimation* timed = CreateTimedParticleFx("nothing.xml", TPoint2{}, 0, 0.01f, 5, 60, &FArchive, 2);
  EXPECT_EQ(StepsUntilDead(timed), 3);  // two waits, then the one launch fails
  // Two sprites asked for the same unknown effect, yet it is reported once.
  EXPECT_EQ(log.Count("nothing.xml"), 1);

  // A full manager gives nothing either; the burst ends without retrying.
  for (int i = 0; i < kMaxParticleSystems; ++i) ASSERT_NE(ParticleManager.Launch("burst.xml", TPoint2{}), nullptr);
  TParticleFxAnimation* crowded = CreateParticleFx("burst.xml", &FArchive, TPoint2{}, 0, 0.01f, 10);
  EXPECT_TRUE(crowded->isDead());
  EXPECT_EQ(ParticleManager.SystemCount(), kMaxParticleSystems);
}

TEST_F(ParticleFxSpritesTest, EndedEffectsNeverRunTheSlotsOut) {
  // Far more bursts over time than there are slots, a few alive at any moment.
  int launched = 0;
  for (int step = 0; step < 3000; ++step) {
    if (step % 5 == 0) {
      // One burst every 5 steps makes 600 in 3000. Each lasts about 50 steps, so some 10 are alive
      // at once, well under the 20 allowed below. If ended bursts kept their slots, the table
      // would fill up and later launches would fail.
      TParticleFxAnimation* fx = CreateParticleFx("burst.xml", &FArchive, TPoint2{}, 0, 0.01f, 3);
      launched += fx->FX() != nullptr ? 1 : 0;
    }
    Step();
    ASSERT_LE(ParticleManager.SystemCount(), 20);
  }
  EXPECT_EQ(launched, 600);
  // 100 steps are about twice a burst's life, enough for the last ones to end.
  for (int i = 0; i < 100; ++i) Step();
  EXPECT_EQ(ParticleManager.SystemCount(), 0);
}

TEST_F(ParticleFxSpritesTest, TimedEffectWaitsEmitsForItsLifeAndLivesOut) {
  // The last argument is the number of moves to wait, and 60 the number of moves the effect emits
  // for. Until the wait is over, no system exists and no slot is taken.
  TParticleFxAnimation* fx = CreateTimedParticleFx("burst.xml", TPoint2{50, 60}, 3, 0.01f, 0, 60, &FArchive, 3);
  for (int move = 1; move <= 3; ++move) {
    Step();
    EXPECT_EQ(fx->FX(), nullptr) << "move " << move;
  }
  Step();  // the fourth move launches it
  ASSERT_NE(fx->FX(), nullptr);
  EXPECT_EQ(fx->FX()->Position(), (TPoint2{50, 60}));
  EXPECT_EQ(fx->FX()->EmitterCount(), 2);
  // Counting starts at 1 because the move that launched the system already belongs to its emitting
  // time.
  int emitting = 1;
  while (fx->Timed()) {
    EXPECT_GE(fx->FX()->Age(), 0.0f);
    Step();
    ++emitting;
  }
  EXPECT_EQ(emitting, 60);
  // Once its time is up the system is stopped, not killed: the age turns negative while particles
  // remain, and the sprite lives until they are gone.
  EXPECT_LT(fx->FX()->Age(), 0.0f);
  EXPECT_GT(fx->FX()->ParticlesAlive(), 0);
  const int rest = StepsUntilDead(fx);
  EXPECT_GT(rest, 40);
  EXPECT_EQ(ParticleManager.SystemCount(), 0);
}

TEST_F(ParticleFxSpritesTest, OrbitingEffectTrailsAlongItsEllipse) {
  TParticleFxAnimation* fx = CreateOrbitingParticleFx("burst.xml", TPoint2{100, 100}, 0, 0.01f, 0, 200, &FArchive,
                                                      TPoint2{40, 20}, TPoint2{1, 2}, 0);
  Step();
  ASSERT_NE(fx->FX(), nullptr);
  // The angle grows by 0.1 per move times the speed of each axis, here 1 and 2. After one move
  // that is 0.1 for x and 0.2 for y, after ten moves 1.0 and 2.0; the radii are 40 and 20 around
  // (100, 100).
  EXPECT_NEAR(fx->X(), 100 + std::cos(0.1) * 40, 1e-3);
  EXPECT_NEAR(fx->Y(), 100 + std::sin(0.2) * 20, 1e-3);
  for (int i = 0; i < 9; ++i) Step();
  EXPECT_NEAR(fx->X(), 100 + std::cos(1.0) * 40, 1e-3);
  EXPECT_NEAR(fx->Y(), 100 + std::sin(2.0) * 20, 1e-3);
  // The particle system has to be moved along with the sprite, or its particles would be born away
  // from the orbit.
  EXPECT_EQ(fx->FX()->Position(), (TPoint2{fx->X(), fx->Y()}));
}

TEST_F(ParticleFxSpritesTest, CloneLetsTheParticlesOfAKilledSystemLiveOut) {
  TXParticleSystem* source = ParticleManager.Launch("burst.xml", TPoint2{10, 10});
  source->SetManualRender(true);
  // At 100 particles per unit, a step of 0.01 yields one particle, so 20 updates give 20, none old
  // enough to die.
  for (int i = 0; i < 20; ++i) source->Update(0.01f);
  const int32_t alive = source->ParticlesAlive();
  ASSERT_EQ(alive, 20);
  TParticleFxAnimation* fx = CloneParticleFx(*source, 4, 10, 10, 2.0f, 0.01f);
  // The source dies before the clone is looked at: the clone must hold particles of its own, and
  // the one system left in the manager is the clone's.
  source->Kill();
  ASSERT_NE(fx->FX(), nullptr);
  EXPECT_EQ(fx->FX()->ParticlesAlive(), alive);
  EXPECT_EQ(fx->FX()->SpeedMultiply(), 2.0f);
  EXPECT_LT(fx->FX()->Age(), 0.0f);
  EXPECT_EQ(ParticleManager.SystemCount(), 1);
  const int steps = StepsUntilDead(fx);
  EXPECT_GT(steps, 10);
  // At speed 2 each move ages a particle by 0.02, so a whole life of 0.5 takes 25 moves; the 26th
  // allows for rounding.
  EXPECT_LE(steps, 26);  // double speed: at most half a life of 0.5
  EXPECT_EQ(ParticleManager.SystemCount(), 0);
}

TEST_F(ParticleFxSpritesTest, AnimationEndsOnItsLastFrame) {
  // Eight frames at half a frame per move. Placement 1 centres the picture: 100 - 40 * 2 / 2 = 60
  // across and 100 - 20 * 2 / 2 = 80 down.
  TSpriteAnimationFx* fx = CreateSpriteAnimationFx("anim.image", TPoint2{100, 100}, 2.0f, 5, 8, 0.5f, 1, beAdd);
  EXPECT_EQ(fx->X(), 60.0f);  // centred: 40 x 20 at scale 2
  EXPECT_EQ(fx->Y(), 80.0f);
  EXPECT_EQ(fx->Effect(), beAdd);
  // The last frame is number 7, and 7 / 0.5 is 14 moves.
  EXPECT_EQ(StepsUntilDead(fx), 14);  // AnimPos reaches 7

  // Placement 0 takes the given point as the left edge, so no half width is subtracted.
  TSpriteAnimationFx* corner = CreateSpriteAnimationFx("anim.image", TPoint2{100, 100}, 2.0f, 5, 8, 0.5f, 0, beAdd);
  EXPECT_EQ(corner->X(), 100.0f);
  TSpriteAnimationFx* fading =
      CreateFadingSpriteAnimationFx("anim.image", TPoint2{}, 1.0f, 5, 4, 1.0f, 2, beNormal, 100.0f);
  EXPECT_EQ(fading->X(), 200.0f);  // any other placement keeps the default position
  // The third move reaches the last frame and fades at once: 255, 155, 55 and gone.
  EXPECT_EQ(StepsUntilDead(fading), 5);
}

TEST_F(ParticleFxSpritesTest, FadingFrameFadesFromItsFirstMove) {
  // The frame position 2.7 is cut to pattern 2, not rounded to 3.
  TSpriteAnimationFx* fx = CreateFadingSpriteFrame("anim.image", TPoint2{}, 1.0f, 0, 0, beNormal, 51.0f, 2.7f);
  EXPECT_EQ(fx->PatternIndex(), 2);
  std::vector<int32_t> alphas;
  bool dead = false;
  while (!dead && alphas.size() < 10) {
    FEngine->Move(1.0f);
    // Read between the move and the purge, as the sprite may be freed after its last move.
    alphas.push_back(fx->Alpha());
    dead = fx->isDead();
    FEngine->Purge();
  }
  // The alpha falls by 51 a move. The fifth move still shows 51 but already marks the sprite dead,
  // as the next value would be 0.
  EXPECT_EQ(alphas, (std::vector<int32_t>{255, 204, 153, 102, 51}));
}

TEST_F(ParticleFxSpritesTest, SplintersFlyByTheirKind) {
  // The last argument picks how a splinter moves: 3 is thrown up and falls, while 1 and 2 head for
  // the target in different ways.
  TSplinterSprite* debris =
      CreateSplinterSprite(TPoint2{500, 500}, TPoint2{600, 500}, 1.0f, 0, -3.0, 0.5, "anim.image", 4, 1.0f, 3);
  EXPECT_EQ(debris->PatternIndex(), 1);
  EXPECT_EQ(debris->DrawMode(), 1);
  EXPECT_GT(debris->Angle(), 0.0f);
  int rising = 0;
  float lastY = debris->Y();
  for (;;) {
    FEngine->Move(1.0f);
    // Y grows downwards, so the splinter rises as long as Y shrinks; the first move that does not
    // shrink it ends the loop and is not counted.
    if (debris->Y() >= lastY) break;
    lastY = debris->Y();
    ++rising;
  }
  EXPECT_EQ(rising, 19);
  EXPECT_GT(debris->X(), 500.0f);  // drifts towards the target side
  const int more = StepsUntilDead(debris);
  EXPECT_GT(more, 0);

  // No purge runs inside this loop, so the splinter can still be read after its death, when it
  // must be within 2 of the target. The limit of 500 keeps a splinter that misses from looping
  // forever.
  TSplinterSprite* homing =
      CreateSplinterSprite(TPoint2{0, 0}, TPoint2{300, 400}, 1.0f, 0, 1.0, 0.5, "anim.image", 1, 0.0f, 1);
  int steps = 0;
  while (!homing->isDead() && steps < 500) {
    FEngine->Move(1.0f);
    ++steps;
    EXPECT_LE(homing->Alpha(), 255);
  }
  EXPECT_GT(steps, 3);
  EXPECT_LT(steps, 500);
  EXPECT_NEAR(homing->X(), 300.0f, 2.0f);
  EXPECT_NEAR(homing->Y(), 400.0f, 2.0f);
  FEngine->Purge();

  TSplinterSprite* steady =
      CreateSplinterSprite(TPoint2{0, 0}, TPoint2{100, 0}, 1.0f, 0, 4.0, 1.0, "anim.image", 1, 0.0f, 2);
  // 25 steps of 4 reach it, the 26th (still closer: 0 < 4) overshoots, the 27th finds it farther.
  EXPECT_EQ(StepsUntilDead(steady, 500), 27);
}

TEST_F(ParticleFxSpritesTest, TeardownEndsEveryEffectAndFreesTheSlots) {
  for (int i = 0; i < 3; ++i) CreateParticleFx("burst.xml", &FArchive, TPoint2{}, 0, 0.01f, 5);
  CreateTimedParticleFx("burst.xml", TPoint2{}, 0, 0.01f, 0, 100, &FArchive, 0);
  CreateSpriteAnimationFx("anim.image", TPoint2{}, 1.0f, 0, 8, 0.1f, 0, beNormal);
  CreateSplinterSprite(TPoint2{}, TPoint2{10, 10}, 1.0f, 0, 1.0, 1.0, "anim.image", 1, 0.0f, 3);
  Step();
  // Three bursts and the timed effect, which launches at its first move because its wait is 0. The
  // animation and the splinter use no particle system.
  EXPECT_EQ(ParticleManager.SystemCount(), 4);
  // The slots must be free as soon as this returns, before any purge; the purge then only removes
  // the dead sprites.
  KillAllParticleFx();
  KillAllSpriteAnimationFx();
  EXPECT_EQ(ParticleManager.SystemCount(), 0);
  FEngine->Purge();
  EXPECT_EQ(FEngine->Count(), 1);  // the splinter is neither

  // Freeing the engine with effects still running gives their slots back as well...
  CreateParticleFx("burst.xml", &FArchive, TPoint2{}, 0, 0.01f, 5);
  EXPECT_EQ(ParticleManager.SystemCount(), 1);
  FEngine->Clear();
  EXPECT_EQ(ParticleManager.SystemCount(), 0);
  // ...and after a shutdown that already freed every system, it touches none of them.
  CreateParticleFx("burst.xml", &FArchive, TPoint2{}, 0, 0.01f, 5);
  // The sprite now refers to a system that is gone, so clearing the engine must not kill it a
  // second time.
  ParticleManager.KillAll();
  FEngine->Clear();
  EXPECT_EQ(FEngine->Count(), 0);
}

// Builds its own canvas and engine in place of the fixture's, because it has to look at real
// pixels.
TEST(ParticleFxSpriteDrawing, BurstDrawsItsParticlesThroughTheSprite) {
  ResetParticleManager();
  std::string error;
  auto canvas = platform::Canvas::Offscreen(64, 64, &error);
  ASSERT_NE(canvas, nullptr) << error;
  ScreenScale = TPoint2{1, 1};
  ParticleManager.SetCanvas(canvas.get());
  ParticleManager.ParseAllXMLFilesFromArchive(
      MakeArchive({{"dot.xml", "<xparticles><xsettings><system lifetime=\"10\"/>"
                               "<particle lifemin=\"5\" lifemax=\"5\" middle=\"0.5\"/>"
                               "<color start=\"$FFFFFFFF\" mid=\"$FFFFFFFF\" end=\"$FFFFFFFF\"/>"
                               "<emission rate=\"100\"/><scale/></xsettings></xparticles>"}}));
  TSpriteEngine engine;
  engine.SetCanvas(canvas.get());
  engine.SetVisibleLeft(0);
  engine.SetVisibleTop(0);
  engine.SetVisibleWidth(64);
  engine.SetVisibleHeight(64);
  SetEffectsEngine(&engine);
  // Without an archive no emitters are read, so particles are born at the effect's own position,
  // (20, 30). Three prewarm updates at rate 100 put three there before the first draw.
  CreateParticleFx("dot.xml", nullptr, TPoint2{20, 30}, 0, 0.01f, 3);
  canvas->Clear(0xFF000000u);
  ParticleManager.Render(0, 0);  // drawn by the sprite only, never twice
  auto pixels = canvas->ReadPixels(TRect{0, 0, 64, 64});
  // Pixels are stored row by row, so (20, 30) is entry 30 * 64 + 20 = 1940. The mask drops the
  // alpha byte, which the opaque black clear also sets.
  EXPECT_EQ(pixels[30 * 64 + 20] & 0x00FFFFFFu, 0u);
  engine.Draw();
  pixels = canvas->ReadPixels(TRect{0, 0, 64, 64});
  EXPECT_NE(pixels[30 * 64 + 20] & 0x00FFFFFFu, 0u);
  engine.Clear();
  // The engine lives on this test's stack, so the global pointer to it is cleared before it goes
  // out of scope.
  SetEffectsEngine(nullptr);
  ResetParticleManager();
  ResetScreenScale();
}

}  // namespace
}  // namespace orvane
