/*
 * Opens the pop-up with its reward and reports the page, then leaves by loading a scene: the
 * active one again for next and retry, the sample menu for close.
 */
#include "src/ads/level_complete_sample.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/text.h"
#include "src/ads/ad_log.h"
#include "src/ads/ad_manager.h"
#include "src/ads/in_game_sample.h"
#include "src/ui/pop_up_motion.h"

namespace rr {

void LevelCompleteSample::Awake() {
  instance = this;
  // The object hides itself, but instance still leads InGameSample to it for Open.
  gameObject()->SetActive(false);
}

void LevelCompleteSample::showReward() {
  if (CoinsTxt) CoinsTxt->text = "Reward:" + std::to_string(LvlCompleteCoins);
}

void LevelCompleteSample::Open() {
  gameObject()->SetActive(true);
  showReward();
  PopUpMotion::DropIn(PopUp, engine::Vector3::zero());
  if (AdManager::instance)
    AdManager::instance->RunActions(PageType::LCPage, InGameSample::CurrentLvl, score);
}

void LevelCompleteSample::WatchVideoDoubleReward() {
  if (!AdManager::instance) return;
  // The result can arrive after a scene load has removed the pop-up, so the callback holds a Ref
  // and tests it before use. A rewarded video turns 500 coins into 1000.
  engine::Ref<LevelCompleteSample> self(this);
  AdManager::instance->ShowRewardVideoWithCallback([self](bool rewarded) {
    if (!rewarded || !self) return;
    self->LvlCompleteCoins *= 2;
    self->showReward();
    AdLog::Write("sample level complete: reward doubled to ", self->LvlCompleteCoins);
  });
}

void LevelCompleteSample::NextBtnClick() {
  // Raised before the reload, because the level page reads it again in its Start.
  ++InGameSample::CurrentLvl;
  engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name);
}

void LevelCompleteSample::RetryBtnClick() {
  engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name);
}

void LevelCompleteSample::Close() {
  engine::SceneManager::LoadScene("MenuSample");
}

}  // namespace rr
