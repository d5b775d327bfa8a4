// The first tutorial's pick step drawn offscreen over its real level and location from the built archives,
// with the game's fonts and texts: the arrow, the lit cell and the reading panel. Saved as a PNG in the
// temporary folder for a look; skipped when the data has not been built.
#include <gtest/gtest.h>

#include <string>

#include "board/board_build.h"
#include "board/board_grid.h"
#include "board/board_hooks.h"
#include "board/location.h"
#include "board/tutorial.h"
#include "engine/random.h"
#include "engine/screen_scale.h"
#include "engine/sprites/sprite_engine.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/level_data.h"
#include "shell/options.h"
#include "shell/profiles.h"
#include "support/offscreen_data.h"

namespace orvane {
namespace {

using testing_support::OpenBuiltArchive;

TEST(TutorialScreenshotTest, PickStepOverTheFirstLevel) {
  auto interface = OpenBuiltArchive("Interface.dan");
  auto objects = OpenBuiltArchive("Objects.dan");
  auto location = OpenBuiltArchive("Loc_1.dan");
  auto locations = OpenBuiltArchive("tData_Locations.dan");
  auto levels = OpenBuiltArchive("tData_Levels.dan");
  auto texts = OpenBuiltArchive("tData_Common.dan");
  auto fontsArchive = OpenBuiltArchive("Fonts.dan");
  if (!interface || !objects || !location || !locations || !levels || !texts || !fontsArchive)
    GTEST_SKIP() << "the archives are not built";
  if (interface->IndexOf("tutorial_Arrow_3.image") < 0) GTEST_SKIP() << "Interface.dan predates the tutorial pictures";

  std::string error;
  testing_support::TOffscreenData data;
  ASSERT_TRUE(data.Open(960, 540, {&*interface, &*objects, &*location}, &error)) << error;
  data.OpenFonts(&*fontsArchive);
  ASSERT_TRUE(LoadTextsFromArchive("Text.xml", *texts));

  ResetTutorial();
  ResetGameState();
  ResetInputRouting();
  ResetProfilesState();
  ResetBoardHooks();
  ClearBoardGrids();
  ResetLocationModule();
  SeedRandom(7);
  CreateSceneEngine(data.Images.get(), data.Canvas.get());
  testing_support::ShowWholeCanvas(960, 540);
  ScreenScale = TPoint2{0.5f, 0.5f};
  ScreenOffset = TPoint2{0.0f, 0.0f};
  ASSERT_TRUE(LoadLocationFromArchive(LocationRecordName(1), *locations, LocationOptions));
  CreateLocationObjects(LocationOptions, nullptr);
  BuildLevel("level_01.xml", *levels);

  RegisterTutorial();
  GameOptions.ShowTutorial = true;
  GameState = 0;
  Player.Level = 0;
  CheckTutorialStart();
  ASSERT_TRUE(TutorialActive);
  for (int32_t i = 0; i < 30; ++i) SceneEngine->Move(1.0f);
  TutorialClick();
  ASSERT_EQ(TutorialStep, 1);
  for (int32_t i = 0; i < 40; ++i) {
    SceneEngine->Move(1.0f);
    SceneEngine->Purge();
  }
  EXPECT_TRUE(data.SaveScene("/tmp/orvane_tutorial_step.png"));
  EXPECT_TRUE(TutorialPanelShown);

  TutorialScene(msg_Destroy);
  FreeSceneEngine();
  ClearBoardGrids();
  ResetLocationModule();
  ResetBoardHooks();
  ResetTutorial();
  ResetScreenScale();
  ResetProfilesState();
  data.Close();
}

}  // namespace
}  // namespace orvane
