/*
 * Measures each frame on the monotonic clock as the seconds since the previous NextFrame, Start or
 * construction, whichever came last.
 */
#include "engine/backends/desktop/wall_frame_clock.h"

namespace engine {

WallFrameClock& WallFrameClock::get() {
  static WallFrameClock& clock = *new WallFrameClock;
  return clock;
}

float WallFrameClock::NextFrame() {
  auto now = std::chrono::steady_clock::now();
  float dt = std::chrono::duration<float>(now - last_).count();
  last_ = now;
  return dt;
}

}  // namespace engine
