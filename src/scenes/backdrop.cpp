/*
 * Follows the main camera's x and z at height 0, and stays put while there is no camera.
 */
#include "src/scenes/backdrop.h"

#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace rr {

void Backdrop::LateUpdate() {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  engine::Vector3 at = cam->transform()->position();
  transform()->setPosition({at.x, 0.0f, at.z});
}

}  // namespace rr
