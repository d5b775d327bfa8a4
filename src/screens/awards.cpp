/*
 * Turns profile counters into medals, announces them, and runs the screen that lists them.
 * CheckAward raises a medal and queues it; ShowNextNewAward takes the oldest entry and creates a
 * pop-up, whose last stage asks for the next one, so the queue drains one pop-up at a time. On the
 * screen, each step runs in a fixed order: UpdateAwards clears the hovered slot, the cursor
 * handler sets it again, and ShowAwardDescription reads it. Sprites belong to the scene engine;
 * the globals here only point to them and are cleared when the sprites are killed.
 */
#include "screens/awards.h"

#include <algorithm>
#include <string>

#include "engine/font_list.h"
#include "engine/numbers.h"
#include "engine/particles/particle_manager.h"
#include "engine/particles/particle_system.h"
#include "engine/screen_scale.h"
#include "engine/sprites/sprite_engine.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/log.h"
#include "shell/main_form.h"
#include "shell/options.h"
#include "shell/profiles.h"
#include "shell/scene_table.h"
#include "shell/sound_service.h"
#include "shell/text_file.h"

namespace orvane {

// Oldest entry first. The medal is already set in Player.Awards when an entry is queued, so
// clearing the queue loses the announcement and not the medal.
std::vector<TNewAward> NewAwards;
TNewAwardSprite* NewAwardSprite = nullptr;
// Stays at 0 or 1. ShowNextNewAward does nothing while it is above 0, which is what makes later
// medals wait.
int32_t NewAwardSpriteCount = 0;

TAwardsPanelSprite* AwardsPanel = nullptr;
TAnimatedSprite* AwardsBackdrop = nullptr;
TAwardsButtonSprite* AwardsBackButton = nullptr;
std::array<TMMAwardSprite*, 11> AwardSlots{};
TMMAwardsDescriptionPanel* AwardsDescription = nullptr;
int32_t AwardsHoveredSlot = 0;
// The slot described in the previous step. When the hovered slot differs from it, the description
// is filled again and its fade starts over.
int32_t AwardsShownSlot = 0;
TAwardsHooks AwardsHooks;

namespace {

constexpr uint8_t kAwardsState = 11;
constexpr uint8_t kMainMenuState = 6;
constexpr TPoint2 kPopupPos{740.0f, 840.0f};
constexpr TPoint2 kPanelOrigin{390.0f, 55.0f};
constexpr const char* kPopupEffect = "Awards_New_fx.xml";
constexpr int32_t kBackdropLimit = 125;
constexpr int32_t kSlotLight = 175;
constexpr float kStripLength = 187.0f;

// Offsets from kPanelOrigin, indexed by award number with row 0 as filler. Award 4 lands at 390 +
// 590 = 980 across and 55 + 220 = 275 down.
constexpr std::array<TPoint, 11> kSlotOffsets{{{0, 0},
                                               {140, 70},
                                               {590, 70},
                                               {140, 220},
                                               {590, 220},
                                               {140, 370},
                                               {590, 370},
                                               {140, 520},
                                               {590, 520},
                                               {140, 670},
                                               {590, 670}}};
// Where the description opens relative to the cursor: right and below for the left column, left for
// the right column, above for the bottom row, so it never leaves the screen.
constexpr std::array<TPoint, 11> kDescriptionOffsets{{{0, 0},
                                                      {0, 0},
                                                      {-423, 0},
                                                      {0, 0},
                                                      {-423, 0},
                                                      {0, 0},
                                                      {-423, 0},
                                                      {0, 0},
                                                      {-423, 0},
                                                      {0, -250},
                                                      {-423, -250}}};

// The arrays here have 11 rows, so an index must pass this test before it is used; it also keeps
// out the filler row 0.
bool ValidAward(int32_t Index) { return Index >= 1 && Index <= AwardCount; }

TAsphyreFont* Font(int32_t index) { return FontList != nullptr ? FontList->Items(index) : nullptr; }

// Any alpha already in `rgb` is replaced. The clamp comes before the shift because 300 would
// otherwise lose its top bit and end up as 44.
uint32_t WithAlpha(uint32_t rgb, int32_t alpha) {
  return (rgb & 0x00FFFFFFu) | (static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24);
}

std::u16string Decimal(int32_t value) { return Utf8ToUtf16(std::to_string(value)); }

// Name and description lines sit around a centre line 22 units below their anchor.
void DrawBlock(const TKMText& text, float x, float y, const TColor2& colours) {
  TAsphyreFont* font = Font(ShadowFontIndex);
  if (font == nullptr || text.Text.empty()) return;
  font->SetScale(text.Scale);
  // The lift shrinks as the text grows, which keeps the block centred. With a leading of 20, a
  // size of 1 gives 22 - 10 = 12 and a size of 3 gives 22 - 30 = -8.
  const int32_t lift = RoundEven(22.0 - static_cast<double>(text.Text.size()) * text.Leading / 2.0);
  const TPoint2 pos{x + static_cast<float>(text.OffSet.x), y + static_cast<float>(text.OffSet.y + lift)};
  font->TextOut(pos, text.Text, text.Leading, colours, 1.0f, text.Centered);
}

TAnimatedSprite* MakePicture(const std::string& picture, float x, float y, int32_t z) {
  auto* s = CreateSprite<TAnimatedSprite>(SceneEngine);
  s->WriteImageName(picture);
  s->SetPos(x, y);
  s->WriteZ(z);
  return s;
}

// Medal 0 has a picture too, for an award not yet earned. Award 4 with medal 2 gives
// "award_4_medal_2.image", and the clamp keeps an odd profile value within the four pictures.
std::string MedalIcon(int32_t award, int32_t medal) {
  return "award_" + std::to_string(award) + "_medal_" + std::to_string(std::clamp(medal, 0, 3)) + ".image";
}

// A kept pointer does not prove that the effect still runs, so the manager is asked before each
// use.
bool SystemAlive(const TXParticleSystem* ps) { return ps != nullptr && ParticleManager.IsPSAlive(ps); }

template <class T>
void KillSprite(T*& sprite) {
  // The pointer is taken by reference so that it is cleared along with the kill; a second call
  // then does nothing.
  if (sprite != nullptr) sprite->Dead();
  sprite = nullptr;
}

void CreateAwardsScreen() {
  const TPoint2 P = kPanelOrigin;
  AwardsPanel = CreateSprite<TAwardsPanelSprite>(SceneEngine);
  AwardsPanel->WriteImageName("MM_Awards_Panel.image");
  AwardsPanel->SetPos(P.x, P.y);
  AwardsPanel->WriteZ(2000);

  AwardsBackdrop = MakePicture("blackpixel.image", 0.0f, 0.0f, 1999);
  AwardsBackdrop->SetScaleX(1920.0f);
  AwardsBackdrop->SetScaleY(1080.0f);
  // Starts clear so that UpdateAwards can fade it in, by 5 a step up to 125, which takes 25 steps.
  AwardsBackdrop->WriteAlpha(0);

  auto* back = CreateSprite<TAwardsButtonSprite>(SceneEngine);
  back->SetButtonName(button_MM_Awards_Back);
  back->WriteButtonImage("Button_1");
  back->WriteZ(2001);
  back->WriteParameters(Awards_Back_Button);
  back->Text_Font_index = ToonFontIndex;
  back->Text_Color = TColor2{0xFFFFFA42u, 0xFFFCE021u};
  back->Text_Color_lighted = TColor2{0xFFFFFFFFu, 0xFFFFFFFFu};
  back->Text_Color_grayscale = TColor2{0xFFBCBCBCu, 0xFF848484u};
  back->WriteButtonShadow(true);
  back->SetLightFadeSpeed(7.0f);
  back->WritePosition(TPoint2{P.x + 430.0f, P.y + 824.0f});
  back->UpdateCollisionParameters();
  AwardsBackButton = back;

  auto* d = CreateSprite<TMMAwardsDescriptionPanel>(SceneEngine);
  d->WriteImageName("MM_Awards_Description_Panel.image");
  d->SetPos(0.0f, 0.0f);
  d->WriteZ(2010);
  d->WriteAlpha(0);
  d->SetVisible(false);
  for (int32_t i = 1; i <= AwardMedalCount; ++i) {
    d->FMedals[i] = MakePicture("MM_Awards_Description_Medal_" + std::to_string(i) + ".image", 0, 0, 2011);
    d->FCompleteIcons[i] = MakePicture("MM_Awards_Complete.image", 0, 0, 2012);
    for (TAnimatedSprite* s : {d->FMedals[i], d->FCompleteIcons[i]}) {
      s->SetManualRender(true);  // the panel draws them between its texts
      s->WriteAlpha(0);
      s->SetVisible(false);
    }
  }
  for (int32_t i = 1; i <= AwardCount; ++i) {
    std::u16string text = Awards_Text_[i].Text;
    // The counter is put in before wrapping, so that the line breaks fit the final text. These
    // texts are built once per opening of the screen and keep the values of that moment.
    ReplaceTextVars(text, MakeTextVars1(Decimal(GetAwardCounter(i))));
    d->FTexts[i] = WrapShadowText(Awards_Text_[i], text);
  }
  AwardsDescription = d;

  for (int32_t i = 1; i <= AwardCount; ++i) {
    auto* slot = CreateSprite<TMMAwardSprite>(SceneEngine);
    slot->FIndex = i;
    slot->WriteImageName("MM_Awards_Slot.image");
    const float x = P.x + static_cast<float>(kSlotOffsets[i].x);
    const float y = P.y + static_cast<float>(kSlotOffsets[i].y);
    slot->SetPos(x, y);
    slot->WriteZ(2001);
    slot->SetCollisioned(true);
    slot->SetCollideMode(cmRect);
    // The rectangle is in the same coordinates as the slot's position, so moving a slot means
    // setting it again. At x = 530 with a picture 400 wide and scale 1, it runs from 540 to 530 +
    // 382 = 912.
    slot->SetCollideRect(TRect{RoundEven(x + 10.0), RoundEven(y + 10.0),
                               RoundEven(x + (slot->ImageWidth() - 18.0) * slot->ScaleX()),
                               RoundEven(y + (slot->ImageHeight() - 10.0) * slot->ScaleY())});
    // A second copy of the slot's picture, added on top of it as a glow. It stays hidden until
    // AwardsButtonClick lights it.
    slot->FLightSprite = MakePicture("MM_Awards_Slot.image", x, y, 2001);
    slot->FLightSprite->SetEffect(beAdd);
    slot->FLightSprite->WriteAlpha(0);
    slot->FLightSprite->SetVisible(false);
    slot->FText = WrapShadowText(Awards_Name_[i], Awards_Name_[i].Text);
    slot->FIconSprite = MakePicture(MedalIcon(i, Player.Awards[i]), x + 21.0f, y + 23.0f, 2003);
    slot->FBarSprite = MakePicture("MM_Awards_Bar.image", x + 162.0f, y + 87.0f, 2003);
    auto* strip = CreateSprite<TTextureOffsetSprite>(SceneEngine);
    strip->WriteImageName("MM_Awards_Progress.image");
    strip->SetPos(x + 162.0f, y + 87.0f);
    strip->WriteZ(2004);
    // A width of 1 and not 0, because 0 stands for the whole picture. UpdateAwardProgressBars sets
    // the real width once all slots exist.
    strip->SetRenderSize(TPoint{1, 0});
    strip->SetDoTextureMove(false);
    slot->FProgressSprite = strip;
    const auto& t = AwardThresholds[static_cast<size_t>(i)];
    for (int32_t m = 1; m <= AwardMedalCount; ++m)
      slot->FMedals[m] = MakePicture("MM_Awards_Medal_" + std::to_string(m) + ".image", x + 337.0f, y + 72.0f, 2005);
    // Bronze and silver sit at their share of the bar; gold closes it.
    for (int32_t m = 1; m <= 2; ++m) {
      // Thresholds count from 0 and medals from 1, hence m - 1. For award 1, bronze is 20 / 56 =
      // 0.357 of the bar, about 66.8 of 187 units, so its medal goes to about x + 218.8.
      const double share = static_cast<double>(t[m - 1]) / static_cast<double>(t[2]);
      slot->FMedals[m]->WriteX(static_cast<float>(share * kStripLength + (x + 168.0) - 16.0));
    }
    AwardSlots[i] = slot;
  }
  // With no slot shown yet, the first one hovered counts as new and gets its description filled.
  AwardsHoveredSlot = 0;
  AwardsShownSlot = 0;
}

// Takes the screen apart from the inside out. The medals, icons and bars are reached only through
// the description and the slots, so they are killed before their holder's pointer is cleared;
// otherwise they would stay in the engine with nothing here to remove them.
void DestroyAwardsScreen() {
  KillSprite(AwardsPanel);
  KillSprite(AwardsBackdrop);
  if (AwardsDescription != nullptr) {
    for (int32_t i = 1; i <= AwardMedalCount; ++i) {
      KillSprite(AwardsDescription->FMedals[i]);
      KillSprite(AwardsDescription->FCompleteIcons[i]);
    }
  }
  KillSprite(AwardsDescription);
  for (int32_t i = 1; i <= AwardCount; ++i) {
    TMMAwardSprite*& slot = AwardSlots[i];
    if (slot == nullptr) continue;
    KillSprite(slot->FLightSprite);
    KillSprite(slot->FIconSprite);
    KillSprite(slot->FBarSprite);
    KillSprite(slot->FProgressSprite);
    for (int32_t m = 1; m <= AwardMedalCount; ++m) KillSprite(slot->FMedals[m]);
    KillSprite(slot);
  }
  if (AwardsBackButton != nullptr) AwardsBackButton->Kill();
  AwardsBackButton = nullptr;
  AwardsHoveredSlot = 0;
  AwardsShownSlot = 0;
}

}  // namespace

// ----- Checking -----

int32_t GetAwardCounter(int32_t Index) {
  switch (Index) {
    case 1: return CountCompletedLevels();
    case 2: return Player.Score;
    case 3: return Player.BirdsWereBurned;
    case 4: return Player.CatsWereKilled;
    case 5: return Player.MaxCombo;
    case 6: return Player.BonusesActivated;
    case 7: return Player.BirdsPainted;
    case 8: return Player.WallsDestroyed;
    case 9: return Player.BirdsUnbounded;
    case 10: return Player.CrownsKilled;
    default: return 0;
  }
}

bool AwardCounterReached(int32_t Index, int32_t Threshold) {
  // The index is tested first because an unknown award has a counter of 0, which would reach a
  // threshold of 0.
  return ValidAward(Index) && GetAwardCounter(Index) >= Threshold;
}

// The medal already held doubles as the column of the next threshold. With 45 completed levels and
// no medal, award 1 passes 20 and gets bronze; a second call passes 40 and gives silver; a third
// stops at 56.
void CheckAward(int32_t Index) {
  if (ValidAward(Index)) {
    int32_t& medal = Player.Awards[static_cast<size_t>(Index)];
    // Brings a profile value outside 0 to 3 back into range before it is used as a column. At 3
    // the test below stops before reading a fourth column, which does not exist.
    medal = std::clamp(medal, 0, AwardMedalCount);
    if (medal < AwardMedalCount &&
        AwardCounterReached(Index, AwardThresholds[static_cast<size_t>(Index)][static_cast<size_t>(medal)])) {
      medal += 1;
      NewAwards.push_back(TNewAward{Index, medal});
    }
  }
  // Runs even when nothing was earned, so any check can also start an announcement that is still
  // waiting.
  ShowNextNewAward();
}

void CheckAllAwards() {
  for (int32_t i = 1; i <= AwardCount; ++i) CheckAward(i);
}

// ----- The pop-up -----

TNewAwardSprite::TNewAwardSprite(TSprite* AParent) : TAnimatedSprite(AParent) {}

// Timers count calls and ignore MoveCount. Stages 1 and 2 wait a few steps, 3 launches the
// sparkle, 4 fades in, 5 stops the sparkle, 6 holds while drifting down, 7 fades out, and anything
// later ends the pop-up.
void TNewAwardSprite::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  if (isDead()) return;
  if (SystemAlive(FFx)) FFx->Update(0.02f);
  if (FIconSprite != nullptr) FIconSprite->SetPos(X() + 32.0f, Y() + 29.0f);
  // Only the panel and the icon need the alpha written; DoDraw takes the text's alpha from the
  // panel.
  auto showOpacity = [this] {
    const int32_t alpha = std::clamp(RoundEven(FTimeCounter), 0, 255);
    WriteAlpha(alpha);
    if (FIconSprite != nullptr) FIconSprite->WriteAlpha(alpha);
  };
  switch (FShowStage) {
    case 1:
      FTimeCounter = 5.0;
      FShowStage = 2;
      break;
    case 2:
      if (FTimeCounter > 0.0)
        FTimeCounter -= 1.0;
      else
        FShowStage = 3;
      break;
    case 3:
      FTimeCounter = 0.0;
      FFx = ParticleManager.Launch(kPopupEffect, TPoint2{X() + 10.0f, Y() + 5.0f});
      // If the launch gives nothing, the pop-up goes on without a sparkle.
      if (FFx != nullptr) {
        FFx->SetManualRender(true);
        FFx->ParseEmittersRecord(kPopupEffect, Archives.Particles_1);
        // Runs the effect 25 * 0.02 = 0.5 ahead, so it is already under way when the panel starts
        // to appear.
        for (int i = 0; i < 25; ++i) FFx->Update(0.02f);
      }
      FShowStage = 4;
      break;
    case 4:
      // The timer is clamped before it becomes an opacity: the last rise passes 255, and an alpha
      // byte of 260 would wrap to an almost invisible 4.
      if (FTimeCounter < 255.0) FTimeCounter += 10.0;
      // Reached on the 26th step of this stage: 25 steps bring the timer to 250, and the next one
      // to 260, which is cut to 255.
      if (FTimeCounter >= 255.0) {
        FTimeCounter = 255.0;
        FShowStage = 5;
      }
      showOpacity();
      break;
    case 5:
      FTimeCounter = 17.0;
      // Stopped and not killed: DoMove and DoDraw go on updating and drawing the effect for as
      // long as the manager reports it alive.
      if (SystemAlive(FFx)) FFx->Stop(false);
      FShowStage = 6;
      break;
    case 6:
      WriteY(Y() + 0.05f);
      if (FTimeCounter > 0.0) {
        // From 17 this takes about 170 steps, in which the panel drifts by some 8.5 units.
        FTimeCounter -= 0.1;
      } else {
        // The timer changes from a countdown to an opacity here. Stage 7 has to begin at 255, the
        // alpha stage 4 ended with, or the panel would jump.
        FTimeCounter = 255.0;
        FShowStage = 7;
      }
      break;
    case 7:
      WriteY(Y() + 0.1f);
      // 255 / 5 gives a fade of 51 steps.
      if (FTimeCounter > 0.0) FTimeCounter -= 5.0;
      if (FTimeCounter <= 0.0) {
        FTimeCounter = 0.0;
        FShowStage = 8;
      }
      showOpacity();
      break;
    default:
      // The kill must come first, because ShowNextNewAward returns at once while a pop-up is
      // counted. The next pop-up is thus created inside the DoMove of the old one, which must not
      // use its own state afterwards.
      KillNewAwardSprite();
      ShowNextNewAward();
      break;
  }
}

// The icon and the sparkle are set to manual rendering, so they appear only through this method,
// in this order: panel, icon, name, sparkle.
void TNewAwardSprite::DoDraw() {
  TSpriteEx::DoDraw();
  if (isDead()) return;
  if (FIconSprite != nullptr) FIconSprite->DoDraw();
  const int32_t alpha = std::clamp(Alpha(), 0, 255);
  DrawBlock(FText, X() + 268.0f, Y() + 70.0f, TColor2{WithAlpha(0xFFFFFF, alpha), WithAlpha(0xF7FFE1, alpha)});
  if (SystemAlive(FFx)) FFx->Render(0.0f, 0.0f);
}

void ShowNextNewAward() {
  if (NewAwards.empty() || NewAwardSpriteCount > 0) return;
  // A copy, since PopNewAward erases the entry. The value passed on is the counter as it stands
  // now, which may have grown since the medal was earned.
  const TNewAward next = NewAwards.front();
  CreateNewAwardSprite(kPopupPos, next.Award, next.Medal, GetAwardCounter(next.Award));
  PopNewAward();
  SaveProfile();
}

void CreateNewAwardSprite(TPoint2 Pos, int32_t Award, int32_t Medal, int32_t Value) {
  if (SceneEngine == nullptr) return;
  PlayUiSound(sfx_award_new);
  // Removing any earlier pop-up first keeps the count at 1 when this is called directly and not
  // through the queue.
  KillNewAwardSprite();
  auto* s = CreateSprite<TNewAwardSprite>(SceneEngine);
  s->WriteImageName("NewAward_Panel.image");
  s->SetPos(Pos.x, Pos.y);
  s->SetManualRender(true);
  s->FShowStage = 1;
  s->WriteAlpha(0);
  s->FAwardIndex = Award;
  s->FMedal = Medal;
  s->FValue = Value;
  // The same offset from the panel as in TNewAwardSprite::DoMove, which places the icon again on
  // each step; change both together.
  s->FIconSprite = MakePicture(MedalIcon(Award, Medal), Pos.x + 32.0f, Pos.y + 29.0f, 0);
  s->FIconSprite->SetManualRender(true);
  s->FIconSprite->WriteAlpha(0);
  if (ValidAward(Award)) s->FText = WrapShadowText(Awards_Name_[static_cast<size_t>(Award)], Awards_Name_[static_cast<size_t>(Award)].Text);
  NewAwardSprite = s;
  NewAwardSpriteCount += 1;
}

void KillNewAwardSprite() {
  TNewAwardSprite* s = NewAwardSprite;
  if (s == nullptr) return;
  // The sparkle and the icon are separate objects that do not go with the panel by themselves, so
  // each is ended here.
  if (SystemAlive(s->FFx)) s->FFx->Kill();
  s->FFx = nullptr;
  if (s->FIconSprite != nullptr) s->FIconSprite->Dead();
  s->FIconSprite = nullptr;
  s->Dead();
  NewAwardSprite = nullptr;
  NewAwardSpriteCount = std::max(0, NewAwardSpriteCount - 1);
}

void PopNewAward() {
  if (!NewAwards.empty()) NewAwards.erase(NewAwards.begin());
}

void ClearNewAwards() {
  // The queue is emptied before the pop-up goes. KillNewAwardSprite does not ask for the next
  // entry, so nothing new appears.
  NewAwards.clear();
  KillNewAwardSprite();
  NewAwardSpriteCount = 0;
}

void DrawNewAward() {
  if (NewAwardSprite != nullptr && NewAwardSprite->Visible()) NewAwardSprite->DoDraw();
}

// ----- The awards screen -----

void TAwardsPanelSprite::DoDraw() {
  TSpriteEx::DoDraw();
  TAsphyreFont* font = Font(ShadowFontIndex);
  if (font == nullptr || Awards_Title.Text.empty()) return;
  // The font is shared and keeps the scale of whoever drew last, so each text sets its own before
  // drawing.
  font->SetScale(Awards_Title.Scale);
  const TPoint2 pos{X() + 571.0f + static_cast<float>(Awards_Title.OffSet.x),
                    Y() + 31.0f + static_cast<float>(Awards_Title.OffSet.y)};
  font->TextOut(pos, Awards_Title.Text, Awards_Title.Leading, TColor2{0xFFFFFFFFu, 0xFFF7FFE1u}, 1.0f, true);
}

TMMAwardSprite::TMMAwardSprite(TSprite* AParent) : TAnimatedSprite(AParent) {}

void TMMAwardSprite::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  if (FLightSprite == nullptr) return;
  // The glow loses 7 a step, so after the cursor leaves it goes from 175 to 0 in 25 steps. While
  // the cursor stays, AwardsButtonClick keeps setting it back to 175.
  const int32_t alpha = FLightSprite->Alpha() - 7;
  if (alpha <= 0) {
    FLightSprite->WriteAlpha(0);
    FLightSprite->SetVisible(false);
  } else {
    FLightSprite->WriteAlpha(alpha);
  }
}

void TMMAwardSprite::DoDraw() {
  TSpriteEx::DoDraw();
  if (isDead()) return;
  DrawBlock(FText, X() + 268.0f, Y() + 38.0f, TColor2{0xFFFFFFFFu, 0xFFF7FFE1u});
}

TMMAwardsDescriptionPanel::TMMAwardsDescriptionPanel(TSprite* AParent) : TAnimatedSprite(AParent) {}

void TMMAwardsDescriptionPanel::DoDraw() {
  TSpriteEx::DoDraw();
  // An index of 0 means no award has been described yet, so there is no threshold row or text to
  // draw.
  if (isDead() || !ValidAward(FIndex)) return;
  const int32_t alpha = std::clamp(Alpha(), 0, 255);
  const TColor2 colours{WithAlpha(0xFFFFFF, alpha), WithAlpha(0xF7FFE1, alpha)};
  TAsphyreFont* font = Font(ShadowFontIndex);
  if (font != nullptr) {
    font->SetScale(TPoint2{0.8f, 0.8f});
    font->TextOut(TPoint2{X() + 222.0f, Y() + 126.0f}, Decimal(FValue), colours, 1.0f, true);
  }
  const auto& t = AwardThresholds[static_cast<size_t>(FIndex)];
  for (int32_t i = 1; i <= AwardMedalCount; ++i) {
    TAnimatedSprite* medal = FMedals[i];
    if (medal == nullptr) continue;
    medal->DoDraw();
    if (font != nullptr) {
      // ShowAwardDescription measures the thresholds at this same scale to centre the medal rows,
      // so the two values must change together.
      font->SetScale(TPoint2{0.6f, 0.6f});
      font->TextOut(TPoint2{medal->X() + 50.0f, medal->Y() + 10.0f}, u"- " + Decimal(t[static_cast<size_t>(i - 1)]),
                    colours, 1.0f, false);
    }
    if (FCompleteIcons[i] != nullptr) FCompleteIcons[i]->DoDraw();
  }
  DrawBlock(FTexts[static_cast<size_t>(FIndex)], X() + 227.0f, Y() + 60.0f, colours);
}

// Maps progress onto 3 % to 97 % of the strip, so a counter of 0 still shows a sliver. For award
// 5, a counter of 5 out of 20 gives 0.25 * 0.94 + 0.03 = 0.265, or 53 of a picture 200 wide.
int32_t AwardProgressWidth(int32_t Index, int32_t pictureWidth) {
  if (!ValidAward(Index)) return 0;
  const int32_t gold = AwardThresholds[static_cast<size_t>(Index)][2];
  // A negative counter would pull the share below the 3 % start and could make the width negative.
  const int32_t counter = std::max(0, GetAwardCounter(Index));
  // At or past gold the strip is whole; the share formula alone would stop at 97 %.
  if (counter >= gold) return 0;
  const double b = static_cast<double>(counter) / static_cast<double>(gold) * 0.94 + 0.03;
  return b <= 0.97 ? RoundEven(b * pictureWidth) : 0;
}

void UpdateAwardProgressBars() {
  for (int32_t i = 1; i <= AwardCount; ++i) {
    TMMAwardSprite* slot = AwardSlots[i];
    if (slot == nullptr || slot->FProgressSprite == nullptr) continue;
    slot->FProgressSprite->SetRenderSize(TPoint{AwardProgressWidth(i, slot->FProgressSprite->ImageWidth()), 0});
  }
}

void UpdateAwards() {
  if (AwardsBackdrop != nullptr && AwardsBackdrop->Alpha() < kBackdropLimit)
    AwardsBackdrop->WriteAlpha(std::min(kBackdropLimit, AwardsBackdrop->Alpha() + 5));
  TMMAwardsDescriptionPanel* d = AwardsDescription;
  if (d != nullptr) {
    if (ValidAward(d->FIndex)) {
      const TPoint off = kDescriptionOffsets[static_cast<size_t>(d->FIndex)];
      // The panel follows the cursor. For award 10 with the cursor at (1200, 900), it opens at
      // 1200 - 423 = 777 and 900 - 250 = 650.
      d->SetPos(static_cast<float>(CursorX) + static_cast<float>(off.x), static_cast<float>(CursorY) + static_cast<float>(off.y));
    }
    // Each medal has its threshold written to its right. Moving the column left by half the widest
    // number, 30 units for a width of 60, keeps medal and number centred as a pair.
    const float half = d->FMedalsOffsetX / 2.0f;
    const TPoint2 medalPos[4] = {{}, {d->X() + 184.0f - half, d->Y() + 149.0f}, {d->X() + 185.0f - half, d->Y() + 183.0f},
                                 {d->X() + 185.0f - half, d->Y() + 218.0f}};
    for (int32_t i = 1; i <= AwardMedalCount; ++i) {
      if (d->FMedals[i] != nullptr) d->FMedals[i]->SetPos(medalPos[i].x, medalPos[i].y);
      if (d->FCompleteIcons[i] != nullptr) d->FCompleteIcons[i]->SetPos(medalPos[i].x - 8.0f, medalPos[i].y + 8.0f);
    }
  }
  // The collision test of this step names the slot under the cursor afresh.
  AwardsHoveredSlot = 0;
}

// Called once a step after the collision test, with 0 when no slot is hovered. No slot hides the
// panel, the same slot as before raises its alpha by 15, and a new slot loads its data and starts
// again from 0; full opacity takes 17 more steps.
void ShowAwardDescription(int32_t Index) {
  TMMAwardsDescriptionPanel* d = AwardsDescription;
  if (d == nullptr) return;
  if (!ValidAward(Index)) {
    d->SetVisible(false);
    d->WriteAlpha(0);
    AwardsShownSlot = 0;
    // Storing 0 as the shown slot makes a return to the same slot count as new, so its counter is
    // read again.
    Index = 0;
  } else if (Index == AwardsShownSlot) {
    d->FIndex = Index;
    d->SetVisible(true);
    d->WriteAlpha(std::min(255, d->Alpha() + 15));
  } else {
    d->FValue = GetAwardCounter(Index);
    d->FIndex = Index;
    d->SetVisible(true);
    d->WriteAlpha(0);
    float widest = 0.0f;
    if (TAsphyreFont* font = Font(ShadowFontIndex)) {
      font->SetScale(TPoint2{0.6f, 0.6f});
      for (int32_t threshold : AwardThresholds[static_cast<size_t>(Index)])
        widest = std::max(widest, font->TextWidth(Decimal(threshold)));
      // Measured in screen pixels; the layout offsets are design units.
      if (ScreenScale.x > 0.0f) widest /= ScreenScale.x;
    }
    d->FMedalsOffsetX = widest;
  }
  AwardsShownSlot = Index;
  const int32_t medal = ValidAward(Index) ? Player.Awards[static_cast<size_t>(Index)] : 0;
  for (int32_t i = 1; i <= AwardMedalCount; ++i) {
    if (d->FMedals[i] != nullptr) {
      d->FMedals[i]->SetVisible(d->Visible());
      d->FMedals[i]->WriteAlpha(d->Alpha());
    }
    if (d->FCompleteIcons[i] != nullptr) {
      // A medal also implies the lower ones: with silver (2), the marks of rows 1 and 2 show and
      // that of row 3 does not.
      d->FCompleteIcons[i]->SetVisible(d->Visible() && medal >= i);
      d->FCompleteIcons[i]->WriteAlpha(d->Alpha());
    }
  }
}

void AwardsButtonClick(TSprite* Sprite) {
  if (auto* back = dynamic_cast<TAwardsButtonSprite*>(Sprite)) {
    if (HoverButton(*back, 100.0f, MouseClicked)) {
      // AwardsScene does not change GameState when it closes, so the caller sets the menu state,
      // as the Escape handler does too.
      AwardsScene(msg_Destroy);
      GameState = kMainMenuState;
    }
    return;
  }
  auto* slot = dynamic_cast<TMMAwardSprite*>(Sprite);
  if (slot == nullptr || slot->FLightSprite == nullptr) return;
  AwardsHoveredSlot = slot->FIndex;
  // Tested before the glow is set to 175. While the cursor rests on a slot the glow stays near
  // that level, so the sound comes on entering the slot and not on each step, provided the sound
  // level is set lower.
  if (slot->FLightSprite->Alpha() <= static_cast<int32_t>(ButtonOverSoundLevel)) PlayButtonOverSound();
  slot->FLightSprite->WriteAlpha(kSlotLight);
  slot->FLightSprite->SetVisible(true);
}

void AwardsScene(TKM_Message Msg) {
  if (Msg == msg_Create) {
    // The panel pointer serves as the sign that the screen is open: a second create or a destroy
    // without a screen does nothing.
    if (SceneEngine == nullptr || AwardsPanel != nullptr) return;
    Log("Creating awards...");
    // Must run before the slots are built, because their icons are chosen from Player.Awards at
    // creation and are not updated later.
    CheckAllAwards();
    CreateAwardsScreen();
    GameState = kAwardsState;
    UpdateAwardProgressBars();
    if (AwardsHooks.ShowMainMenuLogo) AwardsHooks.ShowMainMenuLogo(false);
  } else if (Msg == msg_Destroy) {
    if (AwardsPanel == nullptr) return;
    SaveOptions();
    Log("Destroying awards...");
    Log("", 0);
    DestroyAwardsScreen();
    // Both hooks are tested before they are called, since calling an empty std::function throws.
    if (AwardsHooks.ShowMainMenuLogo && AwardsHooks.MainMenuIsDay && AwardsHooks.MainMenuIsDay())
      AwardsHooks.ShowMainMenuLogo(true);
  }
}

void RegisterAwards() {
  // These entries rely on the hit test running between Update and AfterCollide. If AfterCollide
  // came first, it would find the hovered slot at 0 and hide the description on every step.
  SceneTable.Update[kAwardsState] = [] { UpdateAwards(); };
  SceneTable.ButtonClick[kAwardsState] = [](TSprite* Sprite) { AwardsButtonClick(Sprite); };
  SceneTable.AfterCollide[kAwardsState] = [] { ShowAwardDescription(AwardsHoveredSlot); };
  SceneTable.Escape[kAwardsState] = [] {
    AwardsScene(msg_Destroy);
    GameState = kMainMenuState;
  };
  SceneTable.DrawNewAward = [] { DrawNewAward(); };
}

// Forgets the pointers without touching the sprites, so it can be called after their engine is
// gone. To close a live screen, use AwardsScene with msg_Destroy, which kills them.
void ResetAwards() {
  NewAwards.clear();
  NewAwardSprite = nullptr;
  NewAwardSpriteCount = 0;
  AwardsPanel = nullptr;
  AwardsBackdrop = nullptr;
  AwardsBackButton = nullptr;
  AwardSlots.fill(nullptr);
  AwardsDescription = nullptr;
  AwardsHoveredSlot = 0;
  AwardsShownSlot = 0;
  AwardsHooks = TAwardsHooks{};
}

}  // namespace orvane
