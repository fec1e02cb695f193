#pragma once
#include <string>

#include "src/ads/ad_manager.h"
#include "src/shared/ad_enums.h"

namespace rr {

// How the reward pages pay and say so: coins through the framework's coin operation,
// the toast through the ad manager, videos through the ad manager. Each part is skipped
// when its service is not there.
class RewardGrant {
 public:
  static std::string ToastText(int amount) {
    return std::to_string(amount) + " coins added successfully";
  }
  // What a claim pays on top of the amount on offer, said beside the amount so that
  // the page and the toast agree: "+100 bonus", or nothing without a bonus.
  static std::string BonusLine();
  static void Coins(int coins, RewardDescType why, RewardType what);
  static void Coins(int coins);
  static void Toast(int amount);
  // False when there is no ad manager to ask.
  static bool Video(AdManager::RewardVideoCallback onDone);

 private:
  static void refreshCounters();
};

}  // namespace rr
