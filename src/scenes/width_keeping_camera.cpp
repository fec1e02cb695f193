/*
 * Recomputes the camera's vertical field of view on each LateUpdate from the current screen size,
 * so a resize or rotation needs no event.
 */
#include "src/scenes/width_keeping_camera.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"

namespace rr {

void WidthKeepingCamera::LateUpdate() {
  auto* cam = gameObject()->GetComponent<engine::Camera>();
  if (!cam || engine::Screen::height() <= 0) return;
  constexpr float kWide = 16.0f / 9.0f;
  constexpr float kDeg = 3.14159265f / 180.0f;
  float aspect = static_cast<float>(engine::Screen::width()) / engine::Screen::height();
  float fov = landscapeFieldOfView;
  if (aspect < kWide) {
    // The same horizontal angle as at 16:9, on the narrower screen.
    float halfWidth = std::tan(landscapeFieldOfView * 0.5f * kDeg) * kWide;
    // With 60 degrees on a square screen, halfWidth is 0.577 * 1.778 = 1.026, which gives about
    // 91.5 degrees.
    fov = 2.0f * std::atan(halfWidth / aspect) / kDeg;
  }
  if (cam->fieldOfView != fov) cam->fieldOfView = fov;
}

}  // namespace rr
