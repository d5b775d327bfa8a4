/*
 * Moves pieces along board paths and animates birds that leave the board. StartBirdMove creates a
 * walker that heads from cell centre to cell centre, launching trails on the way, until Arrive
 * hands the bird to the sprite standing on the target cell and asks the board to resolve matches.
 * LaunchKilledBird creates a separate sprite whose DoMove runs a chain of numbered stages for
 * flying off, exploding or burning. FinishKilledBird ends that chain and lets the board check
 * whether a turn has to be forced. The board itself is reached through BoardHooks, and an entry
 * tested here and found unset is skipped.
 */
#include "board/walkers.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "board/bird_sprites.h"
#include "board/board_build.h"
#include "board/board_grid.h"
#include "board/board_hooks.h"
#include "board/location.h"
#include "engine/angle_tables.h"
#include "engine/numbers.h"
#include "engine/particles/particle_manager.h"
#include "engine/random.h"
#include "engine/shared_routines.h"
#include "engine/sprites/sprite_engine.h"
#include "platform/image_list.h"
#include "shell/level_data.h"
#include "shell/options.h"
#include "shell/profiles.h"
#include "shell/sound_service.h"

namespace orvane {

namespace {

constexpr int32_t kFrames = 16;
constexpr double kFarAway = 77777.0;
constexpr double kDegreesPerStep = 1.40625;  // 360 / 256
const platform::TArchive* Particles1 = nullptr;
const platform::TArchive* ParticlesLoc = nullptr;

// The crow has its own naming: "move" gives "Birds_Crow_move.image" for it and
// "Birds_3_anim_move.image" for kind 3.
std::string KindPicture(int32_t kind, std::string_view what) {
  if (kind == CrowKind) return "Birds_Crow_" + std::string(what) + ".image";
  return "Birds_" + std::to_string(kind) + "_anim_" + std::string(what) + ".image";
}

// The target is the walker's top-left corner, not the cell's centre, and it is rounded to whole
// units.
TCoord2 WalkTarget(TCoord2 cell) {
  const TLevelSprite* sprite = LevelSpriteAt(cell.x, cell.y);
  if (sprite == nullptr) return TCoord2{};
  return TCoord2{RoundEven(sprite->Center().x - BirdCellOffset), RoundEven(sprite->Center().y - BirdCellOffset)};
}

// Falls back to a depth worked out from the row when the cell has no bird sprite, so rows further
// down get a larger z.
int32_t BirdZAt(TCoord2 cell) {
  if (const TBirdSprite* bird = BirdSpriteAt(cell.x, cell.y)) return bird->Z();
  return CellZStep * cell.y + BirdZOffset;
}

// A reached cell that floats gives under a walker: every cell on still water, on a river the moving ones.
bool CellSinksUnderWalker(const TLevelSprite& cell) {
  return LocationOptions.FKind == lockind_Water_1 || (LocationOptions.FKind == lockind_River_1 && cell.FPattern >= 4.0f);
}

void StopWalkSound() { SoundFxCommand(msg_Stop, sfx_bird_move, false, GameOptions.SoundFxVolume, 1.0f); }

template <class T, class F>
void ForEachOfClass(F&& action) {
  // The index loop reads the count again each round, so an action may add sprites to the engine
  // while it runs. Without an engine nothing happens.
  if (SceneEngine == nullptr) return;
  for (int32_t i = 0; i < SceneEngine->Count(); ++i) {
    if (auto* sprite = dynamic_cast<T*>(SceneEngine->Items(i))) action(*sprite);
  }
}

}  // namespace

// --- Pieces in motion -------------------------------------------------------------------------------------

namespace {
// Never destroyed: a scene engine still standing at exit frees its walkers after every static is gone.
std::vector<TSprite*>& Registered() {
  static auto* pieces = new std::vector<TSprite*>();
  return *pieces;
}
}  // namespace

// Ties the list entry to the lifetime of the piece: the destructor takes it out again, so
// MovingPieces holds no pointer to a destroyed piece.
TMovingPieceRegistration::TMovingPieceRegistration(TSprite* Piece) : FPiece(Piece) { Registered().push_back(Piece); }

TMovingPieceRegistration::~TMovingPieceRegistration() {
  std::vector<TSprite*>& pieces = Registered();
  const auto it = std::find(pieces.begin(), pieces.end(), FPiece);
  if (it != pieces.end()) pieces.erase(it);
}

const std::vector<TSprite*>& MovingPieces() { return Registered(); }

float TrailUpdateSpeed(int32_t location) {
  // Entry 0 only fills the place before location 1, so that the number can be used directly as the
  // index. Location 2 gives 0.016, and a number outside 1..12 gives 0.01.
  static constexpr std::array<float, 13> kSpeeds{0.01f,  0.01f, 0.016f, 0.017f, 0.01f,  0.01f, 0.01f,
                                                 0.01f,  0.015f, 0.016f, 0.01f, 0.017f, 0.01f};
  return location >= 1 && location <= 12 ? kSpeeds[static_cast<size_t>(location)] : 0.01f;
}

void SetWalkerParticleArchives(const platform::TArchive* particles1, const platform::TArchive* particlesLoc) {
  Particles1 = particles1;
  ParticlesLoc = particlesLoc;
}

// --- The walk along a path --------------------------------------------------------------------------------

int32_t HeadingSteps(double fromX, double fromY, double toX, double toY) {
  // Headings are whole steps of 256 to a turn, the unit CosStep256 and SinStep256 take: 90 degrees
  // become 64.
  return RoundEven(AngleBetween(fromX, fromY, toX, toY) / kDegreesPerStep);
}

// The vertical tests come last, so they win if both coordinates differ. Two equal cells keep the
// current direction.
TMoveDirection StepDirection(TCoord2 from, TCoord2 to, TMoveDirection current) {
  if (to.x > from.x) current = md_Right;
  if (to.x < from.x) current = md_Left;
  if (to.y > from.y) current = md_Down;
  if (to.y < from.y) current = md_Up;
  return current;
}

TPoint2 TrailPointFor(TMoveDirection direction, float x, float y) {
  // The offsets move the trail from the sprite's corner to a point inside the picture: walking
  // right at (100, 200) gives (130, 234). Without a direction the corner itself is used.
  switch (direction) {
    case md_Right: return TPoint2{x + 30.0f, y + 34.0f};
    case md_Left: return TPoint2{x + 40.0f, y + 34.0f};
    case md_Down: return TPoint2{x + 30.0f, y + 52.0f};
    case md_Up: return TPoint2{x + 34.0f, y + 32.0f};
    default: return TPoint2{x, y};
  }
}

std::string WalkTrailName(TCoord2 cell, TTrailCode code) {
  std::string name = LocationOptions.FBirdsMoveFx;
  // Elsewhere the location's name is used as it stands. On the river a number and ".xml" are
  // added, taken from the level map or from the cell sprite, and 0 stands in for a missing cell.
  if (LocationOptions.FKind != lockind_River_1) return name;
  int32_t number = 0;
  if (code == tc_MapCode) {
    if (InGrid(cell.x, cell.y)) number = LevelData.Map[static_cast<size_t>(cell.x)][static_cast<size_t>(cell.y)];
  } else if (const TLevelSprite* sprite = LevelSpriteAt(cell.x, cell.y)) {
    number = sprite->Kind();
  }
  return name + "_" + std::to_string(number) + ".xml";
}

void LaunchWalkTrail(const std::string& name, TPoint2 pos, int32_t z) {
  if (BoardHooks.LaunchTrailBurst != nullptr && !name.empty()) {
    BoardHooks.LaunchTrailBurst(name, pos, z, TrailUpdateSpeed(CurrentLocationNumber));
  }
}

bool StepTowardsWaypoint(TAnimatedSprite& sprite, TCoord2 target, int32_t angle, float speed,
                         double& previousDistance) {
  // The animation keeps pace with the walk up to a limit: speed 2 gives 0.5, speed 4 gives 0.8,
  // and from about 4.4 on it stays at 0.85.
  sprite.SetAnimSpeed(std::min(speed * 0.15f + 0.2f, 0.85f));
  sprite.WriteX(static_cast<float>(sprite.X() + CosStep256(angle) * speed));
  sprite.WriteY(static_cast<float>(sprite.Y() + SinStep256(angle) * speed));
  const double d = Distance(sprite.X(), sprite.Y(), target.x, target.y);
  // Arrival is noticed when the distance stops shrinking, because a step rarely lands on the
  // target itself. With 5 units left and a speed of 12 the sprite ends 7 beyond, 7 is not less
  // than 5, and it is put back exactly on the target. This keeps errors from adding up along the
  // path.
  if (d < previousDistance) {
    previousDistance = d;
    return false;
  }
  sprite.WriteX(static_cast<float>(target.x));
  sprite.WriteY(static_cast<float>(target.y));
  return true;
}

const TLevelSprite* CountMoveAndFindStartCell(const TCoords2Array& Path) {
  // The move is counted before the path is tested, so a call that ends up creating no walker
  // counts too.
  ++Player.LevelMoves;
  HookRefreshTaskPanel(0);
  // A result other than nullptr therefore promises at least two path cells, which BeginWalk needs
  // for Path[1].
  if (Path.size() < 2 || SceneEngine == nullptr) return nullptr;
  return LevelSpriteAt(Path.front().x, Path.front().y);
}

void TWalkingPieceSprite::DoDraw() {
  if (!isDead()) TAnimatedSprite::DoDraw();
}

void TWalkingPieceSprite::UpdateMoveDirection() {
  // The direction runs from the cell before FPathIndex to the cell at it, so both have to lie
  // inside the path.
  if (FKilled || FPathIndex < 1 || static_cast<size_t>(FPathIndex) >= FMovePath.size()) return;
  FMoveDirection = StepDirection(FMovePath[static_cast<size_t>(FPathIndex - 1)],
                                 FMovePath[static_cast<size_t>(FPathIndex)], FMoveDirection);
  ShowMoveDirection();
}

TPoint2 TWalkingPieceSprite::TrailPoint() const { return TrailPointFor(FKilled ? md_None : FMoveDirection, X(), Y()); }

void TWalkingPieceSprite::AimAtPathCell() {
  FTarget = TargetOnCell(FMovePath[static_cast<size_t>(FPathIndex)]);
  FMoveAngle = HeadingSteps(X(), Y(), FTarget.x, FTarget.y);
  // Each leg starts with a distance larger than any on the board. Keeping the tiny distance left
  // from the last leg would make the first step of the new one look like an arrival.
  FPreviousDistance = kFarAway;
}

// The sprite has to stand at its start position already, because the first heading is measured
// from there. The path and index are stored before aiming for the same reason.
void TWalkingPieceSprite::BeginWalk(const TCoords2Array& Path) {
  const int32_t nextZ = ZOnCell(Path[1]);
  WriteZ(Path[1].y > Path[0].y ? nextZ : nextZ + BirdZOffset);
  const int32_t n = static_cast<int32_t>(Path.size()) - 1;
  FMovePath = Path;
  FPathIndex = 1;
  FMovesCount = n;
  AimAtPathCell();
  // Longer walks are faster: a path of four cells has three moves and a speed of 6, and from six
  // moves on the speed stays at 12.
  FSpeed = std::min(2.0f * static_cast<float>(n), 12.0f);
}

// Needs BeginWalk before it, since both the direction and the trail name are read from the stored
// path.
void TWalkingPieceSprite::LaunchFirstTrail(const TLevelSprite& StartCell) {
  UpdateMoveDirection();
  FKilled = false;
  FFxName = WalkTrailName(FMovePath.front(), FStyle.TrailCode);
  LaunchWalkTrail(FFxName, TrailPoint(), StartCell.Z());
}

void TWalkingPieceSprite::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  if (isDead()) return;
  MoveCarriedEffects();
  // FKilled splits the piece's life in two: it walks while the flag is false, then lingers while
  // the counter falls by 0.1 a tick. A counter of 8.0 lasts about 80 ticks. Carried effects are
  // moved in both phases.
  if (!FKilled) {
    StepAlongPath();
    return;
  }
  double& counter = LingerCounter();
  counter -= 0.1;
  if (counter <= 0.0) EndLinger();
}

// With three path cells FMovesCount is 2. Reaching cell 1 raises the index to 2 and aims at cell
// 2, and reaching that one raises it to 3, which is past the count and calls Arrive.
void TWalkingPieceSprite::StepAlongPath() {
  if (!StepTowardsWaypoint(*this, FTarget, FMoveAngle, FSpeed, FPreviousDistance)) return;
  if (FPathIndex < FMovesCount) WriteZ(ZOnCell(FMovePath[static_cast<size_t>(FPathIndex + 1)]) + BirdZOffset);
  ++FPathIndex;
  if (FPathIndex > FMovesCount) {
    Arrive();
    return;
  }
  const TCoord2 reached = FMovePath[static_cast<size_t>(FPathIndex - 1)];
  FFxName = WalkTrailName(reached, FStyle.TrailCode);
  TLevelSprite* cell = LevelSpriteAt(reached.x, reached.y);
  // Launched before the direction is updated, so the trail point still belongs to the leg just
  // finished.
  if (cell != nullptr) LaunchWalkTrail(FFxName, TrailPoint(), cell->Z());
  AimAtPathCell();
  UpdateMoveDirection();
  if (cell != nullptr && CellSinksUnderWalker(*cell)) cell->FAnimPosOffset = FStyle.SinkOffset;
}

// --- The walking bird ------------------------------------------------------------------------------------

TCoord2 TMovedBirdSprite::TargetOnCell(TCoord2 Cell) const { return WalkTarget(Cell); }

int32_t TMovedBirdSprite::ZOnCell(TCoord2 Cell) const { return BirdZAt(Cell); }

// The picture holds four runs of 16 frames: up from 0, right from 16, down from 32 and left from
// 48. Start, position and pattern are set together so that the new run shows at once.
void TMovedBirdSprite::ShowMoveDirection() {
  int32_t start = 0;
  switch (FMoveDirection) {
    case md_Right: start = 16; break;
    case md_Left: start = 48; break;
    case md_Down: start = 32; break;
    default: start = 0; break;
  }
  WriteAnimStart(start);
  SetAnimPos(static_cast<float>(start));
  WritePatternIndex(start);
}

void TMovedBirdSprite::Arrive() {
  // This walker still counts itself, as FKilled is set further down, so a count of 1 means no
  // other bird is walking and the shared looping sound may stop.
  if (CountMovingBirds() <= 1) StopWalkSound();
  (void)HookTutorialAllows(3, TCoord2{1, 1});
  const TCoord2 target = FMovePath.back();
  // The sprite that belongs to the target cell takes over the bird, and its kind, picture and
  // state are reset because it may still carry those of an earlier bird or egg.
  if (TBirdSprite* bird = BirdSpriteAt(target.x, target.y)) {
    bird->WriteKind(FKind);
    if (IsBirdColour(bird->FKind)) {
      bird->WriteImageName("Birds_idle_anim.image");
      // The colours share one picture with 16 frames each: kind 3 starts at 32 and begins on a
      // random frame from 32 to 47. Crows use a picture of their own, starting at 0.
      bird->WriteAnimStart(kFrames * (bird->FKind - 1));
      bird->SetAnimPos(static_cast<float>(Random(kFrames) + kFrames * (bird->FKind - 1)));
    } else {
      bird->WriteImageName("Birds_Crow_idle.image");
      bird->WriteAnimStart(0);
      bird->SetAnimPos(0.0f);
    }
    bird->SetScaleX(1.0f);
    bird->SetScaleY(1.0f);
    bird->FGrowOffset = TPoint2{};
    bird->UpdatePosition(LevelSpriteAt(target.x, target.y));
    bird->SetAnimCount(kFrames);
    bird->FAnimStage = 0;
    bird->SetDoAnimate(true);
    SetPatternInRun(*bird, bird->AnimPos());
    // The light has to copy the picture and frame after the bird's own are final, or the two would
    // not overlap.
    if (bird->FLightSprite != nullptr) {
      bird->FLightSprite->WriteImageName(bird->ImageName());
      bird->FLightSprite->WriteAnimStart(bird->AnimStart());
      bird->FLightSprite->SetAnimPos(bird->AnimPos());
      bird->FLightSprite->WritePatternIndex(bird->PatternIndex());
    }
    bird->SetVisible(true);
    bird->FEgg = false;
    if (bird->FEggSprite != nullptr) {
      bird->FEggSprite->SetVisible(false);
      bird->FEggSprite->FAnimStage = 0;
    }
    bird->FBounded = false;
    bird->FSmallBounded = false;
  }
  if (BoardHooks.HideWallAt != nullptr) BoardHooks.HideWallAt(target);
  WriteAlpha(0);
  // Set before the matches are resolved, so that CountMovingBirds no longer includes this walker.
  // The sprite itself lives on with alpha 0 until its linger time ends.
  FKilled = true;
  if (BoardHooks.ResolveMatchesAfterWalk != nullptr) BoardHooks.ResolveMatchesAfterWalk();
}

TMovedBirdSprite* StartBirdMove(const TCoords2Array& Path, int32_t Kind) {
  const TLevelSprite* startCell = CountMoveAndFindStartCell(Path);
  if (startCell == nullptr || !IsFreeBirdCode(Kind)) return nullptr;
  const TCoord2 start = Path.front();

  auto* walker = CreateSprite<TMovedBirdSprite>(SceneEngine);
  walker->FKind = Kind;
  walker->pX = start.x;
  walker->pY = start.y;
  walker->WriteImageName(KindPicture(Kind, "move"));
  // Position comes before BeginWalk, which aims from it, and BeginWalk comes before
  // LaunchFirstTrail, which reads the path it stores.
  walker->WriteX(startCell->X() - 10.0f);
  walker->WriteY(startCell->Y() - 10.0f);
  walker->SetAnimCount(kFrames);
  walker->WriteAnimStart(0);
  walker->SetAnimLooped(true);
  walker->SetAnimPlayMode(pmForward);
  walker->SetAnimPos(static_cast<float>(Random(kFrames)));
  walker->SetDoAnimate(true);
  walker->SetVisible(true);
  walker->SetMoved(true);
  walker->BeginWalk(Path);
  StopWalkSound();
  SoundFxCommand(msg_Start, sfx_bird_move, true, GameOptions.SoundFxVolume, walker->MoveSoundPitch());
  walker->FKilledCOunter = 8.0;
  walker->LaunchFirstTrail(*startCell);

  // The cell's own sprite is only hidden, not removed, as a later arrival on this cell fills it
  // again.
  if (TBirdSprite* source = BirdSpriteAt(start.x, start.y)) {
    if (source->FLightSprite != nullptr) source->FLightSprite->SetVisible(false);
    source->SetEffect(beNormal);
    source->SetVisible(false);
  }
  return walker;
}

int32_t CountMovingBirds() {
  int32_t count = 0;
  ForEachMovingPiece<TMovedBirdSprite>([&](TMovedBirdSprite& walker) {
    if (!walker.FKilled) ++count;
  });
  return count;
}

// Ends the walkers without Arrive, so no bird is put on a target cell and no matches are resolved.
void KillMovedBirds() {
  ForEachMovingPiece<TMovedBirdSprite>([](TMovedBirdSprite& walker) { walker.Dead(); });
}

// --- Destroyed birds ------------------------------------------------------------------------------------

TKilledBirdSprite::~TKilledBirdSprite() {
  // A particle system can end before the sprite does, so the pointer is checked with the manager
  // before it is used.
  if (FFX != nullptr && ParticleManager.IsPSAlive(FFX)) FFX->Kill();
}

void TKilledBirdSprite::RenderTrail() {
  if (FFX == nullptr || !ParticleManager.IsPSAlive(FFX)) return;
  const TSpriteEngine* engine = Engine();
  FFX->Render(engine != nullptr ? -engine->ViewX() : 0.0f, engine != nullptr ? -engine->ViewY() : 0.0f);
}

void TKilledBirdSprite::DoDraw() {
  TAnimatedSprite::DoDraw();
  RenderTrail();
}

void TKilledBirdSprite::DoNotDraw() { RenderTrail(); }

// The stages run in three chains: 2, 3 for a match, 12, 13, 14, 15 for an explosion, and 22, 23,
// 24 for burning. Each ends in FinishKilledBird.
void TKilledBirdSprite::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  if (isDead()) return;
  if (FFX != nullptr && !ParticleManager.IsPSAlive(FFX)) FFX = nullptr;
  if (FFX != nullptr) FFX->Update(0.01f);
  switch (FAnimStage) {
    case 2: {
      // Progress along the curve runs from 0 to 1. The speed grows from 0 by 0.0003 a tick and
      // passes 0.01 after 34 ticks, so the whole flight takes about 115 ticks.
      if (FSpeed < FSpeedMax) FSpeed += 0.0003f;
      if (FMotionCounter < 1.0f) FMotionCounter += FSpeed;
      if (FMotionCounter >= 1.0f) {
        FMotionCounter = 1.0f;
        FAnimStage = 3;
        if (FFX != nullptr) {
          // No new particles are added from here on, and stage 3 waits about 30 ticks for those in
          // the air before the system is killed.
          FFX->RemoveAllEmitters();
          FFX->Stop(false);
        }
        FTimeCounter = 3.0f;
      }
      const TPoint2 old{X(), Y()};
      const TPoint2 now = QuadBezierPoint(FStart, FMiddle, FTarget, FMotionCounter);
      // The heading from the old to the new point: the reverse direction turned by half a turn.
      const int32_t degrees = RoundEven(AngleBetween(now.x, now.y, old.x, old.y) + 180.0);
      SetAngle(static_cast<float>((degrees / kDegreesPerStep + 60.0) / 40.0));
      WriteX(now.x);
      WriteY(now.y);
      if (FFX != nullptr) FFX->MoveTo(now, false);
      break;
    }
    case 3:
      FTimeCounter -= 0.1f;
      if (FTimeCounter <= 0.0f) FinishKilledBird(this);
      break;
    case 12:
      FTimeCounter -= 1.0f;
      if (FTimeCounter <= 0.0f) {
        FAnimStage = 13;
        FTimeCounter = 35.0f;
        SetDoAnimate(true);
      }
      break;
    case 13:
      FTimeCounter -= 1.0f;
      if (FTimeCounter <= 0.0f) {
        FTimeCounter = 255.0f;
        FAnimStage = 14;
      }
      break;
    case 14:
    case 24:
      // 255 falls by 10 and never meets 0 exactly: the fade ends at 0 or below.
      FTimeCounter -= 10.0f;
      WriteAlpha(std::clamp(RoundEven(FTimeCounter), 0, 255));
      if (FTimeCounter <= 0.0f) {
        // The fade takes 26 ticks from 255. An explosion then spends one more tick in stage 15,
        // while a burned bird finishes right here.
        if (FAnimStage == 14) {
          FAnimStage = 15;
        } else {
          FinishKilledBird(this);
        }
      }
      break;
    case 15:
      FinishKilledBird(this);
      break;
    case 22: {
      FTimeCounter -= 1.0f;
      // The scale trembles between 0.968 and 1.032 until the counter reaches 0.
      const float shiver = std::sin(FTimeCounter) * 0.032f + 1.0f;
      SetScaleX(shiver);
      SetScaleY(shiver);
      if (FTimeCounter <= 0.0f) FAnimStage = 23;
      break;
    }
    case 23:
      // A burned bird is followed by a second sprite that flies off from the same corner, and that
      // launch does the counting. The bounded variant only fades out. The stage changes in the
      // same tick, so the second launch happens once.
      if (FAnimKind == kbak_BurnedByLightning) {
        // The sprite is drawn centred (draw mode 1): its top-left corner is half its scaled size back.
        const float left = X() - static_cast<float>(PatternWidth()) * ScaleX() / 2.0f;
        const float top = Y() - static_cast<float>(PatternHeight()) * ScaleY() / 2.0f;
        LaunchKilledBird(FKind, pX, pY, kbak_Match, FTarget, 5000, left, top);
      }
      FAnimStage = 24;
      FTimeCounter = 255.0f;
      break;
    default:
      break;
  }
}

TKilledBirdSprite* LaunchKilledBird(int32_t Kind, int32_t x, int32_t y, TKilledBirdAnimKind AnimKind, TPoint2 Target,
                                    int32_t Z, float Left, float Top) {
  if (SceneEngine == nullptr || !IsFreeBirdCode(Kind)) return nullptr;
  auto* s = CreateSprite<TKilledBirdSprite>(SceneEngine);
  s->FKind = Kind;
  s->FAnimKind = AnimKind;
  s->pX = x;
  s->pY = y;
  s->FTarget = Target;
  s->SetAnimPos(0.0f);
  s->FTimeCounter = 100.0f;
  s->FSpeedMax = 0.01f;
  s->FSpeed = 0.0f;
  s->FSpeed_k = 1.0f;
  s->FPreviousDistance = kFarAway;
  s->WriteDrawMode(1);
  s->FMotionCounter = 0.0f;
  s->SetVisible(true);
  s->SetMoved(true);

  auto centre = [&](const std::string& picture) {
    s->WriteImageName(picture);
    // Turns the given top-left corner into the centre that draw mode 1 expects, after the picture
    // is set because the size depends on it: a left edge of 200 with a width of 80 at scale 1
    // gives 240.
    s->WriteX(Left + static_cast<float>(s->PatternWidth()) / 2.0f * s->ScaleX());
    s->WriteY(Top + static_cast<float>(s->PatternHeight()) / 2.0f * s->ScaleY());
    s->SetAnimCount(kFrames);
    s->WriteAnimStart(0);
    s->SetAnimPos(0.0f);
    s->WriteZ(Z);
    s->FMoveAngle = HeadingSteps(s->X(), s->Y(), Target.x, Target.y);
  };
  auto countCrow = [&] {
    if (Kind != CrowKind) return;
    ++Player.CrownsKilled;
    HookCheckAward(10);
  };

  switch (AnimKind) {
    case kbak_Match:
      // Counted before the refresh, so that the task panel already sees this bird.
      CountMatchedBird(Player, Kind);
      HookRefreshTaskPanel(0);
      countCrow();
      centre(KindPicture(Kind, "fly"));
      s->SetAnimSpeed(3.5f);
      s->SetAnimLooped(true);
      s->SetAnimPlayMode(pmPingPong);
      s->SetDoAnimate(true);
      s->FAnimStage = 2;
      s->SetAngle(static_cast<float>((s->FMoveAngle + 60) / 40.0));
      s->FFX = ParticleManager.Launch("bird_" + std::to_string(Kind) + "_fly_fx.xml", TPoint2{s->X(), s->Y()});
      if (s->FFX != nullptr) {
        // The sprite draws the trail itself in RenderTrail, so the particle system must not also
        // be drawn by its manager.
        s->FFX->SetManualRender(true);
        if (Particles1 != nullptr) s->FFX->ParseEmittersRecord("bird_" + std::to_string(Kind) + "_fly_fx.xml", *Particles1);
        if (SceneEngine->Images() != nullptr) {
          if (const platform::TImage* feathers = SceneEngine->Images()->Find("Feather_particles.image")) {
            s->FFX->WriteTexture(feathers);
          }
        }
        s->FFX->SetSpeedMultiply(1.5f);
      }
      break;
    case kbak_Explode:
      centre("Birds_1_anim_explosion.image");
      s->SetAnimSpeed(0.5f);
      s->SetAnimLooped(false);
      s->SetAnimPlayMode(pmForward);
      // The explosion stays on its first frame for the 10 ticks of stage 12, and stage 13 starts
      // the animation.
      s->SetDoAnimate(false);
      s->FAnimStage = 12;
      s->FTimeCounter = 10.0f;
      countCrow();
      break;
    case kbak_BurnedByLightning:
    case kbak_BurnedByLightningBounded:
      centre(KindPicture(Kind, "burn"));
      s->SetAnimSpeed(1.5f);
      s->SetAnimLooped(false);
      s->SetAnimPlayMode(pmForward);
      s->SetDoAnimate(true);
      s->FAnimStage = 22;
      s->FTimeCounter = 50.0f;
      s->SetAngle(static_cast<float>(Random(120)) * 0.01f - 0.6f);
      break;
  }
  s->FStart = TPoint2{s->X(), s->Y()};
  // Gives the flight curve a random bend: k runs from 0.10 to 0.89, so with start x 400 and target
  // x 1000 the middle point lies between 140 and 1246. Its height is always halfway.
  const float k = static_cast<float>(Random(80)) / 100.0f + 0.1f;
  s->FMiddle = TPoint2{(Target.x + s->FStart.x) * k, (Target.y + s->FStart.y) * 0.5f};
  return s;
}

void FinishKilledBird(TKilledBirdSprite* sprite) {
  // The test for a dead sprite makes repeated calls harmless, so the turn check below runs once
  // for each sprite.
  if (sprite == nullptr || sprite->isDead()) return;
  if (sprite->FFX != nullptr && ParticleManager.IsPSAlive(sprite->FFX)) sprite->FFX->Kill();
  sprite->FFX = nullptr;
  sprite->Dead();
  if (BoardHooks.ForceTurnIfNoFreeBirds != nullptr) BoardHooks.ForceTurnIfNoFreeBirds();
}

void KillKilledBirds() {
  // Goes through FinishKilledBird and not straight to Dead, so trails are killed and the turn
  // check still runs.
  ForEachOfClass<TKilledBirdSprite>([](TKilledBirdSprite& sprite) { FinishKilledBird(&sprite); });
}

}  // namespace orvane
