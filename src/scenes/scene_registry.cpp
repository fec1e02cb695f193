#include "src/scenes/scene_registry.h"

#include "src/scenes/launch_scene.h"

namespace rr {

void RegisterAllScenes() { RegisterLaunchScene(); }

}  // namespace rr
