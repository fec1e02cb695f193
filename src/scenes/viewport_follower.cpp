/*
 * Converts a UI element's screen rectangle into fractions of the screen for the camera on the same
 * object.
 */
#include "src/scenes/viewport_follower.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"

namespace rr {

void ViewportFollower::follow() {
  auto* cam = gameObject()->GetComponent<engine::Camera>();
  if (!cam || !window) return;
  float w = static_cast<float>(engine::Screen::width());
  float h = static_cast<float>(engine::Screen::height());
  if (w <= 0 || h <= 0) return;
  window->syncChain();
  engine::Rect r = window->screenRect();
  // A window 320 wide on a 1280 wide screen gives 0.25.
  cam->rect = engine::Rect{r.x / w, r.y / h, r.width / w, r.height / h};
}

}  // namespace rr
