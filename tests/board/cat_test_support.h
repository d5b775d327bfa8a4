// Boards with real cats for the cat tests: rows of characters from y = 1 and x = 1. Cells: '.' empty,
// '#' no cell, '1'..'6' a bird, 'A'..'F' a bound bird of colour 1..6, 'k' 'm' 'n' 'p' 'q' a cat 21..25,
// '^' '>' 'v' '<' an empty arrow cell. The cat, turn-end and destruction modules are registered; keys,
// nestlings and bonuses are fakes behind their hooks.
#pragma once
#include <string>
#include <vector>

#include "board/cat_actions.h"
#include "board/cat_catching.h"
#include "board/cats.h"
#include "engine/particles/particle_manager.h"
#include "shell/sound_service.h"
#include "turn_test_support.h"

namespace orvane::testing {

struct TCatFakes {
  int32_t Keys = 0;
  int32_t Nestlings = 0;
  int32_t Bombs = 0;
  std::vector<TCoord2> KeysShown;
  std::vector<std::pair<TCoord2, int32_t>> BonusesShown;
  std::vector<int32_t> Music;  // every track switched to
  int32_t TutorialFours = 0;
  TLevelGrid Key{};
  std::vector<TCoord2> KeyTargets;  // ends of walking keys
};
inline TCatFakes CatFakes;

class CatBoardTest : public TurnBoardTest {
 public:
  void SetUp() override {
    TurnBoardTest::SetUp();
    CatFakes = TCatFakes{};
    CatPieceHooks = TCatPieceHooks{};
    ResetCats();
    for (int32_t k = 1; k <= 5; ++k) {
      const std::string n = std::to_string(k);
      AddPicture("Cat_" + n + "_idle_animation.image", 128, 128, 16);
      AddPicture("Cat_" + n + "_drop_animation.image", 128, 128, 1);
      AddPicture("Cat_" + n + "_match_animation.image", 128, 128, 16);
      AddPicture("Cat_" + n + "_fly_animation.image", 128, 128, 16);
    }
    for (const char* d : {"right", "left", "down", "up"}) AddPicture(std::string("Cat_4_move_") + d + "_animation.image", 128, 128, 16);
    AddPicture("Cat_new_shadow.image", 128, 64, 1);
    for (int32_t k = 1; k <= 3; ++k) AddPicture("bubble_MatchCat_" + std::to_string(k) + ".image", 128, 128, 1);
    for (int32_t c = 1; c <= 6; ++c) {
      AddPicture("Birds_" + std::to_string(c) + "_anim_matchcat_left.image", 128, 128, 16);
      AddPicture("Birds_" + std::to_string(c) + "_anim_matchcat_right.image", 128, 128, 16);
      AddPicture("Birds_" + std::to_string(c) + "_anim_fly.image", 128, 128, 16);
    }
    RegisterDestruction();
    RegisterTurnEnd();
    RegisterCats();
    CatPieceHooks.CountKeys = [] { return CatFakes.Keys; };
    CatPieceHooks.CountNestlings = [] { return CatFakes.Nestlings; };
    CatPieceHooks.CountBonusesOfCode = [](int32_t code) { return code == 41 ? CatFakes.Bombs : 0; };
    CatPieceHooks.ShowKeyAt = [](TCoord2 c) { CatFakes.KeysShown.push_back(c); };
    CatPieceHooks.ShowBonusAt = [](TCoord2 c, int32_t v) { CatFakes.BonusesShown.emplace_back(c, v); };
    CatPieceHooks.PlayMusic = [](int32_t index, bool, bool, bool) {
      CatFakes.Music.push_back(index);
      CurrentMusic = index;
    };
    BoardPieceQueries.IsKeyAt = [](int32_t x, int32_t y) { return CatFakes.Key[x][y] != 0; };
    BoardPieceQueries.IsTargetedByBonusOrKey = [](TCoord2 c) { return CoordInArray(c, CatFakes.KeyTargets); };
    BoardHooks.TutorialAllows = [](int32_t kind, TCoord2) {
      if (kind == 4) ++CatFakes.TutorialFours;
      return true;
    };
  }

  void TearDown() override {
    KillAllMovedCats();
    KillAllJumpingCats();
    KillAllKilledCats();
    KillAllCats();
    CatPieceHooks = TCatPieceHooks{};
    ResetCats();
    TurnBoardTest::TearDown();
  }

  // Lays the rows out on the Default location and builds the board (a second call replaces the first).
  void Board(const std::vector<std::string>& rows) {
    KillAllCats();
    ClearBirds();
    ClearLevelSprites();
    ClearBoardGrids();
    LevelData.Map = {};
    LevelData.Birds = {};
    LevelData.Kinds = {0, 1, 1, 1, 1, 1, 1, 0, 0};
    for (size_t row = 0; row < rows.size(); ++row) {
      for (size_t col = 0; col < rows[row].size(); ++col) {
        const size_t x = col + 1;
        const size_t y = row + 1;
        const char c = rows[row][col];
        int32_t map = 1;
        int32_t code = 0;
        if (c == '#') map = 0;
        if (c >= '1' && c <= '6') code = c - '0';
        if (c >= 'A' && c <= 'F') code = 11 + (c - 'A');
        if (c == '^') map = 21;
        if (c == '>') map = 22;
        if (c == 'v') map = 23;
        if (c == '<') map = 24;
        static const std::string cats = "kmnpq";
        if (const size_t k = cats.find(c); k != std::string::npos) code = 21 + static_cast<int32_t>(k);
        LevelData.Map[x][y] = map;
        LevelData.Birds[x][y] = code;
      }
    }
    BuildBoard();
  }

  // A cat entry of the level.
  static TLevelData_Cat Entry(int32_t kind, TCoord2 pos, const std::string& cond, int32_t value = 0) {
    TLevelData_Cat e;
    e.Kind = kind;
    e.Count = 1;
    e.Shadow = true;
    e.Random = 100;
    e.Pos = pos;
    e.Cond_name = cond;
    e.Cond_value = value;
    e.Event_name = "event_nil";
    return e;
  }

  static TCatSprite* Cat(int32_t x, int32_t y) { return CatSprites[x][y]; }

  // Ticks until `done` holds (at most `limit`); the number of ticks run.
  template <class F>
  static int32_t TickUntil(F done, int32_t limit = 2000) {
    int32_t n = 0;
    while (!done() && n < limit) {
      Tick();
      ++n;
    }
    return n;
  }

  template <class T>
  static int32_t LiveOfClass() {
    int32_t n = 0;
    for (int32_t i = 0; i < SceneEngine->Count(); ++i) {
      if (auto* s = dynamic_cast<T*>(SceneEngine->Items(i)); s != nullptr && !s->isDead()) ++n;
    }
    return n;
  }
};

}  // namespace orvane::testing
