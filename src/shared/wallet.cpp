/*
 * Keeps the coin balance in PlayerPrefs, with Add building on what Balance reads.
 */
#include "src/shared/wallet.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/prefs/player_prefs.h"
#include "src/shared/my_game_prefs.h"

namespace rr {

int Wallet::Balance() {
  return std::max(0, engine::PlayerPrefs::GetInt(MyGamePrefs::TotalCoins, 0));
}

int Wallet::Add(int coins) {
  // Widened before adding, since INT_MAX plus 1 would overflow an int before the clamp.
  int64_t sum = static_cast<int64_t>(Balance()) + coins;
  int balance = static_cast<int>(std::clamp<int64_t>(sum, 0, INT_MAX));
  engine::PlayerPrefs::SetInt(MyGamePrefs::TotalCoins, balance);
  return balance;
}

}  // namespace rr
