/*
 * Finds ray hits on boxes, spheres and capsules by formula and leaves other shapes to Bullet.
 * needsCollision is more than a filter: it runs the exact tests itself, reports their hits through
 * record, and returns true only when something remains for Bullet, whose results arrive in
 * addSingleResult. castThrough repeats the world cast's steps for a given list of objects and
 * feeds the same two callbacks.
 */
#include "engine/physics/exact_ray.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/heightfield_shape.h"

namespace engine::physics_detail {

namespace {

bool isPrimitive(const btCollisionShape* s) {
  int t = s->getShapeType();
  return t == BOX_SHAPE_PROXYTYPE || t == SPHERE_SHAPE_PROXYTYPE || t == CAPSULE_SHAPE_PROXYTYPE;
}

// All in the shape's frame; d is the whole ray (to - from), hits within t in [0, 1].
// A ray that starts inside hits nothing, as with every other collider.
bool rayBox(const btVector3& o, const btVector3& d, const btVector3& h, float& t, btVector3& n) {
  // enter is the latest entry over the three axes and leave the earliest exit. With o = (-3, 0,
  // 0), d = (4, 0, 0) and half extents 1, x gives 0.5 and 1, so t is 0.5 and n is (-1, 0, 0).
  float enter = -1e30f, leave = 1e30f;
  int axis = -1;
  float side = 0;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to these two faces would divide by zero: it misses when outside them,
    // otherwise the axis sets no limit.
    if (std::fabs(d[i]) < 1e-12f) {
      if (std::fabs(o[i]) > h[i]) return false;
      continue;
    }
    float t1 = (-h[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
    float s = -1.0f;
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1.0f;
    }
    if (t1 > enter) {
      enter = t1;
      axis = i;
      side = s;
    }
    leave = std::min(leave, t2);
  }
  // A negative enter means the box is behind the start or around it, and neither counts as a hit.
  if (axis < 0 || enter > leave || enter < 0.0f || enter > 1.0f) return false;
  t = enter;
  n = btVector3(0, 0, 0);
  n[axis] = side;
  return true;
}

// Solves a*t*t + 2*b*t + c = 0 for the nearer root. With o = (-3, 0, 0), d = (4, 0, 0) and r = 1:
// c = 8, a = 16, b = -12, disc = 16, so hit = (12 - 4) / 16 = 0.5.
bool raySphere(const btVector3& o, const btVector3& d, float r, float& t, btVector3& n) {
  float c = o.length2() - r * r;
  if (c <= 0.0f) return false;
  float a = d.length2(), b = o.dot(d);
  float disc = b * b - a * c;
  if (disc < 0.0f || a < 1e-20f) return false;
  float hit = (-b - std::sqrt(disc)) / a;
  if (hit < 0.0f || hit > 1.0f) return false;
  t = hit;
  n = (o + d * hit) / r;
  return true;
}

// Tests the side as an open cylinder and each end as a sphere, and keeps the nearest hit. half is
// half the straight part, without the caps.
bool rayCapsule(const btVector3& o, const btVector3& d, int upAxis, float r, float half, float& t,
                btVector3& n) {
  btVector3 a(0, 0, 0);
  a[upAxis] = 1.0f;
  float oy = o.dot(a);
  // Inside: closer to the core segment than the radius.
  btVector3 nearest = a * std::clamp(oy, -half, half);
  if ((o - nearest).length2() <= r * r) return false;
  bool found = false;
  // Lies beyond the valid range of 0 to 1, so the first real hit replaces it.
  float best = 2.0f;
  btVector3 bestN;
  // Removing the part along the axis leaves a circle test in the plane across it; a ray parallel
  // to the axis has qa near 0 and is left to the ends.
  btVector3 op = o - a * oy, dp = d - a * d.dot(a);
  float qa = dp.length2();
  if (qa > 1e-20f) {
    float qb = op.dot(dp), qc = op.length2() - r * r;
    float disc = qb * qb - qa * qc;
    if (disc >= 0.0f) {
      float hit = (-qb - std::sqrt(disc)) / qa;
      float y = oy + d.dot(a) * hit;
      if (hit >= 0.0f && hit <= 1.0f && std::fabs(y) <= half) {
        best = hit;
        bestN = (op + dp * hit) / r;
        found = true;
      }
    }
  }
  // Whole spheres are enough: their inner halves lie within the capsule, and a ray from outside
  // meets the true surface first.
  for (float end : {-half, half}) {
    float ht;
    btVector3 hn;
    if (raySphere(o - a * end, d, r, ht, hn) && ht < best) {
      best = ht;
      bestN = hn;
      found = true;
    }
  }
  if (!found) return false;
  t = best;
  n = bestN;
  return true;
}

}  // namespace

void ExactRay::testPrimitive(const btCollisionObject* o, int child, const btCollisionShape* s,
                             const btTransform& t) const {
  // Moving the ray into the shape's frame keeps fractions along it, so hit is recorded unchanged
  // and only the normal is turned back.
  btTransform inv = t.inverse();
  btVector3 lo = inv * from_;
  btVector3 ld = inv.getBasis() * (to_ - from_);
  float hit = 0;
  btVector3 n;
  bool got = false;
  switch (s->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      // Bullet stores a box's half extents reduced by the margin; adding it gives the full outer
      // size.
      got = rayBox(lo, ld, static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin(), hit, n);
      break;
    case SPHERE_SHAPE_PROXYTYPE:
      got = raySphere(lo, ld, static_cast<const btSphereShape*>(s)->getRadius(), hit, n);
      break;
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* c = static_cast<const btCapsuleShape*>(s);
      got = rayCapsule(lo, ld, c->getUpAxis(), c->getRadius(), c->getHalfHeight(), hit, n);
      break;
    }
  }
  // needsCollision is const in Bullet's interface, yet exact hits are recorded from within it,
  // hence the cast.
  if (got) const_cast<ExactRay*>(this)->record(o, child, hit, (t.getBasis() * n).normalized());
}

void ExactRay::castThrough(btCollisionObject* const* objects, int count) {
  // The broadphase's own ray set-up and per-node test, so the same objects pass.
  btVector3 dir = (to_ - from_).normalized();
  btVector3 inv;
  unsigned signs[3];
  for (int i = 0; i < 3; ++i) {
    inv[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
    signs[i] = inv[i] < 0.0f;
  }
  const float lambdaMax = dir.dot(to_ - from_);
  btTransform from = btTransform::getIdentity(), to = btTransform::getIdentity();
  from.setOrigin(from_);
  to.setOrigin(to_);
  for (int i = 0; i < count; ++i) {
    if (m_closestHitFraction == 0.0f) return;  // nothing can come closer
    btCollisionObject* o = objects[i];
    auto* proxy = static_cast<btDbvtProxy*>(o->getBroadphaseHandle());
    if (!proxy || !proxy->leaf) continue;
    // The leaf's volume may be larger than the object's current bounds; using it keeps the choice
    // of objects equal to the world cast's.
    const btVector3 bounds[2] = {proxy->leaf->volume.Mins(), proxy->leaf->volume.Maxs()};
    float tmin = 1.0f;
    if (!btRayAabb2(from_, inv, signs, bounds, tmin, 0.0f, lambdaMax)) continue;
    // Comes after the bounds test because this call can already record hits.
    if (!needsCollision(proxy)) continue;
    const btCollisionShape* s = o->getCollisionShape();
    if (s->getShapeType() == TERRAIN_SHAPE_PROXYTYPE)  // only terrain colliders make these
      static_cast<const HeightfieldShape*>(s)->rayTest(from, to, o, o->getWorldTransform(), *this);
    else
      btCollisionWorld::rayTestSingle(from, to, o, s, o->getWorldTransform(), *this);
  }
}

// Parts are judged one by one: a compound with a box and a hull has the box tested here and
// returns true for the hull.
bool ExactRay::needsCollision(btBroadphaseProxy* proxy) const {
  auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (!acceptObject(o)) return false;
  const btCollisionShape* s = o->getCollisionShape();
  if (s->isCompound()) {
    auto* cs = static_cast<const btCompoundShape*>(s);
    bool rest = false;
    for (int i = 0; i < cs->getNumChildShapes(); ++i) {
      if (!acceptPart(o, i)) continue;
      const btCollisionShape* c = cs->getChildShape(i);
      if (isPrimitive(c))
        testPrimitive(o, i, c, o->getWorldTransform() * cs->getChildTransform(i));
      else
        rest = true;
    }
    return rest;  // Bullet handles the other parts; their hits come to addSingleResult
  }
  if (!isPrimitive(s)) return acceptPart(o, -1);
  if (acceptPart(o, -1)) testPrimitive(o, -1, s, o->getWorldTransform());
  return false;
}

btScalar ExactRay::addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) {
  const btCollisionObject* o = r.m_collisionObject;
  int child = -1;
  if (o->getCollisionShape()->isCompound()) {
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    auto* cs = static_cast<const btCompoundShape*>(o->getCollisionShape());
    // Returning the fraction unchanged drops the hit without shortening the ray.
    if (child < 0 || child >= cs->getNumChildShapes()) return m_closestHitFraction;
    if (isPrimitive(cs->getChildShape(child)) || !acceptPart(o, child))
      return m_closestHitFraction;  // already hit exactly, or filtered out
  }
  btVector3 n =
      normalInWorld ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
  if (n.length2() > 1e-20f) n.normalize();
  // Keeps record's promise of a normal facing the ray's origin, also for a surface hit from
  // behind.
  if (n.dot(to_ - from_) > 0.0f) n = -n;
  record(o, child, r.m_hitFraction, n);
  return m_closestHitFraction;
}

}  // namespace engine::physics_detail
