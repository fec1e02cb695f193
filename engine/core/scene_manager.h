#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/async_operation.h"

namespace engine {

class Scene;

struct SceneInfo {
  std::string name;
  int buildIndex = -1;
  bool isValid() const { return buildIndex >= 0; }
};

// Scenes are registered by name with a build index and a builder that creates their
// objects. Loads take effect at the end of the current frame; several in one frame
// make one switch, to the last one asked for.
class SceneManager {
 public:
  using Builder = std::function<void()>;
  static void Register(std::string name, int buildIndex, Builder builder);
  static bool IsRegistered(std::string_view name);
  static int sceneCountInBuildSettings();
  static std::string NameOfBuildIndex(int buildIndex);

  // An unregistered name or index logs an error and leaves the current scene running.
  static bool LoadScene(std::string_view name);
  static bool LoadScene(int buildIndex);
  // None of the target's objects exist until the switch. Null for an unknown scene.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

  static SceneInfo GetActiveScene();
  static Scene* activeScene();

  // Called after the new scene's objects are activated and before any of their Starts.
  using LoadedCallback = std::function<void(const SceneInfo&)>;
  static int AddSceneLoaded(LoadedCallback cb);
  static void RemoveSceneLoaded(int id);

  // How long a background load takes to reach 0.9, in unscaled seconds.
  static inline float simulatedLoadSeconds = 0.3f;

  // Main loop hooks.
  static void updateAsyncLoads();
  static bool switchPending();
  static void performPendingSwitch();
  static void clearRegistry();
  static void resetState();  // drops pending loads; keeps the registry
};

}  // namespace engine
