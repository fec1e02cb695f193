/*
 * Gathers the separate registration functions behind a single call that runs them one after
 * another in a fixed order, so start-up code needs to know only this entry point.
 */
#include "src/scenes/scene_registry.h"

#include "src/scenes/demo_scene.h"
#include "src/scenes/garage_scene.h"
#include "src/scenes/launch_scene.h"
#include "src/scenes/loading_scene.h"
#include "src/scenes/menu_scene.h"
#include "src/scenes/riding_scene.h"
#include "src/scenes/sample_scenes.h"
#include "src/scenes/track_scene.h"

namespace rr {

void RegisterAllScenes() {
  RegisterLaunchScene();
  RegisterMenuScene();
  RegisterLoadingScene();
  RegisterGarageScene();
  RegisterRidingScenes();
  RegisterTrackScene();
  RegisterDemoScene();
  RegisterSampleScenes();
}

}  // namespace rr
