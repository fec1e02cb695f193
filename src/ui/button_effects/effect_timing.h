#pragma once
#include <cmath>
#include <functional>

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

namespace rr {

// A zero (or broken) duration has nothing to animate: the end value lands once, at the
// end of the delay, instead of an animation that divides by its length.
inline bool IsInstant(float duration) {
  return !(std::isfinite(duration) && duration > 0.0f);
}

inline void ApplyAfterDelay(engine::GameObject* owner, float delay, std::function<void()> apply) {
  if (!(std::isfinite(delay) && delay > 0.0f)) {
    apply();
    return;
  }
  engine::Tween::Value(owner, 0.0f, 1.0f, delay).setOnComplete(std::move(apply));
}

}  // namespace rr
