// The level map, the in-game menu and a help page drawn offscreen from the built archives with the
// game's fonts and texts; each frame is saved as a PNG in the temporary folder for a look. Skipped
// when the data has not been built.
#include <gtest/gtest.h>

#include <string>

#include "engine/sprites/sprite_engine.h"
#include "screens/help_screen.h"
#include "screens/ingame_menu.h"
#include "screens/level_map.h"
#include "screen_test_support.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/level_data.h"
#include "shell/main_form.h"
#include "shell/message_box_scene.h"
#include "shell/profiles.h"
#include "shell/scene_table.h"

namespace orvane {
namespace {

using testing_support::OpenBuiltArchive;

// Levels 0..55 on their places of the way, all startable.
void CampaignList() {
  LevelsList.assign(MapLevelCount, TLevelListElement{});
  for (int32_t i = 0; i < MapLevelCount; ++i) {
    const TMapPointF a = MapEggAnchor(i);
    LevelsList[static_cast<size_t>(i)].Location = 1;
    // MapEggAnchor gives an egg's centre while MapCoord holds its corner, so the centre offset is
    // taken off. The casts drop the fraction, which leaves an egg less than one unit off its
    // anchor.
    LevelsList[static_cast<size_t>(i)].MapCoord = TCoord2{static_cast<int32_t>(a.x) - MapEggCentreOffset.x,
                                                          static_cast<int32_t>(a.y) - MapEggCentreOffset.y};
    LevelsList[static_cast<size_t>(i)].Startable = true;
  }
}

// FReady is set as the last step of SetUp, so TearDown undoes the shared module state only when
// all of it was put in place.
class MapOverlaysScreenshotTest : public testing_screens::ScreenshotFixture {
 protected:
  void SetUp() override {
    auto common = OpenBuiltArchive("Common.dan");
    auto interface = OpenBuiltArchive("Interface.dan");
    auto mainMenu = OpenBuiltArchive("MainMenu.dan");
    auto map = OpenBuiltArchive("Map.dan");
    // Skipping returns from SetUp at once, but gtest still calls TearDown, which then finds FReady
    // unset and touches nothing.
    if (!common || !interface || !mainMenu || !map) GTEST_SKIP() << "the picture archives are not built";
    std::string error;
    ASSERT_TRUE(FData.Open(kWidth, kHeight, {&*common, &*interface, &*mainMenu, &*map}, &error)) << error;
    FData.OpenBuiltFontsAndTexts();

    // These modules keep their state in globals that outlive a test, so they are reset here as
    // well as in TearDown.
    ResetProfilesState();
    ResetLevelMap();
    ResetInGameMenu();
    ResetHelpScreen();
    ResetMessageBox();
    ResetSceneTable();
    ResetInputRouting();
    ResetGameState();
    OpenSceneEngine();
    CursorPoint = CreateSprite<TCursorPoint>(SceneEngine);
    CursorPoint->SetCollisioned(true);
    CursorPoint->SetCollideMode(cmRect);
    SetUiSoundRoutine([](int32_t) {});
    CampaignList();
    Player.Score = 48250;
    Player.Levels.assign(MapLevelCount, TPlayerSavedLevel{0});
    // Levels 0 to 19 are finished: 0, 3, 6 up to 18 get status 2 and the others 1. Level 20 is
    // then the furthest the hover reaches, which keeps level 12 of the map test within reach.
    for (int32_t i = 0; i < 20; ++i) Player.Levels[static_cast<size_t>(i)].FStatus = i % 3 == 0 ? 2 : 1;
    FReady = true;
  }
  void TearDown() override {
    if (!FReady) return;
    SetUiSoundRoutine({});
    // Cleared before the engine it was created on is freed, so the global never points at a sprite
    // of a freed engine.
    CursorPoint = nullptr;
    FreeSceneEngine();
    ResetLevelMap();
    ResetInGameMenu();
    ResetHelpScreen();
    ResetMessageBox();
    ResetProfilesState();
    ResetLevelDataModule();
    ResetScreenScale();
    ResetSceneTable();
    ResetInputRouting();
    ResetGameState();
    FData.Close();
  }
};

TEST_F(MapOverlaysScreenshotTest, MapWithTheWayTheEggsAndAHoveredLevel) {
  GameState = 1;
  MapScene(msg_Create);
  const TPoint2 egg = MapLevels[12]->FCenter;
  // FCenter is in map units, and the mouse position in this fixture is half of that.
  FormMouseMove(static_cast<int32_t>(egg.x / 2), static_cast<int32_t>(egg.y / 2));
  // With no button pressed, MapButtonClick only handles the hover. The level number starts at
  // alpha 0 and gains 15 a call, so 15 calls give 210 and 30 are ample for the check above 200.
  for (int i = 0; i < 30; ++i) {
    UpdateMap();
    SceneEngine->Move(1.0f);
    MapButtonClick(CursorPoint);
    SceneEngine->Purge();
  }
  Frame();
  ASSERT_TRUE(FData.Canvas->SavePNG("/tmp/orvane_level_map.png"));
  EXPECT_NE(PixelAt(960, 540), kBackground);
  EXPECT_EQ(MapLevelPanel->FLevel, 12);
  EXPECT_GT(MapLevelPanel->Alpha(), 200);
}

TEST_F(MapOverlaysScreenshotTest, InGameMenuOverTheMap) {
  // The map stands in for a board under the menu.
  MapScene(msg_Create);
  GameState = 0;
  InGameMenuScene(msg_Create, true);
  for (int i = 0; i < 40; ++i) UpdateInGameMenu();
  // Lit directly, so the picture shows a highlighted button without moving the mouse.
  IGMButtons[2]->WriteLightLevel(100.0f);
  Frame();
  ASSERT_TRUE(FData.Canvas->SavePNG("/tmp/orvane_ingame_menu.png"));
  // The backdrop darkens the corner, the panel covers the middle.
  EXPECT_NE(PixelAt(960, 300), PixelAt(20, 20));
}

TEST_F(MapOverlaysScreenshotTest, HelpPageOverTheMap) {
  MapScene(msg_Create);
  GameState = 0;
  HelpScene(msg_Create);
  // ShowHelpPage takes no argument, so the page has to be chosen before the call.
  HelpPage = 2;
  ShowHelpPage();
  for (int i = 0; i < 40; ++i) UpdateHelp();
  Frame();
  ASSERT_TRUE(FData.Canvas->SavePNG("/tmp/orvane_help_page.png"));
  EXPECT_EQ(HelpPageCount, 5);
  // The sums give the point (630, 235), compared with a corner point because the map is drawn
  // behind the page.
  EXPECT_NE(PixelAt(390 + 70 + 170, 55 + 80 + 100), PixelAt(20, 20));
}

}  // namespace
}  // namespace orvane
