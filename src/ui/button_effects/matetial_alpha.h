#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/render/material.h"

namespace rr {

// Makes a material glow in and out: its alpha swings 0 to 1 and back every half second.
class MatetialAlpha : public engine::Component {
 public:
  // Without one set, the object's own renderer material is used.
  std::shared_ptr<engine::Material> _mat;

  void Start() override;
};

}  // namespace rr
