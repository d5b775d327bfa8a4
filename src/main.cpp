// Starts the program.
#include "shell/main_form.h"
#include "shell/scene_table.h"

// Scenes are registered before RunGame, whose result becomes the exit code.
int main(int argc, char** argv) {
  orvane::RegisterScenes();
  return orvane::RunGame(argc, argv);
}
