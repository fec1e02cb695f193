#include "src/game/callbacks_controller.h"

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
  int64_t sum =
      static_cast<int64_t>(engine::PlayerPrefs::GetInt(MyGamePrefs::TotalCoins, 0)) + coins;
  if (sum > INT_MAX) sum = INT_MAX;
  if (sum < INT_MIN) sum = INT_MIN;
  engine::PlayerPrefs::SetInt(MyGamePrefs::TotalCoins, static_cast<int>(sum));
}

}  // namespace rr
