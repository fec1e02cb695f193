#pragma once
#include "engine/core/component.h"

namespace rr {

// Turns its object about the world's up axis: coins that spin.
class Spinner : public engine::Component {
 public:
  float degreesPerSecond = 180.0f;
  void Update() override;
};

}  // namespace rr
