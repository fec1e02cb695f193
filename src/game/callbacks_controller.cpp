/*
 * Passes coin payments and balance queries on to Wallet and holds no balance itself; both AddCoins
 * overloads end in AddToBalance.
 */
#include "src/game/callbacks_controller.h"

#include "src/shared/wallet.h"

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

int CallbacksController::Balance() {
  return Wallet::Balance();
}

int CallbacksController::AddToBalance(int coins) {
  return Wallet::Add(coins);
}

}  // namespace rr
