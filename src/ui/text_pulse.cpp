/*
 * Scales an object by a half sine of a phase that runs on unscaled time.
 */
#include "src/ui/text_pulse.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace rr {

void TextPulse::OnEnable() {
  phase_ = 0.0f;
}

void TextPulse::Update() {
  phase_ += engine::Time::unscaledDeltaTime * beatsPerSecond;
  // Keeping only the fraction (1.25 becomes 0.25) holds the sine at zero or above.
  phase_ -= std::floor(phase_);
  float s = 1.0f + amount * std::sin(phase_ * 3.14159265f);
  transform()->setLocalScale({s, s, 1.0f});
}

void TextPulse::OnDisable() {
  transform()->setLocalScale({1.0f, 1.0f, 1.0f});
}

}  // namespace rr
