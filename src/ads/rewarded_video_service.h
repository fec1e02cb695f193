#pragma once
#include "src/ads/ad_configs.h"
#include "src/shared/rewarded_videos.h"

namespace rr {

// Rewarded videos for the pages: the one holder of the page's callback from its request
// until the adapter's result, which it runs at most once, on the main thread. A second
// request replaces a callback still waiting. In preload mode a video is loaded ahead (the
// run's first once the remote configuration has settled, then one after every video); in
// ad-break mode it is loaded when asked for and plays as soon as it is there.
class RewardedVideoService {
 public:
  using Callback = RewardedVideos::RewardVideoCallback;

  explicit RewardedVideoService(const Ad_Configs& config) : config_(config) {}

  bool RequestRwdFirstTime = false;  // the run's first preload has been issued

  // Keeps the callback and asks the adapter to play; false when there is no adapter to ask.
  bool Show(Callback callback);
  void Request();
  // The run's first preload.
  void Preload();
  // The adapter's result: runs the waiting callback, if any, and lets it go first, so that
  // a callback that asks for another video keeps the new one.
  void Deliver(bool rewarded);
  bool Pending() const { return static_cast<bool>(RewardSuccessEvent); }

 private:
  const Ad_Configs& config_;
  Callback RewardSuccessEvent;
};

}  // namespace rr
