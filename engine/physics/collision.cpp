/*
 * Looks up the other side of a contact: the object is the collider's own, the transform its body's
 * if any.
 */
#include "engine/physics/collision.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

GameObject* Collision::gameObject() const {
  return collider ? collider->gameObject() : nullptr;
}

Transform* Collision::transform() const {
  if (rigidbody) return rigidbody->transform();
  return collider ? collider->transform() : nullptr;
}

}  // namespace engine
