// The outro played tick by tick on a windowless scene engine: which layers show at which step, the fades
// between scenes, the skip, the hand-over to the credits, and the last level's hand-over into the outro.
// A last case draws each scene offscreen from the built archives and saves PNGs in /tmp for a look.
#include "cutscenes/outro_scenes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/level_flow.h"
#include "engine/screen_scale.h"
#include "engine/sprites/sprite_engine.h"
#include "platform/archive.h"
#include "platform/canvas.h"
#include "platform/image_list.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/level_data.h"
#include "shell/main_form.h"
#include "shell/profiles.h"
#include "shell/resource_loading.h"
#include "shell/scene_table.h"
#include "shell/scene_transitions.h"

namespace orvane {
namespace {

class OutroTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAll();
    FImages = std::make_unique<platform::TImageList>(nullptr);
    // Sizes the scripts read: the full boss tips about its centre, the final picture zooms about its own.
    AddPicture("blackpixel.image", 1, 1);
    AddPicture("Grain.image", 256, 256);
    AddPicture("outro_scene_2_boss_body4_full.image", 380, 290);
    AddPicture("outro_scene_2_final.image", 1280, 720);
    CreateSceneEngine(FImages.get(), nullptr);
    CreateChangeSceneFx();
    RegisterOutroScenes();
    SceneChangeHooks.VideoScene = [this](TKM_Message Msg, int32_t Video) {
      Calls.push_back(std::string(Msg == msg_Create ? "video create " : "video destroy ") + std::to_string(Video));
      if (Msg == msg_Destroy) KillVideo();
    };
    SceneChangeHooks.MainMenuScene = [this](TKM_Message Msg) {
      if (Msg == msg_Create) Calls.push_back("main menu");
    };
    SceneChangeHooks.CreditsScene = [this](TKM_Message Msg) {
      if (Msg == msg_Create) Calls.push_back("credits");
    };
    GameState = 13;
  }
  void TearDown() override {
    FreeSceneEngine();
    FImages.reset();
    ResetAll();
  }
  static void ResetAll() {
    ResetCutsceneRuntime();
    ResetSceneTransitions();
    ResetSceneTable();
    ResetInputRouting();
    ResetGameState();
  }
  void AddPicture(const std::string& name, int32_t w, int32_t h) {
    FPixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    FImages->AddImage(name, FPixels.data(), w, h, w, h, 1);
  }

  // One process step of game state 13: the script, then the engine's move pass (which also steps a running
  // scene change), then the purge of dead sprites.
  void Tick() {
    UpdateVideo();
    SceneEngine->Move(1.0f);
    SceneEngine->Purge();
  }
  // Starts scene `scene` of the outro on a clear screen, as if the earlier ones had played.
  void EnterScene(int32_t scene) {
    CreateVideo(kVideoOutro);
    ClearVideoObjects();
    VideoTimeCounter = 0.0;
    VideoSceneStage = 0;
    BuildVideoScene(kVideoOutro, scene);
    SceneEngine->Purge();
  }
  // Ticks until `done` holds (true) or `limit` ticks have run (false); `ticks` counts them.
  template <class F>
  bool RunUntil(F done, int32_t limit, int32_t* ticks = nullptr) {
    for (int32_t i = 1; i <= limit; ++i) {
      Tick();
      if (done()) {
        if (ticks != nullptr) *ticks = i;
        return true;
      }
    }
    return false;
  }
  static float Overlay() { return VideoBlackFade != nullptr ? VideoBlackFade->FRealAlpha : -1.0f; }

  std::unique_ptr<platform::TImageList> FImages;
  std::vector<uint8_t> FPixels;
  std::vector<std::string> Calls;
};

TEST_F(OutroTest, SpiesOnTheRoofTiltOnceThenFadeIntoTheBinocularsScene) {
  CreateVideo(kVideoOutro);
  ASSERT_EQ(VideoTransformObjects.size(), 36u);
  ASSERT_EQ(VideoSimpleObjects.size(), 5u);
  // No opening fade: the outro starts under the black of the level's own scene change.
  EXPECT_FALSE(VideoBlackFade->Visible());
  EXPECT_FALSE(VideoOpeningFade);

  int32_t ticks = 0;
  ASSERT_TRUE(RunUntil([] { return VideoTimeCounter2 == 1.0; }, 180, &ticks));
  EXPECT_GT(ticks, 40);
  // The view has tilted by its full amount: the sky sank by 132, the roof, antenna and birds rose.
  EXPECT_FLOAT_EQ(VS(0).Y(), -132.0f);
  EXPECT_FLOAT_EQ(VS(1).Y(), 689.0f * 1.5f - 132.0f);
  EXPECT_FLOAT_EQ(VS(2).Y(), 291.0f * 1.5f - 132.0f);
  EXPECT_FLOAT_EQ(VT(0).Y(), 198.0f + 6.0f);
  EXPECT_FLOAT_EQ(VT(35).Y(), 325.5f + 6.0f);
  // Once at 1 the tilt no longer writes; the clouds drift on.
  VS(0).WriteY(5.0f);
  const float cloud = VS(3).X();
  Tick();
  ++ticks;
  EXPECT_FLOAT_EQ(VS(0).Y(), 5.0f);
  EXPECT_FLOAT_EQ(VS(3).X(), cloud + 0.5f);

  // Clock > 18 first holds in tick 181; the closing fade then adds 10 a tick and builds scene 1 at 255.
  while (ticks < 180) {
    Tick();
    ++ticks;
  }
  EXPECT_FALSE(VideoBlackFade->Visible());
  Tick();
  EXPECT_TRUE(VideoBlackFade->Visible());
  EXPECT_FLOAT_EQ(Overlay(), 10.0f);
  for (int32_t i = 0; i < 24; ++i) Tick();
  EXPECT_EQ(VideoSceneIndex, 0);
  Tick();
  EXPECT_EQ(VideoSceneIndex, 1);
  EXPECT_FLOAT_EQ(Overlay(), 255.0f);
  EXPECT_EQ(VideoTransformObjects.size(), 44u);
  EXPECT_EQ(VideoSimpleObjects.size(), 10u);
  // Scene 1 opens from black at -10 a tick; its clock starts when the picture is clear.
  ASSERT_TRUE(RunUntil([] { return !VideoBlackFade->Visible(); }, 30, &ticks));
  EXPECT_EQ(ticks, 26);
  EXPECT_EQ(VideoTimeCounter, 0.0);
  EXPECT_FALSE(VideoOpeningFade);
  EXPECT_TRUE(Calls.empty());
}

TEST_F(OutroTest, BinocularsPanInOvershootAndTheBossLooksAroundWithOneEye) {
  EnterScene(1);
  using namespace o1;
  const float roofStart = VS(S_roof).FStartPos.x;
  int32_t ticks = 0;
  // Stage 0 holds the view on the sky until value 2 reaches 4, growing 0.12 a tick.
  ASSERT_TRUE(RunUntil([] { return VideoSceneStage == 1; }, 60, &ticks));
  EXPECT_EQ(ticks, 35);
  EXPECT_EQ(VideoTimeCounter2, 0.0);
  EXPECT_DOUBLE_EQ(VideoTimeCounter3, 0.1);  // reset, then the tick's own cloud step
  // Stage 1 sweeps in past the mark by 0.05 of the foreground's 7500: 375 units to the left.
  ASSERT_TRUE(RunUntil([] { return VideoSceneStage == 2; }, 600));
  EXPECT_EQ(VideoTimeCounter2, 1.05);
  Tick();
  EXPECT_NEAR(VS(S_roof).X(), roofStart - 375.0f, 40.0f);
  EXPECT_LT(VS(S_roof).X(), roofStart);
  ASSERT_TRUE(RunUntil([] { return VideoSceneStage == 3; }, 100));
  EXPECT_EQ(VideoTimeCounter2, 1.0);
  EXPECT_EQ(VT(T_boss_body).FMotionStage, 1);
  Tick();
  EXPECT_FLOAT_EQ(VS(S_roof).X(), roofStart);
  EXPECT_FLOAT_EQ(VS(S_binoculars).X(), -3.0f);  // the mask never pans

  // Ten clock units later the boss freezes; only the left pupil keeps its wobble.
  // (100 counts from the tick after the one that settled the view, one of which ran above.)
  ASSERT_TRUE(RunUntil([] { return VT(T_boss_body).FMotionStage == 2; }, 120, &ticks));
  EXPECT_EQ(ticks, 99);
  for (int32_t i = T_boss_body; i <= T_pupil1 + 1; ++i) EXPECT_EQ(VT(i).ManualCalculate(), i != T_pupil1) << i;
  EXPECT_EQ(VT(T_mouth1).Alpha(), 255);
  EXPECT_EQ(VT(T_mouth2).Alpha(), 0);
  // The eye opens 30 a tick and stops at 255, never 270 (which would draw as alpha 14); the pupil copies it.
  std::vector<int32_t> eye;
  ASSERT_TRUE(RunUntil(
      [&] {
        eye.push_back(VT(T_eye_opened1).Alpha());
        EXPECT_EQ(VT(T_pupil1).Alpha(), VT(T_eye_opened1).Alpha());
        return VT(T_boss_body).FMotionStage == 3;
      },
      20));
  EXPECT_EQ(eye, (std::vector<int32_t>{30, 60, 90, 120, 150, 180, 210, 240, 255}));
  EXPECT_EQ(VT(T_eye_opened1 + 1).Alpha(), 0);  // only the left eye opens

  // The look: right by 5 x 1.5, back, left by as much, back; then the eye shuts and the boss sleeps on.
  const float pupilStart = VT(T_pupil1).FStartPos.x;
  float lowest = pupilStart, highest = pupilStart;
  ASSERT_TRUE(RunUntil(
      [&] {
        lowest = std::min(lowest, VT(T_pupil1).X());
        highest = std::max(highest, VT(T_pupil1).X());
        EXPECT_GE(VT(T_eye_opened1).Alpha(), 0);
        EXPECT_EQ(VT(T_pupil1).Alpha(), VT(T_eye_opened1).Alpha());
        return VT(T_boss_body).FMotionStage == 12;
      },
      400));
  EXPECT_FLOAT_EQ(highest, pupilStart + 7.5f);
  EXPECT_FLOAT_EQ(lowest, pupilStart - 7.5f);
  EXPECT_EQ(VT(T_eye_opened1).Alpha(), 0);
  for (int32_t i = T_boss_body; i <= T_mouth2; ++i) EXPECT_FALSE(VT(i).ManualCalculate()) << i;
  // The scene ends by its clock (> 105) into scene 2.
  ASSERT_TRUE(RunUntil([] { return VideoSceneIndex == 2; }, 1200));
  EXPECT_TRUE(Calls.empty());
}

TEST_F(OutroTest, BirdsLowerTheBinocularsGapeAndBreakIntoSong) {
  EnterScene(2);
  using namespace o2;
  int32_t ticks = 0;
  ASSERT_TRUE(RunUntil([] { return VideoSceneStage == 1; }, 80, &ticks));
  EXPECT_EQ(ticks, 51);  // clock > 5
  // Everything freezes but bird 2's binoculars, brows and wings and the two dropping jaws.
  const std::vector<int32_t> moving{2, 13, 15, 16, 17, 26, 27, 30, 40};
  for (int32_t i = 0; i < T_count; ++i) {
    const bool moves = std::find(moving.begin(), moving.end(), i) != moving.end();
    EXPECT_EQ(VT(i).ManualCalculate(), !moves) << i;
  }
  const float binoY = VT(T_b2binoculars).FStartPos.y, beakY = VT(T_b1beak2).FStartPos.y;
  ASSERT_TRUE(RunUntil([] { return VideoSceneStage == 2; }, 60, &ticks));
  EXPECT_EQ(ticks, 40);
  EXPECT_FLOAT_EQ(VT(T_b2binoculars).Y(), binoY + 135.0f);
  EXPECT_EQ(VT(T_b2pupil1).Alpha(), 0);  // the pupils seen in the lenses are gone
  EXPECT_FLOAT_EQ(VT(T_b1beak2).Y(), beakY + 112.5f);
  EXPECT_FLOAT_EQ(VT(T_b1mouth).ScaleY(), 1.5f);
  EXPECT_EQ(VT(T_b3beak2).FMotionStage, 3);
  // Stage 2 is a hold; the binoculars stay down.
  ASSERT_TRUE(RunUntil([] { return VideoSceneStage == 3; }, 60, &ticks));
  EXPECT_EQ(ticks, 29);
  EXPECT_FLOAT_EQ(VT(T_b2binoculars).Y(), binoY + 135.0f);
  // One tick replaces the birds with the singing trio.
  Tick();
  EXPECT_EQ(VideoSceneStage, 4);
  ASSERT_EQ(VideoTransformObjects.size(), static_cast<size_t>(T_singers_count));
  for (int32_t i = 0; i < T_count; ++i) EXPECT_FALSE(VT(i).Visible()) << i;
  EXPECT_EQ(VT(T_singers_first).ImageName(), "scene_3_bird2_body2.image");
  EXPECT_EQ(VT(T_singers_first + 10).ImageName(), "outro_scene_1_bird4_body.image");
  EXPECT_EQ(VT(T_singers_count - 1).ImageName(), "scene_3_bird1_brow4.image");
  // They bob by 3 and their lower beaks open by up to 40.
  const float bodyY = VT(T_singers_first).FStartPos.y, jawY = VT(T_singers_first + 7).FStartPos.y;
  float jawLow = jawY, jawHigh = jawY - 40.0f;
  for (int32_t i = 0; i < 40; ++i) {
    Tick();
    EXPECT_NEAR(VT(T_singers_first).Y(), bodyY, 3.0f);
    jawLow = std::min(jawLow, VT(T_singers_first + 7).Y());
    jawHigh = std::max(jawHigh, VT(T_singers_first + 7).Y());
  }
  EXPECT_LT(jawLow, jawY - 30.0f);
  EXPECT_GT(jawHigh, jawY - 10.0f);
  ASSERT_TRUE(RunUntil([] { return VideoSceneIndex == 3; }, 200));
}

TEST_F(OutroTest, HamburgersToppleTheBossFreeTheNestlingsAndFadeToTheCredits) {
  EnterScene(3);
  using namespace o3;
  int32_t swallowed = 0, ticks = 0, changes = 0;
  bool burgerVisible = VT(T_hamburger).Visible();
  int32_t fellAt = 0, smileAt = 0, finalAt = 0, fullStage = 0;
  bool changing = false;
  for (ticks = 1; ticks <= 1400 && Calls.empty(); ++ticks) {
    Tick();
    if (!VT(T_hamburger).Visible() && burgerVisible) ++swallowed;
    burgerVisible = VT(T_hamburger).Visible();
    if (VideoTransformObjects.empty()) break;  // destroyed at the change's black
    EXPECT_EQ(VT(T_body4).Alpha(), 0);  // the thin fourth body is never shown
    fullStage = VT(T_body4_full).FMotionStage;
    EXPECT_LE(VT(T_eye_opened1).Alpha(), 255);
    if (fellAt == 0 && VT(T_fallen_first).Visible()) fellAt = ticks;
    if (smileAt == 0 && VT(T_smile).Visible()) smileAt = ticks;
    if (finalAt == 0 && VS(S_final).Visible()) finalAt = ticks;
    if (IsChangingScene() && !changing) ++changes;
    changing = IsChangingScene();
    if (changing) {
      EXPECT_EQ(ChangeSceneFx->Kind(), fl_video_GoTo_Credits);
    }
  }
  // Three throws; the full body took over from body 3 and fell; then the world panned and the family
  // picture filled the screen.
  EXPECT_EQ(swallowed, 3);
  EXPECT_GT(fellAt, 0);
  EXPECT_EQ(fullStage, 8);
  EXPECT_LT(fellAt, 500);
  EXPECT_GT(smileAt, fellAt);
  EXPECT_GT(finalAt, fellAt + 300);  // the pan's 0.3 takes 300 ticks
  EXPECT_LT(finalAt, smileAt);
  // The scene change to the credits started once, in the tick the closing fade reached black, and at its
  // own black it destroyed the video, built the main menu and opened the credits.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Calls, (std::vector<std::string>{"video destroy 0", "main menu", "credits"}));
  EXPECT_EQ(VideoBlackFade, nullptr);
}

TEST_F(OutroTest, TheHamburgerSceneStepByStep) {
  EnterScene(3);
  using namespace o3;
  // The bird rises from behind the ledge in 51 ticks, its face following in y.
  ASSERT_TRUE(RunUntil([] { return VideoSceneStage == 1; }, 80));
  EXPECT_FLOAT_EQ(VT(T_bird2_body).Y(), 560.0f);
  // Each swallowed hamburger fades in a fatter body over the thinner one, which then goes.
  ASSERT_TRUE(RunUntil([] { return VT(T_body2).FMotionStage == 3; }, 400));
  EXPECT_EQ(VT(T_body2).Alpha(), 255);
  EXPECT_FALSE(VT(T_boss_body1).Visible());
  EXPECT_EQ(VT(T_bird2_wing).FMotionStage, 11);
  ASSERT_TRUE(RunUntil([] { return VT(T_body3).FMotionStage == 3; }, 400));
  EXPECT_FALSE(VT(T_body2).Visible());
  ASSERT_TRUE(RunUntil([] { return VT(T_body4_full).FMotionStage == 3; }, 400));
  EXPECT_EQ(VT(T_bird2_wing).FMotionStage, 31);  // no more throws
  for (int32_t i = T_boss_body1; i <= T_boss_body1 + 18; ++i) EXPECT_FALSE(VT(i).Visible()) << i;
  // It turns about its centre: the position moves by half its drawn size first.
  Tick();
  EXPECT_EQ(VT(T_body4_full).DrawMode(), 1);
  EXPECT_FLOAT_EQ(VT(T_body4_full).X(), 688.5f + 380.0f * 1.5f / 2.0f);
  EXPECT_FLOAT_EQ(VT(T_body4_full).Y(), 195.0f + 290.0f * 1.5f / 2.0f);
  ASSERT_TRUE(RunUntil([] { return VT(T_body4_full).FMotionStage == 5; }, 200));
  EXPECT_FLOAT_EQ(VT(T_body4_full).Angle(), -1.0f);
  ASSERT_TRUE(RunUntil([] { return VT(T_body4_full).FMotionStage == 8; }, 200));
  for (int32_t i = T_fallen_first; i <= T_fallen_last; ++i) EXPECT_TRUE(VT(i).Visible()) << i;
  EXPECT_FALSE(VT(T_bird2_body).Visible());
  // The lid flies off turning over; nestling 1 jumps out of the cage and hops on the spot.
  ASSERT_TRUE(RunUntil([] { return VS(S_cage_top).FMotionStage == 4; }, 100));
  EXPECT_FLOAT_EQ(VS(S_cage_top).Angle(), 3.14f);
  ASSERT_TRUE(RunUntil([] { return VT(T_nestling1).FMotionStage == 5; }, 300));
  EXPECT_FALSE(VT(0).Visible());
  EXPECT_TRUE(VT(T_nestling1).Visible());
  EXPECT_FLOAT_EQ(VT(T_nestling1).Y(), VT(T_nestling1).FStartPos.y - 75.0f);
  // Nestling 2's jump starts the pan away; the nestlings are not panned.
  EXPECT_EQ(VideoSceneStage, 2);
  const float hopX = VT(T_nestling1).X(), catX = VT(12).X();
  for (int32_t i = 0; i < 50; ++i) Tick();
  EXPECT_FLOAT_EQ(VT(T_nestling1).X(), hopX);
  EXPECT_GT(VT(12).X(), catX + 300.0f);
  // The family picture shows from pan 0.3 on, one alpha a tick, shrinking from 3 to 1.52 about its centre.
  ASSERT_TRUE(RunUntil([] { return VS(S_final).Visible(); }, 400));
  EXPECT_EQ(VS(S_final).Alpha(), 1);
  ASSERT_TRUE(RunUntil([] { return VS(S_final).ScaleX() == 1.52f; }, 200));
  EXPECT_FLOAT_EQ(VS(S_final).X(), -1.5f);
  EXPECT_FLOAT_EQ(VS(S_final).Y(), 0.0f);
  // Nestling 2 smiles after its 75 counts of hopping.
  ASSERT_TRUE(RunUntil([] { return VT(T_smile).Visible(); }, 600));
  EXPECT_FALSE(VT(T_nestling2 + 1).Visible());
}

TEST_F(OutroTest, SkipWaitsOutTheFirstFiveUnitsAndStartsOneChangeToTheCredits) {
  CreateVideo(kVideoOutro);
  // In the first 50 ticks of the first scene a click (or Escape) does nothing.
  for (int32_t i = 0; i < 50; ++i) {
    Tick();
    MouseClicked = true;
    SkipVideo();
    VideoEscape();
  }
  EXPECT_FALSE(IsChangingScene());
  MouseClicked = false;
  Tick();  // clock 5.1
  SkipVideo();  // no click latched: nothing
  EXPECT_FALSE(IsChangingScene());
  MouseClicked = true;
  SkipVideo();
  EXPECT_FALSE(MouseClicked);
  ASSERT_TRUE(IsChangingScene());
  EXPECT_EQ(ChangeSceneFx->Kind(), fl_video_GoTo_Credits);
  // A second click while the change runs neither restarts nor doubles it.
  Tick();
  const double brightness = ChangeSceneFx->Brightness();
  MouseClicked = true;
  SkipVideo();
  VideoEscape();
  EXPECT_TRUE(MouseClicked);
  Tick();
  EXPECT_GT(ChangeSceneFx->Brightness(), brightness);
  ASSERT_TRUE(RunUntil([this] { return !Calls.empty(); }, 200));
  EXPECT_EQ(Calls, (std::vector<std::string>{"video destroy 0", "main menu", "credits"}));
}

TEST_F(OutroTest, SkipNearTheEndIsNotRestartedWhenTheClosingFadeReachesBlack) {
  EnterScene(3);
  // Run to the closing fade, then skip halfway to black.
  ASSERT_TRUE(RunUntil([] { return VideoBlackFade->Visible() && Overlay() >= 100.0f; }, 1100));
  MouseClicked = true;
  SkipVideo();
  ASSERT_TRUE(IsChangingScene());
  double previous = ChangeSceneFx->Brightness();
  ASSERT_TRUE(RunUntil(
      [&] {
        if (Calls.empty()) {
          // The change only darkens: reaching 255 on the overlay must not start it again from clear.
          EXPECT_GE(ChangeSceneFx->Brightness(), previous);
          previous = ChangeSceneFx->Brightness();
        }
        return !Calls.empty();
      },
      200));
  EXPECT_EQ(Calls, (std::vector<std::string>{"video destroy 0", "main menu", "credits"}));
}

// The last level, finished for the first time, opens the outro; finished again, the map.
TEST_F(OutroTest, LastLevelOpensTheOutroTheFirstTimeOnly) {
  int32_t maps = 0;
  SceneChangeHooks.MapScene = [&maps](TKM_Message Msg) {
    if (Msg == msg_Create) ++maps;
  };
  ResetProfilesState();
  LevelsList = {TLevelListElement{1, "level_build", {}, true}};
  Player.Levels.assign(1, TPlayerSavedLevel{});
  Player.Level = 0;
  Player.GameWasCompleted = false;
  EXPECT_FALSE(GoToNextLevel());
  EXPECT_TRUE(Player.GameWasCompleted);
  EXPECT_EQ(Calls, (std::vector<std::string>{"video create 1"}));
  EXPECT_EQ(maps, 0);
  Calls.clear();
  EXPECT_FALSE(GoToNextLevel());
  EXPECT_TRUE(Calls.empty());
  EXPECT_EQ(maps, 1);
  LevelsList.clear();
  ResetProfilesState();
  ResetLevelFlow();
}

// ----- Screenshots of each scene from the built archives -----

std::optional<platform::TArchive> OpenData(const char* name) {
  const char* dir = std::getenv("ORV_DATA_DIR");
  if (dir == nullptr) return std::nullopt;
  return platform::TArchive::Open(std::filesystem::path(dir) / name, nullptr);
}

TEST(OutroScreenshots, EachSceneDrawnOffscreen) {
  auto common = OpenData("Common.dan");
  auto outro = OpenData("Video_2.dan");
  if (!common || !outro) GTEST_SKIP() << "the picture archives are not built";
  auto shared = OpenData("Video_0.dan");
  std::string error;
  auto canvas = platform::Canvas::Offscreen(960, 540, &error);
  ASSERT_NE(canvas, nullptr) << error;
  auto images = std::make_unique<platform::TImageList>(canvas.get());
  AddPicturesFromArchive(*images, *common);
  AddPicturesFromArchive(*images, *outro);
  if (shared) AddPicturesFromArchive(*images, *shared);
  ResetCutsceneRuntime();
  CreateSceneEngine(images.get(), canvas.get());
  SceneEngine->SetVisibleLeft(0);
  SceneEngine->SetVisibleTop(0);
  SceneEngine->SetVisibleWidth(960);
  SceneEngine->SetVisibleHeight(540);
  ScreenScale = TPoint2{0.5f, 0.5f};
  ScreenOffset = TPoint2{0.0f, 0.0f};
  RegisterOutroScenes();
  struct TShot {
    int32_t Scene, Ticks;
    const char* File;
  };
  // Each scene from its start; the shot is taken after that many ticks.
  const TShot shots[] = {{0, 150, "/tmp/orvane_outro_0_roof.png"},      {1, 20, "/tmp/orvane_outro_1_sky.png"},
                         {1, 420, "/tmp/orvane_outro_1_boss_looks.png"}, {2, 40, "/tmp/orvane_outro_2_gape.png"},
                         {2, 150, "/tmp/orvane_outro_2_song.png"},       {3, 160, "/tmp/orvane_outro_3_throw.png"},
                         {3, 470, "/tmp/orvane_outro_3_fallen.png"},     {3, 900, "/tmp/orvane_outro_3_final.png"}};
  for (const TShot& shot : shots) {
    CreateVideo(kVideoOutro);
    ClearVideoObjects();
    VideoTimeCounter = 0.0;
    VideoSceneStage = 0;
    BuildVideoScene(kVideoOutro, shot.Scene);
    for (int32_t i = 0; i < shot.Ticks && VideoSceneIndex == shot.Scene; ++i) {
      UpdateVideo();
      SceneEngine->Move(1.0f);
      SceneEngine->Purge();
    }
    canvas->Clear(0xFF203040u);
    SceneEngine->Draw();
    EXPECT_TRUE(canvas->SavePNG(shot.File)) << shot.File;
    KillVideo();
    SceneEngine->Purge();
  }
  FreeSceneEngine();
  ResetCutsceneRuntime();
  ResetScreenScale();
}

}  // namespace
}  // namespace orvane
