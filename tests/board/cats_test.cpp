#include "board/cats.h"

#include "board/location.h"
#include "board/walls_gates.h"
#include "cat_test_support.h"
#include "shell/sound_service.h"
#include "support/offscreen_data.h"
#include "engine/screen_scale.h"

namespace orvane::testing {
namespace {

using CatsTest = CatBoardTest;

// Seven by seven free cells; only the inner five by five have four open neighbours.
const std::vector<std::string> kOpenBoard = {".......", ".......", ".......", ".......", ".......", ".......", "......."};

TEST_F(CatsTest, PlacedCatsStandFromTheStart) {
  Board({"k.m", "n.p", "q.."});
  EXPECT_TRUE(IsCatAt(1, 1));
  EXPECT_EQ(Cat(1, 1)->Kind(), 21);
  EXPECT_EQ(Cat(1, 3)->Kind(), 25);
  EXPECT_EQ(Cat(1, 3)->AnimPlayMode(), pmPingPong);  // placed jumpers swing like the others
  EXPECT_FLOAT_EQ(Cat(1, 3)->AnimSpeed(), 0.35f);
  EXPECT_FALSE(IsCatAt(2, 1));
  // The empty cell has a cat sprite as well, only hidden, which is why it can be asked here
  // without a null check.
  EXPECT_FALSE(Cat(2, 1)->NewShadow());
  EXPECT_EQ(CatMatchKindAt(3, 1), 22);
  EXPECT_EQ(CountCats(), 5);
  // The cat is drawn three layers above its cell.
  EXPECT_EQ(Cat(3, 1)->Z(), Cell(3, 1)->Z() + 3);
}

TEST_F(CatsTest, StartOfLevelCatsFallOneAfterAnotherAndLand) {
  Board(kOpenBoard);
  LevelData.Cats = {Entry(1, TCoord2{2, 2}, "cond_start_level"), Entry(2, TCoord2{4, 4}, "cond_start_level"),
                    Entry(3, TCoord2{6, 6}, "cond_start_level")};
  SpawnCats();
  for (const TLevelData_Cat& e : LevelData.Cats) EXPECT_TRUE(e.Droped);
  EXPECT_TRUE(IsNewCatAt(2, 2));
  EXPECT_EQ(CountCats(), 3);  // about to drop counts
  // -1 means not seen yet, so only the first tick of each fall is kept.
  std::array<int32_t, 3> fallStart{-1, -1, -1};
  std::array<TCatSprite*, 3> cats{Cat(2, 2), Cat(4, 4), Cat(6, 6)};
  int32_t landed = -1;
  for (int32_t t = 0; t < 200; ++t) {
    Tick();
    for (size_t i = 0; i < 3; ++i)
      if (fallStart[i] < 0 && cats[i]->DropStage() == CatDropFalling) fallStart[i] = t;
    if (landed < 0 && cats[0]->DropStage() == CatDropBouncing) landed = t;
  }
  EXPECT_EQ(fallStart[1] - fallStart[0], 15);
  // The gaps are 15 and then 14 ticks, so the delays are not whole multiples of one tick count.
  EXPECT_EQ(fallStart[2] - fallStart[0], 29);
  EXPECT_EQ(landed - fallStart[0], 41);  // 40 steps of 0.025 fall short of 1 in single precision
  for (TCatSprite* cat : cats) {
    EXPECT_TRUE(cat->Visible());
    EXPECT_FALSE(cat->NewShadow());
    EXPECT_EQ(cat->DropStage(), CatDropNone);
    EXPECT_FALSE(cat->FNewShadowSprite->Visible());
    // The bounce has to end exactly on the resting height, otherwise the cat would stay displaced.
    EXPECT_FLOAT_EQ(cat->Y(), cat->FStartPos.y);
  }
  // Entries number the kinds 1 to 5 and the board 21 to 25, so entry kind 3 arrives as 23.
  EXPECT_EQ(cats[2]->Kind(), 23);
}

TEST_F(CatsTest, TheLandingDestroysWhatLiesOnTheCell) {
  Board({".....", ".....", "..1..", ".....", "....."});
  LevelData.Cats = {Entry(1, TCoord2{3, 3}, "cond_less_then", 5)};
  SpawnCats();
  EXPECT_FALSE(IsBirdAt(3, 3));  // a fixed cell is cleared when the drop starts
  // The cell was emptied when the drop began, so showing the bird again proves that the landing
  // clears it a second time.
  Bird(3, 3)->SetVisible(true);  // something came to lie there meanwhile
  TickUntil([&] { return Cat(3, 3)->DropStage() == CatDropBouncing; });
  EXPECT_FALSE(IsBirdAt(3, 3));
}

struct TConditionCase {
  const char* name;
  std::string cond;
  int32_t value;
  int32_t bombs;
  int32_t keys;
  int32_t nestlings;
  bool drops;
};

TEST_F(CatsTest, DropConditionsOfAFixedCell) {
  // One cat stands already (a = 1).
  const std::vector<TConditionCase> cases = {
      {"less than: 2 > 1", "cond_less_then", 2, 0, 0, 0, true},
      {"less than is strict", "cond_less_then", 1, 0, 0, 0, false},
      {"bombs: none left, value 0", "cond_bombs_less_then", 0, 0, 0, 0, true},
      {"bombs: one left, value 0", "cond_bombs_less_then", 0, 1, 0, 0, false},
      {"bombs hold at equality", "cond_bombs_less_then", 1, 1, 0, 0, true},
      {"walls and bombs without a wall", "cond_wall_and_bombs_less_then", 5, 0, 0, 0, false},
      {"keys below nestlings", "cond_nestlings_less_then_keys", 5, 0, 1, 2, true},
      {"keys enough", "cond_nestlings_less_then_keys", 5, 0, 2, 2, false},
      {"keys: value is strict", "cond_nestlings_less_then_keys", 1, 0, 1, 2, false},
      {"names are exact", "Cond_Less_Then", 9, 0, 0, 0, false},
      {"start of level with a cell", "cond_start_level", 0, 0, 0, 0, true},
  };
  for (const TConditionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Rebuilt for every case, because a cat dropped by the previous one would change the count of
    // 1.
    Board({"k....", ".....", ".....", ".....", "....."});
    CatFakes.Bombs = c.bombs;
    CatFakes.Keys = c.keys;
    CatFakes.Nestlings = c.nestlings;
    LevelData.Cats = {Entry(2, TCoord2{4, 4}, c.cond, c.value)};
    SpawnCats();
    EXPECT_EQ(IsNewCatAt(4, 4), c.drops);
    // Only a real drop uses up the entry; a refused one can be tried again at a later turn end.
    EXPECT_EQ(LevelData.Cats[0].Droped, c.drops);
  }
}

// The bomb-bringing cat waits for a standing wall of either strength while no bomb is left.
TEST_F(CatsTest, WallAndNoBombDropsForAWallOfEitherStrength) {
  AddPicture("walls.image", 128, 128, 4);
  LocationOptions.FWallsImage = "walls.image";
  for (int32_t strength : {1, 2}) {
    for (int32_t bombs : {0, 1}) {
      SCOPED_TRACE("strength " + std::to_string(strength) + ", bombs " + std::to_string(bombs));
      Board({"k....", ".....", ".....", ".....", "....."});
      ASSERT_NE(CreateWall(5, 5, strength), nullptr);
      CatFakes.Bombs = bombs;
      LevelData.Cats = {Entry(2, TCoord2{4, 4}, "cond_wall_and_bombs_less_then", 5)};
      SpawnCats();
      EXPECT_EQ(IsNewCatAt(4, 4), bombs == 0);
    }
  }
  LocationOptions.FWallsImage.clear();
}

TEST_F(CatsTest, RandomCellsFollowTheSeedAndTheShadowWaitsForTheTurnEnd) {
  Board(kOpenBoard);
  TArrayOfCoord2 cells;
  GetCatDropCells(cells);
  // Only cells with four open neighbours, never side by side.
  const TArrayOfCoord2 expected{{2, 2}, {2, 4}, {2, 6}, {3, 3}, {3, 5}, {4, 2}, {4, 4}, {4, 6},
                                {5, 3}, {5, 5}, {6, 2}, {6, 4}, {6, 6}};
  // The scan goes down each column in turn and skips neighbours of cells already chosen: (2, 2)
  // rules out (2, 3) and (3, 2), then (2, 4) follows. That leaves 13 of the 25 inner cells, and
  // the order matters because the comparison includes it.
  EXPECT_EQ(cells, expected);

  // Position (-1, -1) asks for a random cell. No cat stands yet, so the condition 0 < 3 holds, and
  // the count of 2 set next asks for two cats at once.
  LevelData.Cats = {Entry(4, TCoord2{-1, -1}, "cond_less_then", 3)};
  LevelData.Cats[0].Count = 2;
  SeedRandom(99);
  SpawnCats();
  std::vector<TCoord2> waiting;
  for (int32_t x = 1; x <= 7; ++x)
    for (int32_t y = 1; y <= 7; ++y)
      if (IsNewCatAt(x, y)) waiting.push_back(TCoord2{x, y});
  ASSERT_EQ(waiting.size(), 2u);
  // The same seed picks the same cells.
  const std::vector<TCoord2> first = waiting;
  Board(kOpenBoard);
  // A new entry is needed as well as a new board, since the first drop has marked the old one as
  // used.
  LevelData.Cats = {Entry(4, TCoord2{-1, -1}, "cond_less_then", 3)};
  LevelData.Cats[0].Count = 2;
  SeedRandom(99);
  SpawnCats();
  for (const TCoord2 c : first) EXPECT_TRUE(IsNewCatAt(c.x, c.y));
  // With the shadow the cat waits at stage 1 while its shadow grows, through any number of ticks.
  TCatSprite* cat = Cat(first[0].x, first[0].y);
  Tick(60);
  EXPECT_EQ(cat->DropStage(), CatDropWaiting);
  EXPECT_FALSE(cat->Visible());
  EXPECT_FLOAT_EQ(cat->FNewShadowSprite->ScaleX(), 1.0f);
  // Stands for the end of the turn: it moves the waiting cat on to the scheduled stage, which no
  // amount of ticking did.
  DropWaitingCats();
  EXPECT_EQ(cat->DropStage(), CatDropScheduled);
  // Visible alone would already hold during the fall, so the loop also waits for NewShadow to go
  // off.
  TickUntil([&] { return cat->Visible() && !cat->NewShadow(); });
  EXPECT_TRUE(IsCatAt(first[0].x, first[0].y));
  EXPECT_EQ(cat->Kind(), 24);
}

TEST_F(CatsTest, TooFewDropCellsDropNothingAndKeepTheEntry) {
  Board({"...", "...", "..."});  // one cell with four open neighbours
  LevelData.Cats = {Entry(1, TCoord2{-1, -1}, "cond_less_then", 5)};
  LevelData.Cats[0].Count = 2;
  // Two cats are asked for and only (2, 2) qualifies. Nothing drops, not even one cat, and the
  // entry stays unused.
  SpawnCats();
  EXPECT_EQ(CountCats(), 0);
  EXPECT_FALSE(LevelData.Cats[0].Droped);
  // With a count of 1 the same entry fits, which shows that the failed attempt has not spoiled it.
  LevelData.Cats[0].Count = 1;
  LevelData.Cats[0].Shadow = false;
  SpawnCats();
  EXPECT_TRUE(IsNewCatAt(2, 2));
  EXPECT_EQ(Cat(2, 2)->DropStage(), CatDropScheduled);  // no shadow: it falls in the same turn
}

TEST_F(CatsTest, AFixedCellWaitsWhileACatIsOnItsWayThere) {
  Board(kOpenBoard);
  // Another entry's cat is dropping onto the cell.
  LevelData.Cats = {Entry(1, TCoord2{3, 3}, "cond_start_level"), Entry(2, TCoord2{3, 3}, "cond_less_then", 9)};
  SpawnCats();
  // The first entry has claimed the cell, so its kind 21 stays and the second entry must wait,
  // although its condition, fewer than 9 cats, holds.
  EXPECT_EQ(Cat(3, 3)->Kind(), 21);
  EXPECT_FALSE(LevelData.Cats[1].Droped);
  // A walking cat heading for the cell keeps it too.
  Board({".......", ".p.....", "......."});
  LevelData.Cats = {Entry(2, TCoord2{3, 2}, "cond_less_then", 9)};
  // The cat has left (2, 2) and does not yet stand on (3, 2), so the drop has to look at the
  // targets of moving cats and not just at the grid.
  StartCatMove(TCoords2Array{{2, 2}, {3, 2}}, 24);
  SpawnCats();
  EXPECT_FALSE(IsNewCatAt(3, 2));
  EXPECT_FALSE(LevelData.Cats[0].Droped);
}

// A key or bonus walking to a cell keeps it from cats as a walking bird does.
TEST_F(CatsTest, ShadowsAndFixedCellsWaitForTheCellOfAWalkingKey) {
  Board(kOpenBoard);
  CatFakes.KeyTargets = {{3, 3}};
  LevelData.Cats = {Entry(1, TCoord2{3, 3}, "cond_less_then", 9)};
  SpawnCats();
  EXPECT_FALSE(IsNewCatAt(3, 3));
  EXPECT_FALSE(LevelData.Cats[0].Droped);

  Board(kOpenBoard);
  CatFakes.KeyTargets.clear();
  LevelData.Cats = {Entry(2, TCoord2{-1, -1}, "cond_less_then", 9)};
  SpawnCats();
  TCoord2 waiting{-1, -1};
  for (int32_t x = 1; x <= 7; ++x)
    for (int32_t y = 1; y <= 7; ++y)
      if (IsNewCatAt(x, y)) waiting = TCoord2{x, y};
  ASSERT_NE(waiting.x, -1);
  CatFakes.KeyTargets = {waiting};
  DropWaitingCats();
  EXPECT_EQ(Cat(waiting.x, waiting.y)->DropStage(), CatDropWaiting);
  CatFakes.KeyTargets.clear();
  DropWaitingCats();
  EXPECT_EQ(Cat(waiting.x, waiting.y)->DropStage(), CatDropScheduled);
}

TEST_F(CatsTest, BadEntriesAreIgnored) {
  Board(kOpenBoard);
  // Kinds 0 and 7 lie outside 1 to 5 and are skipped without being used up.
  LevelData.Cats = {Entry(0, TCoord2{2, 2}, "cond_start_level"), Entry(7, TCoord2{3, 3}, "cond_less_then", 9),
                    Entry(1, TCoord2{0, 0}, "cond_less_then", 9)};
  SpawnCats();
  // A second call checks that neither the skipped entries nor the used one produces a cat later.
  SpawnCats();
  EXPECT_EQ(CountCats(), 0);
  EXPECT_FALSE(LevelData.Cats[0].Droped);
  EXPECT_TRUE(LevelData.Cats[2].Droped);  // a border cell is used up and shows nothing
}

TEST_F(CatsTest, AHitCatShakesAndSettles) {
  Board({"...", ".m.", "..."});
  TCatSprite* cat = Cat(2, 2);
  const float rest = cat->Y();
  // Status 10 requests the shake and the next tick turns it into 11, the running shake. It ends at
  // 0 with the old height, so repeated hits cannot move a cat off its place.
  cat->SetAnimStatus(10);
  Tick();
  EXPECT_EQ(cat->AnimStatus(), 11);
  EXPECT_NE(cat->Y(), rest);
  TickUntil([&] { return cat->AnimStatus() == 0; });
  EXPECT_FLOAT_EQ(cat->Y(), rest);
}

TEST_F(CatsTest, MusicOfALandingCatReturnsAndOverridesDoNotPileUp) {
  CurrentMusic = Game_[1];
  Board(kOpenBoard);
  TLevelData_Cat a = Entry(1, TCoord2{2, 2}, "cond_start_level");
  a.Music_event = TCatMusicEvent_data{"music_event_drop", 3, true, 33 * 100};  // ends exactly on 0
  TLevelData_Cat b = Entry(1, TCoord2{5, 5}, "cond_start_level");
  // Twice as long as the first track and started shortly after it, so the first runs out while
  // this one is still playing.
  b.Music_event = TCatMusicEvent_data{"music_event_drop", 4, true, 33 * 200};
  LevelData.Cats = {a, b};
  SpawnCats();
  Tick(400);
  // A played track 3, B took over with track 4 and inherited A's saved Game_1; A's end changed nothing.
  ASSERT_GE(CatFakes.Music.size(), 2u);
  EXPECT_EQ(CatFakes.Music[0], Game_[3]);
  EXPECT_EQ(CatFakes.Music[1], Game_[4]);
  EXPECT_EQ(CatFakes.Music.size(), 2u);
  Tick(200);
  ASSERT_EQ(CatFakes.Music.size(), 3u);
  // The music goes back to the track from before both cats, not to track 3, which had already been
  // replaced when the second cat landed.
  EXPECT_EQ(CatFakes.Music[2], Game_[1]);
  EXPECT_EQ(CurrentMusic, Game_[1]);
}

// A cat that lands on a cell whose earlier cat still has its music running (that cat walked off and
// left its timer behind) keeps the track the first one will return to, not the first one's track.
TEST_F(CatsTest, ALandingOverARunningMusicTimerKeepsTheTrackToReturnTo) {
  CurrentMusic = Game_[1];
  Board(kOpenBoard);
  TLevelData_Cat a = Entry(1, TCoord2{2, 2}, "cond_start_level");
  a.Music_event = TCatMusicEvent_data{"music_event_drop", 3, true, 33 * 300};
  LevelData.Cats = {a};
  SpawnCats();
  TickUntil([&] { return !Cat(2, 2)->NewShadow(); });
  ASSERT_EQ(CatFakes.Music, (std::vector<int32_t>{Game_[3]}));
  Cat(2, 2)->SetVisible(false);  // gone from the cell, its timer still runs
  TLevelData_Cat b = Entry(1, TCoord2{2, 2}, "cond_less_then", 9);
  b.Music_event = TCatMusicEvent_data{"music_event_drop", 4, true, 33 * 100};
  LevelData.Cats = {b};
  SpawnCats();
  TickUntil([&] { return !Cat(2, 2)->NewShadow(); });
  ASSERT_EQ(CatFakes.Music.size(), 2u);
  EXPECT_EQ(CatFakes.Music[1], Game_[4]);
  Tick(400);
  ASSERT_EQ(CatFakes.Music.size(), 3u);
  EXPECT_EQ(CatFakes.Music[2], Game_[1]);
}

}  // namespace
}  // namespace orvane::testing

// --- A look at the pictures ----------------------------------------------------------------------------


namespace orvane::testing {
namespace {

// Run with --gtest_also_run_disabled_tests --gtest_filter='*CatsScreenshot*'; writes /tmp/board_cats.png.
TEST(CatsScreenshot, DISABLED_EveryKindOnABoard) {
  const auto locations = testing_support::OpenBuiltArchive("tData_Locations.dan");
  const auto objects = testing_support::OpenBuiltArchive("Objects.dan");
  const auto pack = testing_support::OpenBuiltArchive("Loc_1.dan");
  ASSERT_TRUE(locations && objects && pack) << "build the data first";
  std::string error;
  testing_support::TOffscreenData data;
  ASSERT_TRUE(data.Open(1920, 1080, {&*objects, &*pack}, &error)) << error;
  // A plain TEST has no fixture, so global board state is reset by hand here and again at the end.
  BoardTest::ResetAll();
  CreateSceneEngine(data.Images.get(), data.Canvas.get());
  ScreenScale = TPoint2{1.0f, 1.0f};
  testing_support::ShowWholeCanvas(1920, 1080);
  ASSERT_TRUE(LoadLocationFromArchive(LocationRecordName(1), *locations, LocationOptions));
  RegisterDestruction();
  RegisterTurnEnd();
  RegisterCats();
  for (int32_t x = 1; x <= 16; ++x) {
    for (int32_t y = 1; y <= 16; ++y) {
      LevelData.Map[x][y] = 1;
      // Puts a bird on every cell whose x + y is divisible by 5, with a colour from 1 to 6: (2, 3)
      // gives 1 + 9 % 6, which is 4.
      LevelData.Birds[x][y] = (x + y) % 5 == 0 ? 1 + (x * 3 + y) % 6 : 0;
    }
  }
  const int32_t kinds[] = {21, 22, 23, 24, 25};
  // Puts one cat of each kind in row 4, in columns 3, 5, 7, 9 and 11.
  for (int32_t i = 0; i < 5; ++i) LevelData.Birds[3 + 2 * i][4] = kinds[i];
  LevelData.Birds[3][11] = 25;  // about to jump
  LevelData.Birds[12][11] = 24;  // about to walk
  LevelData.Birds[7][13] = 22;  // caught by two reds
  LevelData.Birds[6][13] = 1;
  LevelData.Birds[8][13] = 1;
  LevelData.Kinds = {0, 1, 1, 1, 1, 1, 1, 0, 0};
  BuildBoard();
  LevelData.Cats = {CatBoardTest::Entry(3, TCoord2{14, 7}, "cond_start_level"),
                    CatBoardTest::Entry(1, TCoord2{5, 8}, "cond_less_then", 99)};
  SpawnCats();
  CatSprites[5][8]->FNewShadowSprite->FAnimStage = CatDropWaiting;  // keep one shadow waiting
  // Starts the jump directly, since through AllCatsAct the jumper would first have to sit out a
  // turn end.
  StartCatJump(TCoord2{3, 11}, TCoord2{6, 10}, 25);
  StartCatMove(TCoords2Array{{12, 11}, {12, 12}}, 24);
  ResolveMatchesAfterHatch();
  // The jump takes 26 ticks of crouching and 51 of flight, so after 55 ticks the picture shows the
  // jumper in the air.
  for (int32_t i = 0; i < 55; ++i) SceneEngine->Move(1.0f);
  EXPECT_TRUE(data.SaveScene("/tmp/board_cats.png"));
  FreeSceneEngine();
  ResetScreenScale();
  BoardTest::ResetAll();
}

}  // namespace
}  // namespace orvane::testing
