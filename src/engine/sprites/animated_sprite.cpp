// The animation step of the animated sprite.
#include "engine/sprites/animated_sprite.h"

#include "engine/numbers.h"

namespace orvane {

// Advances a fractional position through a run of patterns on each move step and turns it into the
// pattern index that the base sprite's draw reads. The play mode decides how the position wraps,
// stops or turns at the ends of the run. SetAnim configures a run, and later DoMove calls play it
// while the animate flag is set.
TAnimatedSprite::TAnimatedSprite(TSprite* AParent) : TSpriteEx(AParent) {}

void TAnimatedSprite::WriteAnimStart(int32_t Value) {
  // Writing the same start again must not rewind a run in progress.
  if (Value == FAnimStart) return;
  FAnimStart = Value;
  FAnimPos = static_cast<float>(Value);
}

bool TAnimatedSprite::AnimEnded() const { return TruncSafe(FAnimPos) == FAnimStart + FAnimCount - 1; }

void TAnimatedSprite::DoMove(float MoveCount) {
  // The base step comes before the flag test, so a sprite that is not animating still gets it.
  TSpriteEx::DoMove(MoveCount);
  if (!FDoAnimate) return;
  const int32_t first = FAnimStart;
  const int32_t count = FAnimCount;
  const int32_t last = first + count - 1;
  const float step = FAnimSpeed * MoveCount;

  switch (FAnimPlayMode) {
    case pmForward:
      FAnimPos += step;
      // With start 4 and count 3 the run wraps at 7, not 6, so pattern 6 gets its full share of
      // time. Overshoot is dropped: 7.4 restarts at 4.0.
      if (FAnimPos >= static_cast<float>(first + count)) {
        // Both hooks test a position already past the run, so neither fires; kept as the game has it.
        if (TruncSafe(FAnimPos) == first) OnAnimStart();
        if (AnimEnded()) OnAnimEnd();
        if (FAnimLooped) {
          FAnimPos = static_cast<float>(first);
        } else {
          FAnimPos = static_cast<float>(last);
          FDoAnimate = false;
        }
      }
      break;
    case pmBackward:
      FAnimPos -= step;
      if (FAnimPos < static_cast<float>(first)) {
        if (FAnimLooped) {
          // One past the last pattern: the clamp below shows the last one.
          FAnimPos = static_cast<float>(first + count);
        } else {
          // The position stays below the start; the clamp below still shows the first pattern.
          FDoAnimate = false;
        }
      }
      break;
    case pmPingPong:
      if (FAnimSpeedDirection == -1) {
        FAnimPos -= step;
        if (FAnimPos > static_cast<float>(last)) FAnimPos = static_cast<float>(last);
        if (FAnimPos <= static_cast<float>(first)) {
          FAnimPos = static_cast<float>(first);
          if (!FAnimLooped) return;
          FAnimSpeedDirection = 1;
        }
      } else if (FAnimSpeedDirection == 1) {
        FAnimPos += step;
        if (FAnimPos < static_cast<float>(first)) FAnimPos = static_cast<float>(first);
        // Turns on reaching the last pattern itself, not one past it as the forward mode does.
        if (FAnimPos >= static_cast<float>(last)) {
          FAnimPos = static_cast<float>(last);
          FAnimSpeedDirection = -1;
        }
      }
      break;
  }

  int32_t pattern = TruncSafe(FAnimPos);
  if (FAnimPos > static_cast<float>(last)) pattern = last;
  if (FAnimPos < static_cast<float>(first)) pattern = first;
  WritePatternIndex(pattern);
  SetImageIndex(pattern);
}

void TAnimatedSprite::SetAnim(std::string_view AniImageName, int32_t AniStart, int32_t AniCount, float AniSpeed,
                              bool AniLooped, TAnimPlayMode PlayMode) {
  WriteImageName(AniImageName);
  FAnimStart = AniStart;
  FAnimCount = AniCount;
  FAnimSpeed = AniSpeed;
  FAnimLooped = AniLooped;
  FAnimPlayMode = PlayMode;
  // A current pattern already inside the new run keeps its position, so repeating the same call
  // does not restart the animation. The count test also guards the modulo against zero.
  if (AniCount > 0 && (PatternIndex() < AniStart || PatternIndex() >= AniStart + AniCount)) {
    WritePatternIndex(AniStart % AniCount);
    FAnimPos = static_cast<float>(AniStart);
  }
}

void TAnimatedSprite::SetAnim(std::string_view AniImageName, int32_t AniStart, int32_t AniCount, float AniSpeed,
                              bool AniLooped, bool DoMirror, bool DoAnimate, TAnimPlayMode PlayMode) {
  SetMirrorX(DoMirror);
  FDoAnimate = DoAnimate;
  SetAnim(AniImageName, AniStart, AniCount, AniSpeed, AniLooped, PlayMode);
}

}  // namespace orvane
