#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace rr {

// Keeps other objects out of sight while its own object is shown: a page that opens
// over something it would only clutter (the speedometer under the pause page's banner).
class HideWhileShown : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> targets;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace rr
