/*
 * Runs the message that ends a level: a panel over a darkened scene, with a score count-up,
 * nestlings flying in, a task verdict, an egg and two buttons. ResultMessageScene resets the
 * counters and has CreateResultMessage build the sprites. From then on the panel's DoMove carries
 * FStage from 1 to 14, while DoDraw shows only what the stage has reached. A lost level goes from
 * the nestlings straight to 14, and a click before 14 skips there too. At 14 the buttons appear,
 * and ResultMessageButtonClick turns a press on them into a scene change.
 */
#include "screens/result_panel.h"

#include <algorithm>
#include <cmath>

#include "board/level_flow.h"
#include "board/level_panels.h"
#include "board/second_task.h"
#include "engine/effect_sprites.h"
#include "engine/font_list.h"
#include "engine/numbers.h"
#include "engine/particles/particle_manager.h"
#include "engine/particles/particle_system.h"
#include "engine/shared_routines.h"
#include "engine/sprites/sprite_engine.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/level_data.h"
#include "shell/log.h"
#include "shell/main_form.h"
#include "shell/options.h"
#include "shell/profiles.h"
#include "shell/scene_table.h"
#include "shell/scene_transitions.h"
#include "shell/sound_service.h"
#include "shell/text_file.h"

namespace orvane {

TResultMessageSprite* ResultPanel = nullptr;
TResultEggSprite* ResultEgg = nullptr;
bool ResultWon = false;
// Kept as a double so that the fractional steps of the count-up add up; it is rounded only when
// drawn.
double ResultDisplayedScore = 0.0;
double ResultScoreStep = 0.0;
// Goes up in CreateResultNestling and down when a nestling lands or is killed. Stage 6 waits for
// it to return to 0, so each path that ends a flight must count down exactly once.
int32_t ResultFlyingNestlings = 0;
int32_t ResultSavedNestlings = 0;
int32_t ResultScoreSteps = 0;

namespace {

constexpr uint32_t kLabelColour = 0xB9000054u;
constexpr uint32_t kNumberColour = 0xFFFFDD00u;
constexpr uint32_t kGameOverColour = 0xFFFF3331u;
// The two verdict colours leave the top byte at 0 because DoDraw ORs the alpha in; a value already
// set there would spoil the fade.
constexpr uint32_t kTaskDoneColour = 0x00B8FF28u;
constexpr uint32_t kTaskFailedColour = 0x00FF3331u;
// Must agree with the divisor 50.0 in ResultMessageScene, or the count-up would end short of the
// score and jump to it.
constexpr int32_t kCountUpSteps = 50;

// Gives nullptr while there is no font list, so callers have to test the result before drawing.
TAsphyreFont* Font(int32_t index) { return FontList != nullptr ? FontList->Items(index) : nullptr; }

std::u16string Decimal(int64_t value) {
  std::u16string out;
  for (char c : std::to_string(value)) out.push_back(static_cast<char16_t>(c));
  return out;
}

// The cast through unsigned char keeps a byte of 0x80 or more from being sign-extended where char
// is signed: 0xE9 becomes 0x00E9, not 0xFFE9.
std::u16string Ascii(std::string_view text) {
  std::u16string out;
  for (char c : text) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  return out;
}

// Carries the record's layout over and splits the text into lines. Without a font or a positive
// width the text stays one line, and an empty text then gives no lines at all, which
// CreateResultMessage allows for when it counts them.
TKMText WrapShadow(const TWrapedKMText& record, const std::u16string& text) {
  TKMText out;
  out.Scale = record.Scale;
  out.OffSet = record.OffSet;
  out.Leading = record.Leading;
  out.Centered = record.Centered;
  TAsphyreFont* font = Font(ShadowFontIndex);
  if (font != nullptr && record.Width > 0) {
    // The font object is shared and keeps its last scale, so the scale is set before wrapping to
    // break the lines at the size they are drawn in.
    font->SetScale(record.Scale);
    out.Text = font->GetWordWrapedTextFromString(text, record.Width);
  } else if (!text.empty()) {
    out.Text = TKMTextArray{text};
  }
  return out;
}

void StopResultSounds() {
  for (int32_t s : {sfx_result_score, sfx_result_string, sfx_result_task_fail, sfx_result_task_win}) {
    FlowSound(msg_Stop, s);
  }
}

// X() is the panel's left edge, so half of the scaled width is added.
float PanelCentreX(const TResultMessageSprite& panel) {
  return panel.X() + static_cast<float>(panel.ImageWidth()) * panel.ScaleX() / 2.0f;
}

// Every nestling still in its nest counts as saved (the skip).
void CountNestedNestlings() {
  for (TPanelNestSprite* nest : NestPanels) {
    // Visibility marks a nestling as not yet counted. Those already launched were hidden in stage
    // 5 and add themselves on landing, so the skip doesn't count them twice.
    if (nest == nullptr || nest->FNestlingSprite == nullptr || !nest->FNestlingSprite->Visible()) continue;
    nest->FNestlingSprite->SetVisible(false);
    ++ResultSavedNestlings;
  }
}

// Sets the scale on each call because the fonts are shared between lines of different sizes.
void TextLine(TAsphyreFont& font, const TKMText& text, float cx, float y, uint32_t colour, float alpha = 1.0f) {
  font.SetScale(text.Scale);
  font.TextOut(TPoint2{cx + static_cast<float>(text.OffSet.x), y + static_cast<float>(text.OffSet.y)}, text.Text,
               text.Leading, TColor2{colour, colour}, alpha, text.Centered);
}

}  // namespace

// --- The task text -----------------------------------------------------------------------------------

void FormatTaskText(std::u16string& Text) {
  const TLevelTask& task = LevelData.Task;
  const int32_t colour = TaskColour(task);
  switch (task.Index) {
    case 1:
      ReplaceTextVars(Text, MakeTextVars1(Ascii(SecondsToMinSec(task.Value))));
      break;
    case 2:
    case 7:
    case 9:
    case 10:
      ReplaceTextVars(Text, MakeTextVars1(Decimal(task.Value)));
      break;
    case 4:
      // Colour 0 means no colour word: an empty string goes in and the table is not read.
      ReplaceTextVars(Text, MakeTextVars2(Decimal(task.Value),
                                          colour != 0 ? result_task_color_[static_cast<size_t>(colour)] : u""));
      break;
    case 11:
      ReplaceTextVars(Text, MakeTextVars2(Decimal(task.Value),
                                          colour != 0 ? result_task11_color_[static_cast<size_t>(colour)] : u""));
      break;
    default:
      break;
  }
}

// Continue is offered only for a win that doesn't replay an older level. With Level 4, a Reached
// of 5 gives Continue and Restart, while 6 gives Restart and Exit, as does a loss or a completed
// game.
TResultButtons ResultButtonsFor(bool Won, int32_t Reached, int32_t Level, bool GameWasCompleted) {
  if (Won && Reached <= Level + 1 && !GameWasCompleted) return {button_Result_Continue, button_Result_Restart};
  return {button_Result_Restart, button_Result_Exit};
}

// --- The panel's steps ---------------------------------------------------------------------------------

bool TResultMessageSprite::Wait() {
  // Repeated subtraction of 0.1 doesn't reach 0 exactly, so a remainder below 1e-9 counts as
  // finished. A counter of 2.0 lasts about 20 steps.
  if (FTimeCounter > 1e-9) {
    FTimeCounter -= 0.1;
    return false;
  }
  return true;
}

// Starts slowly and speeds up: at 1.0 a step takes off 0.01, near 0 almost 0.1. The start must
// stay below about 1.11, where the step becomes 0 and the wait would never end. The last step may
// leave the counter slightly negative.
bool TResultMessageSprite::EasedWait() {
  if (FTimeCounter > 1e-9) {
    FTimeCounter -= 0.1 - 0.09 * FTimeCounter;
    return false;
  }
  return true;
}

// Does at most one stage's work per step. Stages come in pairs where a pause is needed: one sets
// FTimeCounter and the next counts it down before acting.
void TResultMessageSprite::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  if (isDead()) return;
  // The veil darkens by 5 a step and stops at 150, so from 0 it takes 30 steps.
  if (FShadowSprite != nullptr) FShadowSprite->WriteAlpha(std::min(FShadowSprite->Alpha() + 5, 150));
  const int32_t levelScore = Player.LevelScore;
  switch (FStage) {
    case 1:
      FTimeCounter = 2.0;
      FStage = 2;
      break;
    case 2:
      if (!Wait()) break;
      // Input is released only after the opening pause, so for about 20 steps this panel leaves
      // InputBlocked as it found it.
      InputBlocked = false;
      FlowSound(msg_Start, sfx_result_score, true);
      FlowSound(msg_Start, sfx_result_string);
      FStage = 3;
      break;
    case 3:
      // A score of 1234 has a step of 24.68 and takes 50 steps. A score of 0 or less adds nothing
      // and leaves the stage at once.
      if (levelScore > 0 && ResultScoreSteps < kCountUpSteps) {
        ResultDisplayedScore += ResultScoreStep;
        ++ResultScoreSteps;
      }
      // The 50th step lands on the score exactly, whatever the float sum gave.
      if (levelScore <= 0 || ResultScoreSteps >= kCountUpSteps || ResultDisplayedScore >= levelScore) {
        ResultDisplayedScore = levelScore;
        FlowSound(msg_Stop, sfx_result_score);
        FTimeCounter = 2.0;
        FStage = 4;
      }
      break;
    case 4:
      if (!Wait()) break;
      FTimeCounter = 1.0;
      FlowSound(msg_Start, sfx_result_string);
      FStage = 5;
      break;
    case 5:
      if (!Wait()) break;
      // One nestling is launched per pass, with about 10 steps between launches, and the stage
      // stays at 5 until no nest holds a visible one.
      if (LevelData.Mission == mission_nestlings) {
        for (TPanelNestSprite* nest : NestPanels) {
          if (nest == nullptr || nest->FNestlingSprite == nullptr || !nest->FNestlingSprite->Visible()) continue;
          FlowSound(msg_Start, sfx_result_nestling);
          // Hidden before the copy takes off, so the next pass moves on to another nest and a skip
          // doesn't count this one again.
          nest->FNestlingSprite->SetVisible(false);
          CreateResultNestling(TPoint2{nest->X(), nest->Y()},
                               TPoint2{PanelCentreX(*this) - 56.0f, Y() + 146.0f}, nest->FNestIndex);
          FTimeCounter = 1.0;
          // Leaves the whole method; a break would only end the loop and go on to FStage = 6 after
          // the first nestling.
          return;
        }
        FStage = 6;
      } else {
        FStage = ResultWon ? 7 : 14;
      }
      break;
    case 6:
      // The pause before the verdict starts only when the last nestling has landed, so the saved
      // count is final by then.
      if (ResultFlyingNestlings > 0) break;
      FTimeCounter = 2.0;
      FStage = ResultWon ? 7 : 14;
      break;
    case 7:
      if (Wait()) FStage = 8;
      break;
    case 8:
      // The sound follows the task, not the level: a won level can still have a failed task.
      FlowSound(msg_Start, Player.TaskCompleted ? sfx_result_task_win : sfx_result_task_fail);
      FlowSound(msg_Start, sfx_result_string);
      FTimeCounter = 1.0;
      FStage = 9;
      break;
    case 9:
      if (EasedWait()) FStage = 10;
      break;
    case 10:
      FlowSound(msg_Start, sfx_result_string);
      FTimeCounter = 1.0;
      FStage = 11;
      break;
    case 11:
      if (EasedWait()) FStage = 12;
      break;
    case 12:
      if (ResultEgg != nullptr) ResultEgg->StartSparkle();
      FTimeCounter = 2.0;
      FStage = 13;
      break;
    case 13:
      if (!Wait()) break;
      FTimeCounter = 0.0;
      FStage = 14;
      break;
    default:
      // Stage 14 stays here for good. The skip also relies on this branch, since it sets the stage
      // and leaves showing the buttons to the next step.
      for (TResultMessageButtonSprite* b : {FButton1, FButton2}) {
        if (b != nullptr && !b->GVisible()) b->WriteGVisible(true);
      }
      break;
  }
}

// Draws the veil first, then the panel picture and the text on top. Without both fonts only the
// pictures appear.
void TResultMessageSprite::DoDraw() {
  if (isDead()) return;
  if (FShadowSprite != nullptr) FShadowSprite->DoDraw();
  TAnimatedSprite::DoDraw();
  TAsphyreFont* toon = Font(ToonFontIndex);
  TAsphyreFont* shadow = Font(ShadowFontIndex);
  if (toon == nullptr || shadow == nullptr) return;
  const float cx = PanelCentreX(*this);
  const float y = Y();
  TextLine(*toon, result_title, cx, y + 70.0f, kLabelColour);
  auto numberLine = [&](const TKMText& label, float top, const std::u16string& number) {
    TextLine(*toon, label, cx, top, kLabelColour);
    shadow->SetScale(TPoint2{0.72f, 0.72f});
    shadow->TextOut(TPoint2{cx + static_cast<float>(label.OffSet.x), top + 32.0f + static_cast<float>(label.OffSet.y)},
                    number, TColor2{kNumberColour, kNumberColour}, 1.0f, true);
  };
  if (FStage >= 3) numberLine(result_score, y + 110.0f, Decimal(RoundEven(ResultDisplayedScore)));
  if (FStage >= 5 && LevelData.Mission == mission_nestlings) {
    numberLine(result_nestlings_saved, y + 180.0f,
               Decimal(ResultSavedNestlings) + u"/" + Decimal(LevelData.NestlingsMaxCommon));
  }
  if (FStage >= 5 && LevelData.Mission == mission_boss_1) {
    TextLine(*toon, ResultWon ? result_boss_defeated : result_boss_not_defeated, cx, y + 180.0f, kLabelColour);
  }
  // The verdict, the award line and the egg all move down by the extra height of a task text of
  // several lines.
  const float resultY = y + static_cast<float>(FTaskTextOffsetY) + 280.0f;
  if (ResultWon) {
    if (FStage >= 8) TextLine(*toon, FTaskText, cx, y + 250.0f, kLabelColour);
    if (FStage == 9 || FStage == 10) {
      // The verdict fades in while it shrinks to its normal size: at 1.0 alpha is 0 and the scale
      // is 1 larger, at 0.5 alpha is 128. The clamp is needed because EasedWait can end below 0,
      // which would give more than 255.
      const int32_t a = std::clamp(RoundEven((1.0 - FTimeCounter) * 255.0), 0, 255);
      // A copy, because the enlarged scale must not stay in the stored text.
      TKMText zoomed = FTaskText_completed;
      zoomed.Scale = TPoint2{zoomed.Scale.x + static_cast<float>(FTimeCounter),
                             zoomed.Scale.y + static_cast<float>(FTimeCounter)};
      TextLine(*shadow, zoomed, cx, resultY, (static_cast<uint32_t>(a) << 24) | FTask_completed_color);
    } else if (FStage >= 11) {
      TextLine(*shadow, FTaskText_completed, cx, resultY, 0xFF000000u | FTask_completed_color);
      TextLine(*toon, result_award, cx, y + static_cast<float>(FTaskTextOffsetY) + 320.0f, kLabelColour);
    }
    if (FStage >= 11 && ResultEgg != nullptr) {
      // The egg is shown and posed from this draw, not from its own DoMove. In stage 11 it fades
      // in, shrinks from double size and shakes by up to 2 units around 960; afterwards it rests
      // at full alpha and scale 1.
      ResultEgg->SetVisible(true);
      const double t = FStage == 11 ? FTimeCounter : 0.0;
      ResultEgg->WriteAlpha(FStage == 11 ? std::clamp(RoundEven((1.0 - t) * 255.0), 0, 255) : 255);
      ResultEgg->WriteX(static_cast<float>(960.0 + 2.0 * std::sin(t * 100.0)));
      ResultEgg->SetScaleX(static_cast<float>(1.0 + t));
      ResultEgg->SetScaleY(static_cast<float>(1.0 + t));
      ResultEgg->WriteY(static_cast<float>(FTaskTextOffsetY + 600));
    }
  } else if (FStage >= 13) {
    TextLine(*shadow, FGameOverText, cx, y + 270.0f, kGameOverColour);
  }
}

// --- Nestlings and the egg -------------------------------------------------------------------------------

void TResultNestlingSprite::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  if (isDead()) return;
  FTimeCounter += FSpeed;
  const TPoint2 p = QuadBezierPoint(FStart, FCenter, FTarget, FTimeCounter);
  SetPos(p.x, p.y);
  if (FTimeCounter < 1.0f) return;
  CreateParticleFx("Result_message_nestlings_Fx_1.xml", &Archives.Particles_1, TPoint2{X() + 20.0f, Y() + 30.0f},
                   Z(), 0.02f, 15);
  Dead();
  --ResultFlyingNestlings;
  ++ResultSavedNestlings;
}

// Called both from stage 12 and from the skip, so a second call does nothing once the effect
// exists.
void TResultEggSprite::StartSparkle() {
  if (FMaskFx != nullptr) return;
  // X() and Y() are the egg's centre, while the effect is placed by the top left corner; half of
  // the scaled size is taken off.
  const TPoint2 corner{X() - static_cast<float>(PatternWidth()) * ScaleX() / 2.0f,
                       Y() - static_cast<float>(PatternHeight()) * ScaleY() / 2.0f};
  FMaskFx = ParticleManager.Launch("Result_message_Gold_egg_Fx_1.xml", corner);
  if (FMaskFx == nullptr) return;
  // With manual rendering the egg's DoDraw draws the effect itself, right after its own picture.
  FMaskFx->SetManualRender(true);
  FMaskFx->RemoveAllEmitters();
  FMaskFx->ParseEmittersRecord("Result_message_Gold_egg_Fx_1.xml", Archives.Particles_1);
}

void TResultEggSprite::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  if (isDead() || FMaskFx == nullptr) return;
  // Repeated each step, because DoDraw may still change the egg's position and scale after the
  // sparkle has begun.
  FMaskFx->MoveTo(TPoint2{X() - static_cast<float>(PatternWidth()) * ScaleX() / 2.0f,
                          Y() - static_cast<float>(PatternHeight()) * ScaleY() / 2.0f},
                  true);
  FMaskFx->Update(0.01f);
}

void TResultEggSprite::DoDraw() {
  if (isDead()) return;
  TAnimatedSprite::DoDraw();
  if (FMaskFx != nullptr && Engine() != nullptr) FMaskFx->Render(Engine()->ViewX(), Engine()->ViewY());
}

// --- Building and removing -------------------------------------------------------------------------------

void CreateResultNestling(TPoint2 Start, TPoint2 Target, int32_t Index) {
  if (SceneEngine == nullptr) return;
  auto* n = CreateSprite<TResultNestlingSprite>(SceneEngine);
  n->FSpeed = 0.02f;
  n->FStart = Start;
  n->FTarget = Target;
  // Bends the path to one side or the other by the nest's parity. From (400, 200) to (900, 400) an
  // even index puts the control point at x 100 + 225 = 325, an odd one at 300 + 675 = 975, both at
  // y 300.
  const double e = Index % 2 == 0 ? 0.25 : 0.75;
  n->FCenter = TPoint2{static_cast<float>(RoundEven(e * Start.x) + RoundEven(e * Target.x)),
                       static_cast<float>(RoundEven(Start.y / 2.0) + RoundEven(Target.y / 2.0))};
  n->SetAnim("Nestling_1_fly.image", 0, 16, 1.35f, true, pmPingPong);
  n->SetDoAnimate(true);
  n->SetPos(Start.x, Start.y, 8001);
  n->SetVisible(true);
  ++ResultFlyingNestlings;
}

void KillResultNestlings() {
  if (SceneEngine == nullptr) return;
  for (int32_t i = 0; i < SceneEngine->Count(); ++i) {
    auto* n = dynamic_cast<TResultNestlingSprite*>(SceneEngine->Items(i));
    // A nestling that has landed may still be in the engine's list; it has already lowered the
    // count and must not do so twice.
    if (n == nullptr || n->isDead()) continue;
    n->Dead();
    --ResultFlyingNestlings;
  }
}

// Builds the panel, veil, buttons and egg from the outcome and the level's task. The image is set
// before the position, since centring on (960, 540) needs its size. Depths run from the veil at
// 7999 through the panel at 8000 and the egg at 8001 to the buttons at 8002.
void CreateResultMessage() {
  if (SceneEngine == nullptr) return;
  auto* panel = CreateSprite<TResultMessageSprite>(SceneEngine);
  panel->WriteImageName("msg_panel_7.image");
  panel->WriteZ(8000);
  panel->SetPos(960.0f - static_cast<float>(panel->ImageWidth()) * panel->ScaleX() / 2.0f,
                540.0f - static_cast<float>(panel->ImageHeight()) * panel->ScaleY() / 2.0f);
  panel->SetVisible(true);
  panel->FStage = 1;
  panel->FTimeCounter = 0.0;

  auto* veil = CreateSprite<TAnimatedSprite>(SceneEngine);
  veil->WriteImageName("blackpixel.image");
  veil->SetPos(0.0f, 0.0f, 7999);
  veil->SetScaleX(1920.0f);
  veil->SetScaleY(1080.0f);
  veil->WriteAlpha(0);
  // Drawn by the panel's DoDraw, which keeps it directly under the panel picture.
  veil->SetManualRender(true);
  veil->SetVisible(true);
  panel->FShadowSprite = veil;

  const int32_t kind = LevelData.Task.Index;
  if (kind >= 1 && kind <= 12) {
    const TWrapedKMText& record = result_task_[static_cast<size_t>(kind)];
    std::u16string text = record.Text;
    FormatTaskText(text);
    panel->FTaskText = WrapShadow(record, text);
  }
  const int32_t lines = static_cast<int32_t>(panel->FTaskText.Text.size());
  // Three lines with a leading of 30 shift everything below by 60. The lower bound of 0 matters
  // when the task has no text, where the line count is 0.
  panel->FTaskTextOffsetY = std::max(lines - 1, 0) * panel->FTaskText.Leading;
  const TWrapedKMText& verdict = Player.TaskCompleted ? result_task_completed : result_task_uncompleted;
  panel->FTaskText_completed = WrapShadow(verdict, verdict.Text);
  panel->FTask_completed_color = Player.TaskCompleted ? kTaskDoneColour : kTaskFailedColour;
  panel->FGameOverText = WrapShadow(result_gameover, result_gameover.Text);

  const TResultButtons names = ResultButtonsFor(ResultWon, ReachedLevel(), Player.Level, Player.GameWasCompleted);
  const bool forward = names.First == button_Result_Continue;
  const TKMTextButton* captions[2] = {forward ? &result_button_1 : &result_button_3,
                                      forward ? &result_button_2 : &result_button_4};
  const TButtonName buttonNames[2] = {names.First, names.Second};
  TResultMessageButtonSprite* made[2] = {nullptr, nullptr};
  for (int32_t i = 0; i < 2; ++i) {
    auto* b = CreateSprite<TResultMessageButtonSprite>(SceneEngine);
    b->SetButtonName(buttonNames[i]);
    b->WriteButtonImage("Button_1");
    b->WriteZ(8002);
    b->WriteParameters(*captions[i]);
    b->Text_Font_index = ToonFontIndex;
    b->Text_Color = TColor2{0xFFFFFA42u, 0xFFFCE021u};
    b->Text_Color_lighted = TColor2{0xFFFFFFFFu, 0xFFFFFFFFu};
    b->Text_Color_grayscale = TColor2{0xFFBCBCBCu, 0xFF848484u};
    b->WriteButtonShadow(true);
    b->SetLightFadeSpeed(7.0f);
    const TPoint offset = captions[i]->ButtonOffSet;
    // Centred on the panel, 160 units above its bottom edge, plus the task text's shift and the
    // caption's own offset. With Y() 240, a scaled height of 600 and no shifts the button lands at
    // y 680.
    b->WritePosition(TPoint2{
        PanelCentreX(*panel) - static_cast<float>(b->ButtonWidth()) * b->ScaleX() / 2.0f + static_cast<float>(offset.x),
        panel->Y() + static_cast<float>(panel->FTaskTextOffsetY) +
            static_cast<float>(panel->ImageHeight()) * panel->ScaleY() - 160.0f + static_cast<float>(offset.y)});
    // Comes after the image and the position.
    b->UpdateCollisionParameters();
    b->WriteGVisible(false);
    made[i] = b;
  }
  panel->FButton1 = made[0];
  panel->FButton2 = made[1];
  ResultPanel = panel;

  auto* egg = CreateSprite<TResultEggSprite>(SceneEngine);
  egg->WriteImageName(Player.TaskCompleted ? "Result_Egg_Gold.image" : "Result_Egg_White.image");
  egg->WriteZ(8001);
  egg->WriteAlpha(0);
  // Stays hidden until DoDraw reaches stage 11 of a won level.
  egg->SetVisible(false);
  egg->WriteDrawMode(1);
  egg->SetPos(960.0f, static_cast<float>(panel->FTaskTextOffsetY + 600));
  ResultEgg = egg;
}

// Can be called with nothing open. The dependent sprites go first, while the panel still holds
// their pointers, and each pointer is cleared so that nothing reaches a removed sprite later.
void DestroyResultMessage() {
  if (ResultPanel != nullptr) {
    if (ResultPanel->FShadowSprite != nullptr) ResultPanel->FShadowSprite->Dead();
    if (ResultPanel->FButton1 != nullptr) ResultPanel->FButton1->Kill();
    if (ResultPanel->FButton2 != nullptr) ResultPanel->FButton2->Kill();
    ResultPanel->FShadowSprite = nullptr;
    ResultPanel->FButton1 = ResultPanel->FButton2 = nullptr;
    ResultPanel->Dead();
    ResultPanel = nullptr;
  }
  KillResultNestlings();
  if (ResultEgg != nullptr) {
    if (ResultEgg->FMaskFx != nullptr) ResultEgg->FMaskFx->Kill();
    ResultEgg->FMaskFx = nullptr;
    ResultEgg->Dead();
    ResultEgg = nullptr;
  }
}

void ResultMessageScene(TKM_Message Msg, bool Won) {
  switch (Msg) {
    case msg_Create:
      // One panel at a time: a second outcome never replaces the first one's panel.
      if (ResultPanel != nullptr) return;
      ResultWon = Won;
      if (LevelFlowHooks.CancelDrags) LevelFlowHooks.CancelDrags();
      StopDragLoopSounds();
      Log("Creating result message...");
      if (Won) RefreshTaskPanel(true);
      ResultFlyingNestlings = 0;
      ResultDisplayedScore = 0.0;
      // Spreads the score over the 50 steps of the count-up.
      ResultScoreStep = static_cast<double>(Player.LevelScore) / 50.0;
      ResultSavedNestlings = 0;
      ResultScoreSteps = 0;
      CreateResultMessage();
      PlayMusic(MainMenuMusicNone, false, false, false);
      FlowSound(msg_Start, Won ? sfx_win : sfx_gameover);
      break;
    case msg_Destroy:
      ResultWon = Won;
      Log("Destroying result message...");
      Log("");
      // A count-up or a task sound cut off by the scene change must not keep sounding.
      StopResultSounds();
      DestroyResultMessage();
      break;
    default:
      break;
  }
}

bool IsResultMessageVisible() { return ResultPanel != nullptr && ResultPanel->Visible(); }

// Handles hovering as well as clicks: without MouseClicked a visible button only lights up.
void ResultMessageButtonClick(TSprite* Sprite) {
  TResultMessageSprite* panel = ResultPanel;
  if (panel == nullptr) return;
  if (panel->Stage() < 14 && MouseClicked) {
    StopResultSounds();
    // The click that skips is used up here, so it can't also press a button in the same call.
    MouseClicked = false;
    ResultDisplayedScore = Player.LevelScore;
    // Marks the count-up as finished and shows the full score, as stage 3 would have done.
    ResultScoreSteps = kCountUpSteps;
    CountNestedNestlings();
    panel->SetStage(14);
    if (ResultEgg != nullptr) ResultEgg->StartSparkle();
  }
  auto* b = dynamic_cast<TResultMessageButtonSprite*>(Sprite);
  if (b == nullptr || b->isDead() || !b->GVisible()) return;
  // Hovering sets the light to 100 on each call, so the sound plays only when the light had faded
  // to the threshold before.
  if (b->LightLevel() <= ButtonOverSoundLevel) FlowSound(msg_Start, sfx_button_over);
  b->WriteLightLevel(100.0f);
  if (!MouseClicked) return;
  FlowSound(msg_Start, sfx_button_click);
  MouseClicked = false;
  switch (b->ButtonName()) {
    case button_Result_Restart:
      StartChangeScene(fl_Game_RestartLevel, 7.0);
      break;
    case button_Result_Continue:
      // A next level that cannot be played keeps the panel, with a word why (the map stays reachable).
      if (Player.Level + 1 < static_cast<int32_t>(LevelsList.size()) && !CanStartLevel(Player.Level + 1)) {
        ShowUnstartableLevelMessage(Player.Level + 1);
        break;
      }
      // Also reached when the next index is not in LevelsList: with 10 entries and level 9, 10 <
      // 10 fails and the start test is skipped.
      StartChangeScene(fl_Game_GoToNextLevel, 7.0);
      break;
    case button_Result_Exit:
      PlayMusic(Map, false, false, false);
      StartChangeScene(fl_Game_GotoMap, 7.0);
      break;
    default:
      break;
  }
}

void RegisterResultPanel() {
  SceneTable.IsResultPanelOpen = [] { return IsResultMessageVisible(); };
  SceneTable.ResultMessageButtonClick = [](TSprite* Sprite) { ResultMessageButtonClick(Sprite); };
  SceneTable.OpenWonResultPanel = [] { OpenWonResultPanel(); };
  // Passes on the stored outcome, read at the time of the call, so closing the panel through this
  // hook leaves ResultWon unchanged.
  SceneChangeHooks.ResultMessageScene = [](TKM_Message Msg) { ResultMessageScene(Msg, ResultWon); };
}

// Only forgets the pointers and zeroes the state; it doesn't remove the sprites, unlike
// DestroyResultMessage.
void ResetResultPanel() {
  ResultPanel = nullptr;
  ResultEgg = nullptr;
  ResultWon = false;
  ResultDisplayedScore = 0.0;
  ResultScoreStep = 0.0;
  ResultFlyingNestlings = 0;
  ResultSavedNestlings = 0;
  ResultScoreSteps = 0;
}

}  // namespace orvane
