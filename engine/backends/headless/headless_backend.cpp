/*
 * Leaves four device pointers null and points the clock at a function-local static, which stays
 * valid after the call returns.
 */
#include "engine/backends/headless/headless_backend.h"

#include "engine/backends/headless/fixed_frame_clock.h"

namespace engine {

void HeadlessBackend::AddDevices(Backend& backend) {
  static FixedFrameClock clock(1.0f / 60.0f);
  backend.display = nullptr;
  backend.input = nullptr;
  backend.audio = nullptr;
  backend.clipboard = nullptr;
  backend.clock = &clock;
}

}  // namespace engine
