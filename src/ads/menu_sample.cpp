/*
 * Drives the ad manager from a bare page: a delayed menu report at the start, then one call per
 * button. Calls to the manager are skipped when there is no instance, so the page also runs
 * without the framework's object. Coins earned here go to SampleCoins.
 */
#include "src/ads/menu_sample.h"

#include "engine/core/scene_manager.h"
#include "src/ads/ad_log.h"
#include "src/ads/ad_manager.h"
#include "src/ads/menu_hooks.h"
#include "src/ads/sample_coins.h"

namespace rr {

void MenuSample::Start() {
  AdLog::Write("sample menu: start");
  SampleCoins::Show(CoinsTxt);
  // The report comes after the manager's own menuAdDelay, or after 1 second when there is no
  // manager to read it from.
  float delay = AdManager::instance ? AdManager::instance->menuAdDelay : 1.0f;
  Invoke(&MenuSample::CallRunActions, delay);
}

void MenuSample::CallRunActions() {
  AdLog::Write("sample menu: reporting the menu page");
  if (AdManager::instance) AdManager::instance->RunActions(PageType::Menu, 1, 0);
}

void MenuSample::PlayClick() {
  AdLog::Write("sample menu: play");
  engine::SceneManager::LoadScene("LevelSelectionSample");
}

void MenuSample::WatchVideo() {
  AdLog::Write("sample menu: watch video");
  if (!AdManager::instance) return;
  engine::Ref<MenuSample> self(this);
  // The result may come after the page is gone. The coins are paid first, whatever became of the
  // page; the label is refreshed only if the page still exists, which is why the callback holds a
  // Ref and not a bare this.
  AdManager::instance->ShowRewardVideoWithCallback([self](bool rewarded) {
    if (!rewarded) return;
    SampleCoins::Add(kVideoCoins);
    if (self) SampleCoins::Show(self->CoinsTxt);
    AdLog::Write("sample menu: ", kVideoCoins, " coins for the video");
    if (MenuHooks::OpenCoinsAdded)
      MenuHooks::OpenCoinsAdded(kVideoCoins, RewardDescType::WatchVideo);
  });
}

void MenuSample::ShowRewardVideoAd() {
  if (!AdManager::instance) return;
  // One callback for every press: it holds nothing of the page.
  static const AdManager::RewardVideoCallback rewarded = [](bool ok) {
    if (ok && AdManager::instance) AdManager::instance->ShowToast(" Rewarded ");
  };
  AdManager::instance->ShowRewardVideoWithCallback(rewarded);
}

void MenuSample::ShowAd() {
  if (AdManager::instance) AdManager::instance->ShowAd();
}

void MenuSample::MoreGamesClick() {
  if (AdManager::instance) AdManager::instance->ShowMoreGames();
}

void MenuSample::FBShareClick() {
  if (AdManager::instance) AdManager::instance->FacebookShare(0);
}

void MenuSample::AdsCheckButtonClick() {
  engine::SceneManager::LoadScene("AdsCheckPage");
}

}  // namespace rr
