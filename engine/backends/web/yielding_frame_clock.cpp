#include "engine/backends/web/yielding_frame_clock.h"

#include <emscripten/emscripten.h>

namespace engine {

namespace {
constexpr double kWorkMs = 12.0;

// The page's turn: a message to itself runs after whatever the page has queued, without
// the clamping a timer gets.
// clang-format off
EM_ASYNC_JS(void, letThePageRun, (), { await Module.ringrider.yieldToPage(); });
// clang-format on
}  // namespace

void YieldingFrameClock::Start() {
  lastYield_ = emscripten_get_now();
}

float YieldingFrameClock::NextFrame() {
  if (emscripten_get_now() - lastYield_ >= kWorkMs) {
    letThePageRun();
    lastYield_ = emscripten_get_now();
  }
  return frameTime_;
}

}  // namespace engine
