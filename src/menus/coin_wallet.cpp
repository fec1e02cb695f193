#include "src/menus/coin_wallet.h"

#include <climits>
#include <cstdint>

#include "engine/prefs/player_prefs.h"
#include "src/game/callbacks_controller.h"
#include "src/game/my_game_prefs.h"

namespace rr {

using engine::PlayerPrefs;

int CoinWallet::Total() {
  return PlayerPrefs::GetInt(MyGamePrefs::TotalCoins, 0);
}

void CoinWallet::Add(int coins) {
  if (CallbacksController::instance) {
    CallbacksController::instance->AddCoins(coins, RewardDescType::WatchVideo, RewardType::Coins);
    return;
  }
  int64_t sum = static_cast<int64_t>(Total()) + coins;
  if (sum > INT_MAX) sum = INT_MAX;
  if (sum < INT_MIN) sum = INT_MIN;
  Set(static_cast<int>(sum));
}

void CoinWallet::Set(int coins) {
  PlayerPrefs::SetInt(MyGamePrefs::TotalCoins, coins);
}

}  // namespace rr
