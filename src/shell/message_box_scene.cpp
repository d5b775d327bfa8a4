/*
 * Builds, draws, answers and tears down the message box shown over the running scene.
 * ShowGameMessage creates a panel, a veil and up to two buttons in SceneEngine and publishes the
 * panel through GameMessageSprite, which the click handler, the visibility query and
 * CloseGameMessage all read. GameMessageButtonClick turns a click into an answer: Yes dispatches
 * on the kind stored in the panel, to a scene change or a profile deletion, and the box is then
 * closed unless the action keeps it. RegisterMessageBox hands the entry points to SceneTable, and
 * MessageBoxHooks must be filled before a delete question can find its profile.
 */
#include "shell/message_box_scene.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/font_list.h"
#include "engine/numbers.h"
#include "engine/sprites/sprite_engine.h"
#include "shell/input_routing.h"
#include "shell/log.h"
#include "shell/profiles.h"
#include "shell/scene_table.h"
#include "shell/scene_transitions.h"
#include "shell/sound_service.h"
#include "shell/text_file.h"

namespace orvane {

TMessageSprite* GameMessageSprite = nullptr;
TMessageBoxHooks MessageBoxHooks;

namespace {

constexpr int32_t kPanelZ = 9000;
constexpr int32_t kVeilZ = 1999;
// Lower than the panel's 9000, so the panel covers the buttons in Z order; TMessageSprite::DoDraw
// therefore draws them once more after the panel.
constexpr int32_t kButtonZ = 2901;
constexpr float kButtonLight = 100.0f;
constexpr float kButtonFadeSpeed = 7.0f;
constexpr uint32_t kTextColour = 0xB9000054u;
constexpr TPoint kViewCentre{960, 540};

struct TButtonSpec {
  TButtonName Name;
  const TKMTextButton* Caption;
};

// The buttons of a set (none for an unknown set).
int32_t ButtonSet(uint8_t Set, TButtonSpec (&out)[2]) {
  switch (Set) {
    case 1:
      out[0] = {button_Msg_Continue, &msg_button_continue};
      return 1;
    case 2:
      out[0] = {button_Msg_Yes, &msg_button_yes};
      out[1] = {button_Msg_No, &msg_button_no};
      return 2;
    case 3:
      out[0] = {button_Msg_Ok, &msg_button_ok};
      out[1] = {button_Msg_Cancel, &msg_button_cancel};
      return 2;
    default:
      return 0;
  }
}

// Spec.Caption is dereferenced without a test, so pass only entries that ButtonSet has filled;
// ShowGameMessage keeps to the count it returned.
TMessageButtonSprite* MakeButton(const TButtonSpec& Spec) {
  auto* b = CreateSprite<TMessageButtonSprite>(SceneEngine);
  b->SetButtonName(Spec.Name);
  b->WriteButtonImage("Button_1");
  b->WriteZ(kButtonZ);
  b->Text_Font_index = ToonFontIndex;
  b->Text_Color = TColor2{0xFFFFFA42u, 0xFFFCE021u};
  b->Text_Color_lighted = TColor2{0xFFFFFFFFu, 0xFFFFFFFFu};
  b->Text_Color_grayscale = TColor2{0xFFBCBCBCu, 0xFF848484u};
  b->WriteButtonShadow(true);
  b->SetLightFadeSpeed(kButtonFadeSpeed);
  b->WriteParameters(*Spec.Caption);
  return b;
}

void DeleteSelectedProfile() {
  // The file name is fetched before the rows are reset, because the reset drops the selection it
  // comes from. A missing hook counts as no selection.
  const std::string file = MessageBoxHooks.SelectedProfileFile ? MessageBoxHooks.SelectedProfileFile() : std::string();
  if (MessageBoxHooks.ResetChoosePlayerRows) MessageBoxHooks.ResetChoosePlayerRows();
  if (file.empty()) {
    Log("Delete profile: no profile selected");
    return;
  }
  DeleteProfileAndReload(file);
}

// The Yes button's action by the kind of the open box. False when the box stays open.
bool AnswerYes(TMessageName Name) {
  switch (Name) {
    case message_mm_ays_exit:
      PlayMusic(MainMenuMusicNone, false, false, false);
      AmbienceCommand(msg_Stop, ambience_day, false);
      AmbienceCommand(msg_Stop, ambience_rain, false);
      // The box stays up while the change to the exit scene runs, hence the false.
      StartChangeScene(fl_exitgame, 1.75);
      return false;
    case message_igm_ays_restart:
      StartChangeScene(fl_Game_RestartLevel, 7.0);
      return true;
    case message_igm_ays_map:
      StartChangeScene(fl_Game_GotoMap, 7.0);
      return true;
    case message_igm_ays_menu:
      StartChangeScene(fl_Game_GotoMainMenu, 7.0);
      return true;
    case message_cp_deleteprofile:
      DeleteSelectedProfile();
      return true;
    case message_default:
      return true;
  }
  return true;
}

}  // namespace

TMessageSprite::TMessageSprite(TSprite* AParent) : TAnimatedSprite(AParent) {}

void TMessageSprite::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  // Tested after the base step. CloseGameMessage sets FShadowSprite to null, so a closed panel has
  // no veil left to darken.
  if (isDead() || FShadowSprite == nullptr) return;
  // The step is 5 per call whatever MoveCount is: from 0 the limit of 150 is reached after 30
  // calls. The min keeps a start value such as 148 from passing the limit.
  if (FShadowSprite->Alpha() < MessageVeilLimit)
    FShadowSprite->WriteAlpha(std::min(MessageVeilLimit, FShadowSprite->Alpha() + 5));
}

void TMessageSprite::DoDraw() {
  // The veil is set to manual render, so it appears through this call, beneath everything that
  // follows.
  if (FShadowSprite != nullptr) FShadowSprite->DoDraw();
  TSpriteEx::DoDraw();
  if (FButton1 != nullptr) FButton1->DoDraw();
  if (FButton2 != nullptr) FButton2->DoDraw();
  TAsphyreFont* font = FontList != nullptr ? FontList->Items(FTextFont) : nullptr;
  if (font == nullptr || FText.empty()) return;
  // The font object is shared through FontList, so its scale is set again for each draw instead of
  // being relied on from the time the box opened.
  font->SetScale(FTextScale);
  // Centred text is anchored at the middle of the scaled panel: an image 800 wide at scale 1.5
  // gives X + 600. Other text starts at a fixed 80 from the left edge, which the panel scale does
  // not change.
  const float left = FTextCentered ? X() + static_cast<float>(ImageWidth()) * ScaleX() / 2.0f : X() + 80.0f;
  const TPoint2 anchor{left + static_cast<float>(FTextOffSet.x), Y() + 80.0f + static_cast<float>(FTextOffSet.y)};
  font->TextOut(anchor, FText, FTextLeading, TColor2{kTextColour, kTextColour}, 1.0f, FTextCentered);
}

void ShowGameMessage(TMessageName Name, uint8_t ButtonSet_, const TKMTextMessage& Message, TPoint Centre) {
  if (SceneEngine == nullptr) return;
  // One box at a time: a notice raised from inside a box's own action replaces it instead of
  // leaving the first one without its sprite reference.
  CloseGameMessage();
  PlayUiSound(sfx_message);

  auto* panel = CreateSprite<TMessageSprite>(SceneEngine);
  panel->FMessageName = Name;
  panel->WriteZ(kPanelZ);
  panel->WriteImageName("msg_panel_" + std::to_string(Message.PanelTemplate) + ".image");
  panel->SetScaleX(Message.PanelScale.x);
  panel->SetScaleY(Message.PanelScale.y);
  panel->FTextFont = ToonFontIndex;
  // Read after WriteImageName, since the size comes from the image. With a width of 800 and a
  // scale of 1.5 panelW is 1200, and a centre of 960 puts the left edge at 360.
  const float panelW = static_cast<float>(panel->ImageWidth()) * Message.PanelScale.x;
  const float panelH = static_cast<float>(panel->ImageHeight()) * Message.PanelScale.y;
  panel->FStartPos = TPoint2{static_cast<float>(Centre.x) - panelW / 2.0f, static_cast<float>(Centre.y) - panelH / 2.0f};
  panel->SetPos(panel->FStartPos.x, panel->FStartPos.y);
  panel->FSpeed = 0.0;
  panel->FAnimStage = 1;

  if (TAsphyreFont* font = FontList != nullptr ? FontList->Items(ToonFontIndex) : nullptr) {
    // The scale is set before wrapping so that lines are measured at the size DoDraw uses. The
    // wrap width grows with the panel: 500 at a panel scale of 1.5 wraps at 750.
    font->SetScale(Message.Scale);
    panel->FText = font->GetWordWrapedTextFromString(Message.Text, RoundEven(Message.Width * Message.PanelScale.x));
  } else {
    panel->FText = TKMTextArray{Message.Text};
  }
  panel->FTextScale = Message.Scale;
  panel->FTextOffSet = Message.OffSet;
  panel->FTextLeading = Message.Leading;
  panel->FTextCentered = Message.Centered;
  panel->SetVisible(true);

  auto* veil = CreateSprite<TAnimatedSprite>(SceneEngine);
  veil->WriteImageName("blackpixel.image");
  veil->SetPos(0.0f, 0.0f);
  veil->WriteZ(kVeilZ);
  // The scale factors are the view's width and height, twice kViewCentre, so an image of one pixel
  // covers the whole view.
  veil->SetScaleX(1920.0f);
  veil->SetScaleY(1080.0f);
  veil->WriteAlpha(0);
  veil->SetManualRender(true);
  panel->FShadowSprite = veil;

  TButtonSpec specs[2]{};
  const int32_t count = ButtonSet(ButtonSet_, specs);
  for (int32_t i = 0; i < count; ++i) {
    TMessageButtonSprite* b = MakeButton(specs[i]);
    // Centres the button on the panel: with X 360, panelW 1200 and a button 200 wide at scale 1, x
    // is 860.
    float x = panel->X() + panelW / 2.0f - static_cast<float>(b->ButtonWidth()) * b->ScaleX() / 2.0f;
    float y = panel->Y() + panelH - 160.0f;
    // Both buttons of a pair start from the same centred place, and their caption offsets move
    // them apart. A lone button ignores its offset.
    if (count == 2) {
      x += static_cast<float>(specs[i].Caption->ButtonOffSet.x);
      y += static_cast<float>(specs[i].Caption->ButtonOffSet.y);
    }
    b->WritePosition(TPoint2{x, y});
    b->UpdateCollisionParameters();
    (i == 0 ? panel->FButton1 : panel->FButton2) = b;
  }
  // Published last, so code that finds a box here finds it with its veil and buttons attached.
  GameMessageSprite = panel;
}

void ShowDefaultMessage(std::string_view Key) {
  const TKMTextMessage* record = FindTextMessage(Key);
  if (record == nullptr) {
    Log("Message box: no message record \"" + std::string(Key) + "\"");
    return;
  }
  ShowGameMessage(message_default, 1, *record, kViewCentre);
}

void ShowNamedMessage(std::string_view Key, const std::u16string& PlayerName) {
  const TKMTextMessage* record = FindTextMessage(Key);
  if (record == nullptr) {
    Log("Message box: no message record \"" + std::string(Key) + "\"");
    return;
  }
  // The name goes into a copy, so the stored record keeps its placeholder for the next call.
  TKMTextMessage message = *record;
  ReplaceTextVars(message.Text, MakeTextVars1(PlayerName));
  ShowGameMessage(message_default, 1, message, kViewCentre);
}

void ShowProfileMissingMessage(const std::u16string& PlayerName) { ShowNamedMessage("msg_profilenotfound", PlayerName); }
void ShowProfileDamagedMessage(const std::u16string& PlayerName) { ShowNamedMessage("msg_badprofile", PlayerName); }

void CloseGameMessage() {
  TMessageSprite* box = GameMessageSprite;
  if (box == nullptr) return;
  // Cleared before anything is killed, so code run by the teardown sees no open box and a nested
  // call returns at once.
  GameMessageSprite = nullptr;
  if (box->FButton1 != nullptr) box->FButton1->Kill();
  if (box->FButton2 != nullptr) box->FButton2->Kill();
  // The panel's pointers are cleared too, so a later step or draw of the panel cannot reach the
  // removed sprites.
  box->FButton1 = nullptr;
  box->FButton2 = nullptr;
  if (box->FShadowSprite != nullptr) box->FShadowSprite->Dead();
  box->FShadowSprite = nullptr;
  box->Dead();
}

bool IsMessageVisible() { return GameMessageSprite != nullptr && GameMessageSprite->Visible(); }

void GameMessageButtonClick(TSprite* Sprite) {
  auto* button = dynamic_cast<TMessageButtonSprite*>(Sprite);
  if (button == nullptr || GameMessageSprite == nullptr) return;
  // HoverButton runs for each hit, clicked or not; the answer is handled only when it returns
  // true.
  if (!HoverButton(*button, kButtonLight, MouseClicked)) return;
  TMessageSprite* box = GameMessageSprite;
  bool close = true;
  // Only Yes has an action. Continue, No, Ok and Cancel leave `close` true and simply close the
  // box.
  if (button->ButtonName() == button_Msg_Yes) close = AnswerYes(box->FMessageName);
  // The Yes action may itself have replaced the box by a notice (a failed load); that one stays.
  if (close && GameMessageSprite == box) CloseGameMessage();
}

void RegisterMessageBox() {
  SceneTable.IsMessageBoxOpen = [] { return IsMessageVisible(); };
  SceneTable.CloseGameMessage = [] { CloseGameMessage(); };
  SceneTable.GameMessageButtonClick = [](TSprite* Sprite) { GameMessageButtonClick(Sprite); };
  SceneTable.ShowDefaultMessage = [](std::string_view Key) { ShowDefaultMessage(Key); };
}

void ResetMessageBox() {
  GameMessageSprite = nullptr;
  MessageBoxHooks = TMessageBoxHooks{};
}

}  // namespace orvane
