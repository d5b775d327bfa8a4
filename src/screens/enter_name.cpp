/*
 * Lets the player type a name for a new profile and creates it. EnterNameScene opens and closes
 * the dialog, remembering the game state it came from, and the text itself lives in the shared
 * EnterNameEdit, which the panel draws with a blinking caret. The buttons lead to EnterNameAccept,
 * which checks the name and creates the profile, or to EnterNameBack, which returns to the
 * choose-player dialog. Default and typed names alike pass through FilterProfileName.
 */
#include "screens/enter_name.h"

#include <algorithm>
#include <cmath>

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
#include "shell/text_file.h"
#include "screens/choose_player.h"

namespace orvane {

uint8_t EnterNameReturnState = 6;
TEnterNamePanel* EnterNamePanel = nullptr;
TAnimatedSprite* EnterNameBackdrop = nullptr;
TEnterNameSimpleButton* EnterNameBackButton = nullptr;
TEnterNameSimpleButton* EnterNameOkButton = nullptr;

namespace {

constexpr float kPx = EnterNamePanelX;
constexpr float kPy = EnterNamePanelY;
constexpr uint8_t kStateEnterName = 9;
constexpr uint8_t kStateMainMenu = 6;
constexpr TColor2 kTextColors{0xFFFFFFFFu, 0xFFF7FFE1u};
constexpr float kNameScale = 0.82f;

TEnterNameSimpleButton* MakeButton(TButtonName name, const char* image, float x, float y) {
  auto* b = CreateSprite<TEnterNameSimpleButton>(SceneEngine);
  b->SetButtonName(name);
  b->WriteButtonImage(image);
  b->WriteZ(2102);
  b->SetLightFadeSpeed(7.0f);
  b->WritePosition(TPoint2{x, y});
  b->UpdateCollisionParameters();
  return b;
}

// Width of `text` in design units at the name's scale.
float DesignWidth(TAsphyreFont& font, std::u16string_view text) {
  // TextWidth includes the screen scale, so it is divided out: 150 at a scale of 1.5 is 100 design
  // units. A scale of 0 or less counts as 1 to avoid dividing by it. The font's own scale must
  // already be set by the caller.
  const float scale = ScreenScale.x > 0.0f ? ScreenScale.x : 1.0f;
  return font.TextWidth(text) / scale;
}

}  // namespace

std::u16string FilterProfileName(std::u16string_view name) {
  std::u16string kept;
  kept.reserve(name.size());
  // The font has no picture for the blank by design, yet a blank is a letter of a name.
  for (char16_t c : name)
    if (c == u' ' || !NameCharRejected(c)) kept.push_back(c);
  // Trimming comes last because dropping a rejected first character can expose a blank behind it.
  // The result may be empty, which EnterNameAccept has to handle.
  return TrimLeadingSpaces(kept);
}

// ----- The panel -----

void TEnterNamePanel::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  if (isDead()) return;
  // The value climbs by 25 from -255 and jumps back on reaching 255, and CaretAlpha takes its
  // absolute value. The caret so fades from 255 down to 5, brightens from 20 to 245 and starts
  // over, 21 steps a round. The sign tells fading from brightening.
  if (FBlinkSymbolAlpha < 255.0) FBlinkSymbolAlpha += 25.0;
  if (FBlinkSymbolAlpha >= 255.0) FBlinkSymbolAlpha = -255.0;
}

int32_t TEnterNamePanel::CaretAlpha() const { return std::clamp(RoundEven(std::fabs(FBlinkSymbolAlpha)), 0, 255); }

void TEnterNamePanel::DoDraw() {
  TAnimatedSprite::DoDraw();
  if (isDead() || FontList == nullptr) return;
  TAsphyreFont* font = FontList->Items(ShadowFontIndex);
  if (font == nullptr) return;
  font->SetScale(en_Title.Scale);
  font->TextOut(TPoint2{X() + 345.0f + static_cast<float>(en_Title.OffSet.x), Y() + 30.0f + static_cast<float>(en_Title.OffSet.y)},
                en_Title.Text, en_Title.Leading, kTextColors, 1.0f, true);
  // Has to precede DesignWidth below, which measures the name at the scale currently set in the
  // font.
  font->SetScale(TPoint2{kNameScale, kNameScale});
  const std::u16string& name = EnterNameEdit.Text;
  font->TextOut(TPoint2{X() + 345.0f, Y() + 125.0f}, name, kTextColors, 1.0f, true);
  // The field keeps its caret at the end of the text, so nothing stands after it (wa = 0).
  const float wb = DesignWidth(*font, name);
  const float wa = 0.0f;
  const uint32_t alpha = static_cast<uint32_t>(CaretAlpha()) << 24;
  // The name is centred on X + 345, so its right end lies half its width further on. With a width
  // of 100 the caret goes to X + 402, 7 units past the end; with an empty name it stands at X +
  // 352.
  font->TextOut(TPoint2{X() + 352.0f + (wb - wa) / 2.0f, Y() + 128.0f}, u"_",
                TColor2{0x00FFFFFFu | alpha, 0x00F7FFE1u | alpha}, 1.0f, true);
}

// ----- The dialog -----

bool EnterNameOpen() { return EnterNamePanel != nullptr; }

void EnterNameScene(TKM_Message Msg) {
  if (Msg == msg_Create) {
    // Besides doubling the sprites, a second opening would record state 9 as the state to return
    // to, and closing would then never leave it.
    if (EnterNameOpen() || SceneEngine == nullptr) return;
    Log("Creating entername...");
    EnterNamePanel = CreateSprite<TEnterNamePanel>(SceneEngine);
    EnterNamePanel->WriteImageName("en_Panel.image");
    EnterNamePanel->SetPos(kPx, kPy);
    EnterNamePanel->WriteZ(2100);
    EnterNamePanel->FBlinkSymbolAlpha = 0.0;
    EnterNameBackdrop = CreateSprite<TAnimatedSprite>(SceneEngine);
    EnterNameBackdrop->WriteImageName("blackpixel.image");
    EnterNameBackdrop->SetPos(0.0f, 0.0f);
    EnterNameBackdrop->WriteZ(2099);
    EnterNameBackdrop->SetScaleX(1920.0f);
    EnterNameBackdrop->SetScaleY(1080.0f);
    // Starts at the darkness the choose-player backdrop fades up to, so passing from one dialog to
    // the other does not flash.
    EnterNameBackdrop->WriteAlpha(125);
    EnterNameBackButton = MakeButton(button_MM_EnterName_Back, "MM_Options_Back_Button.image", kPx + 355.0f, kPy + 178.0f);
    EnterNameOkButton = MakeButton(button_MM_EnterName_Ok, "button_simple_ok.image", kPx + 245.0f, kPy + 178.0f);
    // Clears whatever an earlier opening left in the field before the default name goes in.
    EnterNameEdit = TEnterNameEdit{};
    FocusEnterNameEdit(true);
    // The default name passes the same filter as typed text: a text file could give it anything.
    EnterNameEdit.Text = FilterProfileName(MakeUniqueProfileName());
    // Must be read before the next line overwrites it.
    EnterNameReturnState = GameState;
    GameState = kStateEnterName;
    EnterNameEditChange();
  } else if (Msg == msg_Destroy) {
    if (!EnterNameOpen()) return;
    Log("Destroying entername...");
    Log("", 0);
    GameState = EnterNameReturnState;
    EnterNamePanel->Dead();
    EnterNamePanel = nullptr;
    if (EnterNameBackdrop != nullptr) EnterNameBackdrop->Dead();
    EnterNameBackdrop = nullptr;
    for (TEnterNameSimpleButton** b : {&EnterNameBackButton, &EnterNameOkButton}) {
      if (*b != nullptr) (*b)->Kill();
      *b = nullptr;
    }
    SaveOptions();
    FocusEnterNameEdit(false);
  }
}

void UpdateEnterName() {
  // From 125 the backdrop reaches 175 in ten steps; the minimum keeps any other starting value
  // from overshooting.
  if (EnterNameBackdrop != nullptr && EnterNameBackdrop->Alpha() < 175)
    EnterNameBackdrop->WriteAlpha(std::min(175, EnterNameBackdrop->Alpha() + 5));
}

void EnterNameAccept() {
  if (!EnterNameOpen()) return;
  // The name is filtered again and written back, so the field shows exactly the text that is
  // checked and stored.
  const std::u16string name = FilterProfileName(EnterNameEdit.Text);
  EnterNameEdit.Text = name;
  if (!name.empty() && !ProfileNameExists(name)) {
    CreateNewProfile(name);
    // The list is read again after the profile is created, so that it holds the new entry before
    // anything else uses it.
    ScanProfiles(ProfilesList);
    EnterNameScene(msg_Destroy);
    // Comes after the close, which has just restored EnterNameReturnState: a created profile leads
    // to the main menu whatever state the dialog was opened from.
    GameState = kStateMainMenu;
  } else {
    // An empty name and a name already taken get different messages; in both cases the dialog
    // stays open with its text.
    ShowDefaultMessage(name.empty() ? "msg_profileempty" : "msg_profilename");
  }
}

void EnterNameBack() {
  if (!EnterNameOpen()) return;
  // Closing must come first, since it restores the old state and would otherwise overwrite the
  // state 8 set by opening the other dialog.
  EnterNameScene(msg_Destroy);
  ChoosePlayerScene(msg_Create);
  // Skips the 25-step fade from 0, as the screen is already dark. The pointer is null if the
  // dialog could not open.
  if (ChoosePlayerBackdrop != nullptr) ChoosePlayerBackdrop->WriteAlpha(125);
}

void EnterNameButtonClick(TSprite* Sprite) {
  auto* b = dynamic_cast<TEnterNameSimpleButton*>(Sprite);
  // The cast yields null for sprites of other types, which are ignored here.
  if (b == nullptr || b->isDead()) return;
  if (!HoverButton(*b, 90.0f, MouseClicked)) return;
  if (b->ButtonName() == button_MM_EnterName_Back)
    EnterNameBack();
  else if (b->ButtonName() == button_MM_EnterName_Ok)
    EnterNameAccept();
}

// Forgets the sprites without killing them and leaves EnterNameEdit alone; the next opening resets
// the field itself.
void ResetEnterName() {
  EnterNameReturnState = 6;
  EnterNamePanel = nullptr;
  EnterNameBackdrop = nullptr;
  EnterNameBackButton = nullptr;
  EnterNameOkButton = nullptr;
}

}  // namespace orvane
