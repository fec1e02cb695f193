#pragma once
#include "src/scenes/bike_model.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace rr::visuals {

// The best ride's ghost: the ridden bike's own model and rider, see-through, with a
// bright outline, and no collider. `look` is what steps aside; the tag over the ghost
// sits on a canvas of its own, under the HUD's pages.
struct GhostParts {
  engine::GameObject* root = nullptr;
  engine::Transform* look = nullptr;
  engine::RectTransform* label = nullptr;
  engine::Text* gap = nullptr;
};
GhostParts Ghost(const BikePaint& paint);

}  // namespace rr::visuals
