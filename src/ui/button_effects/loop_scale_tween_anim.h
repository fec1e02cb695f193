#pragma once
#include "engine/core/component.h"
#include "engine/tween/easing.h"
#include "engine/tween/tween_state.h"

namespace rr {

// A breathing scale that starts a moment after the element is switched on and never ends.
class LoopScaleTweenAnim : public engine::Component {
 public:
  float _xx = 1.1f;
  float _yy = 1.1f;
  float _time = 0.5f;
  float _delay = 0.0f;
  engine::Ease _easetype = engine::Ease::Linear;
  engine::LoopMode _looptype = engine::LoopMode::PingPong;

  void OnEnable() override;
  void StartLoop();
};

}  // namespace rr
