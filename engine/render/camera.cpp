/*
 * Converts points between world space, viewport fractions and screen pixels, and keeps enabled
 * cameras listed in RenderRegistry. Screen conversions scale by pixelRect and pass through the
 * viewport ones. Going forward uses the view and projection matrices; going back rebuilds the
 * point from the field of view and the depth in z, so both directions must clamp the field of view
 * alike.
 */
#include "engine/render/camera.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/render/render_registry.h"
#include "engine/render/screen.h"

namespace engine {

Camera* Camera::main() {
  for (Camera* c : RenderRegistry::get().cameras)
    if (c->CompareTag("MainCamera")) return c;
  return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() {
  return RenderRegistry::get().cameras;
}

void Camera::OnEnable() {
  RenderRegistry::add(&RenderRegistry::cameras, this);
  EnsureRendererRegistered();
}
void Camera::OnDisable() {
  RenderRegistry::remove(&RenderRegistry::cameras, this);
}
Camera::~Camera() {
  // Repeats the removal of OnDisable so that the registry keeps no pointer to a destroyed camera.
  RenderRegistry::remove(&RenderRegistry::cameras, this);
}

Rect Camera::pixelRect() const {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // Edges are clamped, not the size: x -0.25 with width 0.5 keeps 0 to 0.25, which is 200 pixels
  // on a screen 800 wide.
  float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
  float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
  return Rect::MinMaxRect(x0 * w, y0 * h, x1 * w, y1 * h);
}

float Camera::aspect() const {
  Rect r = pixelRect();
  return r.height > 0 && r.width > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  return Matrix4x4::View(transform()->position(), transform()->rotation());
}

Matrix4x4 Camera::projectionMatrix() const {
  // Near stays above zero and far beyond near, since the projection divides by their difference.
  float n = std::max(nearClipPlane, 1e-4f);
  float f = std::max(farClipPlane, n + 1e-3f);
  return Matrix4x4::Perspective(Mathf::Clamp(fieldOfView, 1e-3f, 179.0f), aspect(), n, f);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector3 v = worldToCameraMatrix().MultiplyPoint3x4(world);
  Vector4 clip = projectionMatrix() * Vector4{v.x, v.y, v.z, 1};
  // Points at the camera plane have no projection; keep them finite.
  float w = std::fabs(clip.w) < 1e-6f ? (clip.w < 0 ? -1e-6f : 1e-6f) : clip.w;
  // z is the view-space depth, not the projected one, so ViewportToWorldPoint can take the result
  // back.
  return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, v.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 vp = WorldToViewportPoint(world);
  Rect r = pixelRect();
  return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  // Half the view's height at distance 1. At 60 degrees it is about 0.577, so the top edge at
  // depth 10 lies 5.77 above the axis.
  float t = std::tan(Mathf::Clamp(fieldOfView, 1e-3f, 179.0f) * 0.5f * Mathf::Deg2Rad);
  Vector3 local((viewport.x * 2 - 1) * t * aspect() * viewport.z,
                (viewport.y * 2 - 1) * t * viewport.z, viewport.z);
  return transform()->position() + transform()->rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  Rect r = pixelRect();
  float w = r.width > 0 ? r.width : 1, h = r.height > 0 ? r.height : 1;
  return ViewportToWorldPoint({(screen.x - r.x) / w, (screen.y - r.y) / h, screen.z});
}

Ray Camera::ViewportPointToRay(Vector2 viewport) const {
  // Two points on one line of sight, a unit of depth apart, give the direction.
  Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
  Vector3 farPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane + 1.0f});
  return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
  Rect r = pixelRect();
  float w = r.width > 0 ? r.width : 1, h = r.height > 0 ? r.height : 1;
  return ViewportPointToRay({(screen.x - r.x) / w, (screen.y - r.y) / h});
}

}  // namespace engine
