// Fire-and-forget effect sprites: particle bursts, timed and orbiting particle effects, copies of a
// running system that let its particles fade out, frame animations played once, fading frames and
// flying debris. Each is made by one call, moves in its engine's move pass and ends itself with Dead().
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/sprites/animated_sprite.h"
#include "platform/graphics_types.h"

namespace orvane {

namespace platform {
class TArchive;
}

class TSpriteEngine;
class TXParticleSystem;

// The engine the factories create their sprites in: the one set here, else the scene engine. Tests and
// tools give an engine of their own; nullptr goes back to the scene engine.
void SetEffectsEngine(TSpriteEngine* Engine);
[[nodiscard]] TSpriteEngine* EffectsEngine();

// A particle effect owned by a sprite. The system is killed (its manager slot freed) when the effect
// ends, when KillParticleFx ends it, and when the sprite is freed with it still running. An effect whose
// launch failed (an unknown name, a full manager) ends at once and never draws.
class TParticleFxAnimation : public TAnimatedSprite {
 public:
  explicit TParticleFxAnimation(TSprite* AParent);
  ~TParticleFxAnimation() override;

  void DoMove(float MoveCount) override;
  // Renders the system at offset (0, 0); the sprite has no picture of its own.
  void DoDraw() override;

  // The running system, nullptr before a delayed launch and after the end.
  [[nodiscard]] TXParticleSystem* FX() const { return FFX; }
  [[nodiscard]] bool Timed() const { return FTimed; }
  [[nodiscard]] float DelayTime() const { return FDelayTime; }
  [[nodiscard]] float LifeTime() const { return FLifeTime; }

 private:
  friend TParticleFxAnimation* CreateParticleFx(std::string_view, const platform::TArchive*, TPoint2, int32_t,
                                                float, int32_t);
  friend TParticleFxAnimation* CreateTimedParticleFx(std::string_view, TPoint2, int32_t, float, int32_t, float,
                                                     const platform::TArchive*, float);
  friend TParticleFxAnimation* CreateOrbitingParticleFx(std::string_view, TPoint2, int32_t, float, int32_t, float,
                                                        const platform::TArchive*, TPoint2, TPoint2, float);
  friend TParticleFxAnimation* CloneParticleFx(TXParticleSystem&, int32_t, float, float, float, float);
  friend void KillParticleFx(TParticleFxAnimation*);
  void TakeSystem(TXParticleSystem* System);
  void ReleaseSystem();

  double FTimeCounter = 0.0;
  bool FMoved = false;  // orbiting
  TPoint2 FMovRadius;
  TPoint2 FMovSpeed;
  std::string FFxName;
  bool FLaunchPending = false;  // a timed effect not launched yet; a launch is tried once only
  float FDelayTime = 0.0f;
  int32_t FUpdateCount = 0;
  const platform::TArchive* FDataLink = nullptr;  // borrowed: the owner's effect archive
  float FSpeed = 0.0f;
  bool FTimed = false;
  float FLifeTime = 0.0f;
  TXParticleSystem* FFX = nullptr;
  uint64_t FFXSerial = 0;
  TPoint2 FStartPos;
};

// A frame animation played once (optionally fading out after its last frame), or one fading frame.
class TSpriteAnimationFx : public TAnimatedSprite {
 public:
  explicit TSpriteAnimationFx(TSprite* AParent);
  void DoMove(float MoveCount) override;

  bool FFadeOut = false;
  float FFadeOutSpeed = 0.0f;  // alpha lost per process step
  float FFadeOutValue = 0.0f;
};

// A piece of debris flying by its move kind: 1 homing and slowing, 2 homing steadily, 3 falling.
class TSplinterSprite : public TAnimatedSprite {
 public:
  explicit TSplinterSprite(TSprite* AParent);
  void DoMove(float MoveCount) override;

  [[nodiscard]] TPoint2 Target() const { return FTarget; }
  void SetTarget(TPoint2 Value) { FTarget = Value; }
  [[nodiscard]] double Speed() const { return FSpeed; }
  void SetSpeed(double Value) { FSpeed = Value; }
  [[nodiscard]] double SpeedUp() const { return FSpeedUp; }
  void SetSpeedUp(double Value) { FSpeedUp = Value; }
  [[nodiscard]] int32_t MoveKind() const { return FMoveKind; }
  void SetMoveKind(int32_t Value) { FMoveKind = Value; }

 private:
  int32_t FMoveKind = 1;
  TPoint2 FTarget;
  double FSpeed = 0.0;
  double FSpeedUp = 0.0;
  double FPreviousDistance = 7777.0;
};

// --- Factories (sprites in EffectsEngine(); positions in design units; the game's step is 0.01) --------
// A burst: launched at Pos, emitting only during PrewarmCount updates by Speed, then stopped; it ends
// when its particles are gone. Archive (may be nullptr) holds the record whose emitters it reads.
TParticleFxAnimation* CreateParticleFx(std::string_view Name, const platform::TArchive* Archive, TPoint2 Pos,
                                       int32_t Z, float Speed, int32_t PrewarmCount);
// Launched after DelayTime moves, prewarmed by UpdateCount updates, emitting for LifeTime moves.
TParticleFxAnimation* CreateTimedParticleFx(std::string_view Name, TPoint2 Pos, int32_t Z, float Speed,
                                            int32_t UpdateCount, float LifeTime, const platform::TArchive* Archive,
                                            float DelayTime);
// As the timed one, moving on an ellipse about Pos with radii MovRadius and angular speeds MovSpeed.
TParticleFxAnimation* CreateOrbitingParticleFx(std::string_view Name, TPoint2 Pos, int32_t Z, float Speed,
                                               int32_t UpdateCount, float LifeTime, const platform::TArchive* Archive,
                                               TPoint2 MovRadius, TPoint2 MovSpeed, float DelayTime);
// A copy of a running system that lets its particles live out; the copy takes Source's particles, so
// Source may (and should) be killed right after.
TParticleFxAnimation* CloneParticleFx(TXParticleSystem& Source, int32_t Z, float X, float Y, float SpeedMultiply,
                                      float Speed);
// Frames 0 .. AnimCount-1 of a picture played once at AnimSpeed frames per move. Centered 0 places the
// top-left at Pos, 1 the centre; other values leave the default position.
TSpriteAnimationFx* CreateSpriteAnimationFx(std::string_view ImageName, TPoint2 Pos, float Scale, int32_t Z,
                                            int32_t AnimCount, float AnimSpeed, int32_t Centered,
                                            TBlendingEffect Effect);
TSpriteAnimationFx* CreateFadingSpriteAnimationFx(std::string_view ImageName, TPoint2 Pos, float Scale, int32_t Z,
                                                  int32_t AnimCount, float AnimSpeed, int32_t Centered,
                                                  TBlendingEffect Effect, float FadeOutSpeed);
TSpriteAnimationFx* CreateFadingSpriteFrame(std::string_view ImageName, TPoint2 Pos, float Scale, int32_t Z,
                                            int32_t Centered, TBlendingEffect Effect, float FadeOutSpeed, float Frame);
TSplinterSprite* CreateSplinterSprite(TPoint2 Pos, TPoint2 Target, float Scale, int32_t Z, double Speed,
                                      double SpeedUp, std::string_view ImageName, int32_t AnimCount, float Frame,
                                      int32_t MoveKind);

// Ends a particle effect: its system is killed and forgotten, then the sprite is marked dead.
void KillParticleFx(TParticleFxAnimation* Sprite);
// KillParticleFx on every direct child of EffectsEngine() that is a particle effect.
void KillAllParticleFx();
// Marks dead every direct child of EffectsEngine() that is a frame animation.
void KillAllSpriteAnimationFx();

}  // namespace orvane
