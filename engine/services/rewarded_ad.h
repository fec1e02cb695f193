#pragma once
#include <functional>
#include <string>

#include "engine/services/ad_types.h"

namespace engine {

// One rewarded video, made by AdNetwork::createRewarded. Load, wait for onLoaded,
// show once. Watched to the end it notifies onUserEarnedReward; closing it notifies
// onClosed. The two are separate notifications and real networks do not promise
// their order, nor that each comes exactly once.
//
// Threads: every handler runs on the ad network's own thread, never on the main
// thread, at any moment relative to the frame. Handlers should only hand the event
// over (MainThreadQueue::Post, drained by the main thread). Once destroy() (or the object's
// destructor) has returned, no handler of this object runs or is still running.
class RewardedAd {
 public:
  struct Listener {
    std::function<void()> onLoaded;
    std::function<void(const std::string& error)> onFailedToLoad;
    std::function<void()> onOpened;  // on screen
    std::function<void(const std::string& error)> onFailedToShow;
    std::function<void(const AdReward& reward)> onUserEarnedReward;
    std::function<void()> onClosed;
    std::function<void(const AdValue& value)> onPaid;
  };

  virtual ~RewardedAd() = default;
  virtual const std::string& unitId() const = 0;
  virtual void setListener(Listener listener) = 0;
  virtual void load(const AdRequest& request) = 0;
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;
  virtual void destroy() = 0;
};

}  // namespace engine
