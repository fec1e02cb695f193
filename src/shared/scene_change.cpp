/*
 * Records the target after requesting the loading scene, in time because the switch follows this
 * frame.
 */
#include "src/shared/scene_change.h"

#include "engine/core/scene_manager.h"
#include "src/shared/game_names.h"

namespace rr {

void SceneChange::LoadViaLoadingScene(const std::string& target) {
  engine::SceneManager::LoadScene(SceneNames::kLoading);
  SceneName = target;
}

}  // namespace rr
