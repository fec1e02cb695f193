#pragma once
#include "engine/core/component.h"
#include "engine/math/quaternion.h"

namespace rr {

// Turns its object about the world's up axis: coins that spin.
class Spinner : public engine::Component {
 public:
  float degreesPerSecond = 180.0f;
  void Update() override;

 private:
  // Frames of one length under a parent that keeps still turn the local rotation by the
  // same step: the world-up turn seen from the parent is made once, not each frame.
  float step_ = 0.0f;
  engine::Quaternion parentRotation_ = engine::Quaternion::Euler(0, 0, 0);
  engine::Quaternion localTurn_ = engine::Quaternion::Euler(0, 0, 0);
};

}  // namespace rr
