// Random play through the mouse's own entry points (press, drag, release over cells, then process steps
// until the walk and every fly-off have ended), checking the board after every step. ctest runs a
// short game; ORV_SOAK_MOVES=10000 runs the long one.
#include <cstdlib>
#include <set>

#include "board/board_input.h"
#include "board/destruction.h"
#include "board/level_outcome.h"
#include "board/path_search.h"
#include "board/turn_end.h"
#include "board/walkers.h"
#include "board_invariants.h"
#include "board_rows.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/scene_table.h"

namespace orvane::testing {
namespace {

class SoakTest : public BoardTest {
 public:
  void SetUp() override {
    BoardTest::SetUp();
    for (const char* name : {"Birds_1_anim_move.image", "Birds_2_anim_move.image", "Birds_4_anim_move.image",
                             "Birds_5_anim_move.image", "Birds_6_anim_move.image", "Birds_Crow_move.image"})
      AddPicture(name, 128, 128, 64);
    for (int32_t k = 1; k <= 6; ++k) {
      AddPicture("Birds_" + std::to_string(k) + "_anim_drag.image", 128, 128, 16);
      AddPicture("Birds_" + std::to_string(k) + "_bounded.image", 128, 128, 1);
      AddPicture("Birds_" + std::to_string(k) + "_anim_egg.image", 128, 128, 16);
      AddPicture("Birds_" + std::to_string(k) + "_anim_fly.image", 128, 128, 16);
    }
    AddPicture("Birds_Crow_drag.image", 128, 128, 16);
    AddPicture("Birds_Crow_egg.image", 128, 128, 16);
    ResetSceneTable();
    ResetInputRouting();
    ResetDestruction();
    ResetBoardInput();
    ResetBoardPieceQueries();
    ResetTurnEnd();
    ResetLevelOutcome();
    GameState = 0;
    RegisterBoardInput();
    DestructionHooks.EndTurn = [] {
      ++TurnEnds;
      EndTurn();
    };
    CreateDragedBird();
  }
  void TearDown() override {
    ResetBoardInput();
    ResetDestruction();
    ResetTurnEnd();
    ResetLevelOutcome();
    ResetSceneTable();
    ResetInputRouting();
    BoardTest::TearDown();
  }

  static inline int32_t TurnEnds = 0;

  static bool StartLevel(int32_t number) {
    char name[32];
    std::snprintf(name, sizeof name, "level_%02d.xml", number);
    const std::filesystem::path path = BoardFixture("x").parent_path() / ".." / ".." / ".." / "data" / "levels" / name;
    ClearBirds();
    ClearLevelSprites();
    ClearBoardGrids();
    KillMovedBirds();
    KillKilledBirds();
    SceneEngine->Purge();
    ResetLevelOutcome();
    if (!LoadLevelFromMemory(name, ReadBytes(path), LevelData)) return false;
    UseLocation(DefaultLocationXml(0, 6, "<MapElementCollideSize X=\"31\" Y=\"29\"/>"));
    BuildBoard();
    return true;
  }

  // Birds on the board and eggs laid for new ones (a hatching egg turns into a visible bird).
  static int32_t BirdsAndEggs() {
    int32_t n = 0;
    for (int32_t x = 1; x <= 16; ++x) {
      for (int32_t y = 1; y <= 16; ++y) {
        const TBirdSprite* bird = BirdSprites[x][y];
        if (bird == nullptr) continue;
        // In its last stage the shell fades over a bird that is already visible (and may fly off).
        const bool unhatched = bird->Egg() && bird->FEggSprite != nullptr && bird->FEggSprite->AnimStage() >= 1 &&
                               bird->FEggSprite->AnimStage() <= 4;
        n += bird->Visible() || unhatched ? 1 : 0;
      }
    }
    return n;
  }

  static void CheckBoard(const char* when) { CheckBoardWhole(when); }

  static std::set<const TKilledBirdSprite*> Flying;
  static bool Settled() {
    bool flying = false;
    for (int32_t i = 0; i < SceneEngine->Count(); ++i) {
      if (const auto* s = dynamic_cast<const TKilledBirdSprite*>(SceneEngine->Items(i)); s != nullptr) {
        Flying.insert(s);
        flying = flying || !s->isDead();
      }
    }
    return !flying && CountMovingBirds() == 0;
  }

  static void Step() {
    BoardInputStep();
    Tick(1);
  }

  static void PointAt(TCoord2 cell) {
    CursorX = LevelSprites[cell.x][cell.y]->Center().x;
    CursorY = LevelSprites[cell.x][cell.y]->Center().y;
  }
};
std::set<const TKilledBirdSprite*> SoakTest::Flying;

TEST_F(SoakTest, RandomPlayKeepsTheBoardWhole) {
  const char* env = std::getenv("ORV_SOAK_MOVES");
  const int32_t moves = env != nullptr ? std::max(1, std::atoi(env)) : 300;
  const std::array<int32_t, 5> levels{1, 2, 3, 5, 8};
  size_t level = 0;
  ASSERT_TRUE(StartLevel(levels[level]));
  int32_t played = 0;
  int32_t refused = 0;
  int32_t matched = 0;
  int32_t guard = 0;
  while (played < moves && guard++ < moves * 20) {
    std::vector<TCoord2> birds;
    std::vector<TCoord2> free;
    for (int32_t x = 1; x <= 16; ++x) {
      for (int32_t y = 1; y <= 16; ++y) {
        const TBirdSprite* bird = BirdSprites[x][y];
        if (bird == nullptr) continue;
        if (bird->Visible() && !bird->Bounded()) birds.push_back({x, y});
        if (!bird->Visible() && !bird->Egg() && LevelSprites[x][y]->Visible()) free.push_back({x, y});
      }
    }
    if (birds.empty() || free.empty() || LevelDecided()) {
      level = (level + 1) % levels.size();
      ASSERT_TRUE(StartLevel(levels[level]));
      continue;
    }
    const TCoord2 from = birds[static_cast<size_t>(Random(static_cast<int32_t>(birds.size())))];
    const TCoord2 to = free[static_cast<size_t>(Random(static_cast<int32_t>(free.size())))];
    const int32_t before = BirdsAndEggs();
    const int32_t turnsBefore = TurnEnds;
    const int32_t scoreBefore = Player.LevelScore;
    Flying.clear();

    PointAt(from);
    FormMouseDown(platform::TMouseButton::Left);
    Step();
    ASSERT_TRUE(IsBirdDragged());
    PointAt(to);
    Step();
    Step();
    // A hatching egg may have completed a group holding the dragged bird, or stepped into the way.
    TAlgPathResult path;
    if (IsBirdDragged()) FindPath(from, to, path);
    FormMouseUp(platform::TMouseButton::Left);
    ASSERT_FALSE(IsBirdDragged());
    ASSERT_EQ(CountMovingBirds(), path.PathWasFind ? 1 : 0);
    refused += path.PathWasFind ? 0 : 1;
    int32_t ticks = 0;
    while (!Settled() && ticks++ < 3000) {
      const bool walking = CountMovingBirds() > 0;
      Step();
      ASSERT_NO_FATAL_FAILURE(CheckBoard("step"));
      // A hatching egg may resolve a group while the walker is on its way.
      (void)Settled();
      if (walking && CountMovingBirds() > 0) {
        ASSERT_EQ(BirdsAndEggs() + 1 + static_cast<int32_t>(Flying.size()), before);
      }
    }
    ASSERT_LT(ticks, 3000) << "the move never settled";
    if (TurnEnds == turnsBefore) {
      // Without a turn end every bird or egg is still on the board, or the bird has flown off.
      ASSERT_EQ(BirdsAndEggs() + static_cast<int32_t>(Flying.size()), before);
      matched += Flying.empty() ? 0 : 1;
      ASSERT_GE(Player.LevelScore, scoreBefore);
    }
    SceneEngine->Purge();
    ++played;
  }
  EXPECT_EQ(played, moves);
  EXPECT_GT(refused, 0);
  RecordProperty("matches", matched);
}

}  // namespace
}  // namespace orvane::testing
