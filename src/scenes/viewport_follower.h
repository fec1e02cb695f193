#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

namespace rr {

// Keeps a camera's viewport on a UI element, so a 3D picture sits in a window of a
// pop-up whatever the window's size or aspect.
class ViewportFollower : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> window;

  void OnEnable() override { follow(); }
  void LateUpdate() override { follow(); }

 private:
  void follow();
};

}  // namespace rr
