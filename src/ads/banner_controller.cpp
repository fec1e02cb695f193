/*
 * Passes the page's wish, the suppression and the adapter's two banner flags to the placement
 * policy and carries out the move it answers. The adapter is looked up afresh on each call;
 * without one, a request is only logged.
 */
#include "src/ads/banner_controller.h"

#include "src/ads/ad_controller.h"
#include "src/ads/ad_log.h"
#include "src/ads/placement_policy.h"

namespace rr {

void BannerController::Check() {
  AdLog::Write("banner wanted ", IsShowBannerAd, ", forced hidden ", IsForceHideBannerAd);
  AdController* ac = AdController::Instance;
  // Without an adapter both flags read false. Show and Hide use ac untested, so the policy may
  // answer them only when one of those flags was true.
  switch (PlacementPolicy::Banner(IsShowBannerAd, IsForceHideBannerAd,
                                  ac && ac->IsAdmobBannerAdLoaded,
                                  ac && ac->IsShowingAdmobBannerAd)) {
    case PlacementPolicy::BannerMove::Show:
      ac->ShowAdmobBannerAd();
      break;
    case PlacementPolicy::BannerMove::Request:
      Request();
      break;
    case PlacementPolicy::BannerMove::Hide:
      ac->HideAdmobBannerAd();
      break;
    case PlacementPolicy::BannerMove::Keep:
      break;
  }
}

void BannerController::Request() {
  AdController* ac = AdController::Instance;
  if (!ac) {
    AdLog::Write("no ad network adapter: no banner requested");
    return;
  }
  ac->RequestBannerLoopCheckCount = 0;
  ac->RequestAdmobBanner();
}

// Leaves the two wish flags alone, so a later Check can bring the banner back.
void BannerController::Hide() {
  AdLog::Write("hide banner");
  AdController* ac = AdController::Instance;
  if (ac && (ac->IsAdmobBannerAdLoaded || ac->IsShowingAdmobBannerAd)) ac->HideAdmobBannerAd();
}

}  // namespace rr
