/*
 * Liveness is asked of the particle manager before a held pointer is used, so a field may outlast
 * its system, and each function taking the field by reference leaves it null or running.
 */
#include "board/board_fx.h"

#include "engine/particles/particle_manager.h"
#include "engine/sprites/sprite_engine.h"

namespace orvane {

bool FxAlive(const TXParticleSystem* fx) { return fx != nullptr && ParticleManager.IsPSAlive(fx); }

void KillFx(TXParticleSystem*& fx) {
  if (FxAlive(fx)) fx->Kill();
  fx = nullptr;
}

void ForgetEndedFx(TXParticleSystem*& fx) {
  if (fx != nullptr && !FxAlive(fx)) fx = nullptr;
}

void RenderFx(TXParticleSystem*& fx) {
  ForgetEndedFx(fx);
  if (fx == nullptr || SceneEngine == nullptr) return;
  fx->Render(-SceneEngine->ViewX(), -SceneEngine->ViewY());
}

}  // namespace orvane
