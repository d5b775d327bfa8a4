// The animated sprite: plays a run of picture patterns forward, backward or back and forth. The base of
// buttons, board pieces and panels.
#pragma once
#include <cstdint>
#include <string_view>

#include "engine/sprites/sprite_ex.h"

namespace orvane {

enum TAnimPlayMode : uint8_t { pmForward, pmBackward, pmPingPong };

// Ownership and lifetime as for TSprite. While DoAnimate() is set, every move step advances AnimPos() by
// AnimSpeed() x MoveCount through the patterns AnimStart() .. AnimStart() + AnimCount() - 1 and shows
// the pattern under it. A run that is not looped ends with DoAnimate() false: forward on its last
// pattern, backward on its first. Owners poll DoAnimate(), AnimPos() or AnimEnded() to act at the end.
class TAnimatedSprite : public TSpriteEx {
 public:
  // Not animating, looped, forward, start 0, count 0, speed 0.
  explicit TAnimatedSprite(TSprite* AParent);
  ~TAnimatedSprite() override = default;

  // One animation step (nothing unless DoAnimate()).
  void DoMove(float MoveCount) override;

  [[nodiscard]] bool DoAnimate() const { return FDoAnimate; }
  void SetDoAnimate(bool Value) { FDoAnimate = Value; }
  [[nodiscard]] bool AnimLooped() const { return FAnimLooped; }
  void SetAnimLooped(bool Value) { FAnimLooped = Value; }
  // First pattern of the run; writing a different value moves AnimPos() there as well, so set the start
  // before the position.
  [[nodiscard]] int32_t AnimStart() const { return FAnimStart; }
  void WriteAnimStart(int32_t Value);
  [[nodiscard]] int32_t AnimCount() const { return FAnimCount; }
  void SetAnimCount(int32_t Value) { FAnimCount = Value; }
  // Patterns per move step of 1.0 (per 60 Hz tick in the game).
  [[nodiscard]] float AnimSpeed() const { return FAnimSpeed; }
  void SetAnimSpeed(float Value) { FAnimSpeed = Value; }
  [[nodiscard]] float AnimPos() const { return FAnimPos; }
  void SetAnimPos(float Value) { FAnimPos = Value; }
  [[nodiscard]] TAnimPlayMode AnimPlayMode() const { return FAnimPlayMode; }
  void SetAnimPlayMode(TAnimPlayMode Value) { FAnimPlayMode = Value; }
  // Ping-pong direction, +1 or -1 (any other value stops a ping-pong run).
  [[nodiscard]] int32_t AnimSpeedDirection() const { return FAnimSpeedDirection; }
  void SetAnimSpeedDirection(int32_t Value) { FAnimSpeedDirection = Value; }
  // True while the position is on the run's last pattern.
  [[nodiscard]] bool AnimEnded() const;

  // Sets picture, run, speed, looping and play mode; when the run has patterns and the current pattern
  // lies outside it, the pattern becomes AniStart mod AniCount and the position AniStart.
  void SetAnim(std::string_view AniImageName, int32_t AniStart, int32_t AniCount, float AniSpeed, bool AniLooped,
               TAnimPlayMode PlayMode);
  // The same, also setting the mirror and whether the run plays.
  void SetAnim(std::string_view AniImageName, int32_t AniStart, int32_t AniCount, float AniSpeed, bool AniLooped,
               bool DoMirror, bool DoAnimate, TAnimPlayMode PlayMode);

 protected:
  // Hooks of the forward run's wrap; as the test is written they do not fire.
  virtual void OnAnimStart() {}
  virtual void OnAnimEnd() {}

 private:
  bool FDoAnimate = false;
  bool FAnimLooped = true;
  int32_t FAnimStart = 0;
  int32_t FAnimCount = 0;
  float FAnimSpeed = 0.0f;
  float FAnimPos = 0.0f;
  TAnimPlayMode FAnimPlayMode = pmForward;
  int32_t FAnimSpeedDirection = 1;
};

}  // namespace orvane
