#pragma once
#include "engine/core/component.h"

namespace rr {

// Turns its object steadily about its own forward axis: showroom platforms, wheels,
// sun rays.
class Rotateobject : public engine::Component {
 public:
  enum class Direction { clockwise = 0, anticlockwise = 1 };

  float speed = 5.0f;  // degrees per second
  Direction direction = Direction::clockwise;
  int directionmodifier = 1;

  void OnEnable() override;
  void Update() override;
};

}  // namespace rr
