// The intro's five scripts played whole on a fake step count: each scene's length, the wing flaps of
// the sleeping bird, the cats' carry, and the hand-over to the first level once the last scene ends.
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

}  // namespace
}  // namespace orvane
