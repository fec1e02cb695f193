#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace rr {

// The only code that talks to the ad network: one interstitial, one rewarded video and
// one banner at a time, their notifications turned into flags the ad manager reads, and
// the rewarded result handed back on the main thread.
class AdController : public engine::Component {
 public:
  enum class AdType { Admob = 0 };

  static inline engine::Ref<AdController> Instance;

  std::string AdmobInterstialID;
  std::string AdmobRewardedID;
  std::string AdmobBannerID;
  std::string AdmobAppOpenID;
  bool IsInterstitialAdRequested = false;
  bool IsRewardAdRequested = false;
  bool IsBannerAdRequested = false;
  bool IsAdmobBannerAdLoaded = false;
  bool IsShowingAdmobBannerAd = false;
  int possibleInterstitialRequestTypeCount = 2;
  int possibleRewardedRequestTypeCount = 1;
  int possibleBannerRequestTypeCount = 1;
  int RequestInterstitialLoopCheckCount = 0;
  int RequestRewardedLoopCheckCount = 0;
  int RequestBannerLoopCheckCount = 0;
  AdType CurrentInterstitialAdType_Request = AdType::Admob;
  AdType CurrentRewardAdType_Request = AdType::Admob;
  AdType CurrentBannerAdType_Request = AdType::Admob;
  std::vector<AdType> Interstital_Pref_Order{AdType::Admob};
  std::vector<AdType> Rewarded_Pref_Order{AdType::Admob};
  std::vector<AdType> Banner_Pref_Order{AdType::Admob};
  bool IsVideoRewarded = false;
  bool IsAdMobTest = false;
  bool IsRewardedAdFinished = false;
  int RewardCheckCount = 0;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void Init();
  void RequestAdmobInterstitial();
  void ShowAdmobInterstitial();
  void RequestAdmobRewardedAd();
  void ShowAdmobRewardedAd();
  void RequestAdmobBanner();
  void ShowAdmobBannerAd();
  void HideAdmobBannerAd();
  void DestroyAdmobBannerAd();
  void HideAllBannerAds();
  bool IsBannerAdAvailable() const { return IsAdmobBannerAdLoaded; }
  void ISSdkInitializationCompletedEvent() {}

 private:
  bool duplicate_ = false;
};

}  // namespace rr
