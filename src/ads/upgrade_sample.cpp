/*
 * Stands between level selection and the level: it shows and adds sample coins, reports the
 * upgrade page and loads the neighbouring scenes.
 */
#include "src/ads/upgrade_sample.h"

#include "engine/core/scene_manager.h"
#include "src/ads/ad_log.h"
#include "src/ads/ad_manager.h"
#include "src/ads/sample_coins.h"

namespace rr {

void UpgradeSample::Awake() {
  instance = this;
}

void UpgradeSample::Start() {
  SampleCoins::Show(CoinsTxt);
  if (AdManager::instance) AdManager::instance->RunActions(PageType::Upgrade, 1, 0);
}

// The index is ignored, so each car leads to the same scene and the level stays the one chosen
// earlier.
void UpgradeSample::CarClick(int /*lvlIndex*/) {
  engine::SceneManager::LoadScene("InGameSample");
}

void UpgradeSample::BackClick() {
  engine::SceneManager::LoadScene("LevelSelectionSample");
}

void UpgradeSample::WatchVideo() {
  if (AdManager::instance) AdManager::instance->ShowRewardVideoWithCallback([](bool) {});
}

void UpgradeSample::AddCoins(int value) {
  SampleCoins::Add(value);
  SampleCoins::Show(CoinsTxt);
  AdLog::Write("sample page: ", value, " coins added");
}

}  // namespace rr
