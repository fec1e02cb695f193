/*
 * Shows the current level, reports the page to the ad manager if there is one, and unlocks the two
 * end buttons after kButtonsAfter seconds; each button opens its pop-up through that pop-up's
 * static instance.
 */
#include "src/ads/in_game_sample.h"

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "src/ads/ad_manager.h"
#include "src/ads/level_complete_sample.h"
#include "src/ads/level_fail_sample.h"

namespace rr {

void InGameSample::Awake() {
  if (LCBtn) LCBtn->interactable = false;
  if (LFBtn) LFBtn->interactable = false;
}

void InGameSample::Start() {
  // CurrentLvl is static and outlives a scene reload, so after one Next from level 1 this reads
  // "Level2".
  if (LvlNo) LvlNo->text = "Level" + std::to_string(CurrentLvl);
  if (AdManager::instance) AdManager::instance->RunActions(PageType::InGame, CurrentLvl, 0);
  Invoke(&InGameSample::EnableBtns, kButtonsAfter);
}

void InGameSample::EnableBtns() {
  if (LCBtn) LCBtn->interactable = true;
  if (LFBtn) LFBtn->interactable = true;
}

void InGameSample::LCClick() {
  if (LevelCompleteSample::instance) LevelCompleteSample::instance->Open();
}

void InGameSample::LFClick() {
  if (LevelFailSample::instance) LevelFailSample::instance->Open();
}

}  // namespace rr
