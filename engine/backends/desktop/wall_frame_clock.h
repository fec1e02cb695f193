#pragma once
#include <chrono>

#include "engine/core/frame_clock.h"

namespace engine {

// A window's frames last as long as they really took.
class WallFrameClock final : public FrameClock {
 public:
  static WallFrameClock& get();
  void Start() override { last_ = std::chrono::steady_clock::now(); }
  float NextFrame() override;

 private:
  WallFrameClock() = default;
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

}  // namespace engine
