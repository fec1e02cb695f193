#pragma once
#include "engine/core/component.h"
#include "engine/math/vector3.h"
#include "engine/tween/easing.h"

namespace rr {

// Grows an element in from nothing each time it is switched on (or only the first time).
class ScaleTweenAnim : public engine::Component {
 public:
  float AnimTime = 0.5f;
  float AnimDelay = 0.0f;
  engine::Vector3 DefaultScaleValue = engine::Vector3::one();
  engine::Ease tweenType = engine::Ease::Spring;
  bool IsAnimOncePerSceneActive = false;
  int Animcount = 0;

  void OnEnable() override;
};

}  // namespace rr
