// The one place where the scenes put their routines into the shell's tables. Each scene adds its
// entries here as it is built; until then every entry does nothing.
#include <utility>

#include "shell/message_box_scene.h"
#include "shell/profiles.h"
#include "shell/resource_loading.h"
#include "shell/scene_table.h"
#include "shell/scene_transitions.h"
#include "screens/awards.h"

namespace orvane {

namespace {

void RegisterShellServices() {
  RegisterResourceLoading(SceneTable);
  RegisterSceneTransitions();
  RegisterMessageBox();
}

}  // namespace

void RegisterScenes() {
  RegisterShellServices();
  RegisterAwards();
  TProfileHooks profileHooks;
  profileHooks.CheckAward = [](int32_t award) { CheckAward(award); };
  profileHooks.ClearNewAwards = [] { ClearNewAwards(); };
  profileHooks.ShowMessage = [](std::string_view key, const std::u16string& name) { ShowNamedMessage(key, name); };
  SetProfileHooks(std::move(profileHooks));
}

}  // namespace orvane
