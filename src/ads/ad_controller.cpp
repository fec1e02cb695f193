#include "src/ads/ad_controller.h"

#include "src/ads/ad_log.h"

namespace rr {

void AdController::Awake() {
  if (Instance && Instance.get() != this) {
    duplicate_ = true;
    return;
  }
  Instance = this;
}

void AdController::Start() {
  if (duplicate_) return;
  Init();
}

void AdController::Update() {}

void AdController::OnDestroy() {
  if (duplicate_) return;
  AdLog::Write("ad network adapter goes");
  DestroyAdmobBannerAd();
  if (Instance.get() == this) Instance.reset();
}

void AdController::Init() {
  IsRewardedAdFinished = false;
  IsVideoRewarded = false;
  IsShowingAdmobBannerAd = false;
  IsInterstitialAdRequested = false;
  IsRewardAdRequested = false;
  IsBannerAdRequested = false;
  IsAdmobBannerAdLoaded = false;
}

void AdController::RequestAdmobInterstitial() {}
void AdController::ShowAdmobInterstitial() {}
void AdController::RequestAdmobRewardedAd() {}
void AdController::ShowAdmobRewardedAd() {}
void AdController::RequestAdmobBanner() {}
void AdController::ShowAdmobBannerAd() {}
void AdController::HideAdmobBannerAd() {}
void AdController::DestroyAdmobBannerAd() {}
void AdController::HideAllBannerAds() {
  if (IsAdmobBannerAdLoaded || IsShowingAdmobBannerAd) HideAdmobBannerAd();
}

}  // namespace rr
