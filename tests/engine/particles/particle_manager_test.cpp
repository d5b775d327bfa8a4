/*
 * Tests the global particle manager from the text of an effect record to systems that run, stop
 * and draw. Records are parsed from small archives into a table of settings; Launch looks a name
 * up there and puts a new system into a table of fixed size, which the owner or the manager's
 * update later frees. Both tables and the random generator are shared by the whole program, so the
 * fixture resets them around each test. Log lines are captured to check that a repeated fault is
 * reported once.
 */
#include "engine/particles/particle_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/numbers.h"
#include "engine/particles/particle_test_support.h"
#include "engine/random.h"
#include "engine/screen_scale.h"
#include "platform/archive.h"
#include "platform/canvas.h"

namespace orvane {
namespace {

using particle_test::FixtureArchive;
using particle_test::FixtureText;
using particle_test::LogCapture;
using particle_test::MakeArchive;
constexpr float kPi = std::numbers::pi_v<float>;

class ParticleManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetParticleManager();
    SeedRandom(3);
  }
  void TearDown() override {
    ResetParticleManager();
    ResetRandom();
  }
  // Names in the order of registration, so one comparison checks which effects were loaded and in
  // what order.
  static std::vector<std::string> Uids() {
    std::vector<std::string> uids;
    for (int32_t i = 0; i < ParticleManager.SettingsCount(); ++i) uids.push_back(ParticleManager.GetSettings(i)->Uid);
    return uids;
  }
  // Several tests give each record its own emission rate, which then shows whose settings landed
  // in which place.
  static std::vector<int32_t> Rates() {
    std::vector<int32_t> rates;
    for (int32_t i = 0; i < ParticleManager.SettingsCount(); ++i) {
      rates.push_back(ParticleManager.GetSettings(i)->EmissionRate);
    }
    return rates;
  }
  // An effect of `rate` particles per unit living 1.0, as record text.
  static std::string Effect(int rate, const std::string& extra = "") {
    // With a rate of 100, an update of 0.01 yields exactly one particle, which keeps the counts in
    // the tests easy to follow.
    return "<xparticles><xsettings><system lifetime=\"10\"/><particle lifemin=\"1\" lifemax=\"1\" middle=\"0.5\"/>"
           "<color start=\"$FFFFFFFF\" mid=\"$FFFFFFFF\" end=\"$FFFFFFFF\"/><emission rate=\"" +
           std::to_string(rate) + "\"/><scale/>" + extra + "</xsettings></xparticles>";
  }
};

TEST_F(ParticleManagerTest, RecordGivesEveryFieldOfTheFormat) {
  // The key is stored with a capital letter on purpose, to show that the registered name is
  // lower-cased.
  const platform::TArchive archive = MakeArchive({{"Spark.xml", FixtureText("spark.xml")}});
  ASSERT_TRUE(ParticleManager.ParseXML_Record("Spark.xml", archive));
  ASSERT_EQ(ParticleManager.SettingsCount(), 1);
  const TXParticleSettings& s = *ParticleManager.GetSettings(0);
  EXPECT_EQ(s.Uid, "spark.xml");  // the record key, lower-cased, replaces the uid attribute
  EXPECT_EQ(s.LifeTime, 1.5f);
  EXPECT_TRUE(s.BackwardRender);
  EXPECT_EQ(s.TexUid, "spark.image");
  EXPECT_EQ(s.Texture, nullptr);  // no picture list: no picture
  EXPECT_EQ(s.Pattern, 1);
  EXPECT_EQ(s.DrawFx, beAdd);
  EXPECT_EQ(s.ParticleLifeMin, 0.5f);
  EXPECT_EQ(s.ParticleLifeMax, 0.75f);
  EXPECT_EQ(s.Middle, 0.25f);
  EXPECT_EQ(s.ColorStart, 0xFF102030u);
  EXPECT_EQ(s.ColorMid, 0x80FFFFFFu);
  EXPECT_EQ(s.ColorEnd, 0x00FFFFFFu);
  EXPECT_EQ(s.ColorRnd, 0.5f);
  EXPECT_EQ(s.FrameEnd, 3);
  EXPECT_EQ(s.EmissionRate, 120);
  // Angles are held in radians and come out of a calculation, so they are compared with a small
  // tolerance; the plain numbers must match exactly.
  EXPECT_FLOAT_EQ(s.Direction, kPi / 2);
  EXPECT_TRUE(s.Relative);
  EXPECT_FLOAT_EQ(s.Spread, kPi / 4);
  EXPECT_EQ(s.ThreadCount, 3);
  EXPECT_TRUE(s.ThreadIndexed);
  EXPECT_EQ(s.ScaleRnd, 0.5f);
  EXPECT_EQ(s.ScaleStart, (TPoint2{0.5f, 0.25f}));
  EXPECT_EQ(s.ScaleMid, (TPoint2{2.0f, 1.0f}));  // a missing y is 1
  EXPECT_EQ(s.ScaleEnd, (TPoint2{0.0f, 0.0f}));
  EXPECT_FLOAT_EQ(s.SpinMin, -kPi);
  EXPECT_FLOAT_EQ(s.SpinMax, kPi);
  EXPECT_EQ(s.VelMin, 10.0f);
  EXPECT_EQ(s.VelMax, 20.0f);
  EXPECT_EQ(s.GravityMin, 1.0f);
  EXPECT_EQ(s.GravityMax, 2.0f);
  EXPECT_EQ(s.AccelMin, -3.0f);
  EXPECT_EQ(s.AccelMax, -4.0f);
  EXPECT_EQ(s.TangAccelMin, 5.0f);
  EXPECT_EQ(s.TangAccelMax, 6.0f);
  EXPECT_EQ(s.ClipRect, (TRect{10, 20, 300, 400}));
}

TEST_F(ParticleManagerTest, MissingElementsTakeTheirDefaults) {
  // The first record lacks elements altogether, while the second has some that are empty or
  // without attributes; the two cases get different defaults.
  const platform::TArchive archive = MakeArchive({
      {"bare.xml", FixtureText("bare.xml")},
      {"threads.xml", "<xparticles><xsettings><texture image=\"a\"/><emission><threads/></emission>"
                      "<scale><start/></scale></xsettings></xparticles>"},
  });
  ASSERT_TRUE(ParticleManager.ParseXML_Record("bare.xml", archive));
  ASSERT_TRUE(ParticleManager.ParseXML_Record("threads.xml", archive));
  // Both records are registered before a reference is taken, so the test does not rely on settings
  // staying in place while the table grows.
  const TXParticleSettings& bare = *ParticleManager.GetSettings(0);
  EXPECT_EQ(bare.EmissionRate, 10);
  EXPECT_EQ(bare.DrawFx, beUnknown);  // no "texture" element at all
  EXPECT_EQ(bare.ThreadCount, 0);     // no "threads": random directions
  EXPECT_EQ(bare.Middle, 0.0f);
  EXPECT_EQ(bare.LifeTime, 0.0f);
  EXPECT_EQ(bare.ScaleStart, (TPoint2{0, 0}));  // no "scale": invisible particles
  EXPECT_EQ(bare.ScaleMid, (TPoint2{0, 0}));
  EXPECT_EQ(bare.ScaleEnd, (TPoint2{0, 0}));
  const TXParticleSettings& threads = *ParticleManager.GetSettings(1);
  EXPECT_EQ(threads.DrawFx, beNormal);
  // An empty "threads" element means one thread, whereas a missing one means 0.
  EXPECT_EQ(threads.ThreadCount, 1);
  EXPECT_EQ(threads.ScaleStart, (TPoint2{1, 1}));
  // Once a "scale" element exists, its missing parts count as 1; only a record without it ends up
  // with 0 and nothing to see.
  EXPECT_EQ(threads.ScaleEnd, (TPoint2{1, 1}));
}

TEST_F(ParticleManagerTest, HostileNumbersAreClampedOrDefaultedAndTheEffectRunsClean) {
  LogCapture log;
  const platform::TArchive archive = FixtureArchive({"hostile.xml"});
  ASSERT_TRUE(ParticleManager.ParseXML_Record("hostile.xml", archive));
  // Two values below sit at the limit of 1.0e6, yet a single line about clamping is expected.
  EXPECT_EQ(log.Count("clamped"), 1);
  const TXParticleSettings& s = *ParticleManager.GetSettings(0);
  EXPECT_EQ(s.LifeTime, 1.0e6f);
  EXPECT_EQ(s.ParticleLifeMin, 0.0f);  // "nan" and "inf" are not numbers
  EXPECT_EQ(s.ParticleLifeMax, 0.0f);
  EXPECT_EQ(s.Middle, 0.0f);  // "0,5": a comma is no decimal separator
  EXPECT_EQ(s.ColorStart, 0u);
  EXPECT_EQ(s.ColorMid, 0xFFFFFFFFu);
  EXPECT_EQ(s.ColorEnd, 0u);
  EXPECT_EQ(s.FrameEnd, 0);
  EXPECT_EQ(s.Direction, 0.0f);
  // A negative thread count is stored as it is, so the system has to cope with it when it emits;
  // the updates below run with this value.
  EXPECT_EQ(s.ThreadCount, -5);
  EXPECT_EQ(s.DrawFx, beNormal);
  EXPECT_EQ(s.VelMin, -1.0e6f);

  TXParticleSystem* system = ParticleManager.Launch("hostile.xml", TPoint2{100, 100});
  ASSERT_NE(system, nullptr);
  ASSERT_TRUE(system->ParseEmittersRecord("hostile.xml", archive));
  // Emitter offsets may span the whole 32-bit range. The minimum is written as a subtraction
  // because 2147483648 does not fit an int before the minus is applied.
  EXPECT_EQ(system->Emitters(), (TEmitters{{2147483647, -2147483647 - 1}, {0, 2}}));
  for (int i = 0; i < 3; ++i) system->Update(0.01f);
  // Makes sure that the loop below has something to check.
  EXPECT_GT(system->ParticlesAlive(), 0);
  for (int32_t i = 0; i < system->ParticlesAlive(); ++i) {
    EXPECT_TRUE(std::isfinite(system->Particle(i).Location.x));
    EXPECT_TRUE(std::isfinite(system->Particle(i).Location.y));
  }
}

TEST_F(ParticleManagerTest, GroupRegistersEachPartUnderItsOwnName) {
  // The group record only points to the others: its parts are registered in the order named, and
  // the group's own name is not found afterwards.
  const platform::TArchive archive = FixtureArchive({"group.xml", "part_a.xml", "part_b.xml", "part_c.xml"});
  EXPECT_TRUE(ParticleManager.ParseXML_Record("group.xml", archive));
  EXPECT_EQ(Uids(), (std::vector<std::string>{"part_a.xml", "part_b.xml", "part_c.xml"}));
  EXPECT_EQ(Rates(), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(ParticleManager.IndexOf("group.xml"), -1);
}

TEST_F(ParticleManagerTest, GroupsThatLeadBackOrNestTooDeepAreRefused) {
  {
    // Each case has its own scope, so its log capture ends before the next one begins and the
    // counts do not mix.
    LogCapture log;
    const platform::TArchive archive = FixtureArchive({"loop_self.xml"});
    EXPECT_TRUE(ParticleManager.ParseXML_Record("loop_self.xml", archive));
    EXPECT_EQ(Rates(), (std::vector<int32_t>{7}));  // its own settings still count
    EXPECT_EQ(log.Count("leads back"), 1);
  }
  // Empties the settings table, as the lists compared below must hold only the records of the next
  // case.
  ParticleManager.Clear();
  {
    LogCapture log;
    const platform::TArchive archive = FixtureArchive({"loop_a.xml", "loop_b.xml"});
    EXPECT_TRUE(ParticleManager.ParseXML_Record("loop_a.xml", archive));
    // A record's parts are registered before its own settings, so loop_b comes first although
    // loop_a was the one asked for. The way back from loop_b to loop_a is refused, which leaves
    // one entry for each.
    EXPECT_EQ(Uids(), (std::vector<std::string>{"loop_b.xml", "loop_a.xml"}));
    EXPECT_EQ(log.Count("leads back"), 1);
  }
  ParticleManager.Clear();
  {
    // r0 -> r1 -> ... -> r11: eight levels of groups below the first record are followed.
    std::vector<std::pair<std::string, std::string>> files;
    // Each record names the next one and carries its own number as its rate. The last names
    // r12.xml, which does not exist, but the depth limit stops the chain before that matters.
    for (int i = 0; i < 12; ++i) {
      files.emplace_back("r" + std::to_string(i) + ".xml",
                         "<xparticles><particle-group><particles source=\"r" + std::to_string(i + 1) +
                             ".xml\"/></particle-group><xsettings><emission rate=\"" + std::to_string(i) +
                             "\"/></xsettings></xparticles>");
    }
    LogCapture log;
    EXPECT_TRUE(ParticleManager.ParseXML_Record("r0.xml", MakeArchive(files)));
    // Eight levels below r0 end at r8, and the deepest is registered first, so the rates run from
    // 8 down to 0. r9 is refused with a single line.
    EXPECT_EQ(Rates(), (std::vector<int32_t>{8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(log.Count("nests too deep"), 1);
  }
}

TEST_F(ParticleManagerTest, BrokenRecordsAreSkippedWithALineAndTheOthersLoad) {
  LogCapture log;
  const platform::TArchive archive = FixtureArchive({"spark.xml", "truncated.xml", "other_root.xml", "bare.xml"});
  // Two bad records do not make the whole load fail, and the good one after them is still reached.
  EXPECT_TRUE(ParticleManager.ParseAllXMLFilesFromArchive(archive));
  EXPECT_EQ(Uids(), (std::vector<std::string>{"spark.xml", "bare.xml"}));
  EXPECT_EQ(log.Count("\"truncated.xml\" skipped"), 1);
  EXPECT_EQ(log.Count("\"other_root.xml\" skipped"), 1);
  // Asked for by name, a record that is missing or has the wrong root does report failure.
  EXPECT_FALSE(ParticleManager.ParseXML_Record("missing.xml", archive));
  EXPECT_FALSE(ParticleManager.ParseXML_Record("other_root.xml", archive));
}

TEST_F(ParticleManagerTest, OneProgressStepPerRecord) {
  std::vector<std::pair<std::string, std::string>> files;
  for (int i = 0; i < 20; ++i) {
    // Record 7 cannot be parsed; it must still count as a step, or the progress bar would fall
    // behind its total.
    files.emplace_back("fx_" + std::to_string(i) + ".xml", i == 7 ? std::string("<broken") : Effect(i));
  }
  const platform::TArchive archive = MakeArchive(files);
  // The loading screen's step with a total of 200 items, of which these are the first 20.
  const int32_t total = 200;
  int32_t counter = 0;
  std::vector<int32_t> percents;
  LogCapture log;
  ParticleManager.ParseAllXMLFilesFromArchive(archive, [&] {
    ++counter;
    // One item of 200 is half a percent, added to a start of 3, so every odd count is a tie that
    // goes to the even number: 1 gives 3.5 and then 4, 3 gives 4.5 and also 4, 5 gives 5.5 and
    // then 6. Hence the uneven runs in the expected list.
    percents.push_back(std::min(100, RoundEven(static_cast<double>(counter) / total * 100.0 + 3.0)));
  });
  EXPECT_EQ(percents, (std::vector<int32_t>{4, 4, 4, 5, 6, 6, 6, 7, 8, 8, 8, 9, 10, 10, 10, 11, 12, 12, 12, 13}));
  // All 20 records made a step, but the broken one left no settings.
  EXPECT_EQ(ParticleManager.SettingsCount(), 19);
}

TEST_F(ParticleManagerTest, LaunchFindsEffectsWithoutRegardToCase) {
  const platform::TArchive archive = FixtureArchive({"spark.xml"});
  ParticleManager.ParseAllXMLFilesFromArchive(archive);
  TXParticleSystem* system = ParticleManager.Launch("SPARK.XML", TPoint2{30, 40});
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->Position(), (TPoint2{30, 40}));
  EXPECT_EQ(system->Age(), 0.0f);
  EXPECT_EQ(system->Capacity(), kParticleCapacity);
  EXPECT_EQ(system->Emitters(), (TEmitters{{0, 0}}));  // until the owner reads them
  ASSERT_TRUE(system->ParseEmittersRecord("Spark.xml", archive));
  EXPECT_EQ(system->Emitters(), (TEmitters{{-4, 2}, {10, -3}}));
  // This archive has no such record; a failed read must leave the two emitters already there
  // untouched.
  EXPECT_FALSE(system->ParseEmittersRecord("bare.xml", archive));
  EXPECT_EQ(system->EmitterCount(), 2);

  // The first step spawns particles at the launch point: no trail from (0, 0).
  for (int i = 0; i < 3; ++i) system->Update(0.01f);
  ASSERT_GT(system->ParticlesAlive(), 0);
  // The emitters lie at most 10 away and the speed is at most 20, so over 0.03 units a particle
  // stays well within 20 of the launch point. One born at (0, 0) would be 30 off.
  EXPECT_NEAR(system->Particle(0).Location.x, 30.0f, 20.0f);

  LogCapture log;
  EXPECT_EQ(ParticleManager.Launch("nothing.xml", TPoint2{}), nullptr);
  EXPECT_EQ(ParticleManager.Launch("Nothing.XML", TPoint2{}), nullptr);
  // Two spellings of the same unknown name share one line, as case does not matter here either.
  EXPECT_EQ(log.Count("nothing.xml"), 1);
  // Launching by index checks the range: only one effect is registered, so 5 gives nothing.
  EXPECT_EQ(ParticleManager.Launch(5, TPoint2{}), nullptr);
  EXPECT_EQ(ParticleManager.SystemCount(), 1);
}

TEST_F(ParticleManagerTest, TableHoldsTwoHundredFiftySystems) {
  ParticleManager.ParseXML_Record("a.xml", MakeArchive({{"a.xml", Effect(10)}}));
  std::vector<TXParticleSystem*> systems;
  // Fills every slot; each system must get one before the refusal can be tested.
  for (int i = 0; i < kMaxParticleSystems; ++i) {
    systems.push_back(ParticleManager.Launch("a.xml", TPoint2{}));
    ASSERT_NE(systems.back(), nullptr) << i;
  }
  LogCapture log;
  EXPECT_EQ(ParticleManager.Launch("a.xml", TPoint2{}), nullptr);
  EXPECT_EQ(ParticleManager.Launch("a.xml", TPoint2{}), nullptr);
  EXPECT_EQ(log.Count("all 250"), 1);
  EXPECT_EQ(ParticleManager.SystemCount(), kMaxParticleSystems);

  // Removal keeps the table without gaps: the last system moves into slot 10 and its own index has
  // to follow, or a later kill would hit the wrong slot.
  systems[10]->Kill();
  EXPECT_EQ(ParticleManager.SystemCount(), kMaxParticleSystems - 1);
  EXPECT_EQ(ParticleManager.GetSystem(10), systems.back());  // the last one moved into the slot
  EXPECT_EQ(systems.back()->SysIndex(), 10);
  TXParticleSystem* next = ParticleManager.Launch("a.xml", TPoint2{});
  ASSERT_NE(next, nullptr);
  // A new system is appended after the last one in use, so it takes number 249, the place the
  // moved system left.
  EXPECT_EQ(next->SysIndex(), kMaxParticleSystems - 1);
  EXPECT_EQ(ParticleManager.GetSystem(kMaxParticleSystems - 1), next);
  // An index one past the end gives null and reads nothing outside the table.
  EXPECT_EQ(ParticleManager.GetSystem(kMaxParticleSystems), nullptr);
}

TEST_F(ParticleManagerTest, KillMovesTheLastSystemIntoTheSlot) {
  ParticleManager.ParseXML_Record("a.xml", MakeArchive({{"a.xml", Effect(10)}}));
  TXParticleSystem* first = ParticleManager.Launch("a.xml", TPoint2{});
  TXParticleSystem* second = ParticleManager.Launch("a.xml", TPoint2{});
  TXParticleSystem* third = ParticleManager.Launch("a.xml", TPoint2{});
  // The serial tells apart two systems that may have lived at the same address: memory freed by
  // one can be reused by the next, so a pointer alone does not prove that it is still the same
  // system.
  const uint64_t thirdSerial = third->Serial();
  ParticleManager.KillPS(first);
  EXPECT_EQ(ParticleManager.SystemCount(), 2);
  EXPECT_EQ(ParticleManager.GetSystem(0), third);
  // Only the last system changes its place; the one in the middle keeps slot 1.
  EXPECT_EQ(ParticleManager.GetSystem(1), second);
  EXPECT_EQ(third->SysIndex(), 0);
  EXPECT_TRUE(ParticleManager.IsPSAlive(third, thirdSerial));
  EXPECT_FALSE(ParticleManager.IsPSAlive(third, thirdSerial + 1));

  // This system is on the stack and not in the table, so the manager must neither free it nor move
  // anything for it.
  TXParticleSystem outsider(10);
  ParticleManager.KillPS(&outsider);  // not registered: ignored
  ParticleManager.KillPS(nullptr);
  EXPECT_EQ(ParticleManager.SystemCount(), 2);
  ParticleManager.KillAll();
  EXPECT_EQ(ParticleManager.SystemCount(), 0);
}

TEST_F(ParticleManagerTest, StoppedSystemDiesOutBeforeItIsKilled) {
  ParticleManager.ParseXML_Record("a.xml", MakeArchive({{"a.xml", Effect(100)}}));
  TXParticleSystem* system = ParticleManager.Launch("a.xml", TPoint2{50, 50});
  for (int i = 0; i < 50; ++i) system->Update(0.01f);
  // One particle is born per update, and after 0.5 units none has reached its life of 1.0, so all
  // 50 are alive.
  EXPECT_EQ(ParticleManager.ParticlesAlive(), 50);
  // With false, the living particles stay and only the emission ends.
  system->Stop(false);
  int steps = 0;
  while (system->ParticlesAlive() > 0 && steps < 1000) {
    system->Update(0.01f);
    ++steps;
    // With one system in the table, the manager's total must equal that system's own count at each
    // step.
    EXPECT_EQ(ParticleManager.ParticlesAlive(), system->ParticlesAlive());
  }
  // The last one, born in step 50, is dropped at the step after its age passes 1.0; a float sum of
  // 0.01 passes 1.0 only at the 101st addition.
  EXPECT_EQ(steps, 102);
  // Updating the system directly does not remove it from the table even when it is empty, so its
  // owner has to kill it.
  system->Kill();
  EXPECT_EQ(ParticleManager.SystemCount(), 0);

  // The manager's own update frees what is stopped and empty, and nothing else.
  TXParticleSystem* running = ParticleManager.Launch("a.xml", TPoint2{});
  TXParticleSystem* stopped = ParticleManager.Launch("a.xml", TPoint2{});
  // Stopped before its first update, so it has no particles and can be freed by the very next
  // update of the manager.
  stopped->Stop(false);
  ParticleManager.Update(0.01f);
  EXPECT_EQ(ParticleManager.SystemCount(), 1);
  EXPECT_EQ(ParticleManager.GetSystem(0), running);
  ParticleManager.StopAll();
  // StopAll only marks the system as stopped, by a negative age; it stays in the table until it is
  // empty and updated.
  EXPECT_LT(running->Age(), 0.0f);
}

TEST_F(ParticleManagerTest, RenderDrawsTheSystemsThatAreNotDrawnByTheirOwners) {
  std::string error;
  auto canvas = platform::Canvas::Offscreen(32, 32, &error);
  ASSERT_NE(canvas, nullptr) << error;
  // At a scale of 1, effect positions are canvas pixels, which the pixel checks below rely on.
  ScreenScale = TPoint2{1, 1};
  ParticleManager.SetCanvas(canvas.get());
  ParticleManager.ParseXML_Record("a.xml", MakeArchive({{"a.xml", Effect(100)}}));
  TXParticleSystem* shown = ParticleManager.Launch("a.xml", TPoint2{5, 5});
  TXParticleSystem* manual = ParticleManager.Launch("a.xml", TPoint2{20, 20});
  // A manual system is drawn by its owner, so the manager has to leave it out, or it would appear
  // twice.
  manual->SetManualRender(true);
  // One update at rate 100 gives each system one particle at its launch point, so both could be
  // visible and only the flag makes the difference.
  shown->Update(0.01f);
  manual->Update(0.01f);
  canvas->Clear(0xFF000000u);
  ParticleManager.Render(0, 0);
  const auto pixels = canvas->ReadPixels(TRect{0, 0, 32, 32});
  // (5, 5) is entry 5 * 32 + 5 = 165, and the mask ignores alpha. Something other than black is
  // enough; the exact colour does not matter here.
  EXPECT_NE(pixels[5 * 32 + 5] & 0x00FFFFFFu, 0u);
  EXPECT_EQ(pixels[20 * 32 + 20] & 0x00FFFFFFu, 0u);
  ParticleManager.KillAll();
  ResetScreenScale();
}

}  // namespace
}  // namespace orvane
