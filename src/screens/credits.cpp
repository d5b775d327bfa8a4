/*
 * Shows the credits as a list scrolling up over the main menu. CreditsScene hides parts of the
 * menu and creates a dark band, two text sprites and a Back button; UpdateCredits then lowers
 * CreditsScroll each tick, and both texts and the menu's logo take their height from it. The
 * second text appears over the first when the night background shows, and borrows its alpha.
 * RegisterCredits has to run first, since it connects the tick, the cursor handler, Escape and the
 * scene change to these functions.
 */
#include "screens/credits.h"

#include <algorithm>

#include "engine/bitmap_font.h"
#include "engine/font_list.h"
#include "engine/sprites/sprite_engine.h"
#include "screens/main_menu.h"
#include "screens/main_menu_decorations.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/log.h"
#include "shell/options.h"
#include "shell/scene_table.h"
#include "shell/scene_transitions.h"
#include "shell/sound_service.h"
#include "shell/text_file.h"

namespace orvane {

double CreditsScroll = 0.0;
int32_t CreditsCount = 0;
TCreditsNilSprite* CreditsDayText = nullptr;
TCreditsNilSprite* CreditsNightText = nullptr;
TAnimatedSprite* CreditsBackdrop = nullptr;
TCredits_Button2_Sprite* CreditsBackButton = nullptr;

namespace {
constexpr uint8_t kStateCredits = 10;
constexpr TColor2 kCaptionNormal{0xFFFFFA42u, 0xFFFCE021u};
constexpr TColor2 kCaptionLighted{0xFFFFFFFFu, 0xFFFFFFFFu};
constexpr TColor2 kCaptionGrey{0xFFBCBCBCu, 0xFF848484u};
constexpr float kListTop = 880.0f;

// Replaces the top byte of both colours and keeps the rest: 0x00FFD431 with alpha 128 becomes
// 0x80FFD431. The clamp keeps an alpha outside 0..255 from spilling into a wrong byte value.
TColor2 WithAlpha(const TColor2& pair, int32_t alpha) {
  const uint32_t a = static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24;
  return TColor2{(pair[0] & 0x00FFFFFFu) | a, (pair[1] & 0x00FFFFFFu) | a};
}

// The null test comes first because the credits may be ticked when no night background exists.
bool NightShowing() { return NightBackground != nullptr && NightBackground->Visible(); }

TCreditsNilSprite* MakeText(int32_t z, TColor2 title, TColor2 names) {
  // The position stays at the creation default, inside every visible window, so it is never culled.
  auto* text = CreateSprite<TCreditsNilSprite>(SceneEngine);
  text->WriteZ(z);
  text->FTitleColor = title;
  text->FNameColor = names;
  return text;
}
}  // namespace

// The base DoDraw is not called, as the sprite has no picture, so visibility and alpha are tested
// here instead.
void TCreditsNilSprite::DoDraw() {
  if (!Visible() || Alpha() <= 0 || FontList == nullptr) return;
  TAsphyreFont* font = FontList->Items(ShadowFontIndex);
  if (font == nullptr) return;
  const TColor2 title = WithAlpha(FTitleColor, Alpha());
  const TColor2 names = WithAlpha(FNameColor, Alpha());
  const float top = kListTop + static_cast<float>(CreditsScroll);
  // Running offset down the list: 80 before each title and 50 before each name. With scroll 0 the
  // first title is at 960 and its two names at 1010 and 1060; the next title follows at 1140.
  float o = 0.0f;
  const int32_t count = CreditsDrawnCount();
  for (int32_t i = 0; i < count; ++i) {
    const TKMCreditText& credit = CreditTexts[static_cast<size_t>(i)];
    o += 80.0f;
    font->SetScale(TPoint2{1.0f, 1.0f});
    font->TextOut(TPoint2{960.0f, top + o}, credit.Title, title, 1.0f, true);
    font->SetScale(TPoint2{0.8f, 0.8f});
    for (const std::u16string& line : credit.Names) {
      o += 50.0f;
      font->TextOut(TPoint2{960.0f, top + o}, line, names, 1.0f, true);
    }
  }
  // The font object comes from the shared list, so the scale is put back to 1 for whoever draws
  // with it next.
  font->SetScale(TPoint2{1.0f, 1.0f});
}

void TCredits_Button2_Sprite::DoMove(float MoveCount) {
  TButtonSprite2::DoMove(MoveCount);
  if (isDead()) return;
  if (NightShowing()) {
    // The tint is worked out from the constant day colours and not from the current Text_Color, so
    // repeated steps do not add up.
    const int32_t a = NightTintLevel();
    Text_Color = TColor2{NightTintedColor(kCaptionNormal[0], a), NightTintedColor(kCaptionNormal[1], a)};
  }
}

// Keeps the index in DoDraw within CreditTexts. If 12 entries were counted on opening and a
// re-read leaves 9, it returns 9; if the texts grow to 15, it stays at 12.
int32_t CreditsDrawnCount() {
  return std::clamp(CreditsCount, 0, static_cast<int32_t>(CreditTexts.size()));
}

void CreditsScene(TKM_Message Msg) {
  if (Msg == msg_Create) {
    if (SceneEngine == nullptr) return;
    Log("Creating credits...");
    CreditsScroll = 0.0;
    // The menu keeps running underneath, so its panels and buttons are hidden and also taken out
    // of collision, or the cursor could still hit them through the credits. Each may be null.
    for (TMM_ChoosePlayer_Panel* panel : {DayChoosePlayerPanel, NightChoosePlayerPanel})
      if (panel != nullptr) {
        panel->SetVisible(false);
        panel->SetCollisioned(false);
      }
    if (MainMenuStartButton != nullptr) MainMenuStartButton->SetGVisible(false);
    SetStartGameBirdsVisible(false);
    for (TMM_Button2_Sprite* button : MainMenuButtons)
      if (button != nullptr) {
        button->WriteGVisible(false);
        button->SetCollisioned(false);
      }

    // Z order from below: band 4, day text 5, night text 1003. The colours carry alpha 0 because
    // DoDraw puts the sprite's own alpha in.
    CreditsDayText = MakeText(5, TColor2{0x00FFD431u, 0x00CFFF31u}, TColor2{0x00F2EAFFu, 0x0095F5FFu});
    CreditsBackdrop = CreateSprite<TAnimatedSprite>(SceneEngine);
    CreditsBackdrop->WriteImageName("blackpixel.image");
    CreditsBackdrop->SetScaleX(820.0f);
    CreditsBackdrop->SetScaleY(1080.0f);
    CreditsBackdrop->SetPos(550.0f, 0.0f);
    CreditsBackdrop->WriteZ(4);
    CreditsBackdrop->WriteAlpha(0);
    CreditsNightText = MakeText(1003, TColor2{0x007BFF31u, 0x00FFE531u}, TColor2{0x00FFFFFFu, 0x00F7FFE1u});
    // Starts hidden, and UpdateCredits reveals it once the night background shows.
    CreditsNightText->SetVisible(false);
    CreditsNightText->WriteAlpha(0);

    auto* back = CreateSprite<TCredits_Button2_Sprite>(SceneEngine);
    back->SetButtonName(button_MM_Credits_Back);
    back->WriteButtonImage("Button_1");
    back->WriteZ(3000);
    back->WriteParameters(Credits_Back_Button);
    back->Text_Font_index = ToonFontIndex;
    back->Text_Color = kCaptionNormal;
    back->Text_Color_lighted = kCaptionLighted;
    back->Text_Color_grayscale = kCaptionGrey;
    back->WriteButtonShadow(true);
    back->SetLightFadeSpeed(7.0f);
    // The width reads 0 without a picture: the button then sits at the centre and draws nothing.
    back->WritePosition(TPoint2{960.0f - static_cast<float>(back->PatternWidth()) / 2.0f, 990.0f});
    back->UpdateCollisionParameters();
    CreditsBackButton = back;

    // Fixes the number of entries for this run; CreditsDrawnCount compares it with the current
    // texts on each draw.
    CreditsCount = static_cast<int32_t>(CreditTexts.size());
    GameState = kStateCredits;
    PlayMusic(MainMenu, true, false, false);
  } else if (Msg == msg_Destroy) {
    // Every pointer below is tested and then cleared, so closing twice touches no removed sprite.
    // GameState and the hidden menu parts are left as they are.
    SaveOptions();
    Log("Destroying credits...");
    Log("", 0);
    for (TCreditsNilSprite** text : {&CreditsDayText, &CreditsNightText}) {
      if (*text != nullptr) (*text)->Dead();
      *text = nullptr;
    }
    if (CreditsBackdrop != nullptr) CreditsBackdrop->Dead();
    CreditsBackdrop = nullptr;
    if (CreditsBackButton != nullptr) CreditsBackButton->Kill();
    CreditsBackButton = nullptr;
  }
}

void UpdateCredits() {
  // One per tick, so the band needs 150 ticks to reach its full darkness.
  if (CreditsBackdrop != nullptr && CreditsBackdrop->Alpha() < 150)
    CreditsBackdrop->WriteAlpha(CreditsBackdrop->Alpha() + 1);
  // The bound stops the scroll from falling for good; at 0.65 a tick it is reached after about
  // 153,847 ticks.
  if (CreditsScroll > -100000.0) CreditsScroll -= 0.65;
  // Uses the same offset as the list, so logo and text keep their distance: after 100 ticks the
  // scroll is -65, the logo at 500 and the list top at 815.
  if (MainMenuLogotip != nullptr) MainMenuLogotip->WriteY(static_cast<float>(265.0 + CreditsScroll + 300.0));
  if (CreditsNightText != nullptr && NightShowing()) {
    // Copying the alpha on each tick makes the night text fade in together with the night picture.
    CreditsNightText->SetVisible(true);
    CreditsNightText->WriteAlpha(NightBackground->Alpha());
  }
}

void CreditsBack() {
  // Back and Escape both lead here; without this test a second press would start the music fade
  // and the scene change again.
  if (IsChangingScene()) return;
  PlayMusic(MainMenuMusicNone, false, false, false);
  StartChangeScene(fl_credits_GoToMM, 1.75);
}

void CreditsButtonClick(TSprite* Sprite) {
  auto* button = dynamic_cast<TCredits_Button2_Sprite*>(Sprite);
  if (button == nullptr) return;
  // The level is read before it is raised, so the sound plays when the cursor arrives and not
  // again while the button stays lit.
  if (button->LightLevel() <= ButtonOverSoundLevel) PlayUiSound(sfx_button_over);
  button->WriteLightLevel(100.0f);
  if (!MouseClicked) return;
  PlayUiSound(sfx_button_click);
  // Uses up the click so that nothing handled later reacts to it as well.
  MouseClicked = false;
  if (button->ButtonName() == button_MM_Credits_Back) CreditsBack();
}

// The tables are indexed by game state, so these entries take effect only while GameState is 10.
// Registering again just writes the same entries.
void RegisterCredits() {
  SceneTable.Update[kStateCredits] = [] { UpdateCredits(); };
  SceneTable.ButtonClick[kStateCredits] = [](TSprite* Sprite) { CreditsButtonClick(Sprite); };
  SceneTable.Escape[kStateCredits] = [] { CreditsBack(); };
  SceneChangeHooks.CreditsScene = [](TKM_Message Msg) { CreditsScene(Msg); };
}

// Drops the pointers without killing the sprites; closing an open roll is the job of msg_Destroy.
void ResetCredits() {
  CreditsScroll = 0.0;
  CreditsCount = 0;
  CreditsDayText = nullptr;
  CreditsNightText = nullptr;
  CreditsBackdrop = nullptr;
  CreditsBackButton = nullptr;
}

}  // namespace orvane
