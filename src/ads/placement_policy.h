#pragma once
#include <optional>
#include <vector>

#include "src/ads/ad_configs.h"
#include "src/shared/ad_enums.h"

namespace rr {

// Where adverts and the framework's pop-ups go: from the configuration record, a page or
// action report and what stands around it (the visit, the network, the player's answers so
// far), what the ad manager does about it. No adapter and no scene: the caller gathers the
// facts at the moment of the report and carries the decision out.
class PlacementPolicy {
 public:
  enum class PopUp { MenuAd, WatchToUnlock, GiftBox, RatePage, SharePage };
  enum class BannerMove { Keep, Show, Request, Hide };

  // What a page report is weighed against.
  struct PageFacts {
    int visit = 0;                 // this visit of the level selection or garage page, from 1
    bool online = true;            // the pop-up checks offer nothing offline
    bool rated = false;            // "IsRated" reads other than "false"
    bool unlockOfferHeld = false;  // "UpgradeSingleItemWatch" is not 0
    bool menuAdShown = false;      // the menu ad has opened in this run
    bool menuAdPicture = false;    // its picture has arrived
  };
  struct PageDecision {
    bool requestInterstitial = false;  // prepare one for the action that leaves the page
    bool bannerWanted = false;
    std::optional<bool> forceHideBanner;  // a change of the banner's suppression, if any
    bool cancelPendingMenuAd = false;     // the player moved on before it came up
    std::vector<PopUp> popUps;            // in the order they open
  };
  struct ActionFacts {
    bool remoteConfigSettled = false;  // the remote configuration is no longer on its way
    bool firstPreloadDone = false;
  };
  struct ActionDecision {
    bool preloadVideo = false;      // the run's first rewarded preload
    bool showInterstitial = false;  // the action may show one, when InterstitialDue
    bool switchOffAction = false;   // the launch action gets one attempt a run
  };

  explicit PlacementPolicy(const Ad_Configs& config) : config_(config) {}

  // The page must lie within its enumeration.
  PageDecision OnPage(PageType page, int level, const PageFacts& facts) const;
  ActionDecision OnAction(Actiontype action, const ActionFacts& facts) const;

  bool MayRequestInterstitial() const;
  // An interstitial may show at game-clock time `now` for a report of `level`.
  bool InterstitialDue(float now, int level) const;
  // The banner against the page's wish, its suppression and what the adapter holds.
  static BannerMove Banner(bool wanted, bool forceHidden, bool loaded, bool showing);

  // The pop-up checks, each as the page report makes it.
  std::vector<PopUp> BikeOffer(PageType page, const PageFacts& facts) const;
  std::vector<PopUp> OnLevelComplete(int level, const PageFacts& facts) const;
  std::vector<PopUp> OnLevelFail(int level, const PageFacts& facts) const;
  std::vector<PopUp> RateOrShare(int level, const PageFacts& facts) const;

  // The stored visit counter of a page: the level selection's and the garage's; else null.
  static const char* VisitKey(PageType page);

 private:
  const Ad_Configs& config_;
};

}  // namespace rr
