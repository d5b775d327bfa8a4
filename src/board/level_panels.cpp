/*
 * Builds, animates, draws and removes the interface around the board: the task popup, the clock,
 * the score panel, the bottom bar with its task panel, and the row of nests. The create routines
 * put each part into a global, and the matching destroy routines mark the sprites dead and clear
 * it, so a null global means the part does not stand. The popup is a state machine stepped by its
 * DoMove; clicks and the win merely change its status. Child sprites set to manual render are
 * drawn by their owner's DoDraw, which fixes what covers what. To carry the interface over a
 * rebuild, SaveInterfaceState runs while the old sprites stand and RestoreInterfaceState once the
 * new ones exist.
 */
#include "board/level_panels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "board/level_flow.h"
#include "board/second_task.h"
#include "engine/angle_tables.h"
#include "engine/font_list.h"
#include "engine/numbers.h"
#include "engine/screen_scale.h"
#include "engine/shared_routines.h"
#include "engine/sprites/sprite_engine.h"
#include "platform/canvas.h"
#include "screens/help_screen.h"
#include "screens/ingame_menu.h"
#include "screens/result_panel.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/level_data.h"
#include "shell/log.h"
#include "shell/profiles.h"
#include "shell/scene_table.h"
#include "shell/screen_mode.h"
#include "shell/sound_service.h"
#include "shell/text_file.h"

namespace orvane {

TButtonSprite2* GameMenuButton = nullptr;
TButtonSprite2* GameHelpButton = nullptr;
// Also the guard of CreateGameInterface: while it is set, a second build does nothing.
TPopupSprite* TaskPopup = nullptr;
TPanelTimeSprite* TimePanel = nullptr;
TInterfaceScorePanel* ScorePanel = nullptr;
TInterfaceBottomPanel* BottomPanel = nullptr;
std::vector<TPanelNestSprite*> NestPanels;
// This and the next two hold what SaveInterfaceState read from the sprites. They are plain values,
// so they outlive the sprites they describe.
int32_t SavedTaskPanelStage = 0;
// True as long as the popup has never reached its corner; ParkAtCorner clears the popup's own
// flag.
bool SavedPopupFirstCreation = true;
std::vector<bool> SavedNestVisibility;
TLevelPanelHooks LevelPanelHooks;

namespace {

// Scales every step of the popup, both the drop and the flight. The end points do not depend on
// it, since each step is worked out anew from the distance left.
constexpr float kPopupSpeedFactor = 1.25f;
constexpr int32_t kNestRows = 10;

// Z is a small correction that NestZ adds to the row's common depth of 2906.
struct TNestEntry {
  int16_t X, Y;
  int8_t Z;
};
// Row N (1..10) lists its N nests from left to right.
constexpr std::array<std::array<TNestEntry, kNestRows>, kNestRows> kNests{{
    {{{930, 1025, 0}}},
    {{{880, 1025, 0}, {935, 1024, 0}}},
    {{{874, 1029, 0}, {930, 1025, 0}, {986, 1029, -1}}},
    {{{824, 1032, 0}, {880, 1025, 0}, {940, 1028, 0}, {997, 1031, -1}}},
    {{{817, 1028, 1}, {874, 1029, 0}, {930, 1025, 0}, {986, 1029, 0}, {1044, 1027, 0}}},
    {{{765, 1030, 0}, {824, 1032, 0}, {880, 1025, 0}, {940, 1028, 0}, {997, 1031, 0}, {1058, 1027, 0}}},
    {{{761, 1033, 0}, {817, 1028, 0}, {874, 1029, 0}, {930, 1025, 0}, {986, 1029, 0}, {1044, 1027, 0},
      {1101, 1031, 0}}},
    {{{709, 1033, 0}, {765, 1030, 0}, {824, 1032, 0}, {880, 1025, 0}, {940, 1028, 0}, {997, 1031, 0},
      {1058, 1027, 0}, {1117, 1031, -1}}},
    {{{703, 1030, 1}, {761, 1033, 0}, {817, 1028, 0}, {874, 1029, 0}, {930, 1025, 0}, {986, 1029, 0},
      {1044, 1027, 0}, {1101, 1031, 0}, {1160, 1027, 0}}},
    {{{654, 1029, 0}, {709, 1033, 0}, {765, 1030, 0}, {824, 1032, 0}, {880, 1025, 0}, {940, 1028, 0},
      {997, 1031, 0}, {1058, 1027, 0}, {1117, 1031, 0}, {1179, 1027, 0}}},
}};

// Count is clamped to 1..10, so 0 reads row 1 and 12 reads row 10. Index is tested against the
// row's own length, not the array's: rows are padded with zero entries, and index 3 of row 2 would
// otherwise give a nest at 0,0.
const TNestEntry* NestEntry(int32_t Count, int32_t Index) {
  const int32_t n = std::clamp(Count, 1, kNestRows);
  if (Index < 0 || Index >= n) return nullptr;
  return &kNests[static_cast<size_t>(n - 1)][static_cast<size_t>(Index)];
}

// Null until the font list exists, so callers test the result before drawing or wrapping.
TAsphyreFont* Font(int32_t index) { return FontList != nullptr ? FontList->Items(index) : nullptr; }

float OffsetX() { return ScreenOffset.x; }

// Leaves the position to the caller, which for the help button can work it out only after the
// picture is set here, because it needs ImageWidth.
void SetupHudButton(TButtonSprite2& b, TButtonName name, const TKMTextButton& caption) {
  b.SetButtonName(name);
  b.WriteButtonImage("Button_1");
  b.WriteZ(2901);
  b.WriteParameters(caption);
  b.Text_Font_index = 0;
  b.Text_Color = TColor2{0xFFFFFA42u, 0xFFFCE021u};
  b.Text_Color_lighted = TColor2{0xFFFFFFFFu, 0xFFFFFFFFu};
  b.Text_Color_grayscale = TColor2{0xFFBCBCBCu, 0xFF848484u};
  b.WriteButtonShadow(true);
  b.SetLightFadeSpeed(7.0f);
}

// Sets the record's scale on the shared font before wrapping, so the line breaks belong to that
// text size. Without a font or a positive width the whole text becomes one line; an empty text
// then gives no lines, which the popup's drawing skips.
TKMText WrapFontOne(const TWrapedKMText& record, const std::u16string& text, int32_t width) {
  TKMText out;
  out.Scale = record.Scale;
  out.OffSet = record.OffSet;
  out.Leading = record.Leading;
  out.Centered = record.Centered;
  TAsphyreFont* font = Font(1);
  if (font != nullptr && width > 0) {
    font->SetScale(record.Scale);
    out.Text = font->GetWordWrapedTextFromString(text, width);
  } else if (!text.empty()) {
    out.Text = TKMTextArray{text};
  }
  return out;
}

// Widening each char is enough, as digits and the minus sign are ASCII.
std::u16string Decimal(int32_t value) {
  std::u16string out;
  for (char c : std::to_string(value)) out.push_back(static_cast<char16_t>(c));
  return out;
}

// A close before the popup has first parked also tells the tutorial hook; later closes do not.
// RequestClose leaves the flag alone, it is cleared at the end of the flight.
void RunCloseRequest(TPopupSprite& popup) {
  const bool first = popup.SavedFirstCreation();
  popup.RequestClose();
  if (first && LevelPanelHooks.CheckTutorialStart != nullptr) LevelPanelHooks.CheckTutorialStart();
}

// The statuses from which a click may close the popup: dropping, settling and resting. Status 7,
// still flying open, is left out, so a click cannot turn it round halfway.
bool PopupShowing(uint8_t status) { return status == 1 || status == 2 || status == 8; }

}  // namespace

// --- Layout ------------------------------------------------------------------------------------------

THudLayout ComputeHudLayout(int32_t ClientWidth, float ScaleX) {
  THudLayout out;
  // A zero or negative scale counts as 1, which keeps the division below defined.
  const double scale = ScaleX > 0.0f ? static_cast<double>(ScaleX) : 1.0;
  out.VW = RoundEven(static_cast<double>(ClientWidth) / scale);
  // W + R is the right edge that right-aligned parts are placed from. A client 1280 wide at scale
  // 0.8 gives VW 1600, L 0, R 160, W 1600, so that edge is 1760. A client 2560 wide at scale 1
  // gives L 320, R 0, W 1920: the interface stays 1920 wide and moves in from the left.
  if (out.VW <= 1920) {
    out.L = 0;
    out.R = (1920 - out.VW) / 2;
    out.W = out.VW;
  } else {
    out.L = (out.VW - 1920) / 2;
    out.R = 0;
    out.W = 1920;
  }
  return out;
}

// Computed at each call, not stored, so the popup's corner follows a changed display size or
// scale.
THudLayout CurrentHudLayout() { return ComputeHudLayout(DisplaySize.x, ScreenScale.x); }

// Example: three nests, index 0 gives 874,1029. An index outside the row gives 0,0.
TPoint NestPosition(int32_t Count, int32_t Index) {
  const TNestEntry* e = NestEntry(Count, Index);
  return e != nullptr ? TPoint{e->X, e->Y} : TPoint{0, 0};
}

// Example: the last of three nests gets 2905, the first of five 2907; an index outside the row
// gets plain 2906.
int32_t NestZ(int32_t Count, int32_t Index) {
  const TNestEntry* e = NestEntry(Count, Index);
  return 2906 + (e != nullptr ? e->Z : 0);
}

// --- The popup ---------------------------------------------------------------------------------------

void TPopupSprite::ButtonFollows() {
  if (FButtonSprite == nullptr) return;
  // The offset is panel minus button, hence the subtraction. With the offset -400,11 set at the
  // build, a panel at 500,200 puts the button at 900,189.
  FButtonSprite->WritePosition(TPoint2{X() - FButtonOffset.x, Y() - FButtonOffset.y});
}

double TPopupSprite::ButtonDistance() const {
  if (FButtonSprite == nullptr) return 0.0;
  const TPoint2 p = FButtonSprite->Position();
  return Distance(p.x, p.y, FTarget.x, FTarget.y);
}

// One step of the button towards FTarget; d is the current distance on entry and the new one on
// return. False ends the flight: there is no button, or the last step no longer brought it nearer.
// The target is seldom hit exactly, because the direction has 256 steps and the step has a minimum
// length, so the caller snaps the button into place.
bool TPopupSprite::FlyButton(double& d) {
  if (FButtonSprite == nullptr || !(d < FPreviousDistance)) return false;
  const TPoint2 p = FButtonSprite->Position();
  // Degrees to 256ths of a turn, the unit of the step tables: 90 degrees become 64.
  FMoveAngle = RoundEven(AngleBetween(p.x, p.y, FTarget.x, FTarget.y) * 256.0 / 360.0);
  // A tenth of the way plus 0.5, so the flight slows down but never stalls. At distance 400 the
  // speed is 40.5 and the step 50.625.
  FSpeed = static_cast<float>(d * 0.1 + 0.5);
  const double step = static_cast<double>(FSpeed) * kPopupSpeedFactor;
  FButtonSprite->WritePosition(TPoint2{static_cast<float>(p.x + CosStep256(FMoveAngle) * step),
                                       static_cast<float>(p.y + SinStep256(FMoveAngle) * step)});
  // Keeps the distance from before the step; if the step passed the target and d grew, the next
  // call sees it and stops.
  FPreviousDistance = d;
  d = ButtonDistance();
  return true;
}

// Ties the panel's size, opacity and place to the flight, with scale from 0 at the corner to 1
// when open. The button leads and the panel hangs on it by the scaled offset: at 0.4 the alpha is
// 102 and an offset of -400 counts as -160. Call it after the button has moved.
void TPopupSprite::ApplyFlightScale(double scale) {
  SetScaleX(static_cast<float>(scale));
  SetScaleY(static_cast<float>(scale));
  WriteAlpha(std::clamp(RoundEven(scale * 255.0), 0, 255));
  if (FButtonSprite == nullptr) return;
  const TPoint2 p = FButtonSprite->Position();
  SetPos(static_cast<float>(p.x + FButtonOffset.x * scale), static_cast<float>(p.y + FButtonOffset.y * scale));
}

// Ends the flight to the corner. The panel is hidden and from then on only the button is drawn,
// through DoInvisibleDraw.
void TPopupSprite::ParkAtCorner() {
  FSavedFirstCreation = false;
  if (FButtonSprite == nullptr) return;
  FButtonSprite->WriteZ(6097);
  FButtonSprite->WritePosition(FTarget);
  SetVisible(false);
  FButtonSprite->UpdateCollisionParameters();
  TRect r = FButtonSprite->CollideRect();
  // Widens the hit area to 100 beyond the scaled picture's right edge. This has to follow the
  // collision update and the move to FTarget, since both the rectangle and the edge are taken from
  // the parked button.
  r.Right = RoundEven(FButtonSprite->Position().x +
                      static_cast<double>(FButtonSprite->PatternWidth()) * FButtonSprite->ScaleX() + 100.0);
  FButtonSprite->SetCollideRect(r);
}

void TPopupSprite::RequestClose() {
  FStatus = 3;
  // Status 3 first counts this down. The popup comes to rest with 50 here, which would hold the
  // close back for 50 moves.
  FTimeCounter = 0.0;
}

// Puts the popup in its corner at once, with no flight and no sound, for an interface that is
// being restored.
void TPopupSprite::Park() {
  const THudLayout hud = CurrentHudLayout();
  FTarget = TPoint2{OffsetX() + 102.0f + static_cast<float>(hud.L) + 59.0f, 948.0f + 56.0f};
  if (FButtonSprite != nullptr) FButtonSprite->WriteButtonImage("Popap_button_Q.image");
  ParkAtCorner();
  // After ParkAtCorner, because the panel's place is derived from the button's final position.
  ApplyFlightScale(0.0);
  FStatus = 5;
}

// Statuses: 0 just made, 1 dropping, 2 settling, 3 waiting to close, 4 flying to the corner, 5
// parked, 6 starting to reopen, 7 flying back, 8 open. 5 and 8 last until something outside
// changes them. Each call does one step of the current status, and a new status is first acted on
// in the next call.
void TPopupSprite::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  // During a scene change or a dialog the popup stands still in whatever status it has, and goes
  // on from there.
  if (isDead() || AskScene(SceneTable.IsChangingScene) || DialogActive) return;
  switch (FStatus) {
    case 0:
      FlowSound(msg_Start, sfx_popup_create);
      ButtonFollows();
      FStatus = 1;
      break;
    case 1:
      if (Y() < static_cast<float>(FStartPos.y)) {
        // Fast at first, slower near the end: from -500 to 150 the first step is 66.5 times 1.25,
        // about 83. The added 1.5 makes sure the limit is reached.
        FSpeed = static_cast<float>((FStartPos.y - Y()) * 0.1 + 1.5);
        WriteY(Y() + FSpeed * kPopupSpeedFactor);
        ButtonFollows();
      } else {
        WriteY(150.0f);
        // 150 was only the end of the fast drop. From here on the field holds the resting height,
        // which status 6 uses as the place to fly back to.
        FStartPos.y = 200;
        FStatus = 2;
      }
      break;
    case 2:
      if (Y() < 200.0f) {
        // The last 50 go much more slowly, starting at about 1.6 a move; the added 0.05 keeps the
        // panel from creeping towards 200 without arriving.
        FSpeed = static_cast<float>((200.0 - Y()) * 0.025 + 0.05);
        WriteY(Y() + FSpeed * kPopupSpeedFactor);
        ButtonFollows();
        if (FButtonSprite != nullptr) FButtonSprite->UpdateCollisionParameters();
      } else {
        FTimeCounter = 50.0;
        WriteY(200.0f);
        ButtonFollows();
        if (FButtonSprite != nullptr) FButtonSprite->UpdateCollisionParameters();
        FStatus = 8;
      }
      break;
    case 3:
      if (FTimeCounter > 0.0) {
        FTimeCounter -= 1.0;
        break;
      }
      FlowSound(msg_Start, sfx_popup_close);
      if (FButtonSprite != nullptr) {
        FButtonSprite->WriteLightLevel(0.0f);
        FButtonSprite->SetCollisioned(false);
        FButtonSprite->WriteButtonImage("Popap_button_Q.image");
      }
      {
        // Worked out when the close starts, as the layout may have changed since the popup was
        // built.
        const THudLayout hud = CurrentHudLayout();
        FTarget = TPoint2{OffsetX() + 102.0f + static_cast<float>(hud.L) + 59.0f, 948.0f + 56.0f};
      }
      FStartDistance = ButtonDistance();
      // Far above a distance on the screen, so the first FlyButton call passes its test for
      // getting nearer. Status 6 does the same with its own number.
      FPreviousDistance = 77777.0;
      FStatus = 4;
      break;
    case 4: {
      double d = ButtonDistance();
      if (!FlyButton(d)) {
        ParkAtCorner();
        d = 0.0;
        // The task panel slides out once the popup has landed, provided it is at the egg or on its
        // way there. A panel that is already open or decided keeps its place.
        if (Task2Panel != nullptr && Task2Panel->Status() == TaskUndecided &&
            (Task2Panel->Stage() == task2_AtEgg || Task2Panel->Stage() == task2_ToEgg)) {
          RefreshTaskPanel(false);
          // The refresh may have decided the task; only an open one slides out fully.
          if (Task2Panel->Status() == TaskUndecided) {
            Task2Panel->SetStage(task2_ToOpen);
            FlowSound(msg_Start, sfx_task_open);
          }
        }
        FStatus = 5;
      }
      // The share of the way still to go: 100 left of 400 gives scale 0.25. The test for zero
      // covers a missing button and one that already stood at the target.
      ApplyFlightScale(FStartDistance > 0.0 ? d / FStartDistance : 0.0);
      break;
    }
    case 6:
      FlowSound(msg_Start, sfx_popup_open);
      WriteZ(6100);
      // FTarget is where the button goes, so the panel's resting place is converted by the same
      // offset as in ButtonFollows.
      FTarget = TPoint2{static_cast<float>(FStartPos.x) - FButtonOffset.x,
                        static_cast<float>(FStartPos.y) - FButtonOffset.y};
      FStartDistance = ButtonDistance();
      FPreviousDistance = 7777.0;
      // The panel still has scale 0 from parking, so it does not pop up; status 7 lets it grow.
      SetVisible(true);
      if (FButtonSprite != nullptr) {
        FButtonSprite->WriteButtonImage("Popap_button_X.image");
        FButtonSprite->SetCollisioned(false);
      }
      FStatus = 7;
      break;
    case 7: {
      double d = ButtonDistance();
      if (!FlyButton(d)) {
        if (FButtonSprite != nullptr) {
          FButtonSprite->WritePosition(FTarget);
          FButtonSprite->UpdateCollisionParameters();
        }
        d = 0.0;
        FStatus = 8;
      }
      // The reverse of the closing flight: the share already covered. With no distance to cover
      // the panel is at full size at once.
      ApplyFlightScale(FStartDistance > 0.0 ? 1.0 - d / FStartDistance : 1.0);
      break;
    }
    default:
      break;
  }
  // Runs after the status step, so the eggs take the place and scale of this very move. The
  // distances shrink with the panel: at scale 0.5 the first egg lies 10.5 right and 13 down from
  // its corner.
  const float s = ScaleX();
  if (FEgg1 != nullptr) {
    FEgg1->SetScaleX(s);
    FEgg1->SetScaleY(s);
    FEgg1->SetPos(X() + 21.0f * s, Y() + 26.0f * s);
  }
  if (FEgg2 != nullptr) {
    FEgg2->SetScaleX(s);
    FEgg2->SetScaleY(s);
    FEgg2->SetPos(X() + 21.0f * s, Y() + 94.0f * s);
  }
}

void TPopupSprite::DoDraw() {
  if (isDead()) return;
  TAnimatedSprite::DoDraw();
  for (TAnimatedSprite* egg : {FEgg1, FEgg2}) {
    if (egg == nullptr) continue;
    egg->WriteAlpha(Alpha());
    egg->DoDraw();
  }
  if (FButtonSprite != nullptr) FButtonSprite->DoDraw();
  TAsphyreFont* font = Font(1);
  if (font == nullptr) return;
  const auto alpha = static_cast<uint32_t>(std::clamp(Alpha(), 0, 255)) << 24;
  // The low 24 bits of alpha are zero, so adding the colour just fills them in; the text fades
  // together with the panel.
  const TColor2 colours{alpha + 0xFFFA42u, alpha + 0xFCE021u};
  auto draw = [&](const TKMText& text, float top) {
    if (text.Text.empty()) return;
    font->SetScale(TPoint2{ScaleX() * text.Scale.x, ScaleY() * text.Scale.y});
    const float lines = static_cast<float>(text.Text.size()) * static_cast<float>(text.Leading);
    // Centres the block of lines on `top`: two lines with leading 40 at scale 1 and top 60 begin
    // 20 below the panel's upper edge.
    const TPoint2 at{X() + 85.0f * ScaleX() + static_cast<float>(text.OffSet.x),
                     Y() + top * ScaleY() - ScaleY() * lines / 2.0f + static_cast<float>(text.OffSet.y)};
    font->TextOut(at, text.Text, text.Leading, colours, 1.0f, text.Centered);
  };
  draw(FText1, 60.0f);
  draw(FText2, 128.0f);
}

// Keeps the button on screen while the panel is hidden in the corner; being manually rendered, it
// is drawn by the popup or not at all.
void TPopupSprite::DoInvisibleDraw() {
  if (!isDead() && FButtonSprite != nullptr) FButtonSprite->DoDraw();
}

// The popup owns its button and eggs, so they go with it. The pointers are cleared so that no
// later call reaches a dead part.
void TPopupSprite::Kill() {
  if (FButtonSprite != nullptr) FButtonSprite->Kill();
  if (FEgg1 != nullptr) FEgg1->Dead();
  if (FEgg2 != nullptr) FEgg2->Dead();
  FButtonSprite = nullptr;
  FEgg1 = nullptr;
  FEgg2 = nullptr;
  Dead();
}

// --- The clock ---------------------------------------------------------------------------------------

void TPanelTimeSprite::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  // Phase of the sector's pulsing opacity. 256 is one full wave, so a pulse takes about 102 moves;
  // the reset keeps the number from growing without end.
  FTimecounter += 2.5f;
  if (FTimecounter > 31400.0f) FTimecounter = 0.0f;
}

// Does nothing unless the level's task is the timed one, index 1. The time is stored before the
// arrow is looked for, because the sector in DoDraw depends on it as well.
void TPanelTimeSprite::WriteTime(int32_t Value) {
  if (LevelData.Task.Index != 1) return;
  FTimeCurrent = Value;
  const int32_t limit = LevelData.Task.Value;
  if (FArrow1Sprite == nullptr) return;
  if (Value < limit && limit > 0) {
    // One turn of the hand covers the whole limit, starting from its rest angle of -0.27. 30 of 60
    // seconds give 3.14 - 0.27 = 2.87. At or past the limit, or with no limit, the hand goes back
    // to rest.
    FArrow1Sprite->SetAngle(static_cast<float>(static_cast<double>(Value) / limit * 6.28 - 0.27));
  } else {
    FArrow1Sprite->SetAngle(-0.27f);
  }
}

void TPanelTimeSprite::DoDraw() {
  if (isDead()) return;
  TAnimatedSprite::DoDraw();
  const int32_t limit = LevelData.Task.Value;
  TSpriteEngine* engine = Engine();
  platform::Canvas* canvas = engine != nullptr ? engine->Canvas() : nullptr;
  // Once the limit is reached the sector is gone and the clock is drawn without it.
  if (canvas != nullptr && LevelData.Task.Index == 1 && FTimeCurrent < limit && FArrow1Sprite != nullptr) {
    // The time left as a sector of 15 segments, its corner colours mixed over the arc's square.
    const double zoom = engine->Zoom();
    // The sector goes straight to the canvas, so view offset and zoom are applied here by hand.
    const double cx = (X() + 68.0 - std::trunc(engine->ViewX())) * zoom;
    const double cy = (Y() + 77.0 - std::trunc(engine->ViewY())) * zoom;
    const double r = 46.0 * zoom;
    // The opacity swings between 165 and 215.
    const auto a = static_cast<uint32_t>(std::clamp(RoundEven(SinStep256(RoundEven(FTimecounter)) * 25.0) + 190, 0, 255))
                   << 24;
    // Colour at a point, blended first along the top and bottom edges and then between them, one
    // channel per shift. Clamping u and v gives points just outside the square its edge colour.
    auto mix = [&](double px, double py) {
      const double u = std::clamp((px - (cx - r)) / (2.0 * r), 0.0, 1.0);
      const double v = std::clamp((py - (cy - r)) / (2.0 * r), 0.0, 1.0);
      const uint32_t corners[4] = {0xBFBFBFu, 0x85FE1Au, 0xE4FD2Eu, 0x004AC4u};  // TL TR BR BL
      uint32_t out = 0;
      for (int shift = 0; shift <= 16; shift += 8) {
        auto ch = [&](uint32_t c) { return static_cast<double>((c >> shift) & 0xFFu); };
        const double top = ch(corners[0]) * (1 - u) + ch(corners[1]) * u;
        const double bottom = ch(corners[3]) * (1 - u) + ch(corners[2]) * u;
        out |= static_cast<uint32_t>(std::clamp(RoundEven(top * (1 - v) + bottom * v), 0, 255)) << shift;
      }
      return a | out;
    };
    // The sector begins at the hand and ends at a fixed angle. At time 0 it runs from 1.82 to
    // -4.48, about a full circle; at half time it begins at -1.32 and about half is left.
    const double from = 1.55 - FArrow1Sprite->Angle();
    const double to = -4.48;
    constexpr int32_t kSteps = 15;
    for (int32_t i = 0; i < kSteps; ++i) {
      const double t0 = from + (to - from) * i / kSteps;
      const double t1 = from + (to - from) * (i + 1) / kSteps;
      const TPoint2 c{static_cast<float>(cx), static_cast<float>(cy)};
      const TPoint2 p0{static_cast<float>(cx + std::cos(t0) * r), static_cast<float>(cy - std::sin(t0) * r)};
      const TPoint2 p1{static_cast<float>(cx + std::cos(t1) * r), static_cast<float>(cy - std::sin(t1) * r)};
      // The last corner is given twice, which turns the quad into a triangle from the centre.
      // There are 15 of them however small the sector, so they get narrower as time runs out.
      const TPoint4 quad{c, p0, p1, p1};
      const TColor4 colours{mix(c.x, c.y), mix(p0.x, p0.y), mix(p1.x, p1.y), mix(p1.x, p1.y)};
      canvas->FillQuad(quad, colours, beNormal);
    }
  }
  // Over the sector, with the glass last so that it covers the numbers and the hand.
  for (TAnimatedSprite* part : {FNumbersSprite, FArrow1Sprite, FGlassSprite}) {
    if (part != nullptr) part->DoDraw();
  }
}

void TPanelTimeSprite::Kill() {
  for (TAnimatedSprite* part : {FGlassSprite, FNumbersSprite, FArrow1Sprite}) {
    if (part != nullptr) part->Dead();
  }
  FGlassSprite = FNumbersSprite = FArrow1Sprite = nullptr;
  Dead();
}

// --- Score panel, bottom bar, nests ---------------------------------------------------------------------

void TInterfaceScorePanel::DoDraw() {
  if (isDead()) return;
  TTextureOffsetSprite::DoDraw();
  TAsphyreFont* font = Font(0);
  if (font == nullptr) return;
  font->SetScale(TPoint2{0.8f, 0.8f});
  const TColor2 colours{0xFFFFFFFFu, 0xFFF3B3FFu};
  // Player.Level counts from 0, the panel shows it from 1.
  font->TextOut(TPoint2{X() + 84.0f, Y() + 34.0f}, Decimal(Player.Level + 1), colours, 1.0f, true);
  font->TextOut(TPoint2{X() + 250.0f, Y() + 34.0f}, Decimal(Player.TempScore), colours, 1.0f, true);
}

void TInterfaceBottomPanel::DoDraw() {
  if (isDead()) return;
  TTextureOffsetSprite::DoDraw();
  // Between the bar and the left piece, so the task panel slides out from behind the latter.
  if (FTask2Panel != nullptr) FTask2Panel->DoDraw();
  if (FLeftSprite != nullptr) FLeftSprite->DoDraw();
  if (FNotePadSprite != nullptr) FNotePadSprite->DoDraw();
}

void TPanelNestSprite::DoDraw() {
  if (isDead()) return;
  TAnimatedSprite::DoDraw();
  // The nestling is drawn by hand, so its visibility has to be tested here.
  if (FNestlingSprite != nullptr && FNestlingSprite->Visible()) FNestlingSprite->DoDraw();
}

void CreateBottomPanel(int32_t VisibleWidth) {
  if (SceneEngine == nullptr || BottomPanel != nullptr) return;
  // The width passed in is already in layout units, hence scale 1; dividing by the screen scale
  // again would shrink it twice.
  THudLayout hud = ComputeHudLayout(VisibleWidth, 1.0f);
  const float left = OffsetX() + static_cast<float>(hud.L);
  auto* bar = CreateSprite<TInterfaceBottomPanel>(SceneEngine);
  bar->FBorderWidth = hud.W;
  bar->WriteImageName("Panel_Centre.image");
  bar->SetRenderSize(TPoint{hud.W, 0});
  bar->SetDoTextureMove(false);
  // The picture's lower edge ends up at 1090 whatever its height: one 100 high starts at 990.
  bar->SetPos(left, 1090.0f - static_cast<float>(bar->ImageHeight()), 2900);
  bar->SetVisible(true);

  bar->FLeftSprite = CreateSprite<TAnimatedSprite>(SceneEngine);
  bar->FLeftSprite->WriteImageName("Panel_Left.image");
  bar->FLeftSprite->SetPos(left - 10.0f, 877.0f);
  bar->FLeftSprite->SetManualRender(true);
  bar->FLeftSprite->SetVisible(true);

  auto* pad = CreateSprite<TSimpleButtonSprite>(SceneEngine);
  pad->WriteButtonImage("Panel_Notepad.image");
  pad->SetManualRender(true);
  pad->SetLightFadeSpeed(7.0f);
  pad->WritePosition(TPoint2{static_cast<float>(hud.W - pad->ImageWidth() + 1 + hud.R + 60),
                             static_cast<float>(1059 - pad->ImageHeight())});
  pad->SetVisible(true);
  bar->FNotePadSprite = pad;

  bar->FTask2Panel = CreateTask2Panel(SceneEngine, left - 400.0f, left - 220.0, left - 80.0);
  BottomPanel = bar;
  // Set before the refresh, which is not told which panel to work on.
  Task2Panel = bar->FTask2Panel;
  RefreshTaskPanel(false);
}

void DestroyBottomPanel() {
  if (BottomPanel == nullptr) return;
  if (BottomPanel->FTask2Panel != nullptr) BottomPanel->FTask2Panel->Kill();
  if (BottomPanel->FLeftSprite != nullptr) BottomPanel->FLeftSprite->Dead();
  if (BottomPanel->FNotePadSprite != nullptr) BottomPanel->FNotePadSprite->Kill();
  BottomPanel->Dead();
  BottomPanel = nullptr;
  // It points to a child of the bar, so it must be cleared along with it; the popup's DoMove tests
  // it.
  Task2Panel = nullptr;
}

void CreateNestPanels(int32_t Count) {
  // Comes before the tests below, so a call with 0 leaves an empty row and a repeated call does
  // not double it.
  DestroyNestPanels();
  if (SceneEngine == nullptr || Count <= 0) return;
  if (Count > MaxNestlingsPerLevel) {
    Log("Level has " + std::to_string(Count) + " nestlings, the nest row shows " +
        std::to_string(MaxNestlingsPerLevel));
  }
  const int32_t n = std::min(Count, MaxNestlingsPerLevel);
  NestPanels.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    auto* nest = CreateSprite<TPanelNestSprite>(SceneEngine);
    nest->FNestIndex = i;
    nest->WriteImageName("Panel_Progress_Nest.image");
    // Uses the capped n, not Count, as the row for n nests has just n places.
    const TPoint p = NestPosition(n, i);
    nest->SetPos(static_cast<float>(p.x), static_cast<float>(p.y), NestZ(n, i));
    nest->SetVisible(true);
    auto* chick = CreateSprite<TAnimatedSprite>(SceneEngine);
    chick->SetAnim("Nestling_1_nest.image", 0, 16, 0.2f, true, pmPingPong);
    chick->SetDoAnimate(true);
    chick->SetManualRender(true);
    // Hidden at first; RestoreInterfaceState shows again those that were visible when the state
    // was saved.
    chick->SetVisible(false);
    chick->SetPos(static_cast<float>(p.x + 14), static_cast<float>(p.y - 18));
    nest->FNestlingSprite = chick;
    NestPanels.push_back(nest);
  }
}

void DestroyNestPanels() {
  for (TPanelNestSprite* nest : NestPanels) {
    if (nest == nullptr) continue;
    if (nest->FNestlingSprite != nullptr) nest->FNestlingSprite->Dead();
    nest->FNestlingSprite = nullptr;
    nest->Dead();
  }
  NestPanels.clear();
}

// --- Building and removing -----------------------------------------------------------------------------

void CreateGameInterface() {
  if (SceneEngine == nullptr || TaskPopup != nullptr) return;
  const THudLayout hud = CurrentHudLayout();
  const float left = OffsetX() + static_cast<float>(hud.L);
  CreateBottomPanel(hud.VW);

  GameMenuButton = CreateSprite<TButtonSprite2>(SceneEngine);
  SetupHudButton(*GameMenuButton, button_Game_Menu, Menu_button);
  GameMenuButton->WritePosition(TPoint2{left, 998.0f});
  GameMenuButton->UpdateCollisionParameters();
  GameHelpButton = CreateSprite<TButtonSprite2>(SceneEngine);
  SetupHudButton(*GameHelpButton, button_Game_Help, Hint_button);
  GameHelpButton->WritePosition(
      TPoint2{static_cast<float>(hud.W - GameHelpButton->ImageWidth() - 114 + hud.R), 1005.0f});
  GameHelpButton->UpdateCollisionParameters();

  auto* popup = CreateSprite<TPopupSprite>(SceneEngine);
  popup->WriteImageName("Popap_panel.image");
  popup->WriteZ(5999);
  popup->SetPos(960.0f - static_cast<float>(popup->ImageWidth()) * popup->ScaleX() / 2.0f, -500.0f);
  // The resting x, and the height where the first fast drop ends. The panel itself starts at -500,
  // above the screen.
  popup->FStartPos = TPoint{RoundEven(popup->X()), 150};
  popup->SetVisible(true);
  auto* button = CreateSprite<TPopupButtonSprite>(SceneEngine);
  button->SetButtonName(button_Game_Task);
  button->WriteButtonImage("Popap_button_X.image");
  button->SetManualRender(true);
  button->SetLightFadeSpeed(7.0f);
  button->SetVisible(true);
  button->WritePosition(TPoint2{popup->X() + 400.0f, popup->Y() - 11.0f});
  button->UpdateCollisionParameters();
  button->SetCollisioned(false);
  popup->FButtonSprite = button;
  // Taken from the two positions just set, so it holds at full scale; the flights multiply it by
  // the current scale.
  popup->FButtonOffset = TPoint2{popup->X() - button->Position().x, popup->Y() - button->Position().y};
  popup->FEgg1 = CreateSprite<TAnimatedSprite>(SceneEngine);
  popup->FEgg1->WriteImageName("Popap_egg_white.image");
  popup->FEgg1->SetPos(popup->X() + 20.0f, popup->Y() + 26.0f);
  popup->FEgg1->SetManualRender(true);
  popup->FEgg1->SetVisible(true);
  popup->FEgg2 = CreateSprite<TAnimatedSprite>(SceneEngine);
  popup->FEgg2->WriteImageName("Popap_egg_gold.image");
  popup->FEgg2->SetPos(popup->X() + 20.0f, popup->Y() + 94.0f);
  popup->FEgg2->SetManualRender(true);
  popup->FEgg2->SetVisible(true);
  TaskPopup = popup;

  auto* clock = CreateSprite<TPanelTimeSprite>(SceneEngine);
  clock->WriteImageName(LevelData.Task.Index == 1 ? "Panel_Time_Clock.image" : "Panel_Time_Closed.image");
  clock->SetPos(OffsetX() - 1.0f + static_cast<float>(hud.L), 862.0f, 2900);
  clock->SetVisible(true);
  // The parts get absolute positions once, here. They do not follow the clock if it is moved
  // later.
  auto part = [&](const char* image, float dx, float dy) {
    auto* s = CreateSprite<TAnimatedSprite>(SceneEngine);
    s->WriteImageName(image);
    s->SetPos(clock->X() + dx, clock->Y() + dy);
    s->SetManualRender(true);
    s->SetVisible(true);
    return s;
  };
  clock->FGlassSprite = part("Panel_Time_Glass.image", 9.0f, 19.0f);
  clock->FNumbersSprite = part("Panel_Time_Numbers.image", 14.0f, 25.0f);
  clock->FArrow1Sprite = part("Panel_Time_Arrow_1.image", 67.0f, 77.0f);
  clock->FArrow1Sprite->WriteDrawMode(1);
  clock->FArrow1Sprite->SetAngle(-0.27f);
  TimePanel = clock;

  auto* score = CreateSprite<TInterfaceScorePanel>(SceneEngine);
  score->WriteImageName("Panel_Score.image");
  score->SetPos(static_cast<float>(hud.W - score->ImageWidth() + 6 + hud.R + 26), -5.0f, 2901);
  score->SetVisible(true);
  ScorePanel = score;

  // The mission and the task, word-wrapped for the popup.
  int32_t width = 0;
  // Other missions leave width at 0, so the popup has no mission line and the task text stays on a
  // single line.
  switch (LevelData.Mission) {
    case mission_nestlings: {
      std::u16string text = Popap_SaveNestlings_1.Text;
      const int32_t n = LevelData.NestlingsMaxCommon;
      // A count of 1 takes its own word form, every other count the shared one.
      ReplaceTextVars(text, MakeTextVars2(Decimal(n), n == 1 ? Nestling_1_Variation_1 : Nestling_1_Variation_max));
      popup->FText1 = WrapFontOne(Popap_SaveNestlings_1, text, Popap_SaveNestlings_1.Width);
      width = Popap_SaveNestlings_1.Width;
      break;
    }
    case mission_boss_1:
      popup->FText1 = WrapFontOne(Popap_Boss_1, Popap_Boss_1.Text, Popap_Boss_1.Width);
      width = Popap_Boss_1.Width;
      break;
    default:
      break;
  }
  const int32_t kind = LevelData.Task.Index;
  if (kind >= 1 && kind <= 12) {
    const TWrapedKMText& record = result_task_[static_cast<size_t>(kind)];
    std::u16string text = record.Text;
    FormatTaskText(text);
    // A copy with the mission line's scale and leading, because WrapFontOne breaks lines at the
    // record's scale; breaking at one size and drawing at another would make the lines too long or
    // too short.
    TWrapedKMText shaped = record;
    shaped.Scale = popup->FText1.Scale;
    shaped.Leading = popup->FText1.Leading;
    popup->FText2 = WrapFontOne(shaped, text, width);
    if (width <= 0 && !text.empty()) popup->FText2.Text = TKMTextArray{text};
    // The task line is laid out like the mission line above it: the record's own centring and offset
    // belong to the result panel, where it is centred on the panel, and would push it over the eggs here.
    popup->FText2.Scale = popup->FText1.Scale;
    popup->FText2.Leading = popup->FText1.Leading;
    popup->FText2.Centered = popup->FText1.Centered;
    popup->FText2.OffSet = popup->FText1.OffSet;
  }
}

// Leaves the nests standing; GameInterfaceScene removes them separately.
void DestroyGameInterface() {
  if (GameMenuButton != nullptr) GameMenuButton->Kill();
  if (GameHelpButton != nullptr) GameHelpButton->Kill();
  if (TaskPopup != nullptr) TaskPopup->Kill();
  if (ScorePanel != nullptr) ScorePanel->Dead();
  if (TimePanel != nullptr) TimePanel->Kill();
  GameMenuButton = GameHelpButton = nullptr;
  TaskPopup = nullptr;
  ScorePanel = nullptr;
  TimePanel = nullptr;
  DestroyBottomPanel();
}

void GameInterfaceScene(TKM_Message Msg) {
  switch (Msg) {
    case msg_Create:
      // A result countdown left from the level before must not open a panel in this one.
      ResultDelayActive = false;
      SecondsTimerEnabled = true;
      CreateGameInterface();
      break;
    case msg_Destroy:
      // A win blocks input, and this lifts the block again; otherwise it would last beyond the
      // level.
      InputBlocked = false;
      ResultDelayActive = false;
      SecondsTimerEnabled = false;
      DestroyGameInterface();
      DestroyNestPanels();
      break;
    default:
      break;
  }
}

// --- Input ---------------------------------------------------------------------------------------------

void InterfaceButtonClick(TSprite* Sprite) {
  if (Sprite == nullptr || Sprite->isDead()) return;
  if (auto* b = dynamic_cast<TButtonSprite2*>(Sprite); b != nullptr && (b == GameMenuButton || b == GameHelpButton)) {
    // This runs while the cursor is on the button, not just at a click. The light is set to full
    // each time and fades afterwards, so a low level means the cursor has just arrived and the
    // sound plays once per visit.
    if (b->LightLevel() <= ButtonOverSoundLevel) FlowSound(msg_Start, sfx_button_over);
    b->WriteLightLevel(100.0f);
    if (b == GameHelpButton && BottomPanel != nullptr && BottomPanel->FNotePadSprite != nullptr) {
      BottomPanel->FNotePadSprite->WriteLightLevel(50.0f);
    }
    if (!MouseClicked || AskScene(SceneTable.IsDragging)) return;
    FlowSound(msg_Start, sfx_button_click);
    // The click is used up before the menu or help opens, so that screen does not react to it as
    // well.
    MouseClicked = false;
    MouseDown = false;
    if (b == GameMenuButton) {
      InGameMenuScene(msg_Create, true);
    } else {
      HelpScene(msg_Create);
    }
    return;
  }
  if (auto* b = dynamic_cast<TPopupButtonSprite*>(Sprite); b != nullptr) {
    if (b->LightLevel() <= 25.0f) FlowSound(msg_Start, sfx_button_over);
    b->WriteLightLevel(50.0f);
    if (!MouseClicked) return;
    FlowSound(msg_Start, sfx_button_click);
    MouseClicked = false;
    if (b->ButtonName() != button_Game_Task || TaskPopup == nullptr) return;
    const uint8_t status = TaskPopup->Status();
    // An open popup closes, a waiting one skips its wait, a parked one opens again. In the other
    // statuses, such as both flights, the click is used up without effect.
    if (PopupShowing(status)) {
      RunCloseRequest(*TaskPopup);
    } else if (status == 3) {
      TaskPopup->FTimeCounter = 0.0;
    } else if (status == 5) {
      TaskPopup->SetStatus(6);
    }
  }
}

// Counts status 7 as open, unlike PopupShowing. A popup that is waiting to close or flying away is
// no longer open.
bool IsPopupOpen() {
  if (TaskPopup == nullptr) return false;
  const uint8_t s = TaskPopup->Status();
  return s == 1 || s == 2 || s == 7 || s == 8;
}

// A press anywhere closes a showing popup. Both mouse flags are cleared, so the same press does
// not reach the board too.
void ClosePopupOnClick() {
  if (!MouseDown || TaskPopup == nullptr || !PopupShowing(TaskPopup->Status())) return;
  MouseClicked = false;
  RunCloseRequest(*TaskPopup);
  MouseDown = false;
}

// Includes a popup still flying open, and goes to RequestClose directly, so a win does not set off
// the tutorial hook.
void ClosePopupForWin() {
  if (TaskPopup == nullptr) return;
  const uint8_t s = TaskPopup->Status();
  if (PopupShowing(s) || s == 7) TaskPopup->RequestClose();
}

void SetPanelTime(int32_t Seconds) {
  if (TimePanel != nullptr) TimePanel->WriteTime(Seconds);
}

// Call it before the interface is destroyed. Afterwards the globals are null, and it would store a
// hidden task panel, a popup that never parked and no nests.
void SaveInterfaceState() {
  SavedTaskPanelStage = Task2Panel != nullptr ? Task2Panel->Stage() : 0;
  SavedPopupFirstCreation = TaskPopup != nullptr ? TaskPopup->SavedFirstCreation() : true;
  SavedNestVisibility.clear();
  for (TPanelNestSprite* nest : NestPanels) {
    SavedNestVisibility.push_back(nest != nullptr && nest->FNestlingSprite != nullptr &&
                                  nest->FNestlingSprite->Visible());
  }
}

// Needs the new interface and nests to stand already; whatever is missing is skipped. The popup
// always comes back parked, whatever it was doing when saved.
void RestoreInterfaceState() {
  if (TimePanel != nullptr) TimePanel->WriteTime(Player.LevelTime);
  bool firstCreation = SavedPopupFirstCreation;
  if (TaskPopup != nullptr) {
    TaskPopup->Park();
    // Park has just cleared the flag, so the saved value is put back after it.
    TaskPopup->SetSavedFirstCreation(firstCreation);
  }
  if (Task2Panel != nullptr) {
    TPanelTask2Panel& panel = *Task2Panel;
    const int32_t stage = SavedTaskPanelStage;
    if (stage != task2_Hidden) {
      panel.WriteGVisible(true);
      // A panel saved while sliding out comes back fully open; the slide is not resumed.
      if (stage == task2_Open || stage == task2_ToOpen) {
        panel.WriteX(static_cast<float>(panel.FOpenRange_full));
        panel.SetStage(task2_Open);
      } else if (firstCreation && panel.Status() == TaskUndecided) {
        panel.WriteX(static_cast<float>(panel.FOpenRange_full));
        panel.SetStage(task2_Open);
        firstCreation = false;
        SavedPopupFirstCreation = false;
        if (TaskPopup != nullptr) TaskPopup->SetSavedFirstCreation(false);
      } else {
        panel.WriteX(static_cast<float>(panel.FOpenRange_egg));
        panel.SetStage(task2_AtEgg);
      }
      panel.UpdateChildPositions();
    }
  }
  // Stops at the shorter list, since the new row may differ in length from the saved one.
  for (size_t i = 0; i < NestPanels.size() && i < SavedNestVisibility.size(); ++i) {
    if (NestPanels[i] != nullptr && NestPanels[i]->FNestlingSprite != nullptr) {
      NestPanels[i]->FNestlingSprite->SetVisible(SavedNestVisibility[i]);
    }
  }
}

void InterfaceNoOp() {}

// Forgets the sprites without marking them dead, unlike DestroyGameInterface, and empties the
// hooks as well.
void ResetLevelPanels() {
  GameMenuButton = GameHelpButton = nullptr;
  TaskPopup = nullptr;
  TimePanel = nullptr;
  ScorePanel = nullptr;
  BottomPanel = nullptr;
  Task2Panel = nullptr;
  NestPanels.clear();
  SavedTaskPanelStage = 0;
  SavedPopupFirstCreation = true;
  SavedNestVisibility.clear();
  LevelPanelHooks = TLevelPanelHooks{};
}

}  // namespace orvane
