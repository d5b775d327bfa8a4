#include "board_test_support.h"

namespace orvane::testing {
namespace {

using BirdSpritesTest = BoardTest;

int HatchResolutions = 0;
std::vector<int32_t> Awards;

// A bird hidden in an egg with the given delays, as the turn end lays one.
TBirdSprite* LayEgg(int32_t x, int32_t y, float whacked, float broken) {
  TBirdSprite* bird = BirdSprites[x][y];
  bird->FKind = 3;
  bird->FEgg = true;
  bird->SetVisible(false);
  bird->FEggSprite->FWhacked_Delay = whacked;
  bird->FEggSprite->FBroken_Delay = broken;
  return bird;
}

TEST_F(BirdSpritesTest, EggStaysWholeThenCrackedThenHatchesAndFades) {
  UseLocation(DefaultLocationXml());
  BuildFixture("level_build.xml");
  HatchResolutions = 0;
  BoardHooks.ResolveMatchesAfterHatch = [] { ++HatchResolutions; };
  TBirdSprite* bird = LayEgg(1, 3, 2.0f, 9.0f);
  TEggSprite* egg = bird->FEggSprite;
  StartEggHatch(bird);
  EXPECT_TRUE(egg->Visible());
  EXPECT_EQ(egg->AnimStage(), 2);
  EXPECT_EQ(egg->Alpha(), 255);

  Tick(1);  // stage 2 -> 3
  EXPECT_EQ(egg->AnimStage(), 3);
  Tick(1);
  EXPECT_EQ(egg->AnimStage(), 3);
  Tick(1);  // the whacked delay of 2 has run out: cracked
  EXPECT_EQ(egg->AnimStage(), 4);
  EXPECT_EQ(egg->PatternIndex(), 1);
  Tick(8);
  EXPECT_EQ(egg->AnimStage(), 4);
  EXPECT_FALSE(egg->DoAnimate());
  Tick(1);  // the broken delay of 9 has run out: the shell opens
  EXPECT_TRUE(egg->DoAnimate());
  EXPECT_FALSE(bird->Visible());

  int32_t ticks = 0;
  while (egg->AnimStage() == 4 && ticks < 200) {
    Tick(1);
    ++ticks;
  }
  ASSERT_EQ(egg->AnimStage(), 5);
  EXPECT_GE(egg->AnimPos(), 15.0f);
  EXPECT_TRUE(bird->Visible());
  EXPECT_TRUE(bird->FEgg);  // still an egg until the shell has faded
  EXPECT_EQ(HatchResolutions, 0);

  // 255 / 22: eleven ticks above 0, the twelfth ends it.
  Tick(11);
  EXPECT_EQ(egg->AnimStage(), 5);
  EXPECT_EQ(egg->Alpha(), 255 - 11 * 22);
  Tick(1);
  EXPECT_EQ(egg->AnimStage(), 0);
  EXPECT_FALSE(egg->Visible());
  EXPECT_FALSE(bird->FEgg);
  EXPECT_EQ(HatchResolutions, 1);
  Tick(5);
  EXPECT_EQ(HatchResolutions, 1);
}

TEST_F(BirdSpritesTest, GrowingEggLiftsTheBirdBelowItsEggUntilItHatches) {
  UseLocation(DefaultLocationXml());
  BuildFixture("level_build.xml");
  TBirdSprite* bird = LayEgg(1, 3, 2.0f, 2.0f);
  bird->FEggSprite->FAnimStage = 1;
  bird->FEggSprite->SetScaleX(0.0f);
  bird->FEggSprite->SetScaleY(0.0f);
  bird->FEggSprite->SetVisible(true);
  Tick(10);
  EXPECT_EQ(bird->Z(), Cell(1, 3)->Z() + 2);
  EXPECT_NEAR(bird->FEggSprite->ScaleX(), 0.35f, 1e-4f);
  // Kept centred over the bird.
  EXPECT_NEAR(bird->FEggSprite->X(), bird->X() + (1.0f - 0.35f) * 64.0f, 1e-3f);
  Tick(40);
  EXPECT_FLOAT_EQ(bird->FEggSprite->ScaleX(), 1.0f);
  StartEggHatch(bird);
  Tick(1);
  EXPECT_EQ(bird->Z(), Cell(1, 3)->Z() + 3);
}

TEST_F(BirdSpritesTest, FreeingBoundBirdsScoresAndCountsOnlyColours) {
  UseLocation(DefaultLocationXml());
  BuildFixture("level_build.xml");
  Awards.clear();
  BoardHooks.CheckAward = [](int32_t index) { Awards.push_back(index); };
  TBirdSprite* blue = Bird(3, 1);
  TBirdSprite* crow = Bird(4, 1);

  blue->UnBoundBird();
  EXPECT_FALSE(blue->Bounded());
  EXPECT_EQ(blue->ImageName(), "Birds_idle_anim.image");
  EXPECT_EQ(blue->AnimStart(), 16);
  EXPECT_EQ(blue->AnimCount(), 16);
  EXPECT_TRUE(blue->DoAnimate());
  EXPECT_EQ(blue->AnimPlayMode(), pmPingPong);
  EXPECT_GE(blue->PatternIndex(), 16);
  EXPECT_LE(blue->PatternIndex(), 31);
  EXPECT_EQ(blue->FLightSprite->ImageName(), "Birds_idle_anim.image");
  EXPECT_EQ(Player.BirdsUnbounded, 1);
  EXPECT_EQ(Player.LevelScore, 30);
  EXPECT_EQ(Awards, std::vector<int32_t>{9});

  crow->UnBoundBird();
  EXPECT_FALSE(crow->Bounded());
  EXPECT_EQ(crow->ImageName(), "Birds_Crow_idle.image");
  EXPECT_EQ(Player.BirdsUnbounded, 1);
  EXPECT_EQ(Player.LevelScore, 60);
  EXPECT_EQ(Awards, std::vector<int32_t>{9});
  EXPECT_EQ(CountBoundedBirds(), 1);  // the random bound bird at (2, 2) is left
}

TEST_F(BirdSpritesTest, SmallBoundBirdGrowsInTwoStepsThatEndOnTheirSizes) {
  UseLocation(DefaultLocationXml());
  BuildFixture("level_build.xml");
  TBirdSprite* bird = Bird(3, 1);
  const float cellX = Cell(3, 1)->Center().x - 65.0f;
  bird->FSmallBounded = true;
  bird->FAnimStage = 1;
  bird->SetScaleX(0.0f);
  bird->SetScaleY(0.0f);
  Tick(33);
  EXPECT_EQ(bird->FAnimStage, 1);
  Tick(1);  // 34 x 0.015 passes 0.5: held at exactly half size
  EXPECT_EQ(bird->FAnimStage, 2);
  EXPECT_FLOAT_EQ(bird->ScaleX(), 0.5f);
  EXPECT_FLOAT_EQ(bird->ScaleY(), 0.5f);
  EXPECT_FLOAT_EQ(bird->X(), cellX + 32.0f);  // centred: (128 - 64) / 2
  Tick(20);
  EXPECT_FLOAT_EQ(bird->ScaleX(), 0.5f);
  bird->FAnimStage = 3;
  Tick(40);
  EXPECT_EQ(bird->FAnimStage, 0);
  EXPECT_FALSE(bird->SmallBounded());
  EXPECT_FLOAT_EQ(bird->ScaleX(), 1.0f);
  EXPECT_FLOAT_EQ(bird->X(), cellX);
}

TEST_F(BirdSpritesTest, RandomKindForCellAvoidsNeighbourColours) {
  LevelData.Kinds = {0, 1, 1, 1, 0, 0, 0, 0, 0};
  LevelData.Birds[5][4] = 1;   // red above
  LevelData.Birds[6][5] = 12;  // bound blue to the right
  for (int32_t i = 0; i < 50; ++i) EXPECT_EQ(RandomKindForCell(TCoord2{5, 5}), 3);
  // With every weighted colour excluded, any weighted colour may come.
  LevelData.Birds[4][5] = 3;
  for (int32_t i = 0; i < 50; ++i) {
    const int32_t kind = RandomKindForCell(TCoord2{5, 5});
    EXPECT_GE(kind, 1);
    EXPECT_LE(kind, 3);
  }
  // No weights at all: any colour 1..6, each of them seen.
  LevelData.Kinds = {};
  std::array<int, 7> seen{};
  for (int32_t i = 0; i < 600; ++i) {
    const int32_t kind = RandomKindForCell(TCoord2{5, 5});
    ASSERT_TRUE(IsBirdColour(kind));
    ++seen[kind];
  }
  for (int32_t k = 1; k <= 6; ++k) EXPECT_GT(seen[k], 50) << k;
}

TEST_F(BirdSpritesTest, RandomBirdKindFollowsTheWeightRanges) {
  LevelData.Kinds = {0, 0, 3, 0, 1, 0, 0, 5, 5};
  // Draws: the fallback first, then b - 1 in 0..total-1.
  struct TCase {
    int32_t draw;
    int32_t kind;
  };
  for (const TCase c : {TCase{0, 2}, TCase{2, 2}, TCase{3, 4}}) {
    int32_t call = 0;
    SetRandomSource([&](int32_t n) {
      if (call++ == 0) return 5;
      EXPECT_EQ(n, 4);  // weights 7 and 8 never count
      return c.draw;
    });
    EXPECT_EQ(RandomBirdKind(), c.kind) << c.draw;
  }
  LevelData.Kinds = {};
  SetRandomSource([](int32_t) { return 4; });
  EXPECT_EQ(RandomBirdKind(), 5);
}

TEST_F(BirdSpritesTest, RingSearchStaysInsideThePlayAreaAndPrefersNearRings) {
  UseLocation(DefaultLocationXml());
  BuildFixture("level_build.xml");
  Bird(1, 2)->FKind = 1;  // the random cells, out of the way
  Bird(2, 2)->FKind = 1;
  // Blue birds: (5, 2) on ring 1 of (5, 3); (3, 1) is bound and blue, which counts.
  EXPECT_EQ(FindNearestBirdOfKind(TCoord2{5, 3}, 2), (TCoord2{5, 2}));
  EXPECT_EQ(FindNearestBirdOfKindExcept(TCoord2{5, 3}, 2, {TCoord2{5, 2}}), (TCoord2{3, 1}));
  EXPECT_EQ(FindNearestBirdOfKind(TCoord2{1, 1}, 4), (TCoord2{1, 4}));
  EXPECT_EQ(FindNearestBirdOfKindExcept(TCoord2{1, 1}, 4, {TCoord2{1, 4}}), (TCoord2{-1, -1}));
}

TEST_F(BirdSpritesTest, QueriesSkipEggsSmallBirdsAndTheDraggedBird) {
  UseLocation(DefaultLocationXml());
  BuildFixture("level_build.xml");
  const size_t all = GetBirdCellsExceptKind(-1).size();
  EXPECT_EQ(GetBirdCellsExceptKind(-1, TCoord2{1, 1}).size(), all - 1);
  Bird(6, 1)->FSmallBounded = true;
  EXPECT_EQ(GetBirdCellsExceptKind(-1).size(), all - 1);
  for (const TCoord2 cell : GetBirdCellsExceptKind(1)) EXPECT_NE(Bird(cell.x, cell.y)->Kind(), 1);
  // Around (2, 4): a visible free bird at (1, 4); (2, 3) and (3, 4) hold hidden birds without eggs.
  EXPECT_EQ(CountBoundNeighbours(TCoord2{2, 4}, false, true), 1);
  Bird(2, 3)->FEggSprite->SetVisible(true);
  EXPECT_EQ(CountBoundNeighbours(TCoord2{2, 4}, false, true), 2);
  // Around (2, 1): the bound blue at (3, 1) and the random bound bird at (2, 2).
  EXPECT_EQ(CountBoundNeighbours(TCoord2{2, 1}, true, true), 2);
}

TEST_F(BirdSpritesTest, KindsNoBirdHasAreRefused) {
  UseLocation(DefaultLocationXml());
  BuildFixture("level_build.xml");
  TBirdSprite* bird = Bird(1, 1);
  EXPECT_FALSE(bird->WriteKind(41));
  EXPECT_FALSE(bird->WriteKind(7));
  EXPECT_EQ(bird->Kind(), 1);
  EXPECT_TRUE(bird->WriteKind(9));
  EXPECT_EQ(bird->Kind(), 9);
}

TEST_F(BirdSpritesTest, ClearBirdsMarksCompanionsDead) {
  UseLocation(DefaultLocationXml());
  BuildFixture("level_build.xml");
  const TBirdSprite* bird = Bird(1, 1);
  const TSprite* light = bird->FLightSprite;
  const TSprite* egg = bird->FEggSprite;
  ClearBirds();
  EXPECT_TRUE(bird->isDead());
  EXPECT_TRUE(light->isDead());
  EXPECT_TRUE(egg->isDead());
  EXPECT_EQ(Bird(1, 1), nullptr);
  SceneEngine->Purge();
}

}  // namespace
}  // namespace orvane::testing
