/*
 * Runs two things side by side: Update raises a simulated percentage frame by frame, while a chain
 * of sequences waits, starts the menu load and follows its real progress. Both write the same
 * text, with DummyLoadingvalue as the border between them. IsMenuLoaded bars a second load, and
 * IsLaunchAdChecked lets OnSceneLoaded answer true only once.
 */
#include "src/ads/launch_flow.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/text.h"
#include "src/ads/ad_log.h"
#include "src/ads/ad_manager.h"

namespace rr {

using engine::PlayerPrefs;

namespace {

std::string percentText(float fraction) {
  return "Loading " + std::to_string(static_cast<int>(fraction * 100.0f)) + "%";
}

}  // namespace

void LaunchFlow::showLoading(bool on) {
  if (ads_.Loading) ads_.Loading->SetActive(on);
}

void LaunchFlow::Start() {
  if (!runs_) return;
  DummyLoadingvalue = engine::Random::Range(0.3f, 0.7f);
  DummyLoadingPercentage = 0.0f;
  FinalLoadingPercentage = 0.0f;
  showLoading(true);
  LoadFirstScene();
  // Read before it is raised: a first launch keeps SessionCount at 0 and stores 1.
  SessionCount = PlayerPrefs::GetInt("SessionCount", 0);
  PlayerPrefs::SetInt("SessionCount", SessionCount + 1);
  ads_.gameObject()->name = "AdManager";
}

void LaunchFlow::Update() {
  if (!runs_) return;
  if (FinalLoadingPercentage < DummyLoadingvalue && DummyLoadingPercentage < DummyLoadingvalue) {
    // A fixed step per frame, not per second: a stop value of 0.5 takes about 500 frames.
    DummyLoadingPercentage += 0.001f;
    _tempLoading = static_cast<int>(DummyLoadingPercentage * 100.0f);
    if (ads_.LoadingTxt) ads_.LoadingTxt->text = percentText(DummyLoadingPercentage);
  }
}

void LaunchFlow::LoadFirstScene() {
  // Hidden first, so the early return below leaves no loading display up.
  showLoading(false);
  // A manager outside the first scene (a sample scene) has no way to the menu to start.
  if (IsMenuLoaded || !runs_) return;
  showLoading(true);
  OpenMenu(ads_.MenuAdTexture ? 0.0f : 3.0f, false);
}

void LaunchFlow::OpenMenu(float waitTime, bool IsFromXml) {
  OpenMenuRoutine.stop();
  OpenMenuRoutine = ads_.StartSequence(OpenMenuScene(waitTime, IsFromXml));
}

engine::Sequence LaunchFlow::OpenMenuScene(float waitTime, bool IsFromXml) {
  AdLog::Write("menu opens in ", waitTime, " s", IsFromXml ? " (remote configuration)" : "");
  co_await engine::WaitForSeconds(waitTime);
  if (IsMenuLoaded) co_return;
  // Set when the load begins, not when it ends, so another wait that ends meanwhile loads nothing.
  IsMenuLoaded = true;
  // Kept in its own handle: OpenMenu stops OpenMenuRoutine, which must not cut off a running load.
  loadRoutine_ = ads_.StartSequence(LoadScene());
}

engine::Sequence LaunchFlow::LoadScene() {
  co_await engine::NextFrame();
  std::string menu = engine::SceneManager::NameOfBuildIndex(1);
  auto op = engine::SceneManager::LoadSceneAsync(menu);
  if (!op) {
    engine::Log::Error("the menu scene (build index 1) is not registered");
    co_return;
  }
  AdLog::Write("loading \"", menu, "\"");
  while (!op->isDone()) {
    co_await engine::NextFrame();
    FinalLoadingPercentage = op->progress();
    // Real progress takes over the text only past the simulated stop: with a stop of 0.5, a
    // progress of 0.3 leaves the text alone and 0.6 shows "Loading 60%".
    if (FinalLoadingPercentage > DummyLoadingvalue && ads_.LoadingTxt)
      ads_.LoadingTxt->text = percentText(FinalLoadingPercentage);
  }
}

bool LaunchFlow::OnSceneLoaded(const engine::SceneInfo& scene) {
  if (scene.buildIndex < 1 || IsLaunchAdChecked || !runs_) return false;
  showLoading(false);
  IsLaunchAdChecked = true;
  return true;
}

}  // namespace rr
