// The cut-scene runtime on small fake scripts: which layer shows at which tick, the fades between
// scenes, the skip rule, and the hand-overs to the first level and to the credits.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cutscene_test_support.h"
#include "cutscenes/cutscene_runtime.h"
#include "cutscenes/register_cutscenes.h"
#include "cutscenes/transform_templates.h"
#include "engine/screen_scale.h"
#include "engine/sprites/sprite_engine.h"
#include "platform/image_list.h"
#include "screens/main_menu.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/profiles.h"
#include "shell/scene_table.h"
#include "shell/scene_transitions.h"

namespace orvane {
namespace {

using K = TVideoObjectKind;

// Scene 0: a wobbling layer and a plain one; the plain one hides after clock 2, the scene ends after 3.
constexpr std::array kRows0{
    TVideoObjectRow{.Kind = K::Transform, .Part = "layer", .X = 10, .Y = 20, .Z = 1, .Template = 2},
    TVideoObjectRow{.Kind = K::Simple, .Part = "plain", .X = 0, .Y = 0, .Z = 0, .SpeedX = 0.5f},
};
// Scene 1: one layer, added hidden; shown by its rule once the opening fade is over.
constexpr std::array kRows1{
    TVideoObjectRow{.Kind = K::Simple, .Part = "late", .Z = 0, .Flags = kRowHidden},
};
void HidePlainAfter2() {
  if (VideoTimeCounter > 2.0) VS(0).SetVisible(false);
}
void ShowLateAfterFade() {
  if (!VideoOpeningFade) VS(0).SetVisible(true);
}
bool ClockAbove3() { return VideoTimeCounter > 3.0; }
bool ShownAndClockAbove1() { return !VideoOpeningFade && VideoTimeCounter > 1.0; }
bool ClockAbove6() { return VideoTimeCounter > 6.0; }
constexpr std::array kRules0{TVideoRule{.Fn = HidePlainAfter2}};
constexpr std::array kRules1{TVideoRule{.Fn = ShowLateAfterFade}};

const std::array<TVideoSceneScript, 2> kFakeOutro{{
    {.Build = {"fake_", kRows0}, .Rules = kRules0, .OpeningFade = false, .ClosingStep = 50.0f,
     .EndCondition = ClockAbove3},
    {.Build = {"fake_", kRows1}, .Rules = kRules1, .OpeningFade = true, .ClosingStep = 100.0f,
     .EndCondition = ShownAndClockAbove1, .End = TVideoSceneEnd::ChangeAtBlack},
}};
// An intro of one scene that ends by the change itself, like the last intro scene.
const std::array<TVideoSceneScript, 1> kFakeIntro{{
    {.Build = {"fake_", kRows1}, .Rules = {}, .OpeningFade = false, .EndCondition = ClockAbove6,
     .End = TVideoSceneEnd::ChangeAtEnd, .EndStage = 5},
}};

// A scene that opens from black and ends by its clock with the usual +10 fade, then the credits.
const std::array<TVideoSceneScript, 1> kOpenThenClose{{
    {.Build = {"fake_", kRows1}, .Rules = {}, .OpeningFade = true, .ClosingStep = 10.0f,
     .EndCondition = ClockAbove6, .End = TVideoSceneEnd::ChangeAtBlack},
}};
// Two scenes joined by a hard cut: at black the overlay drops to 0 and the next scene shows at once.
constexpr std::array kRowsBeforeCut{
    TVideoObjectRow{.Kind = K::Simple, .Part = "plain", .X = 0, .Y = 0, .Z = 0},
    TVideoObjectRow{.Kind = K::Transform, .Part = "layer", .X = 100, .Y = 100, .Z = 1, .Template = 2},
};
constexpr std::array kRowsAfterCut{
    TVideoObjectRow{.Kind = K::Simple, .Part = "late", .X = 300, .Y = 300, .Z = 0},
};
const std::array<TVideoSceneScript, 2> kHardCut{{
    {.Build = {"fake_", kRowsBeforeCut}, .Rules = {}, .OpeningFade = false, .ClosingStep = 100.0f,
     .ResetOverlayToZero = true, .EndCondition = ClockAbove3},
    {.Build = {"fake_", kRowsAfterCut}, .Rules = {}, .OpeningFade = false},
}};

class CutsceneRuntimeTest : public testing_cutscenes::CutsceneFixture {
 protected:
  void SetUp() override {
    CutsceneFixture::SetUp();
    AddPicture("Grain.image", 8, 8);
    AddPicture("fake_layer.image", 40, 30);
    AddPicture("fake_plain.image", 20, 20);
    AddPicture("fake_late.image", 20, 20);
    OpenScene();
    SetVideoScripts(kVideoIntro, kFakeIntro);
    SetVideoScripts(kVideoOutro, kFakeOutro);
  }
  void TearDown() override {
    CutsceneFixture::TearDown();
    ResetMainMenu();
  }
  // One process step of state 13: the script, then the engine's move pass and the purge.
  void Tick() {
    UpdateVideo();
    SceneEngine->Move(1.0f);
    SceneEngine->Purge();
  }
};

TEST_F(CutsceneRuntimeTest, TimelineOfLayersFadesAndTheEndAtBlack) {
  CreateVideo(kVideoOutro);
  ASSERT_EQ(VideoTransformObjects.size(), 1u);
  ASSERT_EQ(VideoSimpleObjects.size(), 1u);
  ASSERT_NE(VideoGrain, nullptr);
  ASSERT_NE(VideoBlackFade, nullptr);
  EXPECT_FALSE(VideoBlackFade->Visible());
  EXPECT_EQ(VideoGrain->Z(), 9000);
  EXPECT_EQ(VideoGrain->Alpha(), 25);
  // The template's radius 7 of corner 2 is built as 10.5.
  EXPECT_DOUBLE_EQ(VT(0).FTransformInfo[1].RadiusX, 10.5);
  TVideoSimpleObject* plain = &VS(0);

  // The clock adds 0.1 in double: after 20 ticks it is just above 2, so "plain" hides in tick 20, having
  // drifted 0.5 a tick until then.
  for (int tick = 1; tick <= 19; ++tick) Tick();
  EXPECT_TRUE(plain->Visible());
  EXPECT_FLOAT_EQ(plain->X(), 9.5f);
  Tick();
  EXPECT_FALSE(plain->Visible());

  // The closing fade starts in the first tick with clock above 3 (tick 31): 50, 100, ... 250, 255.
  std::vector<int32_t> alphas;
  while (VideoSceneIndex == 0 && alphas.size() < 50) {
    Tick();
    if (VideoBlackFade->Visible()) alphas.push_back(VideoBlackFade->Alpha());
  }
  EXPECT_EQ(alphas, (std::vector<int32_t>{50, 100, 150, 200, 250, 255}));
  // At black the first scene's objects are gone and scene 1 is built under the overlay.
  EXPECT_EQ(VideoSceneIndex, 1);
  ASSERT_EQ(VideoSimpleObjects.size(), 1u);
  EXPECT_TRUE(VideoTransformObjects.empty());
  EXPECT_EQ(VideoTimeCounter, 0.0);
  EXPECT_TRUE(VideoOpeningFade);

  // Opening fade: 245, 235, ... 5, 0 over 26 ticks, then the clock restarts at 0 and the late layer shows.
  TVideoSimpleObject& late = VS(0);
  int ticks = 0;
  while (VideoOpeningFade && ticks < 100) {
    Tick();
    ++ticks;
    if (VideoOpeningFade) {
      EXPECT_FALSE(late.Visible());
    }
  }
  EXPECT_EQ(ticks, 26);
  EXPECT_FALSE(VideoBlackFade->Visible());
  EXPECT_EQ(VideoTimeCounter, 0.0);
  Tick();
  EXPECT_TRUE(late.Visible());

  // Its closing fade (+100) must not be undone by the opening rule, and at 255 the credits change starts
  // once; the overlay then stays at black.
  for (int i = 0; i < 20 && !IsChangingScene(); ++i) Tick();
  ASSERT_TRUE(IsChangingScene());
  EXPECT_EQ(ChangeSceneFx->Kind(), fl_video_GoTo_Credits);
  EXPECT_EQ(VideoBlackFade->Alpha(), 255);
  for (int i = 0; i < 5; ++i) MoveSceneFade();
  const double brightness = ChangeSceneFx->Brightness();
  for (int i = 0; i < 5; ++i) Tick();
  EXPECT_EQ(VideoBlackFade->Alpha(), 255);
  EXPECT_GE(ChangeSceneFx->Brightness(), brightness) << "the change restarted from clear";
}

TEST_F(CutsceneRuntimeTest, AClosingFadeIsNotUndoneByTheOpeningRule) {
  SetVideoScripts(kVideoOutro, kOpenThenClose);
  CreateVideo(kVideoOutro);
  // Built at black, as after an earlier scene's closing fade.
  VideoBlackFade->FRealAlpha = 255.0f;
  VideoBlackFade->SetVisible(true);
  int ticks = 0;
  while (VideoBlackFade->Visible() && ticks < 100) {
    Tick();
    ++ticks;
  }
  ASSERT_EQ(ticks, 26);
  // The clock starts at the clear picture; after clock 6 the overlay must climb by 10 a tick all the way,
  // although it is visible and above 0 just as in the opening fade.
  std::vector<int32_t> closing;
  for (int i = 0; i < 100 && !IsChangingScene(); ++i) {
    Tick();
    if (VideoBlackFade->Visible()) closing.push_back(VideoBlackFade->Alpha());
  }
  std::vector<int32_t> expected;
  for (int32_t a = 10; a <= 250; a += 10) expected.push_back(a);
  expected.push_back(255);
  EXPECT_EQ(closing, expected);
  ASSERT_TRUE(IsChangingScene());
  EXPECT_EQ(ChangeSceneFx->Kind(), fl_video_GoTo_Credits);
}

TEST_F(CutsceneRuntimeTest, AHardCutDrawsNothingOfTheSceneBefore) {
  SetVideoScripts(kVideoOutro, kHardCut);
  CreateVideo(kVideoOutro);
  // The frame order of the game: the script and the move pass, the draw, and only then the purge.
  int32_t cutDrawn = -1;
  for (int i = 0; i < 60 && cutDrawn < 0; ++i) {
    UpdateVideo();
    SceneEngine->Move(1.0f);
    SceneEngine->Draw();
    if (VideoSceneIndex == 1) cutDrawn = SceneEngine->DrawCount();
    SceneEngine->Purge();
  }
  ASSERT_GE(cutDrawn, 0) << "the scene never ended";
  EXPECT_FALSE(VideoBlackFade->Visible());
  EXPECT_EQ(VideoBlackFade->Alpha(), 0);
  // The frame of the cut shows what the next frame shows: the grain and the new layer, no dead leftovers.
  SceneEngine->Draw();
  EXPECT_EQ(cutDrawn, SceneEngine->DrawCount());
  EXPECT_EQ(cutDrawn, 2);
}

TEST_F(CutsceneRuntimeTest, SkipRule) {
  struct Case {
    const char* what;
    int32_t scene;
    double clock;
    bool clicked;
    bool changing;
    bool escape;
    bool starts;
  };
  const Case cases[] = {
      {"click in the first 50 ticks of scene 0", 0, 4.95, true, false, false, false},
      {"click at clock 5.0 exactly", 0, 5.0, true, false, false, false},
      {"click after clock 5", 0, 5.05, true, false, false, true},
      {"click early in a later scene", 1, 0.0, true, false, false, true},
      {"no click latched", 1, 3.0, false, false, false, false},
      {"click while a change fades", 1, 3.0, true, true, false, false},
      {"Escape needs no latch", 0, 6.0, false, false, true, true},
      {"Escape early in scene 0", 0, 1.0, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetSceneTransitions();
    CreateChangeSceneFx();
    VideoKind = kVideoIntro;
    VideoSceneIndex = c.scene;
    VideoTimeCounter = c.clock;
    MouseClicked = c.clicked;
    if (c.changing) StartChangeScene(fl_Game_GotoMap, 1.75);
    if (c.escape)
      VideoEscape();
    else
      SkipVideo();
    if (c.starts) {
      EXPECT_TRUE(IsChangingScene());
      EXPECT_EQ(ChangeSceneFx->Kind(), fl_video_GoTo_Game);
      EXPECT_FALSE(MouseClicked) << "the latch is consumed";
    } else if (!c.changing) {
      EXPECT_FALSE(IsChangingScene());
      EXPECT_EQ(MouseClicked, c.clicked) << "an early click is neither used nor cleared";
    } else {
      EXPECT_EQ(ChangeSceneFx->Kind(), fl_Game_GotoMap);
    }
  }
}

TEST_F(CutsceneRuntimeTest, ASkipNearTheNaturalEndDoesNotRestartTheFade) {
  CreateVideo(kVideoIntro);
  VideoTimeCounter = 5.5;  // skippable, and the end (clock > 6) comes 5 ticks later
  MouseClicked = true;
  SkipVideo();
  ASSERT_TRUE(IsChangingScene());
  for (int i = 0; i < 20; ++i) MoveSceneFade();
  const double brightness = ChangeSceneFx->Brightness();
  ASSERT_GT(brightness, 0.0);
  // The end condition now holds under the skip's fade: the change goes on, it does not start again.
  for (int i = 0; i < 10; ++i) Tick();
  EXPECT_EQ(VideoSceneStage, 5);
  EXPECT_GE(ChangeSceneFx->Brightness(), brightness) << "the change restarted from clear";
}

TEST_F(CutsceneRuntimeTest, HandOversToTheFirstLevelAndToTheCredits) {
  RegisterCutscenes();
  std::vector<std::string> calls;
  SceneChangeHooks.StartLevel = [&](int32_t level) { calls.push_back("level " + std::to_string(level)); };
  SceneChangeHooks.MainMenuScene = [&](TKM_Message m) { calls.push_back(m == msg_Create ? "menu+" : "menu-"); };
  SceneChangeHooks.CreditsScene = [&](TKM_Message m) { calls.push_back(m == msg_Create ? "credits+" : "credits-"); };
  Player.Level = 0;

  for (const uint8_t video : {kVideoIntro, kVideoOutro}) {
    SCOPED_TRACE(static_cast<int>(video));
    calls.clear();
    Player.GameWasStarted = false;
    VideoKind = video;
    GameState = 13;
    CreateVideo(video);
    ASSERT_NE(VideoGrain, nullptr);
    StartVideoEndChange();
    ASSERT_TRUE(IsChangingScene());
    ChangeSceneAtBlack(ChangeSceneFx->Kind());
    EXPECT_EQ(VideoGrain, nullptr);
    EXPECT_EQ(VideoBlackFade, nullptr);
    EXPECT_TRUE(VideoSimpleObjects.empty());
    EXPECT_TRUE(VideoTransformObjects.empty());
    EXPECT_TRUE(Player.GameWasStarted);
    if (video == kVideoIntro) {
      EXPECT_EQ(calls, (std::vector<std::string>{"level 0"}));
      EXPECT_EQ(GameState, 0);
    } else {
      EXPECT_EQ(calls, (std::vector<std::string>{"menu+", "credits+"}));
    }
    ResetSceneTransitions();
    CreateChangeSceneFx();
    RegisterSceneTransitions();
    RegisterCutscenes();
    SceneChangeHooks.StartLevel = [&](int32_t level) { calls.push_back("level " + std::to_string(level)); };
    SceneChangeHooks.MainMenuScene = [&](TKM_Message m) { calls.push_back(m == msg_Create ? "menu+" : "menu-"); };
    SceneChangeHooks.CreditsScene = [&](TKM_Message m) {
      calls.push_back(m == msg_Create ? "credits+" : "credits-");
    };
  }
  // The main menu's first start now fades into the intro.
  ASSERT_TRUE(MainMenuHooks.FirstStart);
  MainMenuHooks.FirstStart();
  ASSERT_TRUE(IsChangingScene());
  EXPECT_EQ(ChangeSceneFx->Kind(), fl_Intro);
}

TEST_F(CutsceneRuntimeTest, ObjectSizesComeFromTheirPictures) {
  AddPicture("fake_panorama.image", 2560, 720);
  // The sizes the window test reads: the pattern size times the build scale, never below the pattern
  // size, and 0 for a picture the packs lack.
  struct Case {
    TVideoObjectRow Row;
    int32_t Width, Height;
  };
  const Case cases[] = {
      {{.Kind = K::Transform, .Part = "layer"}, 60, 45},
      {{.Kind = K::ManualTransform, .Part = "layer", .Scale = 1.0f}, 40, 30},
      {{.Kind = K::Simple, .Part = "plain", .Scale = 1.5f, .ScaleY = 3.0f}, 30, 60},
      {{.Kind = K::Simple, .Part = "plain", .Scale = 0.7f}, 20, 20},
      {{.Kind = K::Animated, .Part = "late", .AnimCount = 1, .AnimSpeed = 0.5f}, 30, 30},
      {{.Kind = K::Transform, .Part = "nothing"}, 0, 0},
      {{.Kind = K::Simple, .Part = "nothing"}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Row.Part) + " at scale " + std::to_string(c.Row.Scale));
    AddVideoGroup({"fake_", std::span(&c.Row, 1)});
    const bool transform = c.Row.Kind == K::Transform || c.Row.Kind == K::ManualTransform;
    const TSprite& built = transform ? static_cast<const TSprite&>(*VideoTransformObjects.back())
                                     : static_cast<const TSprite&>(*VideoSimpleObjects.back());
    EXPECT_EQ(built.Width(), c.Width);
    EXPECT_EQ(built.Height(), c.Height);
  }
  ClearVideoObjects();
  SceneEngine->Purge();

  // A panorama whose left edge lies far off the screen still reaches into it, so it must be drawn: with
  // the constructor's 64 x 64 the window test would drop it.
  const TVideoObjectRow panorama{.Kind = K::Simple, .Part = "panorama", .X = -2400, .Y = 0};
  AddVideoGroup({"fake_", std::span(&panorama, 1)});
  SceneEngine->Draw();
  EXPECT_EQ(SceneEngine->DrawCount(), 1);
}

TEST_F(CutsceneRuntimeTest, TemplatesAndScriptHelpers) {
  // Template 9 runs against template 8; template 0's corner 3 has an x axis of radius 0.
  EXPECT_DOUBLE_EQ(VideoTemplate(8)[1].Speed, 8.0);
  EXPECT_DOUBLE_EQ(VideoTemplate(9)[1].Speed, -8.0);
  EXPECT_TRUE(VideoTemplate(0)[2].EnabledX);
  EXPECT_DOUBLE_EQ(VideoTemplate(0)[2].RadiusX, 0.0);
  EXPECT_DOUBLE_EQ(VideoTemplate(32)[0].RadiusY, 45.0);
  EXPECT_FALSE(VideoTemplate(132)[0].EnabledX || VideoTemplate(132)[3].EnabledY);
  EXPECT_EQ(&VideoTemplate(999), &VideoTemplate(132));

  // A copied template keeps its stored radius; a built one is scaled by 1.5.
  CreateVideo(kVideoOutro);
  CopyVideoTemplate(VT(0), 32);
  EXPECT_DOUBLE_EQ(VT(0).FTransformInfo[0].RadiusY, 45.0);

  // Alphas are clamped: 270 would spill into the colour bits and draw nearly transparent.
  SetVideoAlpha(VS(0), 270.0);
  EXPECT_EQ(VS(0).Alpha(), 255);
  SetVideoAlpha(VS(0), -15.0);
  EXPECT_EQ(VS(0).Alpha(), 0);

  // A cat at rest keeps its heading instead of taking 0 / 0.
  EXPECT_FLOAT_EQ(VideoCurveAngle({5, 5}, {5, 5}, 120, 40, 1.25f), 1.25f);
  EXPECT_NE(VideoCurveAngle({6, 5}, {5, 5}, 120, 40, 1.25f), 1.25f);

  // A missing row answers a stand-in instead of reading past the list.
  EXPECT_EQ(VT(99).Engine(), nullptr);
  // A picture that is missing gives size 0: the object collapses onto its position, nothing crashes.
  const TVideoObjectRow missing{.Kind = K::Transform, .Part = "nothing", .X = 3, .Y = 4};
  AddVideoGroup({"fake_", std::span(&missing, 1)});
  EXPECT_FLOAT_EQ(VT(1).X3(), 3.0f);
  EXPECT_FLOAT_EQ(VT(1).Y3(), 4.0f);
  // One that wobbles (corner 2 by 7 x 1.5 in x, corner 3 as much in y) swings about that point alone.
  const TVideoObjectRow wobbling{.Kind = K::Transform, .Part = "nothing", .X = 3, .Y = 4, .Template = 2};
  AddVideoGroup({"fake_", std::span(&wobbling, 1)});
  float swing = 0.0f;
  for (int i = 0; i < 40; ++i) {
    SceneEngine->Move(1.0f);
    EXPECT_NEAR(VT(2).X2(), 3.0f, 10.5f);
    EXPECT_NEAR(VT(2).Y3(), 4.0f, 10.5f);
    EXPECT_FLOAT_EQ(VT(2).X1(), 3.0f);
    swing = std::max(swing, std::abs(VT(2).X2() - 3.0f));
  }
  EXPECT_GT(swing, 5.0f);
}

}  // namespace
}  // namespace orvane
