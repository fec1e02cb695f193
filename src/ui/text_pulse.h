#pragma once
#include "engine/core/component.h"

namespace rr {

// A gentle beat of its object's scale while enabled, in real time so it also beats
// on a frozen clock; back to rest when disabled. The timer enables it in the last
// seconds.
class TextPulse : public engine::Component {
 public:
  float amount = 0.15f;  // extra scale at the top of a beat
  float beatsPerSecond = 2.0f;

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  float phase_ = 0.0f;
};

}  // namespace rr
