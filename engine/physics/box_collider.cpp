/*
 * Validates a box's centre and size and has the shape remade after a change; a refused value
 * leaves the old one in place.
 */
#include "engine/physics/box_collider.h"

#include "engine/physics/physics_state.h"

namespace engine {

void BoxCollider::setCenter(Vector3 c) {
  if (!c.isFinite()) return refuse("center", "finite");
  center_ = c;
  shapeChanged();
}

void BoxCollider::setSize(Vector3 s) {
  if (!s.isFinite() || s.x <= 0 || s.y <= 0 || s.z <= 0)
    return refuse("size", "positive on every axis");
  size_ = s;
  shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(Vector3 scale) const {
  // btBoxShape takes half extents: a side of 2 at scale 3 gives 3.
  return std::make_unique<btBoxShape>(physics_detail::toBt(Vector3::Scale(size_, scale) * 0.5f));
}

}  // namespace engine
