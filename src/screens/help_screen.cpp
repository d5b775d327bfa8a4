/*
 * Opens, pages and closes the help dialog as an overlay on whatever state is running. HelpScene
 * works out what the player may read, builds the sprites, fills them and then takes over
 * GameState; from there the scene table drives the darkening, the hover and clicks, and Escape.
 * HelpPage, HelpPageCount and HelpUnlockedCount are the shared state: InitHelpPages sets them, the
 * click handler moves HelpPage, and ShowHelpPage and the panel's drawing read them. The order of
 * opening matters, since ShowHelpPage needs both the page numbers and the blocks to exist.
 */
#include "screens/help_screen.h"

#include <algorithm>
#include <string>

#include "engine/font_list.h"
#include "engine/numbers.h"
#include "engine/sprites/sprite_engine.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/log.h"
#include "shell/profiles.h"
#include "shell/scene_table.h"
#include "shell/sound_service.h"
#include "shell/text_file.h"

namespace orvane {

// Taken from GameState just before the help overwrites it, and written back on closing.
uint8_t HelpSavedState = 0;
int32_t HelpUnlockedCount = 0;
int32_t HelpPage = 1;
int32_t HelpPageCount = 1;
THelp_Panel* HelpPanel = nullptr;
TAnimatedSprite* HelpBackdrop = nullptr;
THelpSimpleButton* HelpBackButton = nullptr;
THelpButtonSprite* HelpLeftButton = nullptr;
THelpButtonSprite* HelpRightButton = nullptr;
// Slot 0 stays null and the loops start at 1, so place i of a page holds that page's entry number
// i - 1.
std::array<THelpBlockSprite*, HelpBlocksPerPage + 1> HelpBlocks{};

namespace {

constexpr uint8_t kHelpState = 15;
constexpr TPoint2 kPanelOrigin{390.0f, 55.0f};
constexpr float kHelpLight = 90.0f;
constexpr TColor2 kTextColours{0xFFFFFFFFu, 0xFFF7FFE1u};

// Null while there is no font list; both DoDraw methods below test for that and leave out their
// text.
TAsphyreFont* Font(int32_t index) { return FontList != nullptr ? FontList->Items(index) : nullptr; }

TKMText WrapShadowText(const TWrapedKMText& record) { return orvane::WrapShadowText(record, record.Text); }

// Both page buttons share this layout, so that "<" and ">" differ in nothing but their text.
TKMTextButton PageCaption(const char16_t* arrow) {
  TKMTextButton c;
  c.Text = TKMTextArray{arrow};
  c.Scale = TPoint2{1.5f, 1.5f};
  c.OffSet = TPoint{0, -10};
  c.Leading = 0;
  c.Centered = true;
  c.ButtonExactSize = false;
  c.ButtonWidth = 88;
  c.ButtonScale = TPoint2{1.0f, 1.0f};
  c.ButtonOffSet = TPoint{0, 0};
  return c;
}

// Z 8002 lifts the button over the panel (8000) and the blocks (8001). The collision data is
// refreshed last, once picture, caption and position are all in place.
THelpButtonSprite* MakePageButton(TButtonName name, const char16_t* arrow, TPoint2 at) {
  auto* b = CreateSprite<THelpButtonSprite>(SceneEngine);
  b->SetButtonName(name);
  b->WriteButtonImage("Button_1");
  b->WriteZ(8002);
  b->WriteParameters(PageCaption(arrow));
  b->Text_Font_index = ToonFontIndex;
  b->Text_Color = TColor2{0xFFFFFA42u, 0xFFFCE021u};
  b->Text_Color_lighted = TColor2{0xFFFFFFFFu, 0xFFFFFFFFu};
  b->Text_Color_grayscale = TColor2{0xFFBCBCBCu, 0xFF848484u};
  b->WriteButtonShadow(true);
  b->SetLightFadeSpeed(7.0f);
  b->WritePosition(at);
  b->UpdateCollisionParameters();
  return b;
}

std::string EntryPicture(int32_t entry) { return "help_" + std::to_string(entry) + ".image"; }

// The hover of a help button: the sound once its light has faded, then the help's own light level.
template <class TButton>
void LightHelpButton(TButton& b) {
  // The light has to be read before it is raised: after the write it would be 90 at every call,
  // whether or not the cursor had just arrived.
  if (b.LightLevel() <= ButtonOverSoundLevel) PlayButtonOverSound();
  b.WriteLightLevel(kHelpLight);
}

}  // namespace

// Returns an index, not a number of entries. The scan keeps the last threshold that is met, which
// is right only while HelpUnlockThresholds never decreases. Level 6 meets the thresholds of
// entries 0 to 7 and gives 7; level 7 still gives 7, because entry 8 needs level 8.
int32_t HelpUnlockedFor(int32_t ReachedLevel) {
  // A profile without levels reads as the first level, so the first three entries are always there.
  const int32_t level = std::max(ReachedLevel, 0);
  int32_t unlocked = 0;
  for (int32_t i = 0; i < HelpEntryCount; ++i) {
    if (level >= HelpUnlockThresholds[i]) unlocked = i;
  }
  return unlocked;
}

// The argument is an index from 0, hence the + 1. Index 7 means eight entries and gives 7 / 3 + 1
// = 3 pages; the last entry, 20, gives 7 pages. Anything below 3, negative values included, gives
// one page.
int32_t HelpPagesFor(int32_t UnlockedCount) { return UnlockedCount < 3 ? 1 : UnlockedCount / 3 + 1; }

void THelp_Panel::DoDraw() {
  TSpriteEx::DoDraw();
  TAsphyreFont* font = Font(ShadowFontIndex);
  if (font == nullptr) return;
  const float middle = X() + static_cast<float>(ImageWidth()) * ScaleX() / 2.0f;
  if (!FText.Text.empty()) {
    font->SetScale(FText.Scale);
    font->TextOut(TPoint2{middle + static_cast<float>(FText.OffSet.x), Y() + 35.0f + static_cast<float>(FText.OffSet.y)},
                  FText.Text, FText.Leading, kTextColours, 1.0f, true);
  }
  // The font object is shared and may still carry the title's scale, so the page line sets its
  // own.
  font->SetScale(TPoint2{1.0f, 1.0f});
  const std::string page = std::to_string(HelpPage) + "/" + std::to_string(HelpPageCount);
  font->TextOut(TPoint2{middle + 2.0f, Y() + 800.0f}, Utf8ToUtf16(page), kTextColours, 1.0f, true);
}

void THelpBlockSprite::DoDraw() {
  TSpriteEx::DoDraw();
  TAsphyreFont* font = Font(ShadowFontIndex);
  if (font == nullptr || FText.Text.empty()) return;
  font->SetScale(FText.Scale);
  // The text block is centred on the picture's middle, 371 units right of the block's edge.
  const double top = static_cast<double>(ImageHeight()) * ScaleY() / 2.0 - 4.0 -
                     static_cast<double>(FText.Text.size()) * FText.Leading / 2.0;
  // The height of the text is its line count times the leading. With a picture 200 high at scale 1
  // and five lines of leading 30, top is 100 - 4 - 75 = 21, so a longer text starts higher and
  // stays centred.
  const TPoint2 at{X() + 371.0f + static_cast<float>(FText.OffSet.x),
                   Y() + static_cast<float>(top) + static_cast<float>(FText.OffSet.y)};
  font->TextOut(at, FText.Text, FText.Leading, kTextColours, 1.0f, FText.Centered);
}

// Each value is derived from the one before, so the order is fixed. Reached level 6 gives highest
// entry 7, three pages and page 3, which shows entries 6 and 7: the dialog opens on the entries
// unlocked last.
void InitHelpPages() {
  HelpUnlockedCount = HelpUnlockedFor(ReachedLevel());
  HelpPageCount = HelpPagesFor(HelpUnlockedCount);
  HelpPage = HelpPageCount;
}

// Without an engine nothing is built and the pointers keep their values; the functions that use
// them test for null first. The panel's parts are placed relative to kPanelOrigin, so moving that
// moves them together.
void CreateHelpScreen() {
  if (SceneEngine == nullptr) return;
  const TPoint2 P = kPanelOrigin;
  auto* panel = CreateSprite<THelp_Panel>(SceneEngine);
  panel->WriteImageName("MM_Awards_Panel.image");
  panel->SetPos(P.x, P.y);
  panel->WriteZ(8000);
  panel->FText = WrapShadowText(help_title);
  HelpPanel = panel;

  // Lies one Z below the panel and starts fully transparent. UpdateHelp adds 5 alpha a step, so it
  // takes 40 steps to reach 200.
  auto* backdrop = CreateSprite<TAnimatedSprite>(SceneEngine);
  backdrop->WriteImageName("blackpixel.image");
  backdrop->SetPos(0.0f, 0.0f);
  backdrop->SetScaleX(1920.0f);
  backdrop->SetScaleY(1080.0f);
  backdrop->WriteZ(7999);
  backdrop->WriteAlpha(0);
  HelpBackdrop = backdrop;

  auto* back = CreateSprite<THelpSimpleButton>(SceneEngine);
  back->SetButtonName(button_Help_Back);
  back->WriteButtonImage("MM_Options_Back_Button.image");
  back->SetLightFadeSpeed(7.0f);
  back->WritePosition(TPoint2{P.x + 1014.0f, P.y + 815.0f});
  back->WriteZ(8002);
  back->UpdateCollisionParameters();
  HelpBackButton = back;

  HelpLeftButton = MakePageButton(button_Help_Left, u"<", TPoint2{P.x + 430.0f, P.y + 760.0f});
  HelpRightButton = MakePageButton(button_Help_Right, u">", TPoint2{P.x + 630.0f, P.y + 760.0f});

  // The rows are 220 apart, at y 135, 355 and 575. The entries 0 to 2 written here are starting
  // contents; ShowHelpPage puts in those of the opening page.
  for (int32_t i = 1; i <= HelpBlocksPerPage; ++i) {
    auto* block = CreateSprite<THelpBlockSprite>(SceneEngine);
    block->WriteImageName(EntryPicture(i - 1));
    block->SetPos(P.x + 70.0f, P.y + 80.0f + static_cast<float>(i - 1) * 220.0f);
    block->WriteZ(8001);
    block->FText = WrapShadowText(help_[static_cast<size_t>(i - 1)]);
    HelpBlocks[i] = block;
  }
}

void ShowHelpPage() {
  for (int32_t i = 1; i <= HelpBlocksPerPage; ++i) {
    THelpBlockSprite* block = HelpBlocks[i];
    if (block == nullptr) continue;
    // Place 1 of page 2 is entry (2 - 1) * 3 + 0 = 3.
    const int32_t entry = (HelpPage - 1) * HelpBlocksPerPage + (i - 1);
    // HelpUnlockedCount is itself an offered entry, so the test is > and not >=. The other two
    // bounds keep the index inside help_.
    if (entry > HelpUnlockedCount || entry < 0 || entry >= HelpEntryCount) {
      block->SetVisible(false);
      continue;
    }
    // The place may have been hidden by a shorter page shown before.
    block->SetVisible(true);
    block->WriteImageName(EntryPicture(entry));
    block->FText = WrapShadowText(help_[static_cast<size_t>(entry)]);
  }
  // These limits match the ones in HelpButtonClick; change them together.
  if (HelpLeftButton != nullptr) HelpLeftButton->WriteEnabled(HelpPage >= 2);
  if (HelpRightButton != nullptr) HelpRightButton->WriteEnabled(HelpPage < HelpPageCount);
}

// The pointers are cleared as well as the sprites ended, so the null tests in UpdateHelp and
// ShowHelpPage hold after closing and a second call finds nothing to do.
void DestroyHelpScreen() {
  if (HelpPanel != nullptr) HelpPanel->Dead();
  if (HelpBackdrop != nullptr) HelpBackdrop->Dead();
  for (int32_t i = 1; i <= HelpBlocksPerPage; ++i) {
    if (HelpBlocks[i] != nullptr) HelpBlocks[i]->Dead();
    HelpBlocks[i] = nullptr;
  }
  if (HelpBackButton != nullptr) HelpBackButton->Kill();
  if (HelpLeftButton != nullptr) HelpLeftButton->Kill();
  if (HelpRightButton != nullptr) HelpRightButton->Kill();
  HelpPanel = nullptr;
  HelpBackdrop = nullptr;
  HelpBackButton = nullptr;
  HelpLeftButton = nullptr;
  HelpRightButton = nullptr;
}

void HelpScene(TKM_Message Msg) {
  switch (Msg) {
    case msg_Create:
      // A second opening would save the help's own state as the one to return to.
      if (HelpOpen) return;
      Log("Creating Help...");
      InitHelpPages();
      CreateHelpScreen();
      ShowHelpPage();
      HelpSavedState = GameState;
      GameState = kHelpState;
      StopLoopedSoundFx();
      HelpOpen = true;
      break;
    case msg_Destroy:
      Log("Destroying Help...");
      Log("", 0);
      DestroyHelpScreen();
      // Written back without a test of HelpOpen, so msg_Destroy belongs to an open help; Escape
      // checks that before it calls.
      GameState = HelpSavedState;
      HelpOpen = false;
      break;
    default:
      break;
  }
}

void UpdateHelp() {
  if (HelpBackdrop != nullptr) HelpBackdrop->WriteAlpha(std::min(HelpBackdrop->Alpha() + 5, HelpBackdropLimit));
  if (SceneEngine != nullptr) {
    // The two button classes add no behaviour of their own. They exist as types by which MoveOnly
    // picks out the help's buttons and leaves the board's sprites still, and by which the click
    // handler tells them apart.
    SceneEngine->MoveOnly<THelpButtonSprite>(1.0f);
    SceneEngine->MoveOnly<THelpSimpleButton>(1.0f);
  }
  if (HelpPanel != nullptr) HelpPanel->DoMove(1.0f);
  if (HelpBackdrop != nullptr) HelpBackdrop->DoMove(1.0f);
}

// Runs for the sprite under the cursor with or without a click: the light comes first, and the
// rest needs MouseClicked.
void HelpButtonClick(TSprite* Sprite) {
  if (auto* simple = dynamic_cast<THelpSimpleButton*>(Sprite)) {
    LightHelpButton(*simple);
    if (!MouseClicked) return;
    // The click is used up before the dialog closes, so it cannot act again in the state that
    // comes back. The sprite is not touched after HelpScene has ended it.
    MouseClicked = false;
    if (simple->ButtonName() == button_Help_Back) HelpScene(msg_Destroy);
    return;
  }
  auto* page = dynamic_cast<THelpButtonSprite*>(Sprite);
  if (page == nullptr) return;
  LightHelpButton(*page);
  if (!MouseClicked) return;
  MouseClicked = false;
  if (page->ButtonName() == button_Help_Left) {
    // Keeps HelpPage within 1 to HelpPageCount even if a click arrives on a button that is
    // disabled.
    if (HelpPage > 1) --HelpPage;
  } else if (page->ButtonName() == button_Help_Right) {
    if (HelpPage < HelpPageCount) ++HelpPage;
  } else {
    return;
  }
  ShowHelpPage();
}

void RegisterHelpScreen() {
  SceneTable.Update[kHelpState] = [] { UpdateHelp(); };
  SceneTable.ButtonClick[kHelpState] = [](TSprite* Sprite) { HelpButtonClick(Sprite); };
  SceneTable.Escape[kHelpState] = [] {
    if (HelpOpen) HelpScene(msg_Destroy);
  };
}

void ResetHelpScreen() {
  HelpSavedState = 0;
  HelpUnlockedCount = 0;
  HelpPage = 1;
  HelpPageCount = 1;
  HelpPanel = nullptr;
  HelpBackdrop = nullptr;
  HelpBackButton = nullptr;
  HelpLeftButton = nullptr;
  HelpRightButton = nullptr;
  HelpBlocks.fill(nullptr);
  HelpOpen = false;
}

}  // namespace orvane
