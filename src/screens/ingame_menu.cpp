/*
 * Pauses a level behind a menu of five buttons and undoes the pause again. InGameMenuScene is the
 * way in and out: opening builds the sprites, stores the running state and track and switches
 * GameState, and closing reverses this, with the music optional. While the menu is open the scene
 * table calls its step, click and Escape handlers, which RegisterInGameMenu installs. The saved
 * track outlives the menu, because the options screen may be the one to start it again.
 */
#include "screens/ingame_menu.h"

#include <algorithm>
#include <utility>

#include "engine/font_list.h"
#include "engine/sprites/sprite_engine.h"
#include "screens/options_screen.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/log.h"
#include "shell/message_box_scene.h"
#include "shell/options.h"
#include "shell/scene_table.h"
#include "shell/scene_transitions.h"
#include "shell/sound_service.h"
#include "shell/text_file.h"

namespace orvane {

uint8_t IGMSavedState = 0;
int32_t IGMSavedMusic = -1;
TIGM_Panel* IGMPanel = nullptr;
TAnimatedSprite* IGMBackdrop = nullptr;
std::array<TIGM_Button*, IGMButtonCount> IGMButtons{};

namespace {

constexpr uint8_t kLevelState = 0;
constexpr uint8_t kMenuState = 14;
constexpr TPoint kQuestionCentre{960, 540};

// The caption is held by address, so CreateInGameMenu reads the text as it stands at each opening
// and not as it was when the table was first built.
struct TIGMButtonPlace {
  TButtonName Name;
  const TKMTextButton* Caption;
  float Top;
};
// The order here is the order of IGMButtons, since both are walked with the same index. The tops
// are 80 apart.
const std::array<TIGMButtonPlace, IGMButtonCount>& ButtonPlaces() {
  static const std::array<TIGMButtonPlace, IGMButtonCount> places{{
      {button_IGM_Continue, &igm_button_continue, 360.0f},
      {button_IGM_Options, &igm_button_options, 440.0f},
      {button_IGM_Restart, &igm_button_restart, 520.0f},
      {button_IGM_Map, &igm_button_map, 600.0f},
      {button_IGM_Exit, &igm_button_exit, 680.0f},
  }};
  return places;
}

TAsphyreFont* Font(int32_t index) { return FontList != nullptr ? FontList->Items(index) : nullptr; }

TKMText WrapShadowText(const TWrapedKMText& record) { return orvane::WrapShadowText(record, record.Text); }

// Puts the question in the middle of the 1920 by 1080 design area.
void Ask(TMessageName Name, const TKMTextMessage& Question) { ShowGameMessage(Name, 2, Question, kQuestionCentre); }

}  // namespace

void TIGM_Panel::DoDraw() {
  TSpriteEx::DoDraw();
  TAsphyreFont* font = Font(ShadowFontIndex);
  if (font == nullptr || FText.Text.empty()) return;
  font->SetScale(FText.Scale);
  const TPoint2 at{X() + static_cast<float>(ImageWidth()) * ScaleX() / 2.0f + static_cast<float>(FText.OffSet.x),
                   Y() + 60.0f + static_cast<float>(FText.OffSet.y)};
  font->TextOut(at, FText.Text, FText.Leading, TColor2{0xFFFFFFFFu, 0xFFF7FFE1u}, 1.0f, true);
}

void CreateInGameMenu() {
  if (SceneEngine == nullptr) return;
  auto* panel = CreateSprite<TIGM_Panel>(SceneEngine);
  panel->WriteImageName("igm_panel.image");
  // The picture must be set before this line, because its scaled size decides the corner: a panel
  // 600 wide at scale 1 starts at 960 - 300 = 660.
  panel->SetPos(960.0f - static_cast<float>(panel->ImageWidth()) * panel->ScaleX() / 2.0f,
                540.0f - static_cast<float>(panel->ImageHeight()) * panel->ScaleY() / 2.0f);
  panel->WriteZ(8000);
  panel->FText = WrapShadowText(igm_title);
  IGMPanel = panel;

  // Starts transparent, one Z under the panel, and covers the level as UpdateInGameMenu darkens
  // it.
  auto* backdrop = CreateSprite<TAnimatedSprite>(SceneEngine);
  backdrop->WriteImageName("blackpixel.image");
  backdrop->SetPos(0.0f, 0.0f);
  backdrop->SetScaleX(1920.0f);
  backdrop->SetScaleY(1080.0f);
  backdrop->WriteZ(7999);
  backdrop->WriteAlpha(0);
  IGMBackdrop = backdrop;

  for (int32_t i = 0; i < IGMButtonCount; ++i) {
    const TIGMButtonPlace& place = ButtonPlaces()[i];
    auto* b = CreateSprite<TIGM_Button>(SceneEngine);
    b->SetButtonName(place.Name);
    b->WriteButtonImage("Button_1");
    b->WriteZ(8001);
    b->WriteParameters(*place.Caption);
    b->Text_Font_index = ToonFontIndex;
    b->Text_Color = TColor2{0xFFFFFA42u, 0xFFFCE021u};
    b->Text_Color_lighted = TColor2{0xFFFFFFFFu, 0xFFFFFFFFu};
    b->Text_Color_grayscale = TColor2{0xFFBCBCBCu, 0xFF848484u};
    b->WriteButtonShadow(true);
    b->SetLightFadeSpeed(7.0f);
    // Centres the button by its own width, so it follows the picture and the caption; a width of
    // 300 at scale 1 gives x 810. The collision data is refreshed after the move.
    b->WritePosition(TPoint2{960.0f - static_cast<float>(b->ButtonWidth()) * b->ScaleX() / 2.0f, place.Top});
    b->UpdateCollisionParameters();
    IGMButtons[i] = b;
  }
}

// Clears each pointer after ending its sprite, which lets the close run again, or run with no menu
// open, without touching an old sprite.
void DestroyInGameMenu() {
  if (IGMPanel != nullptr) IGMPanel->Dead();
  if (IGMBackdrop != nullptr) IGMBackdrop->Dead();
  for (TIGM_Button*& b : IGMButtons) {
    if (b != nullptr) b->Kill();
    b = nullptr;
  }
  IGMPanel = nullptr;
  IGMBackdrop = nullptr;
}

void InGameMenuScene(TKM_Message Msg, bool ResumeMusic) {
  switch (Msg) {
    case msg_Create:
      // A second opening would save the menu's own state as the one to return to.
      if (IGMOpen) return;
      Log("Creating IGM...");
      CreateInGameMenu();
      // State and track are both stored before they are replaced; in the other order the menu
      // would remember itself and the silence it asked for.
      IGMSavedState = GameState;
      GameState = kMenuState;
      IGMSavedMusic = CurrentMusic;
      PlayMusic(MainMenuMusicNone, false, false, true);
      IGMOpen = true;
      StopLoopedSoundFx();
      break;
    case msg_Destroy:
      // Every way of closing passes here, so the options are written even when the menu is left
      // for the options screen or by the removal of the level's panels.
      SaveOptions();
      Log("Destroying IGM...");
      Log("", 0);
      DestroyInGameMenu();
      // There is no test of IGMOpen. A close without an open menu writes the state saved last,
      // which is 0, the level's own, until a first opening.
      GameState = IGMSavedState;
      // When this is skipped IGMSavedMusic keeps its value, and the ResumeLevelMusic hook can
      // still start the track later.
      if (ResumeMusic) PlayMusic(IGMSavedMusic, false, false, false);
      IGMOpen = false;
      break;
    default:
      break;
  }
}

// The alpha grows by 5 a step and stops at 200, which takes 40 steps from the opening.
void UpdateInGameMenu() {
  if (IGMBackdrop != nullptr) IGMBackdrop->WriteAlpha(std::min(IGMBackdrop->Alpha() + 5, IGMBackdropLimit));
  if (IGMPanel != nullptr) IGMPanel->DoMove(1.0f);
  if (IGMBackdrop != nullptr) IGMBackdrop->DoMove(1.0f);
  for (TIGM_Button* b : IGMButtons) {
    if (b != nullptr) b->DoMove(1.0f);
  }
}

void InGameMenuButtonClick(TSprite* Sprite) {
  auto* b = dynamic_cast<TIGM_Button*>(Sprite);
  // A button that was ended but is still handed in must not act, or one menu could be closed
  // twice.
  if (b == nullptr || b->isDead()) return;
  if (!HoverButton(*b, 100.0f, MouseClicked)) return;
  switch (b->ButtonName()) {
    case button_IGM_Continue:
      InGameMenuScene(msg_Destroy, true);
      break;
    case button_IGM_Options:
      // The menu closes first so that GameState is the level's again when the options screen opens
      // over it. The music stays off in between.
      InGameMenuScene(msg_Destroy, false);
      OptionsScene(msg_Create);
      // The board stays as dark as under the menu.
      if (OptionsBackdrop != nullptr) OptionsBackdrop->WriteAlpha(IGMBackdropLimit);
      break;
    // Restart, Map and Exit do no more than ask; the menu stays open under the question.
    case button_IGM_Restart:
      Ask(message_igm_ays_restart, msg_ays_igm_restart);
      break;
    case button_IGM_Map:
      Ask(message_igm_ays_map, msg_ays_igm_map);
      break;
    case button_IGM_Exit:
      Ask(message_igm_ays_menu, msg_ays_igm_menu);
      break;
    default:
      break;
  }
}

void RegisterInGameMenu() {
  SceneTable.Update[kMenuState] = [] {
    UpdateInGameMenu();
    // A question over the menu lights and fades its buttons; the rest of the scene stands still.
    if (SceneEngine != nullptr) SceneEngine->MoveOnly<TMessageButtonSprite>(1.0f);
  };
  SceneTable.ButtonClick[kMenuState] = [](TSprite* Sprite) { InGameMenuButtonClick(Sprite); };
  // An open question has already been closed by the shell; the menu itself closes like Continue, but
  // only once its backdrop is fully dark.
  SceneTable.Escape[kMenuState] = [] {
    // That is 40 steps after the opening, and an earlier Escape is ignored. With no backdrop there
    // is nothing to close.
    if (IGMBackdrop != nullptr && IGMBackdrop->Alpha() >= IGMBackdropLimit) InGameMenuScene(msg_Destroy, true);
  };
  // Escape in a level: a story dialog takes it as its next line; nothing while a piece is dragged or
  // the result panel is up; otherwise the menu opens.
  SceneTable.Escape[kLevelState] = [] {
    if (DialogActive) {
      CallScene(SceneTable.NextDialogLine);
      return;
    }
    if (AskScene(SceneTable.IsDragging) || AskScene(SceneTable.IsResultPanelOpen)) return;
    InGameMenuScene(msg_Create, true);
  };
  // Every removal of the in-level panels closes the menu without its music; until the panels close it
  // themselves, the close follows theirs here.
  SceneChangeHooks.GameInterfaceScene = [panels = std::move(SceneChangeHooks.GameInterfaceScene)](TKM_Message Msg) {
    // The earlier hook was moved into this closure and still gets every message first. It
    // therefore has to be installed before RegisterInGameMenu runs; a plain assignment afterwards
    // would drop the menu's close.
    if (panels) panels(Msg);
    if (Msg == msg_Destroy) InGameMenuScene(msg_Destroy, false);
  };
  // Reads the track when the hook is called, not when it is installed, so it is the one from the
  // latest opening.
  OptionsHooks.ResumeLevelMusic = [] { PlayMusic(IGMSavedMusic, false, false, false); };
}

void ResetInGameMenu() {
  IGMSavedState = 0;
  IGMSavedMusic = -1;
  IGMPanel = nullptr;
  IGMBackdrop = nullptr;
  IGMButtons.fill(nullptr);
  IGMOpen = false;
}

}  // namespace orvane
