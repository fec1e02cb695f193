/*
 * Turns a page or action report into a plain decision record, reading the configuration and the
 * facts passed in and changing neither. OnPage settles the banner, the interstitial request and
 * the list of pop-ups, using the smaller checks below; OnAction settles video preloading and
 * whether an interstitial is allowed. Timing is a separate question, answered by InterstitialDue.
 * The configuration is held by reference, so it must outlive the policy, and a change to it counts
 * from the next call.
 */
#include "src/ads/placement_policy.h"

namespace rr {

using PopUp = PlacementPolicy::PopUp;

PlacementPolicy::PageDecision PlacementPolicy::OnPage(PageType page, int level,
                                                      const PageFacts& facts) const {
  PageDecision d;
  d.bannerWanted = config_.BannerActive(page);
  // A report of any page but the menu withdraws a menu ad that has not come up yet.
  d.cancelPendingMenuAd = page != PageType::Menu;
  auto append = [&d](const std::vector<PopUp>& more) {
    d.popUps.insert(d.popUps.end(), more.begin(), more.end());
  };
  switch (page) {
    case PageType::Menu:
      d.requestInterstitial =
          config_.ActionActive(Actiontype::Menu_Play) && MayRequestInterstitial();
      // The picture must have arrived: until then the menu keeps its banner, and a later menu
      // report can still bring the ad. Pages that leave forceHideBanner unset ask for no change to
      // the suppression.
      if (config_.IsMenuAdOn == 1 && !facts.menuAdShown && facts.menuAdPicture) {
        // No banner under the menu ad; its close reports the menu again.
        d.forceHideBanner = true;
        d.popUps.push_back(PopUp::MenuAd);
      } else {
        d.forceHideBanner = false;
      }
      break;
    case PageType::LvlSelection:
    case PageType::Upgrade:
      d.requestInterstitial =
          config_.ActionActive(page == PageType::LvlSelection ? Actiontype::LvlSelection_Play
                                                              : Actiontype::Upgrade_Play) &&
          MayRequestInterstitial();
      append(BikeOffer(page, facts));
      break;
    case PageType::InGame:
      // From the level before the first that may show one: ready by its win or fail.
      d.requestInterstitial = MayRequestInterstitial() && level >= config_.AdStartFromlvl - 1;
      d.forceHideBanner = false;
      break;
    case PageType::LCPage:
      // The two checks are independent, so one level can yield two pop-ups, for example RatePage
      // and then GiftBox. The order of these calls is the order in the list.
      append(RateOrShare(level, facts));
      append(OnLevelComplete(level, facts));
      break;
    case PageType::LFPage:
      append(OnLevelFail(level, facts));
      break;
    case PageType::Pause:
    case PageType::Settings:
    case PageType::Store:
    case PageType::Loading:
      break;
  }
  return d;
}

PlacementPolicy::ActionDecision PlacementPolicy::OnAction(Actiontype action,
                                                          const ActionFacts& facts) const {
  ActionDecision d;
  // Preloading waits for the remote configuration, which may switch ad-break mode on.
  d.preloadVideo =
      facts.remoteConfigSettled && config_.IsRwdAdBreakEnabled != 1 && !facts.firstPreloadDone;
  d.showInterstitial = config_.ActionActive(action);
  // The launch action is switched off only when it was active, so the decision reports a change
  // just once the action has had its turn.
  d.switchOffAction = d.showInterstitial && action == Actiontype::Launch_Ad;
  return d;
}

bool PlacementPolicy::MayRequestInterstitial() const {
  return config_.IsAdsOn == 1;
}

bool PlacementPolicy::InterstitialDue(float now, int level) const {
  // Both limits are inclusive: with the last ad at 100, AdDelay 30 and AdStartFromlvl 5, a report
  // of level 5 is due from 130 on.
  return now >= config_.LastAdShownTime + static_cast<float>(config_.AdDelay) &&
         level >= config_.AdStartFromlvl;
}

PlacementPolicy::BannerMove PlacementPolicy::Banner(bool wanted, bool forceHidden, bool loaded,
                                                    bool showing) {
  // A wanted, unsuppressed banner is shown if loaded and requested if not. Otherwise one that is
  // loaded or showing is hidden, and with neither there is nothing to do.
  if (wanted && !forceHidden) return loaded ? BannerMove::Show : BannerMove::Request;
  return loaded || showing ? BannerMove::Hide : BannerMove::Keep;
}

std::vector<PopUp> PlacementPolicy::BikeOffer(PageType page, const PageFacts& facts) const {
  if (!facts.online) return {};
  const std::vector<int>* visits = nullptr;
  if (page == PageType::Upgrade) visits = &config_.WatchToUnlockPopList_Upgrade;
  if (page == PageType::LvlSelection) visits = &config_.WatchToUnlockPopList_LvlSelection;
  // Pages without a visit list leave the pointer null and get no offer. The visit number must be
  // on the page's list, so a list of 2 and 5 offers on the second and fifth visits.
  if (!visits || !Ad_Configs::Contains(*visits, facts.visit) || facts.unlockOfferHeld) return {};
  return {PopUp::WatchToUnlock};
}

std::vector<PopUp> PlacementPolicy::OnLevelComplete(int level, const PageFacts& facts) const {
  if (!facts.online) return {};
  // The gift box wins: a level on both lists gives no bike offer.
  if (Ad_Configs::Contains(config_.GiftPopInLevels, level)) return {PopUp::GiftBox};
  if (Ad_Configs::Contains(config_.WatchToUnlockPopList_LC, level) && !facts.unlockOfferHeld)
    return {PopUp::WatchToUnlock};
  return {};
}

std::vector<PopUp> PlacementPolicy::OnLevelFail(int level, const PageFacts& facts) const {
  // A failed level offers the bike whatever "UpgradeSingleItemWatch" holds.
  if (facts.online && Ad_Configs::Contains(config_.WatchToUnlockPopList_LF, level))
    return {PopUp::WatchToUnlock};
  return {};
}

std::vector<PopUp> PlacementPolicy::RateOrShare(int level, const PageFacts& facts) const {
  if (!facts.online) return {};
  // The rating comes first. On a level that is on both lists, a player who has not rated gets the
  // rate page, and one who has gets the share page.
  if (Ad_Configs::Contains(config_.RatingPopInLevels, level) && !facts.rated)
    return {PopUp::RatePage};
  if (Ad_Configs::Contains(config_.SharingPopInLevels, level)) return {PopUp::SharePage};
  return {};
}

const char* PlacementPolicy::VisitKey(PageType page) {
  if (page == PageType::LvlSelection) return "LevelsPageNavigationCount";
  if (page == PageType::Upgrade) return "UpgradePageNavigationCount";
  return nullptr;
}

}  // namespace rr
