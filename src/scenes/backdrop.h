#pragma once
#include "engine/core/component.h"

namespace rr {

// Keeps a far range centred under the main camera, so it stands the same way off
// wherever the ride goes, as mountains on the horizon do.
class Backdrop : public engine::Component {
 public:
  void LateUpdate() override;
};

}  // namespace rr
