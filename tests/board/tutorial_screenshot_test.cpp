// The first tutorial's pick step drawn offscreen over its real level and location from the built archives,
// with the game's fonts and texts: the arrow, the lit cell and the reading panel. Saved as a PNG in the
// temporary folder for a look; skipped when the data has not been built.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "board/board_build.h"
#include "board/board_grid.h"
#include "board/board_hooks.h"
#include "board/location.h"
#include "board/tutorial.h"
#include "engine/font_list.h"
#include "engine/random.h"
#include "engine/screen_scale.h"
#include "engine/sprites/sprite_engine.h"
#include "platform/archive.h"
#include "platform/canvas.h"
#include "platform/image_list.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/level_data.h"
#include "shell/main_form.h"
#include "shell/options.h"
#include "shell/profiles.h"
#include "shell/text_file.h"

namespace orvane {
namespace {

std::optional<platform::TArchive> OpenData(const char* name) {
  const char* dir = std::getenv("ORV_DATA_DIR");
  if (dir == nullptr) return std::nullopt;
  return platform::TArchive::Open(std::filesystem::path(dir) / name, nullptr);
}

TEST(TutorialScreenshotTest, PickStepOverTheFirstLevel) {
  auto interface = OpenData("Interface.dan");
  auto objects = OpenData("Objects.dan");
  auto location = OpenData("Loc_1.dan");
  auto locations = OpenData("tData_Locations.dan");
  auto levels = OpenData("tData_Levels.dan");
  auto texts = OpenData("tData_Common.dan");
  auto fontsArchive = OpenData("Fonts.dan");
  if (!interface || !objects || !location || !locations || !levels || !texts || !fontsArchive)
    GTEST_SKIP() << "the archives are not built";
  if (interface->IndexOf("tutorial_Arrow_3.image") < 0) GTEST_SKIP() << "Interface.dan predates the tutorial pictures";

  std::string error;
  auto canvas = platform::Canvas::Offscreen(960, 540, &error);
  ASSERT_NE(canvas, nullptr) << error;
  platform::TImageList images(canvas.get());
  AddPicturesFromArchive(images, *interface);
  AddPicturesFromArchive(images, *objects);
  AddPicturesFromArchive(images, *location);
  TAsphyreFonts fonts(&images, canvas.get());
  LoadGameFonts(fonts, *fontsArchive);
  FontList = &fonts;
  ASSERT_TRUE(LoadTextsFromArchive("Text.xml", *texts));

  ResetTutorial();
  ResetGameState();
  ResetInputRouting();
  ResetProfilesState();
  ResetBoardHooks();
  ClearBoardGrids();
  ResetLocationModule();
  SeedRandom(7);
  CreateSceneEngine(&images, canvas.get());
  SceneEngine->SetVisibleLeft(0);
  SceneEngine->SetVisibleTop(0);
  SceneEngine->SetVisibleWidth(960);
  SceneEngine->SetVisibleHeight(540);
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
  canvas->Clear(0xFF000000u);
  SceneEngine->Draw();
  EXPECT_TRUE(canvas->SavePNG("/tmp/orvane_tutorial_step.png"));
  EXPECT_TRUE(TutorialPanelShown);

  TutorialScene(msg_Destroy);
  FreeSceneEngine();
  ClearBoardGrids();
  ResetLocationModule();
  ResetBoardHooks();
  ResetTutorial();
  ResetTexts();
  ResetScreenScale();
  ResetProfilesState();
  FontList = nullptr;
}

}  // namespace
}  // namespace orvane
