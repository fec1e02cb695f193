#pragma once
#include "engine/core/component.h"
#include "engine/math/vector3.h"
#include "engine/tween/easing.h"

namespace rr {

// Slides an element in from one side each time it is switched on.
class MoveTweenAnim : public engine::Component {
 public:
  enum class eMOVE_MODE { Up = 0, Down = 1, Left = 2, Right = 3 };

  eMOVE_MODE _moveMode = eMOVE_MODE::Up;
  float moveTime = 0.5f;
  float moveDelay = 0.0f;
  float defaultValue = 1000.0f;
  // (0, 0, 0) until captured from the element's local position.
  engine::Vector3 _InitialPosition;
  engine::Ease tweenType = engine::Ease::Spring;

  void OnEnable() override;
};

}  // namespace rr
