/*
 * Runs scripted lessons on the board: a fixed table gives each lesson its steps, and TutorialKind
 * and TutorialStep select the current one. TutorialScene starts a lesson, BuildTutorialStep
 * creates the step's arrows and panel in SceneEngine, and TutorialClick or TutorialAllows notices
 * the awaited event. Either of them then goes on through NextTutorialStep, which clears the old
 * sprites before it builds new ones, or ends the lesson through TutorialScene. RegisterTutorial
 * has to run first, since it fills the hooks through which the board and the shell call in.
 */
#include "board/tutorial.h"

#include <algorithm>
#include <string>

#include "board/bird_sprites.h"
#include "board/board_build.h"
#include "board/board_grid.h"
#include "board/board_hooks.h"
#include "board/level_panels.h"
#include "engine/angle_tables.h"
#include "engine/bitmap_font.h"
#include "engine/font_list.h"
#include "engine/numbers.h"
#include "engine/sprites/sprite_engine.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/log.h"
#include "shell/options.h"
#include "shell/profiles.h"
#include "shell/scene_table.h"
#include "shell/scene_transitions.h"
#include "shell/text_file.h"

namespace orvane {

bool TutorialPanelShown = false;
int32_t TutorialKind = 0;
int32_t TutorialStep = 0;
// Neither list owns its sprites, which belong to SceneEngine. The lists have to be emptied before
// the engine frees them, or the next ClearTutorialSprites would call Dead on freed memory.
std::vector<TTutorialArrowSpite*> TutorialArrows;
std::vector<TTutorialPanelSprite*> TutorialPanels;

namespace {

using K = TTutorialStepKind;
using O = TTutorialOutcome;

constexpr int32_t kArrowZ = 1000;
constexpr int32_t kTopPanelZ = 2001;

// Cells stays empty because a read step ends by a click on the panel and never compares a board
// cell. Its arrows only point things out.
TTutorialStepScript Read(int32_t panel, O outcome = O::Next, std::vector<TTutorialArrowSpec> arrows = {},
                         int32_t z = 1001) {
  return TTutorialStepScript{K::Read, outcome, panel, z, std::move(arrows), {}};
}
TTutorialStepScript Pick(int32_t panel, TTutorialArrowSpec arrow) {
  return TTutorialStepScript{K::Pick, O::Next, panel, 1001, {arrow}, {arrow.Cell}};
}
// Without explicit cells the arrow's own cell is the one accepted. Passing cells allows several
// targets under one arrow, as the step that takes both (14, 3) and (15, 3).
TTutorialStepScript Drop(int32_t panel, TTutorialArrowSpec arrow, std::vector<TCoord2> cells = {},
                         int32_t z = 1001) {
  if (cells.empty()) cells.push_back(arrow.Cell);
  return TTutorialStepScript{K::Drop, O::Next, panel, z, {arrow}, std::move(cells)};
}
// Panel -1 makes ShowPanelOf build no panel and set TutorialPanelShown at once.
TTutorialStepScript Wait(O outcome = O::Next) { return TTutorialStepScript{K::Wait, outcome, -1, 1001, {}, {}}; }
TTutorialStepScript WaitCat() { return TTutorialStepScript{K::WaitCat, O::Next, -1, 1001, {}, {}}; }

TTutorialArrowSpec Arrow(int32_t px, int32_t py, int32_t cx, int32_t cy, int32_t kind = 3) {
  return TTutorialArrowSpec{TPoint{px, py}, TCoord2{cx, cy}, kind};
}

// Every tutorial is a pick, a drop and a wait between two reading panels, except the first (two moves),
// the cat tutorial (it waits for the caught cat), the bonus-and-wall one (it ends on the arrival) and
// the last two (one panel each).
const std::array<std::vector<TTutorialStepScript>, TutorialCount>& Scripts() {
  // Built on the first call and never changed or freed, so pointers and references to its steps
  // stay valid while the script moves on or ends. TutorialAllows and FinishAwaited rely on this.
  static const std::array<std::vector<TTutorialStepScript>, TutorialCount> scripts{{
      {Read(0), Pick(1, Arrow(928, 290, 8, 3)), Drop(2, Arrow(786, 322, 6, 3)), Wait(), Read(3),
       Pick(4, Arrow(856, 444, 7, 5)), Drop(5, Arrow(640, 425, 4, 4)), Wait(), Read(6, O::End)},
      {Read(0, O::Next, {Arrow(1431, 372, 15, 3), Arrow(644, 270, 4, 2), Arrow(434, 665, 1, 7)}),
       Pick(1, Arrow(1222, 475, 12, 5)), Drop(2, Arrow(1362, 373, 14, 3)), WaitCat(), Read(3, O::End)},
      {Read(0), Pick(1, Arrow(1161, 486, 10, 5)), Drop(2, Arrow(1246, 410, 11, 4, 2)), Wait(),
       Read(3, O::End, {}, kTopPanelZ)},
      {Read(0), Pick(1, Arrow(1242, 160, 11, 1, 2)), Drop(2, Arrow(747, 243, 5, 2), {}, kTopPanelZ), Wait(),
       Read(3, O::End)},
      {Read(0, O::Next, {Arrow(663, 210, 4, 2)}), Pick(1, Arrow(991, 211, 8, 2, 2)),
       Drop(2, Arrow(745, 214, 5, 2), {}, kTopPanelZ), Wait(O::End)},
      {Read(0, O::Next, {Arrow(1345, 256, 14, 3, 2), Arrow(1413, 256, 15, 3, 4)}, kTopPanelZ),
       Pick(1, Arrow(993, 489, 9, 6)), Drop(2, Arrow(1370, 256, 14, 3), {TCoord2{14, 3}, TCoord2{15, 3}}), Wait(),
       Read(3, O::End)},
      {Read(0, O::End)},
      {Read(0, O::End,
            {Arrow(511, 235, 2, 2, 4), Arrow(511, 402, 2, 4, 4), Arrow(511, 565, 2, 6, 4), Arrow(511, 730, 2, 8, 4)})},
  }};
  return scripts;
}

// The position is the tutorial kind and the value its level index: level 6 stands at position 3
// and so carries kind 3, while level 2 is not listed and has no tutorial.
constexpr std::array<int32_t, TutorialCount> kTutorialLevels{0, 1, 3, 6, 8, 23, 31, 36};

const TTutorialStepScript* CurrentStep() { return TutorialStepScript(TutorialKind, TutorialStep); }

bool OnStepCell(const TTutorialStepScript& step, int32_t X, int32_t Y) {
  return std::find(step.Cells.begin(), step.Cells.end(), TCoord2{X, Y}) != step.Cells.end();
}

void FinishAwaited(const TTutorialStepScript& step) {
  if (step.Outcome == O::End)
    TutorialScene(msg_Destroy);
  else
    NextTutorialStep();
}

TAsphyreFont* PanelFont() { return FontList != nullptr ? FontList->Items(1) : nullptr; }

// The key counts from one where the code counts from zero: kind 0 with text 3 gives
// "tutorial_1_4".
std::string MissingTextKey(int32_t kind, int32_t text) {
  return "tutorial_" + std::to_string(kind + 1) + "_" + std::to_string(text + 1);
}

// One log line per missing text per run, so a broken text file does not flood the log every step.
std::vector<std::string> LoggedMissingTexts;

// Looks the text up under the global TutorialKind, not under a kind passed in, so TutorialKind has
// to be set before BuildTutorialStep is called.
void ShowPanelOf(const TTutorialStepScript& step) {
  if (step.Panel < 0) {
    TutorialPanelShown = true;
    return;
  }
  const bool found = TutorialKind >= 0 && TutorialKind < static_cast<int32_t>(TutorialTexts.size()) &&
                     step.Panel < static_cast<int32_t>(TutorialTexts[TutorialKind].size());
  if (!found) {
    // Without its panel a read step could never be clicked on: count the panel as read instead.
    TutorialPanelShown = true;
    const std::string key = MissingTextKey(TutorialKind, step.Panel);
    if (std::find(LoggedMissingTexts.begin(), LoggedMissingTexts.end(), key) == LoggedMissingTexts.end()) {
      LoggedMissingTexts.push_back(key);
      Log("tutorial text missing: " + key);
    }
    return;
  }
  AddTutorialPanel(step.PanelZ, TutorialTexts[TutorialKind][step.Panel]);
  // Without a scene engine (a board run without a window) nothing fades in.
  if (TutorialPanels.empty()) TutorialPanelShown = true;
}

}  // namespace

// ----- Script queries -----

const std::vector<TTutorialStepScript>& TutorialScript(int32_t Kind) {
  // A static empty script lets an unknown kind return a valid reference, and the size test in
  // TutorialStepScript then turns each of its steps into nullptr.
  static const std::vector<TTutorialStepScript> none;
  if (Kind < 0 || Kind >= TutorialCount) return none;
  return Scripts()[static_cast<size_t>(Kind)];
}

const TTutorialStepScript* TutorialStepScript(int32_t Kind, int32_t Step) {
  const std::vector<TTutorialStepScript>& script = TutorialScript(Kind);
  if (Step < 0 || Step >= static_cast<int32_t>(script.size())) return nullptr;
  return &script[static_cast<size_t>(Step)];
}

std::optional<int32_t> TutorialKindOfLevel(int32_t Level) {
  for (int32_t k = 0; k < TutorialCount; ++k)
    if (kTutorialLevels[static_cast<size_t>(k)] == Level) return k;
  return std::nullopt;
}

int32_t TutorialLevelOfKind(int32_t Kind) {
  return Kind >= 0 && Kind < TutorialCount ? kTutorialLevels[static_cast<size_t>(Kind)] : -1;
}

// Steps without a panel carry -1 and so never raise the maximum. The first tutorial shows panels 0
// to 6 and gives 6, and a kind outside the table gives -1.
int32_t TutorialLastText(int32_t Kind) {
  int32_t last = -1;
  for (const TTutorialStepScript& step : TutorialScript(Kind)) last = std::max(last, step.Panel);
  return last;
}

// ----- Sprites -----

void TTutorialArrowSpite::AlignToPoint(TPoint P) {
  const float w = static_cast<float>(ImageWidth()) * ScaleX();
  const float h = static_cast<float>(ImageHeight()) * ScaleY();
  const auto px = static_cast<float>(P.x);
  const auto py = static_cast<float>(P.y);
  switch (FKind) {
    case 2:
      SetPos(px - w, py - h / 2.0f);
      break;
    case 4:
      SetPos(px, py - h / 2.0f);
      break;
    default:
      SetPos(px - w / 2.0f, py - h);
      break;
  }
  FStartPos = TPoint2{X(), Y()};
}

void TTutorialArrowSpite::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  if (isDead()) return;
  FMotionCounter += 0.1;
  if (FMotionCounter > 31400.0) FMotionCounter = 0.0;
  // The counter grows by 0.1 a tick, which is 6 of the 256 steps of a full turn, so one swing
  // takes about 43 ticks. The position is worked out from FStartPos each time and therefore cannot
  // drift.
  const double s = SinStep256(RoundEven64(FMotionCounter * 60.0));
  if (FKind == 2 || FKind == 4)
    WriteX(static_cast<float>(FStartPos.x + s * 4.0));
  else
    WriteY(static_cast<float>(FStartPos.y + s * 4.0));
  if (FMarkObject.x < 0 || FMarkObject.y < 0) return;

  // The light swings around 110 by 80, so it runs from 30 to 190 in step with the bobbing.
  const int32_t level = std::clamp(RoundEven(s * 80.0 + 110.0), 0, 255);
  TLevelSprite* cell = LevelSpriteAt(FMarkObject.x, FMarkObject.y);
  if (cell == nullptr) {
    // A level whose board lacks the marked cell: the arrow still points, only the light is missing.
    if (!FMissingCellLogged) {
      FMissingCellLogged = true;
      Log("tutorial arrow marks a missing cell " + std::to_string(FMarkObject.x) + "," +
          std::to_string(FMarkObject.y));
    }
    return;
  }
  cell->FLightLevel = static_cast<float>(level);
  if (cell->FLightSprite != nullptr) {
    cell->FLightSprite->WriteAlpha(level);
    cell->FLightSprite->SetVisible(true);
  }
  // A cell keeps its bird sprite after the bird has walked off, hidden for reuse. Without this
  // test the light of such an empty cell would be switched on.
  if (!IsBirdAt(FMarkObject.x, FMarkObject.y)) return;
  TBirdSprite* bird = BirdSpriteAt(FMarkObject.x, FMarkObject.y);
  if (bird == nullptr) return;
  bird->FLightLevel = static_cast<float>(level);
  if (bird->FLightSprite != nullptr) {
    bird->FLightSprite->WriteAlpha(level);
    bird->FLightSprite->SetVisible(true);
  }
}

// Alpha climbs from 0 to 250 in 25 ticks, and the 26th passes 254 and is set to 255. From then on
// the early return keeps the panel from setting TutorialPanelShown again, which would otherwise
// disturb a later step.
void TTutorialPanelSprite::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  if (isDead() || Alpha() >= 255) return;
  WriteAlpha(Alpha() + 10);
  if (Alpha() > 254) {
    WriteAlpha(255);
    TutorialPanelShown = true;
  }
}

void TTutorialPanelSprite::DoDraw() {
  if (isDead()) return;
  TAnimatedSprite::DoDraw();
  TAsphyreFont* font = PanelFont();
  if (font == nullptr || FText.Text.empty()) return;
  // The panel's alpha goes into the top byte, whose lower 24 bits are zero, so adding the colour
  // cannot carry: alpha 128 with white gives 0x80FFFFFF. The text thus fades in with its panel.
  const auto alpha = static_cast<uint32_t>(std::clamp(Alpha(), 0, 255)) << 24;
  const TColor2 colours{alpha + 0xFFFFFFu, alpha + 0xF7FFE1u};
  // The font object is shared, so its scale has to be set again before each drawing.
  font->SetScale(FText.Scale);
  const float w = static_cast<float>(ImageWidth()) * ScaleX();
  const float h = static_cast<float>(ImageHeight()) * ScaleY();
  // Centres the block of lines vertically: four lines with a leading of 30 are 120 high and start
  // 60 above the panel's middle, before the offset and the 2 units are added.
  const float lines = static_cast<float>(FText.Text.size()) * static_cast<float>(FText.Leading);
  const TPoint2 at{X() + static_cast<float>(FText.OffSet.x) + w / 2.0f,
                   Y() + static_cast<float>(FText.OffSet.y) + h / 2.0f - lines / 2.0f + 2.0f};
  font->TextOut(at, FText.Text, FText.Leading, colours, 1.0f, FText.Centered);
}

void AddTutorialArrow(TPoint Point, int32_t Z) { AddTutorialArrowOfKind(Point, Z, TPoint{-1, -1}, 3); }

void AddTutorialArrowMarkingCell(TPoint Point, int32_t Z, TPoint Cell) {
  AddTutorialArrowOfKind(Point, Z, Cell, 3);
}

void AddTutorialArrowOfKind(TPoint Point, int32_t Z, TPoint Cell, int32_t Kind) {
  if (SceneEngine == nullptr) return;
  auto* arrow = CreateSprite<TTutorialArrowSpite>(SceneEngine);
  arrow->FKind = Kind;
  arrow->FMarkObject = Cell;
  // The picture of the kind first, then the placement, so that every kind is placed by its own size.
  arrow->SetAnim("tutorial_Arrow_" + std::to_string(Kind) + ".image", 0, 16, 0.3f, true, false, true, pmPingPong);
  arrow->WriteZ(Z);
  arrow->AlignToPoint(Point);
  arrow->SetVisible(true);
  TutorialArrows.push_back(arrow);
}

void AddTutorialPanel(int32_t Z, const TTutorialKMText& Text) {
  if (SceneEngine == nullptr) return;
  auto* panel = CreateSprite<TTutorialPanelSprite>(SceneEngine);
  // A template number of 0 or below falls back to picture 1.
  panel->FTemplate = Text.Template > 0 ? Text.Template : 1;
  panel->WriteImageName("tutorial_Panel_" + std::to_string(panel->FTemplate) + ".image");
  panel->WriteAlpha(0);
  TKMText& out = panel->FText;
  out.Scale = Text.Scale;
  out.OffSet = Text.OffSet;
  out.Leading = Text.Leading;
  out.Centered = Text.Centered;
  TAsphyreFont* font = PanelFont();
  if (font != nullptr && Text.Width > 0) {
    // Wrapping runs under the same scale that DoDraw sets later. Without a font or a positive
    // width the text stays one unwrapped line, and an empty text leaves the panel without lines.
    font->SetScale(Text.Scale);
    out.Text = font->GetWordWrapedTextFromString(Text.Text, Text.Width);
  } else if (!Text.Text.empty()) {
    out.Text = TKMTextArray{Text.Text};
  }
  const float w = static_cast<float>(panel->ImageWidth()) * panel->ScaleX();
  const float h = static_cast<float>(panel->ImageHeight()) * panel->ScaleY();
  // Text.Pos is the panel's centre, so half the scaled size is taken off to get the top-left
  // corner.
  panel->SetPos(static_cast<float>(Text.Pos.x) - w / 2.0f, static_cast<float>(Text.Pos.y) - h / 2.0f + 2.0f);
  panel->WriteZ(Z);
  panel->FStartPos = TPoint2{panel->X(), panel->Y()};
  panel->SetVisible(true);
  TutorialPanels.push_back(panel);
}

// ----- Steps -----

void ClearTutorialSprites() {
  for (TTutorialArrowSpite* arrow : TutorialArrows) arrow->Dead();
  for (TTutorialPanelSprite* panel : TutorialPanels) panel->Dead();
  TutorialArrows.clear();
  TutorialPanels.clear();
}

// Adds to whatever sprites exist, so callers moving between steps clear first. A step outside the
// script still changes TutorialStep, and TutorialAllows then lets everything pass.
void BuildTutorialStep(int32_t Kind, int32_t Step) {
  TutorialPanelShown = false;
  TutorialStep = Step;
  const TTutorialStepScript* step = TutorialStepScript(Kind, Step);
  if (step == nullptr) return;
  for (const TTutorialArrowSpec& arrow : step->Arrows)
    AddTutorialArrowOfKind(arrow.Point, kArrowZ, TPoint{arrow.Cell.x, arrow.Cell.y}, arrow.Kind);
  ShowPanelOf(*step);
}

void NextTutorialStep() {
  ClearTutorialSprites();
  BuildTutorialStep(TutorialKind, TutorialStep + 1);
}

// Reached from a refused drop. In the table each drop follows its pick directly, so one step back
// asks for the same piece to be picked up again.
void PreviousTutorialStep() {
  ClearTutorialSprites();
  BuildTutorialStep(TutorialKind, TutorialStep - 1);
}

void TutorialScene(TKM_Message Msg, int32_t Kind) {
  switch (Msg) {
    case msg_Create:
      Log("Creating tutorial...");
      // An out-of-range kind is forced into 0..7, and it is stored before the build because
      // ShowPanelOf reads it.
      TutorialKind = std::clamp(Kind, 0, TutorialCount - 1);
      BuildTutorialStep(TutorialKind, 0);
      TutorialActive = true;
      break;
    case msg_Destroy:
      SaveOptions();
      Log("Destroying tutorial...");
      Log("", 0);
      ClearTutorialSprites();
      TutorialActive = false;
      break;
    default:
      break;
  }
}

void CheckTutorialStart() {
  // The TutorialActive test keeps a second call from restarting a lesson that is already running.
  if (!GameOptions.ShowTutorial || TutorialActive || GameState != 0) return;
  const std::optional<int32_t> kind = TutorialKindOfLevel(Player.Level);
  if (kind) TutorialScene(msg_Create, *kind);
}

void TutorialClick() {
  // Clicks during the fade-in are ignored, so a panel cannot be dismissed before it is fully
  // visible.
  if (!TutorialActive || !TutorialPanelShown) return;
  const TTutorialStepScript* step = CurrentStep();
  if (step == nullptr || step->Kind != K::Read) return;
  FinishAwaited(*step);
}

// Call it once per real event, since an accepted pick, drop or arrival changes the step. In the
// first tutorial a pick on (8, 3) leads to the drop step, a drop on (6, 3) to the wait step, and
// the arrival to the next panel.
bool TutorialAllows(uint8_t Action, int32_t X, int32_t Y) {
  if (!TutorialActive) return true;
  const TTutorialStepScript* step = CurrentStep();
  if (step == nullptr) return true;
  switch (step->Kind) {
    case K::Free:
      return true;
    case K::Read:
      return Action != 0;
    case K::Pick:
      if (Action != 1) return true;
      // A wrong pick is refused and the step stays, whereas a wrong drop below goes back to the
      // pick step.
      if (!OnStepCell(*step, X, Y)) return false;
      NextTutorialStep();
      return true;
    case K::Drop:
      if (Action != 2) return true;
      if (!OnStepCell(*step, X, Y)) {
        PreviousTutorialStep();
        return false;
      }
      NextTutorialStep();
      return true;
    case K::Wait:
      if (Action == 0) return false;
      if (Action == 3) FinishAwaited(*step);
      return true;
    case K::WaitCat:
      if (Action == 0) return false;
      // A walker's arrival passes here without effect, because this step waits for action 4 and
      // not for action 3.
      if (Action == 4) FinishAwaited(*step);
      return true;
  }
  return true;
}

bool TutorialTakesDrop(int32_t X, int32_t Y) {
  if (!TutorialActive) return true;
  const TTutorialStepScript* step = CurrentStep();
  // Uses the same cell test as the drop case of TutorialAllows, and the two have to agree, or a
  // walk could start that the script then refuses.
  return step == nullptr || step->Kind != K::Drop || OnStepCell(*step, X, Y);
}

void RegisterTutorial() {
  BoardHooks.TutorialAllows = [](int32_t kind, TCoord2 cell) {
    return TutorialAllows(static_cast<uint8_t>(kind), cell.x, cell.y);
  };
  BoardHooks.TutorialTakesDrop = [](TCoord2 cell) { return TutorialTakesDrop(cell.x, cell.y); };
  LevelPanelHooks.CheckTutorialStart = [] { CheckTutorialStart(); };
  SceneChangeHooks.TutorialScene = [](TKM_Message Msg) { TutorialScene(Msg, TutorialKind); };
  SceneTable.TutorialClick = [] { TutorialClick(); };
}

// Forgets the sprites without calling Dead, so it can also be used when their engine is already
// gone.
void ResetTutorial() {
  TutorialActive = false;
  TutorialPanelShown = false;
  TutorialKind = 0;
  TutorialStep = 0;
  TutorialArrows.clear();
  TutorialPanels.clear();
  LoggedMissingTexts.clear();
}

}  // namespace orvane
