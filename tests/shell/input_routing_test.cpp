// Which event reaches which handler in which state, the click latches, the gates of blocked input, the
// dialog's release lock, Escape, the cheat keys and the name field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/input_routing.h"
#include "shell/shell_test_support.h"

namespace orvane {
namespace {

using platform::TEventKind;
using platform::TMouseButton;

class InputRoutingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ResetShellState();
    ScreenScale = TPoint2{1.0f, 1.0f};
    CreateSceneEngine(nullptr, nullptr);
    CursorPoint = CreateSprite<TCursorPoint>(SceneEngine);
    CursorPoint->SetVisible(false);
    CursorPoint->SetCollisioned(true);
    CursorPoint->SetCollideMode(cmRect);
    CursorSprite = CreateSprite<TAnimatedSprite>(SceneEngine);
    Button = CreateSprite<TAnimatedSprite>(SceneEngine);
    Button->SetCollisioned(true);
    Button->SetCollideMode(cmRect);
    Button->SetCollideRect(TRect{100, 100, 200, 150});
    for (int32_t state = 0; state < GameStateCount; ++state) {
      SceneTable.ButtonClick[state] = [this, state](TSprite* sprite) {
        if (sprite != Button) return;
        Calls.push_back("button" + std::to_string(state) + (MouseClicked ? "+click" : "") +
                        (MouseDblClicked ? "+dbl" : ""));
        MouseClicked = false;  // the handler consumes the click
      };
      SceneTable.Escape[state] = [this, state] { Calls.push_back("escape" + std::to_string(state)); };
      SceneTable.Release[state] = [this, state] {
        Calls.push_back("release" + std::to_string(state) + (MouseReleased ? "" : "!"));
      };
    }
    SceneTable.FinishLoadingStep = [this] { Calls.push_back("finishloading"); };
    SceneTable.SkipSplash = [this] { Calls.push_back("skipsplash"); };
    SceneTable.HandleBoardInput = [this] { Calls.push_back(std::string("board") + (MouseReleased ? "-up" : "-down")); };
    SceneTable.TutorialClick = [this] { Calls.push_back("tutorial"); };
    SceneTable.ClosePopupOnClick = [this] { Calls.push_back("closepopup"); };
    SceneTable.NextDialogLine = [this] { Calls.push_back("dialogline"); };
    SceneTable.IsMessageBoxOpen = [this] { return MessageBox; };
    SceneTable.CloseGameMessage = [this] { Calls.push_back("closemessage"); };
    SceneTable.GameMessageButtonClick = [this](TSprite* sprite) {
      if (sprite == Button) Calls.push_back("messagebutton");
    };
    SceneTable.IsPopupOpen = [this] { return Popup; };
    SceneTable.IsLevelBuilt = [] { return true; };
    SceneTable.CheatWinLevel = [this] { Calls.push_back("cheatwin"); };
    SceneTable.CheatOpenAllLevels = [this] { Calls.push_back("cheatopen"); };
  }
  void TearDown() override { testing::ResetShellState(); }

  // A whole left click at (x, y) as the platform delivers it.
  void ClickAt(int32_t x, int32_t y, int32_t clicks = 1) {
    Send(TEventKind::MouseMove, x, y);
    platform::TClickSynthesizer& s = Synth;
    platform::TPlatformEvent out[2];
    for (int32_t i = 0, n = s.Press(TMouseButton::Left, clicks, x, y, out); i < n; ++i) RouteEvent(out[i]);
    for (int32_t i = 0, n = s.Release(TMouseButton::Left, true, x, y, out); i < n; ++i) RouteEvent(out[i]);
  }
  void Send(TEventKind kind, int32_t x = 0, int32_t y = 0, TMouseButton button = TMouseButton::Left) {
    platform::TPlatformEvent event;
    event.Kind = kind;
    event.X = x;
    event.Y = y;
    event.Button = button;
    RouteEvent(event);
  }
  void Key(platform::TKey key) {
    platform::TPlatformEvent event;
    event.Kind = TEventKind::KeyDown;
    event.Key = key;
    RouteEvent(event);
  }

  TAnimatedSprite* Button = nullptr;
  std::vector<std::string> Calls;
  platform::TClickSynthesizer Synth;
  bool MessageBox = false;
  bool Popup = false;
};

using TCalls = std::vector<std::string>;

TEST_F(InputRoutingTest, AClickReachesTheButtonHandlerOfTheStateOnce) {
  GameState = 6;
  ClickAt(150, 120);
  // The press's collision test lights the button; the click acts and consumes the latch.
  EXPECT_EQ(Calls, (TCalls{"button6", "board-down", "button6+click"}));
  EXPECT_FALSE(MouseClicked);
  EXPECT_TRUE(MouseDown);  // state 6 keeps MouseDown over the release
  Calls.clear();
  ClickAt(10, 10);  // beside the button
  EXPECT_EQ(Calls, (TCalls{"board-down"}));
  EXPECT_TRUE(MouseClicked);  // nobody consumed it: the next drawn frame forgets it
  DrawSceneFrame();
  EXPECT_FALSE(MouseClicked);
}

TEST_F(InputRoutingTest, RoutingByState) {
  struct {
    uint8_t state;
    TCalls calls;
  } cases[] = {
      {2, {}},
      {3, {"finishloading", "finishloading"}},  // the press and the click each continue
      {4, {"board-down", "skipsplash"}},
      {5, {"board-down"}},
      {7, {"button7", "button7+click", "release7"}},  // no board input under the options
      {9, {"button9", "board-down", "button9+click", "release9"}},
      {13, {"button13", "board-down", "button13+click"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    Calls.clear();
    GameState = c.state;
    MouseDown = false;
    MouseClicked = false;  // as after the frame drawn between two clicks
    ClickAt(150, 120);
    EXPECT_EQ(Calls, c.calls);
  }
}

TEST_F(InputRoutingTest, OtherButtonsNeverClickOrPress) {
  GameState = 6;
  Send(TEventKind::MouseMove, 150, 120);
  platform::TPlatformEvent out[2];
  for (int32_t i = 0, n = Synth.Press(TMouseButton::Right, 1, 150, 120, out); i < n; ++i) RouteEvent(out[i]);
  for (int32_t i = 0, n = Synth.Release(TMouseButton::Right, true, 150, 120, out); i < n; ++i) RouteEvent(out[i]);
  EXPECT_TRUE(Calls.empty());
  EXPECT_FALSE(MouseDown);
  // On the finished loading screen any button continues.
  GameState = 3;
  Send(TEventKind::MouseDown, 0, 0, TMouseButton::Right);
  EXPECT_EQ(Calls, (TCalls{"finishloading"}));
}

TEST_F(InputRoutingTest, DoubleClickComesBeforeTheSecondPress) {
  GameState = 6;
  ClickAt(150, 120);
  Calls.clear();
  ClickAt(150, 120, 2);
  EXPECT_EQ(Calls, (TCalls{"button6+dbl", "button6+dbl", "board-down"}));
}

TEST_F(InputRoutingTest, TheClickSeesTheButtonStillHeld) {
  // The tutorial acts inside the click and needs MouseDown: the click must come before the release.
  GameState = 0;
  TutorialActive = true;
  ClickAt(10, 10);
  EXPECT_EQ(Calls, (TCalls{"board-down", "tutorial", "board-up", "release0"}));
  EXPECT_FALSE(MouseDown);
}

TEST_F(InputRoutingTest, BlockedInputIgnoresThePlayer) {
  GameState = 0;
  InputBlocked = true;
  ClickAt(150, 120);
  ClickAt(150, 120, 2);
  Key(platform::TKey::Escape);
  EXPECT_TRUE(Calls.empty());
  // The task pop-up and the story dialog are served before the gate.
  Popup = true;
  ClickAt(10, 10);
  EXPECT_EQ(Calls, (TCalls{"closepopup"}));
  // Hovering lights nothing: the step's collision test is gated too.
  Calls.clear();
  Popup = false;
  GameState = 6;
  ProcessTick();
  EXPECT_TRUE(Calls.empty());
}

TEST_F(InputRoutingTest, TheReleaseOfTheClickThatClosesADialogIsSwallowed) {
  GameState = 0;
  DialogActive = true;
  SceneTable.NextDialogLine = [this] {
    Calls.push_back("dialogline");
    DialogActive = false;  // the last line closes the dialog
    DialogReleaseLock = true;
  };
  ClickAt(10, 10);
  EXPECT_EQ(Calls, (TCalls{"dialogline"}));
  EXPECT_FALSE(DialogReleaseLock);
  // The next real release is the player's and reaches the board.
  Calls.clear();
  ClickAt(10, 10);
  EXPECT_EQ(Calls, (TCalls{"board-down", "board-up", "release0"}));
}

TEST_F(InputRoutingTest, MessageBoxTakesTheHitsAndEscape) {
  GameState = 6;
  MessageBox = true;
  ClickAt(150, 120);
  EXPECT_EQ(Calls, (TCalls{"messagebutton"}));  // the press does nothing while a box is open
  Calls.clear();
  Key(platform::TKey::Escape);
  EXPECT_EQ(Calls, (TCalls{"closemessage"}));
  // The cut-scene and help have no box to close first.
  Calls.clear();
  GameState = 13;
  Key(platform::TKey::Escape);
  EXPECT_EQ(Calls, (TCalls{"escape13"}));
  Calls.clear();
  MessageBox = false;
  for (uint8_t state : {2, 3, 4, 5, 12}) {
    GameState = state;
    Key(platform::TKey::Escape);
  }
  EXPECT_EQ(Calls, (TCalls{"finishloading", "skipsplash"}));
}

TEST_F(InputRoutingTest, CheatKeysOnlyWithTheSwitchAndF1OnlyOnAnOpenBoard) {
  GameState = 0;
  Key(platform::TKey::F1);
  EXPECT_TRUE(Calls.empty());
  CheatKeys = true;
  Key(platform::TKey::F1);
  EXPECT_EQ(Calls, (TCalls{"cheatwin"}));
  Calls.clear();
  // A won level's countdown books nothing twice; the splash and the menu have no level to win.
  ResultDelayActive = true;
  Key(platform::TKey::F1);
  ResultDelayActive = false;
  DialogActive = true;
  Key(platform::TKey::F1);
  DialogActive = false;
  for (uint8_t state : {4, 6, 1}) {
    GameState = state;
    Key(platform::TKey::F1);
  }
  EXPECT_TRUE(Calls.empty());
  Key(platform::TKey::F6);
  EXPECT_EQ(Calls, (TCalls{"cheatopen"}));
}

TEST_F(InputRoutingTest, CursorFollowsTheMouseInDesignUnits) {
  ScreenScale = TPoint2{0.5f, 0.5f};
  ScreenOffset = TPoint2{-320.0f, 0.0f};
  Send(TEventKind::MouseMove, 100, 50);
  EXPECT_DOUBLE_EQ(CursorX, 200.0 - 320.0);
  EXPECT_DOUBLE_EQ(CursorY, 100.0);
  EXPECT_EQ(CursorPoint->CollideRect(), (TRect{-120, 100, -119, 101}));
  EXPECT_FLOAT_EQ(CursorSprite->X(), -125.0f);
  EXPECT_FLOAT_EQ(CursorSprite->Y(), 87.0f);
  SceneTable.DraggedPieceVisible = [] { return true; };
  Send(TEventKind::MouseMove, 100, 50);
  EXPECT_FLOAT_EQ(CursorSprite->X(), -135.0f);
  EXPECT_FLOAT_EQ(CursorSprite->Y(), 65.0f);
  // Leaving hides the drawn cursor; entering shows it again outside loads, splash and cut-scenes.
  GameState = 6;
  Send(TEventKind::MouseLeave);
  EXPECT_FALSE(CursorSprite->Visible());
  GameState = 4;
  Send(TEventKind::MouseEnter);
  EXPECT_FALSE(CursorSprite->Visible());
  GameState = 6;
  Send(TEventKind::MouseEnter);
  EXPECT_TRUE(CursorSprite->Visible());
}

TEST(NameFilterTest, RefusesControlCodesPunctuationAndMarkup) {
  for (char32_t c : {U'!', U'_', U'@', U'"', U'<', U'>', U'&', U'.', U'{', char32_t{1}, char32_t{22},
                     char32_t{0x7F}, char32_t{0x85}, char32_t{0x9F}, char32_t{0xAB}, char32_t{0xB7}, char32_t{0x1F600}})
    EXPECT_TRUE(NameCharRejected(c)) << static_cast<uint32_t>(c);
  for (char32_t c : {U'a', U'Z', U'5', U' ', char32_t{0xC0}, char32_t{0xE9}, char32_t{0x416}, char32_t{0xA0},
                     char32_t{0xB5}})
    EXPECT_FALSE(NameCharRejected(c)) << static_cast<uint32_t>(c);
}

TEST_F(InputRoutingTest, TheNameFieldTakesTheKeysAndFiltersEvenUnderAMessageBox) {
  GameState = 9;
  CheatKeys = true;
  FocusEnterNameEdit(true);
  std::vector<std::string> shown;
  SceneTable.ShowDefaultMessage = [&](std::string_view key) { shown.emplace_back(key); };
  // Enter with an empty field asks for a name.
  Key(platform::TKey::Enter);
  EXPECT_EQ(shown, (std::vector<std::string>{"msg_profileempty"}));
  MessageBox = true;
  for (char32_t c : U"Al\"<b") {
    if (c == 0) break;
    platform::TPlatformEvent event;
    event.Kind = TEventKind::TextInput;
    event.CodePoint = c;
    RouteEvent(event);
  }
  EXPECT_EQ(EnterNameEdit.Text, u"Alb");
  // Enter and Escape under the box do nothing; F1 never reaches the cheats while the field has the keys.
  Key(platform::TKey::Enter);
  Key(platform::TKey::Escape);
  Key(platform::TKey::F1);
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_TRUE(Calls.empty());
  Key(platform::TKey::Backspace);
  EXPECT_EQ(EnterNameEdit.Text, u"Al");
  // Without the box Escape leaves the dialog through the scene's Escape.
  MessageBox = false;
  Key(platform::TKey::Escape);
  EXPECT_EQ(Calls, (TCalls{"escape9"}));
}

}  // namespace
}  // namespace orvane
