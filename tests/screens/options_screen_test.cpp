// The options panel: its controls act on the press and change GameOptions at once (volumes stepped and
// clamped, the drag limited to its bar), the window mode follows the full-screen box as the window
// module sizes it, the tutorial box closes only a running tutorial, and closing writes Game.ini.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/particles/particle_manager.h"
#include "engine/particles/particle_system.h"
#include "engine/screen_scale.h"
#include "engine/sprites/sprite_engine.h"
#include "platform/image_list.h"
#include "screens/options_screen.h"
#include "screen_test_support.h"
#include "shell/cursor_mode.h"
#include "shell/game_state.h"
#include "shell/ini_file.h"
#include "shell/input_routing.h"
#include "shell/message_box_scene.h"
#include "shell/options.h"
#include "shell/scene_table.h"
#include "shell/scene_transitions.h"
#include "shell/screen_mode.h"
#include "shell/sound_service.h"
#include "shell/text_file.h"

namespace orvane {
namespace {

class OptionsScreenTest : public testing_screens::ScreenFixture {
 protected:
  void SetUp() override {
    ResetOptionsState();
    ResetOptionsScreen();
    ResetSceneTable();
    ResetSceneTransitions();
    ResetInputRouting();
    ResetGameState();
    ResetScreenMode();
    ResetMessageBox();
    ResetCursorMode();
    ResetParticleManager();
    AddPicture("MM_Options_Panel.image", 670, 600);
    AddPicture("blackpixel.image", 1, 1);
    AddPicture("MM_Options_Back_Button.image", 150, 60);
    AddPicture("MM_Options_Checkbox_checked.image", 40, 40);
    AddPicture("MM_Options_Checkbox_empty.image", 40, 40);
    AddPicture("MM_Options_Scrollbar_Panel.image", 304, 40);
    AddPicture("MM_Options_Scrollbar_Left.image", 38, 38);
    AddPicture("MM_Options_Scrollbar_Right.image", 38, 38);
    AddPicture("MM_Options_Scrollbar_Drag.image", 42, 30);
    AddPicture("Particle_Glow.image", 8, 8);
    OpenScene();
    RegisterOptionsScreen();
    RecordSounds();

    // The panel looks its glow up by this Uid. The huge LifeTime keeps a system from running out
    // during a test, while short-lived particles keep it flowing.
    TXParticleSettings glow = DefaultParticleSettings();
    glow.Uid = "Options_Scroll_fx.xml";
    glow.TexUid = "Particle_Glow.image";
    glow.LifeTime = 1.0e9f;
    glow.ParticleLifeMin = 0.5f;
    glow.ParticleLifeMax = 0.5f;
    // A placeholder rate: the panel sets its own from the number of emitters, as the glow test
    // checks with 24.
    glow.EmissionRate = 10;
    ParticleManager.SetImages(FImages.get());
    ParticleManager.Add(glow);

    // A Game.ini left by an earlier test would defeat the check that nothing is written while the
    // panel is open.
    std::error_code ec;
    std::filesystem::remove(OptionsFilePath(), ec);
    GameOptions.MusicVolume = 0.5f;
    GameOptions.SoundFxVolume = 1.0f;
    GameState = 6;
  }
  void TearDown() override {
    // The glows are killed while the scene still exists; the manager is reset after it closes, so
    // that it keeps no pointer to this fixture's pictures.
    ParticleManager.KillAll();
    CloseScene();
    ResetParticleManager();
    ResetOptionsScreen();
    ResetMessageBox();
    ResetSceneTable();
    ResetSceneTransitions();
    ResetInputRouting();
    ResetGameState();
    ResetScreenMode();
    ResetCursorMode();
    ResetOptionsState();
  }
  // Ten units in from the top left corner lies inside even the smallest controls used here. It is
  // in design units, so it needs a screen scale of 1 and no offset.
  static void PointAt(const TSprite& s) {
    FormMouseMove(static_cast<int32_t>(s.X()) + 10, static_cast<int32_t>(s.Y()) + 10);
  }
  // Entry 7 is the state the open panel runs in. It is called directly, whatever GameState holds,
  // and the purge then removes the sprites that the step has killed.
  static void Step() {
    CallScene(SceneTable.Process[7]);
    SceneEngine->Purge();
  }
  // A press on a control as the player makes it: the press, the step that acts on it, the release.
  static void Press(const TSprite& s) {
    PointAt(s);
    FormMouseDown(platform::TMouseButton::Left);
    Step();
    FormMouseUp(platform::TMouseButton::Left);
  }
  // Unlike Press, this runs no step of its own; it serves controls that answer the click event,
  // such as the back button.
  static void Click(const TSprite& s) {
    PointAt(s);
    FormMouseDown(platform::TMouseButton::Left);
    FormClick();
    FormMouseUp(platform::TMouseButton::Left);
  }
  // Game.ini as the game reads it back.
  static TGameOptions SavedOptions() {
    std::ifstream in(OptionsFilePath(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    TGameOptions saved;
    ReadOptionsFromIni(TIniFile::Parse(text.str()), saved, false);
    return saved;
  }
};

TEST_F(OptionsScreenTest, OpensOverTheMenuAndBackWritesGameIni) {
  OptionsScene(msg_Create);
  ASSERT_NE(OptionsPanel, nullptr);
  EXPECT_EQ(GameState, 7);
  EXPECT_EQ(OptionsSavedState, 6);
  // The bar stands at X 809 and its drag travels 242 units from an inset of 10: a volume of 0.5
  // gives 809 + 10 + 121 = 940, and 1.0 gives 809 + 252 = 1061.
  EXPECT_EQ(OptionsMusicBar->FDragButton->X(), 809.0f + 10.0f + 121.0f);
  EXPECT_EQ(OptionsSoundFxBar->FDragButton->X(), 809.0f + 252.0f);
  for (int i = 0; i < 50; ++i) Step();
  EXPECT_EQ(OptionsBackdrop->Alpha(), OptionsBackdropLimit);

  Press(*OptionsSoundFxBar->FLeftButton);
  EXPECT_FALSE(std::filesystem::exists(OptionsFilePath())) << "nothing is written while the panel is open";
  Click(*OptionsBackButton);
  EXPECT_EQ(OptionsPanel, nullptr);
  EXPECT_EQ(GameState, 6);
  EXPECT_GE(CountSound(sfx_button_click), 1);
  // The one press before closing took the effects volume from 1.0 to 0.9; reading that back shows
  // that the file holds the changed value.
  EXPECT_FLOAT_EQ(SavedOptions().SoundFxVolume, 0.9f);

  // Escape closes it as well.
  OptionsScene(msg_Create);
  EscapeButtonPressed();
  EXPECT_EQ(OptionsPanel, nullptr);
  EXPECT_EQ(GameState, 6);
}

TEST_F(OptionsScreenTest, ArrowsStepTheVolumesByATenthAndHoldAtTheEnds) {
  GameOptions.MusicVolume = 0.0f;
  GameOptions.SoundFxVolume = 1.0f;
  OptionsScene(msg_Create);
  struct Case {
    TMM_OptionsScrollBar* bar;
    bool right;
    float* option;
    float expected;
  };
  // The order of the rows matters, since each bar goes on from where its previous row left it:
  // music 0 to 1 and back, effects 1 to 0 and back.
  const Case cases[] = {{OptionsMusicBar, true, &GameOptions.MusicVolume, 1.0f},
                        {OptionsMusicBar, false, &GameOptions.MusicVolume, 0.0f},
                        {OptionsSoundFxBar, false, &GameOptions.SoundFxVolume, 0.0f},
                        {OptionsSoundFxBar, true, &GameOptions.SoundFxVolume, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.bar == OptionsMusicBar ? "music " : "effects ") + (c.right ? "right" : "left"));
    TMM_Options_SimpleButton* arrow = c.right ? c.bar->FRightButton : c.bar->FLeftButton;
    for (int i = 0; i < 10; ++i) Press(*arrow);
    // Compared exactly, without a tolerance: ten steps of a tenth must end on 0 or 1 itself, with
    // no rounding remainder.
    EXPECT_EQ(*c.option, c.expected);
    EXPECT_EQ(c.bar->FProgress, c.expected);
    for (int i = 0; i < 3; ++i) Press(*arrow);
    EXPECT_EQ(*c.option, c.expected) << "further presses hold the end";
    EXPECT_EQ(c.bar->FDragButton->X(), c.bar->X() + 10.0f + 242.0f * c.expected);
  }
  // One press is one step: the press acts, the click that follows it only sounds.
  GameOptions.MusicVolume = 0.0f;
  // The open bar holds its value in FProgress beside the option, so the two are set together.
  OptionsMusicBar->FProgress = 0.0f;
  Click(*OptionsMusicBar->FRightButton);
  Step();
  // Had the click counted as a second step, this would read 0.2.
  EXPECT_FLOAT_EQ(GameOptions.MusicVolume, 0.1f);
}

TEST_F(OptionsScreenTest, DragFollowsTheCursorWithinTheBarUntilTheRelease) {
  GameOptions.MusicVolume = 0.5f;
  OptionsScene(msg_Create);
  TMM_OptionsScrollBar& bar = *OptionsMusicBar;
  TMM_Options_SimpleButton& drag = *bar.FDragButton;
  PointAt(drag);
  FormMouseDown(platform::TMouseButton::Left);
  Step();
  // The state is 1 while the music drag is held and -1 when none is.
  ASSERT_EQ(OptionsDragState, 1);

  FormMouseMove(3000, 420);
  Step();
  // The bar is 304 wide and the drag 42, with an inset of 10 at each end: the left edge stops at
  // 304 - 42 - 10 = 252, which leaves the 242 units of travel from 10.
  EXPECT_EQ(drag.X(), static_cast<float>(bar.FRange.B - 52));
  EXPECT_FLOAT_EQ(GameOptions.MusicVolume, 1.0f);
  FormMouseMove(0, 420);
  Step();
  EXPECT_EQ(drag.X(), static_cast<float>(bar.FRange.A + 10));
  EXPECT_FLOAT_EQ(GameOptions.MusicVolume, 0.0f);
  EXPECT_EQ(drag.Y(), bar.Y() + 5.0f) << "the drag keeps its height";

  // Cursor at bar X + 10 + 21 + 121: the drag's left edge at X + 131, half way.
  FormMouseMove(static_cast<int32_t>(bar.X()) + 152, 420);
  Step();
  EXPECT_FLOAT_EQ(GameOptions.MusicVolume, 121.0f / 242.0f);

  // While the drag is held no other control reacts.
  const bool fullScreen = GameOptions.FullScreen;
  PointAt(*OptionsCheckBoxes[0]);
  // The button is still down from the grab, so the flag is raised directly in place of a second
  // press event. Without the held drag, this step would flip the box.
  MouseDown = true;
  Step();
  EXPECT_EQ(GameOptions.FullScreen, fullScreen);
  EXPECT_EQ(OptionsDragState, 1);

  // The release ends the drag wherever it happens.
  FormMouseMove(1900, 1000);
  FormMouseUp(platform::TMouseButton::Left);
  EXPECT_EQ(OptionsDragState, -1);
  const float before = GameOptions.MusicVolume;
  // Were the drag still held, X 100 would clamp to the left end and set the volume to 0, as the
  // move to 0 did above.
  FormMouseMove(100, 420);
  Step();
  EXPECT_EQ(GameOptions.MusicVolume, before);
}

TEST_F(OptionsScreenTest, GlowRunsFromTheBarToTheDragAndVanishesAtZero) {
  GameOptions.MusicVolume = 0.0f;
  GameOptions.SoundFxVolume = 0.2f;
  OptionsScene(msg_Create);
  EXPECT_EQ(OptionsMusicBar->MaskFx(), nullptr) << "no glow is launched for a silent bar";
  TXParticleSystem* fx = OptionsSoundFxBar->MaskFx();
  ASSERT_NE(fx, nullptr);
  const int32_t first = 809 + 20;
  const int32_t last = 809 + 10 + 48;  // 242 x 0.2 = 48.4
  // One emitter for each unit with both ends counted: 867 - 829 + 1 = 39.
  ASSERT_EQ(fx->EmitterCount(), last - first + 1);
  EXPECT_EQ(fx->Emitters().front(), (TPoint{first, 521}));
  EXPECT_EQ(fx->Emitters().back(), (TPoint{last, 521}));
  EXPECT_EQ(fx->Settings().EmissionRate, 23 + 1);  // 39 emitters x 0.6, rounded
  EXPECT_GT(fx->ParticlesAlive(), 0) << "the glow opens already flowing";

  // Two tenths down from 0.2 leave 1.5e-9 (the steps are tenths in double, stored to float); the third
  // press clamps to 0.
  for (int i = 0; i < 3; ++i) Press(*OptionsSoundFxBar->FLeftButton);
  EXPECT_EQ(GameOptions.SoundFxVolume, 0.0f);
  // At zero the system loses its emitters but is not killed, so the bar keeps the same pointer and
  // can fill it again.
  ASSERT_EQ(OptionsSoundFxBar->MaskFx(), fx) << "the system stays";
  EXPECT_EQ(fx->EmitterCount(), 0);

  // The music bar opened at zero and had no system, so the first step up has to launch one.
  Press(*OptionsMusicBar->FRightButton);
  ASSERT_NE(OptionsMusicBar->MaskFx(), nullptr);
  EXPECT_GT(OptionsMusicBar->MaskFx()->EmitterCount(), 0);
  Click(*OptionsBackButton);
  // The count includes the effects bar's system, which has no emitters left but is still alive.
  EXPECT_EQ(ParticleManager.SystemCount(), 0) << "closing kills both glows";
}

TEST_F(OptionsScreenTest, CheckBoxesFlipTheirOptionOnThePress) {
  GameOptions.Cursor = true;
  GameOptions.VSync = false;
  GameOptions.ShowTutorial = true;
  OptionsScene(msg_Create);
  TOptions_CheckBox& cursor = *OptionsCheckBoxes[1];
  TOptions_CheckBox& tutorial = *OptionsCheckBoxes[2];
  TOptions_CheckBox& vsync = *OptionsCheckBoxes[3];
  EXPECT_EQ(cursor.ImageName(), "MM_Options_Checkbox_checked.image");
  EXPECT_EQ(vsync.ImageName(), "MM_Options_Checkbox_empty.image");
  // The bottom 5 units belong to no box.
  EXPECT_EQ(cursor.CollideRect(), (TRect{1050, 640, 1090, 675}));

  Press(cursor);
  EXPECT_FALSE(GameOptions.Cursor);
  EXPECT_TRUE(SystemCursorShown()) << "the system arrow replaces the drawn cursor";
  EXPECT_EQ(cursor.ImageName(), "MM_Options_Checkbox_empty.image");
  Press(vsync);
  EXPECT_TRUE(GameOptions.VSync);
  Press(tutorial);
  EXPECT_FALSE(GameOptions.ShowTutorial);
  // A second press brings the option back to its starting value, so the file below must hold one
  // restored and two changed options.
  Press(cursor);
  EXPECT_TRUE(GameOptions.Cursor);
  EXPECT_FALSE(SystemCursorShown());
  EXPECT_EQ(CountSound(sfx_button_click), 0) << "the boxes act without the click sound";

  Click(*OptionsBackButton);
  const TGameOptions saved = SavedOptions();
  EXPECT_TRUE(saved.Cursor);
  EXPECT_TRUE(saved.VSync);
  EXPECT_FALSE(saved.ShowTutorial);
}

TEST_F(OptionsScreenTest, TutorialBoxClosesOnlyARunningTutorialOverALevel) {
  std::vector<TKM_Message> tutorialCalls;
  // Stands in for the tutorial scene: it records the message and ends the tutorial, as closing it
  // would.
  SceneChangeHooks.TutorialScene = [&](TKM_Message Msg) {
    tutorialCalls.push_back(Msg);
    TutorialActive = false;
  };
  struct Case {
    const char* name;
    uint8_t state;
    bool running;
    size_t calls;
  };
  // A tutorial marked as running is left alone over the menu, and over a level nothing is called
  // when none runs; both conditions are needed for the one call.
  for (const Case& c : {Case{"menu", 6, true, 0}, Case{"level, idle", 0, false, 0}, Case{"level, running", 0, true, 1}}) {
    SCOPED_TRACE(c.name);
    tutorialCalls.clear();
    GameOptions.ShowTutorial = true;
    // Set before the panel opens, because opening stores this state and replaces it with 7.
    GameState = c.state;
    TutorialActive = c.running;
    OptionsScene(msg_Create);
    Press(*OptionsCheckBoxes[2]);
    EXPECT_FALSE(GameOptions.ShowTutorial);
    EXPECT_EQ(tutorialCalls.size(), c.calls);
    OptionsScene(msg_Destroy);
    EXPECT_EQ(GameState, c.state);
    // The menu row leaves the flag raised, since nothing closed its tutorial.
    TutorialActive = false;
  }
}

TEST_F(OptionsScreenTest, LeavingFullScreenSizesTheWindowByResolution) {
  struct Case {
    uint8_t resolution;
    TPoint2px size;
  };
  ScreenWidth = 1920;
  ScreenHeight = 1080;
  const TPoint2px desktop{1920, 1080};
  const Case cases[] = {{1, {800, 600}},   {2, {1024, 768}}, {3, {1280, 1024}},
                        {98, {1366, 768}}, {99, ChooseWindowedSize(1920, 1080)},
                        {4, desktop}};  // outside the table: the client keeps its size
  int rebuilds = 0;
  // Counts the rebuilds of the level's interface, expected once for each switch made over a level.
  OptionsHooks.RebuildLevelInterface = [&] { ++rebuilds; };
  for (const Case& c : cases) {
    SCOPED_TRACE("Resolution " + std::to_string(c.resolution));
    GameOptions.FullScreen = true;
    GameOptions.Resolution = c.resolution;
    // The previous row left the size of its own window here. Starting again from the desktop size
    // is what gives the last row its meaning: an unchanged size.
    DisplaySize = desktop;
    // The switch rescales the view; the presses here are made in design units.
    ScreenScale = TPoint2{1.0f, 1.0f};
    ScreenOffset = TPoint2{0.0f, 0.0f};
    GameState = 0;
    OptionsScene(msg_Create);
    Press(*OptionsCheckBoxes[0]);
    EXPECT_FALSE(GameOptions.FullScreen);
    EXPECT_FALSE(OptionsCheckBoxes[0]->Checked());
    EXPECT_EQ(DisplaySize, c.size);
    EXPECT_EQ(GameState, 7) << "the panel stays open over the rebuilt level";
    OptionsScene(msg_Destroy);
  }
  // Six rows, each switched once with GameState 0.
  EXPECT_EQ(rebuilds, 6);
  EXPECT_FALSE(SavedOptions().FullScreen);

  // And back to full screen.
  GameState = 6;
  ScreenScale = TPoint2{1.0f, 1.0f};
  ScreenOffset = TPoint2{0.0f, 0.0f};
  OptionsScene(msg_Create);
  Press(*OptionsCheckBoxes[0]);
  EXPECT_TRUE(GameOptions.FullScreen);
  EXPECT_EQ(rebuilds, 6) << "over the menu the level is not touched";
}

TEST_F(OptionsScreenTest, ASmallDesktopRefusesToLeaveFullScreenOnlyWhenSmallBothWays) {
  struct Case {
    int32_t w, h;
    bool refused;
  };
  // The limits are 1040 wide and 706 high, and falling short of both is what refuses: 1039 x 705
  // is refused, while 1040 x 700 and 1000 x 706 each meet one limit and pass.
  for (const Case& c : {Case{1000, 700, true}, Case{1039, 705, true}, Case{1040, 700, false}, Case{1000, 706, false}}) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    GameOptions.FullScreen = true;
    GameOptions.Resolution = 4;
    ScreenWidth = c.w;
    ScreenHeight = c.h;
    OptionsScene(msg_Create);
    Press(*OptionsCheckBoxes[0]);
    EXPECT_EQ(GameOptions.FullScreen, c.refused);
    // A refusal also has to put the check mark back, or the box would disagree with the option.
    EXPECT_EQ(OptionsCheckBoxes[0]->Checked(), c.refused);
    EXPECT_EQ(IsMessageVisible(), c.refused);
    CloseGameMessage();
    OptionsScene(msg_Destroy);
    // Clears out the closed panel and message before the next row opens its own.
    SceneEngine->Purge();
  }
}

TEST_F(OptionsScreenTest, OverALevelOnlyThePanelMovesAndTheMusicComesBack) {
  // Stands for a piece on the board: its animation advances only when the whole engine moves, so
  // AnimPos tells whether the level is running.
  auto* piece = CreateSprite<TAnimatedSprite>(SceneEngine);
  piece->SetAnimCount(4);
  piece->SetAnimSpeed(0.5f);
  piece->SetDoAnimate(true);
  int resumed = 0;
  OptionsHooks.ResumeLevelMusic = [&] { ++resumed; };
  GameState = 0;
  OptionsScene(msg_Create);
  EXPECT_EQ(resumed, 1);
  // Known starting values make a single step measurable: the backdrop gains 5, from 200 to 205,
  // and the button's light loses 7, from 90 to 83.
  OptionsBackdrop->WriteAlpha(200);
  OptionsBackButton->WriteLightLevel(90.0f);
  Step();
  EXPECT_EQ(piece->AnimPos(), 0.0f) << "the board stands still under the panel";
  EXPECT_EQ(OptionsBackButton->LightLevel(), 83.0f) << "the panel's buttons fade";
  EXPECT_EQ(OptionsBackdrop->Alpha(), 205);
  EscapeButtonPressed();
  EXPECT_EQ(GameState, 0);

  // Over the menu the whole scene moves.
  GameState = 6;
  OptionsScene(msg_Create);
  Step();
  EXPECT_GT(piece->AnimPos(), 0.0f);
  // Still the one call from the opening over the level; opening over the menu does not resume the
  // level's music.
  EXPECT_EQ(resumed, 1);
}

}  // namespace
}  // namespace orvane
