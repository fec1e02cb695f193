#include "src/menus/coin_wallet.h"

#include "engine/prefs/player_prefs.h"
#include "src/game/callbacks_controller.h"
#include "src/shared/my_game_prefs.h"

namespace rr {

using engine::PlayerPrefs;

int CoinWallet::Total() {
  return CallbacksController::Balance();
}

void CoinWallet::Add(int coins) {
  CallbacksController::AddToBalance(coins);
}

void CoinWallet::Set(int coins) {
  PlayerPrefs::SetInt(MyGamePrefs::TotalCoins, coins);
}

}  // namespace rr
