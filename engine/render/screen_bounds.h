#pragma once
#include <optional>

#include "engine/math/matrix4x4.h"
#include "engine/render/bounds.h"
#include "engine/render/rect.h"

namespace engine {

class Camera;
class GameObject;

// Where things appear on a camera's screen, in pixels from the bottom-left corner (as
// Camera::WorldToScreenPoint). What lies behind the near plane is cut away and what lies
// beyond the camera's pixel rectangle clipped off; nothing is left when it is all behind
// the camera or outside the view.
struct ScreenBounds {
  // A box given in the local space of `localToWorld`.
  static std::optional<Rect> OfBox(const Camera& camera, const Matrix4x4& localToWorld,
                                   const Bounds& local);
  // The object's active renderers and those of its children: each mesh's own box at the
  // renderer's pose, projected, and the rectangle around them all.
  static std::optional<Rect> Of(const Camera& camera, const GameObject& object);
};

}  // namespace engine
