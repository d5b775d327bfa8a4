// Boards with real bonus pieces for the bonus tests: rows of characters on the Default location, the
// bonus module registered, its sounds recorded, and effects that live long enough to be seen.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "board/bird_sprites.h"
#include "board/board_input.h"
#include "board/bonus_activation.h"
#include "board/bonus_pieces.h"
#include "board/bonus_weapons.h"
#include "board/destruction.h"
#include "board/path_preview.h"
#include "board/path_search.h"
#include "board/walkers.h"
#include "board_test_support.h"
#include "engine/particles/particle_manager.h"
#include "engine/sprites/sprite_engine.h"

namespace orvane::testing {

// One call of the sound routine with its arguments as received, kept in order so that tests can
// count sounds or look at the latest.
struct TBonusSoundCall {
  TKM_Message Msg;
  int32_t Index;
  bool Loop;
  float Speed;
};
// An inline variable gives all test files that include this header one shared list. SetUp empties
// it, and a test with several cases must clear it between them.
inline std::vector<TBonusSoundCall> BonusSounds;

// Cells: '.' empty, '#' no cell, '1'..'6' a bird, 'c' a crow, 'A'..'F' a bound bird of colour 1..6,
// 'b' bomb, 'f' fireworks, 'l' chain lightning, 'p' paint, 'h' hamburger.
class BonusBoardTest : public BoardTest {
 public:
  void SetUp() override {
    BoardTest::SetUp();
    // Resetting comes before RegisterBonuses below, because it also resets the piece queries that
    // the bonuses answer once registered.
    ResetModules();
    ParticleManager.KillAll();
    for (int32_t n = 1; n <= 5; ++n) AddPicture("bonus_" + std::to_string(n) + "_idle.image", 128, 128, 16);
    // All six colours need a bound picture, since paint can turn a bound bird into any of them.
    for (int32_t k = 1; k <= 6; ++k) AddPicture("Birds_" + std::to_string(k) + "_bounded.image", 128, 128, 1);
    AddPicture("bonus_3_fx_1.image", 64, 128, 16);
    AddPicture("bonus_2_rockets.image", 40, 80, 6);
    for (const char* name : {"bonus_1_fx_1.image", "bonus_2_fx_1.image", "bonus_3_exp_1.image",
                             "bonus_2_rocket_exp_1.image"})
      AddPicture(name, 256, 256, 16);
    for (const char* name : {"Bonus_1_Bomb_Fx_1.xml", "Bonus_2_Fireworks_Fx_1.xml", "Bonus_3_ChainLightning_fx_1.xml",
                             "Bonus_2_Fireworks_RocketFx_2.xml", "Bonus_4_PaintDrop_color_1.xml",
                             "Bonus_4_PaintDrop_color_2.xml", "Bonus_4_PaintDrop_color_3.xml",
                             "Bonus_4_PaintDrop_color_4.xml", "Bonus_4_PaintDrop_color_5.xml",
                             "Bonus_4_PaintDrop_color_6.xml", "Bonus_1_Bomb_SmokeFx.xml"}) {
      TXParticleSettings settings = DefaultParticleSettings();
      settings.Uid = name;
      // The long life keeps an effect from ending by itself during a test, while particles of 0.3
      // are gone soon after it is stopped.
      settings.LifeTime = 100.0f;
      settings.EmissionRate = 50;
      settings.ParticleLifeMin = 0.3f;
      settings.ParticleLifeMax = 0.3f;
      ParticleManager.Add(settings);
    }
    RegisterBonuses();
    BonusSounds.clear();
    SetBonusSoundRoutine([](TKM_Message Msg, int32_t Index, bool Loop, float Speed) {
      BonusSounds.push_back(TBonusSoundCall{Msg, Index, Loop, Speed});
    });
    CreateDragedBonus();
    CreateDragedBird();
  }

  void TearDown() override {
    // Effects go first and the modules next; the base TearDown then frees the engine that their
    // sprites live in.
    ParticleManager.KillAll();
    ResetModules();
    BoardTest::TearDown();
  }

  // Runs before and after each test, so it has to work both on untouched modules and on ones with
  // pieces still in play.
  static void ResetModules() {
    ResetBonuses();
    ResetBoardPieceQueries();
    ResetBoardInput();
    ResetDestruction();
    PathPreviewHooks = TPathPreviewHooks{};
  }

  // Lays out and builds one board without removing a previous one. For a second board in the same
  // test the caller must first kill the walkers and bonuses and clear the birds, cells and grids.
  void Board(const std::vector<std::string>& rows) {
    UseLocation(DefaultLocationXml());
    LevelData.Map = {};
    LevelData.Birds = {};
    LevelData.Kinds = {0, 1, 1, 1, 1, 1, 1, 0, 0};
    for (size_t row = 0; row < rows.size(); ++row) {
      for (size_t col = 0; col < rows[row].size(); ++col) {
        const size_t x = col + 1;
        const size_t y = row + 1;
        const char c = rows[row][col];
        int32_t code = 0;
        if (c >= '1' && c <= '6') code = c - '0';
        if (c == 'c') code = CrowKind;
        // Bound birds start at 11, so 'C' becomes 13, a bound bird of colour 3.
        if (c >= 'A' && c <= 'F') code = 11 + (c - 'A');
        const std::string bonuses = "bflph";
        // The position in the string gives the code: 'b' at 0 is 41, 'l' at 2 is 43 and 'h' at 4
        // is 45. The order of the letters must not change.
        if (const size_t i = bonuses.find(c); i != std::string::npos) code = 41 + static_cast<int32_t>(i);
        // Positions beyond the end of a short row keep the 0 set above, so they have no cell at
        // all, unlike a '.'.
        LevelData.Map[x][y] = c == '#' ? 0 : 1;
        LevelData.Birds[x][y] = code;
      }
    }
    BuildBoard();
  }

  // Null where the map has no cell; elsewhere a sprite is returned even if no bonus is showing.
  static TBonusSprite* Bonus(int32_t x, int32_t y) { return BonusSprites[x][y]; }
  static bool BirdShown(int32_t x, int32_t y) { return IsBirdAt(x, y); }

  // Counts the scene's sprites of type T, including types derived from it. Killed sprites can stay
  // in the engine's list for a while, so they are left out.
  template <class T>
  static int32_t CountLive() {
    int32_t n = 0;
    for (int32_t i = 0; i < SceneEngine->Count(); ++i) {
      TSprite* s = SceneEngine->Items(i);
      if (s != nullptr && !s->isDead() && dynamic_cast<T*>(s) != nullptr) ++n;
    }
    return n;
  }

  // Counts calls by sound and message together. A bomb that sends both msg_StopLast and msg_Start
  // for one sound therefore gives 1 for each, not 2.
  static int32_t SoundsOf(int32_t index, TKM_Message msg = msg_Start) {
    int32_t n = 0;
    for (const TBonusSoundCall& call : BonusSounds)
      if (call.Index == index && call.Msg == msg) ++n;
    return n;
  }
};

}  // namespace orvane::testing
