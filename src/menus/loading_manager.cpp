/*
 * Bridges two scenes: Start schedules LoadNextScene two seconds ahead, that runs the sequence
 * which opens SceneName in the background, and Update polls the operation the sequence leaves in
 * AsyncOp. Activation is held back until Update sees enough progress, and Is_ReadyToLoad then ends
 * the polling. A target that cannot be loaded goes to the fallback scene instead.
 */
#include "src/menus/loading_manager.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "src/ads/ad_manager.h"
#include "src/game/sound_manager.h"
#include "src/menus/loading_progress_bar.h"

namespace rr {

using engine::Log;
using engine::SceneManager;

float LoadingManager::WholePercent(float progress) {
  // NaN and infinity count as 0. Other values are cut, not rounded: 0.857 gives 85.
  if (!std::isfinite(progress)) return 0.0f;
  float pct = progress * 100.0f;
  return std::trunc(pct);
}

void LoadingManager::Awake() {
  myScript = this;
}

void LoadingManager::Start() {
  if (SoundManager::_instance) SoundManager::_instance->StopAllSounds();
  // A pause left on by the scene we came from would freeze the two-second wait.
  engine::Time::timeScale = 1.0f;
  Is_ReadyToLoad = false;
  if (Text_Loading) Text_Loading->text = "Loading ";
  Invoke(&LoadingManager::LoadNextScene, 2.0f);
  LoadingPer = 0.0f;
  if (ProgressBar) ProgressBar->mf_Percentage = 0.0f;
  if (AdManager::instance) AdManager::instance->RunActions(PageType::Loading, 1, 0);
}

void LoadingManager::Update() {
  // AsyncOp stays null during the two-second wait and after a fallback.
  if (Is_ReadyToLoad || !AsyncOp) return;
  float progress = AsyncOp->progress();
  if (progress >= 0.85f) {
    AsyncOp->allowSceneActivation = true;
    Is_ReadyToLoad = true;
  }
  // Also runs in the frame that allows activation, so the bar ends on that reading, such as 90,
  // not on a forced 100.
  LoadingPer = WholePercent(progress);
  if (ProgressBar) ProgressBar->mf_Percentage = LoadingPer;
}

void LoadingManager::LoadNextScene() {
  if (!isActiveAndEnabled()) return;
  StartSequence(loadSequence());
}

engine::Sequence LoadingManager::loadSequence() {
  if (SceneName.empty()) {
    fallBackToMenu("no scene was named to load");
    co_return;
  }
  // Loading this scene from itself would only start the same wait again.
  if (SceneName == kLoadingScene || !SceneManager::IsRegistered(SceneName)) {
    fallBackToMenu("scene \"" + SceneName + "\" cannot be loaded");
    co_return;
  }
  AsyncOp = SceneManager::LoadSceneAsync(SceneName);
  if (!AsyncOp) {
    fallBackToMenu("scene \"" + SceneName + "\" cannot be loaded");
    co_return;
  }
  AsyncOp->allowSceneActivation = false;
  co_await engine::WaitUntilDone(AsyncOp);
}

void LoadingManager::fallBackToMenu(const std::string& why) {
  Log::Error("Loading: ", why, "; going to \"", kFallbackScene, "\"");
  SceneManager::LoadScene(kFallbackScene);
}

}  // namespace rr
