/*
 * Moves cats over the board as temporary sprites: a walker that follows a path of cells and a
 * jumper that flies along a curve. StartCatMove and StartCatJump copy kind, music and event from
 * the cell's cat sprite and hide it; on arrival TakeOverCat writes them into the target cell's cat
 * sprite and shows that one. CatAct chooses the moves for kinds 24 and 25, and AllCatsAct calls it
 * for the cats in the scene. While a cat is under way it is found through the counts and
 * IsTargetedByCat.
 */
#include "board/cat_actions.h"

#include <algorithm>

#include "board/bird_sprites.h"
#include "board/board_build.h"
#include "board/board_grid.h"
#include "board/board_hooks.h"
#include "board/board_input.h"
#include "board/cats.h"
#include "board/destruction.h"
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
#include "shell/options.h"
#include "shell/sound_service.h"

namespace orvane {

namespace {

constexpr int32_t kCatFrames = 16;
constexpr double kDegreesPerStep = 1.40625;  // 360 / 256
constexpr int32_t kJumperZ = 3002;

template <class T, class F>
void ForEachOfClass(F&& action) {
  if (SceneEngine == nullptr) return;
  // The count is read once because CatAct creates walkers and jumpers during the loop, and they
  // must not lengthen it.
  const int32_t n = SceneEngine->Count();
  for (int32_t i = 0; i < n; ++i) {
    if (auto* sprite = dynamic_cast<T*>(SceneEngine->Items(i))) action(*sprite);
  }
}

void RestartSound(int32_t index) {
  // Several cats can set off in one pass; stopping first makes the sound begin again for each.
  SoundFxCommand(msg_Stop, index, false, GameOptions.SoundFxVolume, 1.0f);
  SoundFxCommand(msg_Start, index, false, GameOptions.SoundFxVolume, 1.0f);
}

// The target cell's cat sprite takes the moving cat over.
void TakeOverCat(TCoord2 cell, int32_t kind, const TCatMusicEvent_data& music, const std::string& eventName,
                 int32_t eventValue, TAnimPlayMode mode) {
  // A cat landing on an egg replaces it. The egg's stage is reset along with its visibility, so
  // that its animation does not carry on under the cat.
  if (TBirdSprite* bird = BirdSpriteAt(cell.x, cell.y)) {
    bird->FEgg = false;
    if (bird->FEggSprite != nullptr) {
      bird->FEggSprite->SetVisible(false);
      bird->FEggSprite->FAnimStage = 0;
    }
  }
  TCatSprite* cat = CatSpriteAt(cell.x, cell.y);
  if (cat == nullptr) return;
  // The event data moves with the cat, so whatever is tied to this cat is still found after the
  // move.
  cat->FMusic_event = music;
  cat->FEvent_name = eventName;
  cat->FEvent_value = eventValue;
  cat->FKind = kind;
  cat->SetAnim(CatImage(kind, "idle"), 0, kCatFrames, CatIdleSpeed(kind), true, mode);
  cat->SetVisible(true);
  cat->SetDoAnimate(true);
  if (cat->FNewShadow) {
    cat->FNewShadow = false;
    if (cat->FNewShadowSprite != nullptr) {
      cat->FNewShadowSprite->SetVisible(false);
      // A stage left over from the interrupted drop would start a new fall onto the filled cell.
      cat->FNewShadowSprite->FAnimStage = CatDropNone;
    }
  }
}

}  // namespace

// --- The walker ------------------------------------------------------------------------------------------

TCoord2 TMovedCatSprite::TargetCell() const { return FMovePath.empty() ? TCoord2{-1, -1} : FMovePath.back(); }

// Needs FPathIndex between 1 and the last index of the path, and X and Y already set, as the
// heading is taken from the current position to the new waypoint.
void TMovedCatSprite::StartStep() {
  const TCoord2 from = FMovePath[static_cast<size_t>(FPathIndex - 1)];
  const TCoord2 to = FMovePath[static_cast<size_t>(FPathIndex)];
  if (const TLevelSprite* cell = LevelSpriteAt(to.x, to.y)) {
    // Turns the cell's centre into the sprite's corner: a centre of (300, 400) gives the target
    // (235, 303).
    FTarget = TCoord2{RoundEven(cell->Center().x - 65.0f), RoundEven(cell->Center().y - 97.0f)};
  }
  FMoveAngle = HeadingSteps(X(), Y(), FTarget.x, FTarget.y);
  // Larger than any distance on the board, so the distance left from the last waypoint does not
  // count against the new one.
  FPreviousDistance = 77777.0;
  FMoveDirection = StepDirection(from, to, FMoveDirection);
  // Indexed by FMoveDirection, which must stay within 0 to 4; 0 and 2 share the left-facing
  // picture.
  const char* names[] = {"move_left", "move_right", "move_left", "move_down", "move_up"};
  WriteImageName(CatImage(FKind, names[FMoveDirection]));
  FFxName = WalkTrailName(from, tc_MapCode);
  if (const TLevelSprite* start = LevelSpriteAt(from.x, from.y)) {
    LaunchWalkTrail(FFxName, TrailPointFor(FMoveDirection, X(), Y()), start->Z());
  }
}

void TMovedCatSprite::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  // The path must hold a next cell; an index past its end means the cat has arrived.
  if (isDead() || FPathIndex < 1 || static_cast<size_t>(FPathIndex) >= FMovePath.size()) return;
  const TCoord2 next = FMovePath[static_cast<size_t>(FPathIndex)];
  const TLevelSprite* cell = LevelSpriteAt(next.x, next.y);
  // The way left: the distance to the next cell plus 76 for each cell after it. On a three-step
  // path with 76 to go to the first cell, r = 76 + 152 = 228 and the speed is 7.2. Speed is capped
  // at 12 from r = 420 on, so long walks start fast and slow down towards the end.
  const double r = (cell != nullptr ? Distance(X(), Y(), cell->X(), cell->Y()) : 0.0) + 76.0 * (FMovesCount - FPathIndex);
  FSpeed = std::min(static_cast<float>(r * 0.025 + 1.5), 12.0f);
  if (!StepTowardsWaypoint(*this, FTarget, FMoveAngle, FSpeed, FPreviousDistance)) return;
  if (FPathIndex < FMovesCount) {
    // Before the next step starts, the walker takes its depth from the bird sprite of the cell it
    // is about to enter, so it is drawn in front of that row.
    if (const TBirdSprite* bird = BirdSpriteAt(FMovePath[static_cast<size_t>(FPathIndex + 1)].x,
                                               FMovePath[static_cast<size_t>(FPathIndex + 1)].y))
      WriteZ(bird->Z() + 3);
  }
  ++FPathIndex;
  if (FPathIndex > FMovesCount) {
    Arrive();
    return;
  }
  StartStep();
}

void TMovedCatSprite::Arrive() {
  // The order matters: the cell's cat must be in place before matches are searched, and the walker
  // must be dead so that it no longer counts as a moving cat.
  TakeOverCat(TargetCell(), FKind, FMusic_event, FEvent_name, FEvent_value, FKind == 25 ? pmForward : pmPingPong);
  Dead();
  // A cat that steps between birds of one colour is caught at once.
  ResolveMatchesAfterHatch();
}

void TMovedCatSprite::DoDraw() {
  if (!isDead()) TAnimatedSprite::DoDraw();
}

// --- The jumper ------------------------------------------------------------------------------------------

TJumpingCatSprite::~TJumpingCatSprite() { KillFx(); }

// The manager can end an effect by itself, so the pointer is checked with it before use and
// cleared afterwards. Calling this twice does no harm.
void TJumpingCatSprite::KillFx() {
  if (FFx != nullptr && ParticleManager.IsPSAlive(FFx)) FFx->Kill();
  FFx = nullptr;
}

void TJumpingCatSprite::RenderTrail() {
  if (FFx == nullptr || !ParticleManager.IsPSAlive(FFx)) return;
  const TSpriteEngine* engine = Engine();
  // The effect has no view of its own, so the engine's scroll position is subtracted here.
  FFx->Render(engine != nullptr ? -engine->ViewX() : 0.0f, engine != nullptr ? -engine->ViewY() : 0.0f);
}

void TJumpingCatSprite::DoDraw() {
  RenderTrail();
  // Draw mode 1 rotates about the point at the position, so the centre is put there for the draw only.
  const float x = X();
  const float y = Y();
  WriteX(x + static_cast<float>(PatternWidth()) * ScaleX() / 2.0f);
  WriteY(y + static_cast<float>(PatternHeight()) * ScaleY() / 2.0f);
  TAnimatedSprite::DoDraw();
  WriteX(x);
  WriteY(y);
}

// After Land the sprite is hidden while its trail runs out; this keeps the trail on screen.
void TJumpingCatSprite::DoInvisibleDraw() { RenderTrail(); }

void TJumpingCatSprite::Land() {
  TakeOverCat(B, FKind, FMusic_event, FEvent_name, FEvent_value, pmForward);
  // The landed cat starts a new wait: its next call to CatAct only counts, and the one after can
  // jump.
  if (TCatSprite* cat = CatSpriteAt(B.x, B.y)) cat->FJumpTimerCount = 0;
  if (FFx != nullptr) FFx->Stop(false);
  // The jumper is not marked dead yet, because it owns the trail. DoMove removes it when the last
  // particle is gone.
  FDoKill = true;
  SetVisible(false);
}

void TJumpingCatSprite::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  if (isDead()) return;
  // Drops a trail the manager has already ended before anything below, Land included, uses the
  // pointer.
  if (FFx != nullptr && !ParticleManager.IsPSAlive(FFx)) FFx = nullptr;
  if (FFx != nullptr) {
    FFx->MoveTo(TPoint2{X() + 64.0f, Y() + 128.0f}, false);
    FFx->Update(0.02f);
  }
  if (FDoKill) {
    if (FFx == nullptr || FFx->ParticlesAlive() == 0) {
      KillFx();
      Dead();
    }
    return;
  }
  switch (FAnimStage) {
    case 1:
      FSpeed = 0.02f;
      // At 0.2 a move the cat crouches for about 25 moves.
      FTimeCounter = 5.0f;
      FAnimStage = 2;
      break;
    case 2: {
      // Swings between frames 0 and 1: the position climbs by 0.15, rounds to 1 once past 0.5, and
      // goes back to 0 after passing 1.
      float pos = AnimPos() + 0.15f;
      if (pos > 1.0f) pos = 0.0f;
      SetAnimPos(pos);
      WritePatternIndex(RoundEven(pos));
      FTimeCounter -= 0.2f;
      if (FTimeCounter <= 0.0f) {
        FAnimStage = 3;
        FTimeCounter = 0.0f;
        SetAnimPos(4.0f);
        WritePatternIndex(4);
        KillFx();
        FFx = ParticleManager.Launch("Cats_5_Jump_Fx_2.xml", TPoint2{X() + 64.0f, Y() + 64.0f});
        if (FFx != nullptr) FFx->SetManualRender(true);
      }
      break;
    }
    case 3: {
      // The counter is now the curve's parameter, running from 0 to 1 in about 50 moves.
      FTimeCounter += FSpeed;
      const TPoint2 p = QuadBezierPoint(FStart, FCenter, FTarget, FTimeCounter);
      // Taken before X and Y are written, since it needs the old position to see which way the cat
      // is flying.
      const double heading = AngleBetween(p.x, p.y, X(), Y());
      // A heading of 90 gives 270 / 1.40625 = 192 steps, then (192 + 60) / 40 = 6.3.
      SetAngle(static_cast<float>((RoundEven(heading + 180.0) / kDegreesPerStep + 60.0) / 40.0));
      WriteX(p.x);
      WriteY(p.y);
      // The frames run backwards over the flight, from 4 at the start through 2 halfway to 0. The
      // clamp covers a last step that goes slightly past 1.
      const float pos = 4.0f - 4.0f * FTimeCounter;
      SetAnimPos(pos);
      WritePatternIndex(std::clamp(RoundEven(pos), 0, 4));
      if (FTimeCounter >= 1.0f) FAnimStage = 4;
      break;
    }
    case 4:
      Land();
      break;
    default:
      break;
  }
}

// --- Starting moves --------------------------------------------------------------------------------------

TMovedCatSprite* StartCatMove(const TCoords2Array& path, int32_t kind) {
  RestartSound(sfx_cat_move);
  // A path includes the start cell, so fewer than two cells is no move.
  if (path.size() < 2 || SceneEngine == nullptr) return nullptr;
  const TCoord2 start = path.front();
  const TLevelSprite* startCell = LevelSpriteAt(start.x, start.y);
  if (startCell == nullptr) return nullptr;
  auto* walker = CreateSprite<TMovedCatSprite>(SceneEngine);
  walker->FKind = kind;
  walker->pX = start.x;
  walker->pY = start.y;
  TCatSprite* source = CatSpriteAt(start.x, start.y);
  if (source != nullptr) {
    walker->FMusic_event = source->FMusic_event;
    walker->FEvent_name = source->FEvent_name;
    walker->FEvent_value = source->FEvent_value;
  }
  walker->WriteImageName(CatImage(kind, "move_left"));
  walker->WriteX(startCell->X() - 10.0f);
  walker->WriteY(startCell->Y() - 30.0f);
  const TBirdSprite* nextBird = BirdSpriteAt(path[1].x, path[1].y);
  // Without a bird sprite the depth is worked out from the row. A walker going down takes the next
  // row's depth as it is; in other directions it is raised by 3.
  const int32_t nextZ = nextBird != nullptr ? nextBird->Z() : CellZStep * path[1].y + BirdZOffset;
  walker->WriteZ(path[1].y > start.y ? nextZ : nextZ + 3);
  walker->SetAnimCount(kCatFrames);
  walker->WriteAnimStart(0);
  walker->SetAnimLooped(true);
  walker->SetAnimPlayMode(pmForward);
  // A random first frame keeps cats that set off together from walking in step.
  walker->SetAnimPos(static_cast<float>(Random(kCatFrames)));
  walker->SetDoAnimate(true);
  walker->FMovePath = path;
  walker->FPathIndex = 1;
  // Counts steps, not cells: a path of 4 cells has 3. Path, index and position must be set before
  // StartStep below, which reads them.
  walker->FMovesCount = static_cast<int32_t>(path.size()) - 1;
  walker->SetAnimSpeed(walker->FMovesCount == 1 ? 0.8f : 1.1f);
  walker->FSpeed = 1.0f;
  walker->StartStep();
  if (TBirdSprite* bird = BirdSpriteAt(start.x, start.y)) bird->SetEffect(beNormal);
  // Hidden only after its data has been copied; from here on the walker stands for the cat.
  if (source != nullptr) source->SetVisible(false);
  return walker;
}

TJumpingCatSprite* StartCatJump(TCoord2 a, TCoord2 b, int32_t kind) {
  RestartSound(sfx_cat_jump);
  TCatSprite* from = CatSpriteAt(a.x, a.y);
  const TCatSprite* to = CatSpriteAt(b.x, b.y);
  if (SceneEngine == nullptr || from == nullptr || to == nullptr) return nullptr;
  auto* jumper = CreateSprite<TJumpingCatSprite>(SceneEngine);
  jumper->FKind = kind;
  jumper->FDoKill = false;
  jumper->A = a;
  jumper->B = b;
  jumper->FStart = TPoint2{from->X(), from->Y()};
  jumper->FTarget = TPoint2{to->X(), to->Y()};
  // The curve's control point: x is midway, y a tenth of the two heights added up. From (200, 400)
  // to (400, 600) it is (300, 100), far above both ends, so the path arches upwards.
  jumper->FCenter = TPoint2{static_cast<float>(RoundEven(jumper->FStart.x * 0.5) + RoundEven(jumper->FTarget.x * 0.5)),
                            static_cast<float>(RoundEven(jumper->FStart.y * 0.1) + RoundEven(jumper->FTarget.y * 0.1))};
  jumper->FMusic_event = from->FMusic_event;
  jumper->FEvent_name = from->FEvent_name;
  jumper->FEvent_value = from->FEvent_value;
  // The speed is 0 and animation is off because DoMove sets the frames itself.
  jumper->SetAnim("Cat_5_idle_animation.image", 0, kCatFrames, 0.0f, false, pmForward);
  jumper->SetDoAnimate(false);
  jumper->SetAnimPos(0.0f);
  jumper->WritePatternIndex(0);
  jumper->WriteDrawMode(1);
  jumper->WriteX(jumper->FStart.x);
  jumper->WriteY(jumper->FStart.y);
  jumper->WriteZ(kJumperZ);
  jumper->FAnimStage = 1;
  if (TBirdSprite* bird = BirdSpriteAt(a.x, a.y)) bird->SetEffect(beNormal);
  from->SetVisible(false);
  return jumper;
}

// --- The turn action -------------------------------------------------------------------------------------

void GetCatJumpCells(TArrayOfCoord2& cells) {
  cells.clear();
  TTargetFreeField field;
  // Built once for the whole board, ahead of the loop that looks up each cell in it.
  BuildTargetFreeField(field);
  for (int32_t x = BoardFirstCell; x <= BoardLastCell; ++x) {
    for (int32_t y = BoardFirstCell; y <= BoardLastCell; ++y) {
      const TLevelSprite* cell = LevelSpriteAt(x, y);
      if (cell == nullptr || !cell->Visible() || IsWallAt(x, y)) continue;
      const TBirdSprite* bird = BirdSpriteAt(x, y);
      // Eggs and cats still dropping in are asked for on the sprites themselves, so that a cell
      // about to be filled is not offered.
      if (IsBirdAt(x, y) || (bird != nullptr && bird->Egg())) continue;
      const TCatSprite* cat = CatSpriteAt(x, y);
      if (IsCatAt(x, y) || (cat != nullptr && cat->FNewShadow)) continue;
      if (PieceBonusStatusAt(x, y) >= 0 || PieceKeyAt(x, y)) continue;
      if (TurnEndHooks.IsNestlingAt != nullptr && TurnEndHooks.IsNestlingAt(x, y)) continue;
      const TCoord2 c{x, y};
      // A landing cell needs at least two open neighbours and no cat beside it, so a dead end with
      // one way out is refused.
      if (FieldByteAt(c, field) == 0 || CountOpenNeighbours(c) < 2 || HasCatNeighbour(c, 1)) continue;
      if (CountBoundNeighbours(c, false, true) != 0) continue;
      cells.push_back(c);
    }
  }
}

void CatAct(TCatSprite& cat) {
  // A cat still falling in or bouncing has not arrived yet.
  if (!cat.Visible() || cat.FNewShadow || cat.isDead()) return;
  const TCoord2 here{cat.pX, cat.pY};
  // Kind 24 walks one cell each time; other kinds than 24 and 25 do nothing here.
  if (cat.FKind == 24) {
    TArrayOfCoord2 candidates;
    for (int32_t d = 1; d <= 4; ++d) {
      const TCoord2 n{here.x + BoardDirections[static_cast<size_t>(d)].x, here.y + BoardDirections[static_cast<size_t>(d)].y};
      // The second test turns down cells another moving piece is heading for, such as a cat that
      // set off earlier in the same pass.
      if (!IsCellFreeForDrop(n.x, n.y) || !IsCellNotTargeted(n)) continue;
      const TLevelSprite* cell = LevelSpriteAt(n.x, n.y);
      // A cell with an arrow can be entered only in the arrow's direction.
      if (cell == nullptr || (cell->Arrow() != 0 && cell->Arrow() != d)) continue;
      candidates.push_back(n);
      ShuffleCoords(candidates);
    }
    if (!candidates.empty()) StartCatMove(TCoords2Array{here, candidates.back()}, 24);
    return;
  }
  if (cat.FKind == 25) {
    // Jumps on each second call. If no cell is free the count is not reset, so the cat tries again
    // on the next call instead of waiting two more.
    ++cat.FJumpTimerCount;
    if (cat.FJumpTimerCount < 2) return;
    TArrayOfCoord2 cells;
    GetCatJumpCells(cells);
    ShuffleCoords(cells);
    if (cells.empty()) return;
    // The effect at the cat's feet is optional; the jump goes ahead without the hook.
    if (BoardHooks.LaunchTimedParticles != nullptr) {
      BoardHooks.LaunchTimedParticles("Cats_5_Jump_Fx_1.xml",
                                      TPoint2{cat.X() + static_cast<float>(cat.PatternWidth()) / 2.0f,
                                              cat.Y() + static_cast<float>(cat.PatternHeight())},
                                      cat.Z() - 1);
    }
    cat.FJumpTimerCount = 0;
    StartCatJump(here, cells.front(), 25);
  }
}

void AllCatsAct() {
  ForEachOfClass<TCatSprite>([](TCatSprite& cat) { CatAct(cat); });
}

// --- Queries and teardown --------------------------------------------------------------------------------

int32_t CountMovingCats() {
  // A landed jumper is hidden while its trail fades, so it is not counted although its sprite
  // still exists.
  int32_t n = 0;
  ForEachMovingPiece<TMovedCatSprite>([&](TMovedCatSprite& w) { n += !w.isDead() && w.Visible() ? 1 : 0; });
  ForEachMovingPiece<TJumpingCatSprite>([&](TJumpingCatSprite& j) { n += !j.isDead() && j.Visible() ? 1 : 0; });
  return n;
}

int32_t CountMovingCatsCarrying(const std::string& name, int32_t value) {
  int32_t n = 0;
  // A value of -1 matches any value; the name must be equal.
  auto matches = [&](const std::string& e, int32_t v) { return e == name && (value == -1 || v == value); };
  ForEachMovingPiece<TMovedCatSprite>([&](TMovedCatSprite& w) {
    n += !w.isDead() && w.Visible() && matches(w.FEvent_name, w.FEvent_value) ? 1 : 0;
  });
  ForEachMovingPiece<TJumpingCatSprite>([&](TJumpingCatSprite& j) {
    n += !j.isDead() && j.Visible() && matches(j.FEvent_name, j.FEvent_value) ? 1 : 0;
  });
  return n;
}

bool IsTargetedByCat(TCoord2 cell, bool jumperOnlyWhileVisible) {
  bool targeted = false;
  ForEachMovingPiece<TMovedCatSprite>([&](TMovedCatSprite& w) {
    // Only the end of the path counts, not the cells walked through. An empty path yields (-1,
    // -1), which is no board cell.
    if (!w.isDead() && w.TargetCell() == cell) targeted = true;
  });
  ForEachMovingPiece<TJumpingCatSprite>([&](TJumpingCatSprite& j) {
    // A jumper that has landed is left out, as the cell's own cat sprite has taken over by then.
    // The flag narrows jumpers only; walkers count whether visible or not.
    if (!j.isDead() && !j.FDoKill && j.B == cell && (!jumperOnlyWhileVisible || j.Visible())) targeted = true;
  });
  return targeted;
}

void KillAllMovedCats() {
  // Nothing is handed to the target cell, so the cat and the event it carries end with the walker.
  ForEachMovingPiece<TMovedCatSprite>([](TMovedCatSprite& w) { w.Dead(); });
}

void KillAllJumpingCats() {
  ForEachMovingPiece<TJumpingCatSprite>([](TJumpingCatSprite& j) {
    if (j.isDead()) return;
    // The trail is killed at once, without waiting for its particles as after a landing.
    j.KillFx();
    j.Dead();
  });
}

}  // namespace orvane
