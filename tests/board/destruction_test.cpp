/*
 * Drives the board's destruction code on tiny boards and checks the score, the combo counters, the
 * turn ends and the cells left behind. A test lays out its board from row strings, may add a bird
 * with Place, and then either resolves matches or destroys chosen groups or cells directly.
 * Results are read back from the global Player, the bird sprites, the fly-off sprites in the scene
 * and the hooks. Since that state is global, SetUp and TearDown reset the destruction and input
 * modules around each test.
 */
#include "board/destruction.h"

#include "board/board_input.h"
#include "board/walkers.h"
#include "board_rows.h"
#include "shell/input_routing.h"

namespace orvane::testing {
namespace {

class DestructionTest : public BoardRowsTest {
 public:
  void SetUp() override {
    BoardRowsTest::SetUp();
    ResetDestruction();
    ResetBoardInput();
    // The counter is static so that the captureless hook below can reach it, which also means it
    // outlives a test and must be zeroed here.
    TurnEnds = 0;
    DestructionHooks.EndTurn = [] { ++TurnEnds; };
  }
  void TearDown() override {
    ResetDestruction();
    ResetBoardInput();
    BoardRowsTest::TearDown();
  }
  // Puts a bird of `kind` on an empty cell as an arrival would leave it.
  static void Place(TCoord2 cell, int32_t kind) {
    // The cell must already have a bird sprite, as the pointer is used unchecked. Nothing is
    // resolved here; the caller does that next.
    TBirdSprite* bird = Bird(cell.x, cell.y);
    bird->WriteKind(kind);
    bird->FBounded = false;
    bird->SetVisible(true);
  }
  static std::vector<TKilledBirdSprite*> FlyingBirds() {
    std::vector<TKilledBirdSprite*> out;
    for (int32_t i = 0; i < SceneEngine->Count(); ++i) {
      // Dead sprites can still be in the engine's list, so they are filtered out.
      if (auto* s = dynamic_cast<TKilledBirdSprite*>(SceneEngine->Items(i)); s != nullptr && !s->isDead()) out.push_back(s);
    }
    return out;
  }
  static inline int TurnEnds = 0;
};

TEST_F(DestructionTest, ColourChainAndComboOverMoves) {
  // The empty rows keep the pairs apart, so each placed bird completes just one group of three.
  Board({"11.", "...", "22.", "...", "11.", "..."});
  Place({3, 1}, 1);
  ResolveMatchesAfterWalk();
  EXPECT_EQ(Player.LevelBirdsCombos.Color, 1);
  EXPECT_EQ(Player.LevelBirdsCombos.Count, 1);
  EXPECT_EQ(Player.LevelBirdsAnyCombo, 1);
  Place({3, 5}, 1);
  ResolveMatchesAfterWalk();
  EXPECT_EQ(Player.LevelBirdsCombos.Count, 2);  // red after red
  Place({3, 3}, 2);
  ResolveMatchesAfterWalk();
  EXPECT_EQ(Player.LevelBirdsCombos.Color, 2);  // blue restarts the chain
  EXPECT_EQ(Player.LevelBirdsCombos.Count, 1);
  EXPECT_EQ(Player.LevelBirdsAnyCombo, 3);
  EXPECT_EQ(Player.MaxCombo, 3);
  // Three matches of three birds at 15 each: 9 x 15 = 135.
  EXPECT_EQ(Player.LevelScore, 135);
  EXPECT_EQ(TurnEnds, 0);
  // A move without a match ends the turn and counts nothing.
  Place({3, 6}, 3);
  ResolveMatchesAfterWalk();
  EXPECT_EQ(TurnEnds, 1);
  EXPECT_EQ(Player.LevelBirdsAnyCombo, 3);
}

TEST_F(DestructionTest, CascadeOfFreedBirdsCountsNoCombo) {
  Board({"AAA"});
  // A chain already at 4 shows that the values checked below come from a restart and not from a
  // fresh player.
  Player.LevelBirdsCombos = TPlayerCombo{1, 4};
  ResolveMatchesAfterWalk();
  // Freed (3 x 30) by the move, then destroyed (3 x 15) by the cascade.
  EXPECT_EQ(Player.LevelScore, 135);
  // The move and its cascade together count once.
  EXPECT_EQ(Player.LevelBirdsAnyCombo, 1);
  // No bird flew off in the move itself: the chain restarts without a colour.
  EXPECT_EQ(Player.LevelBirdsCombos.Color, -1);
  EXPECT_EQ(Player.LevelBirdsCombos.Count, 1);
  for (int32_t x = 1; x <= 3; ++x) EXPECT_FALSE(IsBirdAt(x, 1));
  EXPECT_EQ(FlyingBirds().size(), 3u);
  EXPECT_TRUE(PathPreviewDirty);
}

TEST_F(DestructionTest, HatchResolvesAsACascade) {
  Board({"222"});
  ResolveMatchesAfterHatch();
  // Three birds at 15 each; the combo counters stay untouched because no move was made.
  EXPECT_EQ(Player.LevelScore, 45);
  EXPECT_EQ(Player.LevelBirdsAnyCombo, 0);
  EXPECT_EQ(Player.LevelBirdsCombos.Count, 0);
  EXPECT_EQ(TurnEnds, 0);
}

TEST_F(DestructionTest, GroupFansOutOverTheWidthAboveTheScreen) {
  Board({"3333"});
  TMatchResult found;
  FindMatches(found);
  ASSERT_EQ(found.BirdsGroups.size(), 1u);
  DestroyMatchedGroups(found.BirdsGroups, 0, true);
  const std::vector<TKilledBirdSprite*> flying = FlyingBirds();
  ASSERT_EQ(flying.size(), 4u);
  for (size_t j = 0; j < flying.size(); ++j) {
    EXPECT_EQ(flying[j]->pX, static_cast<int32_t>(j) + 1);
    // Each of the four birds gets its own 500-wide strip of the 2000 units: the third, j = 2, aims
    // at an x from 1000 up to but not including 1500.
    EXPECT_GE(flying[j]->FTarget.x, 500.0f * static_cast<float>(j));
    EXPECT_LT(flying[j]->FTarget.x, 500.0f * static_cast<float>(j + 1));
    EXPECT_EQ(flying[j]->FTarget.y, -200.0f);
    EXPECT_EQ(flying[j]->Z(), 5000);
  }
}

TEST_F(DestructionTest, MemberInTwoGroupsScoresOnce) {
  Board({"11x", "..x", "..y"});
  TMatchResult found;
  FindMatches(found);
  ASSERT_EQ(found.BirdsGroups.size(), 2u);
  // The second copy names the same cells again, so it must add nothing to the 30 points.
  TBirdsGroups twice{found.BirdsGroups[0], found.BirdsGroups[0]};
  DestroyMatchedGroups(twice, 0, true);
  EXPECT_EQ(Player.LevelScore, 30);
}

TEST_F(DestructionTest, GroupHoldingTheDraggedBirdEndsTheDrag) {
  AddPicture("Birds_1_anim_drag.image", 128, 128, 16);
  Board({"11.", "..1"});
  CreateDragedBird();
  // The drag is set up by hand, without mouse events, on a bird that the placed one will join to
  // the match.
  DragedBird->AsssignBird(*Bird(3, 2));
  DragedBird->SetVisible(true);
  Bird(3, 2)->SetEffect(beAdd);
  MouseReleased = true;
  Place({3, 1}, 1);
  ResolveMatchesAfterWalk();
  EXPECT_FALSE(IsBirdDragged());
  EXPECT_FALSE(DragedBird->Visible());
  EXPECT_FALSE(MouseReleased);
  EXPECT_FALSE(IsBirdAt(3, 2));
  // Four birds at 15: the row of three and the dragged one below its end.
  EXPECT_EQ(Player.LevelScore, 60);
  MouseReleased = false;
}

TEST_F(DestructionTest, DestroyCellContent) {
  Board({"1B.", "..."});
  int hits = 0;
  static int* hitCount = nullptr;
  // The hook captures nothing, so it reaches the local counter through a static pointer, aimed
  // anew on each run.
  hitCount = &hits;
  DestructionHooks.HitCell = [](TCoord2) { ++*hitCount; };
  DestroyCellContent({1, 1});
  EXPECT_EQ(Player.LevelScore, 15);
  EXPECT_FALSE(IsBirdAt(1, 1));
  // A bound bird: freed (30), then it flies (15).
  DestroyCellContent({2, 1});
  // 15 from the first bird, plus 30 and 15 from this one.
  EXPECT_EQ(Player.LevelScore, 60);
  EXPECT_FALSE(IsBirdAt(2, 1));
  EXPECT_EQ(hits, 0);
  // An empty cell passes the hit on to a bonus there.
  DestroyCellContent({3, 1});
  EXPECT_EQ(hits, 1);
  // An egg that has not started hatching is cleared, so nothing hatches under the new piece.
  TBirdSprite* egg = Bird(1, 2);
  egg->FEgg = true;
  egg->FEggSprite->SetVisible(true);
  // A stage other than 0 makes the reset visible.
  egg->FEggSprite->FAnimStage = 1;
  DestroyCellContent({1, 2});
  EXPECT_FALSE(egg->Egg());
  EXPECT_FALSE(egg->FEggSprite->Visible());
  EXPECT_EQ(egg->FEggSprite->AnimStage(), 0);
}

}  // namespace
}  // namespace orvane::testing
