// Whole levels played to their end by random moves through the mouse's entry points: press on a bird,
// a key or a bonus, drag, release over a cell, then run the level's own process step until walkers,
// keys, cats and fly-offs have settled. Each level starts through the level flow, so cats, keys,
// nestlings and the boss are there as in the game. The board is checked after every step, and a level
// must end (won or lost) without stalling; one that is still open at the move cap counts as such but
// has kept its board whole all along.
// ctest plays a few levels; ORV_LEVEL_SOAK_RUNS=200 plays many more.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "board/board_effects.h"
#include "board/board_input.h"
#include "board/bonus_pieces.h"
#include "board/boss_cat.h"
#include "board/cat_actions.h"
#include "board/cats.h"
#include "board/destruction.h"
#include "board/level_flow.h"
#include "board/level_outcome.h"
#include "board/level_panels.h"
#include "board/nestlings.h"
#include "board/path_preview.h"
#include "board/turn_end.h"
#include "board/tutorial.h"
#include "board/walkers.h"
#include "board_test_support.h"
#include "engine/particles/particle_manager.h"
#include "engine/particles/particle_system.h"
#include "platform/archive.h"
#include "screens/result_panel.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/main_form.h"
#include "shell/options.h"
#include "shell/resource_loading.h"
#include "shell/scene_table.h"
#include "shell/scene_transitions.h"

namespace orvane::testing {
namespace {

std::filesystem::path SourceData(const char* folder) {
  return BoardFixture("x").parent_path() / ".." / ".." / ".." / "data" / folder;
}

// Every .xml file of a source data folder as one stored archive.
std::optional<platform::TArchive> FolderArchive(const char* folder, const char* name) {
  platform::TArchiveWriter writer;
  for (const auto& entry : std::filesystem::directory_iterator(SourceData(folder))) {
    if (entry.path().extension() != ".xml") continue;
    if (!writer.AddFile(entry.path().filename().string(), ReadBytes(entry.path()), platform::TArchiveEncoding::Stored,
                        nullptr)) {
      return std::nullopt;
    }
  }
  return platform::TArchive::OpenMemory(writer.Bytes(), name, nullptr);
}

class LevelSoakTest : public BoardTest {
 public:
  void SetUp() override {
    BoardTest::SetUp();
    for (int32_t k = 1; k <= 6; ++k) {
      const std::string c = std::to_string(k);
      AddPicture("Birds_" + c + "_anim_move.image", 128, 128, 64);
      AddPicture("Birds_" + c + "_anim_drag.image", 128, 128, 16);
      AddPicture("Birds_" + c + "_bounded.image", 128, 128, 1);
      AddPicture("Birds_" + c + "_anim_egg.image", 128, 128, 16);
      AddPicture("Birds_" + c + "_anim_fly.image", 128, 128, 16);
    }
    AddPicture("Birds_Crow_move.image", 128, 128, 64);
    AddPicture("Birds_Crow_drag.image", 128, 128, 16);
    AddPicture("Birds_Crow_egg.image", 128, 128, 16);
    AddPicture("Nestling_1_anim_caged.image", 130, 130, 16);
    for (int32_t i = 1; i <= 3; ++i) {
      AddPicture("Nestling_1_chain_" + std::to_string(i) + ".image", 130, 130, 1);
      AddPicture("Nestling_1_chain_" + std::to_string(i) + "_open.image", 130, 130, 16);
    }
    AddPicture("Nestling_1_anim_open.image", 130, 130, 16);
    AddPicture("Nestling_1_fly.image", 130, 130, 16);
    AddPicture("Cage_1_opened.image", 130, 130, 1);
    AddPicture("Key_1_idle.image", 130, 130, 1);
    for (const char* name : {"msg_panel_7.image", "blackpixel.image", "Popap_panel.image", "Panel_Centre.image",
                             "Panel_Score.image", "Result_Egg_Gold.image", "Result_Egg_White.image"}) {
      AddPicture(name, 64, 64, 1);
    }
    ResetModules();
    GameOptions.ShowTutorial = false;
    SetFlowSoundRoutine([](TKM_Message, int32_t, bool) {});
    SetPieceSoundRoutine([](TKM_Message, int32_t, bool, float) {});
    SetBonusSoundRoutine([](TKM_Message, int32_t, bool, float) {});

    auto locations = FolderArchive("locations", "tData_Locations.dan");
    auto levels = FolderArchive("levels", "tData_Levels.dan");
    ASSERT_TRUE(locations && levels);
    Archives.Locations = std::move(*locations);
    Archives.Levels = std::move(*levels);
    ASSERT_TRUE(LoadLevelsListFromMemory(ReadBytes(SourceData("levels") / "Levels.xml"), LevelsList, nullptr));
    ValidateLevelsList(LevelsList, Archives.Levels);
    Player.Levels.assign(LevelsList.size(), TPlayerSavedLevel{});
    // Every picture pack counts as loaded, so a start builds the level at once.
    for (bool& loaded : LocationLoaded) loaded = true;

    // The board's part of the scene registry, in its order.
    RegisterBoardInput();
    RegisterBoardEffects();
    RegisterTurnEnd();
    RegisterLevelFlow();
    RegisterCats();
    RegisterBonuses();
    RegisterNestlingsAndBoss();
    RegisterTutorial();
    LevelFlowHooks.AfterMove = [] { UpdatePathPreview(); };
    // The drag sprites that the start-up load makes once.
    CreateDragedBird();
    CreateDragedKey();
    CreateDragedBonus();
    ASSERT_TRUE(SceneTable.Process[0]);
  }
  void TearDown() override {
    LeaveLevel();
    Archives = TGameArchives{};
    ResetModules();
    BoardTest::TearDown();
  }

  static void ResetModules() {
    ResetLevelFlow();
    ResetLevelPanels();
    ResetResultPanel();
    ResetSceneTable();
    ResetSceneTransitions();
    ResetLoadingHooks();
    ResetGameState();
    ResetInputRouting();
    ResetParticleManager();
    ResetResourceFlags();
    ResetDestruction();
    ResetBoardInput();
    ResetBoardPieceQueries();
    ResetTurnEnd();
    ResetNestlings();
    ResetBonuses();
    ResetBossCat();
    ResetCats();
    ResetTutorial();
    ResetLevelOutcome();
  }

  // What the scene change at black does before the next level.
  static void LeaveLevel() {
    ResultMessageScene(msg_Destroy, false);
    GameInterfaceScene(msg_Destroy);
    FreeLocation();
    ClearLevel();
    SceneEngine->Purge();
    InputBlocked = false;
  }

  // One sprite per existing cell and layer, none elsewhere; a visible bird is a free kind, never on a
  // wall, a key, a caged nestling or the boss.
  static void CheckBoard(const char* when) {
    std::set<const void*> seen;
    for (int32_t x = 0; x < LevelGridSize; ++x) {
      for (int32_t y = 0; y < LevelGridSize; ++y) {
        const TLevelSprite* cell = LevelSprites[x][y];
        const TBirdSprite* bird = BirdSprites[x][y];
        const bool exists = InPlayArea(x, y) && IsExistingCellCode(LevelData.Map[x][y]);
        ASSERT_EQ(cell != nullptr, exists) << when << " cell " << x << "," << y;
        ASSERT_EQ(bird != nullptr, exists) << when << " bird " << x << "," << y;
        if (!exists) continue;
        ASSERT_FALSE(bird->isDead()) << when;
        ASSERT_TRUE(seen.insert(bird).second) << when << " bird sprite shared at " << x << "," << y;
        ASSERT_TRUE(seen.insert(cell).second) << when;
        if (!bird->Visible()) continue;
        ASSERT_TRUE(IsFreeBirdCode(bird->Kind())) << when << " kind " << bird->Kind() << " at " << x << "," << y;
        ASSERT_EQ(GetWallStrength(x, y), 0) << when << " bird on a wall at " << x << "," << y;
        ASSERT_FALSE(IsKeyAt(x, y)) << when << " bird on a key at " << x << "," << y;
        ASSERT_FALSE(IsNestlingAt(x, y)) << when << " bird on a caged nestling at " << x << "," << y;
        ASSERT_FALSE(IsBossCell(x, y)) << when << " bird on the boss at " << x << "," << y;
      }
    }
  }

  static bool Settled() {
    for (int32_t i = 0; i < SceneEngine->Count(); ++i) {
      const TSprite* s = SceneEngine->Items(i);
      if (dynamic_cast<const TKilledBirdSprite*>(s) != nullptr && !s->isDead()) return false;
    }
    return CountMovingBirds() == 0 && CountMovingKeys() == 0 && CountFlyingNestlings() == 0 &&
           CountMovingBonuses() == 0 && CountMovingCats() == 0;
  }

  static void Step() {
    SceneTable.Process[0]();
    SceneEngine->Purge();
  }

  static void PointAt(TCoord2 cell) {
    CursorX = LevelSprites[cell.x][cell.y]->Center().x;
    CursorY = LevelSprites[cell.x][cell.y]->Center().y;
  }

  static TCoord2 Pick(const std::vector<TCoord2>& cells) {
    return cells[static_cast<size_t>(Random(static_cast<int32_t>(cells.size())))];
  }

  struct TLevelRun {
    int32_t Moves = 0;
    int32_t Refused = 0;
    int32_t Ticks = 0;
    TLevelOutcome Outcome = lo_Open;
  };

  // What the player may take up and where it may go, read from the board before a move.
  struct TChoices {
    std::vector<TCoord2> Birds, Keys, Bonuses, Hamburgers, Free, Cages;
  };
  static TChoices ReadChoices() {
    TChoices c;
    for (int32_t x = 1; x <= 16; ++x) {
      for (int32_t y = 1; y <= 16; ++y) {
        const TBirdSprite* bird = BirdSprites[x][y];
        if (bird == nullptr || !LevelSprites[x][y]->Visible()) continue;
        if (bird->Visible() && !bird->Bounded()) c.Birds.push_back({x, y});
        if (IsKeyAt(x, y)) c.Keys.push_back({x, y});
        if (IsNestlingAt(x, y)) c.Cages.push_back({x, y});
        if (IsBonusAt(x, y)) {
          const TBonusSprite* bonus = BonusSpriteAt(x, y);
          (bonus != nullptr && BonusCodeType(bonus->FKind) == 2 ? c.Hamburgers : c.Bonuses).push_back({x, y});
        }
        if (IsCellFreeForDrop(x, y)) c.Free.push_back({x, y});
      }
    }
    return c;
  }

  // The task popup drops in at the start and keeps the board from the mouse until a click closes it.
  static void CloseTaskPopup() {
    bool seen = false;
    for (int32_t i = 0; i < 2000; ++i) {
      Step();
      const bool open = IsPopupOpen();
      if (seen && !open) return;
      if (!open && i > 200) return;
      seen = seen || open;
      if (open && i % 20 == 19) {
        FormMouseDown(platform::TMouseButton::Left);
        FormClick();
        Step();
        FormMouseUp(platform::TMouseButton::Left);
      }
    }
    FAIL() << "the task popup never closed";
  }

  // Plays the level to its end or to the move cap; a failed check stops the test.
  static void PlayLevel(int32_t index, int32_t moveLimit, TLevelRun& run) {
    LeaveLevel();
    ASSERT_TRUE(StartLevel(index)) << "level index " << index;
    ASSERT_EQ(GameState, 0);
    ASSERT_TRUE(IsLevelBuilt());
    ASSERT_NO_FATAL_FAILURE(CloseTaskPopup());
    ASSERT_NO_FATAL_FAILURE(CheckBoard("start"));
    while (!LevelDecided() && run.Moves < moveLimit) {
      const TChoices c = ReadChoices();
      // A board on which nothing can move must have been decided by the turn end.
      ASSERT_FALSE((c.Birds.empty() && c.Keys.empty() && c.Bonuses.empty() && c.Hamburgers.empty()) ||
                   c.Free.empty())
          << "level " << index + 1 << " stalled after " << run.Moves << " moves";
      // Keys go to cages and hamburgers to the boss most of the time, so that levels are won as well
      // as lost; the rest of the moves are a random player's.
      TCoord2 from{}, to{};
      bool birdMove = false;
      if (!c.Hamburgers.empty() && BossCatSprite != nullptr && Random(3) != 0) {
        from = Pick(c.Hamburgers);
        to = TCoord2{BossCatSprite->pX, BossCatSprite->pY};
      } else if (!c.Keys.empty() && (c.Birds.empty() || Random(3) != 0)) {
        from = Pick(c.Keys);
        to = !c.Cages.empty() && Random(4) != 0 ? Pick(c.Cages) : Pick(c.Free);
      } else if (!c.Bonuses.empty() && (c.Birds.empty() || Random(6) == 0)) {
        from = Pick(c.Bonuses);
        to = Pick(c.Free);
      } else if (!c.Birds.empty()) {
        from = Pick(c.Birds);
        to = Pick(c.Free);
        birdMove = true;
      } else {
        from = Pick(c.Hamburgers);
        to = Pick(c.Free);
      }

      PointAt(from);
      FormMouseDown(platform::TMouseButton::Left);
      Step();
      // A press may be refused (a key about to be taken by a walk, a bird caught mid-hatch); the release
      // then only cancels.
      const bool taken = birdMove ? IsBirdDragged() : (IsKeyDragged() || IsBonusDragged());
      run.Refused += taken ? 0 : 1;
      PointAt(to);
      Step();
      Step();
      FormMouseUp(platform::TMouseButton::Left);
      Step();
      ASSERT_FALSE(IsBirdDragged());
      ASSERT_FALSE(IsKeyDragged());
      ASSERT_FALSE(IsBonusDragged());
      int32_t ticks = 0;
      while (!Settled() && ticks++ < 3000) {
        Step();
        ASSERT_NO_FATAL_FAILURE(CheckBoard("step"));
      }
      ASSERT_LT(ticks, 3000) << "level " << index + 1 << ": the move never settled";
      run.Ticks += ticks;
      ++run.Moves;
    }
    run.Outcome = LevelOutcome;
    // Decided means decided once: further steps change nothing.
    for (int32_t i = 0; i < 30; ++i) Step();
    ASSERT_EQ(LevelOutcome, run.Outcome);
    ASSERT_NO_FATAL_FAILURE(CheckBoard("end"));
  }
};

// The short run plays levels that end within a few dozen moves under the sanitizers (a level with cats
// costs about a third of a second per move there); ORV_LEVEL_SOAK_RUNS=n plays the first n levels of the
// list in order, wrapping round.
constexpr std::array<int32_t, 3> kQuickLevels{0, 2, 3};

TEST_F(LevelSoakTest, RandomPlayEndsEveryLevelWithTheBoardWhole) {
  const char* env = std::getenv("ORV_LEVEL_SOAK_RUNS");
  const int32_t levelCount = static_cast<int32_t>(LevelsList.size());
  ASSERT_GT(levelCount, kQuickLevels.back());
  const int32_t runs = env != nullptr ? std::max(1, std::atoi(env)) : static_cast<int32_t>(kQuickLevels.size());
  int32_t won = 0, lost = 0, open = 0, moves = 0;
  for (int32_t i = 0; i < runs; ++i) {
    const int32_t index = env != nullptr ? i % levelCount : kQuickLevels[static_cast<size_t>(i)];
    // One seed per run of the list, so that a level replays the same in the short and the long run.
    SeedRandom(1000 + static_cast<uint32_t>(env != nullptr ? i : index));
    TLevelRun run;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_NO_FATAL_FAILURE(PlayLevel(index, 400, run)) << "run " << i;
    won += run.Outcome == lo_Won ? 1 : 0;
    lost += run.Outcome == lo_Lost ? 1 : 0;
    open += run.Outcome == lo_Open ? 1 : 0;
    moves += run.Moves;
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    std::printf("level %d: %s after %d moves, %d steps (%d refused), %lld ms\n", index + 1,
                run.Outcome == lo_Won ? "won" : run.Outcome == lo_Lost ? "lost" : "still open", run.Moves,
                run.Ticks, run.Refused, static_cast<long long>(ms));
    std::fflush(stdout);
    ASSERT_LT(run.Refused, run.Moves) << "run " << i << ": no press was ever taken";
  }
  EXPECT_EQ(won + lost + open, runs);
  EXPECT_GT(won + lost, 0);
  RecordProperty("won", won);
  RecordProperty("lost", lost);
  RecordProperty("open", open);
  RecordProperty("moves", moves);
}

}  // namespace
}  // namespace orvane::testing
