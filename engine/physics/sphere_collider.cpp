/*
 * Checks a sphere's centre and radius, reports accepted changes through shapeChanged, and builds
 * the Bullet sphere at the size the scale asks for.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_state.h"

namespace engine {

void SphereCollider::setCenter(Vector3 c) {
  if (!c.isFinite()) return refuse("center", "finite");
  center_ = c;
  shapeChanged();
}

void SphereCollider::setRadius(float r) {
  if (!std::isfinite(r) || r <= 0) return refuse("radius", "a positive number");
  radius_ = r;
  shapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(Vector3 scale) const {
  // Radius 0.5 under scale (1, 3, 2) gives 1.5.
  return std::make_unique<btSphereShape>(radius_ * std::max({scale.x, scale.y, scale.z}));
}

}  // namespace engine
