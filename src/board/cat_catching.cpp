/*
 * Takes a matched cat off the board and plays the scene in which birds carry it away.
 * KillMatchedCat shows the key or bonus the cat held, has CreateKilledCat count the score and
 * build the scene, then clears the cell and lets the board go on at once. The scene is one
 * TKilledCatSprite that moves its bubble and up to four bird sprites from its own DoMove: stage 2
 * gathers the birds, stage 3 flies off, stage 4 waits. FreeKilledCatBirds then ends all of them
 * together. A bird's index is its seat and must mean the same in every seat table.
 */
#include "board/cat_catching.h"

#include <algorithm>
#include <string>

#include "board/bird_sprites.h"
#include "board/board_build.h"
#include "board/board_grid.h"
#include "board/board_hooks.h"
#include "board/board_input.h"
#include "board/cats.h"
#include "board/destruction.h"
#include "engine/angle_tables.h"
#include "engine/effect_sprites.h"
#include "engine/numbers.h"
#include "engine/particles/particle_manager.h"
#include "engine/particles/particle_system.h"
#include "engine/random.h"
#include "engine/shared_routines.h"
#include "engine/sprites/sprite_engine.h"
#include "platform/image_list.h"
#include "shell/input_routing.h"
#include "shell/profiles.h"
#include "shell/sound_service.h"

namespace orvane {

namespace {

constexpr int32_t kFrames = 16;
constexpr double kDegreesPerStep = 1.40625;
constexpr float kFlyOffY = -200.0f;
constexpr std::array<TPoint2, 4> kBubbleOffsets{{{64.0f, -65.0f}, {64.0f, -65.0f}, {-120.0f, -75.0f}, {0.0f, 0.0f}}};
// All four seats lie below the depth 5002 that the cat gets for the flight.
constexpr std::array<int32_t, 4> kSeatZ{5001, 5001, 4998, 4998};
constexpr std::array<float, 4> kSeatAngle{0.0f, 0.0f, 0.5f, -0.5f};

// Turns degrees into the 256 steps per circle that CosStep256 and SinStep256 take: 90 degrees
// become 64.
int32_t HeadingSteps(double fromX, double fromY, double toX, double toY) {
  return RoundEven(AngleBetween(fromX, fromY, toX, toY) / kDegreesPerStep);
}

// Adding 1 keeps the divisor from being 0. A draw of 0 gives 1.0 and a draw of 3 gives 0.25, so
// small values are far more frequent than large ones.
float RandomSway() { return 1.0f / static_cast<float>(Random(99) + 1); }

// The index counts from 1, as in the bubble's picture name, so 2 reads entry 1. The clamp also
// maps the unset value 0 to the first entry.
TPoint2 BubbleOffset(uint8_t index) { return kBubbleOffsets[static_cast<size_t>(std::clamp<int32_t>(index, 1, 3) - 1)]; }

// The bird was in the player's hand: the drag ends as when a group takes it, so the bird is not carried
// off by the cat and walked by the player at once.
void TakeBirdFromHand(TCoord2 cell) {
  if (DragedBird == nullptr || DragedBird->pX != cell.x || DragedBird->pY != cell.y) return;
  CancelBirdDrag();
  MouseReleased = false;
  // The preview effect is cloned before the preview is cleared, because the copy has to be taken
  // while the original still exists.
  if (BoardInputHooks.PathPreviewFx != nullptr) {
    if (TXParticleSystem* fx = BoardInputHooks.PathPreviewFx()) CloneParticleFx(*fx, 10, 0.0f, 0.0f, 1.0f, 0.01f);
  }
  if (BoardInputHooks.ClearPathPreview != nullptr) BoardInputHooks.ClearPathPreview();
}

template <class T, class F>
void ForEachOfClass(F&& action) {
  if (SceneEngine == nullptr) return;
  const int32_t n = SceneEngine->Count();
  for (int32_t i = 0; i < n; ++i) {
    if (auto* sprite = dynamic_cast<T*>(SceneEngine->Items(i))) action(*sprite);
  }
}

}  // namespace

// --- The catching bird -----------------------------------------------------------------------------------

TKilledCatBirdSprite::~TKilledCatBirdSprite() { KillFx(); }

void TKilledCatBirdSprite::KillFx() {
  if (FFX != nullptr && ParticleManager.IsPSAlive(FFX)) FFX->Kill();
  FFX = nullptr;
}

// Both the normal draw and DoNotDraw come here, so the feathers stay on screen even when the bird
// itself is not drawn.
void TKilledCatBirdSprite::RenderFx() {
  if (FFX == nullptr || !ParticleManager.IsPSAlive(FFX)) return;
  const TSpriteEngine* engine = Engine();
  FFX->Render(engine != nullptr ? -engine->ViewX() : 0.0f, engine != nullptr ? -engine->ViewY() : 0.0f);
}

void TKilledCatBirdSprite::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  if (isDead()) return;
  if (FFX != nullptr && !ParticleManager.IsPSAlive(FFX)) FFX = nullptr;
  if (FFX != nullptr) FFX->Update(0.01f);
}

void TKilledCatBirdSprite::DoDraw() {
  TAnimatedSprite::DoDraw();
  RenderFx();
}

void TKilledCatBirdSprite::DoNotDraw() { RenderFx(); }

// --- The caught cat --------------------------------------------------------------------------------------

void TKilledCatSprite::StartFlyOff() {
  // Sets up everything stage 3 depends on. The heading is measured once, from the present
  // position, and kept for the whole flight, so FTarget must be set before this is called.
  FAnimStage = 3;
  FSpeedMax = 13.0f;
  FSpeed = 2.0f;
  FPreviousDistance = 7777.0;
  FMoveAngle = HeadingSteps(X(), Y(), FTarget.x, FTarget.y);
  SetAnim(CatImage(FKind, "fly"), 0, kFrames, 0.75f, true, pmPingPong);
  SetAnimPos(0.0f);
  FTimeCounter = 100.0f;
  SetDoAnimate(true);
  WriteZ(5002);
}

void TKilledCatSprite::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  if (isDead()) return;
  // The bubble gains 4 alpha per tick, 64 ticks to full, and does so while still hidden; a late
  // first arrival therefore shows it opaque at once. It sways 3 pixels around its offset,
  // vertically twice as fast as horizontally.
  if (TAnimatedSprite* bubble = FBubbleSprite) {
    bubble->WriteAlpha(std::min(bubble->Alpha() + 4, 255));
    const TPoint2 offset = BubbleOffset(FBubbleIndex);
    bubble->WriteX(static_cast<float>(X() + offset.x + 3.0 * SinStep256(RoundEven(FTimeCounter * 0.2))));
    bubble->WriteY(static_cast<float>(Y() + offset.y + 3.0 * SinStep256(RoundEven(FTimeCounter * 0.4))));
  }
  switch (FAnimStage) {
    case 2:
      for (TKilledCatBirdSprite* bird : FMatchedBirds) {
        // StartFlyOff can be called inside this loop. The stage test then keeps the remaining
        // birds from moving in the same tick; stage 3 places them by their seats.
        if (bird == nullptr || !bird->FBirdMoved || FAnimStage != 2) continue;
        bird->WriteX(static_cast<float>(bird->X() + CosStep256(bird->FBirdMoveAngle) * bird->FBirdSpeed));
        bird->WriteY(static_cast<float>(bird->Y() + SinStep256(bird->FBirdMoveAngle) * bird->FBirdSpeed));
        const double d = Distance(bird->X(), bird->Y(), bird->FBirdTarget.x, bird->FBirdTarget.y);
        // The speed for the next tick falls with the distance: 6.5 at 100 pixels, 2.0 at 10. The
        // 1.5 keeps the bird from creeping to a halt before its seat.
        bird->FBirdSpeed = static_cast<float>(d * 0.05 + 1.5);
        bird->SetAnimSpeed(1.5f + RandomSway());
        // A bird has arrived on the first tick that brings it no closer. From 0.5 pixels away it
        // moves 1.525, ends 1.025 beyond the seat and stops; stage 3 then sets it exactly on the
        // seat.
        if (d < bird->FBirdPreviousDistance) {
          bird->FBirdPreviousDistance = d;
          continue;
        }
        if (FBubbleSprite != nullptr) FBubbleSprite->SetVisible(true);
        FTimeCounter = 3.0f;
        bird->FBirdMoved = false;
        --FBirdsInMotionCount;
        if (FBirdsInMotionCount <= 0) StartFlyOff();
      }
      break;
    case 3: {
      // From 2 to the limit of 13 in steps of 0.22 takes about 50 ticks.
      if (FSpeed < FSpeedMax) FSpeed += 0.22f;
      WriteX(static_cast<float>(X() + CosStep256(FMoveAngle) * FSpeed));
      WriteY(static_cast<float>(Y() + SinStep256(FMoveAngle) * FSpeed));
      const double d = Distance(X(), Y(), FTarget.x, FTarget.y);
      if (d < FPreviousDistance) {
        FPreviousDistance = d;
      } else {
        (void)HookTutorialAllows(4, TCoord2{1, 1});
        // The 8 added below still applies in this tick, so stage 4 starts counting from 11.
        FTimeCounter = 3.0f;
        FAnimStage = 4;
        for (TKilledCatBirdSprite* bird : FMatchedBirds) {
          if (bird == nullptr || bird->FFX == nullptr || !ParticleManager.IsPSAlive(bird->FFX)) continue;
          bird->FFX->RemoveAllEmitters();
          bird->FFX->Stop(false);
        }
      }
      // In flight the counter is the phase of the birds' bobbing: 8 of 256 steps per tick make one
      // swing of 5 pixels either way every 32 ticks.
      FTimeCounter += 8.0f;
      for (size_t i = 0; i < FMatchedBirds.size(); ++i) {
        // Seats without a bird stay null. The others are placed relative to the cat, which was
        // moved just above, so they follow it without lagging a tick.
        TKilledCatBirdSprite* bird = FMatchedBirds[i];
        if (bird == nullptr) continue;
        bird->WriteX(X() + CatBirdSeats[i].x);
        bird->WriteY(static_cast<float>(Y() + CatBirdSeats[i].y + 5.0 * SinStep256(RoundEven(FTimeCounter))));
        if (bird->FFX != nullptr && ParticleManager.IsPSAlive(bird->FFX))
          bird->FFX->MoveTo(TPoint2{bird->X(), bird->Y()}, false);
        bird->WriteZ(kSeatZ[i]);
        bird->SetAngle(kSeatAngle[i]);
      }
      break;
    }
    case 4:
      if (FTimeCounter > 0.0f) {
        // At 0.1 per tick the wait lasts about 110 ticks, in which the feathers still in the air
        // can fade before everything is ended.
        FTimeCounter -= 0.1f;
      } else {
        FreeKilledCatBirds(this);
      }
      break;
    default:
      break;
  }
}

void TKilledCatSprite::DoDraw() {
  TAnimatedSprite::DoDraw();
  // The bubble is set to manual rendering, so it is drawn here, straight after the cat and on top
  // of it.
  if (FBubbleSprite != nullptr && FBubbleSprite->Visible()) FBubbleSprite->DoDraw();
}

// --- Catching --------------------------------------------------------------------------------------------

TKilledCatSprite* CreateKilledCat(const TMatchedCat& m, int32_t code, TCoord2 target, float X, float Y) {
  // Score and counters come before the engine test, so a catch counts even when no scene can be
  // shown.
  AddLevelScore(CatScore(code));
  ++Player.LevelCatsMatched;
  if (SceneEngine == nullptr) return nullptr;
  auto* scene = CreateSprite<TKilledCatSprite>(SceneEngine);
  scene->FKind = code;
  scene->pX = m.pX;
  scene->pY = m.pY;
  scene->SetAnim(CatImage(code, "match"), 0, kFrames, 0.75f, false, pmForward);
  scene->SetAnimPos(0.0f);
  scene->WritePatternIndex(0);
  scene->SetDoAnimate(true);
  scene->WriteX(X);
  scene->WriteY(Y);
  scene->FStartPos = TPoint2{X, Y};
  scene->FTarget = target;
  const TLevelSprite* cell = LevelSpriteAt(m.pX, m.pY);
  // Without a cell sprite the depth follows from the row, so the cat still sorts correctly among
  // its neighbours.
  scene->WriteZ((cell != nullptr ? cell->Z() : CellZStep * m.pY) + 3);
  scene->FTimeCounter = 0.0f;
  scene->FAnimStage = 2;

  auto* bubble = CreateSprite<TAnimatedSprite>(SceneEngine);
  scene->FBubbleIndex = static_cast<uint8_t>(Random(3) + 1);
  bubble->WriteAlpha(0);
  bubble->WriteImageName("bubble_MatchCat_" + std::to_string(scene->FBubbleIndex) + ".image");
  bubble->WriteX(X);
  bubble->WriteY(Y);
  bubble->SetVisible(false);
  bubble->SetManualRender(true);
  scene->FBubbleSprite = bubble;

  const platform::TImageList* images = SceneEngine->Images();
  int32_t seated = 0;
  // The index is the bird's place around the cat and stays its seat for the whole scene; (-1, -1)
  // marks a place without a bird.
  for (size_t i = 0; i < m.birds.size(); ++i) {
    const TCoord2 c = m.birds[i];
    if (c.x == -1 && c.y == -1) continue;
    TBirdSprite* source = BirdSpriteAt(c.x, c.y);
    // A bird that another catch or group took meanwhile is hidden already and has no seat.
    if (source == nullptr || !IsBirdAt(c.x, c.y)) continue;
    TakeBirdFromHand(c);
    const int32_t colour = source->Kind();
    auto* bird = CreateSprite<TKilledCatBirdSprite>(SceneEngine);
    scene->FMatchedBirds[i] = bird;
    scene->FBirdsInMotionCount = 1;
    bird->FBirdMoved = true;
    bird->WriteDrawMode(1);
    // Places 0 and 2 use the left-hand pictures, 1 and 3 the right-hand ones.
    const bool left = i == 0 || i == 2;
    bird->SetAnim("Birds_" + std::to_string(colour) + (left ? "_anim_matchcat_left.image" : "_anim_matchcat_right.image"),
                  0, kFrames, 2.0f + RandomSway(), true, pmPingPong);
    bird->SetAnimPos(0.0f);
    bird->SetDoAnimate(true);
    // In draw mode 1 the position is the picture's centre, so half its size is added to begin
    // exactly where the board's bird stood: X 200 with a picture 128 wide at scale 1 gives 264.
    bird->WriteX(source->X() + static_cast<float>(bird->PatternWidth()) / 2.0f * source->ScaleX());
    bird->WriteY(source->Y() + static_cast<float>(bird->PatternHeight()) / 2.0f * source->ScaleY());
    bird->WriteZ(5001);
    scene->FTimeCounter = 100.0f;
    bird->FFX = ParticleManager.Launch("bird_" + std::to_string(colour) + "_match_fx.xml",
                                       TPoint2{bird->X() + 64.0f, bird->Y() + 64.0f});
    if (bird->FFX != nullptr) {
      bird->FFX->SetManualRender(true);
      if (images != nullptr) {
        if (const platform::TImage* feathers = images->Find("Feather_particles.image")) bird->FFX->WriteTexture(feathers);
      }
      // The effect is run ahead by 25 * 0.1 = 2.5 so that the feathers are already out when it is
      // first drawn. Only then are the emitters removed, as an effect without them would have
      // produced nothing.
      for (int32_t k = 0; k < 25; ++k) bird->FFX->Update(0.1f);
      bird->FFX->RemoveAllEmitters();
      bird->FFX->Stop(false);
    }
    bird->FBirdOffset = CatBirdSeats[i];
    // The seat is fixed from the cat's position now, which holds because the cat stands still
    // throughout stage 2.
    bird->FBirdTarget = TPoint2{X + CatBirdSeats[i].x, Y + CatBirdSeats[i].y};
    bird->FBirdMoveAngle = HeadingSteps(bird->X(), bird->Y(), bird->FBirdTarget.x, bird->FBirdTarget.y);
    bird->FBirdSpeed = 0.2f;
    bird->FBirdPreviousDistance = 7777.0;
    source->SetEffect(beNormal);
    // The board's bird is hidden only after its kind, position and scale have been read for the
    // scene's bird.
    source->SetVisible(false);
    if (source->FLightSprite != nullptr) source->FLightSprite->SetVisible(false);
    ++seated;
  }
  // Without a bird to wait for, the gathering would never end.
  if (seated == 0) scene->StartFlyOff();
  return scene;
}

void KillMatchedCat(const TMatchedCat& m) {
  TCatSprite* cat = CatSpriteAt(m.pX, m.pY);
  // One search can report a cat that an earlier catch of the same list has taken already: it is
  // caught once only.
  if (cat != nullptr && cat->Visible() && !cat->FNewShadow) {
    PlayCatMatchSound();
    const TCoord2 target{RoundEven(cat->X()), static_cast<int32_t>(kFlyOffY)};
    const TCoord2 cell{m.pX, m.pY};
    // An event puts its piece into the cat's own cell. Bonus values outside 1 to 5 and other
    // events leave nothing behind.
    if (cat->FEvent_name == "event_drop_key") {
      if (CatPieceHooks.ShowKeyAt != nullptr) CatPieceHooks.ShowKeyAt(cell);
    } else if (cat->FEvent_name == "event_drop_bonus" && cat->FEvent_value >= 1 && cat->FEvent_value <= 5) {
      if (CatPieceHooks.ShowBonusAt != nullptr) CatPieceHooks.ShowBonusAt(cell, cat->FEvent_value);
    }
    // Has to come before the fields are reset below, since kind and position are still read from
    // the standing cat.
    CreateKilledCat(m, cat->FKind, target, cat->X(), cat->Y());
    ++Player.CatsWereKilled;
    HookCheckAward(4);
    cat->FNewShadow = false;
    // The cell's sprite is kept and used for later cats, so the event is cleared; otherwise the
    // next one could hand out the same key or bonus again.
    cat->FEvent_name = "event_nil";
    cat->FEvent_value = 0;
    cat->KillStandingFx();
    cat->SetVisible(false);
    // Matches are resolved and new cats brought in only now that the caught cat is hidden and its
    // cell reads as free.
    ResolveMatchesAfterHatch();
    SpawnCats();
  }
  HookRefreshTaskPanel(0);
}

void KillMatchedCats(const TMatchedCatsList& cats) {
  for (const TMatchedCat& m : cats) KillMatchedCat(m);
  PathPreviewDirty = true;
}

// Safe to call twice: null and dead scenes are ignored.
void FreeKilledCatBirds(TKilledCatSprite* sprite) {
  if (sprite == nullptr || sprite->isDead()) return;
  if (sprite->FBubbleSprite != nullptr) sprite->FBubbleSprite->Dead();
  sprite->FBubbleSprite = nullptr;
  // The loop takes the pointers by reference so that clearing them reaches the array and no dead
  // bird stays in it. Each bird's feathers are killed before the bird is.
  for (TKilledCatBirdSprite*& bird : sprite->FMatchedBirds) {
    if (bird == nullptr) continue;
    bird->KillFx();
    bird->Dead();
    bird = nullptr;
  }
  sprite->Dead();
}

void KillAllKilledCats() {
  ForEachOfClass<TKilledCatSprite>([](TKilledCatSprite& s) { FreeKilledCatBirds(&s); });
}

// Counts scenes, not birds, and includes those in the closing wait, so the number falls to 0 only
// when the last scene has been ended.
int32_t CountKilledCats() {
  int32_t n = 0;
  ForEachOfClass<TKilledCatSprite>([&](TKilledCatSprite& s) { n += s.isDead() ? 0 : 1; });
  return n;
}

}  // namespace orvane
