// The board's effect launches: the walkers' trail bursts, the timed particle effects of freed birds and
// jumping cats, and the frame animations, made with the engine's effect sprites.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/graphics_types.h"

namespace orvane {

namespace platform {
class TArchive;
}

// Fills BoardHooks.LaunchTrailBurst, LaunchTimedParticles and LaunchSpriteAnimation.
void RegisterBoardEffects();

// The archives the launches read emitter records from; by default those of the game's main form.
// Tests give their own (nullptr reads no record, so the effect emits at its launch point).
void SetBoardEffectArchives(const platform::TArchive* particles1, const platform::TArchive* particlesLoc);

// The timing of a timed effect by its name: update speed and prewarm count (the lifetime is 25 moves
// for every one the board launches). Unknown names get the freed bird's smoke timing.
struct TTimedFxTiming {
  float Speed = 0.02f;
  int32_t Prewarm = 5;
};
[[nodiscard]] TTimedFxTiming TimedFxTiming(std::string_view effect);

}  // namespace orvane
