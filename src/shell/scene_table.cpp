#include "shell/scene_table.h"

#include "shell/main_form.h"

namespace orvane {

TSceneTable SceneTable;

void ResetSceneTable() {
  SceneTable = TSceneTable{};
  InstallStartupStandIns(SceneTable);
}

namespace {
// The stand-ins are in place before main registers anything.
const bool StandInsInstalled = [] {
  InstallStartupStandIns(SceneTable);
  return true;
}();
}  // namespace

}  // namespace orvane
