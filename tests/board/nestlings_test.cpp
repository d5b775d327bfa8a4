// Caged nestlings, keys and the nestling mission's win on small boards built from rows of codes.
#include <functional>
#include <vector>

#include "board/boss_cat.h"
#include "board/cats.h"
#include "board/level_flow.h"
#include "board/level_outcome.h"
#include "board/nestlings.h"
#include "engine/particles/particle_manager.h"
#include "engine/screen_scale.h"
#include "engine/particles/particle_system.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/sound_service.h"
#include "sound_fake_support.h"
#include "support/offscreen_data.h"
#include "turn_test_support.h"

namespace orvane::testing {
namespace {

// Small boards built from rows of codes are played with keys, and the tests check what happens to
// cages, nestlings, score, sounds and the level's outcome. The fixture replaces the piece sound
// routine and the turn end hook with recorders that write to the two globals below, so both must
// start empty for each test. A test builds a board, sends a key off by a drag, then ticks the
// scene until the walk or the flight has reached the state to check, because a drop merely starts
// the walk. The last test stands apart: it renders real pictures to a file.
struct TSoundCall {
  TKM_Message Msg;
  int32_t Index;
  bool Loop;
};
std::vector<TSoundCall> Sounds;
int32_t TurnEnds = 0;

// Cells are given as column, row and count from 1. In the second list passed to Build, 71 is a key
// and 61 to 63 are cages with one to three chains.
class NestlingTest : public TurnBoardTest {
 public:
  void SetUp() override {
    TurnBoardTest::SetUp();
    ResetLevelFlow();
    ResetNestlings();
    ResetBossCat();
    ResetLevelOutcome();
    ParticleManager.KillAll();
    // No particle file is read here: settings are registered by name with a lifetime and otherwise
    // default values. The teardown test relies on them to have a live system to remove.
    for (const char* name : {"Key_1_Fx.xml", "Boss_1_Eat_Fx_1.xml", "Boss_1_Eat_Fx_2.xml"}) {
      TXParticleSettings settings;
      settings.Uid = name;
      settings.LifeTime = 100.0f;
      ParticleManager.Add(settings);
    }
    AddNestlingPictures();
    RegisterNestlingsAndBoss();
    CreateDragedKey();
    Sounds.clear();
    TurnEnds = 0;
    // Commands are recorded in the order they come and nothing is played; the float argument is
    // dropped.
    SetPieceSoundRoutine([](TKM_Message Msg, int32_t Index, bool Loop, float) { Sounds.push_back({Msg, Index, Loop}); });
    // The hook just counts, so a landing key starts no real turn end that could change the board
    // under test.
    DestructionHooks.EndTurn = [] { ++TurnEnds; };
    // A win changes these four globals, so they start from the opposite values, and a test can
    // tell that the win did it.
    InputBlocked = false;
    SecondsTimerEnabled = true;
    ResultDelayActive = false;
    ResultDelay = 0.0f;
  }

  void TearDown() override {
    // The sprites go before the modules are reset and before the base fixture takes down its own
    // part.
    KillAllMovedKeys();
    KillAllKilledNestlings();
    KillAllNestlings();
    KillAllKeys();
    KillBossCat();
    ParticleManager.KillAll();
    ResetNestlings();
    ResetBossCat();
    ResetLevelFlow();
    // A won level leaves input blocked and the result delay running; as globals they would carry
    // over into the next test.
    InputBlocked = false;
    ResultDelayActive = false;
    TurnBoardTest::TearDown();
  }

  // Message and index must both match; the loop flag is ignored.
  static int32_t SoundCount(TKM_Message msg, int32_t index) {
    int32_t n = 0;
    for (const TSoundCall& call : Sounds) n += call.Msg == msg && call.Index == index ? 1 : 0;
    return n;
  }

  // Moves the scene until `done` holds, at most `limit` ticks; the ticks it took, or -1.
  static int32_t TickUntil(const std::function<bool()>& done, int32_t limit = 2000) {
    // The condition is tested after a tick, never before the first, so one that already holds
    // still costs a tick and gives 1. Any result above 0 therefore means success.
    for (int32_t i = 1; i <= limit; ++i) {
      Tick();
      if (done()) return i;
    }
    return -1;
  }

  // Picks the key on `from` up and drops it on `to` through the board input's entries.
  static bool DragKey(TCoord2 from, TCoord2 to) {
    if (!PickUpKey(from)) return false;
    const bool walked = DropKey(to);
    // A refused drop leaves the key in hand, so the drag is cancelled first to put it back, and
    // then the drag state is reset on both ways out. True means that the walk has begun, not that
    // the key has arrived.
    if (!walked) CancelKeyDrag();
    ResetKeyDrag();
    return walked;
  }

  // A failed assertion here leaves this helper but not the calling test, which goes on with its
  // own checks.
  static void WalkKey(TCoord2 from, TCoord2 to) {
    ASSERT_TRUE(DragKey(from, to));
    ASSERT_GT(TickUntil([] { return CountMovingKeys() == 0; }), 0);
  }
};

// --- Freeing -------------------------------------------------------------------------------------------

struct TCageCase {
  int32_t code;
  // Both the chains on the cage and the keys needed to open it.
  int32_t keys;
};

class CageTest : public NestlingTest, public ::testing::WithParamInterface<TCageCase> {};

TEST_P(CageTest, EachKeyOpensOneChainAndTheLastFreesTheNestling) {
  const TCageCase c = GetParam();
  // Keys lie on row 1, the cage at the end of row 2; three more nestlings keep the level open.
  Build({"1 1 1 1 1", "1 1 1 1 1"},
        {"71 71 71 0 0", "0 0 0 0 " + std::to_string(c.code)});
  // This must follow Build, which sets the total from the cages on the board, here 1. With that
  // total the last key would win the level and the final check would fail.
  LevelData.NestlingsMaxCommon = 4;
  TNestlingSprite* cage = NestlingSprites[5][2];
  ASSERT_NE(cage, nullptr);
  ASSERT_EQ(cage->FChainsCount, c.keys);
  ASSERT_EQ(static_cast<int32_t>(cage->FChains.size()), c.keys);

  // Key k starts in column k of row 1. Three keys always lie there, so a cage with one chain
  // leaves two of them unused.
  for (int32_t k = 1; k <= c.keys; ++k) {
    WalkKey(TCoord2{k, 1}, TCoord2{5, 2});
    const int32_t left = c.keys - k;
    EXPECT_EQ(cage->FChainsCount, left) << "key " << k;
    EXPECT_EQ(static_cast<int32_t>(cage->FChains.size()), left);
    EXPECT_FALSE(IsKeyAt(k, 1));
    EXPECT_FALSE(IsKeyAt(5, 2)) << "a key spent on a cage does not lie there";
  }
  // A chain that is not the last scores 100 and the last one 200: code 61 gives 200, code 62 gives
  // 100 + 200 = 300, code 63 gives 200 + 200 = 400.
  EXPECT_EQ(Player.LevelScore, 100 * (c.keys - 1) + 200);
  EXPECT_EQ(Player.LevelMoves, c.keys);
  EXPECT_FALSE(IsNestlingAt(5, 2));
  // The nestling has left its cage but is still in the air; it counts as saved when it lands.
  EXPECT_EQ(CountFlyingNestlings(), 1);
  EXPECT_EQ(SoundCount(msg_Start, sfx_nestling_chain), c.keys - 1);
  // The opening sound receives a stop as well as a start, so the two messages are counted apart.
  EXPECT_EQ(SoundCount(msg_StopLast, sfx_nestling_open), 1);
  EXPECT_EQ(SoundCount(msg_Start, sfx_nestling_open), 1);
  EXPECT_EQ(TurnEnds, 0) << "a key spent on a cage never ends the turn";
  EXPECT_FALSE(LevelDecided());
}

INSTANTIATE_TEST_SUITE_P(Chains, CageTest, ::testing::Values(TCageCase{61, 1}, TCageCase{62, 2}, TCageCase{63, 3}));

TEST_F(NestlingTest, ACageBlocksBirdsButTakesTheDraggedKey) {
  Build({"1 1 1"}, {"71 0 61"});
  EXPECT_TRUE(IsNestlingAt(3, 1));
  TAlgPathResult found;
  // The same search runs again below with a key in hand. Board and end cells are unchanged, so the
  // drag alone makes the difference.
  FindPath(TCoord2{1, 1}, TCoord2{3, 1}, found);
  EXPECT_FALSE(found.PathWasFind) << "without a key the cage is closed";
  ASSERT_TRUE(PickUpKey(TCoord2{1, 1}));
  EXPECT_TRUE(IsKeyDragged());
  EXPECT_EQ(SoundCount(msg_Start, sfx_key_pick), 1);
  EXPECT_EQ(SoundCount(msg_Start, sfx_key_loop), 1);
  FindPath(TCoord2{1, 1}, TCoord2{3, 1}, found);
  EXPECT_TRUE(found.PathWasFind);
  CancelKeyDrag();
  EXPECT_FALSE(IsKeyDragged());
  EXPECT_TRUE(IsKeyAt(1, 1)) << "a cancelled drag leaves the key lying";
}

// --- Keys walking --------------------------------------------------------------------------------------

TEST_F(NestlingTest, AKeyWalksItsPathAndLandsOnAFreeCell) {
  // The holes at (2, 2) and (3, 2) leave one route to (4, 2): along row 1 and down column 4. That
  // makes the expected path below exact.
  Build({"1 1 1 1", "1 0 0 1"}, {"71 0 0 0", "0 0 0 0"});
  ASSERT_TRUE(PickUpKey(TCoord2{1, 1}));
  ASSERT_TRUE(DropKey(TCoord2{4, 2}));
  ResetKeyDrag();
  EXPECT_FALSE(IsKeyAt(1, 1)) << "the key now walks";
  EXPECT_EQ(CountMovingKeys(), 1);
  EXPECT_TRUE(IsTargetedByKey(TCoord2{4, 2}));
  EXPECT_EQ(SoundCount(msg_Start, sfx_object_move), 1);

  // The walker passes the cells of its path in order.
  TMovedKeySprite* walker = nullptr;
  // The drop returns just a bool, so the walker has to be found among the engine's sprites by its
  // type.
  for (int32_t i = 0; i < SceneEngine->Count(); ++i)
    if (auto* w = dynamic_cast<TMovedKeySprite*>(SceneEngine->Items(i))) walker = w;
  ASSERT_NE(walker, nullptr);
  const TCoords2Array expected{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}};
  EXPECT_EQ(walker->FMovePath, expected);
  // The index is compared on every tick: it may stay on a cell for several ticks but must never
  // step back.
  int32_t lastIndex = walker->FPathIndex;
  ASSERT_GT(TickUntil([&] {
              EXPECT_GE(walker->FPathIndex, lastIndex);
              lastIndex = walker->FPathIndex;
              // Killed marks the arrival. The sprite is dead only later, after its lingering time,
              // which is measured below.
              return walker->Killed();
            }),
            0);
  EXPECT_TRUE(IsKeyAt(4, 2));
  EXPECT_EQ(SoundCount(msg_Stop, sfx_object_move), 2) << "stopped before the start and at the arrival";
  EXPECT_EQ(TurnEnds, 1) << "a key that matched nothing ends the turn";

  // While the walker lingers, both it and the landed key count; it lingers 81 ticks.
  EXPECT_EQ(CountKeys(false), 2);
  EXPECT_EQ(TickUntil([&] { return walker->isDead(); }, 200), 81);
  EXPECT_EQ(CountKeys(false), 1);
}

TEST_F(NestlingTest, ALandingKeyCoversASmallBoundBird) {
  Build({"1 1"}, {"71 0"});
  TBirdSprite* bird = Bird(2, 1);
  ASSERT_NE(bird, nullptr);
  // The cell holds a bird sprite although its code is 0. It is dressed by hand as a small bound
  // bird, with half scale so that the return to full size can be seen.
  bird->WriteKind(2);
  bird->FBounded = true;
  bird->FSmallBounded = true;
  bird->SetVisible(true);
  bird->SetScaleX(0.5f);
  WalkKey(TCoord2{1, 1}, TCoord2{2, 1});
  // Hiding the bird is not enough: both bound flags and the scale must go back too, or the sprite
  // would carry them on under the key.
  EXPECT_FALSE(bird->Visible());
  EXPECT_FALSE(bird->Bounded());
  EXPECT_FALSE(bird->SmallBounded());
  EXPECT_FLOAT_EQ(bird->ScaleX(), 1.0f);
  EXPECT_TRUE(IsKeyAt(2, 1));
}

// A cat whose fall is scheduled but not begun is only a shadow: the key that lands there takes the cell,
// and the cat never falls onto the key afterwards.
TEST_F(NestlingTest, ALandingKeyEndsTheDropOfTheCatWhoseShadowItCovers) {
  // The fixture registers nestlings and the boss but not cats, so this test registers them itself
  // and removes them again at its end.
  RegisterCats();
  Build({"1 1"}, {"71 0"});
  TLevelData_Cat entry;
  entry.Kind = 1;
  entry.Pos = TCoord2{2, 1};
  entry.Cond_name = "cond_start_level";
  LevelData.Cats = {entry};
  SpawnCats();
  TCatSprite* cat = CatSpriteAt(2, 1);
  ASSERT_NE(cat, nullptr);
  cat->StartDropAnimation(200.0f);  // its turn to fall comes long after the key's walk
  ASSERT_TRUE(IsNewCatAt(2, 1));
  WalkKey(TCoord2{1, 1}, TCoord2{2, 1});
  ASSERT_TRUE(IsKeyAt(2, 1));
  EXPECT_FALSE(IsNewCatAt(2, 1));
  // The wait is twice the drop delay given above, so a fall that was still scheduled would have
  // shown by now.
  Tick(400);
  EXPECT_FALSE(IsCatAt(2, 1));
  EXPECT_EQ(cat->DropStage(), CatDropNone);
  EXPECT_TRUE(IsKeyAt(2, 1));
  KillAllCats();
  ResetCats();
}

TEST_F(NestlingTest, AKeyWithoutAPathStaysAndAOneCellPathOnlyCountsTheMove) {
  Build({"1 0 1"}, {"71 0 0"});
  // The hole at (2, 1) cuts the row in two, so the drop is refused and the key goes back to its
  // cell.
  EXPECT_FALSE(DragKey(TCoord2{1, 1}, TCoord2{3, 1}));
  EXPECT_TRUE(IsKeyAt(1, 1));
  EXPECT_EQ(StartKeyMove(TCoords2Array{{1, 1}}, 1), nullptr);
  // One move in all: the refused drag added none, and the path of one cell added one although no
  // walker was made.
  EXPECT_EQ(Player.LevelMoves, 1);
  EXPECT_TRUE(IsKeyAt(1, 1));
}

// --- The win -------------------------------------------------------------------------------------------

TEST_F(NestlingTest, TheLastNestlingDecidesAtOnceAndWinsOnceWhenItLands) {
  Build({"1 1 1"}, {"71 0 61"});
  ASSERT_EQ(LevelData.NestlingsMaxCommon, 1);
  // The walk is not awaited with the helper, because the checks below need the tick in which the
  // nestling has just been freed.
  ASSERT_TRUE(DragKey(TCoord2{1, 1}, TCoord2{3, 1}));
  ASSERT_GT(TickUntil([] { return CountFlyingNestlings() == 1; }), 0);

  // Freed: decided, input blocked and the clock stopped, but not booked before the landing.
  EXPECT_EQ(LevelOutcome, lo_Won);
  EXPECT_TRUE(InputBlocked);
  EXPECT_FALSE(SecondsTimerEnabled);
  EXPECT_FALSE(ResultDelayActive);
  EXPECT_EQ(Player.NestlingsSaved, 0);

  ASSERT_GT(TickUntil([] { return Player.NestlingsSaved == 1; }), 0);
  EXPECT_TRUE(ResultDelayActive);
  // The full delay is still there because the ticking stopped in the very step of the landing,
  // before any of it ran down.
  EXPECT_FLOAT_EQ(ResultDelay, 5.0f);
  const int32_t booked = Player.Score;
  EXPECT_EQ(booked, Player.LevelScore);
  EXPECT_EQ(CountFlyingNestlings(), 0) << "a nestling that landed in this step is no longer flying";

  // Nothing later books or decides again.
  FinishLevelWin();
  // A second call must not add the level's score to the total again.
  EXPECT_EQ(Player.Score, booked);
  EXPECT_FALSE(LoseLevel());
  EXPECT_EQ(LevelOutcome, lo_Won);
}

TEST_F(NestlingTest, ANestlingLandedInTheSameStepIsNotCountedTwice) {
  Build({"1 1 1"}, {"61 61 61"});
  ASSERT_EQ(LevelData.NestlingsMaxCommon, 3);
  // Nestling A landed in this step: counted as saved and marked dead, still in the engine until the purge.
  TKilledNestlingSprite* a = CreateKilledNestling(61, 1, 1, 10, 0.0f, 0.0f);
  // The nestling is created directly, without a key or an opened cage.
  ASSERT_NE(a, nullptr);
  Player.NestlingsSaved = 1;
  a->Dead();
  TKilledNestlingSprite* b = CreateKilledNestling(61, 2, 1, 10, 0.0f, 0.0f);
  ASSERT_NE(b, nullptr);
  // One nestling is saved and none other is flying, so B gets index 1. Counting A as both saved
  // and flying would give 2, and with B the sum would reach the total of 3 and win the level too
  // early.
  EXPECT_EQ(b->FNestIndex, 1);
  EXPECT_FALSE(LevelDecided()) << "with C still caged the level is not decided";
}

TEST_F(NestlingTest, ALevelLostFirstIsNeverWonByALateNestling) {
  Build({"1 1 1"}, {"71 0 61"});
  ASSERT_TRUE(DragKey(TCoord2{1, 1}, TCoord2{3, 1}));
  // The loss is decided while the key is still walking. The nestling is still freed and lands, but
  // the outcome stays as it was first decided.
  ASSERT_TRUE(DecideLevelLost());
  ASSERT_GT(TickUntil([] { return Player.NestlingsSaved == 1; }), 0);
  EXPECT_EQ(LevelOutcome, lo_Lost);
  EXPECT_FALSE(InputBlocked);
  EXPECT_FALSE(ResultDelayActive);
  // The win never ran its course, so no score was booked.
  EXPECT_EQ(Player.Score, 0);
}

TEST_F(NestlingTest, TheWinLetsADraggedKeyGo) {
  Build({"1 1 1 1"}, {"71 0 61 71"});
  ASSERT_TRUE(DragKey(TCoord2{1, 1}, TCoord2{3, 1}));
  // The first drag is already over when its key walks, so a second key can be picked up meanwhile.
  ASSERT_TRUE(PickUpKey(TCoord2{4, 1}));
  ASSERT_GT(TickUntil([] { return LevelDecided(); }), 0);
  EXPECT_FALSE(IsKeyDragged());
  // The drag sprite outlives the level, so it must be hidden, while the held key appears again on
  // the cell it came from.
  EXPECT_FALSE(DragedKey->Visible());
  EXPECT_TRUE(IsKeyAt(4, 1));
}

TEST_F(NestlingTest, TheWinSilencesTheLoopOfAHeldKey) {
  // The loop check below needs a sound service that keeps track of what is playing.
  const SilentSoundService sound;
  Build({"1 1 1 1"}, {"71 0 61 71"});
  ASSERT_TRUE(DragKey(TCoord2{1, 1}, TCoord2{3, 1}));
  // The second key is held while the first walks to the cage; its pick-up started the loop.
  ASSERT_TRUE(PickUpKey(TCoord2{4, 1}));
  // The pick-up went to the fixture's recorder and reached no service, so the loop is started here
  // by hand.
  SoundFxCommand(msg_Start, sfx_key_loop, true, 1.0f, 1.0f);
  ASSERT_TRUE(IsSoundFxPlaying(sfx_key_loop));
  ASSERT_GT(TickUntil([] { return LevelDecided(); }), 0);
  // The stop has to reach the service itself; one sent through the recorder would change nothing
  // here.
  EXPECT_FALSE(IsSoundFxPlaying(sfx_key_loop)) << "it would play on until the result panel opens";
}

// --- Teardown ------------------------------------------------------------------------------------------

TEST_F(NestlingTest, TeardownLeavesNoSpriteAndNoSystem) {
  Build({"1 1 1 1 1"}, {"71 71 61 62 71"});
  ASSERT_TRUE(DragKey(TCoord2{1, 1}, TCoord2{3, 1}));
  // The board is a single row, so the second key's way to (4, 1) leads through (3, 1). It can
  // start once the first cage is open.
  ASSERT_GT(TickUntil([] { return CountFlyingNestlings() == 1; }), 0);
  ASSERT_TRUE(DragKey(TCoord2{2, 1}, TCoord2{4, 1}));
  // A few ticks put the second key under way. Teardown now meets a flying nestling, a walking key,
  // a closed cage, a key lying at (5, 1) and a running particle system.
  Tick(3);
  ASSERT_EQ(CountMovingKeys(), 1);
  ASSERT_GT(ParticleManager.SystemCount(), 0);

  for (int32_t pass = 0; pass < 2; ++pass) {  // a second teardown finds nothing to do
    KillAllMovedKeys();
    KillAllKilledNestlings();
    KillAllNestlings();
    KillAllKeys();
  }
  EXPECT_EQ(ParticleManager.SystemCount(), 0);
  // Killed sprites stay in the engine until the purge, so searching before it would still find
  // them.
  SceneEngine->Purge();
  for (int32_t i = 0; i < SceneEngine->Count(); ++i) {
    const TSprite* s = SceneEngine->Items(i);
    EXPECT_EQ(dynamic_cast<const TNestlingSprite*>(s), nullptr);
    EXPECT_EQ(dynamic_cast<const TNestlingChainSprite*>(s), nullptr);
    EXPECT_EQ(dynamic_cast<const TKeySprite*>(s), nullptr);
    EXPECT_EQ(dynamic_cast<const TMovedKeySprite*>(s), nullptr);
    EXPECT_EQ(dynamic_cast<const TKilledNestlingSprite*>(s), nullptr);
  }
  // The second search goes by picture name and also catches sprites of types not listed above.
  for (int32_t i = 0; i < SceneEngine->Count(); ++i) {
    if (SceneEngine->Items(i) == DragedKey) continue;  // lives for the whole run
    const std::string name(SceneEngine->Items(i)->ImageName());
    // With start position 0, rfind gives 0 exactly when the name begins with the prefix.
    EXPECT_NE(name.rfind("Nestling_", 0), 0u) << name;
    EXPECT_NE(name.rfind("Cage_", 0), 0u) << name;
    EXPECT_NE(name.rfind("Key_", 0), 0u) << name;
  }
  EXPECT_EQ(NestlingSprites[3][1], nullptr);
  EXPECT_EQ(KeySprites[2][1], nullptr);
}

}  // namespace
}  // namespace orvane::testing

// --- A look at the pictures ----------------------------------------------------------------------------

namespace orvane::testing {
namespace {

// Run with --gtest_also_run_disabled_tests --gtest_filter='*NestlingsScreenshot*'; writes
// /tmp/board_nestlings.png: cages of one, two and three chains, keys, one opening, and the boss eating.
TEST(NestlingsScreenshot, DISABLED_CagesKeysAndTheBoss) {
  const auto locations = testing_support::OpenBuiltArchive("tData_Locations.dan");
  const auto objects = testing_support::OpenBuiltArchive("Objects.dan");
  const auto pack = testing_support::OpenBuiltArchive("Loc_1.dan");
  ASSERT_TRUE(locations && objects && pack) << "build the data first";
  std::string error;
  testing_support::TOffscreenData data;
  ASSERT_TRUE(data.Open(1920, 1080, {&*objects, &*pack}, &error)) << error;
  // No fixture is used here, so the test resets the shared board state itself, before and after.
  BoardTest::ResetAll();
  ResetNestlings();
  ResetBossCat();
  CreateSceneEngine(data.Images.get(), data.Canvas.get());
  ScreenScale = TPoint2{1.0f, 1.0f};
  testing_support::ShowWholeCanvas(1920, 1080);
  ASSERT_TRUE(LoadLocationFromArchive(LocationRecordName(1), *locations, LocationOptions));
  RegisterNestlingsAndBoss();
  for (int32_t x = 1; x <= 16; ++x)
    for (int32_t y = 1; y <= 16; ++y) LevelData.Map[x][y] = 1;
  // Four cages stand in row 3, two keys lie in row 6 and the boss is at (9, 8). The cage at (9, 3)
  // is the one the key walks to.
  LevelData.Birds[3][3] = 61;
  LevelData.Birds[5][3] = 62;
  LevelData.Birds[7][3] = 63;
  LevelData.Birds[9][3] = 63;
  LevelData.Birds[3][6] = 71;
  LevelData.Birds[5][6] = 71;
  LevelData.Birds[4][8] = 2;
  LevelData.Mission = mission_boss_1;
  LevelData.Boss = TBossData{1, TCoord2{9, 8}, 3};
  LevelData.Kinds = {0, 1, 1, 1, 1, 1, 1, 0, 0};
  BuildBoard();
  LevelData.NestlingsMaxCommon = 4;
  CreateLevelBoss();
  CreateDragedKey();
  // A key walking to the last cage, and the boss fed once.
  ASSERT_NE(StartKeyMove(TCoords2Array{{5, 6}, {6, 6}, {7, 6}, {8, 6}, {9, 6}, {9, 5}, {9, 4}, {9, 3}}, 1), nullptr);
  // Feeding is accepted at (10, 8) although the boss's position is (9, 8).
  ASSERT_TRUE(FeedBoss(10, 8));
  // Forty steps bring the animations into mid-motion before the picture is saved.
  for (int32_t i = 0; i < 40; ++i) SceneEngine->Move(1.0f);
  ASSERT_NE(BossCatSprite, nullptr);
  EXPECT_TRUE(data.SaveScene("/tmp/board_nestlings.png"));
  // The pieces are removed while the scene engine that holds their sprites still exists.
  KillAllMovedKeys();
  KillAllKilledNestlings();
  KillAllNestlings();
  KillAllKeys();
  KillBossCat();
  FreeSceneEngine();
  ResetScreenScale();
  ResetNestlings();
  BoardTest::ResetAll();
}

}  // namespace
}  // namespace orvane::testing
