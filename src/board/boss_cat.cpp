/*
 * Runs the boss fight: meals raise a target level, and a gauge creeps up to it move by move.
 * FeedBoss counts the meal in Player.BossHealth, sets the new target and puts the sprite into its
 * eating stage; DoMove then advances the effects, the gauge and, last, the stage machine in
 * RunStage. The last meal decides the win, StartWin hands it over once the gauge is full, and the
 * level is finished after the cat has slept a while. BossCatSprite is the one boss these functions
 * share, and creating a new one kills the one before.
 */
#include "board/boss_cat.h"

#include <algorithm>
#include <string>

#include "board/board_build.h"
#include "board/board_fx.h"
#include "board/board_grid.h"
#include "board/board_input.h"
#include "board/destruction.h"
#include "board/level_flow.h"
#include "board/level_outcome.h"
#include "board/level_panels.h"
#include "board/nestlings.h"
#include "board/path_search.h"
#include "engine/numbers.h"
#include "engine/particles/particle_manager.h"
#include "engine/particles/particle_system.h"
#include "engine/sprites/sprite_engine.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/level_data.h"
#include "shell/log.h"
#include "shell/main_form.h"
#include "shell/profiles.h"
#include "shell/sound_service.h"

namespace orvane {

TBossCatSprite* BossCatSprite = nullptr;

namespace {

constexpr int32_t kHamburgerKind = 5;
constexpr int32_t kIdleFrames = 9;
constexpr int32_t kAsleepFrames = 16;
constexpr const char* kIdle = "Boss_1_idle_animation.image";
constexpr const char* kEat = "Boss_1_eat_animation.image";
constexpr const char* kFallAsleep = "Boss_1_fallasleep_animation.image";
constexpr const char* kSleep = "Boss_1_sleep_animation.image";
constexpr const char* kEatFx1 = "Boss_1_Eat_Fx_1.xml";
constexpr const char* kEatFx2 = "Boss_1_Eat_Fx_2.xml";
constexpr TPoint2 kEatFx1Offset{75.0f, 80.0f};
constexpr TPoint2 kEatFx2Offset{90.0f, 100.0f};

// Both tests are needed: a boss mission can name another kind, and CreateLevelBoss makes no boss
// for that.
bool BossLevel() { return LevelData.Mission == mission_boss_1 && LevelData.Boss.Kind == 1; }

// Manual render leaves the drawing to DoDraw, which puts the effect between the burger and the
// gauge. The result can be null, so users of the pointer check it first.
TXParticleSystem* LaunchEatFx(const char* name, TPoint2 at) {
  TXParticleSystem* fx = ParticleManager.Launch(name, at);
  if (fx == nullptr) return nullptr;
  fx->SetManualRender(true);
  (void)fx->ParseEmittersRecord(name, Archives.Particles_1);
  return fx;
}

// The pointer comes by reference because the calls here can clear it. After a stop the effect is
// kept until its last particle is gone, so it thins out instead of vanishing.
void AdvanceEatFx(TXParticleSystem*& fx, TPoint2 at, bool follow, bool stopped) {
  ForgetEndedFx(fx);
  if (fx == nullptr) return;
  if (follow) fx->MoveTo(at, false);
  fx->Update(0.025f);
  if (stopped && fx->ParticlesAlive() <= 0) KillFx(fx);
}

}  // namespace

// Never below 1, so DoMove and FeedBoss can divide by it.
int32_t BossMealsNeeded() { return std::max(LevelData.Boss.Health, 1); }

// Covers the effects only; the burger and the gauge are separate scene sprites that KillBossCat
// marks dead.
TBossCatSprite::~TBossCatSprite() {
  KillFx(FFx1);
  KillFx(FFx2);
}

// A meal can arrive while the last one is still being eaten, so running effects are killed before
// new ones replace them. UpdateEatFx comes right after each launch to move the effect from the
// sprite's corner to its offset before any time is run on it.
void TBossCatSprite::StartEatFx() {
  KillFx(FFx1);
  FFx1 = LaunchEatFx(kEatFx1, TPoint2{X(), Y()});
  UpdateEatFx();
  // Runs the effect ahead by up to 35 * 0.025 = 0.875, so that it is already developed when first
  // drawn. It may end on the way, hence the check on each pass.
  for (int32_t i = 0; i < 35 && FxAlive(FFx1); ++i) FFx1->Update(0.025f);
  KillFx(FFx2);
  FFx2 = LaunchEatFx(kEatFx2, TPoint2{X(), Y()});
  UpdateEatFx();
  for (int32_t i = 0; i < 35 && FxAlive(FFx2); ++i) FFx2->Update(0.025f);
}

void TBossCatSprite::UpdateEatFx() {
  const bool follow = FKind == 1;
  AdvanceEatFx(FFx1, TPoint2{X() + kEatFx1Offset.x, Y() + kEatFx1Offset.y}, follow, FFxStoped);
  AdvanceEatFx(FFx2, TPoint2{X() + kEatFx2Offset.x, Y() + kEatFx2Offset.y}, follow, FFxStoped);
}

void TBossCatSprite::StopEatFx() {
  FFxStoped = true;
  if (FxAlive(FFx1)) FFx1->Stop(false);
  if (FxAlive(FFx2)) FFx2->Stop(false);
}

void TBossCatSprite::UpdateIndicator(bool show, float p) {
  if (!show || IndicatorFillSprite == nullptr) return;
  // Fades in over the first calls: from 0 in steps of 10, the 26th call reaches 255.
  if (IndicatorFillSprite->Alpha() < 255) IndicatorFillSprite->WriteAlpha(std::min(IndicatorFillSprite->Alpha() + 10, 255));
  const int32_t h = IndicatorFillSprite->PatternHeight();
  // Y is the bottom edge of the gauge and the negative height below makes the fill grow upwards
  // from it. With a picture 100 high and p = 0.5 the height is -49.
  IndicatorFillSprite->WriteY(static_cast<float>(h) + FStartPos.y);
  // A height of 0 would mean "the whole picture" and draw the fill downwards for a frame.
  const int32_t height = std::min(RoundEven(-static_cast<double>(h) * p * 0.98), -1);
  IndicatorFillSprite->SetRenderSize(TPoint{0, height});
  IndicatorFillSprite->SetVisible(true);
  if (IndicatorPanelSprite != nullptr) IndicatorPanelSprite->SetVisible(true);
}

// The gauge is full after the last meal: input, clock, popup and drags are handed over as for any win.
// The level was decided as won by that meal, so a loss in between cannot have come first.
void TBossCatSprite::StartWin() {
  // Runs once, and only for a level already decided as won; otherwise input would be blocked with
  // no win to follow.
  if (FWinStarted || LevelOutcome != lo_Won) return;
  FWinStarted = true;
  ClosePopupForWin();
  MouseDown = false;
  SecondsTimerEnabled = false;
  InputBlocked = true;
  if (LevelFlowHooks.CancelDrags) LevelFlowHooks.CancelDrags();
  CancelBirdDrag();
  if (BoardInputHooks.CancelBonusDrag != nullptr) BoardInputHooks.CancelBonusDrag();
  if (BoardInputHooks.ResetBonusDrag != nullptr) BoardInputHooks.ResetBonusDrag();
  CancelKeyDrag();
  ResetKeyDrag();
  StopDragLoopSounds();
  FAnimStage = 3;
}

// One step per move. FeedBoss enters at stage 1, which leads through 2 back to idle; StartWin
// enters at stage 3, which leads through 4 and 5 to the end of the level.
void TBossCatSprite::RunStage() {
  switch (FAnimStage) {
    case 1:
      WriteImageName(kEat);
      SetAnimSpeed(1.2f);
      // Counts down by 0.1 a move, so eating lasts about 40 moves.
      FTimeCounter = 4.0f;
      StartEatFx();
      if (FEatedObject != nullptr) FEatedObject->SetVisible(true);
      FAnimStage = 2;
      break;
    case 2:
      if (FEatedObject != nullptr) {
        // The burger has an animation speed of 0 and copies the boss's frame, which keeps the two
        // pictures in step. Its alpha follows the counter: 4.0 gives 240, 2.0 gives 120.
        FEatedObject->SetAnimPos(AnimPos());
        FEatedObject->WritePatternIndex(PatternIndex());
        FEatedObject->WriteAlpha(std::max(RoundEven(FTimeCounter * 60.0f), 0));
      }
      if (FTimeCounter > 0.0f) {
        FTimeCounter -= 0.1f;
        break;
      }
      StopEatFx();
      WriteImageName(kIdle);
      SetAnimSpeed(0.1f);
      FTimeCounter = 0.0f;
      if (FEatedObject != nullptr) FEatedObject->SetVisible(false);
      FAnimStage = 0;
      break;
    case 3:
      PieceSound(msg_Start, sfx_boss_fallasleep);
      // Repeats the clean-up of stage 2, so that falling asleep does not depend on eating having
      // run to its end.
      StopEatFx();
      SetAnim(kFallAsleep, 0, kAsleepFrames, 0.25f, false, pmForward);
      SetAnimPos(0.0f);
      WritePatternIndex(0);
      SetDoAnimate(true);
      if (FEatedObject != nullptr) FEatedObject->SetVisible(false);
      if (IndicatorPanelSprite != nullptr) IndicatorPanelSprite->SetVisible(false);
      if (IndicatorFillSprite != nullptr) IndicatorFillSprite->SetVisible(false);
      FAnimStage = 4;
      break;
    case 4:
      // The animation does not loop, so reaching its last frame, 15, means the cat is asleep.
      if (AnimPos() >= static_cast<float>(kAsleepFrames - 1)) {
        SetAnim(kSleep, 0, kIdleFrames, 0.1f, true, pmPingPong);
        SetAnimPos(0.0f);
        WritePatternIndex(0);
        SetDoAnimate(true);
        // About 200 moves of sleep before the level is finished.
        FTimeCounter = 20.0f;
        FAnimStage = 5;
      }
      break;
    case 5:
      if (FTimeCounter > 0.0f) {
        FTimeCounter -= 0.1f;
        break;
      }
      FinishLevelWin();
      // Back to idle, or the win would be finished again on the next move.
      FAnimStage = 0;
      break;
    default:
      break;
  }
}

void TBossCatSprite::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  if (isDead()) return;
  UpdateEatFx();
  if (FRealProgress < FProgress) {
    // A meal is worth 1 / needed, so the gauge takes about 100 moves per meal whatever the boss's
    // health. Meals fed faster than that only move the target further ahead.
    FRealProgress += 0.01f / static_cast<float>(BossMealsNeeded());
    if (FRealProgress >= FProgress) {
      FRealProgress = FProgress;
      // StartWin sets stage 3 before RunStage runs below, so the gauge is shown once more and then
      // hidden in the same move. With both progress values equal, nothing shows it again.
      if (Player.BossHealth >= BossMealsNeeded()) StartWin();
    }
    UpdateIndicator(true, FRealProgress);
  }
  RunStage();
}

void TBossCatSprite::DoDraw() {
  if (isDead()) return;
  TAnimatedSprite::DoDraw();
  // The parts are manual-render sprites, drawn here in a fixed order: burger, effects, fill, and
  // the frame on top of the fill.
  if (FEatedObject != nullptr && FEatedObject->Visible()) FEatedObject->DoDraw();
  RenderFx(FFx1);
  RenderFx(FFx2);
  if (IndicatorFillSprite != nullptr && IndicatorFillSprite->Visible()) IndicatorFillSprite->DoDraw();
  if (IndicatorPanelSprite != nullptr && IndicatorPanelSprite->Visible()) IndicatorPanelSprite->DoDraw();
}

TBossCatSprite* CreateBossCat(int32_t x, int32_t y, int32_t kind) {
  const TLevelSprite* cell = LevelSpriteAt(x, y);
  if (SceneEngine == nullptr || cell == nullptr) return nullptr;
  // Comes after the checks, so a failed call leaves a standing boss alone.
  KillBossCat();
  auto* boss = CreateSprite<TBossCatSprite>(SceneEngine);
  BossCatSprite = boss;
  boss->FAnimStage = 0;
  boss->FTimeCounter = 0.0f;
  boss->FFxStoped = false;
  boss->FKind = kind;
  boss->SetAnim(kIdle, 0, kIdleFrames, 0.1f, true, pmPingPong);
  boss->SetAnimPos(0.0f);
  boss->SetDoAnimate(true);
  boss->pX = x;
  boss->pY = y;
  boss->SetPos(cell->X(), cell->Y() - 72.0f);
  boss->WriteZ(cell->Z() + 3);  // SetPos with a Z would not re-sort the draw list
  // UpdateIndicator measures the gauge's bottom edge from this point.
  boss->FStartPos = TPoint2{boss->X(), boss->Y()};
  boss->SetVisible(true);
  boss->SetMoved(true);

  auto* burger = CreateSprite<TAnimatedSprite>(SceneEngine);
  burger->SetAnim("Boss_1_hamburger_animation.image", 0, kIdleFrames, 0.0f, true, pmForward);
  burger->SetAnimPos(0.0f);
  burger->SetVisible(false);
  burger->SetManualRender(true);
  burger->SetPos(boss->X() + 64.0f, boss->Y() + 70.0f);
  boss->FEatedObject = burger;

  auto* frame = CreateSprite<TAnimatedSprite>(SceneEngine);
  frame->WriteImageName("Boss_1_indicator_panel.image");
  frame->SetVisible(false);
  frame->SetManualRender(true);
  frame->SetPos(boss->X() + 132.0f, boss->Y() + 10.0f);
  boss->IndicatorPanelSprite = frame;

  auto* fill = CreateSprite<TTextureOffsetSprite>(SceneEngine);
  fill->WriteImageName("Boss_1_indicator_fill.image");
  fill->SetVisible(false);
  fill->SetManualRender(true);
  // Starts one pixel high and fully transparent; UpdateIndicator grows and fades it in from the
  // first meal on.
  fill->SetRenderSize(TPoint{0, -1});
  fill->SetDoTextureMove(false);
  fill->WriteAlpha(0);
  fill->SetPos(frame->X() - 17.0f, frame->Y() - 7.0f);
  boss->IndicatorFillSprite = fill;

  boss->FRealProgress = 0.0f;
  boss->FProgress = 0.0f;
  return boss;
}

void CreateLevelBoss() {
  if (LevelData.Mission != mission_boss_1) return;
  // Only the first boss has pictures and a way to be won.
  if (LevelData.Boss.Kind != 1) {
    Log("Boss of kind " + std::to_string(LevelData.Boss.Kind) + " cannot be played, no boss");
    return;
  }
  const TCoord2 p = LevelData.Boss.Pos;
  // The boss stands on its cell and the one to the right, both real cells of the play area.
  if (p.x < 1 || p.x > 15 || p.y < 1 || p.y > 16 || LevelSpriteAt(p.x, p.y) == nullptr ||
      LevelSpriteAt(p.x + 1, p.y) == nullptr) {
    Log("Boss at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") has no two cells to stand on, no boss");
    return;
  }
  if (LevelData.Boss.Health < 1) {
    // Only logged; BossMealsNeeded does the correction.
    Log("Boss health " + std::to_string(LevelData.Boss.Health) + " is below 1, read as 1");
  }
  CreateBossCat(p.x, p.y, LevelData.Boss.Kind);
}

bool IsBossCell(int32_t x, int32_t y) {
  if (BossCatSprite == nullptr || !BossLevel() || BossCatSprite->FKind != 1) return false;
  const TCoord2 p{BossCatSprite->pX, BossCatSprite->pY};
  // With the boss at x = 5, cells 5 and 6 match.
  return y == p.y && (x == p.x || x - 1 == p.x);
}

bool IsDraggingBossFood() { return BossLevel() && PieceDraggedBonusKind() == kHamburgerKind; }

bool FeedBoss(int32_t x, int32_t y) {
  if (!BossLevel() || !IsBossCell(x, y) || BossCatSprite == nullptr) return false;
  TBossCatSprite* boss = BossCatSprite;
  PieceSound(msg_Start, sfx_boss_eat);
  AddLevelScore(ScoreBossFed);
  const int32_t needed = BossMealsNeeded();
  // A boss already full eats what still arrives, but neither its gauge nor its sleep changes.
  if (Player.BossHealth >= needed) return true;
  // Restarts eating even if the last burger is not finished.
  boss->FAnimStage = 1;
  Player.BossHealth += 1;
  // With 4 meals needed, the second sets the target to 0.5; DoMove closes the gap.
  boss->FProgress = std::min(1.0f, static_cast<float>(Player.BossHealth) / static_cast<float>(needed));
  if (Player.BossHealth >= needed) (void)DecideLevelWon();
  boss->UpdateIndicator(true, 0.1f);
  return true;
}

void KillBossCat() {
  TBossCatSprite* boss = BossCatSprite;
  if (boss == nullptr) return;
  // The parts are sprites of the engine in their own right and would stay in the scene if only the
  // boss died. Their pointers are cleared so that the dying boss cannot reach them.
  if (boss->IndicatorFillSprite != nullptr) boss->IndicatorFillSprite->Dead();
  if (boss->IndicatorPanelSprite != nullptr) boss->IndicatorPanelSprite->Dead();
  if (boss->FEatedObject != nullptr) boss->FEatedObject->Dead();
  boss->IndicatorFillSprite = nullptr;
  boss->IndicatorPanelSprite = nullptr;
  boss->FEatedObject = nullptr;
  KillFx(boss->FFx1);
  KillFx(boss->FFx2);
  boss->Dead();
  BossCatSprite = nullptr;
}

void RegisterBossCat() {
  LevelFlowHooks.CreateLevelBoss = [] { CreateLevelBoss(); };
  // A cell of the boss is also a cell to aim at, so both queries share one function.
  BoardPieceQueries.IsBossCell = IsBossCell;
  BoardPieceQueries.IsBossTarget = IsBossCell;
  AddBoardTeardown("boss", [] { KillBossCat(); });
}

void ResetBossCat() { BossCatSprite = nullptr; }

}  // namespace orvane
