// The recipe of every sound of the catalogue, by file name: the music tracks, the ambience loops and the
// effects. Each recipe is deterministic: the same build makes the same sound.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "sounds/synth.h"

namespace orvane::sounds {

struct TRecipe {
  std::function<TBuffer()> Make;
  float Quality = 0.4f;  // Vorbis VBR quality
};
using TRecipes = std::map<std::string, TRecipe>;

void AddMusicRecipes(TRecipes& recipes);
void AddAmbienceRecipes(TRecipes& recipes);
void AddEffectRecipes(TRecipes& recipes);

// Every recipe, keyed by file name with ".ogg".
[[nodiscard]] const TRecipes& AllRecipes();

}  // namespace orvane::sounds
