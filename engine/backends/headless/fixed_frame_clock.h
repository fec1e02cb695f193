#pragma once
#include "engine/core/frame_clock.h"

namespace engine {

// Every frame lasts the same, however long it took: a headless run goes as fast as the
// CPU allows and repeats exactly.
class FixedFrameClock final : public FrameClock {
 public:
  explicit FixedFrameClock(float frameTime) : frameTime_(frameTime) {}
  float NextFrame() override { return frameTime_; }

 private:
  float frameTime_;
};

}  // namespace engine
