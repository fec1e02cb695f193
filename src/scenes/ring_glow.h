#pragma once
#include "engine/core/component.h"
#include "engine/math/color.h"

namespace rr {

// Lights a ring up while it is the one to ride through next.
class RingGlow : public engine::Component {
 public:
  engine::Color normal{1, 0.7f, 0.15f, 1};
  engine::Color next{0.2f, 1, 0.5f, 1};
  void Update() override;

 private:
  int shown_ = -1;
};

}  // namespace rr
