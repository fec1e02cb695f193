#include "src/ads/ad_manager.h"

#include "engine/core/log.h"

namespace rr {

// The ad orchestration itself arrives with the ad framework; until then the
// manager only records what the game reports.

void AdManager::Awake() {
  instance = this;
}

void AdManager::RunActions(PageType page, int lvlNo, int score) {
  engine::Log::Debug("ad report: page ", static_cast<int>(page), " level ", lvlNo, " score ",
                     score);
}

void AdManager::RunActions(Actiontype action, int lvlNo, int score) {
  engine::Log::Debug("ad report: action ", static_cast<int>(action), " level ", lvlNo, " score ",
                     score);
}

void AdManager::ShowRewardVideoWithCallback(RewardVideoCallback callback) {
  engine::Log::Debug("rewarded video requested: none available");
  (void)callback;
}

void AdManager::ShowToast(const std::string& msg) {
  engine::Log::Info("toast: ", msg);
}

void AdManager::PrivayPolicyClick() {
  engine::Log::Debug("privacy policy requested");
}

void AdManager::ShowMoreGames() {
  engine::Log::Debug("more games requested");
}

}  // namespace rr
