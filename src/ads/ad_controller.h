#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/services/ad_network.h"

namespace rr {

// The only code that talks to the ad network: one interstitial, one rewarded video and
// one banner at a time, their notifications turned into flags the ad manager reads, and
// the rewarded result handed back on the main thread.
//
// The network notifies on its own thread. Its handlers only post the event to the
// main-thread queue for this adapter, which acts on it at the start of the next frame (or
// drops it, once the adapter is gone), so nothing of the game is touched from that thread.
class AdController : public engine::Component {
 public:
  enum class AdType { Admob = 0 };

  static inline engine::Ref<AdController> Instance;

  std::string AdmobInterstialID;
  std::string AdmobRewardedID;
  std::string AdmobBannerID;
  std::string AdmobAppOpenID;
  std::unique_ptr<engine::InterstitialAd> AdmobInterstitialAd;
  std::unique_ptr<engine::RewardedAd> AdmobRewardedAd;
  std::unique_ptr<engine::BannerView> AdmobBannerView;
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
  // Devices that get test adverts only (32 upper-case hexadecimal characters each).
  std::vector<std::string> testDeviceIds;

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
  void HandleInitCompleteAction(const engine::AdInitStatus& initstatus);

  // Notification handlers, run on the main thread as the main-thread queue is drained.
  void Admob_HandleOnAdLoaded();
  void Admob_HandleOnAdFailedToLoad(const std::string& error);
  void Admob_HandleOnAdOpened();
  void Admob_HandleOnAdFailedToShow(const std::string& error);
  void Admob_HandleOnAdClosed();
  void HandleRewardedAdLoaded();
  void HandleRewardedAdFailedToLoad(const std::string& error);
  void HandleRewardedAdOpening();
  void HandleRewardedAdFailedToShow(const std::string& error);
  void HandleUserEarnedReward();
  void HandleRewardedAdClosed();
  void HandleOnBannerAdLoaded();
  void HandleOnBannerAdFailedToLoad(const std::string& error);
  void HandleOnBannerAdOpened();
  void HandleOnBannerAdClosed();

  // The rewarded video on screen or last shown: what it has notified so far.
  bool shownVideoEarned() const { return shown_.earned; }
  bool shownVideoClosed() const { return shown_.closed; }
  // A rewarded video covers the screen.
  bool rewardedOnScreen() const { return shownRewarded_ && !shown_.closed; }

 private:
  enum class Kind {
    InitDone,
    IntLoaded,
    IntFailedToLoad,
    IntOpened,
    IntFailedToShow,
    IntClosed,
    RwdLoaded,
    RwdFailedToLoad,
    RwdOpened,
    RwdFailedToShow,
    RwdReward,
    RwdClosed,
    BanLoaded,
    BanFailedToLoad,
    BanOpened,
    BanClosed,
  };
  struct Event {
    Kind kind;
    uint64_t serial;  // the advert object it belongs to
    std::string text;
  };
  // Given to the network's handlers: posts one notification of the advert `serial`.
  using Notifier = std::function<void(Kind, std::string)>;
  // One shown rewarded video: the result is released once, when it has both earned its
  // reward and closed, whatever the order and however often the network repeats itself.
  struct ShownVideo {
    uint64_t serial = 0;
    bool earned = false, closed = false, released = false;
  };

  Notifier notifier(uint64_t serial);
  void dispatch(const Event& e);
  void analytics(const char* event);
  void openAdBreakNotice();
  void closeAdBreakNotice();
  bool adBreakMode() const;
  void destroyInterstitial();
  void destroyBanner();

  uint64_t nextSerial_ = 1;
  uint64_t interstitialSerial_ = 0;
  uint64_t rewardedSerial_ = 0;
  uint64_t bannerSerial_ = 0;
  ShownVideo shown_;
  // The video last shown, playing or closed, kept until the next one shows.
  std::unique_ptr<engine::RewardedAd> shownRewarded_;
  bool duplicate_ = false;
};

}  // namespace rr
