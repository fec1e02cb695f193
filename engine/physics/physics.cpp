/*
 * Forwards ray queries to the one PhysicsWorld, after turning the trigger choice into a plain
 * bool, and works out from a hit's collider which body, transform and object it belongs to.
 */
#include "engine/physics/physics.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

// Null both without a collider and for one attached to no body.
Rigidbody* RaycastHit::rigidbody() const {
  return collider ? collider->attachedRigidbody() : nullptr;
}

// The body's transform wins over the collider's, while gameObject() stays with the collider: for a
// collider on a child of the body the two differ.
Transform* RaycastHit::transform() const {
  if (Rigidbody* rb = rigidbody()) return rb->transform();
  return collider ? collider->transform() : nullptr;
}

GameObject* RaycastHit::gameObject() const {
  return collider ? collider->gameObject() : nullptr;
}

namespace {
// The global flag is read at each query, so a change applies from the next one.
bool hitsTriggers(QueryTriggerInteraction q) {
  return q == QueryTriggerInteraction::UseGlobal ? Physics::queriesHitTriggers
                                                 : q == QueryTriggerInteraction::Collide;
}
}  // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
  return PhysicsWorld::get().raycast(origin, direction, maxDistance, layerMask,
                                     hitsTriggers(triggers), &hit, nullptr);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  // The nearest-hit query gets a place to write even though this overload returns only the answer.
  RaycastHit unused;
  return PhysicsWorld::get().raycast(origin, direction, maxDistance, layerMask,
                                     hitsTriggers(triggers), &unused, nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> hits;
  // Passing the list instead of a single hit asks for all hits; their order is left as raycast
  // gives it.
  PhysicsWorld::get().raycast(origin, direction, maxDistance, layerMask, hitsTriggers(triggers),
                              nullptr, &hits);
  return hits;
}

}  // namespace engine
