// The choose-player and enter-name dialogs driven through their buttons and rows, with the profile
// files checked in the Profiles folder.
#include <gtest/gtest.h>

#include "screens/menu_test_support.h"

namespace orvane {
namespace {

using testing_menu::MenuFixture;

// Runs the two player dialogs against real profile files. GameState tells which one has the
// screen: 8 for choosing a player, 9 for entering a name, and 6 once a player is loaded or the
// dialogs are left. A test makes its profiles and scans them into ProfilesList before it opens a
// dialog, since the rows and their indices come from that list. It then sends mouse and key input
// and compares the dialog's globals, the loaded Player, the saved options and the files on disk.
class ChoosePlayerTest : public MenuFixture {
 protected:
  // Profiles made straight through the profile service; the newest is listed first.
  void MakeProfiles(std::initializer_list<const char16_t*> names) {
    // A failed ASSERT in a helper leaves only the helper: the scan below is then skipped, yet the
    // calling test goes on with the old list.
    for (const char16_t* name : names) ASSERT_TRUE(CreateNewProfile(name));
    ScanProfiles(ProfilesList);
  }
  void ClickYes() {
    ASSERT_NE(GameMessageSprite, nullptr);
    TMessageButtonSprite* yes = GameMessageSprite->FButton1;
    ASSERT_NE(yes, nullptr);
    ClickOn(yes);
  }
};

TEST_F(ChoosePlayerTest, CreatingAPlayerFromTheDialogWritesItsFile) {
  ChoosePlayerScene(msg_Create);
  // The Back check comes before any name is entered because the refusal depends on there being no
  // profile at all.
  ASSERT_EQ(GameState, 8);
  // No profile yet: Back refuses.
  PressOn(ChoosePlayerBackButton);
  ASSERT_NE(GameMessageSprite, nullptr);
  EXPECT_EQ(GameState, 8);
  CloseGameMessage();

  ClickOn(ChoosePlayerCreateButton);
  ASSERT_EQ(GameState, 9);
  EXPECT_FALSE(ChoosePlayerOpen());
  EXPECT_EQ(EnterNameEdit.Text, u"Player");
  EXPECT_TRUE(EnterNameEdit.Focused);

  // The field opens filled with the default name, so it is emptied first and the typed name stands
  // alone. The non-ASCII letter has to survive both the typing and the way through the file.
  EnterNameEdit.Text.clear();
  Type(U"J\u00F6rg");
  ClickOn(EnterNameOkButton);
  EXPECT_EQ(GameState, 6);
  EXPECT_FALSE(EnterNameOpen());
  EXPECT_FALSE(EnterNameEdit.Focused);
  const std::vector<std::string> files = FilesOnDisk();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(ReadProfileName(files[0]), u"J\u00F6rg");
  EXPECT_EQ(Player.Name, u"J\u00F6rg");
  // The new player is also remembered as the last used one, so the options must hold the very file
  // that was just written.
  EXPECT_EQ(GameOptions.LastProfileFile, files[0]);
  ASSERT_EQ(ProfilesList.size(), 1u);
  const std::string log = LogText();
  EXPECT_NE(log.find("Creating entername..."), std::string::npos);
  EXPECT_NE(log.find("Destroying entername..."), std::string::npos);
}

TEST_F(ChoosePlayerTest, OkRefusesEmptyAndTakenNamesAndKeepsTheDialog) {
  MakeProfiles({u"Mia"});
  EnterNameScene(msg_Create);
  EnterNameEdit.Text.clear();
  ClickOn(EnterNameOkButton);
  ASSERT_NE(GameMessageSprite, nullptr) << "empty name";
  CloseGameMessage();
  // The refused empty name left the dialog open with its field still empty, so typing gives
  // exactly the taken name.
  Type(U"Mia");
  PressKey(platform::TKey::Enter);
  ASSERT_NE(GameMessageSprite, nullptr) << "taken name";
  EXPECT_EQ(GameState, 9);
  EXPECT_EQ(EnterNameEdit.Text, u"Mia");
  EXPECT_EQ(FilesOnDisk().size(), 1u);
  // With the notice closed Escape goes back to the choose-player dialog.
  CloseGameMessage();
  PressKey(platform::TKey::Escape);
  EXPECT_EQ(GameState, 8);
  ASSERT_NE(ChoosePlayerBackdrop, nullptr);
  EXPECT_EQ(ChoosePlayerBackdrop->Alpha(), 125);
}

TEST_F(ChoosePlayerTest, DefaultNameIsNumberedWhenTaken) {
  MakeProfiles({u"Player", u"Player 1"});
  EnterNameScene(msg_Create);
  // The number is the first one free: "Player" and "Player 1" are both taken, which leaves "Player
  // 2".
  EXPECT_EQ(EnterNameEdit.Text, u"Player 2");
  ClickOn(EnterNameOkButton);
  EXPECT_EQ(FilesOnDisk().size(), 3u);
  EXPECT_EQ(Player.Name, u"Player 2");
}

TEST_F(ChoosePlayerTest, ClickingRowsSelectsAndChooseLoadsThatPlayer) {
  MakeProfiles({u"Ada", u"Ben", u"Cy"});
  // Newest first turns the order of creation round: Cy is row 0, Ben row 1 and Ada row 2. The
  // checks on Ada at the end rest on this.
  ASSERT_EQ(ProfilesList[0].Caption, u"Cy");
  ChoosePlayerScene(msg_Create);
  EXPECT_FALSE(ChoosePlayerChooseButton->Enabled());
  ClickRow(1);
  EXPECT_EQ(ChoosePlayerSelected, 1);
  EXPECT_TRUE(ChoosePlayerChooseButton->Enabled());
  EXPECT_TRUE(ChoosePlayerDeleteButton->Enabled());
  ClickRow(1);
  EXPECT_EQ(ChoosePlayerSelected, -1) << "a second click deselects";
  EXPECT_FALSE(ChoosePlayerChooseButton->Enabled());
  // Three players fill rows 0 to 2, so row 3 is the first place without one.
  ClickRow(3);
  EXPECT_EQ(ChoosePlayerSelected, -1) << "no row below the last player";
  ClickRow(2);
  ASSERT_EQ(ChoosePlayerSelected, 2);
  ClickOn(ChoosePlayerChooseButton);
  EXPECT_EQ(GameState, 6);
  EXPECT_FALSE(ChoosePlayerOpen());
  EXPECT_EQ(Player.Name, u"Ada");
  EXPECT_EQ(GameOptions.LastProfileFile, ProfilesList[2].FileName);
}

TEST_F(ChoosePlayerTest, DoubleClickOnARowLoadsItAtOnce) {
  MakeProfiles({u"Ada", u"Ben"});
  ChoosePlayerScene(msg_Create);
  // Ada was made first and so is in row 1. The events follow the order of a real double click,
  // whose first click already selects the row; the second must load the player rather than just
  // toggle the selection.
  MoveToRow(1);
  FormMouseDown(platform::TMouseButton::Left);
  FormMouseUp(platform::TMouseButton::Left);
  FormClick();
  FormDblClick();
  EXPECT_EQ(Player.Name, u"Ada");
  EXPECT_EQ(GameState, 6);
  EXPECT_FALSE(ChoosePlayerOpen());
}

TEST_F(ChoosePlayerTest, RowsOverlapAndTheLowerRowWins) {
  MakeProfiles({u"Ada", u"Ben"});
  ChoosePlayerScene(msg_Create);
  // This point lies where rows 0 and 1 overlap, and the answer must be 1. The second point is
  // still measured from the panel's corner but meets no row, which gives -1.
  FormMouseMove(static_cast<int32_t>(ChoosePlayerPanelX) + 200, static_cast<int32_t>(ChoosePlayerPanelY) + 138);
  EXPECT_EQ(ChoosePlayerRowAtCursor(), 1);
  FormMouseMove(static_cast<int32_t>(ChoosePlayerPanelX) + 84, static_cast<int32_t>(ChoosePlayerPanelY) + 110);
  EXPECT_EQ(ChoosePlayerRowAtCursor(), -1);
}

TEST_F(ChoosePlayerTest, DeletingThroughTheQuestionRemovesTheFile) {
  MakeProfiles({u"Ada", u"Ben"});
  // Ben, the newest, is loaded first so that the deleted profile is also the current one. That
  // forces another player to be loaded after the deletion.
  LoadProfile(ProfilesList[0].FileName);
  ASSERT_EQ(Player.Name, u"Ben");
  ChoosePlayerScene(msg_Create);
  ClickRow(0);
  ClickOn(ChoosePlayerDeleteButton);
  ASSERT_NE(GameMessageSprite, nullptr);
  EXPECT_EQ(GameMessageSprite->FMessageName, message_cp_deleteprofile);
  EXPECT_EQ(FilesOnDisk().size(), 2u) << "nothing before Yes";
  ClickYes();
  const std::vector<std::string> files = FilesOnDisk();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(ReadProfileName(files[0]), u"Ada");
  ASSERT_EQ(ProfilesList.size(), 1u);
  EXPECT_EQ(Player.Name, u"Ada") << "the last valid profile is loaded";
  // Ada has moved up into row 0. Clearing the selection keeps a second Delete from hitting her
  // without a new click.
  EXPECT_EQ(ChoosePlayerSelected, -1);
  EXPECT_FALSE(ChoosePlayerDeleteButton->Enabled());
  EXPECT_EQ(GameState, 8);

  // Deleting the last one leaves no profile: the enter-name dialog takes over.
  ClickRow(0);
  ClickOn(ChoosePlayerDeleteButton);
  ClickYes();
  EXPECT_TRUE(FilesOnDisk().empty());
  EXPECT_FALSE(ChoosePlayerOpen());
  EXPECT_TRUE(EnterNameOpen());
  EXPECT_EQ(GameState, 9);
}

TEST_F(ChoosePlayerTest, CreateRefusesASixteenthPlayer) {
  // The letter makes each name different: Pa, Pb and so on, up to the limit.
  for (int i = 0; i < ChoosePlayerMaxProfiles; ++i) ASSERT_TRUE(CreateNewProfile(u"P" + std::u16string(1, u'a' + i)));
  ScanProfiles(ProfilesList);
  ChoosePlayerScene(msg_Create);
  ClickOn(ChoosePlayerCreateButton);
  ASSERT_NE(GameMessageSprite, nullptr);
  EXPECT_TRUE(ChoosePlayerOpen());
  EXPECT_FALSE(EnterNameOpen());
}

TEST_F(ChoosePlayerTest, ScrollingMovesTheListAndTheDragButton) {
  for (int i = 0; i < 9; ++i) ASSERT_TRUE(CreateNewProfile(u"Q" + std::u16string(1, u'a' + i)));
  ScanProfiles(ProfilesList);
  ChoosePlayerScene(msg_Create);
  TChoosePlayerSimpleButton* drag = ChoosePlayerScrollbar->FDragSprite;
  ASSERT_TRUE(drag->Visible());
  // Nine players over seven visible rows leave first rows 0 to 2. The drag button travels from 409
  // to 522, which is 113 for two steps or 56.5 a row. The third press down has nowhere left to go.
  EXPECT_FLOAT_EQ(drag->Y(), 409.0f);
  PressOn(ChoosePlayerScrollbar->FDownSprite);
  PressOn(ChoosePlayerScrollbar->FDownSprite);
  PressOn(ChoosePlayerScrollbar->FDownSprite);
  EXPECT_EQ(ChoosePlayerFirstRow, 2) << "stops at count - 7";
  EXPECT_FLOAT_EQ(drag->Y(), 522.0f);
  PressOn(ChoosePlayerScrollbar->FUpSprite);
  EXPECT_EQ(ChoosePlayerFirstRow, 1);
  EXPECT_FLOAT_EQ(drag->Y(), 409.0f + 56.5f);

  // Dragging: the list follows the cursor; on release the drag button snaps to its row.
  const TRect r = drag->CollideRect();
  // The button is gripped at its middle while row 1 is first. The press alone does not start the
  // drag; the state is checked after a step has seen the button held.
  FormMouseMove((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  FormMouseDown(platform::TMouseButton::Left);
  Step();
  ASSERT_EQ(ChoosePlayerDragState, 1);
  // 300 is far above the track, so the list stops at its first row instead of going negative.
  FormMouseMove((r.Left + r.Right) / 2, 300);
  Step();
  EXPECT_EQ(ChoosePlayerFirstRow, 0);
  // With the cursor at 490 the button stands at 475, between two row positions. 2 x 66 / 113 is
  // about 1.17, so row 1 comes first.
  FormMouseMove((r.Left + r.Right) / 2, 490);
  Step();
  EXPECT_EQ(ChoosePlayerFirstRow, 1);  // nearest(2 x (475 - 409) / 113)
  EXPECT_FLOAT_EQ(drag->Y(), 475.0f);
  FormMouseUp(platform::TMouseButton::Left);
  // No step runs after the release, so letting go must itself end the drag and snap the button to
  // 409 + 56.5.
  EXPECT_EQ(ChoosePlayerDragState, -1);
  EXPECT_FLOAT_EQ(drag->Y(), 465.5f);
}

TEST_F(ChoosePlayerTest, FewPlayersHideTheDragAndScrollingDoesNothing) {
  MakeProfiles({u"Ada"});
  ChoosePlayerScene(msg_Create);
  EXPECT_FALSE(ChoosePlayerScrollbar->FDragSprite->Visible());
  PressOn(ChoosePlayerScrollbar->FDownSprite);
  EXPECT_EQ(ChoosePlayerFirstRow, 0);
  // With a profile Back closes; Escape likewise.
  PressOn(ChoosePlayerBackButton);
  EXPECT_FALSE(ChoosePlayerOpen());
  EXPECT_EQ(GameState, 6);
  ChoosePlayerScene(msg_Create);
  EscapeButtonPressed();
  EXPECT_FALSE(ChoosePlayerOpen());
}

TEST_F(ChoosePlayerTest, ClosingADialogThatIsNotOpenDoesNothing) {
  // State 11 belongs to neither dialog, so a close that wrongly gave a state back would show. The
  // missing options file shows that nothing was saved either.
  GameState = 11;
  ChoosePlayerScene(msg_Destroy);
  EnterNameScene(msg_Destroy);
  EXPECT_EQ(GameState, 11);
  EXPECT_EQ(LogText().find("Destroying"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(OptionsFilePath()));
}

TEST_F(ChoosePlayerTest, FirstStartWithoutProfilesOpensTheEnterNameDialog) {
  ScanProfiles(ProfilesList);
  LoadLastProfile();
  EXPECT_TRUE(EnterNameOpen());
  EXPECT_EQ(GameState, 9);
  // The dialog was opened without the choose-player dialog before it, so the state it keeps to
  // return to is 6.
  EXPECT_EQ(EnterNameReturnState, 6);
  EXPECT_EQ(LogText().find("Destroying chooseplayer"), std::string::npos);
  // Back leads to the choose-player dialog, whose Back refuses without a profile.
  ClickOn(EnterNameBackButton);
  EXPECT_EQ(GameState, 8);
  EscapeButtonPressed();
  EXPECT_NE(GameMessageSprite, nullptr);
  EXPECT_TRUE(ChoosePlayerOpen());
}

}  // namespace
}  // namespace orvane
