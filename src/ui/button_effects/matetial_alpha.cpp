#include "src/ui/button_effects/matetial_alpha.h"

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tween.h"

namespace rr {

void MatetialAlpha::Start() {
  if (!_mat) {
    // The renderer's own copy, so the glow stays on this object.
    if (auto* rend = gameObject()->GetComponent<engine::MeshRenderer>()) {
      rend->material();
      _mat = rend->sharedMaterial;
    }
  }
  if (!_mat) return;
  std::shared_ptr<engine::Material> mat = _mat;
  engine::Tween::Value(gameObject(), 0.0f, 1.0f, 0.5f)
      .setLoop(engine::LoopMode::PingPong)
      .setOnUpdate([mat](float a) { mat->color.a = a; });
}

}  // namespace rr
