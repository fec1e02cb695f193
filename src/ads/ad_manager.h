#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/sequence.h"
#include "src/ads/ad_configs.h"
#include "src/ads/banner_controller.h"
#include "src/ads/follow_links.h"
#include "src/ads/interstitial_scheduler.h"
#include "src/ads/launch_flow.h"
#include "src/ads/placement_policy.h"
#include "src/ads/pop_up_scheduler.h"
#include "src/ads/rewarded_video_service.h"
#include "src/shared/ad_enums.h"
#include "src/shared/ad_service.h"
#include "src/shared/rewarded_videos.h"

namespace engine {
class Text;
class Texture;
class Sprite;
}  // namespace engine

namespace rr {

// The ad framework's central component, on the first scene's services object. Game
// screens report pages and actions to it and ask it for rewarded videos and toasts,
// always through `instance` (the folders below this one through the contracts it provides)
// and only when it exists: the game plays the same without it.
//
// It holds the scene data and the configuration record and hands each request to its
// parts: the placement policy decides what a report calls for, and the interstitial
// scheduler, the banner, the rewarded videos, the pop-ups, the follow links and the launch
// flow carry it out.
class AdManager : public engine::Component, public AdService, public RewardedVideos {
 public:
  using PageType = rr::PageType;
  using Actiontype = rr::Actiontype;
  using RewardType = rr::RewardType;
  using RewardDescType = rr::RewardDescType;
  using GameCategory = rr::GameCategory;
  using e_publisher = rr::e_publisher;
  using Ad_Type = rr::Ad_Type;
  using RewardVideoCallback = RewardedVideos::RewardVideoCallback;

  // Where the remote configuration stands. The reader sets Pending when it starts
  // (from its Start or later: the manager exists by then) and Loaded or Failed when it
  // ends. The first rewarded preload waits for anything but Pending, so a run without
  // a reader, or with a failed download, still gets its videos.
  enum class RemoteConfigState { NoReader, Pending, Loaded, Failed };

  // Scene data.
  e_publisher m_publisher = e_publisher::Harborlane;
  std::string AllCommonUrl;
  GameCategory Game_Category = GameCategory::Racing;
  bool b_IslandScape = true;
  float menuAdDelay = 1.0f;
  int WelcomeGiftReward = 500;
  int RewardToWatchAnotherVideo = 100;
  int OfflineBonus_Hour = 200;
  int DailyBonus = 1000;
  Ad_Configs M_Ad_Configs;
  engine::Ref<engine::GameObject> Loading;
  engine::Ref<engine::GameObject> Upgrades_N_Camera;
  engine::Ref<engine::Text> LoadingTxt;
  // Downloaded pictures (the promotion reader fills them).
  std::shared_ptr<engine::Texture> MenuAdTexture;
  std::shared_ptr<engine::Texture> ExitAdTexture;
  std::vector<std::shared_ptr<engine::Sprite>> MgImgList;

  // Run state: the latest report, and the rotation bookkeeping (one network serves).
  int PageNavigateCount = 0;  // the visit of the page being reported
  int CurrentLevel = 0;
  int AdIndexAtRAdsList = 0;
  int AdIndexAtVideoRAdsList = 0;
  int AdIndexAtBannerAdsList = 0;
  RemoteConfigState remoteConfigState = RemoteConfigState::NoReader;
  static inline engine::Ref<AdManager> instance;

  // Life cycle.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Launch flow and rotation bookkeeping.
  void InitValues();
  void SetDefaultValues();
  void SetInitialAdIndex();
  void SetBannerAdIndex();
  void LoadFirstScene();
  // Waits, then loads the menu scene unless a load has begun; a wait still running stops.
  void OpenMenuScene(float waitTime, bool IsFromXml);
  void OnSceneLoaded(const engine::SceneInfo& scene);
  void CallForLaunchAd();
  bool isWifi_OR_Data_Availble() const;
  bool IsRemoteConfigSettled() const { return remoteConfigState != RemoteConfigState::Pending; }

  // Page and action reports, and what they decide.
  void RunActions(PageType CurrentPage, int LvlNo, int score) override;
  void RunActions(Actiontype CurrentAction, int LvlNo, int score) override;
  void RequestAd();
  void ShowAd();
  void CheckNShowBannerAd();
  void Request_Banner_Ad();
  void hideBannerAd();
  void CheckBikeUnlockPopUp(PageType CurrentPage);
  void CheckAndDisplayLCpopUp(int LvlNo);
  void CheckAndDisplayLFpopUp(int LvlNo);
  void CheckAndDisplayRateNSharePopUp(int LvlNo);

  // Rewarded videos, toast and links.
  void ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback) override;
  void RequestRewardVideo();
  // The adapter's hand-over of a video's result, in its frame step.
  void VideoWatchedSuccessfully(bool isRewarded);
  void ShowToast(const std::string& msg) override;
  engine::Sequence AddCoinsWithDelay(float waitTime, int coins, RewardDescType TypeofDesc);
  void FBLike(int rewardCoins);
  void YoutubeSubscribe(int rewardCoins);
  void TwitterFollow(int rewardCoins);
  void InstagramFollow(int rewardCoins);
  void FacebookShare(int rewardCoins);
  void ShowRatePopUp();
  void ShowSharePopUp();
  void ShowMoreGames() override;
  void PrivayPolicyClick();
  void ShowSocialBtns();
  void HideSocialBtns();

  // The parts, for what they report about themselves.
  const LaunchFlow& launch() const { return launch_; }
  BannerController& banner() { return banner_; }
  const RewardedVideoService& rewarded() const { return rewarded_; }
  const PopUpScheduler& popUps() const { return popUps_; }

  // The promotion document of a publisher and category, on that publisher's host; empty
  // when either value lies outside its enumeration.
  static std::string PromotionUrl(e_publisher publisher, GameCategory category);
  // A host setting as an address prefix: empty means the sample documents shipped in
  // assets/remote, so the framework works offline out of the box (in a browser, the copy
  // the page's own site serves beside it).
  static std::string RemoteHost(const std::string& setting);

 private:
  PlacementPolicy policy() const { return PlacementPolicy(M_Ad_Configs); }
  // What the pop-up checks weigh, as they stand now.
  PlacementPolicy::PageFacts pageFacts() const;
  void follow(FollowLinks::Network network, int rewardCoins);

  InterstitialScheduler interstitials_{M_Ad_Configs};
  BannerController banner_;
  RewardedVideoService rewarded_{M_Ad_Configs};
  PopUpScheduler popUps_;
  LaunchFlow launch_{*this};
  bool duplicate_ = false;  // a second manager: it destroys itself and does nothing
  int sceneLoadedSub_ = -1;
};

}  // namespace rr
