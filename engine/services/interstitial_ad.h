#pragma once
#include <functional>
#include <string>

#include "engine/services/ad_types.h"

namespace engine {

// One full-screen advert, made by AdNetwork::createInterstitial. Load it, wait for
// onLoaded, show it once; make a new one for the next advert.
//
// Threads: every handler runs on the ad network's own thread, never on the main
// thread, at any moment relative to the frame. Handlers should only hand the event
// over (MainThreadQueue::Post, drained by the main thread). Once destroy() (or the object's
// destructor) has returned, no handler of this object runs or is still running.
class InterstitialAd {
 public:
  struct Listener {
    std::function<void()> onLoaded;
    std::function<void(const std::string& error)> onFailedToLoad;
    std::function<void()> onOpened;  // on screen
    std::function<void(const std::string& error)> onFailedToShow;
    std::function<void()> onClosed;
    std::function<void(const AdValue& value)> onPaid;  // the impression was counted
  };

  virtual ~InterstitialAd() = default;
  virtual const std::string& unitId() const = 0;
  // Set the handlers before load; replaces the previous ones.
  virtual void setListener(Listener listener) = 0;
  virtual void load(const AdRequest& request) = 0;
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;
  virtual void destroy() = 0;
};

}  // namespace engine
