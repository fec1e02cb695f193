#pragma once

namespace rr {

class AdManager;

// The first scene (build index 0): the framework's services live here.
void RegisterLaunchScene();
// The services on their surviving object, as the first scene has them. Outside the first
// scene (a sample scene opened from the command line) the manager runs no launch flow.
AdManager* BuildFrameworkServices();

}  // namespace rr
