#pragma once
// Ray casts that are exact on boxes, spheres and capsules. Bullet's convex casts stop
// within a centimetre or two of the surface, which is enough to make a suspension resting
// on a box shiver; primitives are therefore hit analytically here and everything else
// (meshes, terrain, hulls) is left to Bullet.
#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

class ExactRay : public btCollisionWorld::RayResultCallback {
 public:
  ExactRay(const btVector3& from, const btVector3& to) : from_(from), to_(to) {}

  // Casts through the world, calling accept*/record for every candidate.
  void cast(btCollisionWorld& world) { world.rayTest(from_, to_, *this); }
  // Casts against these objects alone, each one the world's cast would reach (its bounds
  // in the broadphase tree meet the ray) tested as that cast tests it.
  void castThrough(btCollisionObject* const* objects, int count);

  const btVector3& from() const { return from_; }
  const btVector3& to() const { return to_; }

  bool needsCollision(btBroadphaseProxy* proxy) const override;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override;

 protected:
  // Whole objects, before any test; then single parts (child index of a body, -1 otherwise).
  virtual bool acceptObject(const btCollisionObject* o) const = 0;
  virtual bool acceptPart(const btCollisionObject* o, int child) const = 0;
  // A hit at fraction along the ray with a world normal facing the ray's origin.
  virtual void record(const btCollisionObject* o, int child, float fraction,
                      const btVector3& normal) = 0;

  btVector3 from_, to_;

 private:
  void testPrimitive(const btCollisionObject* o, int child, const btCollisionShape* s,
                     const btTransform& t) const;
};

// Nearest-hit variant.
class ClosestExactRay : public ExactRay {
 public:
  using ExactRay::ExactRay;
  int child = -1;
  btVector3 normal{0, 1, 0};

 protected:
  void record(const btCollisionObject* o, int c, float fraction, const btVector3& n) override {
    if (fraction >= m_closestHitFraction && m_collisionObject) return;
    m_closestHitFraction = fraction;
    m_collisionObject = o;
    child = c;
    normal = n;
  }
};

}  // namespace engine::physics_detail
