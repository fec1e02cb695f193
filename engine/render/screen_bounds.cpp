/*
 * Projects boxes into a camera's pixel rectangle. Of hands each enabled renderer's mesh box and
 * pose to OfBox and grows one rectangle around the answers. OfBox works in camera space, where z
 * is the depth ahead, and cuts at the near plane before dividing by it.
 */
#include "engine/render/screen_bounds.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/transform_matrix.h"

namespace engine {

std::optional<Rect> ScreenBounds::OfBox(const Camera& camera, const Matrix4x4& localToWorld,
                                        const Bounds& local) {
  const Matrix4x4 toCamera = camera.worldToCameraMatrix() * localToWorld;
  Vector3 corner[8];
  for (int i = 0; i < 8; ++i) {
    // Bits 1, 2 and 4 of i choose the side in x, y and z, so corner 5 is (+, -, +).
    Vector3 sign{i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f};
    Vector3 p = local.center + Vector3(sign.x * local.extents.x, sign.y * local.extents.y,
                                       sign.z * local.extents.z);
    corner[i] = toCamera.MultiplyPoint3x4(p);
  }
  // Kept above zero because take divides by z.
  const float nearZ = std::max(camera.nearClipPlane, 1e-4f);
  const float tanY =
      std::tan(Mathf::Clamp(camera.fieldOfView, 1e-3f, 179.0f) * 0.5f * Mathf::Deg2Rad);
  const float tanX = tanY * camera.aspect();
  const Rect px = camera.pixelRect();
  float x0 = Mathf::Infinity, y0 = Mathf::Infinity, x1 = -Mathf::Infinity, y1 = -Mathf::Infinity;
  bool any = false;
  auto take = [&](Vector3 v) {
    // The quotient runs from -1 to 1 across the view: 0 lands mid-rectangle, 1 on its right edge.
    float sx = px.x + (v.x / (v.z * tanX) + 1.0f) * 0.5f * px.width;
    float sy = px.y + (v.y / (v.z * tanY) + 1.0f) * 0.5f * px.height;
    x0 = std::min(x0, sx), x1 = std::max(x1, sx), y0 = std::min(y0, sy), y1 = std::max(y1, sy);
    any = true;
  };
  for (int i = 0; i < 8; ++i) {
    if (corner[i].z >= nearZ) take(corner[i]);
    // Edges that cross the near plane are cut where they cross it.
    for (int axis : {1, 2, 4}) {
      // Starting only where the axis bit is clear visits each of the 12 edges once.
      if (i & axis) continue;
      Vector3 a = corner[i], b = corner[i | axis];
      if ((a.z < nearZ) == (b.z < nearZ)) continue;
      // With nearZ 0.3, a.z -0.7 and b.z 1.3, t is 0.5. The ends lie on different sides, so the
      // divisor is never zero.
      float t = (nearZ - a.z) / (b.z - a.z);
      take(a + (b - a) * t);
    }
  }
  if (!any) return std::nullopt;
  Rect on = Rect::MinMaxRect(x0, y0, x1, y1).Intersect(px);
  if (on.width <= 0.0f || on.height <= 0.0f) return std::nullopt;
  return on;
}

std::optional<Rect> ScreenBounds::Of(const Camera& camera, const GameObject& object) {
  std::optional<Rect> all;
  for (MeshRenderer* r : object.GetComponentsInChildren<MeshRenderer>()) {
    if (!r->enabled() || !r->mesh) continue;
    auto one = OfBox(camera, LocalToWorldMatrix(r->transform()), r->mesh->bounds());
    if (!one) continue;
    // The first visible box starts the union, so no empty rectangle at the origin stretches it.
    all = all ? Rect::MinMaxRect(
                    std::min(all->xMin(), one->xMin()), std::min(all->yMin(), one->yMin()),
                    std::max(all->xMax(), one->xMax()), std::max(all->yMax(), one->yMax()))
              : *one;
  }
  return all;
}

}  // namespace engine
