/*
 * Runs the loading code against small archives built in memory and checks the progress bar, the
 * state changes and the log. A load counts its steps in LoadingCounter against LoadingTotal, pumps
 * a frame when the percent changes, and ends in state 3 with PendingState saying where to go next.
 * FinishLoadingStep then leaves the finished screen through one of the hooks. The fixture records
 * each pump and hook call, and it connects the module's global pointers to its own image list and
 * sprite engine.
 */
#include "shell/resource_loading.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/particles/particle_manager.h"
#include "engine/random.h"
#include "engine/sprites/sprite_engine.h"
#include "engine/sprites/texture_offset_sprite.h"
#include "platform/archive.h"
#include "platform/events.h"
#include "platform/image_list.h"
#include "platform/sound_voice.h"
#include "shell/frame_loop.h"
#include "shell/game_state.h"
#include "shell/log.h"
#include "shell/main_form.h"
#include "shell/options.h"
#include "shell/profiles.h"
#include "shell/scene_table.h"
#include "shell/sound_service.h"
#include "shell/text_file.h"

namespace orvane {
namespace {

// Sleeping only moves the time forward, so frame limiting runs through its waits without costing
// real time.
class TFakeClock final : public platform::TClock {
 public:
  uint64_t NowMs() override { return FNow; }
  void SleepMs(uint32_t ms) override { FNow += ms; }
  uint64_t FNow = 1000;
};

// An archive of `pictures` small pictures named "<prefix>_<i>.image", plus plain `files`.
platform::TArchive MakeArchive(const std::string& prefix, int32_t pictures,
                               const std::vector<std::pair<std::string, std::string>>& files = {}) {
  // Failures are reported with EXPECT, because ASSERT cannot be used in a function that returns a
  // value. If the archive does not open, an empty one is returned and the test carries on.
  platform::TArchiveWriter writer;
  std::string error;
  // Four by two pixels of four bytes each, all opaque white; only the keys and the number of
  // records matter to the tests.
  const std::vector<uint8_t> rgba(4 * 2 * 4, 0xFF);
  for (int32_t i = 0; i < pictures; ++i) {
    EXPECT_TRUE(writer.AddPicture(prefix + "_" + std::to_string(i) + ".image", rgba, 4, 2, 4, 2, 1,
                                  platform::TArchiveEncoding::Stored, &error))
        << error;
  }
  for (const auto& [key, text] : files) {
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    EXPECT_TRUE(writer.AddFile(key, bytes, platform::TArchiveEncoding::Stored, &error)) << error;
  }
  auto archive = platform::TArchive::OpenMemory(writer.Bytes(), prefix, &error);
  EXPECT_TRUE(archive.has_value()) << error;
  return archive ? *archive : platform::TArchive();
}

// The loading screen's own pictures, as Loading.dan holds them.
void AddScreenPictures(platform::TImageList& images) {
  const std::vector<uint8_t> bar(470 * 16 * 4, 0xFF);
  images.AddImage("Loading_panel.image", bar.data(), 470, 16, 470, 16, 1);
  images.AddImage("Loading_progress.image", bar.data(), 470, 16, 470, 16, 1);
  images.AddImage("Loading_bg.image", bar.data(), 470, 16, 470, 16, 1);
}

// A missing log reads as empty text, so a search for a line that must not appear also holds when
// nothing was logged.
std::string ReadLog() {
  std::ifstream in(LogFilePath(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// What a pump saw: the percent just stored, the state, the frame cap, the bar as the frame drew it.
struct TPumpSeen {
  int32_t Percent;
  uint8_t State;
  int32_t Cap;
};

// Owns what the loading module reaches through raw global pointers. SetUp resets the modules
// before connecting them, and TearDown disconnects them before freeing anything.
class ResourceLoading : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameState();
    ResetOptionsState();
    ResetFrameLoop();
    ResetSoundService();
    ResetParticleManager();
    ResetResourceLoading();
    SeedRandom(7);
    SetFrameLoopSources(nullptr, &FClock);
    // The factory delivers no device, so no sound hardware is opened. Sound loading still has to
    // report its steps and set SoundReady.
    SetSoundDeviceFactory([] { return std::unique_ptr<platform::TVoiceDevice>(); });
    Archives = TGameArchives{};
    FImages = std::make_unique<platform::TImageList>(nullptr);
    AddScreenPictures(*FImages);
    ImageList = FImages.get();
    FEngine = std::make_unique<TSpriteEngine>();
    FEngine->SetImages(ImageList);
    LoadingEngine = FEngine.get();
    // Runs in place of a real frame and copies the values at that moment, since the percent, state
    // and frame cap are overwritten as the load goes on.
    LoadingHooks.Pump = [this] {
      Pumps.push_back(TPumpSeen{LastProgressPercent, GameState, FrameTimer.Cap()});
    };
    LoadingHooks.CreateBlackRectangle = nullptr;
    LoadingHooks.CreateChangeSceneFx = nullptr;
    LoadingHooks.StartExitLoadingFade = [this] { Calls.push_back("fade"); };
    LoadingHooks.LoadAndStartLevel = [this](int32_t level) {
      Calls.push_back("level " + std::to_string(level));
      GameState = 0;  // as the level start ends
    };
    LoadingHooks.StartVideo = [this] { Calls.push_back("video"); };
    // The level-start hook records this number, so "level 7" in Calls shows that the current
    // player's level was passed on.
    Player.Level = 7;
    // Removes the log of earlier tests, so ReadLog returns only lines from the running one.
    std::filesystem::remove(LogFilePath());
  }

  void TearDown() override {
    Archives = TGameArchives{};
    // The global pointer is cleared before its object is freed. The engine goes before the image
    // list because it was given a pointer to that list.
    LoadingEngine = nullptr;
    FEngine.reset();
    ImageList = nullptr;
    FImages.reset();
    ResetResourceLoading();
    SetSoundDeviceFactory(nullptr);
    ResetSoundService();
    ResetParticleManager();
    ResetFrameLoop();
    ResetGameState();
    ResetOptionsState();
    ResetRandom();
  }

  // Returns -1 without a bar, a value no real width can take.
  [[nodiscard]] int32_t BarWidth() const { return LoadingBar != nullptr ? LoadingBar->RenderSize().x : -1; }

  TFakeClock FClock;
  std::unique_ptr<platform::TImageList> FImages;
  std::unique_ptr<TSpriteEngine> FEngine;
  std::vector<TPumpSeen> Pumps;
  std::vector<std::string> Calls;
};

TEST(LoadingPercent, FollowsTheStepRuleWithHalvesToEvenCappedAndSafeForAnEmptyLoad) {
  struct TCase {
    int32_t Counter, Total, Percent;
  };
  // The percent is 100 x counter / total + 3, rounded with halves to even and capped at 100. For 1
  // of 300 that is 0.33 + 3; for 3 of 200 it is 1.5 + 3 = 4.5, which becomes 4.
  const TCase cases[] = {
      {1, 300, 3},      // 3.33
      {289, 300, 99},   // 99.33
      {290, 300, 100},  // 99.67
      {300, 300, 100},  {400, 300, 100},  // never past the full bar
      {3, 200, 4},      // 4.5 goes to the even side
      {5, 200, 6},      // 5.5 as well
      {20, 200, 13},
      {0, 0, 100},      {12, 0, 100},     {0, -4, 100},  // nothing to load is a finished load
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(LoadingPercent(c.Counter, c.Total), c.Percent) << c.Counter << " of " << c.Total;
  }
}

TEST_F(ResourceLoading, ThreeHundredStepsShowThreePercentFirstAndTheFullBarFromTheTwoHundredNinetiethOn) {
  CreateLoadingScreen();
  LoadingTotal = 300;
  std::vector<int32_t> shown;
  for (int32_t i = 1; i <= 300; ++i) {
    LoadingProgressStep();
    shown.push_back(LastProgressPercent);
    if (i == 1) {
      EXPECT_EQ(LastProgressPercent, 3);
      EXPECT_EQ(BarWidth(), 53);  // 3 x 430 / 100 + 40 = 52.9
    }
  }
  // The list counts from 0, so entry 288 is step 289, with 96.33 + 3 = 99.33 percent, and entry
  // 289 is the first to round up to 100.
  EXPECT_EQ(shown[288], 99);
  EXPECT_EQ(shown[289], 100);
  for (size_t i = 289; i < shown.size(); ++i) EXPECT_EQ(shown[i], 100);
  EXPECT_EQ(BarWidth(), 470);
  // One frame per new percent only: 3 up to 100.
  EXPECT_EQ(Pumps.size(), 98u);
}

TEST_F(ResourceLoading, MainLoadCountsEveryReportedStepAndEndsExactlyAtTheFullBar) {
  GameOptions.FrameLimiter = true;
  Archives.Objects = MakeArchive("obj", 5);
  Archives.Effects = MakeArchive("fx", 3);
  // The text file counts as a record and as a step although it gives no picture, so this archive
  // adds 3 to the total.
  Archives.MainMenu = MakeArchive("mm", 2, {{"notes.txt", "not a picture"}});
  Archives.Map = MakeArchive("map", 1);
  // Both records count, including the malformed one, so a broken particle file cannot leave the
  // bar short of its end.
  Archives.Particles_1 = MakeArchive("p1", 0, {{"spark.xml", "<xparticles><xsettings/></xparticles>"},
                                             {"broken.xml", "<oops"}});
  // The sound archives' record counts do not matter: the sounds report one step per catalogue entry.
  Archives.Sfx = MakeArchive("sfx", 0, {{"extra.ogg", "x"}});
  CreateLoadingScreen();

  LoadMainResources();

  // The last term is the size of the sound catalogue. The single record in the Sfx archive adds
  // nothing of its own.
  const int32_t expected = 5 + 3 + 3 + 1 + 2 + static_cast<int32_t>(SoundCatalogue().size());
  EXPECT_EQ(LoadingTotal, expected);
  EXPECT_EQ(LoadingCounter, expected);
  ASSERT_FALSE(Pumps.empty());
  // Strictly rising percents show that steps which leave the percent unchanged cause no extra
  // frame.
  for (size_t i = 1; i < Pumps.size(); ++i) EXPECT_GT(Pumps[i].Percent, Pumps[i - 1].Percent);
  EXPECT_EQ(Pumps.front().Percent, LoadingPercent(1, expected));
  EXPECT_EQ(Pumps.back().Percent, 100);
  for (const TPumpSeen& pump : Pumps) {
    EXPECT_EQ(pump.State, 2);
    // While loading, the cap is 4000 even with the limiter switched on, so drawing hardly holds
    // the load back. It is 200 again once the load has ended.
    EXPECT_EQ(pump.Cap, 4000);
  }
  EXPECT_EQ(BarWidth(), 470);
  EXPECT_TRUE(LoadingBar->Visible());
  EXPECT_EQ(GameState, 3);
  // State 3 waits for the player; the pending 6 makes the next FinishLoadingStep start the fade.
  EXPECT_EQ(PendingState, 6);
  EXPECT_TRUE(ShowVersion);
  EXPECT_EQ(FrameTimer.Cap(), 200);
  EXPECT_NE(ImageList->Find("obj_4.image"), nullptr);
  EXPECT_NE(ImageList->Find("map_0.image"), nullptr);
  EXPECT_GE(ParticleManager.IndexOf("spark.xml"), 0);
  EXPECT_TRUE(SoundReady);
  const std::string log = ReadLog();
  EXPECT_NE(log.find("Loading main resources..."), std::string::npos);
  EXPECT_NE(log.find("Main resources loaded in "), std::string::npos);
}

TEST_F(ResourceLoading, StartMainLoadingBuildsTheScreenLoadsAndMakesTheLastingObjectsOnce) {
  for (const char* name : {"bars", "preview", "bird", "bonus", "key", "fade sprite"}) {
    std::string what = name;
    // Captures the name by value, because the loop variable is gone by the time the hook runs.
    auto record = [this, what] { Calls.push_back(what); };
    if (what == "bars") LoadingHooks.CreateBlackRectangle = record;
    if (what == "preview") LoadingHooks.CreatePathPreview = record;
    if (what == "bird") LoadingHooks.CreateDragedBird = record;
    if (what == "bonus") LoadingHooks.CreateDragedBonus = record;
    if (what == "key") LoadingHooks.CreateDragedKey = record;
    if (what == "fade sprite") LoadingHooks.CreateChangeSceneFx = record;
  }
  StartMainLoading();

  ASSERT_NE(LoadingPanel, nullptr);
  ASSERT_NE(LoadingBar, nullptr);
  ASSERT_NE(LoadingBackground, nullptr);
  EXPECT_EQ(LoadingPanel->X(), 725.0f);
  EXPECT_EQ(LoadingPanel->Z(), 5);
  EXPECT_EQ(LoadingBar->X(), 704.0f);
  EXPECT_EQ(LoadingBar->Y(), 767.0f);
  // The depths put the bar at 6 over the panel at 5 and the background at 4.
  EXPECT_EQ(LoadingBar->Z(), 6);
  EXPECT_FALSE(LoadingBar->DoTextureMove());
  EXPECT_EQ(LoadingBackground->Z(), 4);
  EXPECT_EQ(LoadingEngine->Count(), 3);
  EXPECT_EQ(BarWidth(), 470);
  // The hooks only append their names, so this list proves both the order of creation and that
  // each ran exactly once.
  EXPECT_EQ(Calls, (std::vector<std::string>{"bars", "preview", "bird", "bonus", "key", "fade sprite"}));
  EXPECT_EQ(GameState, 3);

  CreateLoadingScreen();  // a second call builds no second screen
  EXPECT_EQ(LoadingEngine->Count(), 3);
}

TEST_F(ResourceLoading, FirstStartOfALocationLoadsItsPackBehindTheScreenAndWaitsForThePlayer) {
  Archives.LocArchives[3] = MakeArchive("loc3", 4);
  CreateLoadingScreen();
  // Imitates the bar as the main load leaves it, so that the test can see the new load start again
  // from zero.
  LoadingBar->SetRenderSize(TPoint{470, 0});  // full from the main load
  LastProgressPercent = 100;
  GameState = 0;

  LoadLocationResources(3);

  EXPECT_TRUE(Calls.empty()) << "the level must not start before the player leaves the screen";
  ASSERT_FALSE(Pumps.empty());
  // The first frame shows 0, which LoadingPercent cannot give for a started load as it adds 3. The
  // load therefore resets the bar and draws it before the first step.
  EXPECT_EQ(Pumps.front().Percent, 0);
  for (const TPumpSeen& pump : Pumps) EXPECT_EQ(pump.State, 2);
  EXPECT_EQ(Pumps.back().Percent, 100);
  EXPECT_EQ(LoadingTotal, 4);
  EXPECT_EQ(LoadingCounter, 4);
  EXPECT_TRUE(LocationLoaded[3]);
  EXPECT_NE(ImageList->Find("loc3_3.image"), nullptr);
  EXPECT_EQ(GameState, 3);
  EXPECT_EQ(PendingState, 0);
  EXPECT_NE(ReadLog().find("Loading \"Data\\Loc_3.dan\"..."), std::string::npos);
}

TEST_F(ResourceLoading, ALoadedOrMissingLocationStartsAtOnceWithoutTheLoadingScreen) {
  LocationLoaded[5] = true;
  // 5 is marked as loaded, while 0, 13 and -1 are no valid location numbers. All four go straight
  // to the level hook, which also sets GameState to 0.
  for (const int32_t location : {5, 0, 13, -1}) {
    Calls.clear();
    Pumps.clear();
    GameState = 1;
    LoadLocationResources(location);
    EXPECT_EQ(Calls, (std::vector<std::string>{"level 7"})) << location;
    EXPECT_TRUE(Pumps.empty()) << location;
    EXPECT_EQ(GameState, 0) << location;
  }
  EXPECT_EQ(ReadLog().find("Loading \""), std::string::npos);
}

TEST_F(ResourceLoading, AnEmptyPackEndsOnAFullBar) {
  CreateLoadingScreen();
  GameState = 0;
  // An empty pack has no record to report a step, so the full bar has to come from the end of the
  // load itself. The location still counts as loaded, and a later start skips the screen.
  LoadLocationResources(9);  // Data\Loc_9.dan missing: no records
  EXPECT_EQ(LoadingTotal, 0);
  EXPECT_EQ(BarWidth(), 470);
  EXPECT_EQ(LastProgressPercent, 100);
  EXPECT_EQ(GameState, 3);
  EXPECT_TRUE(LocationLoaded[9]);
}

TEST_F(ResourceLoading, CutScenePacksLoadOnceAndASecondIntroNeedsNoLoadingScreen) {
  Archives.VideoArchives[0] = MakeArchive("v0", 2);
  Archives.VideoArchives[1] = MakeArchive("v1", 3);
  Archives.VideoArchives[2] = MakeArchive("v2", 1);
  CreateLoadingScreen();
  GameState = 13;

  // The intro needs the packs 0 and 1, which makes 2 + 3 = 5 steps. Pack 2 stays unloaded until it
  // is asked for.
  EXPECT_TRUE(LoadVideoResources(1));
  EXPECT_EQ(LoadingTotal, 5);
  EXPECT_EQ(LoadingCounter, 5);
  EXPECT_EQ(LastProgressPercent, 100);
  EXPECT_EQ(GameState, 3);
  EXPECT_EQ(PendingState, 13);
  EXPECT_TRUE(VideoLoaded[0] && VideoLoaded[1]);
  EXPECT_FALSE(VideoLoaded[2]);
  std::string log = ReadLog();
  EXPECT_NE(log.find("Video \"Data\\Video_0.dan\"..."), std::string::npos);
  EXPECT_NE(log.find("Video \"Data\\Video_1.dan\"..."), std::string::npos);

  // Leaves state 3 as the player's input would, so the second request below starts from the
  // running video.
  FinishLoadingStep();
  EXPECT_EQ(Calls, (std::vector<std::string>{"video"}));
  EXPECT_EQ(GameState, 13);

  Pumps.clear();
  // False means that nothing had to be loaded and the caller can go on at once; neither a frame
  // nor a state change happens.
  EXPECT_FALSE(LoadVideoResources(1));
  EXPECT_TRUE(Pumps.empty());
  EXPECT_EQ(GameState, 13);

  // Starts a fresh log, so the search for Video_0 sees only what the second load wrote.
  std::filesystem::remove(LogFilePath());
  EXPECT_TRUE(LoadVideoResources(2));  // only the outro's own pack is missing
  EXPECT_EQ(LoadingTotal, 1);
  log = ReadLog();
  EXPECT_EQ(log.find("Video_0"), std::string::npos);
  EXPECT_NE(log.find("Video \"Data\\Video_2.dan\"..."), std::string::npos);

  // Numbers other than 1 and 2 name no cut scene and load nothing.
  EXPECT_FALSE(LoadVideoResources(3));
  EXPECT_FALSE(LoadVideoResources(0));
}

TEST_F(ResourceLoading, TheFirstInputOnTheFinishedScreenContinuesByPendingStateAndASecondDoesNothing) {
  struct TCase {
    uint8_t Pending;
    std::vector<std::string> Calls;
    uint8_t StateAfter;
  };
  const TCase cases[] = {
      {0, {"level 7"}, 0},
      {6, {"fade"}, 5},
      {13, {"video"}, 13},
      {1, {}, 1},
  };
  for (const TCase& c : cases) {
    Calls.clear();
    ShowVersion = true;
    GameState = 3;
    PendingState = c.Pending;
    FinishLoadingStep();
    // The first call has already moved GameState away from 3, so this one must find nothing to do.
    // Otherwise a double click would start the level or the video twice.
    FinishLoadingStep();
    EXPECT_EQ(Calls, c.Calls) << int(c.Pending);
    EXPECT_EQ(GameState, c.StateAfter) << int(c.Pending);
    // Only the way on from the main load, pending 6, hides the version text.
    EXPECT_EQ(ShowVersion, c.Pending != 6) << int(c.Pending);
  }
  // Outside state 3 the step is no input of the loading screen.
  Calls.clear();
  GameState = 2;
  PendingState = 6;
  FinishLoadingStep();
  EXPECT_TRUE(Calls.empty());
  EXPECT_EQ(GameState, 2);
}

TEST_F(ResourceLoading, HintIsARandomIndexIntoTheHintsOrNoneWithoutHints) {
  ChooseLoadingHint();
  EXPECT_EQ(LoadingHintIndex, -1);
  // Hints come from the texts; three stand-ins are enough to see the range.
  std::vector<TKMText> saved;
  // The global list is swapped out here and swapped back below, so later tests find it as it was.
  saved.swap(LoadingHints);
  LoadingHints.resize(3);
  std::vector<bool> seen(3, false);
  // With three hints, 60 draws miss one of them with a chance far below one in a billion, and the
  // seed set in SetUp makes the draws repeatable.
  for (int i = 0; i < 60; ++i) {
    ChooseLoadingHint();
    ASSERT_GE(LoadingHintIndex, 0);
    ASSERT_LT(LoadingHintIndex, 3);
    seen[static_cast<size_t>(LoadingHintIndex)] = true;
  }
  LoadingHints.swap(saved);
  EXPECT_EQ(seen, std::vector<bool>(3, true));
}

TEST_F(ResourceLoading, ProgressWithoutALoadingScreenPumpsButTouchesNoBar) {
  // The two steps give 53 and then 103 capped to 100. Both are new percents, so each one pumps a
  // frame.
  LoadingTotal = 2;
  LoadingProgressStep();
  LoadingProgressStep();
  EXPECT_EQ(LoadingBar, nullptr);
  EXPECT_EQ(Pumps.size(), 2u);
  EXPECT_EQ(LastProgressPercent, 100);
}

}  // namespace
}  // namespace orvane
