#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/services/ad_types.h"
#include "engine/services/banner_view.h"
#include "engine/services/interstitial_ad.h"
#include "engine/services/rewarded_ad.h"

namespace engine {

// The ad network SDK as the game sees it. Calls are made on the main thread; every
// notification (the initialisation completion and each ad's handlers) arrives on the
// network's own thread, as with real SDKs. Requests need not wait for initialisation.
// The initialisation completion cannot be withdrawn: let it capture state that lives as
// long as it may (a shared queue), not a component that may be gone by then.
class AdNetwork {
 public:
  // The network of this build (the desktop one).
  static AdNetwork& instance();

  // Unit ids that always fill with test adverts, for test mode.
  struct SampleUnitIds {
    std::string interstitial, rewarded, banner, appOpen;
  };
  static const SampleUnitIds& sampleUnitIds();
  // Unit ids have the form "<publisher account>/<slot>": letters, digits and dashes
  // with at least one digit, a slash, then 1 to 20 digits.
  static bool isWellFormedUnitId(const std::string& unitId);

  virtual ~AdNetwork() = default;
  virtual void initialize(std::function<void(const AdInitStatus&)> onComplete) = 0;
  virtual void setRequestConfiguration(const AdRequestConfiguration& configuration) = 0;
  virtual AdRequestConfiguration requestConfiguration() const = 0;
  virtual std::unique_ptr<InterstitialAd> createInterstitial(const std::string& unitId) = 0;
  virtual std::unique_ptr<RewardedAd> createRewarded(const std::string& unitId) = 0;
  virtual std::unique_ptr<BannerView> createBanner(const std::string& unitId, AdSize size,
                                                   AdPosition position) = 0;
};

}  // namespace engine
