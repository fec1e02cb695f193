#pragma once
#include "engine/core/component.h"

namespace rr {

// Fades a whole element with its children in each time it is shown: a panel and the
// text on it appear together instead of one after the other.
class GroupFadeIn : public engine::Component {
 public:
  float delay = 0.0f;
  float duration = 0.5f;

  void OnEnable() override;
};

}  // namespace rr
