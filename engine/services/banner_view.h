#pragma once
#include <functional>
#include <string>

#include "engine/services/ad_types.h"

namespace engine {

// A banner strip, made by AdNetwork::createBanner. It appears when it has loaded
// (unless hidden before), and then shows and hides on request until destroyed.
//
// Threads: every handler runs on the ad network's own thread, never on the main
// thread, at any moment relative to the frame. Handlers should only hand the event
// over (MainThreadQueue::Post, drained by the main thread). Once destroy() (or the object's
// destructor) has returned, no handler of this object runs or is still running.
class BannerView {
 public:
  struct Listener {
    std::function<void()> onLoaded;
    std::function<void(const std::string& error)> onFailedToLoad;
    std::function<void()> onOpened;  // the player pressed it
    std::function<void()> onClosed;  // back from what the press opened
    std::function<void(const AdValue& value)> onPaid;
  };

  virtual ~BannerView() = default;
  virtual const std::string& unitId() const = 0;
  virtual AdSize size() const = 0;
  virtual AdPosition position() const = 0;
  virtual void setListener(Listener listener) = 0;
  virtual void load(const AdRequest& request) = 0;
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual void destroy() = 0;
};

}  // namespace engine
