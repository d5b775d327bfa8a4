// Story dialogs: which character speaks which line at which click, the slide-in that must finish
// before a click counts, the voices and beaks, the end of the dialog, and the data the game refuses to
// trust (levels outside the list, voices without a sound, directions that would never arrive).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/numbers.h"
#include "engine/screen_scale.h"
#include "engine/sprites/sprite_engine.h"
#include "platform/image_list.h"
#include "screens/story_dialogs.h"
#include "screen_test_support.h"
#include "shell/button_sprites.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/options.h"
#include "shell/profiles.h"
#include "shell/scene_table.h"
#include "shell/scene_transitions.h"
#include "shell/sound_service.h"
#include "shell/text_file.h"

namespace orvane {
namespace {

// Plays story dialogs over a headless scene, with script lines built here and either stored in
// DialogTexts or handed straight to ShowDialogLine. A level's dialog shows its first line, the
// panel slides in at animation stage 0, its arrival starts the voice, and a click after that
// brings the next line or closes the dialog. The panel, its parts and the line counter are module
// globals, which the fixture resets around each test. No audio runs: PlayingVoice decides what the
// dialog hears when it asks whether a voice still sounds, so tests set it before the panel
// arrives.
TDialogKMText Line(int32_t character, int32_t voice, int32_t direction, const char16_t* text = u"Hello") {
  TDialogKMText line;
  line.Text = text;
  line.Character = character;
  line.Voice = voice;
  line.SpeakSpeed = 1.0f;
  line.Direction = static_cast<uint8_t>(direction);
  line.Pos = TPoint{700, 400};
  line.Scale = TPoint2{0.7f, 0.7f};
  return line;
}

// Takes the picture list and the sound log from ScreenFixture but creates the engine itself
// instead of through OpenScene, so no cursor sprite is made here.
class StoryDialogsTest : public testing_screens::ScreenFixture {
 protected:
  void SetUp() override {
    ResetTexts();
    ResetStoryDialogs();
    ResetSceneTable();
    ResetSceneTransitions();
    ResetInputRouting();
    ResetGameState();
    ResetProfilesState();
    ResetOptionsState();
    AddPicture("dialog_panel.image", 560, 220);
    // Part pictures are named prefix, part, then .image, and each is 40 x 30; the boss mouth test
    // relies on that height of 30.
    for (int32_t c = 1; c <= 4; ++c)
      for (const TDialogPartSpec& p : DialogCharacter(c)->Parts)
        AddPicture(std::string(DialogCharacter(c)->Prefix) + p.Part + ".image", 40, 30);
    CreateSceneEngine(FImages.get(), nullptr);
    ScreenScale = TPoint2{1.0f, 1.0f};
    RegisterStoryDialogs();
    RecordSounds();
    // With PlayingVoice at -1 no voice counts as sounding. The query captures this fixture and
    // reads the member at each call, so a test can end a voice between two steps.
    SetDialogVoiceQuery([this](int32_t index) { return index == PlayingVoice; });
    GameState = 0;
    // Any options file left from before is removed, so that finding one after a dialog closes
    // proves that closing wrote it. The error code keeps a missing file from throwing.
    std::error_code ec;
    std::filesystem::remove(OptionsFilePath(), ec);
  }
  void TearDown() override {
    // The sound routine writes into this fixture's Sounds, so it is dropped before the scene is
    // torn down.
    SetUiSoundRoutine({});
    FreeSceneEngine();
    ResetStoryDialogs();
    ResetSceneTable();
    ResetSceneTransitions();
    ResetInputRouting();
    ResetGameState();
    ResetProfilesState();
    ResetTexts();
  }
  static void Step() {
    SceneEngine->Move(1.0f);
    SceneEngine->Purge();
  }
  // Steps until the panel has come to rest; the number of steps taken.
  static int Arrive() {
    int steps = 0;
    // Stage 0 is the slide-in. The null test covers a dialog that has already closed, and the cap
    // of 500 ends the loop for a panel that never arrives.
    while (DialogPanel != nullptr && DialogPanel->AnimStage() == 0 && steps < 500) {
      Step();
      ++steps;
    }
    return steps;
  }
  static void PlayerClick() {
    // The click comes between press and release, so the release of the click that closes a dialog
    // arrives when the dialog is already gone; DialogReleaseLock deals with that release.
    FormMouseDown(platform::TMouseButton::Left);
    FormClick();
    FormMouseUp(platform::TMouseButton::Left);
  }
  int32_t PlayingVoice = -1;
};

TEST_F(StoryDialogsTest, ALevelsLinesAreSpokenInTurnClickByClick) {
  // Player.Level counts from 0 and the line lists from 1, so level 2 speaks the lines of
  // DialogTexts[3].
  DialogTexts[3] = {Line(1, 2, 0, u"First"), Line(4, 7, 1, u"Second"), Line(3, 5, 0, u"Third")};
  Player.Level = 2;
  ASSERT_TRUE(StartLevelDialog());
  EXPECT_TRUE(DialogActive);
  EXPECT_EQ(DialogLineCount, 3);

  struct Expected {
    int32_t character;
    size_t parts;
    const char* body;
    int32_t slideSound;
    int slideSoundsSoFar;
    int32_t voice;
  };
  const Expected steps[] = {
      {1, 14, "dialog_bird_1_1_body.image", sfx_dialog_left, 1, 2},
      {4, 13, "dialog_boss_1_body1.image", sfx_dialog_right, 1, 7},
      {3, 9, "dialog_bird_2_1_body.image", sfx_dialog_left, 2, 5},
  };
  for (size_t i = 0; i < 3; ++i) {
    const Expected& e = steps[i];
    SCOPED_TRACE("line " + std::to_string(i + 1));
    ASSERT_NE(DialogPanel, nullptr);
    EXPECT_EQ(DialogLine, static_cast<int32_t>(i + 1));
    EXPECT_EQ(DialogPanel->FCharacter, e.character);
    ASSERT_EQ(DialogParts.size(), e.parts);
    EXPECT_EQ(DialogParts[0]->ImageName(), e.body);
    EXPECT_EQ(DialogPanel->FText.Text.front(), DialogTexts[3][i].Text);
    EXPECT_EQ(CountSound(e.slideSound), e.slideSoundsSoFar);

    // A click while the panel slides in does nothing.
    Step();
    PlayerClick();
    EXPECT_EQ(DialogLine, static_cast<int32_t>(i + 1));
    // The three lines use different voices, so each voice's count goes from 0 here to 1 on
    // arrival.
    EXPECT_EQ(CountSound(sfx_dialog_voice_[static_cast<size_t>(e.voice)]), 0);

    Arrive();
    EXPECT_EQ(DialogPanel->X(), 700.0f);
    EXPECT_EQ(DialogPanel->Alpha(), 255);
    EXPECT_EQ(CountSound(sfx_dialog_voice_[static_cast<size_t>(e.voice)]), 1) << "the voice starts on arrival";
    PlayerClick();
  }
  EXPECT_FALSE(DialogActive);
  EXPECT_EQ(DialogPanel, nullptr);
  EXPECT_TRUE(DialogParts.empty());
  EXPECT_TRUE(std::filesystem::exists(OptionsFilePath())) << "closing writes Game.ini";
  // The release of the closing click is swallowed, the next one is not.
  EXPECT_FALSE(DialogReleaseLock);
}

TEST_F(StoryDialogsTest, NoDialogWhereTheLevelHasNoLinesOrTheGameIsNotInALevel) {
  DialogTexts[1] = {Line(1, 1, 0)};
  // List 56 belongs to level 55, the highest level with a list. Having lines there means that the
  // map case below is turned down for its state alone.
  DialogTexts[56] = {Line(2, 1, 1)};
  struct Case {
    const char* name;
    int32_t level;
    uint8_t state;
    bool starts;
  };
  const Case cases[] = {
      {"first level", 0, 0, true},
      {"last level", 55, 0, true},
      {"level without lines", 4, 0, false},
      {"past the 56 line lists", 56, 0, false},
      {"a broken profile level", -1, 0, false},
      {"on the map after the last level", 55, 1, false},
      {"in a cut-scene", 0, 13, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameState = c.state;
    Player.Level = c.level;
    EXPECT_EQ(StartLevelDialog(), c.starts);
    EXPECT_EQ(DialogActive, c.starts);
    // A dialog that started is closed again, so that the next case begins with none active.
    if (DialogActive) DialogScene(msg_Destroy);
    Step();
  }
}

TEST_F(StoryDialogsTest, AGapInTheTextFileEndsTheDialogThere) {
  // Level 6 reads the dialog_7 entries. Number 3 is absent, so the count stops at 2 and the fourth
  // line is never spoken.
  const std::string xml =
      "<text><dialogs>"
      "<dialog_7_1 text=\"one\"><Parameters Character=\"1\" Voice=\"1\"/></dialog_7_1>"
      "<dialog_7_2 text=\"two\"><Parameters Character=\"2\" Voice=\"1\" Direction=\"1\"/></dialog_7_2>"
      "<dialog_7_4 text=\"four\"><Parameters Character=\"3\" Voice=\"1\"/></dialog_7_4>"
      "</dialogs></text>";
  ASSERT_TRUE(LoadTextsFromMemory(xml.data(), xml.size(), "test"));
  Player.Level = 6;
  ASSERT_TRUE(StartLevelDialog());
  EXPECT_EQ(DialogLineCount, 2);
  Arrive();
  PlayerClick();
  Arrive();
  PlayerClick();
  EXPECT_FALSE(DialogActive);
}

TEST_F(StoryDialogsTest, PanelsSlideInFastEnoughAndPartsBecomeAbsoluteOnArrival) {
  struct Case {
    int32_t direction;
    float start;
    float minStep;
  };
  // A direction the game does not know enters from the left, so the panel still arrives.
  for (const Case& c : {Case{0, 700.0f - 255.0f, 3.0f}, Case{1, 700.0f + 255.0f, 5.0f}, Case{7, 700.0f - 255.0f, 3.0f}}) {
    SCOPED_TRACE("direction " + std::to_string(c.direction));
    // Removes the panel of the case before, so DialogPanel below is the new one.
    KillDialog();
    ShowDialogLine(Line(1, 99, c.direction));
    TDialogPanel& panel = *DialogPanel;
    EXPECT_EQ(panel.X(), c.start);
    EXPECT_EQ(panel.Alpha(), 0);
    EXPECT_EQ(DialogParts[5]->Alpha(), 0);
    float last = panel.X();
    int steps = 0;
    while (panel.AnimStage() == 0 && steps < 200) {
      Step();
      ++steps;
      // While sliding, each step must cover at least minStep. The step that lands may be shorter,
      // since it stops exactly at 700, so it is held only to 0.
      EXPECT_GE(std::abs(panel.X() - last), panel.AnimStage() == 0 ? c.minStep : 0.0f);
      const int32_t alpha = panel.Alpha();
      // Opacity is 255 less the distance still to go: 0 at the start, 255 away, then 155 at x 600
      // and 255 at rest.
      EXPECT_EQ(alpha, std::clamp(RoundEven(255.0 - std::abs(700.0 - panel.X())), 0, 255));
      EXPECT_EQ(DialogParts[5]->Alpha(), alpha);
      last = panel.X();
    }
    ASSERT_EQ(panel.AnimStage() > 0, true);
    EXPECT_EQ(panel.X(), 700.0f);
    // Eye 1 of character 1: body x -50 from the panel, eye 145 further.
    EXPECT_EQ(DialogParts[5]->X(), 700.0f - 50.0f + 145.0f);
    EXPECT_EQ(DialogParts[5]->StartPos().x, 700.0f - 50.0f + 145.0f);
    EXPECT_EQ(DialogParts[0]->Z(), 7010);
    EXPECT_EQ(DialogParts[4]->Z(), 7009) << "wing 2 lies behind the body";
    // Ten more steps give the idle movement a chance to shift the anchor, which has to stay at
    // 795.
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_EQ(DialogParts[5]->StartPos().x, 700.0f - 50.0f + 145.0f) << "the anchor stays where it arrived";
  }
}

TEST_F(StoryDialogsTest, TheBeakMovesWhileTheVoiceSoundsAndClosesAfter) {
  struct Case {
    const char* name;
    int32_t voice;
    bool sounds;
  };
  for (const Case& c : {Case{"voice 3", 3, true}, Case{"silent", 99, false}, Case{"a voice without a sound", 9, false}}) {
    SCOPED_TRACE(c.name);
    KillDialog();
    Sounds.clear();
    // Set before the line is shown because the query is asked on arrival. The voice table is read
    // only for a voice that sounds, so 99 is never used as an index.
    PlayingVoice = c.sounds ? sfx_dialog_voice_[static_cast<size_t>(c.voice)] : -1;
    ShowDialogLine(Line(1, c.voice, 0));
    Arrive();
    const int32_t voiceSounds = c.sounds ? 1 : 0;
    int32_t started = 0;
    // Adds up voices 1 to 8, so a wrong voice starting would show up as well as a missing one.
    for (int32_t v = 1; v <= 8; ++v) started += CountSound(sfx_dialog_voice_[static_cast<size_t>(v)]);
    EXPECT_EQ(started, voiceSounds);
    // Parts 12 and 13 are the two beak halves of character 1. Closed, they rest 2 left and 2 right
    // of their anchors.
    TDialogTransformObject& beak1 = *DialogParts[12];
    const TPoint2 anchor = beak1.StartPos();
    if (c.sounds) {
      EXPECT_EQ(DialogPanel->AnimStage(), 1);
      bool opened = false;
      for (int i = 0; i < 30; ++i) {
        Step();
        opened = opened || beak1.X() != anchor.x;
      }
      EXPECT_TRUE(opened) << "the beak moves while the voice sounds";
      EXPECT_EQ(DialogPanel->AnimStage(), 1);
      PlayingVoice = -1;
      Step();
    }
    // In the silent cases no step has run since Arrive, so stage 1 was passed within the step of
    // arrival.
    EXPECT_EQ(DialogPanel->AnimStage(), 2) << "the beak stops at once when there is nothing to hear";
    EXPECT_EQ(beak1.X(), anchor.x - 2.0f);
    EXPECT_EQ(DialogParts[13]->X(), DialogParts[13]->StartPos().x + 2.0f);
  }
}

TEST_F(StoryDialogsTest, TheHatBirdSpeaksWithFasterBeakTemplatesAndGetsItsOwnBack) {
  PlayingVoice = sfx_dialog_voice_[5];
  TDialogKMText line = Line(3, 5, 0);
  line.SpeakSpeed = 1.5f;
  ShowDialogLine(line);
  // Before speaking, part 5 moves by template 22; during speech it takes template 26 with its
  // speed multiplied by SpeakSpeed, 129 x 1.5 = 193.5.
  EXPECT_EQ(DialogParts[5]->FTransformInfo[0].RadiusY, DialogTransformTemplates[22][0].RadiusY);
  Arrive();
  Step();
  EXPECT_EQ(DialogPanel->AnimStage(), 1);
  EXPECT_EQ(DialogParts[5]->FTransformInfo[0].Speed, 129.0 * 1.5);
  EXPECT_EQ(DialogParts[6]->FTransformInfo[3].RadiusY, -6.0);
  // Twenty more steps would expose a factor applied again, which would give 290.25 on the second
  // pass. The shared template must keep its 129, as other lines use it too.
  for (int i = 0; i < 20; ++i) Step();
  EXPECT_EQ(DialogParts[5]->FTransformInfo[0].Speed, 129.0 * 1.5) << "the speed-up is never compounded";
  EXPECT_EQ(DialogTransformTemplates[26][0].Speed, 129.0);
  PlayingVoice = -1;
  // Two steps after the voice ends, the panel is at stage 3 and both parts are back on templates
  // 22 and 23.
  Step();
  Step();
  EXPECT_EQ(DialogPanel->AnimStage(), 3);
  EXPECT_EQ(DialogParts[5]->FTransformInfo[0].Speed, DialogTransformTemplates[22][0].Speed);
  EXPECT_EQ(DialogParts[6]->FTransformInfo[0].RadiusY, DialogTransformTemplates[23][0].RadiusY);
}

TEST_F(StoryDialogsTest, TheBossMouthOpensWithTheVoiceAndHidesWhenItEnds) {
  PlayingVoice = sfx_dialog_voice_[8];
  ShowDialogLine(Line(4, 8, 1));
  Arrive();
  EXPECT_EQ(DialogPanel->AnimStage(), 2) << "the boss takes its anchors on arrival and speaks";
  TDialogTransformObject& mouth = *DialogParts[12];
  bool shown = false;
  for (int i = 0; i < 20; ++i) {
    Step();
    EXPECT_FLOAT_EQ(mouth.ScaleY(), static_cast<float>(mouth.Alpha()) / 256.0f);
    // The mouth's height follows its opacity. At alpha 128 the scale is 0.5, so y is the anchor -
    // 30 x 0.5 / 2 + 12, or 4.5 below it.
    EXPECT_FLOAT_EQ(mouth.Y(), mouth.StartPos().y - 30.0f * mouth.ScaleY() / 2.0f + 12.0f);
    // The two equations above also hold for a mouth that stays shut, so this records that it
    // opened at least once.
    shown = shown || mouth.Alpha() > 0;
  }
  EXPECT_TRUE(shown);
  PlayingVoice = -1;
  Step();
  EXPECT_EQ(DialogPanel->AnimStage(), 3);
  EXPECT_EQ(mouth.Alpha(), 0);
  Step();
  EXPECT_EQ(DialogPanel->AnimStage(), 4);
}

TEST_F(StoryDialogsTest, AnUnknownCharacterHasNoFigureButTheLineStillPasses) {
  // Characters 5 and 0 lie on either side of the known 1 to 4. Neither gets parts, yet the panel
  // still has to arrive before a click counts.
  DialogTexts[2] = {Line(5, 1, 0), Line(0, 1, 1)};
  Player.Level = 1;
  ASSERT_TRUE(StartLevelDialog());
  EXPECT_TRUE(DialogParts.empty());
  Arrive();
  PlayerClick();
  EXPECT_EQ(DialogLine, 2);
  Arrive();
  PlayerClick();
  EXPECT_FALSE(DialogActive);
}

}  // namespace
}  // namespace orvane
