// Buttons: light and decay, the hover and click sounds, clicks delivered by the input routing, width
// templates, pictures and collision rectangles.
#include <gtest/gtest.h>

#include <vector>

#include "shell/sound_service.h"
#include "shell/button_test_support.h"

namespace orvane {
namespace {

using testing_ui::UiSceneFixture;

// Tests buttons by feeding cursor moves and clicks into the input routing and stepping the scene.
// The routing hands the sprite under the cursor to the SceneTable entry for the current GameState;
// the handler installed here passes it to HoverButton, which lights the button, plays the sounds
// and reports whether a click acts. MouseClicked is the latch that carries a click to that handler
// and is cleared once a button takes it. Width templates, collision rectangles and light limits
// are checked on the sprites directly.
constexpr uint8_t kMainMenuState = 6;

class ButtonTest : public UiSceneFixture {
 protected:
  void SetUp() override {
    UiSceneFixture::SetUp();
    GameState = kMainMenuState;
    // The entry is filled for the same state that GameState was just given, as the routing picks
    // the handler by it. It captures this fixture to log the button names in Acted.
    SceneTable.ButtonClick[kMainMenuState] = [this](TSprite* sprite) {
      auto* button = dynamic_cast<TButtonSprite2*>(sprite);
      if (button == nullptr) return;
      // Hovering raises the light to 100; the name is logged only when HoverButton reports a
      // click, so plain hovering leaves Acted empty.
      if (HoverButton(*button, 100.0f, MouseClicked)) Acted.push_back(button->ButtonName());
    };
  }

  TButtonSprite2* MakeButton(TButtonName name, TPoint2 pos, float fadeSpeed) {
    auto* b = CreateSprite<TButtonSprite2>(SceneEngine);
    b->SetButtonName(name);
    b->WriteButtonImage("Button_1");
    b->WriteZ(100);
    TKMTextButton caption;
    caption.Scale = TPoint2{1.0f, 1.0f};
    caption.ButtonWidth = 208;
    caption.ButtonScale = TPoint2{1.0f, 1.0f};
    b->WriteParameters(caption);
    b->WriteButtonShadow(true);
    b->SetLightFadeSpeed(fadeSpeed);
    b->WritePosition(pos);
    // Comes last, once width and position are set, because the collision rectangle follows from
    // both.
    b->UpdateCollisionParameters();
    return b;
  }

  [[nodiscard]] int32_t CountSound(int32_t index) const {
    int32_t n = 0;
    for (int32_t s : Sounds) n += s == index ? 1 : 0;
    return n;
  }

  std::vector<TButtonName> Acted;
};

TEST_F(ButtonTest, HoverLightsThenDecaysByFadeSpeedAndSoundsOnlyFromFiftyDown) {
  TButtonSprite2* b = MakeButton(button_MM_MainMenu_Exit, TPoint2{400, 300}, 7.0f);
  // A button at 400, 300 can be hit from x 415 to 593 and y 310 to 354, so 500, 330 lies inside
  // it.
  FormMouseMove(500, 330);
  Step();
  EXPECT_FLOAT_EQ(b->LightLevel(), 100.0f);
  EXPECT_EQ(b->LightSprite()->Alpha(), 100);
  EXPECT_EQ(Sounds, std::vector<int32_t>{sfx_button_over});

  // Held under the cursor: the step's decay is lifted again by the collision test, no new sound.
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_FLOAT_EQ(b->LightLevel(), 100.0f);
  EXPECT_EQ(CountSound(sfx_button_over), 1);

  // Away from the button: 7 per step down to 0, never below.
  FormMouseMove(10, 10);
  // Each value is 7 less than the one before, from 93 down to 2; the next would be -5 and is held
  // at 0.
  const std::vector<float> expected{93, 86, 79, 72, 65, 58, 51, 44, 37, 30, 23, 16, 9, 2, 0, 0};
  for (float level : expected) {
    Step();
    EXPECT_FLOAT_EQ(b->LightLevel(), level);
    EXPECT_EQ(b->LightSprite()->Alpha(), static_cast<int32_t>(level));
  }
  EXPECT_EQ(CountSound(sfx_button_over), 1);
  EXPECT_TRUE(Acted.empty());
}

TEST_F(ButtonTest, HoverSoundReturnsOnlyOnceTheLightHasFallenToFifty) {
  struct Case {
    int stepsAway;
    bool sounds;
  };
  // Fade 10 from 100: four steps leave 60, five exactly 50, six 40.
  for (const Case& c : {Case{4, false}, Case{5, true}, Case{6, true}}) {
    SCOPED_TRACE(c.stepsAway);
    TButtonSprite2* b = MakeButton(button_MM_MainMenu_Exit, TPoint2{400, 300}, 10.0f);
    // The light is written directly, so each case starts at 100 without a hover, and the sound log
    // is emptied to count only the return.
    b->WriteLightLevel(100.0f);
    Sounds.clear();
    FormMouseMove(10, 10);
    for (int i = 0; i < c.stepsAway; ++i) Step();
    FormMouseMove(500, 330);
    // Called directly because a whole step would first take another 10 off the light: the case of
    // four steps would then stand at 50 instead of 60 and play the sound.
    CursorCollision();
    EXPECT_EQ(CountSound(sfx_button_over), c.sounds ? 1 : 0);
    EXPECT_FLOAT_EQ(b->LightLevel(), 100.0f);
    // The next case puts its button in the same place, so this one is removed first.
    b->Kill();
    SceneEngine->Purge();
  }
}

TEST_F(ButtonTest, ClickActsOnTheButtonUnderTheCursorWhenTheClickEventComes) {
  MakeButton(button_Msg_Yes, TPoint2{100, 300}, 7.0f);
  MakeButton(button_Msg_No, TPoint2{400, 300}, 7.0f);
  // Hovering the first lights it; nothing acts on a hover, nor on press and release alone.
  FormMouseMove(200, 330);
  Step();
  FormMouseDown(platform::TMouseButton::Left);
  FormMouseUp(platform::TMouseButton::Left);
  EXPECT_TRUE(Acted.empty());

  // The click event lands on the second button: it acts, once, with its over and click sounds.
  Sounds.clear();
  ClickAt(500, 330);
  EXPECT_EQ(Acted, std::vector<TButtonName>{button_Msg_No});
  // The second button was not lit before, so the click brings its hover sound first and then the
  // click sound.
  EXPECT_EQ(Sounds, (std::vector<int32_t>{sfx_button_over, sfx_button_click}));
  EXPECT_FALSE(MouseClicked);
  // The latch was consumed: the next step's collision test over the same button does not act again.
  Step();
  EXPECT_EQ(Acted.size(), 1u);

  // A click beside every button consumes nothing and acts on nothing.
  ClickAt(1500, 900);
  EXPECT_EQ(Acted.size(), 1u);
}

TEST_F(ButtonTest, NoClickActsWhileAScreenChangeRuns) {
  MakeButton(button_Msg_Yes, TPoint2{100, 300}, 7.0f);
  CreateChangeSceneFx();
  RegisterSceneTransitions();
  StartChangeScene(fl_mm_exit, 7.0);
  // This point lies inside the button's rectangle, so only the running screen change keeps the
  // click from acting.
  ClickAt(200, 330);
  EXPECT_TRUE(Acted.empty());
}

TEST_F(ButtonTest, DisabledButtonIsGreyAndOutOfReachUntilEnabled) {
  TButtonSprite2* b = MakeButton(button_MM_ChoosePlayer_Delete, TPoint2{100, 300}, 7.0f);
  b->WriteEnabled(false);
  // The picture name is put together from base name, template width, shadow and, for a disabled
  // button, the grey suffix; the light sprite uses the same picture.
  EXPECT_EQ(b->ImageName(), "Button_1_208_shadow_gs.image");
  EXPECT_EQ(b->LightSprite()->ImageName(), "Button_1_208_shadow_gs.image");
  ClickAt(200, 330);
  EXPECT_TRUE(Acted.empty());
  // A disabled button gives no hover sound either, not just no action.
  EXPECT_TRUE(Sounds.empty());

  b->WriteEnabled(true);
  EXPECT_EQ(b->ImageName(), "Button_1_208_shadow.image");
  ClickAt(200, 330);
  EXPECT_EQ(Acted, std::vector<TButtonName>{button_MM_ChoosePlayer_Delete});
}

TEST(ButtonWidthTest, PicksTheWidestTemplateNotAboveTheWidth) {
  TSpriteEngine engine;
  struct Case {
    int32_t width;
    bool scaling;
    int32_t templ;
    int32_t buttonWidth;
    float scaleX;
  };
  // Width 230 falls to the 208 template. Without scaling the button becomes 208 wide; with scaling
  // it keeps 230 and is stretched by 230 / 208, about 1.106. Widths 111 and 112 sit on both sides
  // of a template edge, and 500 stops at the widest, 304.
  const Case cases[] = {
      {230, false, 6, 208, 1.0f},          {230, true, 6, 230, 230.0f / 208.0f}, {88, false, 1, 88, 1.0f},
      {304, false, 10, 304, 1.0f},         {500, false, 10, 304, 1.0f},           {111, false, 1, 88, 1.0f},
      {112, false, 2, 112, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    auto* b = CreateSprite<TButtonSprite2>(&engine);
    b->WriteButtonImage("Button_1");
    b->SetButtonScaling(c.scaling);
    b->WriteButtonWidth(c.width);
    EXPECT_EQ(b->ButtonTemplate(), c.templ);
    EXPECT_EQ(b->ButtonWidth(), c.buttonWidth);
    EXPECT_FLOAT_EQ(b->ScaleX(), c.scaleX);
    EXPECT_FLOAT_EQ(b->LightSprite()->ScaleX(), c.scaleX);
    EXPECT_EQ(b->ImageName(), "Button_1_" + std::to_string(ButtonTemplateWidth(c.templ)) + ".image");
  }

  // Below 88 the template stays, and 0 changes nothing at all.
  auto* b = CreateSprite<TButtonSprite2>(&engine);
  b->WriteButtonImage("Button_1");
  // Puts the button on template 6 first, so that the two calls after it have something to leave
  // unchanged.
  b->WriteButtonWidth(230);
  b->WriteButtonWidth(87);
  EXPECT_EQ(b->ButtonTemplate(), 6);
  EXPECT_EQ(b->ButtonWidth(), 208);
  b->WriteButtonWidth(0);
  EXPECT_EQ(b->ButtonWidth(), 208);
}

TEST_F(ButtonTest, CollisionRectanglesOfBothClasses) {
  TButtonSprite2* caption = MakeButton(button_Msg_Ok, TPoint2{100.4f, 200.0f}, 7.0f);
  const TRect c = caption->CollideRect();
  // The 208 wide button runs from 100 to 308 and its rectangle is drawn in by 15 on each side,
  // giving 115 and 293; the 0.4 in its position has no effect on the result.
  EXPECT_EQ((std::vector<int32_t>{c.Left, c.Top, c.Right, c.Bottom}),
            (std::vector<int32_t>{115, 210, 293, 254}));

  auto* simple = CreateSprite<TSimpleButtonSprite>(SceneEngine);
  simple->WriteButtonImage("icon.image");
  simple->WriteButtonScale(TPoint2{1.5f, 2.0f});
  simple->WritePosition(TPoint2{100.0f, 200.0f});
  simple->UpdateCollisionParameters();
  const TRect s = simple->CollideRect();
  // The simple button has no such margin: its rectangle starts at its position and measures 60 x
  // 60, a 40 x 30 picture scaled by 1.5 and 2.
  EXPECT_EQ((std::vector<int32_t>{s.Left, s.Top, s.Right, s.Bottom}), (std::vector<int32_t>{100, 200, 160, 260}));
  EXPECT_EQ(simple->LightSprite()->ImageName(), "icon.image");
  EXPECT_FLOAT_EQ(simple->LightSprite()->ScaleY(), 2.0f);
  EXPECT_EQ(simple->LightSprite()->X(), 100.0f);
}

TEST_F(ButtonTest, LightIsClampedAndStopsWithTheButton) {
  auto* simple = CreateSprite<TSimpleButtonSprite>(SceneEngine);
  simple->WriteButtonImage("icon.image");
  simple->SetLightFadeSpeed(0.1f);
  simple->WriteLightLevel(300.0f);
  EXPECT_FLOAT_EQ(simple->LightLevel(), 255.0f);
  simple->WriteLightLevel(-5.0f);
  EXPECT_FLOAT_EQ(simple->LightLevel(), 0.0f);

  // A Single lowered by 0.1 never lands on 0 exactly: the writer's clamp has to end it.
  simple->WriteLightLevel(1.0f);
  // Eleven steps are one more than 1.0 / 0.1, so a remainder left above 0 after ten is still used
  // up.
  for (int i = 0; i < 11; ++i) SceneEngine->Move(1.0f);
  EXPECT_EQ(simple->LightLevel(), 0.0f);

  TButtonSprite2* b = MakeButton(button_Msg_Ok, TPoint2{100, 200}, 7.0f);
  b->WriteLightLevel(100.0f);
  // Fetched before Kill, since the button gives up its light sprite there and returns null
  // afterwards.
  TAnimatedSprite* light = b->LightSprite();
  b->Kill();
  EXPECT_TRUE(b->isDead());
  EXPECT_TRUE(light->isDead());
  EXPECT_EQ(b->LightSprite(), nullptr);
  // A dead button no longer fades: the light stays at 100 instead of dropping to 93.
  b->DoMove(1.0f);
  EXPECT_FLOAT_EQ(b->LightLevel(), 100.0f);
}

}  // namespace
}  // namespace orvane
