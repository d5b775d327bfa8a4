#include "board_test_support.h"

namespace orvane::testing {
namespace {

using BoardBuildTest = BoardTest;

TEST_F(BoardBuildTest, CellCodesBecomeCellsWithPlacedAndOrderedPieces) {
  UseLocation(DefaultLocationXml());
  BuildFixture("level_build.xml");

  // Holes and cells outside the map have no sprite in any layer.
  EXPECT_EQ(Cell(3, 2), nullptr);
  EXPECT_EQ(Bird(3, 2), nullptr);
  EXPECT_EQ(Cell(7, 1), nullptr);

  for (int32_t x = 1; x <= 6; ++x) {
    for (int32_t y = 1; y <= 4; ++y) {
      if (x == 3 && y == 2) continue;
      SCOPED_TRACE(::testing::Message() << "cell " << x << "," << y);
      const TLevelSprite* cell = Cell(x, y);
      const TBirdSprite* bird = Bird(x, y);
      ASSERT_NE(cell, nullptr);
      ASSERT_NE(bird, nullptr);
      EXPECT_FLOAT_EQ(cell->X(), 62.0f * x + 100.0f);
      EXPECT_FLOAT_EQ(cell->Y(), 58.0f * y - 100.0f + 188.0f);
      EXPECT_FLOAT_EQ(cell->Center().x, cell->X() + 55.0f);
      EXPECT_FLOAT_EQ(cell->Center().y, cell->Y() + 55.0f);
      EXPECT_FLOAT_EQ(bird->X(), cell->Center().x - 65.0f);
      EXPECT_FLOAT_EQ(bird->Y(), cell->Center().y - 65.0f);
      // Lower rows draw over upper ones; pieces sit at fixed offsets above their cell.
      EXPECT_EQ(cell->Z(), 5 * y);
      EXPECT_EQ(bird->Z(), cell->Z() + 3);
      EXPECT_EQ(bird->FEggSprite->Z(), cell->Z() + 1);
      EXPECT_EQ(bird->FLightSprite->Z(), bird->Z() + 1);
      EXPECT_FALSE(bird->FEggSprite->Visible());
      EXPECT_TRUE(bird->FLightSprite->ManualRender());
      EXPECT_TRUE(cell->FLightSprite->ManualRender());
      EXPECT_FALSE(cell->FLightSprite->Visible());
      EXPECT_EQ(cell->FLightSprite->Effect(), beAdd);
    }
  }
  // The down arrow: Arrow 3, pattern N + 3 - 1 = 8 with N = 6.
  EXPECT_EQ(Cell(5, 3)->Arrow(), 3);
  EXPECT_EQ(Cell(5, 3)->PatternIndex(), 8);
  EXPECT_EQ(Cell(6, 1)->Kind(), 31);
  EXPECT_EQ(Cell(6, 1)->Arrow(), 0);
}

TEST_F(BoardBuildTest, ObjectCodesGiveVisibleBirdsOfTheirKind) {
  UseLocation(DefaultLocationXml());
  BuildFixture("level_build.xml");
  struct TCase {
    int32_t x, y;
    bool visible;
    int32_t kind;
    bool bounded;
    const char* picture;
  };
  const TCase cases[] = {
      {1, 1, true, 1, false, "Birds_idle_anim.image"},
      {2, 1, true, 9, false, "Birds_Crow_idle.image"},
      {3, 1, true, 2, true, "Birds_2_bounded.image"},
      {4, 1, true, 9, true, "Birds_Crow_bounded.image"},
      {5, 1, false, 1, false, "Birds_1_anim.image"},  // a bonus: no bird
      {6, 1, true, 6, false, "Birds_idle_anim.image"},
      {4, 2, false, 1, false, "Birds_1_anim.image"},  // 17 would be kind 7, which no bird has
      {3, 4, false, 1, false, "Birds_1_anim.image"},  // 10 would be kind 0
      {1, 3, false, 1, false, "Birds_1_anim.image"},  // empty
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "cell " << c.x << "," << c.y);
    const TBirdSprite* bird = Bird(c.x, c.y);
    EXPECT_EQ(bird->Visible(), c.visible);
    EXPECT_EQ(IsBirdAt(c.x, c.y), c.visible);
    EXPECT_EQ(bird->Kind(), c.kind);
    EXPECT_EQ(bird->Bounded(), c.bounded);
    EXPECT_EQ(bird->ImageName(), c.picture);
  }
  // A colour's idle run starts at its first frame, and the shown pattern never leaves the run even when
  // the random phase starts one frame before it.
  const TBirdSprite* blue = Bird(6, 2);
  EXPECT_EQ(blue->AnimStart(), 32);
  EXPECT_GE(blue->PatternIndex(), 32);
  EXPECT_LE(blue->PatternIndex(), 47);
  // Random cells take a colour and write it back into the objects layer.
  EXPECT_TRUE(IsBirdColour(LevelData.Birds[1][2]));
  EXPECT_EQ(Bird(1, 2)->Kind(), LevelData.Birds[1][2]);
  EXPECT_TRUE(Bird(2, 2)->Bounded());
  EXPECT_EQ(Bird(2, 2)->Kind(), LevelData.Birds[2][2]);
  EXPECT_EQ(CountBoundedBirds(), 3);
  EXPECT_EQ(CountCrows(), 2);
}

TEST_F(BoardBuildTest, RandomPhaseBeforeTheRunIsHeldInside) {
  UseLocation(DefaultLocationXml());
  // Every draw 0: the phase of a red bird is frame -1.
  SetRandomSource([](int32_t) { return 0; });
  BuildFixture("level_build.xml");
  EXPECT_FLOAT_EQ(Bird(1, 1)->AnimPos(), -1.0f);
  EXPECT_EQ(Bird(1, 1)->PatternIndex(), 0);
  EXPECT_FLOAT_EQ(Bird(1, 4)->AnimPos(), 47.0f);  // kind 4 would show the last frame of kind 3
  EXPECT_EQ(Bird(1, 4)->PatternIndex(), 48);
}

TEST_F(BoardBuildTest, ChessOrderSplitsPatternsByParity) {
  UseLocation(DefaultLocationXml(0, 8, "<MapElementsChessOrder Value=\"yes\"/>"));
  // The later element of the same name is not read: chess order stays off.
  EXPECT_FALSE(LocationOptions.FMapElementsChessOrder);
  LocationOptions.FMapElementsChessOrder = true;
  BuildFixture("level_build.xml");
  for (int32_t x = 1; x <= 6; ++x) {
    for (int32_t y = 1; y <= 4; ++y) {
      const TLevelSprite* cell = Cell(x, y);
      if (cell == nullptr || cell->Arrow() > 0) continue;
      SCOPED_TRACE(::testing::Message() << "cell " << x << "," << y);
      if ((x + y) % 2 == 0) {
        EXPECT_LE(cell->PatternIndex(), 3);
      } else {
        EXPECT_GE(cell->PatternIndex(), 4);
        EXPECT_LE(cell->PatternIndex(), 7);
      }
    }
  }
}

TEST_F(BoardBuildTest, RoofsHaveNoArrowsAndBorderCellsCarryNoPieces) {
  // The classic roof: code 23 stays an ordinary cell.
  UseLocation(DefaultLocationXml(lockind_ClassicRoof, 8));
  BuildFixture("level_build.xml");
  ASSERT_NE(Cell(5, 3), nullptr);
  EXPECT_EQ(Cell(5, 3)->Arrow(), 0);
  EXPECT_EQ(Cell(5, 3)->Kind(), 23);
  ClearBirds();
  ClearLevelSprites();

  // The modern roof's left part also visits the border: (0, 2) gets a cell as scenery, no pieces, and
  // its light draws on the floor.
  UseLocation(DefaultLocationXml(lockind_ModernRoof, 8));
  ASSERT_TRUE(LoadLevelFromMemory("level_build.xml", ReadBytes(BoardFixture("level_build.xml")), LevelData));
  // The level reader already drops border codes; a map made in memory may still hold one.
  LevelData.Map[0][2] = 1;
  LevelData.Birds[0][2] = 1;
  BuildBoard();
  ASSERT_NE(Cell(0, 2), nullptr);
  EXPECT_EQ(Bird(0, 2), nullptr);
  EXPECT_EQ(Cell(0, 2)->FLightSprite->Z(), 1);
  EXPECT_NE(Bird(1, 1), nullptr);
}

TEST_F(BoardBuildTest, HangarTakesOnePatternPerColumnAndShiftsColumns) {
  UseLocation(DefaultLocationXml(lockind_Hangar, 16));
  BuildFixture("level_build.xml");
  for (int32_t x = 1; x <= 6; ++x) EXPECT_EQ(Cell(x, 1)->PatternIndex(), x - 1);
  EXPECT_FLOAT_EQ(Cell(2, 1)->X(), 62.0f * 2 + 64.0f + 100.0f);
  EXPECT_FLOAT_EQ(Cell(2, 1)->Y(), 58.0f - 28.0f - 100.0f + 188.0f);
}

TEST_F(BoardBuildTest, BoardsLargerThanThePlayAreaAreClamped) {
  UseLocation(DefaultLocationXml());
  LocationOptions.FMapSize = TCoord2{17, 40};
  TLevel_Data& level = LevelData;
  for (auto& column : level.Map) column.fill(1);
  for (auto& column : level.Birds) column.fill(1);
  BuildBoard();
  EXPECT_NE(Cell(16, 16), nullptr);
  EXPECT_EQ(Cell(17, 16), nullptr);
  EXPECT_EQ(Cell(16, 17), nullptr);
}

TEST_F(BoardBuildTest, CentresFallBackToTheLastEntry) {
  TLocationOptions options;
  EXPECT_EQ(MapCentreOf(options, 3), (TPoint2{0, 0}));
  options.FMapCentres = {{1, 2}, {3, 4}};
  EXPECT_EQ(MapCentreOf(options, 1), (TPoint2{3, 4}));
  EXPECT_EQ(MapCentreOf(options, 9), (TPoint2{3, 4}));
}

TEST_F(BoardBuildTest, WaterCellsSinkUnderALandingAndBobBack) {
  UseLocation(DefaultLocationXml(lockind_Water_1));
  BuildFixture("level_build.xml");
  TLevelSprite* cell = Cell(2, 2);
  const TPoint2 start = cell->FStartPos;
  cell->FAnimPosOffset = TPoint2{0.0f, 5.0f};
  Tick(1);
  EXPECT_LT(cell->Alpha(), 255);
  EXPECT_GT(cell->Y(), start.y + 4.0f);
  // The bird rides on its cell.
  EXPECT_FLOAT_EQ(Bird(2, 2)->Y(), cell->Center().y - 65.0f);
  Tick(40);
  EXPECT_EQ(cell->Alpha(), 255);
  EXPECT_NEAR(cell->Y(), start.y, 0.51f);
}

TEST_F(BoardBuildTest, HighlightFadesOutAndHides) {
  UseLocation(DefaultLocationXml());
  BuildFixture("level_build.xml");
  TLevelSprite* cell = Cell(1, 1);
  cell->FLightLevel = 60.0f;
  cell->FLightSprite->SetVisible(true);
  Tick(1);
  EXPECT_EQ(cell->FLightSprite->Alpha(), 35);
  Tick(1);
  EXPECT_EQ(cell->FLightSprite->Alpha(), 10);
  EXPECT_TRUE(cell->FLightSprite->Visible());
  Tick(1);
  EXPECT_FALSE(cell->FLightSprite->Visible());
  EXPECT_EQ(cell->FLightSprite->Alpha(), 0);
}

TEST_F(BoardBuildTest, PieceFamiliesAreAskedInBuildOrder) {
  static std::vector<std::string>* calls = nullptr;
  std::vector<std::string> seen;
  calls = &seen;
  BoardHooks.CreateCatSprite = [](int32_t x, int32_t y) {
    calls->push_back("cat " + std::to_string(x) + "," + std::to_string(y));
  };
  BoardHooks.CreateGateSprite = [](int32_t x, int32_t y) {
    calls->push_back("gate " + std::to_string(x) + "," + std::to_string(y) +
                     (BirdSprites[x][y] != nullptr ? " after bird" : ""));
  };
  UseLocation(DefaultLocationXml());
  BuildFixture("level_build.xml");
  ASSERT_GE(seen.size(), 4u);
  // Column by column, y inner; the bird exists before the later families run.
  EXPECT_EQ(seen[0], "cat 1,1");
  EXPECT_EQ(seen[1], "gate 1,1 after bird");
  EXPECT_EQ(seen[2], "cat 1,2");
  calls = nullptr;
}

}  // namespace
}  // namespace orvane::testing
