// The effect sprites' steps and factories.
#include "engine/effect_sprites.h"

#include <algorithm>
#include <cmath>

#include "engine/angle_tables.h"
#include "engine/numbers.h"
#include "engine/particles/particle_manager.h"
#include "engine/random.h"
#include "engine/shared_routines.h"
#include "engine/sprites/sprite_engine.h"

namespace orvane {
namespace {

TSpriteEngine* GEffectsEngine = nullptr;

// The heading from `from` to `to` in 1/256 turns, wrapped to a byte as the step tables expect.
int64_t Heading256(float fromX, float fromY, TPoint2 to) {
  // 1.40625 is 360/256, so 90 degrees gives 64. The mask folds a full turn back to 0 and brings
  // negative angles into range: -90 gives -64, then 192.
  const double degrees = AngleBetween(fromX, fromY, to.x, to.y);
  return static_cast<int64_t>(static_cast<uint8_t>(RoundEven(degrees / 1.40625) & 0xFF));
}

}  // namespace

void SetEffectsEngine(TSpriteEngine* Engine) { GEffectsEngine = Engine; }

// Looked up afresh at each call, so after a switch the KillAll functions no longer reach sprites
// made in the previous engine.
TSpriteEngine* EffectsEngine() { return GEffectsEngine != nullptr ? GEffectsEngine : SceneEngine; }

// --- TParticleFxAnimation ----------------------------------------------------------------------------

TParticleFxAnimation::TParticleFxAnimation(TSprite* AParent) : TAnimatedSprite(AParent) {}

TParticleFxAnimation::~TParticleFxAnimation() { ReleaseSystem(); }

// Keeps the serial beside the pointer, because the pointer alone cannot show whether the manager
// has since freed that system. FFX is overwritten without being killed, so call this only while
// FFX is nullptr.
void TParticleFxAnimation::TakeSystem(TXParticleSystem* System) {
  FFX = System;
  FFXSerial = System != nullptr ? System->Serial() : 0;
}

void TParticleFxAnimation::ReleaseSystem() {
  if (FFX == nullptr) return;
  // The manager may have freed every system already (KillAll at shutdown): kill only our own, and look
  // it up before touching it.
  if (ParticleManager.IsPSAlive(FFX, FFXSerial)) FFX->Kill();
  FFX = nullptr;
  FFXSerial = 0;
}

// Runs in stages: orbit, delayed launch, timed emission, then a wait for the last particles.
// Bursts and clones begin at the wait, because their factories leave FTimed and FLaunchPending
// false.
void TParticleFxAnimation::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  if (isDead()) return;

  if (FMoved) {
    // The clock gains 0.1 per move whatever MoveCount is, so an angular speed of 1 takes about 63
    // moves to go round. It also runs during the launch delay, so the system starts at the orbit's
    // current point.
    FTimeCounter += 0.1;
    const float x = static_cast<float>(FStartPos.x + std::cos(FTimeCounter * FMovSpeed.x) * FMovRadius.x);
    const float y = static_cast<float>(FStartPos.y + std::sin(FTimeCounter * FMovSpeed.y) * FMovRadius.y);
    SetPos(x, y);
    if (FFX != nullptr) FFX->MoveTo(TPoint2{x, y}, false);
  }

  if (FFX == nullptr && FLaunchPending) {
    // The early return keeps the delay from using up FLifeTime. A DelayTime of 3 skips three moves
    // and launches in the fourth; so does 2.5, as the last 0.5 still costs a whole move.
    if (FDelayTime > 0.0f) {
      FDelayTime -= 1.0f;
      return;
    }
    FLaunchPending = false;
    TakeSystem(ParticleManager.Launch(FFxName, TPoint2{X(), Y()}));
    if (FFX == nullptr) {
      KillParticleFx(this);
      return;
    }
    FFX->SetManualRender(true);
    // The emitters are read before the prewarm so that its updates already run with them. This may
    // be long after the factory call, so the archive must outlive the delay.
    if (FDataLink != nullptr) FFX->ParseEmittersRecord(FFxName, *FDataLink);
    for (int32_t i = 0; i < FUpdateCount; ++i) FFX->Update(FSpeed);
  }

  if (!FTimed) {
    if (FFX != nullptr) {
      FFX->Update(FSpeed);
      if (FFX->ParticlesAlive() > 0) return;
    }
    KillParticleFx(this);
    return;
  }

  if (FFX != nullptr) FFX->Update(FSpeed);
  // The launching move counts towards the lifetime: with LifeTime 3 and UpdateCount 10 the system
  // has had 13 updates when it is stopped. Clearing FTimed sends the next move into the waiting
  // stage.
  FLifeTime -= 1.0f;
  if (FLifeTime > 0.0f) return;
  if (FFX != nullptr) FFX->Stop(false);
  FTimed = false;
}

void TParticleFxAnimation::DoDraw() {
  if (FFX != nullptr) FFX->Render(0.0f, 0.0f);
}

// --- TSpriteAnimationFx --------------------------------------------------------------------------------

TSpriteAnimationFx::TSpriteAnimationFx(TSprite* AParent) : TAnimatedSprite(AParent) {}

void TSpriteAnimationFx::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  if (isDead() || AnimPos() < static_cast<float>(AnimCount() - 1)) return;
  if (!FFadeOut) {
    Dead();  // its last frame is still drawn in this frame
    return;
  }
  // Alpha is written before the value drops: with a speed of 100 the moves write 255, 155 and 55,
  // and the third ends the sprite. The speed has to be positive, since at 0 the value stays at 255
  // and the fade never finishes.
  WriteAlpha(RoundEven(FFadeOutValue));
  if (FFadeOutValue > 0.0f) FFadeOutValue -= FFadeOutSpeed;
  if (FFadeOutValue > 0.0f) return;
  Dead();
}

// --- TSplinterSprite -----------------------------------------------------------------------------------

TSplinterSprite::TSplinterSprite(TSprite* AParent) : TAnimatedSprite(AParent) {}

void TSplinterSprite::DoMove(float MoveCount) {
  TAnimatedSprite::DoMove(MoveCount);
  if (isDead()) return;
  const int64_t h = Heading256(X(), Y(), FTarget);
  switch (FMoveKind) {
    case 1:
    case 2: {
      const double d = Distance(X(), Y(), FTarget.x, FTarget.y);
      // A distance that no longer shrinks is taken as arrival or overshoot. The first move
      // compares with the initial 7777, so a splinter starting that far from its target, or
      // farther, ends at once.
      if (!(d < FPreviousDistance)) {
        Dead();
        return;
      }
      FPreviousDistance = d;
      double v = FSpeed * FSpeedUp;
      if (FMoveKind == 1) {
        // The turn still uses the previous speed, which is then replaced by a share of the
        // distance left: d 200 with SpeedUp 0.4 gives 20. Alpha stays at 255 down to d 51, then
        // falls, reaching 100 at d 20.
        SetAngle(static_cast<float>(Angle() + FSpeed * 0.05));
        FSpeed = d / 4.0 * FSpeedUp;
        WriteAlpha(std::min(255, RoundEven(d * 5.0)));
        v = FSpeed;
      }
      SetPos(static_cast<float>(X() + CosStep256(h) * v), static_cast<float>(Y() + SinStep256(h) * v));
      break;
    }
    // Only x follows the target; y moves by FSpeed * 4 whatever the target's height. From -2 with
    // SpeedUp 1, FSpeed gains 0.32 a move, so y first decreases and the speed turns positive after
    // seven moves. It has to turn positive for Y to climb past 1500 and end the splinter.
    case 3:
      SetAngle(static_cast<float>(Angle() + FSpeed * 0.1));
      SetPos(static_cast<float>(X() + CosStep256(h) * FSpeedUp * 5.0), static_cast<float>(Y() + FSpeed * 4.0));
      FSpeed += FSpeedUp * 0.32;
      if (Y() > 1500.0f) Dead();
      break;
    default:
      break;
  }
  if (Alpha() > 255) WriteAlpha(255);
}

// --- Factories -----------------------------------------------------------------------------------------

TParticleFxAnimation* CreateParticleFx(std::string_view Name, const platform::TArchive* Archive, TPoint2 Pos,
                                       int32_t Z, float Speed, int32_t PrewarmCount) {
  TSpriteEngine* engine = EffectsEngine();
  if (engine == nullptr) return nullptr;
  auto* fx = CreateSprite<TParticleFxAnimation>(engine);
  fx->WriteZ(Z);
  fx->FSpeed = Speed;
  fx->SetPos(Pos.x, Pos.y);
  fx->FStartPos = Pos;
  fx->TakeSystem(ParticleManager.Launch(Name, Pos));
  if (fx->FFX == nullptr) {
    // The caller gets a non-null but dead sprite here; nullptr is returned only when there is no
    // engine.
    KillParticleFx(fx);  // nothing to show: gone before its first move or draw
    return fx;
  }
  fx->FFX->SetManualRender(true);
  if (Archive != nullptr) fx->FFX->ParseEmittersRecord(Name, *Archive);
  for (int32_t i = 0; i < PrewarmCount; ++i) fx->FFX->Update(Speed);
  fx->FFX->Stop(false);
  return fx;
}

TParticleFxAnimation* CreateOrbitingParticleFx(std::string_view Name, TPoint2 Pos, int32_t Z, float Speed,
                                               int32_t UpdateCount, float LifeTime, const platform::TArchive* Archive,
                                               TPoint2 MovRadius, TPoint2 MovSpeed, float DelayTime) {
  TParticleFxAnimation* fx = CreateTimedParticleFx(Name, Pos, Z, Speed, UpdateCount, LifeTime, Archive, DelayTime);
  if (fx == nullptr) return nullptr;
  fx->FMoved = true;
  fx->FMovRadius = MovRadius;
  fx->FMovSpeed = MovSpeed;
  return fx;
}

TParticleFxAnimation* CreateTimedParticleFx(std::string_view Name, TPoint2 Pos, int32_t Z, float Speed,
                                            int32_t UpdateCount, float LifeTime, const platform::TArchive* Archive,
                                            float DelayTime) {
  TSpriteEngine* engine = EffectsEngine();
  if (engine == nullptr) return nullptr;
  auto* fx = CreateSprite<TParticleFxAnimation>(engine);
  fx->SetPos(Pos.x, Pos.y);
  fx->FStartPos = Pos;
  fx->WriteZ(Z);
  fx->FSpeed = Speed;
  fx->FTimed = true;
  fx->FLifeTime = LifeTime;
  // The launch is only noted down for DoMove, so FX() is nullptr on return even without a delay.
  // Name is copied because the caller's view may be gone by then.
  fx->FFxName.assign(Name);
  fx->FDelayTime = DelayTime;
  fx->FUpdateCount = UpdateCount;
  fx->FDataLink = Archive;
  fx->FLaunchPending = true;
  return fx;
}

TParticleFxAnimation* CloneParticleFx(TXParticleSystem& Source, int32_t Z, float X, float Y, float SpeedMultiply,
                                      float Speed) {
  TSpriteEngine* engine = EffectsEngine();
  if (engine == nullptr) return nullptr;
  auto* fx = CreateSprite<TParticleFxAnimation>(engine);
  fx->WriteZ(Z);
  fx->FSpeed = Speed;
  // Source still holds its slot at this point, so the copy needs a free one of its own. Stop comes
  // after the particles are taken over, so the copy ends up stopped whatever state it received.
  fx->TakeSystem(ParticleManager.Launch(Source.Settings().Uid, TPoint2{X, Y}));
  if (fx->FFX == nullptr) {
    KillParticleFx(fx);
    return fx;
  }
  fx->FFX->AssignParticleSystem(Source);
  fx->FFX->SetSpeedMultiply(SpeedMultiply);
  fx->FFX->Stop(false);
  return fx;
}

namespace {

TSpriteAnimationFx* NewAnimationFx(std::string_view ImageName, TPoint2 Pos, float Scale, int32_t Z, int32_t Centered,
                                   TBlendingEffect Effect, bool FadeOut, float FadeOutSpeed) {
  TSpriteEngine* engine = EffectsEngine();
  if (engine == nullptr) return nullptr;
  auto* fx = CreateSprite<TSpriteAnimationFx>(engine);
  fx->FFadeOut = FadeOut;
  if (FadeOut) {
    fx->FFadeOutSpeed = FadeOutSpeed;
    fx->FFadeOutValue = 255.0f;
  }
  fx->WriteImageName(ImageName.substr(0, 255));
  fx->SetScaleX(Scale);
  fx->SetScaleY(Scale);
  if (Centered == 0) {
    fx->SetPos(Pos.x, Pos.y);
  } else if (Centered == 1) {
    // Needs the picture and scale set above: a pattern 64 wide at scale 2 with Pos.x 300 is placed
    // at 300 - 64 * 2 / 2 = 236.
    fx->SetPos(Pos.x - static_cast<float>(fx->PatternWidth()) * fx->ScaleX() / 2.0f,
               Pos.y - static_cast<float>(fx->PatternHeight()) * fx->ScaleY() / 2.0f);
  }
  fx->WriteZ(Z);
  fx->SetAnimLooped(false);
  fx->SetEffect(Effect);
  fx->WriteDrawMode(0);
  return fx;
}

void StartAnimation(TSpriteAnimationFx* fx, int32_t AnimCount, float AnimSpeed) {
  fx->SetAnimCount(AnimCount);
  fx->SetAnimSpeed(AnimSpeed);
  fx->WriteAnimStart(0);
  fx->SetAnimPos(0.0f);
  fx->SetDoAnimate(true);
}

}  // namespace

TSpriteAnimationFx* CreateSpriteAnimationFx(std::string_view ImageName, TPoint2 Pos, float Scale, int32_t Z,
                                            int32_t AnimCount, float AnimSpeed, int32_t Centered,
                                            TBlendingEffect Effect) {
  TSpriteAnimationFx* fx = NewAnimationFx(ImageName, Pos, Scale, Z, Centered, Effect, false, 0.0f);
  if (fx != nullptr) StartAnimation(fx, AnimCount, AnimSpeed);
  return fx;
}

TSpriteAnimationFx* CreateFadingSpriteAnimationFx(std::string_view ImageName, TPoint2 Pos, float Scale, int32_t Z,
                                                  int32_t AnimCount, float AnimSpeed, int32_t Centered,
                                                  TBlendingEffect Effect, float FadeOutSpeed) {
  TSpriteAnimationFx* fx = NewAnimationFx(ImageName, Pos, Scale, Z, Centered, Effect, true, FadeOutSpeed);
  if (fx != nullptr) StartAnimation(fx, AnimCount, AnimSpeed);
  return fx;
}

TSpriteAnimationFx* CreateFadingSpriteFrame(std::string_view ImageName, TPoint2 Pos, float Scale, int32_t Z,
                                            int32_t Centered, TBlendingEffect Effect, float FadeOutSpeed, float Frame) {
  TSpriteAnimationFx* fx = NewAnimationFx(ImageName, Pos, Scale, Z, Centered, Effect, true, FadeOutSpeed);
  if (fx == nullptr) return nullptr;
  fx->SetAnimSpeed(0.0f);
  fx->WriteAnimStart(0);
  // Makes DoMove see the animation as finished, so the fade begins in the first move: Frame 5
  // gives position 5 against a last index of 4.
  fx->SetAnimCount(RoundEven(Frame));
  fx->SetAnimPos(Frame);
  fx->WritePatternIndex(TruncSafe(Frame));
  fx->SetDoAnimate(false);
  return fx;
}

TSplinterSprite* CreateSplinterSprite(TPoint2 Pos, TPoint2 Target, float Scale, int32_t Z, double Speed,
                                      double SpeedUp, std::string_view ImageName, int32_t AnimCount, float Frame,
                                      int32_t MoveKind) {
  TSpriteEngine* engine = EffectsEngine();
  if (engine == nullptr) return nullptr;
  auto* splinter = CreateSprite<TSplinterSprite>(engine);
  splinter->WriteImageName(ImageName);
  splinter->SetPos(Pos.x, Pos.y);
  splinter->WriteZ(Z);
  splinter->SetScaleX(Scale);
  splinter->SetScaleY(Scale);
  splinter->SetTarget(Target);
  splinter->WriteDrawMode(1);
  splinter->SetAnimCount(AnimCount);
  splinter->WriteAnimStart(0);
  splinter->SetAnimPos(Frame);
  splinter->WritePatternIndex(TruncSafe(Frame));
  splinter->SetDoAnimate(false);
  splinter->SetSpeed(Speed);
  splinter->SetSpeedUp(SpeedUp);
  splinter->SetMoveKind(MoveKind);
  // The added 1 keeps the divisor above zero: a draw of 0 gives 2, a draw of 49 gives 0.04.
  if (MoveKind == 3) splinter->SetAngle(2.0f / static_cast<float>(Random(50) + 1));
  return splinter;
}

// A launch still pending is dropped too, since DoMove returns for a dead sprite before reaching
// it. A second call finds no system left to kill.
void KillParticleFx(TParticleFxAnimation* Sprite) {
  if (Sprite == nullptr) return;
  Sprite->FDataLink = nullptr;
  Sprite->ReleaseSystem();
  Sprite->Dead();
}

void KillAllParticleFx() {
  TSpriteEngine* engine = EffectsEngine();
  if (engine == nullptr) return;
  // The count is taken once, so sprites added during the loop are not visited; the second test
  // stops the loop if the list gets shorter.
  const int32_t count = engine->Count();
  for (int32_t i = 0; i < count && i < engine->Count(); ++i) {
    if (auto* fx = dynamic_cast<TParticleFxAnimation*>(engine->Items(i))) KillParticleFx(fx);
  }
}

void KillAllSpriteAnimationFx() {
  TSpriteEngine* engine = EffectsEngine();
  if (engine == nullptr) return;
  const int32_t count = engine->Count();
  for (int32_t i = 0; i < count && i < engine->Count(); ++i) {
    if (auto* fx = dynamic_cast<TSpriteAnimationFx*>(engine->Items(i))) fx->Dead();
  }
}

}  // namespace orvane
