#include "board/board_input.h"

#include "board/board_hooks.h"
#include "board/destruction.h"
#include "board/tutorial.h"
#include "board/walkers.h"
#include "board_rows.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/scene_table.h"

namespace orvane::testing {
namespace {

class BoardInputTest : public BoardRowsTest {
 public:
  void SetUp() override {
    BoardRowsTest::SetUp();
    // Drag pictures exist for kinds 1 to 3 and the crow, so a new test that picks up kinds 4 to 6
    // must add its own.
    for (int32_t k = 1; k <= 3; ++k) AddPicture("Birds_" + std::to_string(k) + "_anim_drag.image", 128, 128, 16);
    AddPicture("Birds_Crow_drag.image", 128, 128, 16);
    ResetSceneTable();
    ResetInputRouting();
    ResetBoardInput();
    ResetDestruction();
    GameState = 0;
    RegisterBoardInput();
    CreateDragedBird();
  }
  void TearDown() override {
    // The board modules are reset while the scene engine still exists; the base TearDown frees it
    // last.
    ResetBoardInput();
    ResetDestruction();
    ResetSceneTable();
    ResetInputRouting();
    BoardRowsTest::TearDown();
  }
  void Board(const std::vector<std::string>& rows) {
    // 31 x 29 is half the 62 x 58 cell spacing, so neighbouring hit boxes meet without overlapping
    // and a cell's centre lies in one box.
    BoardRowsTest::Board(rows, "<MapElementCollideSize X=\"31\" Y=\"29\"/>");
  }
  // The cell must exist: a '#' or a position outside the rows has no sprite to take a centre from.
  static void PointAt(TCoord2 cell) {
    CursorX = Cell(cell.x, cell.y)->Center().x;
    CursorY = Cell(cell.x, cell.y)->Center().y;
  }
  // The mouse as the routing delivers it: the press reaches the board on the next process step.
  static void Press(TCoord2 cell) {
    PointAt(cell);
    FormMouseDown(platform::TMouseButton::Left);
    BoardInputStep();
  }
  // The step runs before the mouse-up so that HoveredCell is already the target when the drop is
  // handled. The drop needs no step of its own.
  static void Release(TCoord2 cell) {
    PointAt(cell);
    BoardInputStep();
    FormMouseUp(platform::TMouseButton::Left);
  }
};

TEST_F(BoardInputTest, PickDragAndDropStartsTheWalk) {
  Board({"2..", "..."});
  Press({1, 1});
  EXPECT_EQ(HoveredCell, (TCoord2{1, 1}));
  ASSERT_TRUE(IsBirdDragged());
  EXPECT_TRUE(DragedBird->Visible());
  EXPECT_EQ(DragedBird->FKind, 2);
  EXPECT_EQ(DragedBird->ImageName(), "Birds_2_anim_drag.image");
  EXPECT_EQ(Bird(1, 1)->Effect(), beAdd);  // the ghost left behind
  EXPECT_TRUE(Bird(1, 1)->Visible());
  EXPECT_TRUE(PressHandled);
  Release({3, 2});
  EXPECT_FALSE(IsBirdDragged());
  EXPECT_FALSE(DragedBird->Visible());
  EXPECT_EQ(CountMovingBirds(), 1);
  // A separate walker now carries the bird, so the cell's sprite is hidden. Its effect is restored
  // too, or the next bird shown here would look like a ghost.
  EXPECT_FALSE(Bird(1, 1)->Visible());
  EXPECT_EQ(Bird(1, 1)->Effect(), beNormal);
  EXPECT_EQ(Player.LevelMoves, 1);
}

TEST_F(BoardInputTest, RefusedDropsGiveTheBirdBack) {
  struct TCase {
    const char* name;
    std::vector<std::string> rows;
    TCoord2 target;
  };
  // In "no path" the crows at (2,1) and (1,2) shut in the bird at (1,1). The target (3,2) is
  // empty, and so is the diagonal cell (2,2), so the case also shows that a diagonal step opens no
  // way.
  const std::vector<TCase> cases = {
      {"onto another bird", {"2.3"}, {3, 1}},
      {"onto a bonus", {"2.x"}, {3, 1}},
      {"no path", {"2c.", "c.."}, {3, 2}},
      {"onto its own cell", {"2.."}, {1, 1}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    Board(c.rows);
    Press({1, 1});
    ASSERT_TRUE(IsBirdDragged());
    Release(c.target);
    EXPECT_FALSE(IsBirdDragged());
    EXPECT_EQ(CountMovingBirds(), 0);
    EXPECT_TRUE(Bird(1, 1)->Visible());
    EXPECT_EQ(Bird(1, 1)->Effect(), beNormal);
  }
  // The cell a walker is heading for is taken, though it is still empty.
  Board({"2..", "...", "3.."});
  Press({1, 1});
  Release({3, 1});
  ASSERT_EQ(CountMovingBirds(), 1);
  // No tick has run, so the first walker is still on its way to (3,1). The count staying at 1
  // means the second drop was refused.
  Press({1, 3});
  Release({3, 1});
  EXPECT_EQ(CountMovingBirds(), 1);
  EXPECT_TRUE(Bird(1, 3)->Visible());
  // Letting go outside the board cancels as well.
  Press({1, 3});
  ASSERT_TRUE(IsBirdDragged());
  CursorX = -5000.0;
  CursorY = -5000.0;
  BoardInputStep();
  // Checked before the release because a stale {1, 3} would also cancel, as a drop onto the bird's
  // own cell, and hide the difference.
  EXPECT_EQ(HoveredCell, (TCoord2{-1, -1}));
  FormMouseUp(platform::TMouseButton::Left);
  EXPECT_FALSE(IsBirdDragged());
  EXPECT_EQ(Bird(1, 3)->Effect(), beNormal);
}

// In a drop step the tutorial moves on only when the walk starts; a drop that the board refuses on the
// marked cell sends it back to its pick step, as a drop anywhere else does, instead of leaving it waiting
// for an arrival with the board locked.
TEST_F(BoardInputTest, TheTutorialHearsOfADropWithTheBoardsAnswer) {
  AddPicture("tutorial_Arrow_3.image", 96, 96, 16);
  struct TCase {
    const char* name;
    std::vector<std::string> rows;
    TCoord2 target;
    int32_t walks;
    int32_t stepAfter;
  };
  // Tutorial 0, step 2: the drop on (6, 3); step 1 is its pick, step 3 waits for the arrival.
  const std::vector<TCase> cases = {
      {"taken on the marked cell", {"2.....", "......", ".....3"}, {6, 3}, 0, 1},
      {"no path to the marked cell", {"2.....", ".....#", "....#."}, {6, 3}, 0, 1},
      {"somewhere else", {"2.....", "......", "......"}, {5, 3}, 0, 1},
      {"on the marked cell", {"2.....", "......", "......"}, {6, 3}, 1, 3},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    Board(c.rows);
    ResetTutorial();
    RegisterTutorial();
    TutorialScene(msg_Create, 0);
    ClearTutorialSprites();
    BuildTutorialStep(0, 2);
    Press({1, 1});
    ASSERT_TRUE(IsBirdDragged());
    Release(c.target);
    EXPECT_EQ(CountMovingBirds(), c.walks);
    EXPECT_TRUE(TutorialActive);
    EXPECT_EQ(TutorialStep, c.stepAfter);
    ClearTutorialSprites();
  }
  ResetTutorial();
  ResetBoardHooks();
}

TEST_F(BoardInputTest, WhatAPressPicksUp) {
  Board({"A2c", "..."});
  Press({1, 1});
  EXPECT_FALSE(IsBirdDragged());  // bound
  // The press is used up even though a bound bird can't be lifted, which is why the move below
  // picks up nothing.
  EXPECT_TRUE(PressHandled);
  // Held on and moved over a free bird: still one pick-up per press.
  PointAt({2, 1});
  BoardInputStep();
  EXPECT_FALSE(IsBirdDragged());
  FormMouseUp(platform::TMouseButton::Left);
  Press({3, 1});
  ASSERT_TRUE(IsBirdDragged());
  EXPECT_EQ(DragedBird->ImageName(), "Birds_Crow_drag.image");
  // A dragged crow may not stop on an open gate; an ordinary bird may.
  BoardPieceQueries.IsGateAt = [](int32_t x, int32_t y) { return x == 3 && y == 2; };
  EXPECT_FALSE(CanPassGate(3, 2));
  EXPECT_TRUE(CanPassGate(2, 2));
  // The cursor is still on the crow's own cell, so this release gives it back without a walk and
  // frees the drag for the next press.
  FormMouseUp(platform::TMouseButton::Left);
  Press({2, 1});
  EXPECT_TRUE(CanPassGate(3, 2));
  FormMouseUp(platform::TMouseButton::Left);
}

TEST_F(BoardInputTest, CellUnderCursorIsTheNearestCentre) {
  // Boxes of half-size 40 x 40 overlap between cells 62 x 58 apart.
  BoardRowsTest::Board({"...", "..."}, "<MapElementCollideSize X=\"40\" Y=\"40\"/>");
  const TPoint2 a = Cell(1, 1)->Center();
  const TPoint2 b = Cell(2, 1)->Center();
  // 0.4 of 62 is 24.8 from the first centre and 37.2 from the second. Both are under 40, so both
  // boxes contain the cursor and the distance decides; 0.6 swaps the two.
  CursorX = a.x + (b.x - a.x) * 0.4;
  CursorY = a.y;
  EXPECT_EQ(GetCellUnderCursor(), (TCoord2{1, 1}));
  CursorX = a.x + (b.x - a.x) * 0.6;
  EXPECT_EQ(GetCellUnderCursor(), (TCoord2{2, 1}));
  CursorX = a.x - 40.0;  // on the box's edge: strictly inside only
  EXPECT_EQ(GetCellUnderCursor(), (TCoord2{-1, -1}));
}

TEST_F(BoardInputTest, LowerEdgeLagsBehindTheCursor) {
  Board({"1.."});
  DragedBird->pDelta = TPoint2{100.0f, 100.0f};
  DragedBird->FTimeCounter = 0.0;
  DragedBird->RecalculateCoordinates(105.0f, 100.0f);  // within 10: snaps
  EXPECT_FLOAT_EQ(DragedBird->pDelta.x, 105.0f);
  DragedBird->RecalculateCoordinates(200.0f, 150.0f);  // 4 per call, but never beyond the limits
  // A step of 4 would give 109, but the lower edge may trail by 35 across and 22 down at the most:
  // 200 - 35 = 165 and 150 - 22 = 128.
  EXPECT_FLOAT_EQ(DragedBird->pDelta.x, 165.0f);
  EXPECT_FLOAT_EQ(DragedBird->pDelta.y, 128.0f);
  EXPECT_FLOAT_EQ(DragedBird->X1(), 200.0f);
  EXPECT_FLOAT_EQ(DragedBird->X2(), 200.0f + 128.0f);
  EXPECT_FLOAT_EQ(DragedBird->X4(), 165.0f);
  EXPECT_FLOAT_EQ(DragedBird->Y4(), 128.0f + 128.0f);
}

}  // namespace
}  // namespace orvane::testing
