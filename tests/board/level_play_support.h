// Whole levels played through the mouse's entry points: each level starts through the level flow from the
// source data (data/levels and data/locations packed in memory), so cats, keys, nestlings and the boss are
// there as in the game. A move presses on a bird, a key or a bonus, drags, releases over a cell, then runs
// the level's own process step until walkers, keys, cats and fly-offs have settled. Shared by the random
// soak and the level bot.
#pragma once
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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
#include "board_invariants.h"
#include "board_test_support.h"
#include "level_shell_support.h"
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

inline std::filesystem::path SourceData(const char* folder) {
  return BoardFixture("x").parent_path() / ".." / ".." / ".." / "data" / folder;
}

// Every .xml file of a source data folder as one stored archive.
inline std::optional<platform::TArchive> FolderArchive(const char* folder, const char* name) {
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

// What one level's play came to.
struct TLevelRun {
  int32_t Moves = 0;
  int32_t Refused = 0;  // presses that took nothing up
  int32_t Ticks = 0;    // process steps spent settling
  TLevelOutcome Outcome = lo_Open;
  int32_t CatsCaught = 0;
  int32_t BonusesFired = 0;
};

// What the player may take up and where it may go, read from the board before a move: free birds (crows
// too), keys, idle bonuses that match, hamburgers, caged nestlings and the cells free for a drop.
struct TPieceChoices {
  std::vector<TCoord2> Birds, Keys, Bonuses, Hamburgers, Free, Cages;
};
inline TPieceChoices ReadPieceChoices() {
  TPieceChoices c;
  for (int32_t x = BoardFirstCell; x <= BoardLastCell; ++x) {
    for (int32_t y = BoardFirstCell; y <= BoardLastCell; ++y) {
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

class LevelPlayTest : public BoardTest {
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
    AddNestlingPictures();
    AddPanelPictures();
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
    CreateChangeSceneFx();
    ASSERT_TRUE(SceneTable.Process[0]);
  }
  void TearDown() override {
    LeaveLevel();
    Archives = TGameArchives{};
    ResetModules();
    BoardTest::TearDown();
  }

  static void ResetModules() {
    ResetLevelShellModules();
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

  // What the scene change at black does before the next level. The fade covers the screen meanwhile, as in
  // the game: a destroyed bird still in the air when the board goes finishes through the forced turn,
  // which a running fade holds back; without it the turn end would find the emptied board full, lose the
  // level and leave a result panel over the next one.
  static void LeaveLevel() {
    if (ChangeSceneFx != nullptr) ChangeSceneFx->SetVisible(true);
    ResultMessageScene(msg_Destroy, false);
    GameInterfaceScene(msg_Destroy);
    FreeLocation();
    ClearLevel();
    if (ChangeSceneFx != nullptr) ChangeSceneFx->SetVisible(false);
    SceneEngine->Purge();
    InputBlocked = false;
  }

  static void CheckBoard(const char* when) { CheckBoardWhole(when); }

  // Nothing in motion: no walker, no fly-off, no freed nestling in the air, no egg hatching (a hatch can
  // match, and a board whose last birds are still in their shells has nothing to move yet).
  static bool Settled() {
    for (int32_t x = BoardFirstCell; x <= BoardLastCell; ++x) {
      for (int32_t y = BoardFirstCell; y <= BoardLastCell; ++y) {
        const TBirdSprite* bird = BirdSprites[x][y];
        if (bird != nullptr && bird->Egg() && bird->FEggSprite != nullptr && bird->FEggSprite->AnimStage() >= 2)
          return false;
      }
    }
    for (int32_t i = 0; i < SceneEngine->Count(); ++i) {
      const TSprite* s = SceneEngine->Items(i);
      if (dynamic_cast<const TKilledBirdSprite*>(s) != nullptr && !s->isDead()) return false;
    }
    return CountMovingBirds() == 0 && CountMovingKeys() == 0 && CountFlyingNestlings() == 0 &&
           CountMovingBonuses() == 0 && CountMovingCats() == 0;
  }

  static void Step() {
    const auto start = std::chrono::steady_clock::now();
    SceneTable.Process[0]();
    SceneEngine->Purge();
    StepTime += std::chrono::steady_clock::now() - start;
    ++StepCount;
  }
  // The time the process steps took since the level began, per step in microseconds.
  static double MicrosecondsPerStep() {
    const double us = std::chrono::duration<double, std::micro>(StepTime).count();
    return StepCount > 0 ? us / static_cast<double>(StepCount) : 0.0;
  }
  static inline std::chrono::steady_clock::duration StepTime{};
  static inline int64_t StepCount = 0;

  static void PointAt(TCoord2 cell) {
    CursorX = LevelSprites[cell.x][cell.y]->Center().x;
    CursorY = LevelSprites[cell.x][cell.y]->Center().y;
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

  // Starts level `index` through the level flow with the task popup closed.
  static void BeginLevel(int32_t index) {
    LeaveLevel();
    StepTime = {};
    StepCount = 0;
    ASSERT_TRUE(StartLevel(index)) << "level index " << index;
    ASSERT_EQ(GameState, 0);
    ASSERT_TRUE(IsLevelBuilt());
    ASSERT_FALSE(IsResultMessageVisible()) << "a result panel is left over from the level before";
    ASSERT_NO_FATAL_FAILURE(CloseTaskPopup());
    ASSERT_NO_FATAL_FAILURE(CheckBoard("start"));
  }

  // One move: press on `from`, drag to `to` and release, then process steps until the board has settled,
  // checking it after every step.
  static void PlayMove(TCoord2 from, TCoord2 to, TLevelRun& run) {
    PointAt(from);
    FormMouseDown(platform::TMouseButton::Left);
    Step();
    // A press may be refused (a key about to be taken by a walk, a bird caught mid-hatch); the release then
    // only cancels.
    const bool taken = IsBirdDragged() || IsKeyDragged() || IsBonusDragged();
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
    ASSERT_LT(ticks, 3000) << "level " << LevelIndexPlayed() + 1 << ": the move never settled";
    run.Ticks += ticks;
    ++run.Moves;
  }

  // Decided means decided once: further steps change nothing and the board stays whole.
  static void FinishLevel(TLevelRun& run) {
    run.Outcome = LevelOutcome;
    run.CatsCaught = Player.LevelCatsMatched;
    run.BonusesFired = Player.LevelBonusesUsed;
    for (int32_t i = 0; i < 30; ++i) Step();
    ASSERT_EQ(LevelOutcome, run.Outcome);
    ASSERT_NO_FATAL_FAILURE(CheckBoard("end"));
  }

  static int32_t LevelIndexPlayed() { return Player.Level; }

  static const char* OutcomeName(TLevelOutcome outcome) {
    return outcome == lo_Won ? "won" : outcome == lo_Lost ? "lost" : "still open";
  }
};

}  // namespace orvane::testing
