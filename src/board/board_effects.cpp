#include "board/board_effects.h"

#include <algorithm>
#include <cctype>

#include "board/board_hooks.h"
#include "engine/effect_sprites.h"
#include "shell/main_form.h"

namespace orvane {

namespace {

// Trail bursts emit only while they are prewarmed; seven updates give the short puff a walker leaves
// behind at each step.
constexpr int32_t kTrailPrewarm = 7;
constexpr float kTimedLifeTime = 25.0f;

bool ArchivesSet = false;
const platform::TArchive* Particles1 = nullptr;
const platform::TArchive* ParticlesLoc = nullptr;

const platform::TArchive* Particles1Archive() { return ArchivesSet ? Particles1 : &Archives.Particles_1; }
const platform::TArchive* ParticlesLocArchive() { return ArchivesSet ? ParticlesLoc : &Archives.Particles_Loc; }

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

void LaunchTrailBurst(std::string_view effect, TPoint2 pos, int32_t z, float updateSpeed) {
  (void)CreateParticleFx(effect, ParticlesLocArchive(), pos, z, updateSpeed, kTrailPrewarm);
}

void LaunchTimedParticles(std::string_view effect, TPoint2 pos, int32_t z) {
  const TTimedFxTiming timing = TimedFxTiming(effect);
  (void)CreateTimedParticleFx(effect, pos, z, timing.Speed, timing.Prewarm, kTimedLifeTime, Particles1Archive(),
                              0.0f);
}

void LaunchSpriteAnimation(std::string_view image, TPoint2 pos, TPoint2 scale, int32_t frames, float speed,
                           int32_t z) {
  // Placed by its top-left corner like the piece it belongs to, in normal blending.
  (void)CreateSpriteAnimationFx(image, pos, scale.x, z, frames, speed, 0, beNormal);
}

}  // namespace

TTimedFxTiming TimedFxTiming(std::string_view effect) {
  // The cat's take-off dust runs slower and denser than the cage smoke.
  if (SameText(effect, "Cats_5_Jump_Fx_1.xml")) return TTimedFxTiming{0.01f, 7};
  return TTimedFxTiming{};
}

void SetBoardEffectArchives(const platform::TArchive* particles1, const platform::TArchive* particlesLoc) {
  ArchivesSet = true;
  Particles1 = particles1;
  ParticlesLoc = particlesLoc;
}

void RegisterBoardEffects() {
  BoardHooks.LaunchTrailBurst = LaunchTrailBurst;
  BoardHooks.LaunchTimedParticles = LaunchTimedParticles;
  BoardHooks.LaunchSpriteAnimation = LaunchSpriteAnimation;
}

}  // namespace orvane
