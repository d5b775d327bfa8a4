/*
 * Gives each board cell one cat sprite, hidden while no cat stands there, and one shadow sprite;
 * together they show a standing cat or one dropping in. SpawnCats picks level entries and cells,
 * PrepareCat reserves the cell, and StartDropAnimation schedules the fall. From then on DoMove
 * drives StepDrop through the shadow's FAnimStage until Land clears the cell and the finishing
 * stage resolves matches. FNewShadow is the shared sign of a cat that is still arriving:
 * placement, counting and matching all read it. RegisterCats must run before the turn and board
 * code can reach any of this through its hooks.
 */
#include "board/cats.h"

#include <algorithm>
#include <cmath>

#include "board/bird_sprites.h"
#include "board/board_build.h"
#include "board/board_fx.h"
#include "board/board_grid.h"
#include "board/board_hooks.h"
#include "board/board_input.h"
#include "board/cat_actions.h"
#include "board/cat_catching.h"
#include "board/destruction.h"
#include "board/level_flow.h"
#include "board/location.h"
#include "board/path_search.h"
#include "board/turn_end.h"
#include "board/walls_gates.h"
#include "engine/angle_tables.h"
#include "engine/numbers.h"
#include "engine/particles/particle_manager.h"
#include "engine/particles/particle_system.h"
#include "engine/random.h"
#include "engine/sprites/sprite_engine.h"
#include "shell/log.h"
#include "shell/options.h"
#include "shell/sound_service.h"

namespace orvane {

// Any of these hooks may stay unset. Missing counters read as 0 and a missing PlayMusic falls back
// to the global function of that name.
TCatPieceHooks CatPieceHooks;

namespace {

constexpr int32_t kCatFrames = 16;
constexpr float kShadowAlpha = 0.65f;
constexpr float kShadowGrowth = 0.035f;
constexpr float kShadowOffsetY = 25.0f;
// Far above the cell-based Z values, so a falling cat is drawn over the board until Land gives it
// the Z of its row.
constexpr int32_t kFallZ = 2000;

// Only one cat's music runs at a time: a later landing takes over the track to return to (otherwise two
// overlapping timers would leave the wrong track playing for good).
TCatSprite* MusicOwner = nullptr;
// Entries of the level refused once, so each is logged once.
std::vector<uint8_t> LoggedEntries;

// Alpha is stored as a byte: 0.65 * 255 = 165.75, which becomes 166.
int32_t ShadowAlphaOf(float share) { return std::clamp(RoundEven(static_cast<double>(share) * 255.0), 0, 255); }

// In these locations a standing cat is placed anew from its cell on each step; elsewhere it keeps
// the position it landed on.
bool MovingCellsLocation() {
  const TLocationMapKind kind = LocationOptions.FKind;
  return kind == lockind_Water_1 || kind == lockind_Train || kind == lockind_River_1;
}

const TLevelSprite* VisibleCell(int32_t x, int32_t y) {
  const TLevelSprite* cell = LevelSpriteAt(x, y);
  return cell != nullptr && cell->Visible() ? cell : nullptr;
}

bool NestlingAt(int32_t x, int32_t y) { return TurnEndHooks.IsNestlingAt != nullptr && TurnEndHooks.IsNestlingAt(x, y); }

// Runs the effect ahead before its first draw, so it appears already developed: 25 updates of
// 0.025 advance it by 0.625. Manual rendering leaves the drawing to RenderFx, which fixes its
// order relative to the cat. Returns nullptr when the launch fails.
TXParticleSystem* LaunchManual(std::string_view name, TPoint2 pos, int32_t updates, float step) {
  TXParticleSystem* fx = ParticleManager.Launch(name, pos);
  if (fx == nullptr) return nullptr;
  fx->SetManualRender(true);
  for (int32_t i = 0; i < updates; ++i) fx->Update(step);
  return fx;
}

// An entry that would reach past the tables is left out, with one line in the log.
bool EntryUsable(const TLevelData_Cat& entry, size_t index) {
  if (entry.Kind >= 1 && entry.Kind <= 5) return true;
  if (LoggedEntries.size() <= index) LoggedEntries.resize(index + 1, 0);
  if (LoggedEntries[index] == 0) {
    LoggedEntries[index] = 1;
    Log("Cat entry " + std::to_string(index + 1) + " has kind " + std::to_string(entry.Kind) + ", not 1..5: ignored");
  }
  return false;
}

// Reserves the cell without starting the fall. The cat stays hidden and its shadow grows from
// nothing in the waiting stage until StartDropAnimation is called. The entry's kind 1..5 becomes
// 21..25, so EntryUsable has to be checked first.
void PrepareCat(TCatSprite& cat, const TLevelData_Cat& entry) {
  cat.SetVisible(false);
  cat.FKind = entry.Kind + 20;
  cat.FJumpTimerCount = 0;
  TNewShadowCatSprite* shadow = cat.FNewShadowSprite;
  if (shadow != nullptr) {
    shadow->WriteAlpha(ShadowAlphaOf(kShadowAlpha));
    shadow->SetScaleX(0.0f);
    shadow->SetScaleY(0.0f);
    // A sprite scaled to 0 sits at its own top-left corner, so half the picture size is added to
    // start the growth at the shadow's centre. StepDrop shrinks this offset as the scale rises.
    shadow->WriteX(cat.X() + static_cast<float>(shadow->PatternWidth()) * 0.5f);
    shadow->WriteY(cat.Y() + kShadowOffsetY + static_cast<float>(shadow->PatternHeight()) * 0.5f);
    shadow->SetVisible(true);
    shadow->FAnimStage = CatDropWaiting;
  }
  cat.FNewShadow = true;
  cat.FMusic_event = entry.Music_event;
  cat.FEvent_name = entry.Event_name;
  cat.FEvent_value = entry.Event_value;
  // A bonus outside 1..5 is turned into no event here, so later readers of the carried event need
  // no range check of their own.
  if (cat.FEvent_name == "event_drop_bonus" && (cat.FEvent_value < 1 || cat.FEvent_value > 5)) {
    cat.FEvent_name = "event_nil";
    cat.FEvent_value = 0;
  }
}

int32_t BonusCount(int32_t code) {
  return CatPieceHooks.CountBonusesOfCode != nullptr ? CatPieceHooks.CountBonusesOfCode(code) : 0;
}

// Whether an entry's condition holds, and how many wishes a random entry adds.
bool ConditionHolds(const TLevelData_Cat& e, int32_t a, int32_t b, int32_t c, int32_t running, int32_t& wishes) {
  const std::string& name = e.Cond_name;
  const int32_t v = e.Cond_value;
  wishes = 1;
  // Here a is the number of cats and running the number already granted in this call. The limit is
  // tested once per entry, not per wish: with a value of 3, one cat and nothing running, 3 > 1
  // holds and a Count of 4 asks for all four.
  if (name == "cond_less_then") {
    wishes = e.Count;
    return v > a + running;
  }
  if (name == "cond_nestlings_less_then_keys") {
    wishes = e.Count;
    return b + running < c && v > b + running;
  }
  if (name == "cond_wall_and_bombs_less_then") return CountWalls(3) > 0 && BonusCount(41) <= 0;
  if (name == "cond_bombs_less_then") return BonusCount(41) <= v;
  if (name == "cond_fireworks_less_then") return BonusCount(42) <= v;
  if (name == "cond_chainlightnings_less_then") return BonusCount(43) <= v;
  if (name == "cond_paints_less_then") return BonusCount(44) <= v;
  if (name == "cond_hamburgers_less_then") return BonusCount(45) <= v;
  // Any other condition grants nothing. That includes cond_start_level, so a start entry without a
  // full position is never placed by the later pass.
  wishes = 0;
  return false;
}

void SwitchMusic(int32_t index, bool fromStart) {
  if (CatPieceHooks.PlayMusic != nullptr) {
    CatPieceHooks.PlayMusic(index, fromStart, false, false);
  } else {
    PlayMusic(index, fromStart, false, false);
  }
}

bool CellTargeted(TCoord2 cell, const TTargetFreeField& field) { return FieldByteAt(cell, field) == 0; }

}  // namespace

// --- Tables ----------------------------------------------------------------------------------------------

TPoint2 CatPictureOffset(int32_t kind) { return kind == 21 ? TPoint2{0.0f, 0.0f} : TPoint2{0.0f, 5.0f}; }

float CatIdleSpeed(int32_t kind) { return kind == 25 ? 0.35f : 0.2f; }

std::string CatImage(int32_t kind, const char* what) {
  return "Cat_" + std::to_string(kind - 20) + "_" + what + "_animation.image";
}

// --- The cat sprite --------------------------------------------------------------------------------------

TCatSprite::~TCatSprite() { KillEffects(); }

void TCatSprite::KillEffects() {
  KillFx(FFx);
  KillFx(FDropFx);
}

void TCatSprite::KillStandingFx() { KillFx(FFx); }

// Turns the cell's centre into the sprite's top-left corner. For a centre of (300, 300), kind 22
// with its offset of 5 lands on (235, 212), and kind 21 on (235, 207). Without a cell the old
// position stays.
void TCatSprite::UpdatePosition(const TLevelSprite* cell, TPoint2 offset) {
  if (cell == nullptr) return;
  WriteX(cell->Center().x + offset.x - 65.0f);
  WriteY(cell->Center().y + offset.y - 93.0f);
}

void TCatSprite::StartFx() {
  KillFx(FFx);
  if (FKind != 23) return;
  FFx = LaunchManual("cat_3_fx.xml", TPoint2{X() + 73.0f, Y() + 90.0f}, 25, 0.025f);
}

void TCatSprite::SetDropStage(int32_t stage) {
  if (FNewShadowSprite != nullptr) FNewShadowSprite->FAnimStage = stage;
}

// The delay is counted down in StepDrop's scheduled stage. The stage lives in the shadow, so a cat
// without a shadow sprite never falls.
void TCatSprite::StartDropAnimation(float iDelay) {
  FDelay = iDelay;
  SetDropStage(CatDropScheduled);
  if (TNewShadowCatSprite* shadow = FNewShadowSprite) {
    // A cat may be scheduled while its shadow is still growing, or straight after PrepareCat at
    // scale 0, so the shadow jumps to full size and its final place.
    shadow->SetScaleX(1.0f);
    shadow->SetScaleY(1.0f);
    shadow->WriteX(X());
    shadow->WriteY(Y() + kShadowOffsetY);
    shadow->SetVisible(true);
  }
}

void TCatSprite::StepMusicTimer() {
  if (FMusic_timer <= 0.0) return;
  FMusic_timer -= CatMusicTimerStep;
  // At 0 or below: a Time that is a multiple of 33 ends exactly on 0.
  if (FMusic_timer > 0.0) return;
  FMusic_timer = 0.0;
  // Ownership is given up before the switch, so a cat landing later saves the track that is then
  // playing and not this cat's finished one.
  if (MusicOwner == this) MusicOwner = nullptr;
  SwitchMusic(FSavedMusicIndex, false);
}

// Setting FAnimStatus to 10 from outside requests a shake; 11 means it is running. The sine phase
// runs from 7.63 down to about pi, where the offset is almost zero, so the final snap to
// FStartPos.y is not visible. FTimeCounter is shared with the landing bounce.
void TCatSprite::StepShake() {
  if (FAnimStatus == 10) {
    FTimeCounter = 7.63;
    FSpeed = 10.0f;
    FAnimStatus = 11;
  }
  if (FAnimStatus != 11) return;
  if (FTimeCounter > 3.14) {
    FSpeed = FSpeed > 1.0f ? FSpeed - 1.75f : 1.0f;
    FTimeCounter -= static_cast<double>(FSpeed) * 0.1;
    WriteY(static_cast<float>(std::sin(FTimeCounter) * 34.0 + FStartPos.y));
  } else {
    WriteY(FStartPos.y);
    FAnimStatus = 0;
  }
}

// Runs once, from the last falling step. It starts the carried music, empties the cell, returns
// the cat to its idle picture and board depth, and hands over to the bounce. The cat still counts
// as new until the finishing stage.
void TCatSprite::Land() {
  // The music switch this cat carries.
  const TCatMusicEvent_data& music = FMusic_event;
  if (music.Name == "music_event_drop" && music.Index > 0) {
    if (music.Index <= 6) {
      const int32_t track = Game_[static_cast<size_t>(music.Index)];
      // If the wanted track already plays, nothing changes, and a timer another cat has running
      // still ends when it would have.
      if (track != CurrentMusic) {
        int32_t saved = CurrentMusic;
        // The new cat inherits the track to return to. If A interrupted track 2 with track 5 and B
        // now brings track 6, B saves 2, not 5, and A's timer is zeroed so that it cannot switch
        // back early.
        if (MusicOwner != nullptr && MusicOwner->FMusic_timer > 0.0) {
          saved = MusicOwner->FSavedMusicIndex;
          MusicOwner->FMusic_timer = 0.0;
        }
        FMusic_timer = music.Time;
        FSavedMusicIndex = saved;
        MusicOwner = this;
        SwitchMusic(track, true);
      }
    } else {
      Log("Cat music event index " + std::to_string(music.Index) + " is not a track 1..6: ignored");
    }
  }
  DestroyCellContent(TCoord2{pX, pY});
  const TLevelSprite* cell = LevelSpriteAt(pX, pY);
  WriteZ((cell != nullptr ? cell->Z() : CellZStep * pY) + 2);
  WriteY(FStartPos.y);
  // The bounce counts down from 0, and a shake may have left another value here.
  FTimeCounter = 0.0;
  SetDropStage(CatDropBouncing);
  SetAnim(CatImage(FKind, "idle"), 0, kCatFrames, CatIdleSpeed(FKind), true, FKind == 25 ? pmForward : pmPingPong);
  SetDoAnimate(true);
  StartFx();
  KillFx(FDropFx);
  FDropFx = LaunchManual("Cats_Drop_Smoke_Fx.xml",
                         TPoint2{X() + static_cast<float>(PatternWidth()) * ScaleX() / 2.0f,
                                 Y() + static_cast<float>(PatternHeight()) * ScaleY() / 2.0f + 55.0f},
                         25, 0.025f);
  // Ends the smoke's emission but leaves its live particles; DoMove removes the effect once none
  // remain.
  if (FDropFx != nullptr) FDropFx->Stop(false);
}

// One step of the drop: waiting, scheduled, falling, bouncing, finishing, then none. Only the
// scheduled stage is entered from outside, through StartDropAnimation; a waiting cat stays waiting
// until then.
void TCatSprite::StepDrop() {
  TNewShadowCatSprite* shadow = FNewShadowSprite;
  if (shadow == nullptr) return;
  const TLevelSprite* cell = LevelSpriteAt(pX, pY);
  switch (shadow->FAnimStage) {
    case CatDropNone:
      if (MovingCellsLocation()) UpdatePosition(cell, CatPictureOffset(FKind));
      break;
    case CatDropWaiting: {
      const float scale = std::min(shadow->ScaleX() + kShadowGrowth, 1.0f);
      shadow->SetScaleX(scale);
      shadow->SetScaleY(scale);
      UpdatePosition(cell, CatPictureOffset(FKind));
      shadow->WriteX(X() + static_cast<float>(shadow->PatternWidth()) * (1.0f - scale) / 2.0f);
      shadow->WriteY(Y() + kShadowOffsetY + static_cast<float>(shadow->PatternHeight()) * (1.0f - scale) / 2.0f);
      break;
    }
    case CatDropScheduled:
      if (FDelay > 0.0f) {
        FDelay -= CatDropDelayDecrease;
        break;
      }
      // The start height must be written before FDropStart is read from the sprite. A resting y of
      // 400 gives 0.7 * 400 - 1250 = -970, well above the screen.
      WriteZ(kFallZ);
      WriteY(0.7f * FStartPos.y - 1250.0f);
      SetVisible(true);
      SetAnim(CatImage(FKind, "drop"), 0, 1, 0.0f, true, pmPingPong);
      shadow->FAnimStage = CatDropFalling;
      FDropCounter = 0.0f;
      FDropStart = TPoint2{X(), Y()};
      FDropTarget = FStartPos;
      // The control point is the midpoint of start and target, so the curve is a straight line
      // covered at constant speed. At 0.025 a step the fall takes about 40 steps.
      FDropMiddle = TPoint2{(FDropStart.x + FDropTarget.x) / 2.0f, (FDropStart.y + FDropTarget.y) / 2.0f};
      FDropSoundIsPlaying = false;
      break;
    case CatDropFalling: {
      if (FDropCounter >= 1.0f) break;
      // The sound starts at 70 percent of the fall so that it meets the landing; the flag keeps
      // the following steps from starting it again.
      if (FDropCounter >= 0.7f && !FDropSoundIsPlaying) {
        FDropSoundIsPlaying = true;
        SoundFxCommand(msg_Start, sfx_cat_drop, false, GameOptions.SoundFxVolume, 1.0f);
      }
      FDropCounter = std::min(FDropCounter + 0.025f, 1.0f);
      const TPoint2 p = QuadBezierPoint(FDropStart, FDropMiddle, FDropTarget, FDropCounter);
      WriteX(p.x);
      WriteY(p.y);
      if (FDropCounter >= 1.0f) Land();
      // The shadow darkens as the cat comes close.
      const double d = static_cast<double>(FStartPos.y) - static_cast<double>(Y());
      // Land puts the cat exactly on FStartPos.y, so on the last falling step d is 0. The test
      // avoids the division and leaves the shadow at 0.65.
      const double k = d != 0.0 ? 0.14 / d * (1.0 - static_cast<double>(shadow->Alpha())) : 0.0;
      shadow->WriteAlpha(std::clamp(RoundEven((0.65 - k) * 255.0), 0, 255));
      break;
    }
    case CatDropBouncing:
      // One hop of up to 15 pixels: the phase goes 0, -15, -30 and on to -135, about half of a
      // 256-step turn, where the sine is negative and lifts the cat. The step after that puts it
      // back on its resting height.
      if (FTimeCounter > -128.0) {
        FTimeCounter -= 15.0;
        WriteY(static_cast<float>(SinStep256(RoundEven(FTimeCounter)) * 15.0 + FStartPos.y));
      } else {
        WriteY(FStartPos.y);
        shadow->FAnimStage = CatDropFinishing;
      }
      break;
    case CatDropFinishing:
      shadow->SetVisible(false);
      shadow->FAnimStage = CatDropNone;
      // Must be cleared before matches are resolved, because CatMatchKindAt reports 0 for a cat
      // that is still arriving.
      FNewShadow = false;
      ResolveMatchesAfterHatch();
      HookRefreshTaskPanel(0);
      break;
    default:
      break;
  }
}

void TCatSprite::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  if (isDead()) return;
  StepMusicTimer();
  StepShake();
  // Effects can end by themselves in the particle manager, so ended ones are forgotten before
  // their pointers are used below.
  ForgetEndedFx(FFx);
  ForgetEndedFx(FDropFx);
  if (FFx != nullptr) FFx->Update(0.01f);
  if (FDropFx != nullptr) {
    FDropFx->Update(0.01f);
    if (FDropFx->ParticlesAlive() == 0) KillFx(FDropFx);
  }
  // Goes last because its finishing stage resolves matches, which can change the board and this
  // cat; nothing here touches the sprite afterwards.
  StepDrop();
}

void TCatSprite::RenderFx(TXParticleSystem*& fx) {
  if (fx == nullptr) return;
  if (!ParticleManager.IsPSAlive(fx)) {
    fx = nullptr;
    return;
  }
  const TSpriteEngine* engine = Engine();
  fx->Render(engine != nullptr ? -engine->ViewX() : 0.0f, engine != nullptr ? -engine->ViewY() : 0.0f);
}

// The landing smoke lies behind the cat and the standing effect in front of it.
void TCatSprite::DoDraw() {
  if (isDead()) return;
  RenderFx(FDropFx);
  TAnimatedSprite::DoDraw();
  RenderFx(FFx);
}

// A hidden cat still shows its landing smoke, so the smoke fades out even if the cat leaves the
// cell at once. The standing effect is not drawn without its cat.
void TCatSprite::DoInvisibleDraw() { RenderFx(FDropFx); }
void TCatSprite::DoNotDraw() { RenderFx(FDropFx); }

// --- Board build and queries -----------------------------------------------------------------------------

TCatSprite* CatSpriteAt(int32_t x, int32_t y) {
  if (!InGrid(x, y)) return nullptr;
  return CatSprites[static_cast<size_t>(x)][static_cast<size_t>(y)];
}

// Every cell gets a sprite, cat or not, because drops and arriving walkers only fill and show the
// sprite already there. The first position is kept in FStartPos, the resting point for falls,
// bounces and shakes.
void CreateCat(int32_t x, int32_t y) {
  const TLevelSprite* cell = LevelSpriteAt(x, y);
  if (SceneEngine == nullptr || cell == nullptr) return;
  auto* cat = CreateSprite<TCatSprite>(SceneEngine);
  CatSprites[static_cast<size_t>(x)][static_cast<size_t>(y)] = cat;
  cat->pX = x;
  cat->pY = y;
  const int32_t code = LevelData.Birds[static_cast<size_t>(x)][static_cast<size_t>(y)];
  const bool standing = IsCatCode(code);
  if (standing) cat->FKind = code;
  cat->SetAnim(CatImage(cat->FKind, "idle"), 0, kCatFrames, CatIdleSpeed(cat->FKind), true, pmPingPong);
  cat->SetDoAnimate(true);
  // A random starting frame keeps cats of the same kind from moving in step.
  if (standing) SetPatternInRun(*cat, static_cast<float>(Random(kCatFrames) - 1));
  cat->SetVisible(standing);
  cat->UpdatePosition(cell, CatPictureOffset(cat->FKind));
  cat->FStartPos = TPoint2{cat->X(), cat->Y()};
  cat->WriteZ(cell->Z() + 3);
  if (standing) cat->StartFx();

  auto* shadow = CreateSprite<TNewShadowCatSprite>(SceneEngine);
  shadow->WriteImageName("Cat_new_shadow.image");
  shadow->WriteX(cat->X());
  shadow->WriteY(cat->Y());
  shadow->SetScaleX(cat->ScaleX());
  shadow->SetScaleY(cat->ScaleY());
  shadow->WriteAlpha(0);
  shadow->SetVisible(false);
  shadow->FStartPos = TPoint2{shadow->X(), shadow->Y()};
  shadow->WriteZ(cat->Z() - 1);
  cat->FNewShadowSprite = shadow;
}

bool IsCatAt(int32_t x, int32_t y) {
  const TCatSprite* cat = CatSpriteAt(x, y);
  return cat != nullptr && cat->Visible();
}

bool IsNewCatAt(int32_t x, int32_t y) {
  const TCatSprite* cat = CatSpriteAt(x, y);
  return cat != nullptr && cat->FNewShadow && cat->FNewShadowSprite != nullptr && cat->FNewShadowSprite->Visible();
}

// Returns the kind 21..25 of a cat that can be matched, or 0 for none. A falling cat is visible
// but not yet matchable.
int32_t CatMatchKindAt(int32_t x, int32_t y) {
  const TCatSprite* cat = CatSpriteAt(x, y);
  if (cat == nullptr || !cat->Visible() || cat->FNewShadow) return 0;
  return IsCatCode(cat->FKind) ? cat->FKind : 0;
}

// Counts a falling cat once although it is both visible and new. Cats on the move are added
// separately, since their cell sprites are hidden meanwhile.
int32_t CountCats() {
  int32_t n = 0;
  for (int32_t x = BoardFirstCell; x <= BoardLastCell; ++x)
    for (int32_t y = BoardFirstCell; y <= BoardLastCell; ++y)
      if (IsCatAt(x, y) || IsNewCatAt(x, y)) ++n;
  return n + CountMovingCats();
}

// A value of -1 matches any value of the named event.
int32_t CountCatsCarrying(const std::string& name, int32_t value) {
  auto matches = [&](const std::string& n, int32_t v) { return n == name && (value == -1 || v == value); };
  int32_t count = 0;
  for (int32_t x = BoardFirstCell; x <= BoardLastCell; ++x) {
    for (int32_t y = BoardFirstCell; y <= BoardLastCell; ++y) {
      const TCatSprite* cat = CatSpriteAt(x, y);
      if ((IsCatAt(x, y) || IsNewCatAt(x, y)) && matches(cat->FEvent_name, cat->FEvent_value)) ++count;
    }
  }
  return count + CountMovingCatsCarrying(name, value);
}

// Counts down from 4 for each side that is missing, hidden, an arrow cell, or held by a wall,
// boss, gate or nestling. Birds and cats do not close a side.
int32_t CountOpenNeighbours(TCoord2 cell) {
  int32_t open = 4;
  for (int32_t d = 1; d <= 4; ++d) {
    const int32_t x = cell.x + BoardDirections[static_cast<size_t>(d)].x;
    const int32_t y = cell.y + BoardDirections[static_cast<size_t>(d)].y;
    const TLevelSprite* n = VisibleCell(x, y);
    if (n == nullptr || n->Arrow() > 0 || IsWallAt(x, y) || PieceBossCell(x, y) || IsGateAt(x, y) || NestlingAt(x, y))
      --open;
  }
  return open;
}

// Mode 0 looks at the four sides, mode 1 at the diagonals too; any other mode finds nothing. Cats
// still dropping in count as neighbours.
bool HasCatNeighbour(TCoord2 cell, int32_t mode) {
  if (mode != 0 && mode != 1) return false;
  for (int32_t dx = -1; dx <= 1; ++dx) {
    for (int32_t dy = -1; dy <= 1; ++dy) {
      if ((dx == 0 && dy == 0) || (mode == 0 && dx != 0 && dy != 0)) continue;
      if (IsCatAt(cell.x + dx, cell.y + dy) || IsNewCatAt(cell.x + dx, cell.y + dy)) return true;
    }
  }
  return false;
}

// --- Drops -----------------------------------------------------------------------------------------------

void GetCatDropCells(TArrayOfCoord2& cells) {
  cells.clear();
  // The full field: a key or bonus on its way to a cell keeps the cell as much as a bird does.
  TTargetFreeField field;
  BuildTargetFreeField(field);
  std::array<std::array<bool, LevelGridSize>, LevelGridSize> marked{};
  for (int32_t x = BoardFirstCell; x <= BoardLastCell; ++x) {
    for (int32_t y = BoardFirstCell; y <= BoardLastCell; ++y) {
      if (VisibleCell(x, y) == nullptr || IsWallAt(x, y)) continue;
      const TBirdSprite* bird = BirdSpriteAt(x, y);
      if (IsBirdAt(x, y) || (bird != nullptr && bird->Egg())) continue;
      const TCatSprite* cat = CatSpriteAt(x, y);
      if (IsCatAt(x, y) || (cat != nullptr && cat->FNewShadow)) continue;
      if (PieceBonusStatusAt(x, y) >= 0 || NestlingAt(x, y) || PieceKeyAt(x, y)) continue;
      const TCoord2 c{x, y};
      if (CellTargeted(c, field) || CountOpenNeighbours(c) != 4 || HasCatNeighbour(c, 1)) continue;
      if (PieceBossCell(x, y) || IsGateAt(x, y) || marked[static_cast<size_t>(x)][static_cast<size_t>(y)]) continue;
      cells.push_back(c);
      // Four open neighbours were required above, so each of them is a real cell and the indexes
      // stay inside the grid. Only sides are marked: after (3, 3), (3, 4) is out but (4, 4) may
      // still be listed.
      for (int32_t d = 1; d <= 4; ++d) {
        const int32_t nx = x + BoardDirections[static_cast<size_t>(d)].x;
        const int32_t ny = y + BoardDirections[static_cast<size_t>(d)].y;
        marked[static_cast<size_t>(nx)][static_cast<size_t>(ny)] = true;
      }
    }
  }
}

void SpawnCats() {
  std::vector<TLevelData_Cat>& entries = LevelData.Cats;
  // Shared by all passes below and raised only when a drop starts, so the cats of one call fall
  // one after another.
  float delay = 0.0f;
  auto startDrop = [&](TCatSprite& cat) {
    cat.StartDropAnimation(delay);
    delay += CatDropDelayStep;
  };

  // Start-of-level cats.
  for (size_t i = 0; i < entries.size(); ++i) {
    TLevelData_Cat& e = entries[i];
    if (e.Droped || e.Cond_name != "cond_start_level" || e.Pos.x == -1 || e.Pos.y == -1) continue;
    if (!EntryUsable(e, i)) continue;
    // The entry is spent even if the cell turns out to have no cat sprite.
    e.Droped = true;
    if (TCatSprite* cat = CatSpriteAt(e.Pos.x, e.Pos.y)) {
      PrepareCat(*cat, e);
      startDrop(*cat);
    }
  }

  // Taken after the start cats were prepared, so their visible shadows are already part of the
  // count.
  const int32_t a = CountCats();
  const int32_t b = CatPieceHooks.CountKeys != nullptr ? CatPieceHooks.CountKeys() : 0;
  const int32_t c = CatPieceHooks.CountNestlings != nullptr ? CatPieceHooks.CountNestlings() : 0;
  int32_t f = 0;
  int32_t n = 0;
  TTargetFreeField field;
  BuildTargetFreeField(field);
  std::vector<size_t> wishes;
  for (size_t i = 0; i < entries.size(); ++i) {
    TLevelData_Cat& e = entries[i];
    if (e.Droped || !EntryUsable(e, i)) continue;
    const bool fixed = e.Pos.x != -1 && e.Pos.y != -1;
    // An entry with only one coordinate set to -1 is neither fixed nor random and is passed over.
    const bool random = e.Pos.x == -1 && e.Pos.y == -1;
    int32_t count = 0;
    if (fixed) {
      // A fixed cell counts the cats it dropped in this call; the keys condition has no running count.
      const bool cond = ConditionHolds(e, a, b, c, e.Cond_name == "cond_less_then" ? f : 0, count);
      if (!cond || IsCatAt(e.Pos.x, e.Pos.y)) continue;
      // A cat already on its way onto the cell (falling in, or walking or jumping there) keeps it.
      if (IsNewCatAt(e.Pos.x, e.Pos.y) || (InGrid(e.Pos.x, e.Pos.y) && CellTargeted(e.Pos, field))) continue;
      // Infinite entries are never marked, so they are tried again on each call. A refused entry
      // also stays open for a later turn.
      if (!e.Infinite) e.Droped = true;
      if (TCatSprite* cat = CatSpriteAt(e.Pos.x, e.Pos.y)) {
        ++f;
        DestroyCellContent(e.Pos);
        PrepareCat(*cat, e);
        startDrop(*cat);
      }
    } else if (random) {
      if (!ConditionHolds(e, a, b, c, n, count)) continue;
      for (int32_t k = 0; k < count; ++k) wishes.push_back(i);
      // Later entries see the wishes already granted. With one cat and a value of 3, a first entry
      // of Count 2 passes (3 > 1); a second with the same value fails (3 > 1 + 2).
      n += count;
    }
  }
  if (wishes.empty()) return;
  TArrayOfCoord2 cells;
  GetCatDropCells(cells);
  ShuffleCoords(cells);
  // All or nothing: three wishes with two cells place no cat at all, and their entries remain
  // unspent for the next call.
  if (wishes.size() > cells.size()) return;
  for (size_t w = 0; w < wishes.size(); ++w) {
    TLevelData_Cat& e = entries[wishes[w]];
    const TCoord2 cell = cells[w];
    // The roll is made per wish, and a failed one also uses up its cell. One success marks the
    // entry dropped, yet its remaining wishes in this loop are still tried.
    if (!Chance(e.Random, 100)) continue;
    TCatSprite* cat = CatSpriteAt(cell.x, cell.y);
    if (cat == nullptr) continue;
    if (!e.Infinite) e.Droped = true;
    PrepareCat(*cat, e);
    // An entry with Shadow set only announces the cat; its growing shadow holds the cell until
    // DropWaitingCats starts the fall.
    if (!e.Shadow) startDrop(*cat);
  }
}

void DropWaitingCats() {
  TTargetFreeField field;
  BuildTargetFreeField(field);
  float delay = 0.0f;
  for (int32_t x = BoardFirstCell; x <= BoardLastCell; ++x) {
    for (int32_t y = BoardFirstCell; y <= BoardLastCell; ++y) {
      if (VisibleCell(x, y) == nullptr) continue;
      TCatSprite* cat = CatSpriteAt(x, y);
      if (cat == nullptr || !cat->FNewShadow) continue;
      const int32_t stage = cat->DropStage();
      // Cats already scheduled or falling are left alone, as a second start would reset their
      // delay. A cat whose cell something else is heading for keeps waiting.
      if ((stage != CatDropNone && stage != CatDropWaiting) || CellTargeted(TCoord2{x, y}, field)) continue;
      cat->StartDropAnimation(delay);
      delay += CatDropDelayStep;
    }
  }
}

// --- Teardown and registration ---------------------------------------------------------------------------

void KillAllCats() {
  // Covers the whole array, not just the playable range. Effects and shadows are separate objects,
  // so they are ended with their cat, and the pointers are cleared to leave nothing pointing at
  // dead sprites.
  for (int32_t x = 0; x < LevelGridSize; ++x) {
    for (int32_t y = 0; y < LevelGridSize; ++y) {
      TCatSprite*& cat = CatSprites[static_cast<size_t>(x)][static_cast<size_t>(y)];
      if (cat == nullptr) continue;
      cat->KillEffects();
      if (cat->FNewShadowSprite != nullptr) cat->FNewShadowSprite->Dead();
      cat->FNewShadowSprite = nullptr;
      cat->Dead();
      cat = nullptr;
    }
  }
  // The owner is one of the sprites just killed. The interrupted track is not restored here.
  MusicOwner = nullptr;
}

void RegisterCats() {
  BoardHooks.CreateCatSprite = CreateCat;
  BoardPieceQueries.IsCatAt = IsCatAt;
  BoardPieceQueries.CatMatchKind = CatMatchKindAt;
  BoardPieceQueries.IsTargetedByCat = IsTargetedByCat;
  TurnEndHooks.AllCatsAct = AllCatsAct;
  TurnEndHooks.DropWaitingCats = DropWaitingCats;
  TurnEndHooks.SpawnCats = SpawnCats;
  TurnEndHooks.IsCatDroppingAt = IsNewCatAt;
  DestructionHooks.KillMatchedCats = KillMatchedCats;
  LevelFlowHooks.SpawnCats = SpawnCats;
  // Setting the hooks again changes nothing, but each AddBoardTeardown call would add another
  // entry, so that part runs only once.
  static bool teardownAdded = false;
  if (!teardownAdded) {
    teardownAdded = true;
    AddBoardTeardown("cats", [] {
      KillAllMovedCats();
      KillAllJumpingCats();
      KillAllKilledCats();
      KillAllCats();
    });
  }
}

// Touches no sprites. Logged entries are known by their index in the level's list, so they must be
// cleared for a new level to report its own.
void ResetCats() {
  MusicOwner = nullptr;
  LoggedEntries.clear();
}

}  // namespace orvane
