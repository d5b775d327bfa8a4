// The message box: it takes the cursor's hits from the scene below and gives them back when it closes,
// its buttons' layout, the veil, the answers by kind, Escape, and one box at a time.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "shell/sound_service.h"
#include "shell/text_file.h"
#include "shell/button_test_support.h"

namespace orvane {
namespace {

using testing_ui::UiSceneFixture;

// Puts a clickable scene button under the place where the boxes open, so a test can tell whether a
// click reached the scene or the box. Question is the text the tests hand to ShowGameMessage, and
// SceneActs counts the clicks the scene button accepted.
class MessageBoxTest : public UiSceneFixture {
 protected:
  void SetUp() override {
    UiSceneFixture::SetUp();
    ResetTexts();
    ResetProfilesState();
    CreateChangeSceneFx();
    RegisterSceneTransitions();
    RegisterMessageBox();
    // Has to match the index of the SceneTable.ButtonClick entry set below, which is the handler
    // for this state.
    GameState = 6;
    // Gives the three captions the same width of 208 and differing offsets, so the expected button
    // positions can be worked out by hand.
    auto caption = [](TKMTextButton& b, int32_t offsetX) {
      b.Text = {u"x"};
      b.Scale = TPoint2{1.0f, 1.0f};
      b.ButtonWidth = 208;
      b.ButtonScale = TPoint2{1.0f, 1.0f};
      b.ButtonOffSet = TPoint{offsetX, 0};
    };
    caption(msg_button_continue, 0);
    caption(msg_button_yes, -130);
    caption(msg_button_no, 130);
    Question.Text = u"Really?";
    Question.Width = 500;
    Question.PanelTemplate = 1;
    Question.PanelScale = TPoint2{1.0f, 1.0f};
    Question.Scale = TPoint2{1.0f, 1.0f};
    Question.Centered = true;

    // The scene below: one button of the main menu right under the box's centre.
    SceneButton = CreateSprite<TButtonSprite2>(SceneEngine);
    SceneButton->SetButtonName(button_MM_MainMenu_Exit);
    SceneButton->WriteButtonImage("Button_1");
    SceneButton->WriteButtonShadow(true);
    SceneButton->WriteButtonWidth(208);
    SceneButton->SetLightFadeSpeed(7.0f);
    // The button is 208 wide, so a left edge at 856 puts its middle at 856 + 104 = 960, the x at
    // which the boxes are centred.
    SceneButton->WritePosition(TPoint2{856, 500});
    SceneButton->UpdateCollisionParameters();
    SceneTable.ButtonClick[6] = [this](TSprite* sprite) {
      // The handler can be called for other sprites too, so those are passed over before the hover
      // check.
      if (sprite != SceneButton) return;
      if (HoverButton(*SceneButton, 100.0f, MouseClicked)) ++SceneActs;
    };
  }
  void TearDown() override {
    ResetTexts();
    ResetProfilesState();
    UiSceneFixture::TearDown();
  }

  // Needs an open box. Any number other than 1 gives the second button, and the result is null
  // when the box has no such button.
  [[nodiscard]] TMessageButtonSprite* Button(int n) const {
    return n == 1 ? GameMessageSprite->FButton1 : GameMessageSprite->FButton2;
  }
  // Clicks 100 right of and 30 below the top left corner, which is well inside a button 208 wide.
  // The button must exist.
  void ClickButton(TButtonSprite2* b) {
    ClickAt(static_cast<int32_t>(b->X()) + 100, static_cast<int32_t>(b->Y()) + 30);
  }

  TKMTextMessage Question;
  TButtonSprite2* SceneButton = nullptr;
  int SceneActs = 0;
};

TEST_F(MessageBoxTest, ABoxOverTheSceneTakesTheInputAndGivesItBack) {
  ShowGameMessage(message_default, 2, Question, TPoint{960, 540});
  ASSERT_TRUE(IsMessageVisible());
  EXPECT_EQ(Sounds, std::vector<int32_t>{sfx_message});

  // Over the scene's button: no light, no sound, no action while the box is open.
  Sounds.clear();
  // The point is 94 right of and 30 below the scene button's corner at (856, 500), so without the
  // box it would be a hit. The same point is clicked again after the box has closed.
  FormMouseMove(950, 530);
  Step();
  ClickAt(950, 530);
  EXPECT_FLOAT_EQ(SceneButton->LightLevel(), 0.0f);
  EXPECT_EQ(SceneActs, 0);
  EXPECT_TRUE(Sounds.empty());

  // The box's own button lights and answers; the box closes.
  ClickButton(Button(2));
  EXPECT_FALSE(IsMessageVisible());
  EXPECT_EQ(GameMessageSprite, nullptr);
  // The list was still empty after the blocked click, so both sounds belong to the box's own
  // button.
  EXPECT_EQ(Sounds, (std::vector<int32_t>{sfx_button_over, sfx_button_click}));
  Step();

  // The scene has its input back.
  ClickAt(950, 530);
  EXPECT_EQ(SceneActs, 1);
}

TEST_F(MessageBoxTest, ButtonsSitAboveTheBottomEdgeCentredOrOffset) {
  ShowGameMessage(message_default, 1, Question, TPoint{960, 540});
  ASSERT_NE(Button(1), nullptr);
  EXPECT_EQ(Button(2), nullptr);
  // Half of the 640 x 400 panel is taken off the centre: 960 - 320 = 640 and 540 - 200 = 340.
  EXPECT_EQ(GameMessageSprite->X(), 640.0f);
  EXPECT_EQ(GameMessageSprite->Y(), 340.0f);
  // Panel 640 x 400 centred on (960, 540): the button centred, 160 above the bottom edge at 740.
  EXPECT_EQ(Button(1)->ButtonName(), button_Msg_Continue);
  // The panel's middle less half the button's width: 640 + 320 - 104 = 856.
  EXPECT_EQ(Button(1)->X(), 640.0f + 320.0f - 104.0f);
  EXPECT_EQ(Button(1)->Y(), 740.0f - 160.0f);
  EXPECT_EQ(Button(1)->ImageName(), "Button_1_208_shadow.image");

  ShowGameMessage(message_mm_ays_exit, 2, Question, TPoint{960, 540});
  EXPECT_EQ(Button(1)->ButtonName(), button_Msg_Yes);
  EXPECT_EQ(Button(2)->ButtonName(), button_Msg_No);
  // Each caption's offset is added to the centred position: 856 - 130 = 726 for Yes and 856 + 130
  // = 986 for No.
  EXPECT_EQ(Button(1)->X(), 856.0f - 130.0f);
  EXPECT_EQ(Button(2)->X(), 856.0f + 130.0f);

  // With a button count of 9 the box still opens, but it has no buttons.
  ShowGameMessage(message_default, 9, Question, TPoint{960, 540});
  EXPECT_EQ(Button(1), nullptr);
  EXPECT_EQ(Button(2), nullptr);
}

TEST_F(MessageBoxTest, VeilDarkensByFivePerStepUpToOneHundredFifty) {
  ShowGameMessage(message_default, 1, Question, TPoint{960, 540});
  TAnimatedSprite* veil = GameMessageSprite->FShadowSprite;
  EXPECT_EQ(veil->Alpha(), 0);
  // Stops one step short of the limit: 29 * 5 = 145. The thirtieth step reaches 150, and ten more
  // must not go past it.
  for (int i = 1; i <= 29; ++i) Step();
  EXPECT_EQ(veil->Alpha(), 145);
  Step();
  EXPECT_EQ(veil->Alpha(), 150);
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_EQ(veil->Alpha(), 150);
}

TEST_F(MessageBoxTest, OnlyOneBoxAtATime) {
  ShowGameMessage(message_default, 2, Question, TPoint{960, 540});
  TMessageSprite* first = GameMessageSprite;
  TMessageButtonSprite* firstYes = Button(1);
  ShowGameMessage(message_default, 1, Question, TPoint{960, 540});
  EXPECT_NE(GameMessageSprite, first);
  // The old pointers are read after the replacement, so this relies on a replaced box and its
  // buttons being marked dead while their memory is still held. No step or purge may come in
  // between.
  EXPECT_TRUE(first->isDead());
  EXPECT_TRUE(firstYes->isDead());
  CloseGameMessage();
  CloseGameMessage();  // nothing open: nothing happens
  EXPECT_FALSE(IsMessageVisible());
}

TEST_F(MessageBoxTest, YesActsByTheKindOfTheBox) {
  struct Case {
    TMessageName kind;
    TChangeSceneNames change;
    double speed;
    bool staysOpen;
  };
  // The expected speeds are written before the factor of 1.5 that the check applies: 7.0 becomes
  // 10.5 and 1.75 becomes 2.625. Only the exit question stays open after Yes.
  const Case cases[] = {
      {message_igm_ays_restart, fl_Game_RestartLevel, 7.0, false},
      {message_igm_ays_map, fl_Game_GotoMap, 7.0, false},
      {message_igm_ays_menu, fl_Game_GotoMainMenu, 7.0, false},
      {message_mm_ays_exit, fl_exitgame, 1.75, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    // Hides the transition left by the previous round, so that IsChangingScene can only report the
    // one started by this click.
    ChangeSceneFx->SetVisible(false);
    ShowGameMessage(c.kind, 2, Question, TPoint{960, 540});
    ClickButton(Button(1));
    EXPECT_TRUE(IsChangingScene());
    EXPECT_EQ(ChangeSceneFx->Kind(), c.change);
    EXPECT_DOUBLE_EQ(ChangeSceneFx->Speed(), c.speed * 1.5);
    EXPECT_EQ(IsMessageVisible(), c.staysOpen);
    // Needed for the exit question, which is still open here; for the other kinds nothing is left
    // to close.
    CloseGameMessage();
    SceneEngine->Purge();
  }
  // A notice's Yes and every No only close the box.
  ChangeSceneFx->SetVisible(false);
  // The same kind started fl_Game_GotoMap on Yes in the table above, so No is what keeps the scene
  // from changing here.
  ShowGameMessage(message_igm_ays_map, 2, Question, TPoint{960, 540});
  ClickButton(Button(2));
  EXPECT_FALSE(IsMessageVisible());
  EXPECT_FALSE(IsChangingScene());
}

TEST_F(MessageBoxTest, DeleteQuestionDeletesTheSelectedProfileOnYesOnly) {
  ASSERT_TRUE(CreateNewProfile(u"Anna"));
  // A copy is kept because Player.FileName is emptied by the deletion, while the hook and the path
  // checks still need the name.
  const std::string file = Player.FileName;
  const std::filesystem::path path = ProfilesFolder() / file;
  ASSERT_TRUE(std::filesystem::exists(path));
  int resets = 0;
  MessageBoxHooks.SelectedProfileFile = [&] { return file; };
  MessageBoxHooks.ResetChoosePlayerRows = [&] { ++resets; };

  // Escape closes the question without an answer and without a sound.
  ShowGameMessage(message_cp_deleteprofile, 2, Question, TPoint{960, 540});
  // Opening the box plays its own sound, so the list is cleared to leave only what Escape might
  // add.
  Sounds.clear();
  EscapeButtonPressed();
  EXPECT_FALSE(IsMessageVisible());
  EXPECT_TRUE(Sounds.empty());
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(resets, 0);

  ShowGameMessage(message_cp_deleteprofile, 2, Question, TPoint{960, 540});
  ClickButton(Button(1));
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(resets, 1);
  // The deleted profile was the current one: nothing can write it back.
  EXPECT_TRUE(Player.FileName.empty());
  // With the file name emptied, saving has no target and reports failure, so the deleted file does
  // not come back.
  EXPECT_FALSE(SaveProfile());
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(MessageBoxTest, LoadFailureNoticeNamesTheGivenPlayer) {
  // The fixture fills in only the button captions and Question, so this text and its panel are set
  // up here. The ampersand in the name must come through unchanged.
  msg_badprofile.Text = u"Profile %{0} is damaged";
  msg_badprofile.PanelTemplate = 1;
  msg_badprofile.PanelScale = TPoint2{1.0f, 1.0f};
  ShowProfileDamagedMessage(u"Bird & Co");
  ASSERT_TRUE(IsMessageVisible());
  EXPECT_EQ(GameMessageSprite->FText, TKMTextArray{u"Profile Bird & Co is damaged"});
  EXPECT_EQ(Button(1)->ButtonName(), button_Msg_Continue);
}

}  // namespace
}  // namespace orvane
