#pragma once
#include <span>

#include "engine/math/vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vector3 point;
  Vector3 normal;           // points from the other collider towards this one
  float separation = 0.0f;  // negative while penetrating
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// What a contact message tells one side about the other. The contact list is only
// valid during the message; copy what you keep.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // the other collider's body, if any
  Vector3 relativeVelocity;        // other's velocity minus this one's, before the step
  Vector3 impulse;                 // total impulse the step applied to this side
  std::span<const ContactPoint> contacts;

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
  GameObject* gameObject() const;
  Transform* transform() const;
};

}  // namespace engine
