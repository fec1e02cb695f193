#include "src/ui/button_effects/material_offset_change.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/render/mesh_renderer.h"

namespace rr {

void MaterialOffsetChange::Start() {
  rend = gameObject()->GetComponent<engine::MeshRenderer>();
}

void MaterialOffsetChange::Update() {
  if (!rend) return;
  // Wrapped into 0..1: the texture repeats, and a large offset would lose precision
  // after a long session.
  float t = engine::Time::time;
  if (Xaxis) {
    Xoffset = engine::Mathf::Repeat(t * scrollSpeed, 1.0f);
  } else if (Yaxis) {
    Yoffset = engine::Mathf::Repeat(t * scrollSpeed * (DownToTop ? -1.0f : 1.0f), 1.0f);
  }
  // material() is the renderer's own copy: the scroll never leaks to other objects.
  rend->material()->SetTextureOffset("_MainTex", engine::Vector2(Xoffset, Yoffset));
}

}  // namespace rr
