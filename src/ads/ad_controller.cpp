/*
 * Requests, shows and destroys the interstitial, the rewarded video and the banner, and follows
 * them through their notifications. A request creates an advert object with a fresh serial and
 * gives it a listener; what the listener reports comes back through the main-thread queue to
 * dispatch, which compares serials and calls the matching handler. The requested, loaded and
 * showing flags decide whether a request or a show does anything, so the handlers must keep them
 * in step with the objects. A rewarded result takes one step more: the handlers raise
 * IsRewardedAdFinished, and Update passes it to the ad manager.
 */
#include "src/ads/ad_controller.h"

#include "engine/core/main_thread_queue.h"
#include "src/ads/ad_break_pop_handler.h"
#include "src/ads/ad_log.h"
#include "src/ads/ad_manager.h"
#include "src/services/firebase_controller.h"

namespace rr {

namespace {

// Toast text for a press on a rewarded video while none is loaded.
constexpr const char* kNoVideo = "Reward ad not available now";

}  // namespace

// The first adapter to wake keeps Instance. A later one only marks itself; Start, Update and
// OnDestroy then return at once, so it neither initialises the network again nor tears down
// anything of the running adapter.
void AdController::Awake() {
  if (Instance && Instance.get() != this) {
    duplicate_ = true;
    return;
  }
  Instance = this;
}

void AdController::OnDestroy() {
  if (duplicate_) return;
  AdLog::Write("ad network adapter goes");
  DestroyAdmobBannerAd();
  // No handler of a destroyed advert runs any more; what is posted for us is dropped.
  destroyInterstitial();
  if (AdmobRewardedAd) AdmobRewardedAd->destroy();
  // The video moved aside by ShowAdmobRewardedAd is a separate object from AdmobRewardedAd. One
  // can be playing while the next one loads, so both have to be destroyed.
  if (shownRewarded_) shownRewarded_->destroy();
  if (Instance.get() == this) Instance.reset();
}

// Puts the flags back to idle but leaves the advert objects, their serials and shown_ alone.
// Called while an interstitial or a video is still loading, it would let the next request destroy
// and replace that advert.
void AdController::Init() {
  IsRewardedAdFinished = false;
  IsVideoRewarded = false;
  IsShowingAdmobBannerAd = false;
  IsInterstitialAdRequested = false;
  IsRewardAdRequested = false;
  IsBannerAdRequested = false;
  IsAdmobBannerAdLoaded = false;
}

void AdController::Start() {
  if (duplicate_) return;
  Init();
  // The sample ids overwrite the configured ones here because an id is read at the moment its
  // advert is created; a change after a request does not reach that advert.
  if (IsAdMobTest) {
    const auto& ids = engine::AdNetwork::sampleUnitIds();
    AdmobInterstialID = ids.interstitial;
    AdmobRewardedID = ids.rewarded;
    AdmobBannerID = ids.banner;
    AdmobAppOpenID = ids.appOpen;
  }
  engine::AdRequestConfiguration config;
  config.tagForChildDirectedTreatment = -1;
  config.testDeviceIds.push_back(engine::AdRequestConfiguration::kSimulatorDeviceId);
  for (const auto& id : testDeviceIds) config.testDeviceIds.push_back(id);
  engine::AdNetwork& net = engine::AdNetwork::instance();
  net.setRequestConfiguration(config);
  // Serial 0 stands for no advert: nextSerial_ starts at 1, and dispatch handles InitDone without
  // comparing serials.
  net.initialize([post = notifier(0)](const engine::AdInitStatus& status) {
    post(Kind::InitDone, status.description);
  });
}

void AdController::Update() {
  if (duplicate_) return;
  // Hand-over: the page's callback runs here, in the frame, never in a notification.
  if (IsRewardedAdFinished) {
    // Lowered before the call, so a result raised while the callback runs stays for the next frame
    // instead of being wiped afterwards.
    IsRewardedAdFinished = false;
    if (AdManager* am = AdManager::instance) am->VideoWatchedSuccessfully(IsVideoRewarded);
  }
}

// Builds the function that the listeners of one advert share. The serial is captured by value, so
// a late notification still names the advert it came from, even when the members already belong to
// a newer one.
AdController::Notifier AdController::notifier(uint64_t serial) {
  // Taken here, on the main thread; the network's thread only copies it along.
  engine::CancelToken owner(*this);
  return [this, owner, serial](Kind k, std::string text) {
    // The text is moved into the posted closure because it is read later, when the network's own
    // call has long returned.
    engine::MainThreadQueue::Post(owner, [this, k, serial, text = std::move(text)] {
      dispatch({k, serial, text});
    });
  };
}

// Sorts a notification by kind and tests its serial against the slot that kind belongs to. Suppose
// interstitial 1 fails to show: it is destroyed and the slot goes to 0. The next request takes
// serial 2, and a late IntClosed with serial 1 no longer matches and is dropped.
void AdController::dispatch(const Event& e) {
  // A notification of an advert that has since been replaced or destroyed is stale.
  switch (e.kind) {
    case Kind::InitDone:
      return HandleInitCompleteAction({true, e.text});
    case Kind::IntLoaded:
    case Kind::IntFailedToLoad:
    case Kind::IntOpened:
    case Kind::IntFailedToShow:
    case Kind::IntClosed:
      if (e.serial != interstitialSerial_ || !AdmobInterstitialAd) return;
      if (e.kind == Kind::IntLoaded) return Admob_HandleOnAdLoaded();
      if (e.kind == Kind::IntFailedToLoad) return Admob_HandleOnAdFailedToLoad(e.text);
      if (e.kind == Kind::IntOpened) return Admob_HandleOnAdOpened();
      if (e.kind == Kind::IntFailedToShow) return Admob_HandleOnAdFailedToShow(e.text);
      return Admob_HandleOnAdClosed();
    case Kind::RwdLoaded:
    case Kind::RwdFailedToLoad:
      // Loading concerns the video being prepared, while opening, reward and closing concern the
      // one shown. With video 5 on screen and video 6 loading, RwdLoaded for 6 matches
      // rewardedSerial_ and RwdClosed for 5 matches shown_.serial, so neither disturbs the other.
      if (e.serial != rewardedSerial_ || !AdmobRewardedAd) return;
      if (e.kind == Kind::RwdLoaded) return HandleRewardedAdLoaded();
      return HandleRewardedAdFailedToLoad(e.text);
    case Kind::RwdOpened:
    case Kind::RwdFailedToShow:
    case Kind::RwdReward:
    case Kind::RwdClosed:
      // Only the video that was shown last can open, fail to show, reward or close.
      if (e.serial == 0 || e.serial != shown_.serial) return;
      if (e.kind == Kind::RwdOpened) return HandleRewardedAdOpening();
      if (e.kind == Kind::RwdFailedToShow) return HandleRewardedAdFailedToShow(e.text);
      if (e.kind == Kind::RwdReward) return HandleUserEarnedReward();
      return HandleRewardedAdClosed();
    case Kind::BanLoaded:
    case Kind::BanFailedToLoad:
    case Kind::BanOpened:
    case Kind::BanClosed:
      if (e.serial != bannerSerial_ || !AdmobBannerView) return;
      if (e.kind == Kind::BanLoaded) return HandleOnBannerAdLoaded();
      if (e.kind == Kind::BanFailedToLoad) return HandleOnBannerAdFailedToLoad(e.text);
      if (e.kind == Kind::BanOpened) return HandleOnBannerAdOpened();
      return HandleOnBannerAdClosed();
  }
}

void AdController::HandleInitCompleteAction(const engine::AdInitStatus& initstatus) {
  AdLog::Write("ad network initialised: ", initstatus.description);
}

void AdController::analytics(const char* event) {
  if (FirebaseController* fb = FirebaseController::Instance) fb->LogFirebaseEvent(event, "", "");
}

// Read from the configuration at every call, so a remote override takes effect at once. Without an
// ad manager the mode counts as off.
bool AdController::adBreakMode() const {
  AdManager* am = AdManager::instance;
  return am && am->M_Ad_Configs.IsRwdAdBreakEnabled == 1;
}

void AdController::openAdBreakNotice() {
  AdBreakPopHandler* notice = AdBreakPopHandler::Instance;
  if (notice && !notice->IsOpened) notice->Open();
}

void AdController::closeAdBreakNotice() {
  AdBreakPopHandler* notice = AdBreakPopHandler::Instance;
  if (notice && notice->IsOpened) notice->Close();
}

// ---------------------------------------------------------------------------------------
// Interstitial

void AdController::RequestAdmobInterstitial() {
  AdLog::Write("interstitial request");
  // The requested flag stays set from the request until the show or a failure, so it covers both
  // an advert on its way and one that is ready.
  if (IsInterstitialAdRequested || (AdmobInterstitialAd && AdmobInterstitialAd->isLoaded())) {
    AdLog::Write("interstitial already requested or ready");
    return;
  }
  // An advert whose load failed is still held at this point, since the failure handler only lowers
  // the flag. It is released before its replacement is created.
  destroyInterstitial();
  IsInterstitialAdRequested = true;
  CurrentInterstitialAdType_Request = AdType::Admob;
  RequestInterstitialLoopCheckCount += 1;
  AdmobInterstitialAd = engine::AdNetwork::instance().createInterstitial(AdmobInterstialID);
  // The serial is stored and the listener attached before load is called, so that even an
  // immediate answer finds a matching serial.
  uint64_t serial = interstitialSerial_ = nextSerial_++;
  Notifier push = notifier(serial);
  engine::InterstitialAd::Listener l;
  l.onLoaded = [push] { push(Kind::IntLoaded, {}); };
  l.onFailedToLoad = [push](const std::string& err) { push(Kind::IntFailedToLoad, err); };
  l.onOpened = [push] { push(Kind::IntOpened, {}); };
  l.onFailedToShow = [push](const std::string& err) { push(Kind::IntFailedToShow, err); };
  l.onClosed = [push] { push(Kind::IntClosed, {}); };
  AdmobInterstitialAd->setListener(std::move(l));
  AdmobInterstitialAd->load(engine::AdRequest{});
  analytics("Admob_INT_Request");
}

void AdController::Admob_HandleOnAdLoaded() {
  AdLog::Write("interstitial loaded");
  analytics("Admob_INT_Loaded");
}

// Lowering the flag is what permits another try; nothing is requested again from here.
void AdController::Admob_HandleOnAdFailedToLoad(const std::string& error) {
  AdLog::Write("interstitial failed to load: ", error);
  IsInterstitialAdRequested = false;
  analytics("Admob_INT_Failed");
}

void AdController::Admob_HandleOnAdOpened() {
  AdLog::Write("interstitial on screen");
}

void AdController::Admob_HandleOnAdFailedToShow(const std::string& error) {
  // As good as closed: the next request makes a fresh one.
  AdLog::Write("interstitial failed to show: ", error);
  IsInterstitialAdRequested = false;
  destroyInterstitial();
}

void AdController::Admob_HandleOnAdClosed() {
  AdLog::Write("interstitial closed");
  // ShowAdmobInterstitial lowers the flag before showing, so a flag that is set here means the
  // held advert is still waited for and has to stay.
  if (!IsInterstitialAdRequested) destroyInterstitial();
}

// Does nothing unless a loaded advert is held; it does not request one. Whether an interstitial is
// due is not tested here.
void AdController::ShowAdmobInterstitial() {
  AdLog::Write("interstitial show");
  if (!AdmobInterstitialAd || !AdmobInterstitialAd->isLoaded()) return;
  analytics("Admob_INT_Show");
  IsInterstitialAdRequested = false;
  AdmobInterstitialAd->show();
}

// Zeroing the serial along with the object makes notifications still in the queue stale. The
// requested flag is left to the caller.
void AdController::destroyInterstitial() {
  if (!AdmobInterstitialAd) return;
  AdmobInterstitialAd->destroy();
  AdmobInterstitialAd.reset();
  interstitialSerial_ = 0;
}

// ---------------------------------------------------------------------------------------
// Rewarded video

void AdController::RequestAdmobRewardedAd() {
  AdLog::Write("rewarded request");
  // Readiness is tested before the requested flag because that flag stays set after loading. The
  // other way round, a ready video would be reported as still on its way and not be played in
  // ad-break mode.
  if (AdmobRewardedAd && AdmobRewardedAd->isLoaded()) {
    AdLog::Write("rewarded video ready");
    // The player asked for it in ad-break mode: play it now rather than never.
    if (adBreakMode()) ShowAdmobRewardedAd();
    return;
  }
  if (IsRewardAdRequested) {
    AdLog::Write("rewarded video already on its way");
    return;
  }
  // What is left here is a video that neither loaded nor is being waited for, such as one whose
  // load failed.
  if (AdmobRewardedAd) {
    AdmobRewardedAd->destroy();
    AdmobRewardedAd.reset();
  }
  if (adBreakMode()) openAdBreakNotice();
  IsRewardAdRequested = true;
  CurrentRewardAdType_Request = AdType::Admob;
  RequestRewardedLoopCheckCount += 1;
  AdmobRewardedAd = engine::AdNetwork::instance().createRewarded(AdmobRewardedID);
  uint64_t serial = rewardedSerial_ = nextSerial_++;
  Notifier push = notifier(serial);
  engine::RewardedAd::Listener l;
  l.onLoaded = [push] { push(Kind::RwdLoaded, {}); };
  l.onFailedToLoad = [push](const std::string& err) { push(Kind::RwdFailedToLoad, err); };
  l.onOpened = [push] { push(Kind::RwdOpened, {}); };
  l.onFailedToShow = [push](const std::string& err) { push(Kind::RwdFailedToShow, err); };
  l.onUserEarnedReward = [push](const engine::AdReward&) { push(Kind::RwdReward, {}); };
  l.onClosed = [push] { push(Kind::RwdClosed, {}); };
  AdmobRewardedAd->setListener(std::move(l));
  AdmobRewardedAd->load(engine::AdRequest{});
  analytics("Admob_RWD_Request");
}

// Plays the loaded video, or tells the player there is none. This method and
// RequestAdmobRewardedAd call each other, but not in a circle: the request shows only in ad-break
// mode, and the show requests only outside it.
void AdController::ShowAdmobRewardedAd() {
  AdLog::Write("rewarded show");
  if (AdmobRewardedAd && AdmobRewardedAd->isLoaded()) {
    IsRewardAdRequested = false;
    analytics("Admob_RWD_Show");
    RewardCheckCount = 0;
    // The video moves aside while it plays and after it closes, until the next one
    // shows: its late notifications still arrive, and a request meanwhile loads anew.
    if (shownRewarded_) shownRewarded_->destroy();
    shownRewarded_ = std::move(AdmobRewardedAd);
    // A fresh record clears earned, closed and released of the previous video. It has to carry the
    // serial before show is called, or the notifications of this video would be dropped as stale.
    shown_ = ShownVideo{rewardedSerial_};
    rewardedSerial_ = 0;
    shownRewarded_->show();
    return;
  }
  if (AdManager* am = AdManager::instance) am->ShowToast(kNoVideo);
  // A failed preload would otherwise leave the run without videos: ask once more, to be
  // ready for the next press (not played by itself).
  if (!IsRewardAdRequested && !adBreakMode()) RequestAdmobRewardedAd();
}

void AdController::HandleRewardedAdLoaded() {
  AdLog::Write("rewarded video loaded");
  analytics("Admob_RWD_Loaded");
  // Played at once, unless the player has closed the notice while it loaded.
  AdBreakPopHandler* notice = AdBreakPopHandler::Instance;
  if (adBreakMode() && (!notice || notice->autoplayWanted())) ShowAdmobRewardedAd();
}

// The failed object stays in place until the next request destroys it; only the flag must fall, or
// that request would be turned away.
void AdController::HandleRewardedAdFailedToLoad(const std::string& error) {
  AdLog::Write("rewarded video failed to load: ", error);
  analytics("Admob_RWD_Failed");
  IsRewardAdRequested = false;
}

void AdController::HandleRewardedAdOpening() {
  AdLog::Write("rewarded video on screen");
}

void AdController::HandleRewardedAdFailedToShow(const std::string& error) {
  AdLog::Write("rewarded video failed to show: ", error);
  IsRewardAdRequested = false;
  // Gone for good: it never pays, and the next request loads a fresh one.
  shown_.closed = true;
  if (shownRewarded_) shownRewarded_->destroy();
  shownRewarded_.reset();
  closeAdBreakNotice();
  if (!adBreakMode()) RequestAdmobRewardedAd();
  analytics("Admob_RWD_FailedToShow");
}

// Reward and closing may arrive in either order, and the later of the two releases the result.
// Reward first: earned is set here, and HandleRewardedAdClosed releases. Closing first: closed is
// already set, so the release happens here. A repeated reward stops at the earned test, so one
// video raises the result once.
void AdController::HandleUserEarnedReward() {
  RewardCheckCount += 1;
  if (shown_.earned || shown_.released) return;
  shown_.earned = true;
  IsVideoRewarded = true;
  if (shown_.closed) {
    shown_.released = true;
    IsRewardedAdFinished = true;
  }
}

void AdController::HandleRewardedAdClosed() {
  AdLog::Write("rewarded video closed");
  RewardCheckCount += 1;
  if (shown_.closed) return;  // the network said it twice
  shown_.closed = true;
  IsRewardAdRequested = false;
  if (shown_.earned && !shown_.released) {
    shown_.released = true;
    IsRewardedAdFinished = true;
  }
  // The notice goes away on closing whether or not a reward was earned. Outside ad-break mode the
  // next video is then preloaded; in that mode a video loads only when asked for.
  closeAdBreakNotice();
  if (!adBreakMode()) RequestAdmobRewardedAd();
}

// ---------------------------------------------------------------------------------------
// Banner

void AdController::RequestAdmobBanner() {
  AdLog::Write("banner request");
  if (IsBannerAdRequested || IsAdmobBannerAdLoaded) {
    AdLog::Write("banner already requested or loaded");
    return;
  }
  CurrentBannerAdType_Request = AdType::Admob;
  IsBannerAdRequested = true;
  IsAdmobBannerAdLoaded = false;
  RequestBannerLoopCheckCount += 1;
  // Releases a view left from before, so that two views do not share the bottom of the screen.
  destroyBanner();
  AdmobBannerView = engine::AdNetwork::instance().createBanner(
      AdmobBannerID, engine::AdSize::Banner(), engine::AdPosition::Bottom);
  uint64_t serial = bannerSerial_ = nextSerial_++;
  Notifier push = notifier(serial);
  engine::BannerView::Listener l;
  l.onLoaded = [push] { push(Kind::BanLoaded, {}); };
  l.onFailedToLoad = [push](const std::string& err) { push(Kind::BanFailedToLoad, err); };
  l.onOpened = [push] { push(Kind::BanOpened, {}); };
  l.onClosed = [push] { push(Kind::BanClosed, {}); };
  AdmobBannerView->setListener(std::move(l));
  AdmobBannerView->load(engine::AdRequest{});
  analytics("Admob_BAN_Request");
}

void AdController::HandleOnBannerAdLoaded() {
  // Must be set before the page check, because ShowAdmobBannerAd refuses a banner that does not
  // count as loaded.
  IsAdmobBannerAdLoaded = true;
  analytics("Admob_BAN_Loaded");
  // The page decides whether it may stay.
  if (AdManager* am = AdManager::instance) am->CheckNShowBannerAd();
  AdLog::Write("banner loaded");
}

void AdController::HandleOnBannerAdFailedToLoad(const std::string& error) {
  AdLog::Write("banner failed to load: ", error);
  analytics("Admob_BAN_Failed");
  IsBannerAdRequested = false;
  // The retry makes a new view; this one must not linger beside it.
  destroyBanner();
}

void AdController::HandleOnBannerAdOpened() {
  AdLog::Write("banner pressed");
}

void AdController::HandleOnBannerAdClosed() {
  AdLog::Write("back from the banner");
}

void AdController::ShowAdmobBannerAd() {
  AdLog::Write("banner show: loaded ", IsAdmobBannerAdLoaded, ", showing ", IsShowingAdmobBannerAd);
  // The showing flag makes repeated calls harmless: a banner already on screen is neither shown
  // nor counted in the analytics again.
  if (!IsAdmobBannerAdLoaded || IsShowingAdmobBannerAd || !AdmobBannerView) return;
  analytics("Admob_BAN_Show");
  AdmobBannerView->show();
  IsShowingAdmobBannerAd = true;
}

// Hiding keeps the view and its loaded flag, so the same banner can be shown again without another
// request.
void AdController::HideAdmobBannerAd() {
  AdLog::Write("banner hide");
  if (!AdmobBannerView || !IsAdmobBannerAdLoaded) return;
  AdmobBannerView->hide();
  IsShowingAdmobBannerAd = false;
}

// Takes the banner away together with its loaded and showing flags, whereas destroyBanner releases
// the view and its serial only.
void AdController::DestroyAdmobBannerAd() {
  AdLog::Write("banner destroy");
  if (!AdmobBannerView) return;
  IsAdmobBannerAdLoaded = false;
  IsShowingAdmobBannerAd = false;
  destroyBanner();
}

void AdController::destroyBanner() {
  if (!AdmobBannerView) return;
  AdmobBannerView->destroy();
  AdmobBannerView.reset();
  bannerSerial_ = 0;
}

void AdController::HideAllBannerAds() {
  if (IsAdmobBannerAdLoaded || IsShowingAdmobBannerAd) HideAdmobBannerAd();
}

}  // namespace rr
