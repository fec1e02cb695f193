#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/render/material.h"

namespace rr {

// Scrolls a material's main texture along x or y.
class RotateTexture : public engine::Component {
 public:
  bool xAxis = false;
  bool yAxis = false;
  std::shared_ptr<engine::Material> _mat;
  float scrollSpeed = 0.0f;
  float offset = 0.0f;

  void Update() override;
};

}  // namespace rr
