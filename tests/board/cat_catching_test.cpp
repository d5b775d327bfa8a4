/*
 * Checks how cats are caught, from the search for matches to the farewell scene.
 * ResolveMatchesAfterWalk finds cats with enough free birds of one colour at their sides, removes
 * the cat and those birds, adds score and counts, and starts a TKilledCatSprite that runs on over
 * the following ticks. The tests therefore look at the board straight after the call and at the
 * scene only while ticking. Some pass hand-made matches to the kill functions, to reach states the
 * search itself would not report.
 */
#include "board/cat_catching.h"

#include "board/board_input.h"
#include "cat_test_support.h"

namespace orvane::testing {
namespace {

using CatCatchingTest = CatBoardTest;

// One layout around a cat with the expected result; score and birdsTaken are 0 when the cat stays.
struct TCatchCase {
  const char* name;
  std::vector<std::string> rows;  // the cat in the middle of a 3 x 3 block
  bool caught;
  int32_t score;
  int32_t birdsTaken;
};

TEST_F(CatCatchingTest, EachKindNeedsItsSidesOfOneColourAndFreeBirds) {
  // Kind 21 needs four sides, 23 three, and 22, 24 and 25 two. The sides need not face each other:
  // 'q' is caught from the left and from below. In the two and two case all four sides are taken,
  // yet neither colour reaches three.
  const std::vector<TCatchCase> cases = {
      {"kind 21, four sides", {".1.", "1k1", ".1."}, true, 195, 4},
      {"kind 21, three sides", {".1.", "1k1", "..."}, false, 0, 0},
      {"kind 21, four of two colours", {".1.", "1k2", ".1."}, false, 0, 0},
      {"kind 21, one bound of four", {".1.", "1kA", ".1."}, false, 0, 0},
      {"kind 23, three sides", {".2.", "2n.", ".2."}, true, 135, 3},
      {"kind 23, two and two", {".1.", "2n2", ".1."}, false, 0, 0},
      {"kind 23, two sides", {".2.", "2n.", "..."}, false, 0, 0},
      {"kind 22, two sides", {"...", "3m3", "..."}, true, 70, 2},
      {"kind 22, two bound", {"...", "CmC", "..."}, false, 0, 0},
      {"kind 22, one side", {"...", "3m.", "..."}, false, 0, 0},
      {"kind 24, two sides", {".4.", ".p.", ".4."}, true, 80, 2},
      {"kind 25, two sides", {"...", "5q.", ".5."}, true, 90, 2},
      {"kind 25, two of different colours", {"...", "5q.", ".6."}, false, 0, 0},
  };
  for (const TCatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    Player.LevelScore = 0;
    Player.LevelCatsMatched = 0;
    Player.CatsWereKilled = 0;
    // Surrounds the 3 x 3 block with empty cells, which makes a 5 x 5 board with the cat on (3,
    // 3).
    std::vector<std::string> rows{"....."};
    for (const std::string& r : c.rows) rows.push_back("." + r + ".");
    rows.push_back(".....");
    Board(rows);
    int32_t birdsBefore = 0;
    for (int32_t x = 1; x <= 5; ++x)
      for (int32_t y = 1; y <= 5; ++y) birdsBefore += IsBirdAt(x, y) ? 1 : 0;
    ResolveMatchesAfterWalk();
    int32_t birdsAfter = 0;
    for (int32_t x = 1; x <= 5; ++x)
      for (int32_t y = 1; y <= 5; ++y) birdsAfter += IsBirdAt(x, y) ? 1 : 0;
    EXPECT_EQ(!IsCatAt(3, 3), c.caught);
    EXPECT_EQ(Player.LevelScore, c.score);
    EXPECT_EQ(Player.LevelCatsMatched, c.caught ? 1 : 0);
    EXPECT_EQ(Player.CatsWereKilled, c.caught ? 1 : 0);
    // Comparing totals over the whole board also shows that no bird beyond the matched ones is
    // taken.
    EXPECT_EQ(birdsBefore - birdsAfter, c.birdsTaken);
    EXPECT_EQ(CountKilledCats(), c.caught ? 1 : 0);
    // Ends the scene of this case, so that the next one counts its own only.
    KillAllKilledCats();
  }
}

TEST_F(CatCatchingTest, TwoCatsOfOneMoveAreCaughtOnceEach) {
  Board({"........", ".1m1.2m2", "........"});
  ResolveMatchesAfterWalk();
  EXPECT_FALSE(IsCatAt(3, 2));
  EXPECT_FALSE(IsCatAt(7, 2));
  EXPECT_EQ(Player.LevelCatsMatched, 2);
  EXPECT_EQ(Player.CatsWereKilled, 2);
  // Two catches of kind 22 at 70 each.
  EXPECT_EQ(Player.LevelScore, 140);
  EXPECT_EQ(CountKilledCats(), 2);

  // A search that reports a cat which an earlier catch of the same list took: it counts once.
  Board({".....", ".2m2.", "....."});
  Player.LevelCatsMatched = 0;
  TMatchResult found;
  FindMatches(found);
  ASSERT_EQ(found.Cats.size(), 1u);
  // The second entry points at a cell whose cat is already gone, so it may neither count nor score
  // again.
  TMatchedCatsList twice{found.Cats[0], found.Cats[0]};
  int32_t refreshes = TaskRefreshes;
  KillMatchedCats(twice);
  EXPECT_EQ(Player.LevelCatsMatched, 1);
  EXPECT_EQ(TaskRefreshes - refreshes, 2);  // the task panel follows every entry
  EXPECT_TRUE(PathPreviewDirty);
}

TEST_F(CatCatchingTest, ACatDroppingInIsNotCaught) {
  Board({".....", ".....", "....."});
  LevelData.Cats = {Entry(2, TCoord2{3, 2}, "cond_start_level")};
  SpawnCats();
  ASSERT_TRUE(Cat(3, 2)->NewShadow());
  // A match made by hand with birds on the left and right; (-1, -1) marks the unused seats.
  TMatchedCat m{3, 2, 22, {{{2, 2}, {4, 2}, {-1, -1}, {-1, -1}}}};
  // Forces the cat visible, so that NewShadow is the only thing left that can prevent the catch.
  Cat(3, 2)->SetVisible(true);  // visible while falling
  KillMatchedCat(m);
  EXPECT_EQ(Player.LevelCatsMatched, 0);
  EXPECT_EQ(CountKilledCats(), 0);
}

TEST_F(CatCatchingTest, TheCaughtCatReleasesItsKeyOrBonus) {
  Board({".....", ".1m1.", ".....", ".2m2.", "....."});
  Cat(3, 2)->FEvent_name = "event_drop_key";
  Cat(3, 4)->FEvent_name = "event_drop_bonus";
  Cat(3, 4)->FEvent_value = 2;
  // Both cats go in one call, and each event must be released on the cell of its own cat; the
  // bonus also passes on its value, 2.
  ResolveMatchesAfterWalk();
  ASSERT_EQ(CatFakes.KeysShown.size(), 1u);
  EXPECT_EQ(CatFakes.KeysShown[0], (TCoord2{3, 2}));
  ASSERT_EQ(CatFakes.BonusesShown.size(), 1u);
  EXPECT_EQ(CatFakes.BonusesShown[0].first, (TCoord2{3, 4}));
  EXPECT_EQ(CatFakes.BonusesShown[0].second, 2);
}

TEST_F(CatCatchingTest, TheSceneGathersFliesOffAndEnds) {
  Board({".....", ".1m1.", "....."});
  ResolveMatchesAfterWalk();
  TKilledCatSprite* scene = nullptr;
  for (int32_t i = 0; i < SceneEngine->Count(); ++i)
    if (auto* s = dynamic_cast<TKilledCatSprite*>(SceneEngine->Items(i))) scene = s;
  ASSERT_NE(scene, nullptr);
  // The scene runs through stage 2, where the birds gather, stage 3, the flight, and stage 4, a
  // countdown after which it dies. Here it has just started, before any tick.
  EXPECT_EQ(scene->FAnimStage, 2);
  EXPECT_NE(scene->FMatchedBirds[0], nullptr);
  EXPECT_NE(scene->FMatchedBirds[1], nullptr);
  EXPECT_EQ(scene->FMatchedBirds[2], nullptr);  // two birds leave seats 3 and 4 empty
  EXPECT_EQ(scene->FMatchedBirds[3], nullptr);
  const int32_t gather = TickUntil([&] { return scene->FAnimStage != 2; });
  EXPECT_EQ(scene->FAnimStage, 3);
  EXPECT_GT(gather, 1);
  EXPECT_TRUE(scene->FBubbleSprite->Visible());
  TickUntil([&] { return scene->FAnimStage != 3; });
  EXPECT_EQ(scene->FAnimStage, 4);
  EXPECT_EQ(CatFakes.TutorialFours, 1);
  EXPECT_LT(scene->Y(), 0.0f);  // gone off the top
  const int32_t wait = TickUntil([&] { return scene->isDead(); });
  EXPECT_EQ(wait, 111);  // 110 countdown ticks of 0.1 from 11, then the tick that frees it
  // The dead scene is no longer counted, although the engine still holds it until the purge.
  EXPECT_EQ(CountKilledCats(), 0);
  // The teardown after the scene freed itself (before the purge) touches nothing twice.
  KillAllKilledCats();
  SceneEngine->Purge();
  EXPECT_EQ(LiveOfClass<TKilledCatBirdSprite>(), 0);
}

TEST_F(CatCatchingTest, WithoutAnyBirdToSeatTheCatFliesOffAtOnce) {
  Board({".....", ".1m1.", "....."});
  // Both birds were taken before this catch ran.
  Bird(2, 2)->SetVisible(false);
  Bird(4, 2)->SetVisible(false);
  // The match still names both cells, but hidden birds cannot be seated, so all four seats stay
  // empty.
  KillMatchedCat(TMatchedCat{3, 2, 22, {{{2, 2}, {4, 2}, {-1, -1}, {-1, -1}}}});
  TKilledCatSprite* scene = nullptr;
  for (int32_t i = 0; i < SceneEngine->Count(); ++i)
    if (auto* s = dynamic_cast<TKilledCatSprite*>(SceneEngine->Items(i))) scene = s;
  ASSERT_NE(scene, nullptr);
  // With nobody to gather, stage 2 is skipped; waiting for birds that never arrive would keep the
  // scene alive forever.
  EXPECT_EQ(scene->FAnimStage, 3);
  TickUntil([&] { return scene->isDead(); });
  EXPECT_TRUE(scene->isDead());
  EXPECT_EQ(CatFakes.TutorialFours, 1);
}

TEST_F(CatCatchingTest, ACatchTakesTheDraggedBirdOutOfTheHand) {
  Board({".....", ".1m1.", "....."});
  CreateDragedBird();
  ASSERT_NE(DragedBird, nullptr);
  DragedBird->AsssignBird(*Bird(2, 2));
  ASSERT_TRUE(IsBirdDragged());
  ResolveMatchesAfterWalk();
  // The bird in the hand is one of those taken, so the drag must end with the catch, or the player
  // could put down a bird that no longer exists on the board.
  EXPECT_FALSE(IsBirdDragged());
  EXPECT_FALSE(IsBirdAt(2, 2));
}

TEST_F(CatCatchingTest, TeardownLeavesNoCatSpriteOrEffect) {
  // The cat on (3, 2) is caught, while the one on (5, 2) has just one bird at its side and stays,
  // so the teardown meets both a running scene and a standing cat.
  Board({".......", ".1m1n..", "......."});
  ResolveMatchesAfterWalk();
  Tick(3);
  KillAllMovedCats();
  KillAllJumpingCats();
  KillAllKilledCats();
  KillAllCats();
  SceneEngine->Purge();
  EXPECT_EQ(LiveOfClass<TCatSprite>(), 0);
  EXPECT_EQ(LiveOfClass<TNewShadowCatSprite>(), 0);
  EXPECT_EQ(LiveOfClass<TKilledCatSprite>(), 0);
  EXPECT_EQ(LiveOfClass<TKilledCatBirdSprite>(), 0);
  EXPECT_EQ(ParticleManager.SystemCount(), 0);
  // The grid entry must be cleared too, or it would point to a sprite the purge has freed.
  EXPECT_EQ(CatSprites[3][2], nullptr);
}

}  // namespace
}  // namespace orvane::testing
