/*
 * Checks each capsule setting before storing it, and turns the settings plus the object's scale
 * into the Bullet capsule for the chosen axis.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_state.h"

namespace engine {

void CapsuleCollider::setCenter(Vector3 c) {
  if (!c.isFinite()) return refuse("center", "finite");
  center_ = c;
  shapeChanged();
}

void CapsuleCollider::setRadius(float r) {
  if (!std::isfinite(r) || r <= 0) return refuse("radius", "a positive number");
  radius_ = r;
  shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
  if (!std::isfinite(h) || h < 0) return refuse("height", "zero or more");
  height_ = h;
  shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
  if (axis < 0 || axis > 2) return refuse("direction", "0 (x), 1 (y) or 2 (z)");
  direction_ = axis;
  shapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(Vector3 scale) const {
  float along = scale[direction_];
  // The other two axes, wrapping round: for Z (2) they are 0 and 1. The larger scale wins, because
  // a capsule has only one radius.
  float across = std::max(scale[(direction_ + 1) % 3], scale[(direction_ + 2) % 3]);
  // With the defaults at scale 1, r is 0.5 and straight is 2 - 1 = 1; a height below the diameter
  // gives 0, a plain sphere.
  float r = radius_ * across;
  // Height includes both caps; the straight part is what is left.
  float straight = std::max(0.0f, height_ * along - 2.0f * r);
  switch (direction_) {
    case X:
      return std::make_unique<btCapsuleShapeX>(r, straight);
    case Z:
      return std::make_unique<btCapsuleShapeZ>(r, straight);
    default:
      return std::make_unique<btCapsuleShape>(r, straight);
  }
}

}  // namespace engine
