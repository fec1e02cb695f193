/*
 * Lets the player pick a level and add sample coins. The choice travels in the static
 * InGameSample::CurrentLvl, past the upgrade page, to the level scene.
 */
#include "src/ads/level_selection_sample.h"

#include "engine/core/scene_manager.h"
#include "src/ads/ad_log.h"
#include "src/ads/ad_manager.h"
#include "src/ads/in_game_sample.h"
#include "src/ads/sample_coins.h"

namespace rr {

void LevelSelectionSample::Awake() {
  instance = this;
}

void LevelSelectionSample::Start() {
  SampleCoins::Show(CoinsTxt);
  if (AdManager::instance) AdManager::instance->RunActions(PageType::LvlSelection, 1, 0);
}

void LevelSelectionSample::LevelClick(int LvlIndex) {
  // Must be written before the level scene starts, as its Start puts this number in the label and
  // the page report.
  InGameSample::CurrentLvl = LvlIndex;
  engine::SceneManager::LoadScene("UpgradeSample");
}

void LevelSelectionSample::BackClick() {
  engine::SceneManager::LoadScene("MenuSample");
}

void LevelSelectionSample::WatchVideo() {
  if (AdManager::instance) AdManager::instance->ShowRewardVideoWithCallback([](bool) {});
}

void LevelSelectionSample::AddCoins(int value) {
  SampleCoins::Add(value);
  // The label does not follow the stored count by itself, so it is rewritten after the add.
  SampleCoins::Show(CoinsTxt);
  AdLog::Write("sample page: ", value, " coins added");
}

}  // namespace rr
