// The shell's side of a level (flow, panels, result panel, scene table and changes, loading, game state,
// input routing, particles, resource flags) back at its start values between tests.
#pragma once

#include "board/level_flow.h"
#include "board/level_panels.h"
#include "engine/particles/particle_manager.h"
#include "screens/result_panel.h"
#include "shell/game_state.h"
#include "shell/input_routing.h"
#include "shell/resource_loading.h"
#include "shell/scene_table.h"
#include "shell/scene_transitions.h"

namespace orvane::testing {

inline void ResetLevelShellModules() {
  ResetLevelFlow();
  ResetLevelPanels();
  ResetResultPanel();
  ResetSceneTable();
  ResetSceneTransitions();
  ResetLoadingHooks();
  ResetGameState();
  ResetInputRouting();
  ResetParticleManager();
  ResetResourceFlags();
}

}  // namespace orvane::testing
