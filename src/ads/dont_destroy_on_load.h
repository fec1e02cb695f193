#pragma once
#include "engine/core/component.h"

namespace rr {

// Marks its object, when created, as one that survives scene loads.
class DontDestroyOnLoad : public engine::Component {
 public:
  void Awake() override;
};

}  // namespace rr
