/*
 * Builds and runs the main menu as two stacked sets of pictures, day below and night above, and
 * fades between them by changing the night set's alpha. MainMenuScene creates or removes the
 * sprites. UpdateMainMenu then advances the clock, starts a switch through SetMainMenuTimeOfDay
 * and carries the fade to its end. The welcome panels and the Start button move themselves by
 * their FAnimStage, while MainMenuButtonClick handles both hovering and clicking. These parts
 * share the sprite pointers below, which are null while no menu stands, so the code that uses them
 * checks first. Birds, rain and other decorations are reached only through MainMenuHooks.
 */
#include "screens/main_menu.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/bitmap_font.h"
#include "engine/font_list.h"
#include "engine/numbers.h"
#include "engine/screen_scale.h"
#include "engine/sprites/sprite_engine.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/log.h"
#include "shell/message_box_scene.h"
#include "shell/options.h"
#include "shell/profiles.h"
#include "shell/scene_transitions.h"
#include "shell/screen_mode.h"
#include "shell/sound_service.h"
#include "shell/text_file.h"
#include "screens/choose_player.h"

namespace orvane {

TKM_Message MainMenuTimeOfDay = msg_Day;
// Progress of the running switch: 0 when it starts, 1 when it is finished. UpdateMainMenu adds
// 0.02 per call, so a switch lasts about 50 calls.
float MainMenuCrossFade = 1.0f;
float MainMenuLightningClock = 0.0f;

// The engine holds the sprites; these pointers are how the menu finds them. DestroyMainMenu kills
// the sprites and clears the pointers, ResetMainMenu only clears them.
TAnimatedSprite* MainMenuDayBackground = nullptr;
TAnimatedSprite* MainMenuDayBottomPanel = nullptr;
TAnimatedSprite* NightBackground = nullptr;
TAnimatedSprite* MainMenuNightBottomPanel = nullptr;
TMM_ChoosePlayer_Panel* DayChoosePlayerPanel = nullptr;
TMM_ChoosePlayer_Panel* NightChoosePlayerPanel = nullptr;
TMM_MainMenu_Buttons_StartGame* MainMenuStartButton = nullptr;
TMM_Button2_Sprite* MainMenuButtons[4] = {nullptr, nullptr, nullptr, nullptr};

TMainMenuHooks MainMenuHooks;

namespace {

constexpr uint8_t kStateMainMenu = 6;
constexpr uint8_t kStateCredits = 10;
// Height at which the Start button comes to rest. It is created at 1400 and rises to this line,
// and its collision rectangle is worked out for this height only.
constexpr float kStartRestY = 760.0f;
constexpr TColor2 kCaptionNormal{0xFFFFFA42u, 0xFFFCE021u};
constexpr TColor2 kCaptionLighted{0xFFFFFFFFu, 0xFFFFFFFFu};
constexpr TColor2 kCaptionGrey{0xFFBCBCBCu, 0xFF848484u};
// The alpha byte is zero here because DoDraw ORs the panel's current alpha into it. A non-zero
// alpha in the constant would stop the text from fading with the panel.
constexpr uint32_t kNightWelcomeTop = 0x00DDF5FEu;
constexpr uint32_t kNightWelcomeBottom = 0x007B92FDu;

// An empty hook is skipped, so the menu also runs with no decorations installed.
template <class F, class... A>
void CallHook(const F& hook, A&&... args) {
  if (hook) hook(std::forward<A>(args)...);
}

TAnimatedSprite* MakePicture(const char* image, float x, float y, int32_t z) {
  auto* s = CreateSprite<TAnimatedSprite>(SceneEngine);
  s->WriteImageName(image);
  s->SetPos(x, y);
  s->WriteZ(z);
  return s;
}

// Takes the pointer by reference so that the caller's own variable is cleared. A second call on
// the same variable then does nothing.
void KillSprite(TAnimatedSprite*& s) {
  if (s != nullptr) s->Dead();
  s = nullptr;
}

// Visibility and collision are switched together, so a hidden panel cannot be hit in place of the
// visible one at the same spot.
void ShowPanel(TMM_ChoosePlayer_Panel* panel, bool on) {
  if (panel == nullptr) return;
  panel->SetVisible(on);
  panel->SetCollisioned(on);
}

// Callers pass the untinted constants rather than a colour already tinted, otherwise the tint
// would build up from step to step.
TColor2 TintedPair(const TColor2& pair, int32_t a) {
  return TColor2{NightTintedColor(pair[0], a), NightTintedColor(pair[1], a)};
}

// True during both fades as well as in full night, because the night background is hidden only
// when the fade to day has ended.
bool NightShowing() { return NightBackground != nullptr && NightBackground->Visible(); }

// Draws the lines of `text` centred on `centre`, their placeholder 0 filled with `name`.
void DrawWelcomeText(TAsphyreFont& font, const TKMText& text, TPoint2 centre, const TColor2& colors,
                     const std::u16string* name) {
  font.SetScale(text.Scale);
  // Works on a copy, so the shared text keeps its placeholder and the next draw can fill in
  // another player's name.
  TKMTextArray lines = text.Text;
  if (name != nullptr) {
    const TKMTextVars vars = MakeTextVars1(*name);
    for (std::u16string& line : lines) ReplaceTextVars(line, vars);
  }
  font.TextOut(centre, lines, text.Leading, colors, 1.0f, true);
}

TMM_ChoosePlayer_Panel* MakeWelcomePanel(TKM_Message timeOfDay, const char* image, int32_t z) {
  auto* panel = CreateSprite<TMM_ChoosePlayer_Panel>(SceneEngine);
  panel->FTimeOfDay = timeOfDay;
  panel->WriteButtonImage(image);
  panel->SetButtonName(button_MM_ChoosePlayer);
  // Sets x alone and keeps y; the WritePosition further down then keeps this x and moves the panel
  // above the screen.
  panel->UpdateCoords();
  panel->WriteZ(z);
  panel->FStartPos = TPoint2{0.0f, -1.0f};
  // Stage -1 matches no case in DoMove, so the panel waits at y -350 until ResetWelcomePanels sets
  // stage 1.
  panel->FAnimStage = -1;
  panel->SetLightFadeSpeed(7.0f);
  panel->WritePosition(TPoint2{panel->X(), -350.0f});
  panel->UpdateCollisionParameters();
  // Collision stays off until ShowPanel turns it on for the time of day being shown.
  panel->SetCollisioned(false);
  return panel;
}

TMM_Button2_Sprite* MakeCaptionButton(TButtonName name, const TKMTextButton& caption, float x) {
  auto* b = CreateSprite<TMM_Button2_Sprite>(SceneEngine);
  b->SetButtonName(name);
  b->WriteButtonImage("Button_1");
  // Above the night pictures, which reach 1475, so the night background never covers the captions,
  // and below the Start button at 1700.
  b->WriteZ(1650);
  b->WriteParameters(caption);
  b->Text_Font_index = ToonFontIndex;
  b->Text_Color = kCaptionNormal;
  b->Text_Color_lighted = kCaptionLighted;
  b->Text_Color_grayscale = kCaptionGrey;
  b->WriteButtonShadow(true);
  b->SetLightFadeSpeed(7.0f);
  b->WritePosition(TPoint2{x, 990.0f});
  b->UpdateCollisionParameters();
  return b;
}

void PlayFx(int32_t index) { PlayUiSound(index); }

}  // namespace

// ----- Colours -----

uint32_t NightTintedColor(uint32_t Color, int32_t a) {
  // Red and green drop and blue rises in proportion to a. With a = 100, 0xFFFFFA42 loses 18 red
  // and 5 green and gains 70 blue, giving 0xFFEDF588.
  a = std::clamp(a, 0, 255);
  // The channel is returned signed, so a subtraction that goes below zero is clamped to 0 instead
  // of wrapping to a huge value.
  const auto channel = [&](int shift) { return static_cast<int32_t>((Color >> shift) & 0xFFu); };
  const int32_t r = std::clamp(channel(16) - RoundEven(0.18 * a), 0, 255);
  const int32_t g = std::clamp(channel(8) - RoundEven(0.05 * a), 0, 255);
  const int32_t b = std::clamp(channel(0) + RoundEven(0.7 * a), 0, 255);
  return (Color & 0xFF000000u) | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
         static_cast<uint32_t>(b);
}

// The night background's alpha serves as the tint strength, so the captions change colour in step
// with the cross-fade. Without a menu the level is 0, which leaves colours unchanged.
int32_t NightTintLevel() {
  if (NightBackground == nullptr) return 0;
  return std::clamp(NightBackground->Alpha(), 0, 255);
}

// ----- TMM_Button2_Sprite -----

void TMM_Button2_Sprite::DoMove(float MoveCount) {
  TButtonSprite2::DoMove(MoveCount);
  if (NightShowing()) Text_Color = TintedPair(kCaptionNormal, NightTintLevel());
}

// ----- TMM_ChoosePlayer_Panel -----

TMM_ChoosePlayer_Panel::TMM_ChoosePlayer_Panel(TSprite* AParent) : TSimpleButtonSprite(AParent) {}

void TMM_ChoosePlayer_Panel::UpdateCoords() {
  // A scale of zero or less is replaced by 1, which keeps the division below defined before the
  // screen has been set up.
  const float scale = ScreenScale.x > 0.0f ? ScreenScale.x : 1.0f;
  const int32_t w = RoundEven(static_cast<double>(DisplaySize.x) / scale);
  // On views wider than 1920 units the panel moves in by half the excess. A width of 2120 gives a
  // margin of 100, so x is 115 plus the screen offset.
  const float margin = w > 1920 ? static_cast<float>(w - 1920) / 2.0f : 0.0f;
  WritePosition(TPoint2{15.0f + ScreenOffset.x + margin, Y()});
}

void TMM_ChoosePlayer_Panel::DoMove(float MoveCount) {
  TSimpleButtonSprite::DoMove(MoveCount);
  if (isDead()) return;
  float y = Y();
  // Stage 1 drops the panel to FStartPos, stage 0 sways it there, and other values hold it still.
  switch (FAnimStage) {
    case 0:
      // Advances by a fixed amount per step, whatever MoveCount is. The sine uses half the
      // counter, so one sway of 2 units each way takes about 180 steps.
      FTimeCounter += 0.07;
      if (FTimeCounter > 31400.0) FTimeCounter = 0.0;
      y = FStartPos.y + static_cast<float>(std::sin(FTimeCounter * 0.5) * 2.0);
      WritePosition(TPoint2{X(), y});
      break;
    case 1:
      // The speed follows the remaining distance, so the panel slows as it lands. From -350 to -1
      // the first step is (349 + 5) * 0.09 = 31.86 units. The added 5 keeps the speed above zero,
      // so the panel really arrives.
      FSpeed = (std::fabs(y - FStartPos.y) + 5.0f) * 0.09f;
      if (y < FStartPos.y) y += FSpeed;
      if (y >= FStartPos.y) {
        y = FStartPos.y;
        WritePosition(TPoint2{X(), y});
        // The collision area is refreshed once, at the resting place; the small sway afterwards
        // does not update it.
        UpdateCollisionParameters();
        FAnimStage = 0;
      } else {
        WritePosition(TPoint2{X(), y});
      }
      break;
    default:
      break;
  }
}

void TMM_ChoosePlayer_Panel::DoDraw() {
  TSimpleButtonSprite::DoDraw();
  if (isDead() || FontList == nullptr) return;
  TAsphyreFont* font = FontList->Items(ShadowFontIndex);
  if (font == nullptr) return;
  TColor2 colors = kCaptionNormal;
  if (FTimeOfDay == msg_Night) {
    // Clamped before the shift so that the value fits the top byte. The night text fades together
    // with its panel, while the day text stays opaque.
    const uint32_t alpha = static_cast<uint32_t>(std::clamp(Alpha(), 0, 255)) << 24;
    colors = TColor2{kNightWelcomeTop | alpha, kNightWelcomeBottom | alpha};
  }
  DrawWelcomeText(*font, Welcome_message_1, TPoint2{X() + 195.0f, Y() + 108.0f}, colors, &Player.Name);
  DrawWelcomeText(*font, Welcome_message_2, TPoint2{X() + 195.0f, Y() + 165.0f}, colors, nullptr);
}

// ----- TMM_MainMenu_Buttons_StartGame -----

TMM_MainMenu_Buttons_StartGame::TMM_MainMenu_Buttons_StartGame(TSprite* AParent) : TAnimatedSprite(AParent) {}

// The night version and the light are separate sprites of the scene engine, so killing the button
// alone would leave them behind.
void TMM_MainMenu_Buttons_StartGame::Kill() {
  if (FNightVersion != nullptr) FNightVersion->Dead();
  if (FLightSprite != nullptr) FLightSprite->Dead();
  FNightVersion = nullptr;
  FLightSprite = nullptr;
  Dead();
}

void TMM_MainMenu_Buttons_StartGame::SetGVisible(bool Value) {
  FGVisible = Value;
  SetVisible(Value);
  if (FNightVersion != nullptr) FNightVersion->SetVisible(Value);
  if (FLightSprite != nullptr) FLightSprite->SetVisible(Value);
}

void TMM_MainMenu_Buttons_StartGame::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  if (isDead()) return;
  float y = Y();
  // Stage 1 rises from below, stage 0 bobs at rest, stage 10 drops off the screen after a click,
  // and any other value holds the button still.
  switch (FAnimStage) {
    case 0:
      FTimeCounter += MainMenuTimeOfDay == msg_Night ? 0.14 : 0.07;
      if (FTimeCounter > 31400.0) FTimeCounter = 0.0;
      y = FStartPos.y + static_cast<float>(std::sin(FTimeCounter * 0.5) * 3.5);
      break;
    case 1:
      // Eases out like the welcome panel: from 1400 to 760 the first step is (640 + 5) * 0.11 =
      // 70.95 units.
      FSpeed = (std::fabs(y - FStartPos.y) + 5.0f) * 0.11f;
      if (y > FStartPos.y) y -= FSpeed;
      if (y <= FStartPos.y) {
        y = FStartPos.y;
        FAnimStage = 0;
        // Collision is turned on only on arrival, so the button cannot be hovered or clicked while
        // it rises. Its rectangle was already set for this position.
        SetCollisioned(true);
      }
      break;
    case 10:
      // Here the distance from rest grows with each step, so the button starts at about half a
      // unit per step and accelerates. It stops moving once y has reached 1350.
      FSpeed = (std::fabs(y - FStartPos.y) + 5.0f) * 0.1f;
      if (y < 1350.0f) y += FSpeed;
      break;
    default:
      break;
  }
  WriteY(y);
  if (FLightSprite != nullptr) {
    // A hover sets the level to 225, so once the cursor leaves, the glow is gone after 15 steps.
    if (FLightLevel > 0.0f) FLightLevel -= 15.0f;
    if (FLightLevel < 0.0f) {
      FLightLevel = 0.0f;
      FLightSprite->SetVisible(false);
    }
    FLightSprite->WriteAlpha(RoundEven(FLightLevel));
    FLightSprite->SetPos(X() + 34.0f, y + 86.0f);
  }
  // The night version gets the same position in the same step; otherwise the two pictures would
  // drift apart during a fade.
  if (FNightVersion != nullptr) FNightVersion->SetPos(X(), y);
}

void TMM_MainMenu_Buttons_StartGame::DoDraw() {
  if (isDead()) return;
  TAnimatedSprite::DoDraw();
  // Both helpers are set to manual render, so this method fixes the order: day picture, glow,
  // night picture, then the caption over them all.
  if (FLightSprite != nullptr && FLightSprite->Visible()) FLightSprite->DoDraw();
  if (FNightVersion != nullptr && FNightVersion->Visible()) FNightVersion->DoDraw();
  if (FontList == nullptr) return;
  TAsphyreFont* font = FontList->Items(ToonFontIndex);
  if (font == nullptr) return;
  font->SetScale(Start_button.Scale);
  const TPoint2 centre{X() + 118.0f, Y() + 125.0f};
  const TColor2 normal = NightShowing() ? TintedPair(kCaptionNormal, NightTintLevel()) : kCaptionNormal;
  font->TextOut(centre, Start_button.Text, Start_button.Leading, normal, 1.0f, true);
  // The lighted caption is drawn over the normal one with a strength that follows the glow: a
  // level of 150 gives 0.75.
  if (FLightLevel > 0.0f)
    font->TextOut(centre, Start_button.Text, Start_button.Leading, kCaptionLighted, FLightLevel / 200.0f, true);
}

// ----- The scene -----

void CreateMainMenu() {
  // Without an engine nothing is created and the pointers stay null, which the update and destroy
  // code accepts.
  if (SceneEngine == nullptr) return;
  // The z values carry the layering: day pictures 0 to 475, night pictures 1000 to 1475, caption
  // buttons 1650, Start button with its helpers 1700 to 1702. A new day picture must stay below
  // 1000 for the night to cover it.
  MainMenuDayBackground = MakePicture("MM_MainMenu_bg.image", 0.0f, 0.0f, 0);
  MainMenuDayBottomPanel = MakePicture("MM_MainMenu_BottomPanel.image", 0.0f, 1021.0f, 10);
  DayChoosePlayerPanel = MakeWelcomePanel(msg_Day, "MM_MainMenu_ChoosePlayer.image", 475);

  auto* start = CreateSprite<TMM_MainMenu_Buttons_StartGame>(SceneEngine);
  start->WriteImageName("MM_MainMenu_Button_StartGame.image");
  const float width = static_cast<float>(start->PatternWidth()) * start->ScaleX();
  const float height = static_cast<float>(start->PatternHeight()) * start->ScaleY();
  const float x = 960.0f - width / 2.0f;
  start->SetPos(x, kStartRestY);
  start->WriteZ(1700);
  // The rectangle is built from the resting position, not from the 1400 at which the button
  // starts, and it is smaller than the picture: 30 units in at each side, 75 at the top and 20 at
  // the bottom.
  start->SetCollideMode(cmRect);
  start->SetCollideRect(TRect{RoundEven(x + 30.0), RoundEven(kStartRestY + 75.0), RoundEven(x + width - 30.0),
                              RoundEven(kStartRestY + height - 20.0)});
  start->SetCollisioned(false);
  start->FStartPos = TPoint2{x, kStartRestY};
  start->WriteY(1400.0f);
  start->FAnimStage = 1;
  start->FLightSprite = MakePicture("MM_MainMenu_Button_StartGame_Lighted.image", x + 34.0f, 1400.0f + 86.0f, 1701);
  // Manual render leaves the drawing to the Start button's DoDraw, which needs the glow between
  // its own picture and the caption.
  start->FLightSprite->SetManualRender(true);
  start->FLightSprite->SetEffect(beAdd);
  start->FLightSprite->SetVisible(false);
  start->FLightSprite->WriteAlpha(0);
  start->FLightLevel = 0.0f;
  start->FNightVersion = MakePicture("night_MM_MainMenu_Button_StartGame.image", x, 1400.0f, 1702);
  start->FNightVersion->SetManualRender(true);
  start->FNightVersion->SetVisible(false);
  start->FNightVersion->WriteAlpha(0);
  MainMenuStartButton = start;

  NightBackground = MakePicture("night_MM_MainMenu_bg.image", 0.0f, 0.0f, 1000);
  NightBackground->SetVisible(false);
  NightBackground->WriteAlpha(0);
  MainMenuNightBottomPanel = MakePicture("night_MM_MainMenu_BottomPanel.image", 0.0f, 1021.0f, 1010);
  MainMenuNightBottomPanel->WriteAlpha(255);
  NightChoosePlayerPanel = MakeWelcomePanel(msg_Night, "night_MM_MainMenu_ChoosePlayer.image", 1475);
  NightChoosePlayerPanel->SetVisible(false);
  NightChoosePlayerPanel->WriteAlpha(0);

  CallHook(MainMenuHooks.CreateDecorations);

  MainMenuButtons[0] = MakeCaptionButton(button_MM_MainMenu_Awards, Awards_button, 560.0f);
  MainMenuButtons[1] = MakeCaptionButton(button_MM_MainMenu_Options, Options_button, 760.0f);
  MainMenuButtons[2] = MakeCaptionButton(button_MM_MainMenu_Credits, Credits_button, 960.0f);
  MainMenuButtons[3] = MakeCaptionButton(button_MM_MainMenu_Exit, Exit_button, 1160.0f);
}

void DestroyMainMenu() {
  CallHook(MainMenuHooks.DestroyDecorations);
  KillSprite(MainMenuDayBackground);
  KillSprite(MainMenuDayBottomPanel);
  KillSprite(NightBackground);
  KillSprite(MainMenuNightBottomPanel);
  // Loops over the addresses of the two globals, so that the globals themselves become null and
  // not just loop copies.
  for (TMM_ChoosePlayer_Panel** panel : {&DayChoosePlayerPanel, &NightChoosePlayerPanel}) {
    if (*panel != nullptr) (*panel)->Kill();
    *panel = nullptr;
  }
  if (MainMenuStartButton != nullptr) MainMenuStartButton->Kill();
  MainMenuStartButton = nullptr;
  for (TMM_Button2_Sprite*& b : MainMenuButtons) {
    if (b != nullptr) b->Kill();
    b = nullptr;
  }
}

void MainMenuScene(TKM_Message Msg) {
  if (Msg == msg_Create) {
    GameOptions.FirstStart = false;
    SaveOptions();
    Log("Creating main menu...");
    MainMenuDayNightClock = 0.0;
    MainMenuCrossFade = 1.0f;
    MainMenuLightningClock = 0.0f;
    // Must be set before SetMainMenuTimeOfDay runs, since that function reads the state and leaves
    // out the welcome panel while the credits are showing.
    GameState = kStateMainMenu;
    CreateMainMenu();
    MainMenuTimeOfDay = msg_Day;
    // Needs the sprites to exist already. It also puts the cross-fade back to 0, so a new menu
    // begins with a fade to day that ends by hiding the night set.
    SetMainMenuTimeOfDay(msg_Day);
    AmbienceCommand(msg_Start, ambience_day, false);
  } else if (Msg == msg_Destroy) {
    Log("Destroying main menu...");
    Log("", 0);
    DestroyMainMenu();
    // Either ambience may be playing, depending on the time of day at which the menu is left, so
    // both are stopped.
    AmbienceCommand(msg_Stop, ambience_day, false);
    AmbienceCommand(msg_Stop, ambience_rain, false);
  }
}

// Begins a switch: the incoming set is made visible at once, and the outgoing one stays until
// UpdateMainMenu ends the fade. Msg must be msg_Day or msg_Night, because it is stored before it
// is examined.
void SetMainMenuTimeOfDay(TKM_Message Msg) {
  MainMenuTimeOfDay = Msg;
  MainMenuCrossFade = 0.0f;
  MainMenuLightningClock = 0.0f;
  const bool credits = GameState == kStateCredits;
  if (Msg == msg_Day) {
    AmbienceCommand(msg_Stop, ambience_rain, false);
    AmbienceCommand(msg_Start, ambience_day, false);
    // The day pictures need no alpha of their own. They lie under the night set and appear as it
    // fades out.
    if (MainMenuDayBackground != nullptr) MainMenuDayBackground->SetVisible(true);
    if (MainMenuDayBottomPanel != nullptr) MainMenuDayBottomPanel->SetVisible(true);
    if (!credits) ShowPanel(DayChoosePlayerPanel, true);
  } else if (Msg == msg_Night) {
    AmbienceCommand(msg_Stop, ambience_day, false);
    AmbienceCommand(msg_Start, ambience_rain, false);
    if (!credits && MainMenuStartButton != nullptr && MainMenuStartButton->FNightVersion != nullptr) {
      // Alpha goes to 0 before the sprite is shown, so it cannot flash up with the value left by
      // an earlier fade.
      MainMenuStartButton->FNightVersion->WriteAlpha(0);
      MainMenuStartButton->FNightVersion->SetVisible(true);
    }
    for (TAnimatedSprite* s : {NightBackground, MainMenuNightBottomPanel}) {
      if (s == nullptr) continue;
      s->WriteAlpha(0);
      s->SetVisible(true);
    }
    if (!credits && NightChoosePlayerPanel != nullptr) {
      NightChoosePlayerPanel->WriteAlpha(0);
      ShowPanel(NightChoosePlayerPanel, true);
    }
  } else {
    return;
  }
  CallHook(MainMenuHooks.ShowDecorations, Msg);
}

void UpdateMainMenu() {
  // 1. The clock: with sound the sound service writes the music's position into it.
  if (GameOptions.SoundsOff) {
    // Silent play has no music position to follow, so the clock counts by itself. The 970th call
    // from zero reaches 16005 and brings the night; the 3394th reaches 56001 and wraps to 0.
    MainMenuDayNightClock += 16.5;
    if (MainMenuDayNightClock > 56000.0) MainMenuDayNightClock = 0.0;
  }
  // 2. The switch: night from 16000 to 32000. A clock that falls back below 16000 at night (a short
  // track looping) keeps the night until 32000 is reached again.
  const double clock = MainMenuDayNightClock;
  // Testing the current time of day as well makes each switch start once; otherwise every call in
  // this range would restart the fade from 0.
  if (clock > 16000.0 && clock < 32000.0 && MainMenuTimeOfDay == msg_Day) {
    SetMainMenuTimeOfDay(msg_Night);
  } else if (clock >= 32000.0 && MainMenuTimeOfDay == msg_Night) {
    SetMainMenuTimeOfDay(msg_Day);
  }
  // 3. The cross-fade; the set it has covered is hidden once it ends.
  if (MainMenuCrossFade < 1.0f) {
    MainMenuCrossFade += 0.02f;
    if (MainMenuCrossFade >= 1.0f) {
      MainMenuCrossFade = 1.0f;
      // The time of day already names the new set here, so by day the night pictures are hidden,
      // and by night the day pictures.
      if (MainMenuTimeOfDay == msg_Day) {
        if (MainMenuStartButton != nullptr && MainMenuStartButton->FNightVersion != nullptr)
          MainMenuStartButton->FNightVersion->SetVisible(false);
        for (TAnimatedSprite* s : {NightBackground, MainMenuNightBottomPanel})
          if (s != nullptr) s->SetVisible(false);
        ShowPanel(NightChoosePlayerPanel, false);
      } else {
        for (TAnimatedSprite* s : {MainMenuDayBackground, MainMenuDayBottomPanel})
          if (s != nullptr) s->SetVisible(false);
        ShowPanel(DayChoosePlayerPanel, false);
      }
      CallHook(MainMenuHooks.HideCoveredDecorations, MainMenuTimeOfDay);
    }
  }
  // 4. The night level: 255 in full night, 0 in full day.
  const int32_t v = MainMenuTimeOfDay == msg_Day ? RoundEven((1.0 - MainMenuCrossFade) * 255.0)
                                                 : RoundEven(255.0 * MainMenuCrossFade);
  // 5. and 7. The night set's alphas.
  if (MainMenuStartButton != nullptr && MainMenuStartButton->FNightVersion != nullptr)
    MainMenuStartButton->FNightVersion->WriteAlpha(v);
  // Both formulas give this one level: at a cross-fade of 0.2 it is 51 on the way to night and 204
  // on the way to day. It is written on every call, not only during a fade.
  for (TAnimatedSprite* s : {NightBackground, MainMenuNightBottomPanel})
    if (s != nullptr) s->WriteAlpha(v);
  if (NightChoosePlayerPanel != nullptr) NightChoosePlayerPanel->WriteAlpha(v);
  // 6. Rain, lightning, clouds, trees and leaves belong to the decorations.
  CallHook(MainMenuHooks.UpdateDecorations, v);
}

void StartGameBirdsFlyAway(TKM_Message Msg) {
  if (Msg != msg_Start || MainMenuStartButton == nullptr) return;
  // Stage 10 sends the button down and out of view while the scene change runs.
  MainMenuStartButton->FAnimStage = 10;
  PlayFx(MainMenuTimeOfDay == msg_Night ? sfx_button_click : sfx_start_game);
  CallHook(MainMenuHooks.BirdsFlyAway, MainMenuTimeOfDay);
}

// Releases both panels, the hidden one too. Otherwise the night panel would still wait at y -350
// when the night fades in.
void ResetWelcomePanels() {
  for (TMM_ChoosePlayer_Panel* panel : {DayChoosePlayerPanel, NightChoosePlayerPanel})
    if (panel != nullptr) panel->FAnimStage = 1;
}

void StartFirstLevelInsteadOfIntro() {
  // What the end of the intro would do: the profile has started its game, and the first level opens.
  Player.GameWasStarted = true;
  // Saved before the scene changes, so the next click on Start takes the map branch in
  // MainMenuButtonClick.
  SaveProfile();
  StartChangeScene(fl_mm_startgame, 1.75);
}

// Receives the sprite under the cursor for hovering and clicking alike; MouseClicked tells the two
// apart. Each branch clears or passes on that flag, and dead sprites are ignored.
void MainMenuButtonClick(TSprite* Sprite) {
  if (auto* start = dynamic_cast<TMM_MainMenu_Buttons_StartGame*>(Sprite)) {
    if (start->isDead()) return;
    if (start->FLightSprite != nullptr) {
      // The glow's alpha doubles as a memory of the last hover. Under a resting cursor it falls
      // only from 225 to 210 between calls, so the sound is not repeated; two steps without a
      // hover bring it to 195, and returning sounds again.
      if (start->FLightSprite->Alpha() <= 200) PlayButtonOverSound();
      start->FLightSprite->SetVisible(true);
    }
    start->FLightLevel = 225.0f;
    if (!MouseClicked) return;
    // The click is used up here, so nothing that runs later can act on it a second time.
    MouseClicked = false;
    StartGameBirdsFlyAway(msg_Start);
    if (!Player.GameWasStarted) {
      PlayMusic(MainMenuMusicNone, false, false, false);
      CallHook(MainMenuHooks.FirstStart);
    } else {
      PlayMusic(Map, false, false, false);
      StartChangeScene(fl_mm_Map, 1.75);
    }
    return;
  }
  if (auto* button = dynamic_cast<TMM_Button2_Sprite*>(Sprite)) {
    if (button->isDead()) return;
    if (!HoverButton(*button, 100.0f, MouseClicked)) return;
    switch (button->ButtonName()) {
      case button_MM_MainMenu_Awards:
        CallHook(MainMenuHooks.AwardsScene, msg_Create);
        break;
      case button_MM_MainMenu_Options:
        CallHook(MainMenuHooks.OptionsScene, msg_Create);
        break;
      case button_MM_MainMenu_Credits:
        // Until the credits stand the entry does nothing (a fade to black and back would be all).
        if (SceneChangeHooks.CreditsScene) {
          PlayMusic(MainMenuMusicNone, false, false, false);
          StartChangeScene(fl_mm_credits, 1.75);
        }
        break;
      case button_MM_MainMenu_Exit:
        // This only opens the question with its two answers; the menu stays in place behind it.
        ShowGameMessage(message_mm_ays_exit, 2, msg_ays_exitgame, TPoint{960, 540});
        break;
      default:
        break;
    }
    return;
  }
  if (auto* panel = dynamic_cast<TMM_ChoosePlayer_Panel*>(Sprite)) {
    if (panel->isDead()) return;
    // The light is set to 45 on every hover call, so the sound plays again only after it has faded
    // to 20 or less.
    if (panel->LightLevel() <= 20.0f) PlayButtonOverSound();
    panel->WriteLightLevel(45.0f);
    if (!MouseClicked) return;
    PlayButtonClickSound();
    MouseClicked = false;
    if (panel->ButtonName() == button_MM_ChoosePlayer) ChoosePlayerScene(msg_Create);
  }
}

// Forgets the sprites without killing them, which suits a case where their engine is cleared
// separately. To remove a standing menu, use DestroyMainMenu.
void ResetMainMenu() {
  MainMenuTimeOfDay = msg_Day;
  MainMenuCrossFade = 1.0f;
  MainMenuLightningClock = 0.0f;
  MainMenuDayBackground = nullptr;
  MainMenuDayBottomPanel = nullptr;
  NightBackground = nullptr;
  MainMenuNightBottomPanel = nullptr;
  DayChoosePlayerPanel = nullptr;
  NightChoosePlayerPanel = nullptr;
  MainMenuStartButton = nullptr;
  for (TMM_Button2_Sprite*& b : MainMenuButtons) b = nullptr;
  // This empties every hook, so the default for FirstStart has to be put back afterwards.
  MainMenuHooks = TMainMenuHooks{};
  MainMenuHooks.FirstStart = StartFirstLevelInsteadOfIntro;
}

namespace {
// Runs during static initialisation, so the default is in place before main starts. MainMenuHooks
// is defined earlier in the same file and is therefore constructed first; this initialiser must
// stay below it.
const bool MainMenuHooksInstalled = [] {
  MainMenuHooks.FirstStart = StartFirstLevelInsteadOfIntro;
  return true;
}();
}  // namespace

}  // namespace orvane
