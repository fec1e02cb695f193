/*
 * Measures a frame as the time since the previous NextFrame, or since Start for the first one,
 * turning milliseconds into seconds: a 20 ms gap gives 0.02.
 */
#include "engine/backends/web/page_frame_clock.h"

#include <emscripten/emscripten.h>

namespace engine {

PageFrameClock& PageFrameClock::get() {
  static PageFrameClock& clock = *new PageFrameClock;
  return clock;
}

void PageFrameClock::Start() {
  last_ = emscripten_get_now();
}

float PageFrameClock::NextFrame() {
  double now = emscripten_get_now();
  float dt = static_cast<float>((now - last_) / 1000.0);
  last_ = now;
  return dt;
}

}  // namespace engine
