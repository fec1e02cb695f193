#include "src/ads/ad_manager.h"

#include <cmath>

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/net/network.h"
#include "engine/platform/address_opener.h"
#include "engine/platform/settings.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/screen.h"
#include "engine/ui/text.h"
#include "src/ads/ad_controller.h"
#include "src/ads/ad_log.h"
#include "src/ads/menu_hooks.h"
#include "src/ads/menu_pop_up_queue.h"
#include "src/ads/social_btns_controller.h"
#include "src/ads/watch_to_unlock_pop_up.h"
#include "src/game/callbacks_controller.h"
#include "src/services/native_share_handler.h"
#include "src/ui/toast_handler.h"

namespace rr {

using engine::PlayerPrefs;
using engine::Time;

namespace {

int count(const std::vector<int>& list, int value) {
  int n = 0;
  for (int v : list) n += v == value;
  return n;
}

std::string percentText(float fraction) {
  return "Loading " + std::to_string(static_cast<int>(fraction * 100.0f)) + "%";
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Life cycle and launch flow

void AdManager::Awake() {
  if (instance && instance.get() != this) {
    // The first scene loaded again, or a stray copy: the running manager stays in charge.
    duplicate_ = true;
    AdLog::Write("a second ad manager on \"", gameObject()->name, "\" removes itself");
    engine::Destroy(gameObject());
    return;
  }
  AdLog::Write("ad manager created");
  if (!PlayerPrefs::HasKey("Version")) M_Ad_Configs.CurrentVersion = "0";
  instance = this;
  AdService::Provide(this, this);
  RewardedVideos::Provide(this, this);
  AdLog::enabled = M_Ad_Configs.IsDebugOn == 1;
  M_Ad_Configs.LastAdShownTime = -static_cast<float>(M_Ad_Configs.AdDelay);
  if (std::string url = PromotionUrl(m_publisher, Game_Category); !url.empty())
    M_Ad_Configs.MenuAdUrl = url;
  InitValues();
  // Only the first scene runs the way to the menu; a manager put into any other scene
  // (a test, a sample page) just answers reports.
  launchScene_ = engine::SceneManager::GetActiveScene().buildIndex == 0;
}

void AdManager::OnEnable() {
  if (duplicate_ || sceneLoadedSub_ >= 0) return;
  sceneLoadedSub_ = engine::SceneManager::AddSceneLoaded(
      [this](const engine::SceneInfo& scene) { OnSceneLoaded(scene); });
}

void AdManager::OnDisable() {
  if (duplicate_) return;
  if (sceneLoadedSub_ >= 0) engine::SceneManager::RemoveSceneLoaded(sceneLoadedSub_);
  sceneLoadedSub_ = -1;
  M_Ad_Configs.InitValues();
}

void AdManager::OnDestroy() {
  if (instance.get() == this) instance.reset();
  AdService::Withdraw(this);
  RewardedVideos::Withdraw(this);
}

void AdManager::Start() {
  if (duplicate_) return;
  AdLog::Write("ad manager starts");
  engine::Screen::setKeepAwake(true);
  SetInitialAdIndex();
  if (!launchScene_) return;
  DummyLoadingvalue = engine::Random::Range(0.3f, 0.7f);
  DummyLoadingPercentage = 0.0f;
  FinalLoadingPercentage = 0.0f;
  if (Loading) Loading->SetActive(true);
  LoadFirstScene();
  SessionCount = PlayerPrefs::GetInt("SessionCount", 0);
  PlayerPrefs::SetInt("SessionCount", SessionCount + 1);
  gameObject()->name = "AdManager";
}

void AdManager::Update() {
  if (duplicate_ || !launchScene_) return;
  if (FinalLoadingPercentage < DummyLoadingvalue && DummyLoadingPercentage < DummyLoadingvalue) {
    DummyLoadingPercentage += 0.001f;
    _tempLoading = static_cast<int>(DummyLoadingPercentage * 100.0f);
    if (LoadingTxt) LoadingTxt->text = percentText(DummyLoadingPercentage);
  }
}

void AdManager::InitValues() {
  IsMenuLoaded = false;
  IsMenuAdShown = false;
  if (Upgrades_N_Camera) Upgrades_N_Camera->SetActive(false);
}

void AdManager::LoadFirstScene() {
  if (Loading) Loading->SetActive(false);
  // A manager outside the first scene (a sample scene) has no way to the menu to start.
  if (IsMenuLoaded || !launchScene_) return;
  if (Loading) Loading->SetActive(true);
  OpenMenuRoutine.stop();
  float wait = MenuAdTexture ? 0.0f : 3.0f;
  OpenMenuRoutine = StartSequence(OpenMenuScene(wait, false));
}

engine::Sequence AdManager::OpenMenuScene(float waitTime, bool IsFromXml) {
  AdLog::Write("menu opens in ", waitTime, " s", IsFromXml ? " (remote configuration)" : "");
  co_await engine::WaitForSeconds(waitTime);
  if (IsMenuLoaded) co_return;
  IsMenuLoaded = true;
  loadRoutine_ = StartSequence(LoadScene());
}

engine::Sequence AdManager::LoadScene() {
  co_await engine::NextFrame();
  std::string menu = engine::SceneManager::NameOfBuildIndex(1);
  auto op = engine::SceneManager::LoadSceneAsync(menu);
  if (!op) {
    engine::Log::Error("the menu scene (build index 1) is not registered");
    co_return;
  }
  AdLog::Write("loading \"", menu, "\"");
  while (!op->isDone()) {
    co_await engine::NextFrame();
    FinalLoadingPercentage = op->progress();
    if (FinalLoadingPercentage > DummyLoadingvalue && LoadingTxt)
      LoadingTxt->text = percentText(FinalLoadingPercentage);
  }
}

void AdManager::OnSceneLoaded(const engine::SceneInfo& scene) {
  if (scene.buildIndex < 1 || IsLaunchAdChecked || !launchScene_) return;
  if (Loading) Loading->SetActive(false);
  IsForceHideBannerAd = false;
  Invoke(&AdManager::CallForLaunchAd, 3.0f);
  IsLaunchAdChecked = true;
}

void AdManager::CallForLaunchAd() {
  RunActions(Actiontype::Launch_Ad, 1, 0);
}

bool AdManager::isWifi_OR_Data_Availble() const {
  // Sample documents on a file host need no network; --offline still means none.
  return engine::Network::IsReachable(AllCommonUrl);
}

std::string AdManager::PromotionUrl(e_publisher publisher, GameCategory category) {
  std::string_view pub = NameOf(publisher), cat = NameOf(category);
  if (pub.empty() || cat.empty()) return {};
  std::string key = "remote.promotionHost." + std::string(pub);
  std::string host = engine::Settings::defined(key) ? engine::Settings::getString(key) : "";
  return RemoteHost(host) + "/PromotionXmls/" + std::string(cat) + ".xml";
}

std::string AdManager::RemoteHost(const std::string& setting) {
  if (!setting.empty())
    return setting.back() == '/' ? setting.substr(0, setting.size() - 1) : setting;
  return "file://" + (engine::Application::assetsPath / "remote").string();
}

// ---------------------------------------------------------------------------------------
// Rotation bookkeeping: one network is served whatever the lists say.

void AdManager::SetDefaultValues() {
  IsForceHideBannerAd = true;
  if (AdController* ac = AdController::Instance) {
    ac->possibleInterstitialRequestTypeCount = 0;
    ac->possibleRewardedRequestTypeCount = 0;
    ac->possibleBannerRequestTypeCount = 0;
  }
  AdIndexAtRAdsList = -1;
  AdIndexAtVideoRAdsList = -1;
  AdIndexAtBannerAdsList = -1;
  M_Ad_Configs.LastAdShownTime = -static_cast<float>(M_Ad_Configs.AdDelay);
}

void AdManager::SetInitialAdIndex() {
  SetDefaultValues();
  if (AdController* ac = AdController::Instance) {
    auto fill = [](const std::vector<int>& list, std::vector<AdController::AdType>& order,
                   int& possible) {
      order.clear();
      for (int n = count(list, 1); n > 0; --n) {
        order.push_back(AdController::AdType::Admob);
        ++possible;
      }
    };
    fill(M_Ad_Configs.RotationAdsList, ac->Interstital_Pref_Order,
         ac->possibleInterstitialRequestTypeCount);
    fill(M_Ad_Configs.RotationVideoAdsList, ac->Rewarded_Pref_Order,
         ac->possibleRewardedRequestTypeCount);
    fill(M_Ad_Configs.RotationBannerAdsList, ac->Banner_Pref_Order,
         ac->possibleBannerRequestTypeCount);
  }
  AdIndexAtRAdsList = -1;
  AdIndexAtVideoRAdsList = -1;
  AdIndexAtBannerAdsList = -1;
  SetBannerAdIndex();
}

void AdManager::SetBannerAdIndex() {
  ++AdIndexAtBannerAdsList;
  if (int n = static_cast<int>(M_Ad_Configs.RotationBannerAdsList.size()); n > 0)
    AdIndexAtBannerAdsList %= n;
}

// ---------------------------------------------------------------------------------------
// Page and action reports

void AdManager::RunActions(PageType CurrentPage, int LvlNo, int score) {
  (void)score;
  if (!InRange(CurrentPage)) {
    engine::Log::Warning("ad report for page ", static_cast<int>(CurrentPage),
                         ", which is no page: ignored");
    return;
  }
  CurrentLevel = LvlNo;
  IsShowBannerAd = M_Ad_Configs.BannerActive(CurrentPage);
  AdLog::Write("page ", NameOf(CurrentPage), " level ", LvlNo);
  // The player has moved on before a delayed menu ad came up: it would cover this page.
  if (CurrentPage != PageType::Menu && MenuHooks::CancelPendingMenuAd)
    MenuHooks::CancelPendingMenuAd();
  switch (CurrentPage) {
    case PageType::Menu:
      if (M_Ad_Configs.ActionActive(Actiontype::Menu_Play)) RequestAd();
      if (M_Ad_Configs.IsMenuAdOn == 1 && !IsMenuAdShown && MenuAdTexture) {
        IsForceHideBannerAd = true;
        openMenuAd();
        IsMenuAdShown = true;
      } else {
        IsForceHideBannerAd = false;
      }
      break;
    case PageType::LvlSelection:
    case PageType::Upgrade: {
      bool levels = CurrentPage == PageType::LvlSelection;
      const char* key = levels ? "LevelsPageNavigationCount" : "UpgradePageNavigationCount";
      if (M_Ad_Configs.ActionActive(levels ? Actiontype::LvlSelection_Play
                                           : Actiontype::Upgrade_Play))
        RequestAd();
      PageNavigateCount = PlayerPrefs::GetInt(key, 1);
      CheckBikeUnlockPopUp(CurrentPage);
      PageNavigateCount += 1;
      PlayerPrefs::SetInt(key, PageNavigateCount);
      break;
    }
    case PageType::InGame:
      if (M_Ad_Configs.IsAdsOn == 1 && CurrentLevel >= M_Ad_Configs.AdStartFromlvl - 1) RequestAd();
      IsForceHideBannerAd = false;
      break;
    case PageType::LCPage:
      CheckAndDisplayRateNSharePopUp(LvlNo);
      CheckAndDisplayLCpopUp(LvlNo);
      break;
    case PageType::LFPage:
      CheckAndDisplayLFpopUp(LvlNo);
      break;
    case PageType::Pause:
    case PageType::Settings:
    case PageType::Store:
    case PageType::Loading:
      break;
  }
  CheckNShowBannerAd();
}

void AdManager::RunActions(Actiontype CurrentAction, int LvlNo, int score) {
  (void)score;
  if (!InRange(CurrentAction)) {
    engine::Log::Warning("ad report for action ", static_cast<int>(CurrentAction),
                         ", which is no action: ignored");
    return;
  }
  CurrentLevel = LvlNo;
  AdLog::Write("action ", NameOf(CurrentAction), " level ", LvlNo, " index ",
               static_cast<int>(CurrentAction));
  if (IsRemoteConfigSettled() && M_Ad_Configs.IsRwdAdBreakEnabled != 1 && !RequestRwdFirstTime) {
    RequestRewardVideo();
    RequestRwdFirstTime = true;
  }
  if (!M_Ad_Configs.ActionActive(CurrentAction)) return;
  ShowAd();
  if (CurrentAction == Actiontype::Launch_Ad)
    M_Ad_Configs.M_Ad_ButtonAction[static_cast<std::size_t>(Actiontype::Launch_Ad)].IsActive =
        false;
}

void AdManager::RequestAd() {
  if (M_Ad_Configs.IsAdsOn != 1) return;
  AdController* ac = AdController::Instance;
  if (!ac) {
    AdLog::Write("no ad network adapter: no interstitial requested");
    return;
  }
  ac->RequestInterstitialLoopCheckCount = 0;
  ac->RequestAdmobInterstitial();
}

void AdManager::ShowAd() {
  float now = Time::time;
  if (now < M_Ad_Configs.LastAdShownTime + static_cast<float>(M_Ad_Configs.AdDelay) ||
      CurrentLevel < M_Ad_Configs.AdStartFromlvl) {
    AdLog::Write("interstitial waits: ", now - M_Ad_Configs.LastAdShownTime,
                 " s since the last, level ", CurrentLevel);
    return;
  }
  if (AdController* ac = AdController::Instance) ac->ShowAdmobInterstitial();
  // Stamped whether or not one showed: the launch attempt restarts the delay too.
  M_Ad_Configs.LastAdShownTime = now;
}

void AdManager::CheckNShowBannerAd() {
  AdLog::Write("banner wanted ", IsShowBannerAd, ", forced hidden ", IsForceHideBannerAd);
  AdController* ac = AdController::Instance;
  if (IsShowBannerAd && !IsForceHideBannerAd) {
    if (ac && ac->IsAdmobBannerAdLoaded)
      ac->ShowAdmobBannerAd();
    else
      Request_Banner_Ad();
  } else if (ac && (ac->IsAdmobBannerAdLoaded || ac->IsShowingAdmobBannerAd)) {
    ac->HideAdmobBannerAd();
  }
}

void AdManager::Request_Banner_Ad() {
  AdController* ac = AdController::Instance;
  if (!ac) {
    AdLog::Write("no ad network adapter: no banner requested");
    return;
  }
  ac->RequestBannerLoopCheckCount = 0;
  ac->RequestAdmobBanner();
}

void AdManager::hideBannerAd() {
  AdLog::Write("hide banner");
  AdController* ac = AdController::Instance;
  if (ac && (ac->IsAdmobBannerAdLoaded || ac->IsShowingAdmobBannerAd)) ac->HideAdmobBannerAd();
}

// ---------------------------------------------------------------------------------------
// Pop-up checks: offline devices get none.

void AdManager::CheckBikeUnlockPopUp(PageType CurrentPage) {
  if (!isWifi_OR_Data_Availble()) return;
  const std::vector<int>* visits = nullptr;
  if (CurrentPage == PageType::Upgrade) visits = &M_Ad_Configs.WatchToUnlockPopList_Upgrade;
  if (CurrentPage == PageType::LvlSelection)
    visits = &M_Ad_Configs.WatchToUnlockPopList_LvlSelection;
  if (!visits || !Ad_Configs::Contains(*visits, PageNavigateCount)) return;
  if (PlayerPrefs::GetInt("UpgradeSingleItemWatch", 0) != 0) return;
  AdLog::Write("visit ", PageNavigateCount, " of ", NameOf(CurrentPage), " offers a bike");
  openWatchToUnlock();
}

void AdManager::CheckAndDisplayLCpopUp(int LvlNo) {
  if (!isWifi_OR_Data_Availble()) return;
  if (Ad_Configs::Contains(M_Ad_Configs.GiftPopInLevels, LvlNo)) {
    openGiftBox();
    return;
  }
  if (Ad_Configs::Contains(M_Ad_Configs.WatchToUnlockPopList_LC, LvlNo) &&
      PlayerPrefs::GetInt("UpgradeSingleItemWatch", 0) == 0)
    openWatchToUnlock();
}

void AdManager::CheckAndDisplayLFpopUp(int LvlNo) {
  if (!isWifi_OR_Data_Availble()) return;
  if (Ad_Configs::Contains(M_Ad_Configs.WatchToUnlockPopList_LF, LvlNo)) openWatchToUnlock();
}

void AdManager::CheckAndDisplayRateNSharePopUp(int LvlNo) {
  bool online = isWifi_OR_Data_Availble();
  if (online && Ad_Configs::Contains(M_Ad_Configs.RatingPopInLevels, LvlNo) &&
      PlayerPrefs::GetString("IsRated", "false") == "false")
    ShowRatePopUp();
  else if (online && Ad_Configs::Contains(M_Ad_Configs.SharingPopInLevels, LvlNo))
    ShowSharePopUp();
}

void AdManager::openMenuAd() {
  AdLog::Write("menu ad opens");
  auto open = [] {
    if (MenuHooks::OpenMenuAd) MenuHooks::OpenMenuAd();
  };
  // First among the pop-ups over the menu, after a welcome gift still on screen.
  if (MenuPopUpQueue* queue = MenuPopUpQueue::instance.get())
    queue->Add(MenuPopUpQueue::Kind::MenuAd, open,
               [] { return MenuHooks::MenuAdDue && MenuHooks::MenuAdDue(); });
  else
    open();
}

void AdManager::openWatchToUnlock() {
  AdLog::Write("watch-to-unlock opens");
  if (WatchToUnlockPopUp::instance) WatchToUnlockPopUp::instance->Open();
}

void AdManager::openGiftBox() {
  AdLog::Write("gift box opens");
  if (MenuHooks::OpenGiftBox) MenuHooks::OpenGiftBox();
}

// ---------------------------------------------------------------------------------------
// Rewarded videos, toast and links.

namespace {

constexpr const char* kNoVideo = "Reward ad not available now";
constexpr float kFollowCoinsDelay = 2.0f;

void openAddress(const std::string& address) {
  if (address.empty()) return;
  AdLog::Write("opening ", address);
  engine::AddressOpener::Open(address);
}

// A link setting; empty when the settings are not part of this run.
std::string linkSetting(const std::string& key) {
  return engine::Settings::defined(key) ? engine::Settings::getString(key) : std::string();
}

// The per-publisher link setting, e.g. "links.developerId.Harborlane"; empty for a
// publisher outside the enumeration.
std::string publisherLink(const char* key, e_publisher p) {
  const char* names[] = {"Harborlane", "Quillstone", "Tidewick"};
  int i = static_cast<int>(p);
  if (i < 0 || i > 2) return "";
  return linkSetting(std::string(key) + "." + names[i]);
}

}  // namespace

void AdManager::ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback) {
  AdLog::Write("rewarded video asked for");
  RewardSuccessEvent = std::move(SuccessCallback);
  if (M_Ad_Configs.IsRwdAdBreakEnabled == 1) {
    RequestRewardVideo();
    return;
  }
  AdController* ac = AdController::Instance.get();
  if (!ac) {
    ShowToast(kNoVideo);
    return;
  }
  ac->ShowAdmobRewardedAd();
}

void AdManager::RequestRewardVideo() {
  AdLog::Write("rewarded video requested");
  if (AdController* ac = AdController::Instance) {
    ac->RequestRewardedLoopCheckCount = 0;
    ac->RequestAdmobRewardedAd();
  }
}

void AdManager::VideoWatchedSuccessfully(bool isRewarded) {
  // Cleared before the call: a callback that asks for another video keeps the new one.
  RewardVideoCallback cb = std::move(RewardSuccessEvent);
  RewardSuccessEvent = nullptr;
  if (cb) cb(isRewarded);
}

void AdManager::ShowToast(const std::string& msg) {
  AdLog::Write("toast: ", msg);
  if (ToastHandler::Instance) ToastHandler::Instance->ShowToast(msg);
}

engine::Sequence AdManager::AddCoinsWithDelay(float waitTime, int coins,
                                              RewardDescType TypeofDesc) {
  co_await engine::WaitForSeconds(waitTime);
  if (CallbacksController::instance)
    CallbacksController::instance->AddCoins(coins, TypeofDesc, RewardType::Coins);
}

namespace {

// A follow page opens every time; its coins come once per network, a little later,
// whether or not the player follows.
void followLink(AdManager& ads, const char* addressKey, const std::string& usedKey,
                int rewardCoins) {
  openAddress(linkSetting(addressKey));
  bool paid = PlayerPrefs::GetString(usedKey, "false") == "true";
  PlayerPrefs::SetString(usedKey, "true");
  if (rewardCoins > 0 && !paid)
    ads.StartSequence(
        ads.AddCoinsWithDelay(kFollowCoinsDelay, rewardCoins, RewardDescType::Sharing));
}

}  // namespace

void AdManager::FBLike(int rewardCoins) {
  followLink(*this, "links.facebook", SocialBtnsController::kFacebookUsed, rewardCoins);
}
void AdManager::YoutubeSubscribe(int rewardCoins) {
  followLink(*this, "links.youtube", SocialBtnsController::kYoutubeUsed, rewardCoins);
}
void AdManager::TwitterFollow(int rewardCoins) {
  followLink(*this, "links.twitter", SocialBtnsController::kTwitterUsed, rewardCoins);
}
void AdManager::InstagramFollow(int rewardCoins) {
  followLink(*this, "links.instagram", SocialBtnsController::kInstagramUsed, rewardCoins);
}

void AdManager::ShowMoreGames() {
  std::string id = publisherLink("links.developerId", m_publisher);
  if (id.empty()) return;
  openAddress(linkSetting("store.webHost") + "/store/apps/dev?id=" + id);
}

void AdManager::PrivayPolicyClick() {
  std::string host = publisherLink("links.privacyHost", m_publisher);
  if (host.empty()) return;
  const char* page =
      m_publisher == e_publisher::Tidewick ? "Privacy-Policy.html" : "PrivacyPolicy.html";
  if (host.back() != '/') host += '/';
  openAddress(host + page);
}

void AdManager::ShowSocialBtns() {
  if (SocialBtnsController::instance) SocialBtnsController::instance->Open();
}
void AdManager::HideSocialBtns() {
  if (SocialBtnsController::instance) SocialBtnsController::instance->Close();
}

void AdManager::FacebookShare(int /*rewardCoins*/) {
  AdLog::Write("share asked for");
  if (NativeShareHandler::Instance) NativeShareHandler::Instance->NativeShareLink();
}
void AdManager::ShowRatePopUp() {
  AdLog::Write("rate page opens");
  if (MenuHooks::OpenRatePage) MenuHooks::OpenRatePage();
}
void AdManager::ShowSharePopUp() {
  AdLog::Write("share page opens");
  if (MenuHooks::OpenSharePage) MenuHooks::OpenSharePage();
}

}  // namespace rr
