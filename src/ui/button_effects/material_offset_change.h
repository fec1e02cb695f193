#pragma once
#include "engine/core/component.h"

namespace engine {
class MeshRenderer;
}

namespace rr {

// Scrolls the texture of its object's material: drifting clouds, flowing water.
class MaterialOffsetChange : public engine::Component {
 public:
  float scrollSpeed = 0.5f;
  engine::Ref<engine::MeshRenderer> rend;
  bool Xaxis = false;
  bool Yaxis = false;
  bool DownToTop = false;
  float Xoffset = 0.0f;
  float Yoffset = 0.0f;

  void Start() override;
  void Update() override;
};

}  // namespace rr
