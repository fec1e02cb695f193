#pragma once
#include <functional>

#include "src/shared/provided.h"

namespace rr {

// Rewarded videos as pages ask for them. The caller hands its callback over and keeps
// nothing: the provider owns it until the result, runs it at most once, on the main thread,
// with true only when the video both granted its reward and closed.
class RewardedVideos : public Provided<RewardedVideos> {
 public:
  using RewardVideoCallback = std::function<void(bool rewarded)>;

  virtual ~RewardedVideos() = default;

  virtual void ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback) = 0;
};

}  // namespace rr
