/*
 * Compares this ring with the handler's next checkpoint on each Update and switches its material
 * colour, emission and scale only when the answer changes.
 */
#include "src/scenes/ring_glow.h"

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "src/game/check_point_handler.h"

namespace rr {

void RingGlow::Update() {
  CheckPointHandler* h = CheckPointHandler::_instance.get();
  int due = (h && h->mg_NextCheckpoint.get() == gameObject()) ? 1 : 0;
  // shown_ starts at -1, so the first Update gets past this test.
  if (due == shown_) return;
  shown_ = due;
  auto* r = gameObject()->GetComponent<engine::MeshRenderer>();
  if (!r) return;
  engine::Material* m = r->material();
  engine::Color c = due ? next : normal;
  m->color = c;
  float g = due ? 0.9f : 0.6f;
  m->emissionColor = engine::Color(c.r * g, c.g * g, c.b * g, 1);
  transform()->setLocalScale(due ? engine::Vector3(1.08f, 1.08f, 1.08f) : engine::Vector3(1, 1, 1));
}

}  // namespace rr
