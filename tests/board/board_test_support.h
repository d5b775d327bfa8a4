// A windowless board: a scene engine over a picture list that keeps sizes only, the board's pictures at
// their real pattern sizes, and every board module reset around each test.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "board/bird_sprites.h"
#include "board/board_build.h"
#include "board/board_grid.h"
#include "board/board_hooks.h"
#include "board/location.h"
#include "engine/numbers.h"
#include "engine/random.h"
#include "engine/sprites/sprite_engine.h"
#include "platform/image_list.h"
#include "shell/level_data.h"
#include "shell/profiles.h"

namespace orvane::testing {

inline std::filesystem::path BoardFixture(const std::string& name) {
  const char* root = std::getenv("ORV_FIXTURES");
  return std::filesystem::path(root != nullptr ? root : "tests/fixtures") / "board" / name;
}

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A location with the Default layout: cells 62 x 58 apart from (100, -100), patterns 112 x 112 whose
// face centre is (55, 55), `patterns` cell patterns plus the four arrows.
inline std::string DefaultLocationXml(int32_t kind = 0, int32_t patterns = 6, const std::string& extra = "") {
  std::string centres;
  for (int32_t i = 0; i < patterns + 4; ++i) centres += "<point x=\"55\" y=\"55\"/>";
  return "<location><settings><options Kind=\"" + std::to_string(kind) +
         "\"/><Birds MoveFx=\"trail\"/><Map Image=\"cells.image\"/>"
         "<MapSize X=\"16\" Y=\"16\"/><MapPosition X=\"100\" Y=\"-100\"/>"
         "<MapElementsAnimCount Value=\"" +
         std::to_string(patterns) +
         "\"/><MapElementsChessOrder Value=\"no\"/>"
         "<MapElementsSize X=\"62\" Y=\"58\"/><MapElementsScale X=\"1\" Y=\"1\"/>"
         "<MapElementsOffset X=\"0\" Y=\"0\"/><MapCentres>" +
         centres + "</MapCentres>" + extra + "</settings></location>";
}

class BoardTest : public ::testing::Test {
 public:
  void SetUp() override {
    ResetAll();
    FImages = std::make_unique<platform::TImageList>(nullptr);
    AddPicture("cells.image", 112, 112, 16);
    AddPicture("Birds_idle_anim.image", 128, 128, 96);
    AddPicture("Birds_Crow_idle.image", 128, 128, 16);
    AddPicture("Birds_1_anim_egg.image", 128, 128, 16);
    AddPicture("Birds_2_bounded.image", 128, 128, 1);
    AddPicture("Birds_Crow_bounded.image", 128, 128, 1);
    AddPicture("Birds_3_anim_move.image", 128, 128, 64);
    AddPicture("Birds_3_anim_fly.image", 128, 128, 16);
    AddPicture("Birds_3_anim_burn.image", 128, 128, 16);
    AddPicture("Birds_Crow_fly.image", 128, 128, 16);
    AddPicture("Birds_1_anim_explosion.image", 128, 128, 16);
    CreateSceneEngine(FImages.get(), nullptr);
  }

  void TearDown() override {
    FreeSceneEngine();
    FImages.reset();
    ResetAll();
  }

  static void ResetAll() {
    ResetLocationModule();
    ResetBoardHooks();
    ClearBoardGrids();
    ResetLevelDataModule();
    ResetProfilesState();
    ResetRandom();
    SeedRandom(1234);
  }

  void AddPicture(const std::string& name, int32_t w, int32_t h, int32_t frames) {
    const int32_t columns = std::min(frames, 8);
    const int32_t rows = (frames + columns - 1) / columns;
    FPixels.assign(static_cast<size_t>(w * columns) * static_cast<size_t>(h * rows) * 4, 0);
    FImages->AddImage(name, FPixels.data(), w * columns, h * rows, w, h, frames);
  }

  // The pictures of caged nestlings, their chains, cages and keys.
  void AddNestlingPictures() {
    AddPicture("Nestling_1_anim_caged.image", 130, 130, 16);
    for (int32_t i = 1; i <= 3; ++i) {
      AddPicture("Nestling_1_chain_" + std::to_string(i) + ".image", 130, 130, 1);
      AddPicture("Nestling_1_chain_" + std::to_string(i) + "_open.image", 130, 130, 16);
    }
    AddPicture("Nestling_1_anim_open.image", 130, 130, 16);
    AddPicture("Nestling_1_fly.image", 130, 130, 16);
    AddPicture("Cage_1_opened.image", 130, 130, 1);
    AddPicture("Key_1_idle.image", 130, 130, 1);
  }

  // The pictures of the in-level panels and the result panel.
  void AddPanelPictures() {
    for (const char* name : {"msg_panel_7.image", "blackpixel.image", "Popap_panel.image", "Panel_Centre.image",
                             "Panel_Score.image", "Result_Egg_Gold.image", "Result_Egg_White.image"}) {
      AddPicture(name, 64, 64, 1);
    }
  }

  // Reads a location from text into LocationOptions.
  static void UseLocation(const std::string& xml) {
    ASSERT_TRUE(LoadLocationFromMemory("location_1.xml", Bytes(xml), LocationOptions));
  }

  // Reads a level fixture into LevelData and builds the board.
  static void BuildFixture(const std::string& level) {
    ASSERT_TRUE(LoadLevelFromMemory(level, ReadBytes(BoardFixture(level)), LevelData));
    BuildBoard();
  }

  static TLevelSprite* Cell(int32_t x, int32_t y) { return LevelSprites[x][y]; }
  static TBirdSprite* Bird(int32_t x, int32_t y) { return BirdSprites[x][y]; }

  // Runs `ticks` move passes of the whole scene.
  static void Tick(int32_t ticks = 1) {
    for (int32_t i = 0; i < ticks; ++i) SceneEngine->Move(1.0f);
  }

  std::unique_ptr<platform::TImageList> FImages;
  std::vector<uint8_t> FPixels;
};

}  // namespace orvane::testing
