#pragma once
#include <string>

namespace rr {

// Every scene change goes through the loading scene: the caller names the target, then
// "Loading" loads it in the background. Kept here so that any folder can leave a scene.
class SceneChange {
 public:
  // The scene to load next; set by whoever asks for "Loading", never cleared.
  static inline std::string SceneName;

  // Names the target and asks for the loading scene (the switch happens after this frame).
  static void LoadViaLoadingScene(const std::string& target);
};

}  // namespace rr
