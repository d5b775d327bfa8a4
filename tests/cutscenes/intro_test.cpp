// The intro's five scripts played whole on a fake step count: each scene's length, the wing flaps of
// the sleeping bird, the cats' carry, and the hand-over to the first level once the last scene ends; then
// single scenes: the nestling's lean, the wire cats' heading, and a skip just before the last scene ends.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cutscene_test_support.h"
#include "cutscenes/cutscene_runtime.h"
#include "cutscenes/intro_scenes.h"
#include "cutscenes/transform_templates.h"
#include "engine/screen_scale.h"
#include "engine/sprites/sprite_engine.h"
#include "platform/image_list.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/scene_table.h"
#include "shell/scene_transitions.h"

namespace orvane {
namespace {

class IntroTest : public testing_cutscenes::CutsceneFixture {
 protected:
  void SetUp() override {
    CutsceneFixture::SetUp();
    // Parts with a size where a rule reads it: the cats' paws stretch from their edges.
    AddPicture("scene_2_cat1_hand2.image", 60, 40);
    AddPicture("scene_2_cat2_hand2.image", 50, 60);
    OpenScene();
    SetVideoScripts(kVideoIntro, IntroScenes());
  }
  // One process step of state 13: the script, then the engine's move pass and the purge.
  void Tick() {
    UpdateVideo();
    SceneEngine->Move(1.0f);
    SceneEngine->Purge();
  }
  // Starts scene `scene` of the intro under the black overlay, as at the end of the scene before.
  void EnterScene(int32_t scene) {
    VideoKind = kVideoIntro;
    CreateVideo(kVideoIntro);
    ClearVideoObjects();
    VideoTimeCounter = 0.0;
    VideoSceneStage = 0;
    VideoBlackFade->FRealAlpha = 255.0f;
    VideoBlackFade->WriteAlpha(255);
    VideoBlackFade->SetVisible(true);
    BuildVideoScene(kVideoIntro, scene);
    SceneEngine->Purge();
  }
};

TEST_F(IntroTest, PlaysWholeAndHandsOverToTheFirstLevel) {
  VideoKind = kVideoIntro;
  CreateVideo(kVideoIntro);
  std::vector<int> sceneStarts{0};
  int changeTick = 0;
  bool flapSeen = false, flapStopped = false, nestling1Carried = false, catsReturned = false;
  for (int tick = 1; tick <= 4000 && changeTick == 0; ++tick) {
    const int32_t scene = VideoSceneIndex;
    UpdateVideo();
    SceneEngine->Move(1.0f);
    SceneEngine->Purge();
    if (VideoSceneIndex != scene) sceneStarts.push_back(tick);
    if (IsChangingScene()) changeTick = tick;
    if (VideoSceneIndex == 3 && VideoTransformObjects.size() > 11) {
      const TVideoTransformObject& wing = VT(10);
      if (VideoTimeCounter > 30.1 && VideoTimeCounter < 32.9) {
        // Copied as stored: radius 45, not 67.5.
        flapSeen = flapSeen || wing.FTransformInfo[0].RadiusY == 45.0;
      }
      if (VideoTimeCounter > 33.1 && VideoTimeCounter < 52.9 && !wing.FTransformInfo[0].EnabledY) flapStopped = true;
      if (VideoTransformObjects.size() > 26 && VT(26).FMotionStage == 2 && VT(25).FMotionStage == 6)
        nestling1Carried = nestling1Carried || VT(17).Z() == -4;
      if (VideoSceneStage == 3 && VS(11).Visible()) catsReturned = true;
    }
  }
  // Intro 0 ends after clock 20 (tick 200) with 26 ticks of fade: 3.75 s, as the scene's sound.
  ASSERT_EQ(sceneStarts.size(), 5u);
  EXPECT_EQ(sceneStarts[1], 225);
  // Each later scene within a few ticks of its length: 3.2 s, 5.4 s, 13.4 s.
  EXPECT_NEAR(sceneStarts[2] - sceneStarts[1], 192, 6);
  EXPECT_NEAR(sceneStarts[3] - sceneStarts[2], 324, 6);
  EXPECT_NEAR(sceneStarts[4] - sceneStarts[3], 804, 12);
  // The last scene starts the change to the first level itself, after about 5.9 s.
  ASSERT_GT(changeTick, 0);
  EXPECT_NEAR(changeTick - sceneStarts[4], 354, 6);
  EXPECT_EQ(ChangeSceneFx->Kind(), fl_video_GoTo_Game);
  EXPECT_EQ(VideoSceneStage, 5);
  EXPECT_TRUE(flapSeen);
  EXPECT_TRUE(flapStopped);
  EXPECT_TRUE(nestling1Carried);
  EXPECT_TRUE(catsReturned);
  // The scene keeps running under the change and never starts it again.
  const double brightness = ChangeSceneFx->Brightness();
  for (int i = 0; i < 30; ++i) UpdateVideo();
  EXPECT_DOUBLE_EQ(ChangeSceneFx->Brightness(), brightness);
}

// A stage set by a rule first runs in the next tick. Nestling 2 leans towards the worm while the restarted
// clock is below 1 (ticks 0.1 .. 0.9999, ten of them) and back while it is below 2 (nine ticks), so its
// corners end 9 off; run in the same tick as the stage change it would lean eleven ticks.
TEST_F(IntroTest, NestlingTwoLeansTenTicksAndBackNine) {
  EnterScene(1);
  constexpr int32_t kNestling2Body = 38;
  TVideoTransformObject& body = VT(kNestling2Body);
  // While the body does not wobble its corners move only by the lean, so every step can be counted,
  // from the tick that stops the wobble on.
  int32_t leans = 0, backs = 0, stage1Ticks = 0;
  for (int32_t tick = 0; tick < 400 && stage1Ticks < 20; ++tick) {
    const float x1 = body.X1(), y4 = body.Y4();
    Tick();
    if (!body.ManualCalculate()) continue;
    if (VideoSceneStage == 1) ++stage1Ticks;
    const float dx = body.X1() - x1, dy = body.Y4() - y4;
    if (dx == -9.0f && dy == -9.0f) ++leans;
    if (dx == 9.0f && dy == 9.0f) ++backs;
  }
  ASSERT_EQ(stage1Ticks, 20);
  EXPECT_EQ(leans, 10);
  EXPECT_EQ(backs, 9);
}

// The wire cats of scene 3 take their first heading from their curve's own start, and a cat that has
// arrived keeps its heading instead of one made up from a zero-length step.
TEST_F(IntroTest, WireCatsHeadAlongTheirCurvesAndKeepTheHeadingAtRest) {
  EnterScene(3);
  constexpr int32_t kCat1 = 11;
  TVideoSimpleObject& cat = VS(kCat1);
  int32_t ticks = 0;
  while (cat.FMoveTime == 0.0f && ticks < 10) {
    Tick();
    ++ticks;
  }
  ASSERT_GT(cat.FMoveTime, 0.0f);
  const float first = cat.Angle();
  Tick();
  // Walking left and a little down the wire: about -32 degrees, as the next step.
  EXPECT_NEAR(first, cat.Angle(), 0.05f);
  EXPECT_NEAR(first * 180.0f / 3.14159265f, 360.0f - 32.0f, 3.0f);

  // Down the second curve to the roof; in the ticks after it ends the cat stands still.
  float lastMoving = 0.0f;
  while (!(cat.FMoveTime >= 1.0f && cat.ImageName() == "scene_2_catonwire2.image") && ticks < 600) {
    Tick();
    ++ticks;
    lastMoving = cat.Angle();
  }
  ASSERT_EQ(cat.ImageName(), "scene_2_catonwire2.image");
  ASSERT_EQ(VideoSceneStage, 1) << "the cat should arrive before the big cats come";
  int32_t rests = 0;
  while (VideoSceneStage == 1 && ticks < 700) {
    Tick();
    ++ticks;
    ++rests;
    EXPECT_FLOAT_EQ(cat.Angle(), lastMoving);
    EXPECT_FLOAT_EQ(cat.X(), 624.0f);
  }
  EXPECT_GT(rests, 0);
}

// A click in the last ticks of the last scene: the scene's own end then comes under the skip's fade and
// must leave that fade running instead of starting it again from a clear picture.
TEST_F(IntroTest, ASkipJustBeforeTheLastSceneEndsFadesOnce) {
  EnterScene(4);
  int32_t ticks = 0;
  while (!(VideoSceneStage == 4 && VideoTimeCounter > 29.0) && ticks < 600) {
    Tick();
    ++ticks;
  }
  ASSERT_EQ(VideoSceneStage, 4);
  MouseClicked = true;
  SkipVideo();
  ASSERT_TRUE(IsChangingScene());
  ASSERT_EQ(ChangeSceneFx->Kind(), fl_video_GoTo_Game);
  double previous = ChangeSceneFx->Brightness();
  for (int32_t i = 0; i < 80 && IsChangingScene() && ChangeSceneFx->Brightness() < 255.0; ++i) {
    Tick();
    EXPECT_GE(ChangeSceneFx->Brightness(), previous) << "tick " << i << " after the click";
    previous = ChangeSceneFx->Brightness();
  }
  EXPECT_EQ(VideoSceneStage, 5) << "the scene's own end came under the fade";
}

}  // namespace
}  // namespace orvane
