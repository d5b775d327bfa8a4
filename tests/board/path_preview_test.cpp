// The trail of a dragged bird: its emitter points along the path, when it is rebuilt, and that a
// cursor off the board never makes the preview look at a cell outside the grids.
#include "board/path_preview.h"

#include <gtest/gtest.h>

#include "engine/particles/particle_manager.h"
#include "engine/particles/particle_system.h"
#include "turn_test_support.h"

namespace orvane::testing {
namespace {

// Sets the dragged bird's cell and the hovered cell by hand, calls UpdatePathPreview and looks at
// the particle system held by ShowPathFx. The update resets HoveredCell to (-1, -1), so a case has
// to hover again before each call. PathPreviewCell remembers the cell the trail was built for and
// spares a rebuild while the cursor stays there, unless PathPreviewDirty asks for one.
class PathPreviewTest : public TurnBoardTest {
 public:
  void SetUp() override {
    TurnBoardTest::SetUp();
    std::string xml = DefaultLocationXml();
    // The 23 characters are exactly the searched text. The new value puts neighbouring cells 100
    // units apart, which the point counts rely on.
    xml.replace(xml.find("<MapElementsSize X=\"62\""), 23, "<MapElementsSize X=\"100\"");
    UseLocation(xml);
    TXParticleSettings trail = DefaultParticleSettings();
    trail.Uid = "show_path_1.xml";
    ParticleManager.Add(trail);
    CreatePathPreview();
    CreateDragedBird();
  }
  void TearDown() override {
    TearDownPathPreview();
    ParticleManager.Clear();
    TurnBoardTest::TearDown();
    ShowPathFx = nullptr;
  }

  static void Drag(int32_t x, int32_t y) {
    DragedBird->pX = x;
    DragedBird->pY = y;
  }
  static void Hover(int32_t x, int32_t y) { HoveredCell = TCoord2{x, y}; }
  static TXParticleSystem* Trail() { return ShowPathFx != nullptr ? ShowPathFx->FFx : nullptr; }
};

TEST_F(PathPreviewTest, TwoCellsHundredUnitsApartGiveTwentyOnePointsAndRateEleven) {
  Build({"1 1"}, {"0 0"});
  TAlgPathResult path;
  path.PathWasFind = true;
  path.Path = {{1, 1}, {2, 1}};
  std::vector<TPoint> points;
  BuildPathEmitterPoints(path, points);
  // From next to cell 2 back to cell 1, 5 units apart; the last point lies 5 past cell 1.
  const int32_t x1 = RoundEven(Cell(1, 1)->X()), x2 = RoundEven(Cell(2, 1)->X());
  ASSERT_EQ(x2 - x1, 100);
  // With cell 1 at 0 and cell 2 at 100 the points run 95, 90, ... 0, -5, which is 100 / 5 + 1 =
  // 21.
  ASSERT_EQ(points.size(), 21u);
  EXPECT_EQ(points.front().x, x2 - 5);
  EXPECT_EQ(points.back().x, x1 - 5);
  for (const TPoint& p : points) EXPECT_EQ(p.y, RoundEven(Cell(1, 1)->Y()));

  // The same two cells now go through the real search, and the trail must get the same 21 points
  // as emitters.
  Drag(1, 1);
  Hover(2, 1);
  UpdatePathPreview();
  ASSERT_NE(Trail(), nullptr);
  EXPECT_EQ(Trail()->EmitterCount(), 21);
  EXPECT_EQ(Trail()->Settings().EmissionRate, 11);
  EXPECT_FLOAT_EQ(Trail()->SpeedMultiply(), 2.0f);
  EXPECT_TRUE(Trail()->ManualRender());
  EXPECT_EQ(HoveredCell, (TCoord2{-1, -1}));  // the board input sets it again
  EXPECT_EQ(PathPreviewCell, (TCoord2{2, 1}));
}

TEST_F(PathPreviewTest, TrailOnlyWhereTheDraggedBirdCouldLand) {
  Build({"1 1 1 1"}, {"1 0 2 0"});
  Bird(3, 1)->FSmallBounded = true;  // a small bound bird can be replaced
  struct TCase {
    const char* Name;
    TCoord2 Hovered;
    bool Trail;
  } cases[] = {
      {"own cell", {1, 1}, false},
      {"empty cell", {2, 1}, true},
      {"small bound bird", {3, 1}, true},
  };
  Drag(1, 1);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Hover(c.Hovered.x, c.Hovered.y);
    UpdatePathPreview();
    EXPECT_EQ(Trail() != nullptr, c.Trail);
  }
  Bird(3, 1)->FSmallBounded = false;
  // The last row of the table left (3, 1) as the previewed cell. Without this reset the next hover
  // would count as unchanged and the old trail would stay.
  PathPreviewCell = TCoord2{-1, -1};
  Hover(3, 1);
  UpdatePathPreview();
  EXPECT_EQ(Trail(), nullptr) << "a full-size bird is not a landing cell";
  // Nothing dragged: no trail anywhere.
  Drag(-1, -1);
  Hover(4, 1);
  UpdatePathPreview();
  EXPECT_EQ(Trail(), nullptr);
}

TEST_F(PathPreviewTest, SameCellBuildsOnceAndAMatchRebuilds) {
  Build({"1 1 1"}, {"1 0 0"});
  Drag(1, 1);
  Hover(3, 1);
  UpdatePathPreview();
  TXParticleSystem* first = Trail();
  ASSERT_NE(first, nullptr);
  // The serial tells a new system from the old one even if it should be created at the same
  // address.
  const uint64_t serial = first->Serial();
  Hover(3, 1);
  UpdatePathPreview();
  EXPECT_EQ(Trail()->Serial(), serial);
  PathPreviewDirty = true;
  Hover(3, 1);
  UpdatePathPreview();
  ASSERT_NE(Trail(), nullptr);
  EXPECT_NE(Trail()->Serial(), serial);
  EXPECT_FALSE(PathPreviewDirty);
}

TEST_F(PathPreviewTest, DirtyFlagWithTheCursorOffTheBoardWaitsForACell) {
  Build({"1 1"}, {"1 0"});
  Drag(1, 1);
  PathPreviewDirty = true;
  // Valid cells run from 1 to 16, so (0, 0) and (17, 3) lie just outside and (40, -7) far outside.
  // The flag has to survive all of them.
  for (const TCoord2 off : {TCoord2{-1, -1}, TCoord2{0, 0}, TCoord2{17, 3}, TCoord2{40, -7}}) {
    Hover(off.x, off.y);
    UpdatePathPreview();
    EXPECT_EQ(Trail(), nullptr);
    EXPECT_TRUE(PathPreviewDirty);
  }
  Hover(2, 1);
  UpdatePathPreview();
  EXPECT_NE(Trail(), nullptr);
  EXPECT_FALSE(PathPreviewDirty);
}

TEST_F(PathPreviewTest, ReleaseAndTeardownLeaveNoTrail) {
  Build({"1 1"}, {"1 0"});
  Drag(1, 1);
  Hover(2, 1);
  UpdatePathPreview();
  ASSERT_EQ(ParticleManager.SystemCount(), 1);
  ClearPathPreview();
  EXPECT_EQ(ParticleManager.SystemCount(), 0);
  EXPECT_TRUE(PathEmitterPoints.empty());
  EXPECT_FALSE(ShowPathResult.PathWasFind);
  Hover(2, 1);
  UpdatePathPreview();
  // A fresh trail and a set flag give the teardown something to clear.
  PathPreviewDirty = true;
  TearDownPathPreview();
  EXPECT_EQ(ParticleManager.SystemCount(), 0);
  EXPECT_FALSE(PathPreviewDirty);
  EXPECT_EQ(PathPreviewCell, (TCoord2{-1, -1}));
}

}  // namespace
}  // namespace orvane::testing
