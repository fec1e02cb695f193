#pragma once
#include "engine/core/frame_clock.h"

namespace engine {

// Headless frames in a browser: each lasts the same fixed time, as on the desktop, and the
// run goes as fast as the page allows, but every few milliseconds of work the page has its
// turn (its events, the console, downloads arriving), so it never hangs.
class YieldingFrameClock final : public FrameClock {
 public:
  explicit YieldingFrameClock(float frameTime) : frameTime_(frameTime) {}
  void Start() override;
  float NextFrame() override;

 private:
  float frameTime_;
  double lastYield_ = 0;  // ms
};

}  // namespace engine
