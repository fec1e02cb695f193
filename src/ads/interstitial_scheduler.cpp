/*
 * Forwards interstitial requests and shows to the adapter, with the delay measured from
 * LastAdShownTime in the shared configuration.
 */
#include "src/ads/interstitial_scheduler.h"

#include "engine/core/time.h"
#include "src/ads/ad_controller.h"
#include "src/ads/ad_log.h"
#include "src/ads/placement_policy.h"

namespace rr {

void InterstitialScheduler::Request() {
  AdController* ac = AdController::Instance;
  if (!ac) {
    AdLog::Write("no ad network adapter: no interstitial requested");
    return;
  }
  ac->RequestInterstitialLoopCheckCount = 0;
  ac->RequestAdmobInterstitial();
}

void InterstitialScheduler::ShowWhenDue(int level) {
  float now = engine::Time::time;
  if (!PlacementPolicy(config_).InterstitialDue(now, level)) {
    AdLog::Write("interstitial waits: ", now - config_.LastAdShownTime, " s since the last, level ",
                 level);
    // A refusal leaves the stamp alone, so early reports do not prolong the wait: with the last
    // stamp at 40 s, a refusal at 50 s logs 10 and the next report still counts from 40.
    return;
  }
  if (AdController* ac = AdController::Instance) ac->ShowAdmobInterstitial();
  // Stamped whether or not one showed: the launch attempt restarts the delay too.
  config_.LastAdShownTime = now;
}

}  // namespace rr
