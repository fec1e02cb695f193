#pragma once
#include "src/ads/ad_configs.h"

namespace rr {

// Interstitials as the reports place them: one prepared on a page, shown on the action that
// leaves it once the configured delay has passed and the level is high enough. Every attempt
// that passes those rules restarts the delay, whether or not an advert had loaded.
class InterstitialScheduler {
 public:
  explicit InterstitialScheduler(Ad_Configs& config) : config_(config) {}

  // Asks the adapter for one; it keeps at most one on its way or ready.
  void Request();
  // Shows the prepared one when due for a report of `level`, at the game clock's time.
  void ShowWhenDue(int level);

 private:
  Ad_Configs& config_;
};

}  // namespace rr
