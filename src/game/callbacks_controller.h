#pragma once
#include "engine/core/component.h"
#include "src/shared/ad_enums.h"

namespace rr {

// The one way the reward features add coins to the stored balance. Lives on the
// framework's object, which survives scene loads.
class CallbacksController : public engine::Component {
 public:
  static inline engine::Ref<CallbacksController> instance;

  void Awake() override;

  // Reads "TotalCoinsA", adds, writes back at once. The kinds are for the caller's
  // record only.
  void AddCoins(int coins, RewardDescType rewardDescType, RewardType rewardType);
  void AddCoins(int coins);

  // What AddCoins does, for the screens that pay coins without the framework object: the
  // wallet's Add (Wallet::Balance for the balance).
  static int AddToBalance(int coins);
  static int Balance();
};

}  // namespace rr
