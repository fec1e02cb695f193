/*
 * Adds coins to the stored balance. Both AddCoins overloads end in the static AddToBalance, so
 * callers without the component share the same arithmetic.
 */
#include "src/game/callbacks_controller.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/prefs/player_prefs.h"
#include "src/game/my_game_prefs.h"

namespace rr {

void CallbacksController::Awake() {
  instance = this;
}

void CallbacksController::AddCoins(int coins, RewardDescType, RewardType) {
  AddCoins(coins);
}

void CallbacksController::AddCoins(int coins) {
  AddToBalance(coins);
}

int CallbacksController::AddToBalance(int coins) {
  // Summed in 64 bits so the clamp sees the true total: 2147483640 + 100 is stored as 2147483647.
  int64_t sum =
      static_cast<int64_t>(engine::PlayerPrefs::GetInt(MyGamePrefs::TotalCoins, 0)) + coins;
  int balance = static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
  engine::PlayerPrefs::SetInt(MyGamePrefs::TotalCoins, balance);
  return balance;
}

}  // namespace rr
