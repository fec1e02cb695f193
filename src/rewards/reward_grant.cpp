/*
 * Passes payments, toasts and video requests from the reward pages to the shared services,
 * skipping a call whose service is absent. Both Coins overloads refresh the menu's counter after
 * the coins are added, so it reads the new balance.
 */
#include "src/rewards/reward_grant.h"

#include "src/game/callbacks_controller.h"
#include "src/menus/menu_handler.h"

namespace rr {

void RewardGrant::Coins(int coins, RewardDescType why, RewardType what) {
  if (!CallbacksController::instance) return;
  CallbacksController::instance->AddCoins(coins, why, what);
  refreshCounters();
}

void RewardGrant::Coins(int coins) {
  if (!CallbacksController::instance) return;
  CallbacksController::instance->AddCoins(coins);
  refreshCounters();
}

void RewardGrant::Toast(int amount) {
  if (AdManager::instance) AdManager::instance->ShowToast(ToastText(amount));
}

std::string RewardGrant::BonusLine() {
  int b = AdManager::instance ? AdManager::instance->RewardToWatchAnotherVideo : 0;
  // A zero or negative bonus gives empty text, which blanks the label.
  if (b <= 0) return {};
  std::string line = "+";
  line += std::to_string(b);
  line += " bonus";
  return line;
}

// True means the request was handed on, not that a video played. On false, onDone is dropped
// uncalled.
bool RewardGrant::Video(AdManager::RewardVideoCallback onDone) {
  if (!AdManager::instance) return false;
  AdManager::instance->ShowRewardVideoWithCallback(std::move(onDone));
  return true;
}

void RewardGrant::refreshCounters() {
  // A pop-up over the menu pays while the menu shows: its counters follow at once.
  if (MenuHandler::_instance) MenuHandler::_instance->Update_CashText();
}

}  // namespace rr
