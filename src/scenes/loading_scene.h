#pragma once

namespace rr {

// "Loading" (build index 2): the stop between big scenes.
void RegisterLoadingScene();
// Its objects, for tests that build it into the current scene.
void BuildLoadingScene();

}  // namespace rr
