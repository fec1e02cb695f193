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
  // Frames of one length turn by the same step: its rotation is made once, not each frame.
  float step_ = 0.0f;
  engine::Quaternion turn_ = engine::Quaternion::Euler(0, 0, 0);
};

}  // namespace rr
