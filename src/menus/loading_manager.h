#pragma once
#include <memory>
#include <string>

#include "engine/core/async_operation.h"
#include "engine/core/component.h"
#include "engine/core/sequence.h"
#include "src/shared/game_names.h"
#include "src/shared/scene_change.h"

namespace engine {
class Text;
}

namespace rr {

class LoadingProgressBar;

// Runs the "Loading" scene: silences the game, waits two seconds, loads SceneName in the
// background and hands over once the load is done.
class LoadingManager : public engine::Component {
 public:
  static constexpr const char* kLoadingScene = SceneNames::kLoading;
  // Where a target that cannot be loaded sends the player instead of leaving them here.
  static constexpr const char* kFallbackScene = SceneNames::kMenu;

  static inline engine::Ref<LoadingManager> myScript;
  // The scene to load next, as SceneChange keeps it; set by whoever asks for "Loading",
  // never cleared.
  static inline std::string& SceneName = SceneChange::SceneName;

  static void LoadViaLoadingScene(const std::string& target) {
    SceneChange::LoadViaLoadingScene(target);
  }

  std::shared_ptr<engine::AsyncOperation> AsyncOp;
  bool Is_ReadyToLoad = false;
  engine::Ref<engine::Text> Text_Loading;
  float LoadingPer = 0.0f;
  engine::Ref<LoadingProgressBar> ProgressBar;

  void Awake() override;
  void Start() override;
  void Update() override;
  void LoadNextScene();

  // Whole percent of a load progress, worked out in float as the bar shows it (0.9 -> 90).
  static float WholePercent(float progress);

 private:
  engine::Sequence loadSequence();
  void fallBackToMenu(const std::string& why);
};

}  // namespace rr
