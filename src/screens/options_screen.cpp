/*
 * Runs the options panel, which opens over the main menu or a level, writes each changed setting
 * to GameOptions at once and saves the options when it closes. OptionsScene builds and removes the
 * sprites and swaps GameState, and RegisterOptionsScreen puts the step, click, Escape and release
 * routines into the scene table for the time between. A click goes through OptionsButtonClick to a
 * check box or to a volume bar; a drag only sets OptionsDragState there, and the bar then follows
 * the cursor in its own move. The state found on opening decides what moves underneath and what is
 * laid out again after a window change.
 */
#include "screens/options_screen.h"

#include <algorithm>

#include "engine/font_list.h"
#include "engine/numbers.h"
#include "engine/particles/particle_manager.h"
#include "engine/particles/particle_system.h"
#include "engine/sprites/sprite_engine.h"
#include "platform/window_mode.h"
#include "screens/main_menu.h"
#include "shell/cursor_mode.h"
#include "shell/frame_loop.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/log.h"
#include "shell/message_box_scene.h"
#include "shell/options.h"
#include "shell/scene_table.h"
#include "shell/scene_transitions.h"
#include "shell/screen_mode.h"
#include "shell/sound_service.h"
#include "shell/text_file.h"

namespace orvane {

// The GameState put back when the panel closes. While it is open this also tells what lies
// beneath: 6 the main menu, 0 a level.
uint8_t OptionsSavedState = 6;
// Which bar follows the cursor: -1 none, 1 music, 2 sound effects. While it is not -1,
// OptionsButtonClick ignores every control.
int32_t OptionsDragState = -1;
// Doubles as the open flag: OptionsScene creates only while this is null and destroys only while
// it is set.
TOptions_Panel* OptionsPanel = nullptr;
TAnimatedSprite* OptionsBackdrop = nullptr;
TMM_Options_SimpleButton* OptionsBackButton = nullptr;
std::array<TOptions_CheckBox*, 4> OptionsCheckBoxes{};
TMM_OptionsScrollBar* OptionsMusicBar = nullptr;
TMM_OptionsScrollBar* OptionsSoundFxBar = nullptr;
TOptionsHooks OptionsHooks;

namespace {

constexpr uint8_t kOptionsState = 7;
constexpr uint8_t kMainMenuState = 6;
constexpr uint8_t kLevelState = 0;
// The controls lie one layer above the panel (7000), which lies one above the backdrop (6999).
constexpr int32_t kZ = 7001;
constexpr float kHoverLight = 90.0f;
constexpr float kLightFadeSpeed = 7.0f;
constexpr const char* kGlowEffect = "Options_Scroll_fx.xml";
// The drag button's travel on the 304-unit bar: 10 units of margin left, 52 right (its own 42 and 10).
constexpr float kDragLeft = 10.0f;
// 304 - 10 - 52 = 242, so volume 0 puts the button's left edge 10 units into the bar and volume 1
// puts it at 252. PlaceDragButton and the drag in DoMove both depend on this pair of numbers.
constexpr float kDragTravel = 242.0f;
constexpr int32_t kDragRightMargin = 52;
constexpr TColor2 kCaptionColours{0xFFFFFFFFu, 0xFFF7FFE1u};

TAsphyreFont* CaptionFont() { return FontList != nullptr ? FontList->Items(ShadowFontIndex) : nullptr; }

// Draws nothing when the font is missing or the text is empty. The text's own offset is added to
// the given point, so a caption can be shifted through its text record.
void DrawCaption(const TKMText& text, float x, float y, bool centred) {
  TAsphyreFont* font = CaptionFont();
  if (font == nullptr || text.Text.empty()) return;
  font->SetScale(text.Scale);
  const TPoint2 pos{x + static_cast<float>(text.OffSet.x), y + static_cast<float>(text.OffSet.y)};
  font->TextOut(pos, text.Text, text.Leading, kCaptionColours, 1.0f, centred);
}

// Bars keep a plain pointer to an effect that may have ended by itself, so the manager is asked
// before the pointer is used.
bool GlowAlive(const TXParticleSystem* ps) { return ps != nullptr && ParticleManager.IsPSAlive(ps); }

// The collision area is updated last, once the picture and the position are set; whoever moves the
// button later must update it again.
TMM_Options_SimpleButton* MakeButton(TButtonName name, const char* picture, TPoint2 pos) {
  auto* b = CreateSprite<TMM_Options_SimpleButton>(SceneEngine);
  b->SetButtonName(name);
  b->WriteButtonImage(picture);
  b->WriteZ(kZ);
  b->SetLightFadeSpeed(kLightFadeSpeed);
  b->WritePosition(pos);
  b->UpdateCollisionParameters();
  return b;
}

// SetChecked also chooses the picture, so it has to run before the collision update, which reads
// the picture's size.
TOptions_CheckBox* MakeCheckBox(TButtonName name, const TKMText& caption, bool checked, TPoint2 pos) {
  auto* box = CreateSprite<TOptions_CheckBox>(SceneEngine);
  box->SetButtonName(name);
  box->FCaption = caption;
  box->SetChecked(checked);
  box->WriteZ(kZ);
  box->SetLightFadeSpeed(kLightFadeSpeed);
  box->WritePosition(pos);
  box->UpdateCheckBoxCollision();
  return box;
}

// The order matters: the drag button is created at the origin and placed from FProgress, and the
// glow is then laid up to where that button stands.
TMM_OptionsScrollBar* MakeBar(const TKMText& title, float progress, TPoint2 pos, TButtonName left,
                              TButtonName right, TButtonName drag) {
  auto* bar = CreateSprite<TMM_OptionsScrollBar>(SceneEngine);
  bar->WriteImageName("MM_Options_Scrollbar_Panel.image");
  bar->SetPos(pos.x, pos.y);
  bar->WriteZ(kZ);
  bar->FTitle = title;
  bar->FProgress = progress;
  // The track in whole units, used to limit the drag. A bar at 500 that is 304 wide gives 500 to
  // 804.
  bar->FRange = TLine2{RoundEven(pos.x), RoundEven(static_cast<double>(pos.x) + bar->ImageWidth())};
  bar->FLeftButton = MakeButton(left, "MM_Options_Scrollbar_Left.image", TPoint2{pos.x - 45.0f, pos.y + 1.0f});
  bar->FRightButton = MakeButton(right, "MM_Options_Scrollbar_Right.image", TPoint2{pos.x + 301.0f, pos.y + 1.0f});
  bar->FDragButton = MakeButton(drag, "MM_Options_Scrollbar_Drag.image", TPoint2{});
  bar->PlaceDragButton();
  bar->UpdateGlowFx();
  // At volume 0 no effect was launched and this is skipped. Otherwise 50 steps of 0.015 run the
  // glow 0.75 ahead before it is first drawn.
  if (TXParticleSystem* fx = bar->MaskFx()) {
    // The glow opens already flowing rather than growing from nothing.
    for (int i = 0; i < 50; ++i) fx->Update(0.015f);
  }
  return bar;
}

void CreateOptionsPanel() {
  const TPoint2 P = OptionsPanelOrigin;
  OptionsPanel = CreateSprite<TOptions_Panel>(SceneEngine);
  OptionsPanel->WriteImageName("MM_Options_Panel.image");
  OptionsPanel->SetPos(P.x, P.y);
  OptionsPanel->WriteZ(7000);

  OptionsBackdrop = CreateSprite<TAnimatedSprite>(SceneEngine);
  OptionsBackdrop->WriteImageName("blackpixel.image");
  OptionsBackdrop->SetPos(0.0f, 0.0f);
  OptionsBackdrop->SetScaleX(1920.0f);
  OptionsBackdrop->SetScaleY(1080.0f);
  OptionsBackdrop->WriteZ(6999);
  // Starts fully transparent; UpdateOptions darkens it step by step.
  OptionsBackdrop->WriteAlpha(0);

  OptionsBackButton = MakeButton(button_MM_Options_Back, "MM_Options_Back_Button.image",
                                 TPoint2{P.x + 493.0f, P.y + 495.0f});

  OptionsCheckBoxes[0] = MakeCheckBox(button_MM_Options_FullScreen_CheckBox, Options_Fullscreen,
                                      GameOptions.FullScreen, TPoint2{P.x + 415.0f, P.y + 340.0f});
  OptionsCheckBoxes[1] = MakeCheckBox(button_MM_Options_Cursor_CheckBox, Options_Cursor, GameOptions.Cursor,
                                      TPoint2{P.x + 415.0f, P.y + 390.0f});
  OptionsCheckBoxes[2] = MakeCheckBox(button_MM_Options_Tutorial_CheckBox, Options_Tutorial,
                                      GameOptions.ShowTutorial, TPoint2{P.x + 415.0f, P.y + 440.0f});
  OptionsCheckBoxes[3] = MakeCheckBox(button_MM_Options_VSync_CheckBox, Options_VSync, GameOptions.VSync,
                                      TPoint2{P.x + 415.0f, P.y + 490.0f});

  // A Game.ini edited by hand is clamped on reading; the bars clamp once more so that they are never
  // drawn off their track whatever the option holds.
  OptionsMusicBar = MakeBar(Options_Music_Volume, std::clamp(GameOptions.MusicVolume, 0.0f, 1.0f),
                            TPoint2{P.x + 174.0f, P.y + 156.0f}, button_MM_Options_Music_Left,
                            button_MM_Options_Music_Right, button_MM_Options_Music_Drag);
  OptionsSoundFxBar = MakeBar(Options_SoundFx_Volume, std::clamp(GameOptions.SoundFxVolume, 0.0f, 1.0f),
                              TPoint2{P.x + 174.0f, P.y + 260.0f}, button_MM_Options_SoundFx_Left,
                              button_MM_Options_SoundFx_Right, button_MM_Options_SoundFx_Drag);
}

// Leaves every reference null, which later calls read as closed. It neither saves the options nor
// touches GameState; OptionsScene does both around it.
void DestroyOptionsPanel() {
  for (TMM_OptionsScrollBar* bar : {OptionsMusicBar, OptionsSoundFxBar}) {
    if (bar != nullptr && GlowAlive(bar->FMaskFx)) bar->FMaskFx->Kill();
    // Cleared here so that the bar's own Kill further down finds no effect to kill a second time.
    if (bar != nullptr) bar->FMaskFx = nullptr;
  }
  if (OptionsPanel != nullptr) OptionsPanel->Dead();
  if (OptionsBackdrop != nullptr) OptionsBackdrop->Dead();
  if (OptionsBackButton != nullptr) OptionsBackButton->Kill();
  for (TOptions_CheckBox*& box : OptionsCheckBoxes) {
    if (box != nullptr) box->Kill();
    box = nullptr;
  }
  for (TMM_OptionsScrollBar* bar : {OptionsMusicBar, OptionsSoundFxBar})
    if (bar != nullptr) bar->Kill();
  OptionsPanel = nullptr;
  OptionsBackdrop = nullptr;
  OptionsBackButton = nullptr;
  OptionsMusicBar = nullptr;
  OptionsSoundFxBar = nullptr;
}

// The new volume of a bar reaches its option and the sound.
void StoreVolume(const TMM_OptionsScrollBar& bar) {
  if (bar.IsMusicBar()) {
    GameOptions.MusicVolume = bar.FProgress;
    ApplyMusicVolume();
  } else {
    GameOptions.SoundFxVolume = bar.FProgress;
    ApplyAmbienceVolume();
  }
}

// An arrow moves the volume by a tenth. The step is taken in double and stored to float, so ten steps
// land on 0 and 1 exactly from the usual starting values.
void StepVolume(TMM_OptionsScrollBar& bar, double step) {
  // The clamp absorbs a step past the end: 0.95 + 0.1 stops at 1, and 0.05 - 0.1 stops at 0.
  bar.FProgress = static_cast<float>(std::clamp(static_cast<double>(bar.FProgress) + step, 0.0, 1.0));
  // The button moves before the glow is rebuilt, because the glow ends at the button's position.
  bar.PlaceDragButton();
  bar.UpdateGlowFx();
  StoreVolume(bar);
}

void ToggleFullScreen(TOptions_CheckBox& box) {
  // Leaving full screen is refused when the desktop forces it. The notice is shown and both the
  // box and the option keep their value.
  if (GameOptions.FullScreen && DesktopForcesFullScreen(ScreenWidth, ScreenHeight)) {
    ShowGameMessage(message_default, 1, msg_smallresolution, TPoint{960, 540});
    return;
  }
  box.SetChecked(!box.Checked());
  GameOptions.FullScreen = box.Checked();
  ApplyOptionsWindowMode();
}

// Each case flips the box first and copies its new state into the option, so picture and option
// agree. The change takes effect at once, while the options are saved only on closing.
void CheckBoxPressed(TOptions_CheckBox& box) {
  switch (box.ButtonName()) {
    case button_MM_Options_FullScreen_CheckBox:
      ToggleFullScreen(box);
      break;
    case button_MM_Options_Cursor_CheckBox:
      box.SetChecked(!box.Checked());
      GameOptions.Cursor = box.Checked();
      SetCursorMode(0);
      break;
    case button_MM_Options_Tutorial_CheckBox:
      box.SetChecked(!box.Checked());
      GameOptions.ShowTutorial = box.Checked();
      // Only a tutorial that runs is closed; closing writes Game.ini and logs, which an idle one must not.
      if (OptionsSavedState == kLevelState && !box.Checked() && TutorialActive && SceneChangeHooks.TutorialScene)
        SceneChangeHooks.TutorialScene(msg_Destroy);
      break;
    case button_MM_Options_VSync_CheckBox:
      box.SetChecked(!box.Checked());
      GameOptions.VSync = box.Checked();
      SetVSync(GameOptions.VSync);
      break;
    default:
      break;
  }
}

// Finds the owner by comparing addresses. The Back button belongs to no bar and gives null, which
// makes SimpleButtonPressed do nothing.
TMM_OptionsScrollBar* BarOf(const TMM_Options_SimpleButton& button) {
  for (TMM_OptionsScrollBar* bar : {OptionsMusicBar, OptionsSoundFxBar}) {
    if (bar == nullptr) continue;
    if (bar->FLeftButton == &button || bar->FRightButton == &button || bar->FDragButton == &button) return bar;
  }
  return nullptr;
}

void SimpleButtonPressed(TMM_Options_SimpleButton& button) {
  TMM_OptionsScrollBar* bar = BarOf(button);
  if (bar == nullptr) return;
  switch (button.ButtonName()) {
    case button_MM_Options_Music_Left:
    case button_MM_Options_SoundFx_Left:
      // Uses up the press: OptionsButtonClick does not come back here until MouseDown is set anew,
      // so one press makes one step. The drag cases leave the flags alone.
      MouseDown = false;
      MouseClicked = false;
      StepVolume(*bar, -0.1);
      break;
    case button_MM_Options_Music_Right:
    case button_MM_Options_SoundFx_Right:
      MouseDown = false;
      MouseClicked = false;
      StepVolume(*bar, 0.1);
      break;
    case button_MM_Options_Music_Drag:
      OptionsDragState = 1;
      break;
    case button_MM_Options_SoundFx_Drag:
      OptionsDragState = 2;
      break;
    default:
      break;
  }
}

// Over a level nothing of the board may move: only the panel's controls and a message box opened over
// them (the small-desktop notice), whose veil and buttons would otherwise stand still.
bool MovesOverLevel(TSprite* s) {
  // The bars must be in this list, since their move advances the glow and follows the drag. The
  // backdrop is not, as UpdateOptions fades it without a move.
  return dynamic_cast<TMM_Options_SimpleButton*>(s) != nullptr || dynamic_cast<TMM_OptionsScrollBar*>(s) != nullptr ||
         dynamic_cast<TOptions_CheckBox*>(s) != nullptr || dynamic_cast<TMessageSprite*>(s) != nullptr ||
         dynamic_cast<TMessageButtonSprite*>(s) != nullptr;
}

}  // namespace

// ----- Sprites -----

void TOptions_Panel::DoDraw() {
  TSpriteEx::DoDraw();
  DrawCaption(Options_Title, X() + 335.0f, Y() + 37.0f, true);
}

void TOptions_CheckBox::SetChecked(bool Value) {
  FChecked = Value;
  WriteButtonImage(Value ? "MM_Options_Checkbox_checked.image" : "MM_Options_Checkbox_empty.image");
}

void TOptions_CheckBox::UpdateCheckBoxCollision() {
  UpdateCollisionParameters();
  const double w = static_cast<double>(PatternWidth()) * ScaleX();
  const double h = static_cast<double>(PatternHeight()) * ScaleY();
  // The active area follows the scaled picture but ends 5 units above its lower edge: a box at Y
  // 100 with a height of 40 reacts down to 135.
  SetCollideRect(TRect{RoundEven(X()), RoundEven(Y()), RoundEven(X() + w), RoundEven(Y() + h - 5.0)});
}

void TOptions_CheckBox::DoDraw() {
  if (isDead()) return;
  TSimpleButtonSprite::DoDraw();
  DrawCaption(FCaption, X() - 270.0f, Y(), false);
}

TMM_OptionsScrollBar::TMM_OptionsScrollBar(TSprite* AParent) : TAnimatedSprite(AParent) {}

bool TMM_OptionsScrollBar::IsMusicBar() const {
  // Recognised by the drag button's name, so a bar whose drag button is gone answers false.
  return FDragButton != nullptr && FDragButton->ButtonName() == button_MM_Options_Music_Drag;
}

TXParticleSystem* TMM_OptionsScrollBar::MaskFx() const { return GlowAlive(FMaskFx) ? FMaskFx : nullptr; }

void TMM_OptionsScrollBar::PlaceDragButton() {
  if (FDragButton == nullptr) return;
  // Turns the volume into a position: with the bar at 500 and a volume of 0.5 the button stands at
  // 500 + 10 + 121 = 631. Call it after each change of FProgress made in code.
  FDragButton->WritePosition(TPoint2{X() + kDragLeft + kDragTravel * FProgress, Y() + 5.0f});
  FDragButton->UpdateCollisionParameters();
}

// Lays a row of emitters, one per unit, from 20 units inside the bar to the drag button's left
// edge. It reads the button's position for the length and FProgress only for the zero case.
void TMM_OptionsScrollBar::UpdateGlowFx() {
  if (FProgress == 0.0f) {
    // At volume 0 the emitters go but the effect is kept, so a later change can use it again if it
    // is still alive.
    if (TXParticleSystem* fx = MaskFx()) fx->RemoveAllEmitters();
    return;
  }
  if (MaskFx() == nullptr) {
    FMaskFx = ParticleManager.Launch(kGlowEffect, TPoint2{0.0f, 15.0f});
    if (FMaskFx == nullptr) return;  // the bar works on without its glow
    // The bar renders the effect itself in DoDraw, to place it over its picture and under its
    // title.
    FMaskFx->SetManualRender(true);
  }
  TXParticleSystem& fx = *FMaskFx;
  fx.RemoveAllEmitters();
  const int32_t y = RoundEven(static_cast<double>(Y()) + 11.0);
  const int32_t last = FDragButton != nullptr ? RoundEven(FDragButton->X()) : RoundEven(X());
  // Near the left end the button stands short of the first emitter and the loop adds none. With
  // the bar at 500 and a volume of 0.02 the button is at 515, while the row would start at 520.
  for (int32_t x = RoundEven(X()) + 20; x <= last; ++x) fx.EmitterAdd(TPoint{x, y});
  TXParticleSettings settings = fx.Settings();
  // The rate grows with the row's length to keep the glow equally dense: 112 emitters give 67 + 1
  // = 68. The added 1 keeps the rate above zero for an empty row.
  settings.EmissionRate = RoundEven(fx.EmitterCount() * 0.6) + 1;
  fx.Load(settings);
}

void TMM_OptionsScrollBar::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  if (isDead()) return;
  if (TXParticleSystem* fx = MaskFx()) fx->Update(0.015f);
  if (FDragButton == nullptr) return;
  const TButtonName name = FDragButton->ButtonName();
  const bool held = (OptionsDragState == 1 && name == button_MM_Options_Music_Drag) ||
                    (OptionsDragState == 2 && name == button_MM_Options_SoundFx_Drag);
  if (!held) return;
  TMM_Options_SimpleButton& drag = *FDragButton;
  const int32_t old = RoundEven(drag.X());
  // Centres the button under the cursor: with a width of 42 and the cursor at 600 its left edge
  // goes to 579.
  float x = static_cast<float>(CursorX - static_cast<double>(drag.ImageWidth()) * drag.ScaleX() / 2.0);
  // For a track from 500 to 804 the two limits are 752 and 510, which are exactly volume 1 and
  // volume 0.
  x = std::min(x, static_cast<float>(FRange.B - kDragRightMargin));
  x = std::max(x, static_cast<float>(FRange.A) + kDragLeft);
  drag.WritePosition(TPoint2{x, drag.Y()});
  drag.UpdateCollisionParameters();
  // While the button stays on the same whole unit, the glow is not rebuilt and the volume is not
  // applied again.
  if (RoundEven(drag.X()) == old) return;
  // The glow is rebuilt before the volume follows, so it trails the drag by one change.
  UpdateGlowFx();
  // The inverse of PlaceDragButton: a button at 631 on a bar at 500 gives 121 / 242 = 0.5.
  FProgress = (drag.X() - X() - kDragLeft) / kDragTravel;
  StoreVolume(*this);
}

void TMM_OptionsScrollBar::DoDraw() {
  if (isDead()) return;
  TSpriteEx::DoDraw();
  if (TXParticleSystem* fx = MaskFx()) fx->Render(0.0f, 0.0f);
  DrawCaption(FTitle, X() + 151.0f, Y() - 20.0f, true);
}

void TMM_OptionsScrollBar::Kill() {
  if (GlowAlive(FMaskFx)) FMaskFx->Kill();
  FMaskFx = nullptr;
  // Goes through the addresses of the members, so that the bar's own pointers are cleared and not
  // just copies of them.
  for (TMM_Options_SimpleButton** b : {&FLeftButton, &FRightButton, &FDragButton}) {
    if (*b != nullptr) (*b)->Kill();
    *b = nullptr;
  }
  Dead();
}

// ----- Routines -----

void OptionsScene(TKM_Message Msg) {
  if (Msg == msg_Create) {
    // A second create is ignored; it would store the options state itself as the one to return to,
    // and closing would then lead back here.
    if (SceneEngine == nullptr || OptionsPanel != nullptr) return;
    Log("Creating options...");
    OptionsDragState = -1;
    CreateOptionsPanel();
    // Must be read before the next line overwrites GameState.
    OptionsSavedState = GameState;
    GameState = kOptionsState;
    if (OptionsSavedState == kLevelState && OptionsHooks.ResumeLevelMusic) OptionsHooks.ResumeLevelMusic();
  } else if (Msg == msg_Destroy) {
    if (OptionsPanel == nullptr) return;
    SaveOptions();
    Log("Destroying options...");
    Log("", 0);
    DestroyOptionsPanel();
    OptionsDragState = -1;
    GameState = OptionsSavedState;
  }
}

void UpdateOptions() {
  // Adds 5 per step and cuts the last step to the limit: with a limit of 128, for example, 125
  // goes to 128 and not 130.
  if (OptionsBackdrop != nullptr && OptionsBackdrop->Alpha() < OptionsBackdropLimit)
    OptionsBackdrop->WriteAlpha(std::min(OptionsBackdropLimit, OptionsBackdrop->Alpha() + 5));
}

void OptionsProcessStep() {
  if (SceneEngine == nullptr) return;
  // Over the main menu the whole scene goes on living behind the panel. Any other saved state
  // takes the branch that moves only chosen sprites.
  if (OptionsSavedState == kMainMenuState) {
    UpdateMainMenu();
    UpdateOptions();
    SceneEngine->Move(1.0f);
  } else {
    UpdateOptions();
    const int32_t count = SceneEngine->Count();
    // The count taken beforehand leaves sprites added during these moves for the next step; the
    // fresh count guards against a list that has become shorter.
    for (int32_t i = 0; i < count && i < SceneEngine->Count(); ++i) {
      TSprite* s = SceneEngine->Items(i);
      if (s != nullptr && !s->isDead() && MovesOverLevel(s)) s->Move(1.0f);
    }
  }
  if (!InputBlocked) CursorCollision();
}

void OptionsButtonClick(TSprite* Sprite) {
  if (OptionsDragState != -1 || OptionsPanel == nullptr) return;
  if (auto* box = dynamic_cast<TOptions_CheckBox*>(Sprite)) {
    // The light level is read before the next line raises it, so the sound depends on how far the
    // box had faded since the last hover.
    if (box->LightLevel() <= ButtonOverSoundLevel) PlayButtonOverSound();
    box->WriteLightLevel(kHoverLight);
    if (!MouseDown) return;
    MouseDown = false;
    MouseClicked = false;
    CheckBoxPressed(*box);
    return;
  }
  auto* button = dynamic_cast<TMM_Options_SimpleButton*>(Sprite);
  if (button == nullptr) return;
  // HoverButton stands first in the condition so that it runs for the arrows and drag buttons too,
  // not just for Back.
  if (HoverButton(*button, kHoverLight, MouseClicked) && button->ButtonName() == button_MM_Options_Back) {
    OptionsScene(msg_Destroy);
    // Nothing may follow the close, because the panel's sprites have been marked dead and their
    // references cleared.
    return;
  }
  if (MouseDown) SimpleButtonPressed(*button);
}

// Ends a drag wherever the cursor is; the volume was already stored during the move.
void OptionsRelease() { OptionsDragState = -1; }

void ApplyOptionsWindowMode() {
  if (!GameOptions.FullScreen) {
    // Leaving full screen the window system would bring back a size of its own choosing, so the size is
    // always set: from the table, or the client size the game had.
    const TPoint2px previous = DisplaySize;
    SetFullScreen(false);
    TPoint2px size = previous;
    // The lookup writes into size, so the earlier client size is put back when it reports no
    // entry.
    if (!OptionsClientSize(GameOptions.Resolution, ScreenWidth, ScreenHeight, size)) size = previous;
    SetWindowClientSize(size);
    if (MainWindow != nullptr) {
      int32_t l = 0, t = 0, r = 0, b = 0;
      platform::WindowBorders(*MainWindow, l, t, r, b);
      const TPoint2px pos = CenteredClientPosition(ScreenWidth, ScreenHeight, size, l, t, r, b);
      platform::SetWindowPosition(*MainWindow, pos.x, pos.y);
    }
  } else {
    SetFullScreen(true);
  }
  // Follows the window change in both directions and comes before the layout below, so that the
  // panels and the level interface are placed with the new size and offset.
  RefreshDisplaySize();
  ApplyScreenOffsetToEngines();

  if (OptionsSavedState == kMainMenuState) {
    for (TMM_ChoosePlayer_Panel* panel : {DayChoosePlayerPanel, NightChoosePlayerPanel})
      if (panel != nullptr) panel->UpdateCoords();
    if (OptionsHooks.UpdateMainMenuDecorations) OptionsHooks.UpdateMainMenuDecorations();
  } else if (OptionsSavedState == kLevelState) {
    if (OptionsHooks.RebuildLevelInterface) OptionsHooks.RebuildLevelInterface();
    // Set again after the rebuild, so the options stay the active state whatever the hook left in
    // GameState.
    GameState = kOptionsState;
  }
}

void RegisterOptionsScreen() {
  SceneTable.Process[kOptionsState] = [] { OptionsProcessStep(); };
  SceneTable.ButtonClick[kOptionsState] = [](TSprite* Sprite) { OptionsButtonClick(Sprite); };
  // Escape closes the same way as Back, so it saves the options too.
  SceneTable.Escape[kOptionsState] = [] { OptionsScene(msg_Destroy); };
  SceneTable.Release[kOptionsState] = [] { OptionsRelease(); };
  MainMenuHooks.OptionsScene = [](TKM_Message Msg) { OptionsScene(Msg); };
}

// Only forgets the references and hooks. It kills no sprite or glow and leaves GameState as it is,
// so it does not replace closing the panel.
void ResetOptionsScreen() {
  OptionsSavedState = 6;
  OptionsDragState = -1;
  OptionsPanel = nullptr;
  OptionsBackdrop = nullptr;
  OptionsBackButton = nullptr;
  OptionsCheckBoxes.fill(nullptr);
  OptionsMusicBar = nullptr;
  OptionsSoundFxBar = nullptr;
  OptionsHooks = TOptionsHooks{};
}

}  // namespace orvane
