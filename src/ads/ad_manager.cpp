/*
 * Takes the game's reports of pages and actions, has the placement policy decide what they call
 * for, and passes the decision to the parts for banners, interstitials, rewarded videos, pop-ups
 * and the launch flow. Settings come from M_Ad_Configs, visit counts and player state from the
 * stored preferences. One manager runs at a time: Awake registers it as the ad and video service,
 * Start sets up the rotation, and OnDestroy withdraws it. Decisions are applied in a fixed order,
 * because later steps read what earlier ones set.
 */
#include "src/ads/ad_manager.h"

#include "engine/core/application.h"
#include "engine/net/network.h"
#include "engine/platform/settings.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/screen.h"
#include "src/ads/ad_controller.h"
#include "src/ads/ad_log.h"
#include "src/game/callbacks_controller.h"
#include "src/ui/toast_handler.h"

namespace rr {

using engine::PlayerPrefs;

namespace {

constexpr const char* kNoVideo = "Reward ad not available now";
constexpr float kFollowCoinsDelay = 2.0f;

// Counts how often a value occurs; each comparison adds 1 or 0.
int count(const std::vector<int>& list, int value) {
  int n = 0;
  for (int v : list) n += v == value;
  return n;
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
  // The preferences, not the configuration record, tell whether a version was stored before;
  // without one the current version starts as "0".
  if (!PlayerPrefs::HasKey("Version")) M_Ad_Configs.CurrentVersion = "0";
  instance = this;
  AdService::Provide(this, this);
  RewardedVideos::Provide(this, this);
  AdLog::enabled = M_Ad_Configs.IsDebugOn == 1;
  // Puts the last advert one full delay into the past. With the default delay of 90 the stamp is
  // -90, so at time 0 the waiting time is already over.
  M_Ad_Configs.LastAdShownTime = -static_cast<float>(M_Ad_Configs.AdDelay);
  // An empty address, from a publisher or category without a name, leaves the configured MenuAdUrl
  // in place.
  if (std::string url = PromotionUrl(m_publisher, Game_Category); !url.empty())
    M_Ad_Configs.MenuAdUrl = url;
  InitValues();
  // Only the first scene runs the way to the menu; a manager put into any other scene
  // (a test, a sample page) just answers reports.
  launch_.Begin(engine::SceneManager::GetActiveScene().buildIndex == 0);
}

void AdManager::OnEnable() {
  // A subscription number of 0 or more means already subscribed, -1 means none. Without this test
  // a second enable would handle every scene load twice and lose the first number, which OnDisable
  // needs.
  if (duplicate_ || sceneLoadedSub_ >= 0) return;
  sceneLoadedSub_ = engine::SceneManager::AddSceneLoaded(
      [this](const engine::SceneInfo& scene) { OnSceneLoaded(scene); });
}

void AdManager::OnDisable() {
  if (duplicate_) return;
  if (sceneLoadedSub_ >= 0) engine::SceneManager::RemoveSceneLoaded(sceneLoadedSub_);
  sceneLoadedSub_ = -1;
  // Switching off resets the configuration record; the manager's own InitValues is a different
  // method, for the launch and menu flags.
  M_Ad_Configs.InitValues();
}

void AdManager::OnDestroy() {
  // The comparison keeps a departing duplicate from clearing the reference to the running manager.
  if (instance.get() == this) instance.reset();
  AdService::Withdraw(this);
  RewardedVideos::Withdraw(this);
}

void AdManager::Start() {
  if (duplicate_) return;
  AdLog::Write("ad manager starts");
  engine::Screen::setKeepAwake(true);
  // Reaches the network adapter through its Instance; when there is none, only the manager's own
  // indexes and settings are prepared.
  SetInitialAdIndex();
  launch_.Start();
}

void AdManager::Update() {
  if (duplicate_) return;
  launch_.Update();
}

void AdManager::InitValues() {
  launch_.IsMenuLoaded = false;
  popUps_.IsMenuAdShown = false;
  if (Upgrades_N_Camera) Upgrades_N_Camera->SetActive(false);
}

void AdManager::LoadFirstScene() {
  launch_.LoadFirstScene();
}

void AdManager::OpenMenuScene(float waitTime, bool IsFromXml) {
  launch_.OpenMenu(waitTime, IsFromXml);
}

// Acts only on the scene load that the launch flow answers with true. That lifts the banner block
// set by SetDefaultValues and schedules the launch action; other loads change nothing here.
void AdManager::OnSceneLoaded(const engine::SceneInfo& scene) {
  if (!launch_.OnSceneLoaded(scene)) return;
  banner_.IsForceHideBannerAd = false;
  Invoke(&AdManager::CallForLaunchAd, 3.0f);
}

void AdManager::CallForLaunchAd() {
  RunActions(Actiontype::Launch_Ad, 1, 0);
}

bool AdManager::isWifi_OR_Data_Availble() const {
  // Sample documents on a file host need no network; --offline still means none.
  return engine::Network::IsReachable(AllCommonUrl);
}

// Builds the address of the promotion document from a host and a category name. The host is looked
// up under a key ending in the publisher's name; an undefined setting gives an empty host, for
// which RemoteHost chooses the place.
std::string AdManager::PromotionUrl(e_publisher publisher, GameCategory category) {
  std::string_view pub = NameOf(publisher), cat = NameOf(category);
  if (pub.empty() || cat.empty()) return {};
  std::string key = "remote.promotionHost." + std::string(pub);
  std::string host = engine::Settings::defined(key) ? engine::Settings::getString(key) : "";
  return RemoteHost(host) + "/PromotionXmls/" + std::string(cat) + ".xml";
}

// Returns a host without its trailing slash, since callers append a path that begins with one; a
// single slash is removed, not several. The site address is joined to "remote" without a
// separator, so it must end in a slash itself.
std::string AdManager::RemoteHost(const std::string& setting) {
  if (!setting.empty())
    return setting.back() == '/' ? setting.substr(0, setting.size() - 1) : setting;
  // The samples: served beside the page in a browser, else the game's own files.
  if (!engine::Application::siteUrl.empty()) return engine::Application::siteUrl + "remote";
  return "file://" + (engine::Application::assetsPath / "remote").string();
}

// ---------------------------------------------------------------------------------------
// Rotation bookkeeping: one network is served whatever the lists say.

void AdManager::SetDefaultValues() {
  banner_.IsForceHideBannerAd = true;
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
    // Puts one Admob entry into the order for each 1 in the list and ignores other numbers. The
    // default {1, 2} gives one entry and a count of 1; {1, 1, 2} would give two. The count is only
    // added to, so it has to be zero beforehand.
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

// Steps to the next banner entry and wraps round: with two entries the index runs -1, 0, 1, 0. An
// empty list skips the modulo, which would otherwise divide by zero.
void AdManager::SetBannerAdIndex() {
  ++AdIndexAtBannerAdsList;
  if (int n = static_cast<int>(M_Ad_Configs.RotationBannerAdsList.size()); n > 0)
    AdIndexAtBannerAdsList %= n;
}

// ---------------------------------------------------------------------------------------
// Page and action reports: the policy decides, the parts act.

PlacementPolicy::PageFacts AdManager::pageFacts() const {
  PlacementPolicy::PageFacts f;
  f.visit = PageNavigateCount;
  f.online = isWifi_OR_Data_Availble();
  f.rated = PlayerPrefs::GetString("IsRated", "false") != "false";
  f.unlockOfferHeld = PlayerPrefs::GetInt("UpgradeSingleItemWatch", 0) != 0;
  f.menuAdShown = popUps_.IsMenuAdShown;
  f.menuAdPicture = static_cast<bool>(MenuAdTexture);
  return f;
}

void AdManager::RunActions(PageType CurrentPage, int LvlNo, int score) {
  (void)score;
  if (!InRange(CurrentPage)) {
    engine::Log::Warning("ad report for page ", static_cast<int>(CurrentPage),
                         ", which is no page: ignored");
    return;
  }
  CurrentLevel = LvlNo;
  AdLog::Write("page ", NameOf(CurrentPage), " level ", LvlNo);
  // The visit tested is the one read for this visit, before it is counted.
  const char* visitKey = PlacementPolicy::VisitKey(CurrentPage);
  // A page never counted before starts at 1: the first visit is decided as 1 and stores 2, the
  // second is decided as 2. Pages without a key keep the number left by an earlier page and store
  // nothing.
  if (visitKey) PageNavigateCount = PlayerPrefs::GetInt(visitKey, 1);
  PlacementPolicy::PageDecision d = policy().OnPage(CurrentPage, LvlNo, pageFacts());
  banner_.IsShowBannerAd = d.bannerWanted;
  // Cancelled before the new pop-ups are opened, so this affects only what earlier reports left
  // pending.
  if (d.cancelPendingMenuAd) popUps_.CancelPendingMenuAd();
  if (d.requestInterstitial) interstitials_.Request();
  if (d.forceHideBanner) banner_.IsForceHideBannerAd = *d.forceHideBanner;
  popUps_.Open(d.popUps);
  if (visitKey) {
    PageNavigateCount += 1;
    PlayerPrefs::SetInt(visitKey, PageNavigateCount);
  }
  // Comes last because the check depends on the wanted and forced-hide flags set above.
  banner_.Check();
}

void AdManager::RunActions(Actiontype CurrentAction, int LvlNo, int score) {
  (void)score;
  if (!InRange(CurrentAction)) {
    engine::Log::Warning("ad report for action ", static_cast<int>(CurrentAction),
                         ", which is no action: ignored");
    return;
  }
  // Set before the decision is carried out, as ShowAd passes this level on to the interstitial
  // part.
  CurrentLevel = LvlNo;
  AdLog::Write("action ", NameOf(CurrentAction), " level ", LvlNo, " index ",
               static_cast<int>(CurrentAction));
  PlacementPolicy::ActionDecision d =
      policy().OnAction(CurrentAction, {IsRemoteConfigSettled(), rewarded_.RequestRwdFirstTime});
  if (d.preloadVideo) rewarded_.Preload();
  if (d.showInterstitial) ShowAd();
  // Switched off only after the advert had its chance. The range test at the top keeps the index
  // inside the array. The entry stays off until the configuration is set again.
  if (d.switchOffAction)
    M_Ad_Configs.M_Ad_ButtonAction[static_cast<std::size_t>(CurrentAction)].IsActive = false;
}

void AdManager::RequestAd() {
  if (policy().MayRequestInterstitial()) interstitials_.Request();
}

void AdManager::ShowAd() {
  interstitials_.ShowWhenDue(CurrentLevel);
}

void AdManager::CheckNShowBannerAd() {
  banner_.Check();
}

void AdManager::Request_Banner_Ad() {
  banner_.Request();
}

void AdManager::hideBannerAd() {
  banner_.Hide();
}

void AdManager::CheckBikeUnlockPopUp(PageType CurrentPage) {
  popUps_.Open(policy().BikeOffer(CurrentPage, pageFacts()));
}

void AdManager::CheckAndDisplayLCpopUp(int LvlNo) {
  popUps_.Open(policy().OnLevelComplete(LvlNo, pageFacts()));
}

void AdManager::CheckAndDisplayLFpopUp(int LvlNo) {
  popUps_.Open(policy().OnLevelFail(LvlNo, pageFacts()));
}

void AdManager::CheckAndDisplayRateNSharePopUp(int LvlNo) {
  popUps_.Open(policy().RateOrShare(LvlNo, pageFacts()));
}

// ---------------------------------------------------------------------------------------
// Rewarded videos, toast and links.

void AdManager::ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback) {
  if (!rewarded_.Show(std::move(SuccessCallback))) ShowToast(kNoVideo);
}

void AdManager::RequestRewardVideo() {
  rewarded_.Request();
}

// Called by the network adapter from its Update, so the page's callback runs within the frame, on
// the main thread.
void AdManager::VideoWatchedSuccessfully(bool isRewarded) {
  rewarded_.Deliver(isRewarded);
}

void AdManager::ShowToast(const std::string& msg) {
  AdLog::Write("toast: ", msg);
  if (ToastHandler::Instance) ToastHandler::Instance->ShowToast(msg);
}

// The controller is looked up after the wait, since a scene change meanwhile can remove or replace
// it; if there is none, the coins are dropped. The arguments are taken by value, so they survive
// the pause.
engine::Sequence AdManager::AddCoinsWithDelay(float waitTime, int coins,
                                              RewardDescType TypeofDesc) {
  co_await engine::WaitForSeconds(waitTime);
  if (CallbacksController::instance)
    CallbacksController::instance->AddCoins(coins, TypeofDesc, RewardType::Coins);
}

void AdManager::follow(FollowLinks::Network network, int rewardCoins) {
  // The coins come a little later, whether or not the player follows.
  if (FollowLinks::Follow(network) && rewardCoins > 0)
    StartSequence(AddCoinsWithDelay(kFollowCoinsDelay, rewardCoins, RewardDescType::Sharing));
}

void AdManager::FBLike(int rewardCoins) {
  follow(FollowLinks::Network::Facebook, rewardCoins);
}
void AdManager::YoutubeSubscribe(int rewardCoins) {
  follow(FollowLinks::Network::Youtube, rewardCoins);
}
void AdManager::TwitterFollow(int rewardCoins) {
  follow(FollowLinks::Network::Twitter, rewardCoins);
}
void AdManager::InstagramFollow(int rewardCoins) {
  follow(FollowLinks::Network::Instagram, rewardCoins);
}

void AdManager::ShowMoreGames() {
  FollowLinks::ShowMoreGames(m_publisher);
}

void AdManager::PrivayPolicyClick() {
  FollowLinks::PrivacyPolicy(m_publisher);
}

void AdManager::FacebookShare(int /*rewardCoins*/) {
  FollowLinks::Share();
}

// Opens the page directly, without the policy's say, unlike CheckAndDisplayRateNSharePopUp.
void AdManager::ShowRatePopUp() {
  popUps_.Open(PopUpScheduler::PopUp::RatePage);
}

void AdManager::ShowSharePopUp() {
  popUps_.Open(PopUpScheduler::PopUp::SharePage);
}

void AdManager::ShowSocialBtns() {
  popUps_.ShowSocialBtns();
}

void AdManager::HideSocialBtns() {
  popUps_.HideSocialBtns();
}

}  // namespace rr
