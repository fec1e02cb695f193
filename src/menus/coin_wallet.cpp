/*
 * Total and Add pass through to Wallet, while Set writes the stored number directly and replaces
 * whatever was there.
 */
#include "src/menus/coin_wallet.h"

#include "engine/prefs/player_prefs.h"
#include "src/shared/my_game_prefs.h"
#include "src/shared/wallet.h"

namespace rr {

using engine::PlayerPrefs;

int CoinWallet::Total() {
  return Wallet::Balance();
}

void CoinWallet::Add(int coins) {
  Wallet::Add(coins);
}

void CoinWallet::Set(int coins) {
  PlayerPrefs::SetInt(MyGamePrefs::TotalCoins, coins);
}

}  // namespace rr
