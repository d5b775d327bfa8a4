// Particle systems that board pieces own and draw themselves: the one place that asks whether a held
// system is still alive, kills it and forgets it, or renders it in the scene's view.
#pragma once

#include "engine/particles/particle_system.h"

namespace orvane {

// The system is not null and the particle manager still runs it.
[[nodiscard]] bool FxAlive(const TXParticleSystem* fx);
// Kills the system when it still runs, and empties the field in every case.
void KillFx(TXParticleSystem*& fx);
// Empties the field when its system has ended.
void ForgetEndedFx(TXParticleSystem*& fx);
// Renders a running system at the scene engine's view offset; an ended one is forgotten.
void RenderFx(TXParticleSystem*& fx);

}  // namespace orvane
