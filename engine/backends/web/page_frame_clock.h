#pragma once
#include "engine/core/frame_clock.h"

namespace engine {

// A canvas's frames last as long as they really took, by the page's clock.
class PageFrameClock final : public FrameClock {
 public:
  static PageFrameClock& get();
  void Start() override;
  float NextFrame() override;

 private:
  PageFrameClock() = default;
  double last_ = 0;  // ms
};

}  // namespace engine
