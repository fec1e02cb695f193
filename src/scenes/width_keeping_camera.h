#pragma once
#include "engine/core/component.h"

namespace rr {

// On a screen narrower than 16:9 (a phone held upright) widens its camera's vertical
// field of view so the sides of the picture stay in it: the showroom's bike keeps both
// wheels in view.
class WidthKeepingCamera : public engine::Component {
 public:
  float landscapeFieldOfView = 60.0f;  // vertical, at 16:9 and wider

  void LateUpdate() override;
};

}  // namespace rr
