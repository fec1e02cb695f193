// Scene queries of the physics world, and the lookups from Bullet objects to ours.
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/exact_ray.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

namespace engine {

using namespace physics_detail;

// Casts rays through the world and maps Bullet objects back to Colliders and bodies by their user
// index and user pointer. raycast checks its input, brings the world up to date with
// prepareQueries, then casts a QueryRay that filters by layer and trigger and either keeps the
// nearest hit or collects them all. Bodies are filtered part by part, as one compound can hold
// many Colliders.
Collider* physics_detail::colliderOf(const btCollisionObject* o, int child) {
  if (!o) return nullptr;
  if (o->getUserIndex() == kColliderOwner) return static_cast<Collider*>(o->getUserPointer());
  if (o->getUserIndex() != kBodyOwner) return nullptr;
  auto* cs = static_cast<const btCompoundShape*>(o->getCollisionShape());
  int n = cs->getNumChildShapes();
  // An index out of range still names the part when there is only one; with three parts and child
  // -1 the result is null.
  if (child < 0 || child >= n) child = n == 1 ? 0 : -1;
  return child >= 0 ? static_cast<Collider*>(cs->getChildShape(child)->getUserPointer()) : nullptr;
}

const BodyState* physics_detail::bodyOf(const btCollisionObject* o) {
  if (!o) return nullptr;
  if (o->getUserIndex() == kBodyOwner) return static_cast<const BodyState*>(o->getUserPointer());
  // Gives null for a static, whose state has no body.
  if (o->getUserIndex() == kColliderOwner)
    return static_cast<const Collider*>(o->getUserPointer())->state_->body;
  return nullptr;
}

namespace {

bool acceptsLayer(const Collider* c, int layerMask) {
  int layer = c->gameObject()->layer;
  // Layers outside 0 to 31 match no mask, which also keeps the shift defined. Layer 5 passes when
  // the mask has the bit of value 32.
  return layer >= 0 && layer < 32 && (layerMask & (1 << layer)) != 0;
}

// Scene ray query with per-collider layer and trigger filtering (also per part of a body).
struct QueryRay : ExactRay {
  QueryRay(const btVector3& from, const btVector3& to) : ExactRay(from, to) {}
  float length = 0;
  int layerMask = 0;
  bool triggers = true;
  std::vector<RaycastHit>* all = nullptr;
  RaycastHit best;

  bool accept(const Collider* c) const {
    return c && (triggers || !c->isTrigger()) && acceptsLayer(c, layerMask);
  }
  bool acceptObject(const btCollisionObject* o) const override {
    if (o->getUserIndex() == kColliderOwner)
      return accept(static_cast<const Collider*>(o->getUserPointer()));
    // A body passes here as a whole; acceptPart tests its parts, which can differ in layer.
    return o->getUserIndex() == kBodyOwner;
  }
  bool acceptPart(const btCollisionObject* o, int child) const override {
    return o->getUserIndex() == kColliderOwner || accept(colliderOf(o, child));
  }
  void record(const btCollisionObject* o, int child, float fraction, const btVector3& n) override {
    RaycastHit h;
    h.point = fromBt(from_.lerp(to_, fraction));
    h.normal = fromBt(n);
    // A fraction of 0.25 on a ray of length 40 is a distance of 10.
    h.distance = fraction * length;
    h.collider = colliderOf(o, child);
    if (all) {
      all->push_back(h);
      return;
    }
    // Of equally near hits, the first one recorded is kept.
    if (m_collisionObject && fraction >= m_closestHitFraction) return;
    m_closestHitFraction = fraction;
    m_collisionObject = o;
    best = h;
  }
};

}  // namespace

void PhysicsWorld::prepareQueries() {
  if (!impl_->world) return;
  impl_->flush();
  // Queries see what game code placed since the last step.
  for (Rigidbody* r : impl_->bodies) {
    BodyState& bs = *r->state_;
    if (!bs.inWorld) continue;
    if (chainStamp(r->transform(), nullptr) != bs.stamp) impl_->teleport(bs);
  }
  impl_->moveWatchedStatics();
  // Returns at once unless the moves above set dirty.
  impl_->flush();
}

bool PhysicsWorld::raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                           bool hitTriggers, RaycastHit* closest, std::vector<RaycastHit>* all) {
  if (!impl_->world) return false;
  // The negated comparison turns away a NaN distance too; an infinite one passes and is cut to
  // kMaxRayLength below.
  if (!origin.isFinite() || !direction.isFinite() || !(maxDistance > 0.0f)) return false;
  float len = direction.magnitude();
  if (len < 1e-12f) return false;
  prepareQueries();
  float length = std::min(maxDistance, Physics::kMaxRayLength);
  btVector3 from = toBt(origin);
  // Dividing by len keeps distances in world units: direction (0, 0, 2) with length 10 ends 10
  // away, not 20.
  btVector3 to = toBt(origin + direction / len * length);
  QueryRay cb(from, to);
  cb.length = length;
  cb.layerMask = layerMask;
  cb.triggers = hitTriggers;
  cb.all = all;
  cb.cast(*impl_->world);
  if (all) {
    std::sort(all->begin(), all->end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return !all->empty();
  }
  if (!cb.hasHit()) return false;
  if (closest) *closest = cb.best;
  return true;
}

}  // namespace engine
