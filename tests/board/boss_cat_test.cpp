// The boss cat: its cells, feeding, the gauge, falling asleep and the win, on a small boss board.
#include <vector>

#include "board/boss_cat.h"
#include "board/level_flow.h"
#include "board/level_outcome.h"
#include "board/nestlings.h"
#include "engine/particles/particle_manager.h"
#include "engine/particles/particle_system.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/sound_service.h"
#include "sound_fake_support.h"
#include "turn_test_support.h"

namespace orvane::testing {
namespace {

// The sounds started since SetUp, in order. It is a global because the sound routine below
// captures nothing and can reach no member of the fixture.
std::vector<int32_t> BossSounds;
// The height of the gauge's fill picture; the expected gauge heights are worked out from it.
constexpr int32_t kFillHeight = 200;

// Prepares a board on which a boss can be built, fed and put to sleep. SetUp registers the
// pictures and eating effects under the names the boss uses and resets the shared flags and
// modules; a test then calls BuildBoss, feeds through FeedBoss and lets Tick move the gauge.
class BossTest : public TurnBoardTest {
 public:
  void SetUp() override {
    // The base goes first: AddPicture below needs the picture list that BoardTest::SetUp creates.
    TurnBoardTest::SetUp();
    ResetLevelFlow();
    ResetNestlings();
    ResetBossCat();
    ResetLevelOutcome();
    ParticleManager.KillAll();
    // The effects get a finite life, so they can die out by themselves once the eating is over.
    for (const char* name : {"Boss_1_Eat_Fx_1.xml", "Boss_1_Eat_Fx_2.xml"}) {
      TXParticleSettings settings;
      settings.Uid = name;
      settings.LifeTime = 100.0f;
      ParticleManager.Add(settings);
    }
    for (const char* name : {"Boss_1_idle_animation.image", "Boss_1_eat_animation.image",
                             "Boss_1_sleep_animation.image", "Boss_1_hamburger_animation.image"})
      AddPicture(name, 240, 200, 9);
    AddPicture("Boss_1_fallasleep_animation.image", 240, 200, 16);
    AddPicture("Boss_1_indicator_panel.image", 40, 220, 1);
    AddPicture("Boss_1_indicator_fill.image", 60, kFillHeight, 1);
    RegisterNestlingsAndBoss();
    BossSounds.clear();
    // Stops are not recorded, so Count tells how often a sound was started and nothing about
    // whether it still plays.
    SetPieceSoundRoutine([](TKM_Message Msg, int32_t Index, bool, float) {
      if (Msg == msg_Start) BossSounds.push_back(Index);
    });
    // Winning changes these globals, and they outlive a test, so each one starts from known
    // values.
    InputBlocked = false;
    SecondsTimerEnabled = true;
    ResultDelayActive = false;
  }

  void TearDown() override {
    // The boss and its effects go before the base teardown, which frees the scene engine their
    // sprites live in.
    KillBossCat();
    ParticleManager.KillAll();
    ResetNestlings();
    ResetBossCat();
    ResetLevelFlow();
    InputBlocked = false;
    ResultDelayActive = false;
    TurnBoardTest::TearDown();
  }

  // A boss level of three rows with a boss of `kind` on (x, y) needing `health` hamburgers.
  static void BuildBoss(int32_t x, int32_t y, int32_t health, int32_t kind = 1) {
    // Four columns by three rows, all cells. The boss data must be in LevelData before
    // CreateLevelBoss, which takes no arguments.
    Build({"1 1 1 1", "1 1 1 1", "1 1 1 1"}, {});
    LevelData.Mission = mission_boss_1;
    LevelData.Boss = TBossData{kind, TCoord2{x, y}, health};
    CreateLevelBoss();
  }

  static int32_t Count(int32_t index) {
    int32_t n = 0;
    for (int32_t i : BossSounds) n += i == index ? 1 : 0;
    return n;
  }
};

TEST_F(BossTest, TheBossCoversItsCellAndTheOneToTheRight) {
  BuildBoss(2, 2, 1);
  ASSERT_NE(BossCatSprite, nullptr);
  struct {
    TCoord2 cell;
    bool boss;
  } cases[] = {{{2, 2}, true}, {{3, 2}, true}, {{1, 2}, false}, {{4, 2}, false}, {{2, 1}, false}, {{3, 3}, false}};
  for (const auto& c : cases) EXPECT_EQ(IsBossCell(c.cell.x, c.cell.y), c.boss) << c.cell.x << "," << c.cell.y;
  EXPECT_FALSE(FeedBoss(1, 2)) << "a hamburger beside the boss lands as a bonus";
  // BossHealth counts the meals eaten, upwards from 0, and not the health that is left.
  EXPECT_EQ(Player.BossHealth, 0);
}

TEST_F(BossTest, ABossWithoutTwoCellsOrOfAnotherKindIsNotMade) {
  // The boss needs (x, y) and (x + 1, y). On (4, 1) the second cell would be in column 5 of a
  // board with four, and on (16, 1) it would leave the grid. The last two cases stand on good
  // cells, so there the kind alone decides.
  struct {
    int32_t x, y, kind;
  } cases[] = {{0, 1, 1}, {16, 1, 1}, {1, 0, 1}, {1, 17, 1}, {4, 1, 1}, {-3, 2, 1}, {1, 1, 2}, {1, 1, 0}};
  for (const auto& c : cases) {
    BuildBoss(c.x, c.y, 1, c.kind);
    EXPECT_EQ(BossCatSprite, nullptr) << c.x << "," << c.y << " kind " << c.kind;
    EXPECT_FALSE(IsBossCell(c.x, c.y));
    ClearLevelSprites();
    ClearBirds();
    ClearBoardGrids();
  }
}

TEST_F(BossTest, EachMealRaisesTheGaugeByItsShareOverAHundredTicks) {
  BuildBoss(1, 1, 3);
  TBossCatSprite* boss = BossCatSprite;
  ASSERT_NE(boss, nullptr);
  ASSERT_TRUE(FeedBoss(2, 1));
  EXPECT_EQ(Player.LevelScore, 135);
  EXPECT_EQ(Count(sfx_boss_eat), 1);
  // FProgress is the goal and jumps by 1/3 with the meal; FRealProgress is what the gauge shows
  // and creeps after it.
  EXPECT_FLOAT_EQ(boss->FProgress, 1.0f / 3.0f);
  Tick();
  EXPECT_EQ(boss->FAnimStage, 2) << "the eating starts on the next tick";
  EXPECT_GT(ParticleManager.SystemCount(), 0);
  Tick(101);
  EXPECT_FLOAT_EQ(boss->FRealProgress, boss->FProgress);
  // The height is negative because the fill grows upwards from its base: -200 / 3 * 0.98 is -65.3,
  // which rounds to -65.
  EXPECT_EQ(boss->IndicatorFillSprite->RenderSize().y, RoundEven(-kFillHeight * (1.0 / 3.0) * 0.98));
  Tick(400);
  EXPECT_EQ(boss->FAnimStage, 0) << "eaten, the boss idles again";
  EXPECT_EQ(ParticleManager.SystemCount(), 0) << "the eating effects die out and are freed";
  EXPECT_FALSE(LevelDecided());
}

// The outcome is fixed by the last meal, but the visible win waits for the gauge. The stages seen
// are 0 for idling, 2 for eating and 4 once the falling asleep has begun.
TEST_F(BossTest, TheLastMealDecidesAtOnceAndTheBossSleepsIntoTheWin) {
  BuildBoss(1, 1, 2);
  TBossCatSprite* boss = BossCatSprite;
  ASSERT_TRUE(FeedBoss(1, 1));
  // Lets the first half of the gauge finish, so that the ticks counted below belong to the second
  // meal alone.
  Tick(120);
  ASSERT_TRUE(FeedBoss(2, 1));
  EXPECT_EQ(LevelOutcome, lo_Won) << "no turn end may lose the level while the gauge creeps";
  EXPECT_FALSE(InputBlocked) << "the hand-over waits for the gauge";

  int32_t ticks = 0;
  // The limit ends the loop if the hand-over never comes; the range check after it then fails.
  while (!InputBlocked && ticks < 200) {
    Tick();
    ++ticks;
  }
  // A sum of a hundred small float steps can end just short of the top, hence the one tick of
  // slack.
  EXPECT_GE(ticks, 100);
  EXPECT_LE(ticks, 101);
  // With the timer stopped, the clock cannot run on during the animation.
  EXPECT_FALSE(SecondsTimerEnabled);
  EXPECT_EQ(boss->FAnimStage, 4);
  EXPECT_EQ(Count(sfx_boss_fallasleep), 1);
  EXPECT_FALSE(boss->IndicatorFillSprite->Visible());

  // A meal arriving now scores but neither wakes the boss nor overfills the gauge.
  const int32_t score = Player.LevelScore;
  ASSERT_TRUE(FeedBoss(2, 1));
  EXPECT_EQ(Player.LevelScore, score + 135);
  EXPECT_EQ(Player.BossHealth, 2);
  EXPECT_FLOAT_EQ(boss->FProgress, 1.0f);
  EXPECT_EQ(boss->FAnimStage, 4);

  // The expected wait is 60 + 20.0 / 0.1 = 260 ticks, checked with five either way.
  ticks = 0;
  while (!ResultDelayActive && ticks < 1000) {
    Tick();
    ++ticks;
  }
  // 60 ticks of falling asleep, then 20.0 counted down by 0.1.
  EXPECT_GE(ticks, 255);
  EXPECT_LE(ticks, 265);
  EXPECT_FLOAT_EQ(ResultDelay, 5.0f);
  EXPECT_EQ(Player.Score, Player.LevelScore);
  // Player.Score now includes this level. The sleeping boss keeps getting ticks, and a second
  // booking would add the level score again.
  const int32_t booked = Player.Score;
  Tick(300);
  EXPECT_EQ(Player.Score, booked) << "the sleeping boss books once";
  EXPECT_EQ(Count(sfx_boss_fallasleep), 1);
  // A level already won refuses to be lost.
  EXPECT_FALSE(LoseLevel());
}

TEST_F(BossTest, TheWinStartSilencesTheLoopOfAHeldBonus) {
  const SilentSoundService sound;
  BuildBoss(1, 1, 1);
  // The player holds a bomb (its pick-up starts the loop) while the gauge creeps to the top.
  SoundFxCommand(msg_Start, sfx_bomba_loop, true, 1.0f, 1.0f);
  ASSERT_TRUE(FeedBoss(1, 1));
  // Halfway up the gauge the loop must still be heard; only the hand-over may silence it.
  Tick(50);
  ASSERT_TRUE(IsSoundFxPlaying(sfx_bomba_loop));
  int32_t ticks = 50;
  while (!InputBlocked && ticks < 200) {
    Tick();
    ++ticks;
  }
  ASSERT_TRUE(InputBlocked);
  EXPECT_FALSE(IsSoundFxPlaying(sfx_bomba_loop)) << "it would play on through the whole fall asleep";
}

TEST_F(BossTest, ALevelLostBeforeTheLastMealIsNotWon) {
  BuildBoss(1, 1, 1);
  ASSERT_TRUE(DecideLevelLost());
  ASSERT_TRUE(FeedBoss(1, 1));
  // Outlasts the hundred ticks of the gauge and the 260 up to the result, so a late win would
  // show. The first decision stands although the meal itself is accepted.
  Tick(600);
  EXPECT_EQ(LevelOutcome, lo_Lost);
  EXPECT_FALSE(InputBlocked);
  EXPECT_FALSE(ResultDelayActive);
  EXPECT_EQ(Count(sfx_boss_fallasleep), 0);
}

// One meal's share is 1 divided by the meals needed, so a raw 0 would have no share and -5 would
// give a negative one.
TEST_F(BossTest, AHealthBelowOneReadsAsOne) {
  for (const int32_t health : {0, -5}) {
    SCOPED_TRACE(health);
    // The outcome, the input flag and the meal count are left over from the pass before and would
    // spoil the next one.
    ResetLevelOutcome();
    InputBlocked = false;
    Player.BossHealth = 0;
    BuildBoss(1, 1, health);
    ASSERT_NE(BossCatSprite, nullptr);
    EXPECT_EQ(BossMealsNeeded(), 1);
    ASSERT_TRUE(FeedBoss(1, 1));
    EXPECT_FLOAT_EQ(BossCatSprite->FProgress, 1.0f);
    EXPECT_EQ(LevelOutcome, lo_Won);
    Tick(120);
    EXPECT_TRUE(InputBlocked);
    KillBossCat();
    ClearLevelSprites();
    ClearBirds();
    ClearBoardGrids();
  }
}

TEST_F(BossTest, TheGaugeNeverDrawsAHeightOfNought) {
  // Five meals on a fill 200 high: the first creeping step is 0.002 of it, which rounds to 0, and a
  // height of 0 would draw the whole picture downwards.
  BuildBoss(1, 1, 5);
  TBossCatSprite* boss = BossCatSprite;
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(boss->IndicatorFillSprite->RenderSize().y, -1) << "before any meal";
  ASSERT_TRUE(FeedBoss(1, 1));
  // Right after the meal the gauge shows 0.1 for a moment: -200 * 0.1 * 0.98 is -19.6, so -20. The
  // next tick drops it to the creeping value.
  EXPECT_EQ(boss->IndicatorFillSprite->RenderSize().y, RoundEven(-kFillHeight * 0.1 * 0.98)) << "the meal's flash";
  Tick();
  // A hundredth of the meal's share of 0.2. It gives a height of -0.39, which would round to 0 and
  // is held at -1.
  EXPECT_FLOAT_EQ(boss->FRealProgress, 0.002f);
  EXPECT_EQ(boss->IndicatorFillSprite->RenderSize().y, -1);
  for (int32_t t = 0; t < 120; ++t) {
    Tick();
    ASSERT_LE(boss->IndicatorFillSprite->RenderSize().y, -1) << "tick " << t;
  }
  // The full share: -200 * 0.2 * 0.98 is -39.2, so -39.
  EXPECT_EQ(boss->IndicatorFillSprite->RenderSize().y, RoundEven(-kFillHeight * 0.2 * 0.98));
}

TEST_F(BossTest, AMealBeyondTheLastBeforeTheTopChangesNothingButTheScore) {
  // One hamburger on each boss cell, for a boss that needs one.
  BuildBoss(1, 1, 1);
  TBossCatSprite* boss = BossCatSprite;
  ASSERT_TRUE(FeedBoss(1, 1));
  Tick(30);
  ASSERT_EQ(boss->FAnimStage, 2);
  // Kept to show that the second meal leaves the running animation where it is.
  const float eating = boss->FTimeCounter;
  ASSERT_TRUE(FeedBoss(2, 1));
  EXPECT_EQ(Player.LevelScore, 2 * 135);
  EXPECT_EQ(Count(sfx_boss_eat), 2);
  EXPECT_EQ(Player.BossHealth, 1);
  EXPECT_FLOAT_EQ(boss->FProgress, 1.0f);
  EXPECT_EQ(boss->FAnimStage, 2) << "the eating goes on, not started again";
  EXPECT_FLOAT_EQ(boss->FTimeCounter, eating);
  // The gauge reaches the top a hundred steps after the first meal, not the second, and never beyond it.
  int32_t ticks = 30;
  while (!InputBlocked && ticks < 400) {
    Tick();
    ++ticks;
    // Heights are negative, so "not less than -196" means that the fill is never taller than a
    // full gauge.
    ASSERT_GE(boss->IndicatorFillSprite->RenderSize().y, RoundEven(-kFillHeight * 0.98));
  }
  EXPECT_GE(ticks, 100);
  EXPECT_LE(ticks, 101);
  EXPECT_EQ(Count(sfx_boss_fallasleep), 1);
}

TEST_F(BossTest, TeardownFreesTheBossItsPartsAndEffects) {
  BuildBoss(1, 1, 3);
  ASSERT_TRUE(FeedBoss(1, 1));
  Tick(3);
  ASSERT_GT(ParticleManager.SystemCount(), 0);
  KillBossCat();
  // A second call finds no boss and must do nothing, as TearDown will call it once more.
  KillBossCat();
  EXPECT_EQ(BossCatSprite, nullptr);
  EXPECT_EQ(ParticleManager.SystemCount(), 0);
  // The list is purged first, so the scan below sees only sprites that outlive the boss.
  SceneEngine->Purge();
  for (int32_t i = 0; i < SceneEngine->Count(); ++i) {
    const std::string name(SceneEngine->Items(i)->ImageName());
    // rfind with position 0 tests for the prefix alone; a result of 0 would be a leftover part of
    // the boss.
    EXPECT_NE(name.rfind("Boss_", 0), 0u) << name;
  }
  // Asked without a boss, the cell test must answer false and not reach through the null pointer.
  EXPECT_FALSE(IsBossCell(1, 1));
}

}  // namespace
}  // namespace orvane::testing
