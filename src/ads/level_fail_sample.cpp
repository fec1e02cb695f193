/*
 * Opens the level-fail pop-up, reports the page with a score of 0, and leaves by reloading the
 * active scene or loading the sample menu.
 */
#include "src/ads/level_fail_sample.h"

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "src/ads/ad_manager.h"
#include "src/ads/in_game_sample.h"
#include "src/ui/pop_up_motion.h"

namespace rr {

void LevelFailSample::Awake() {
  instance = this;
  gameObject()->SetActive(false);
}

void LevelFailSample::Open() {
  gameObject()->SetActive(true);
  PopUpMotion::DropIn(PopUp, engine::Vector3::zero());
  if (AdManager::instance)
    AdManager::instance->RunActions(PageType::LFPage, InGameSample::CurrentLvl, 0);
}

void LevelFailSample::RetryBtnClick() {
  // CurrentLvl is left as it is, so the same level is played again.
  engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name);
}

void LevelFailSample::Close() {
  engine::SceneManager::LoadScene("MenuSample");
}

}  // namespace rr
