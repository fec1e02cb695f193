#pragma once
#include <string>

#include "src/ads/ad_enums.h"
#include "src/ads/ad_manager.h"

namespace rr {

// How the reward pages pay and say so: coins through the framework's coin operation,
// the toast through the ad manager, videos through the ad manager. Each part is skipped
// when its service is not there.
class RewardGrant {
 public:
  static std::string ToastText(int amount) {
    return std::to_string(amount) + " coins added successfully";
  }
  static void Coins(int coins, RewardDescType why, RewardType what);
  static void Coins(int coins);
  static void Toast(int amount);
  // False when there is no ad manager to ask.
  static bool Video(AdManager::RewardVideoCallback onDone);

 private:
  static void refreshCounters();
};

}  // namespace rr
