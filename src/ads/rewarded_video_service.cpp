/*
 * Show stores the page's callback before it asks the adapter to load or play, so a result finds it
 * in place; Deliver hands the result over.
 */
#include "src/ads/rewarded_video_service.h"

#include "src/ads/ad_controller.h"
#include "src/ads/ad_log.h"

namespace rr {

bool RewardedVideoService::Show(Callback callback) {
  AdLog::Write("rewarded video asked for");
  RewardSuccessEvent = std::move(callback);
  if (config_.IsRwdAdBreakEnabled == 1) {
    Request();
    return true;
  }
  AdController* ac = AdController::Instance.get();
  if (!ac) return false;
  ac->ShowAdmobRewardedAd();
  return true;
}

void RewardedVideoService::Request() {
  AdLog::Write("rewarded video requested");
  if (AdController* ac = AdController::Instance) {
    ac->RequestRewardedLoopCheckCount = 0;
    ac->RequestAdmobRewardedAd();
  }
}

void RewardedVideoService::Preload() {
  Request();
  RequestRwdFirstTime = true;
}

void RewardedVideoService::Deliver(bool rewarded) {
  Callback cb = std::move(RewardSuccessEvent);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly; Pending then
  // reads false while the callback runs.
  RewardSuccessEvent = nullptr;
  if (cb) cb(rewarded);
}

}  // namespace rr
