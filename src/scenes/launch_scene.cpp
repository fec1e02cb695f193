#include "src/scenes/launch_scene.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "src/game/callbacks_controller.h"

namespace rr {

namespace {
class LaunchReport : public engine::Component {
 public:
  void Start() override {
    engine::Log::Info("scene \"", engine::SceneManager::GetActiveScene().name,
                      "\" started: framework services ready");
    // Straight on to the menu until the ad manager takes over the start-up.
    if (engine::SceneManager::IsRegistered("F_Menu")) engine::SceneManager::LoadScene("F_Menu");
  }
};

void BuildLaunchScene() {
  engine::GameObject* services = engine::GameObject::Create("FrameworkServices");
  services->AddComponent<CallbacksController>();
  services->AddComponent<LaunchReport>();
  engine::DontDestroyOnLoad(services);
}
}  // namespace

void RegisterLaunchScene() {
  engine::SceneManager::Register("Launch", 0, BuildLaunchScene);
}

}  // namespace rr
