// The level's life on a windowless board: start, restart and teardown leave nothing of the old level
// behind (sprites, particle systems, looping sounds), the win and the loss book one outcome only, the
// won panel waits out its delay, and the last level hands over to the map.
#include "board/level_flow.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "board/level_panels.h"
#include "board/turn_end.h"
#include "board_test_support.h"
#include "level_shell_support.h"
#include "engine/particles/particle_manager.h"
#include "engine/particles/particle_system.h"
#include "screens/result_panel.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/main_form.h"
#include "shell/resource_loading.h"
#include "shell/scene_table.h"
#include "shell/scene_transitions.h"
#include "shell/sound_service.h"

namespace orvane {
namespace {

class LevelFlowTest : public testing::BoardTest {
 public:
  void SetUp() override {
    BoardTest::SetUp();
    testing::ResetLevelShellModules();
    AddPanelPictures();
    SetFlowSoundRoutine([this](TKM_Message Msg, int32_t Index, bool Loop) {
      if (Msg == msg_Start && Loop) ++Loops[Index];
      if (Msg == msg_Stop && Loops[Index] > 0) --Loops[Index];
      if (Msg == msg_Start) Started.push_back(Index);
    });
    platform::TArchiveWriter locations;
    const std::string location = testing::DefaultLocationXml();
    ASSERT_TRUE(locations.AddFile("location_1.xml", testing::Bytes(location), platform::TArchiveEncoding::Stored,
                                  nullptr));
    platform::TArchiveWriter levels;
    ASSERT_TRUE(levels.AddFile("level_build.xml", testing::ReadBytes(testing::BoardFixture("level_build.xml")),
                               platform::TArchiveEncoding::Stored, nullptr));
    Archives.Locations = *platform::TArchive::OpenMemory(locations.Bytes(), "tData_Locations.dan", nullptr);
    Archives.Levels = *platform::TArchive::OpenMemory(levels.Bytes(), "tData_Levels.dan", nullptr);
    LocationLoaded[1] = true;
    LevelsList = {TLevelListElement{1, "level_build", {}, true}, TLevelListElement{1, "level_build", {}, true},
                  TLevelListElement{1, "missing", {}, false}};
    Player.Levels.assign(3, TPlayerSavedLevel{});
    RegisterLevelFlow();
    Baseline = SceneEngine->AllCount();
  }
  void TearDown() override {
    TearDownEverything();
    Archives = TGameArchives{};
    ResetLevelFlow();
    ResetLevelPanels();
    ResetResultPanel();
    ResetSceneTable();
    ResetSceneTransitions();
    ResetLoadingHooks();
    ResetParticleManager();
    BoardTest::TearDown();
  }

  // What the scene change at black does for a restart, the map or the next level.
  void TearDownEverything() {
    ResultMessageScene(msg_Destroy, false);
    GameInterfaceScene(msg_Destroy);
    FreeLocation();
    ClearLevel();
    SceneEngine->Purge();
  }
  int32_t LoopsRunning() const {
    int32_t n = 0;
    for (const auto& [index, count] : Loops) n += count;
    return n;
  }
  void AddEffect(const char* name) {
    TXParticleSettings s = DefaultParticleSettings();
    s.Uid = name;
    s.EmissionRate = 50;
    s.LifeTime = 10.0f;
    s.ParticleLifeMax = 1.0f;
    ParticleManager.Add(s);
  }

  int32_t Baseline = 0;
  std::map<int32_t, int32_t> Loops;
  std::vector<int32_t> Started;
};

TEST_F(LevelFlowTest, StartBuildsBoardAndPanelsAndEndsInStateZero) {
  GameState = 6;
  MouseDown = true;
  ASSERT_TRUE(StartLevel(1));
  EXPECT_EQ(Player.Level, 1);
  EXPECT_TRUE(IsLevelBuilt());
  EXPECT_NE(TaskPopup, nullptr);
  EXPECT_NE(BottomPanel, nullptr);
  EXPECT_TRUE(SecondsTimerEnabled);
  EXPECT_EQ(GameState, 0);
  EXPECT_FALSE(MouseDown);
  EXPECT_FALSE(LevelDecided());
}

TEST_F(LevelFlowTest, UnstartableLevelKeepsTheSceneAndThePlayersLevel) {
  GameState = 1;
  Player.Level = 0;
  EXPECT_FALSE(StartLevel(2));
  EXPECT_FALSE(StartLevel(99));
  EXPECT_FALSE(StartLevel(-1));
  EXPECT_EQ(GameState, 1);
  EXPECT_EQ(Player.Level, 0);
  EXPECT_FALSE(IsLevelBuilt());
}

TEST_F(LevelFlowTest, TeardownInTheMiddleOfTheResultLeavesNothingBehind) {
  AddEffect("Result_message_Gold_egg_Fx_1.xml");
  ASSERT_TRUE(StartLevel(0));
  const int32_t oneLevel = SceneEngine->AllCount();
  ASSERT_GT(oneLevel, Baseline);

  // A lost panel with its count-up sound looping, a nestling in flight and the egg's sparkle.
  Player.LevelScore = 500;
  ASSERT_TRUE(LoseLevel());
  for (int32_t i = 0; i < 25; ++i) Tick();
  ASSERT_EQ(ResultPanel->Stage(), 3);
  EXPECT_EQ(LoopsRunning(), 1);
  CreateResultNestling(TPoint2{100, 100}, TPoint2{900, 300}, 0);
  ResultEgg->StartSparkle();
  EXPECT_EQ(ParticleManager.SystemCount(), 1);

  TearDownEverything();
  EXPECT_EQ(SceneEngine->AllCount(), Baseline);
  EXPECT_EQ(ParticleManager.SystemCount(), 0);
  EXPECT_EQ(LoopsRunning(), 0);
  EXPECT_EQ(ResultFlyingNestlings, 0);
  EXPECT_FALSE(IsLevelBuilt());
  EXPECT_EQ(TaskPopup, nullptr);
  EXPECT_EQ(ResultPanel, nullptr);

  // The restart builds exactly one level again, undecided.
  ASSERT_TRUE(StartLevel(Player.Level));
  EXPECT_EQ(SceneEngine->AllCount(), oneLevel);
  EXPECT_FALSE(LevelDecided());
  GameInterfaceScene(msg_Destroy);
  RestartLevel();
  SceneEngine->Purge();
  EXPECT_EQ(SceneEngine->AllCount(), oneLevel);
}

TEST_F(LevelFlowTest, FirstOutcomeWinsAndIsBookedOnce) {
  ASSERT_TRUE(StartLevel(0));
  Player.LevelScore = 300;
  Player.Score = 1000;

  ASSERT_TRUE(BeginLevelWin());
  EXPECT_TRUE(InputBlocked);
  EXPECT_FALSE(SecondsTimerEnabled);
  EXPECT_FALSE(BeginLevelWin());
  // A walker arriving after the win fills the board: no loss, no lost panel.
  EXPECT_FALSE(LoseLevel());
  EXPECT_EQ(ResultPanel, nullptr);
  EXPECT_EQ(LevelOutcome, lo_Won);

  FinishLevelWin();
  FinishLevelWin();
  EXPECT_EQ(Player.Score, 1300);
  EXPECT_NE(Player.Levels[0].FStatus, 0);  // booked (2 when the fixture's task counts as done)
  EXPECT_TRUE(ResultDelayActive);

  // The delay of 5.0 opens the won panel on the 52nd step, once.
  int32_t steps = 0;
  while (ResultPanel == nullptr && steps < 100) {
    LevelProcessStep();
    ++steps;
  }
  EXPECT_EQ(steps, 52);
  ASSERT_NE(ResultPanel, nullptr);
  EXPECT_TRUE(ResultWon);
  TResultMessageSprite* first = ResultPanel;
  OpenWonResultPanel();
  EXPECT_EQ(ResultPanel, first);
}

TEST_F(LevelFlowTest, LossOpensTheLostPanelAtOnceAndSavesNothing) {
  ASSERT_TRUE(StartLevel(0));
  Player.Score = 1000;
  Player.LevelScore = 300;
  ASSERT_TRUE(LoseLevel());
  ASSERT_NE(ResultPanel, nullptr);
  EXPECT_FALSE(ResultWon);
  EXPECT_FALSE(DecideLevelWon());
  EXPECT_FALSE(BeginLevelWin());
  FinishLevelWin();
  EXPECT_EQ(Player.Score, 1000);
  EXPECT_EQ(Player.Levels[0].FStatus, 0);
}

TEST_F(LevelFlowTest, CheatKeyWinsAtOnceWithTheCheatScore) {
  ASSERT_TRUE(StartLevel(0));
  Player.LevelScore = 40;
  CheatWinLevel();
  ASSERT_NE(ResultPanel, nullptr);
  EXPECT_TRUE(ResultWon);
  EXPECT_EQ(Player.LevelScore, 760);
  EXPECT_NE(Player.Levels[0].FStatus, 0);  // booked (2 when the fixture's task counts as done)
  TResultMessageSprite* panel = ResultPanel;
  CheatWinLevel();  // decided: a second F1 changes nothing
  EXPECT_EQ(ResultPanel, panel);
}

TEST_F(LevelFlowTest, NextLevelAndTheEndOfTheGame) {
  int32_t mapOpened = 0;
  SceneChangeHooks.MapScene = [&mapOpened](TKM_Message Msg) {
    if (Msg == msg_Create) ++mapOpened;
  };
  ASSERT_TRUE(StartLevel(0));
  ResultMessageScene(msg_Destroy, false);
  GameInterfaceScene(msg_Destroy);
  EXPECT_TRUE(GoToNextLevel());
  EXPECT_EQ(Player.Level, 1);
  EXPECT_TRUE(IsLevelBuilt());

  // The last playable index of this list is 2; finishing it the first time opens the map in place of
  // the outro and marks the game completed.
  Player.Level = 2;
  GameInterfaceScene(msg_Destroy);
  EXPECT_FALSE(GoToNextLevel());
  SceneEngine->Purge();
  EXPECT_TRUE(Player.GameWasCompleted);
  EXPECT_EQ(GameState, 1);
  EXPECT_EQ(mapOpened, 1);
  EXPECT_FALSE(IsLevelBuilt());
  EXPECT_EQ(SceneEngine->AllCount(), Baseline);
}

}  // namespace
}  // namespace orvane
