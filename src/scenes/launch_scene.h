#pragma once

namespace rr {

// The first scene (build index 0): the framework's services live here.
void RegisterLaunchScene();

}  // namespace rr
