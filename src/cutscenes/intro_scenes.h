// The intro's five scenes as data: the village and the logo, the birds at home, night falling, the cats
// taking the nestlings, and the empty nest in the morning, which hands over to the first level.
#pragma once
#include <span>

#include "cutscenes/cutscene_runtime.h"

namespace orvane {

inline constexpr int32_t kIntroSceneCount = 5;

// The five scene scripts, index = scene number. Static data; valid for the whole run.
[[nodiscard]] std::span<const TVideoSceneScript> IntroScenes();

}  // namespace orvane
