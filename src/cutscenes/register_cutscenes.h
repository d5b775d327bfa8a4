// Puts the cut-scenes into the shell's tables: the loading hook, the video scene changes, the main
// menu's first start and the routines of game state 13.
#pragma once

namespace orvane {

void RegisterCutscenes();

}  // namespace orvane
