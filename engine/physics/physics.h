#pragma once
#include <vector>

#include "engine/math/mathf.h"
#include "engine/math/vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// Whether a query reports trigger colliders; UseGlobal follows Physics::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
  Vector3 point;
  Vector3 normal;  // faces back towards the ray's origin
  float distance = 0.0f;
  Collider* collider = nullptr;

  Rigidbody* rigidbody() const;
  Transform* transform() const;
  GameObject* gameObject() const;
};

// Scene queries and world settings. The world itself steps from the main loop
// (PhysicsWorld); queries see every enabled collider at its current transform.
class Physics {
 public:
  static inline Vector3 gravity{0.0f, -9.81f, 0.0f};
  static inline bool queriesHitTriggers = true;

  static constexpr int IgnoreRaycastLayer = 1 << 2;
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr int AllLayers = ~0;

  // Nearest hit along the ray within maxDistance. A zero or non-finite direction or a
  // non-positive distance hits nothing.
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                      float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every hit along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(
      Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
      int layerMask = DefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Rays longer than this are cut here: Bullet's broadphase needs finite segments.
  static constexpr float kMaxRayLength = 100000.0f;
};

}  // namespace engine
