// Colliders of the physics world: shapes attached to their body or standing alone.
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

namespace engine {

using namespace physics_detail;

namespace {

// Turns each Collider into Bullet geometry in one of three ways: a solid under a registered
// Rigidbody becomes a child of that body's compound, a trigger under one gets its own object
// placed from the body's pose, and one with no body stands alone as a static. Adding or rebuilding
// a collider only marks it; flush later detaches and attaches the marked ones, then wheels, then
// settles body masses. The lists are unordered, so removal by index moves the last entry into the
// gap.
Vector3 absScale(Vector3 s) {
  return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

}  // namespace

void PhysicsWorld::Impl::markResolve(Collider* c) {
  st(c).resolve = true;
  dirty = true;
}

btTransform PhysicsWorld::Impl::localPose(const Collider* c, const Transform* bodyT) {
  const Transform* ct = c->transform();
  // The offset is scaled before it is rotated: offset 1 at scale 2 with no rotation puts the shape
  // 2 along x. For a body at x = 10 and a collider at x = 12, the local x is then 12 + 2 - 10 = 4.
  Vector3 off = Vector3::Scale(c->shapeOffset(), ct->lossyScale());
  Quaternion cr = c->followsRotation() ? ct->rotation() : Quaternion::identity();
  Vector3 wp = ct->position() + cr * off;
  if (!bodyT) return btTransform(toBt(cr), toBt(wp));
  Quaternion bi = Quaternion::Inverse(bodyT->rotation());
  return btTransform(toBt(bi * cr), toBt(bi * (wp - bodyT->position())));
}

void PhysicsWorld::Impl::addCollider(Collider* c) {
  ColliderState& cs = st(c);
  if (cs.registered || !c->gameObject() || c->gameObject()->destroyRequested()) return;
  ensureWorld();
  cs.owner = c;
  cs.transform = c->transform();
  cs.registered = true;
  cs.listIndex = static_cast<int>(colliders.size());
  colliders.push_back(c);
  markResolve(c);
}

void PhysicsWorld::Impl::removeCollider(Collider* c) {
  ColliderState& cs = st(c);
  if (!cs.registered) return;
  BodyState* body = cs.body;
  detach(c);
  pairs.forget(c);
  int i = cs.listIndex;
  colliders[i] = colliders.back();
  // When c is the last entry this writes its own index, so the -1 below must come later.
  st(colliders[i]).listIndex = i;
  colliders.pop_back();
  cs.listIndex = -1;
  cs.registered = false;
  cs.resolve = false;
  if (body) dirty = true;
}

void PhysicsWorld::Impl::attach(Collider* c) {
  ColliderState& cs = st(c);
  // Cleared up front, so a collider left out below is not tried again until something marks it.
  cs.resolve = false;
  Rigidbody* body = findBody(c);
  BodyState* bs = body ? &st(body) : nullptr;
  if (bs && c->isConcave()) {
    if (!cs.warned)
      Log::Warning("Collider on '", c->name(),
                   "' is a triangle mesh or terrain under the Rigidbody of '", body->name(),
                   "'; such colliders are static only, so it is left out");
    cs.warned = true;
    return;
  }
  Transform* ct = c->transform();
  Vector3 scale = ct->lossyScale();
  Vector3 as = absScale(scale);
  // Checked on absolute values, so a mirrored scale of (-2, 1, 1) passes as (2, 1, 1), while a
  // flattened one is refused.
  if (!as.isFinite() || as.x < 1e-6f || as.y < 1e-6f || as.z < 1e-6f) {
    if (!cs.warned)
      Log::Warning("Collider on '", c->name(), "' has a zero or non-finite scale; left out");
    cs.warned = true;
    return;
  }
  cs.shape = c->makeShape(as);
  if (!cs.shape) return;
  cs.warned = false;
  cs.shape->setUserPointer(c);
  cs.builtScale = scale;
  Transform* bt = bs ? body->transform() : nullptr;
  cs.local = localPose(c, bt);
  cs.stamp = chainStamp(ct, bt);
  if (!finite(cs.local.getOrigin())) {
    Log::Warning("Collider on '", c->name(), "' sits at a non-finite position; left out");
    cs.shape.reset();
    return;
  }
  // Triggers on a body cannot join its compound: CF_NO_CONTACT_RESPONSE applies to a whole object,
  // not to one child.
  if (bs && !c->isTrigger()) {
    bs->compound->addChildShape(childFrame(*bs, cs.local), cs.shape.get());
    bs->solids.push_back(c);
    bs->massDirty = true;
    cs.body = bs;
    bs->rb->activate(true);
    world->updateSingleAabb(bs->rb.get());
  } else {
    cs.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *cs.object;
    o.setCollisionShape(cs.shape.get());
    o.setUserIndex(kColliderOwner);
    o.setUserPointer(c);
    o.setFriction(kFriction);
    o.setRestitution(0.0f);
    int group;
    if (bs) {
      group = kBodyTrigger;
      o.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
      o.setWorldTransform(bs->objectFrame() * cs.local);
      // Bullet skips a pair when both sides are inactive, so a body's trigger stays active to be
      // tested against statics and sleeping bodies too.
      o.forceActivationState(DISABLE_DEACTIVATION);
      bs->triggers.push_back(c);
      cs.body = bs;
    } else {
      group = c->isTrigger() ? kStaticTrigger : kStatic;
      o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                          (c->isTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
      o.setWorldTransform(cs.local);
      // A static counts as inactive, so its pairs with sleeping bodies cost no contact tests.
      o.forceActivationState(ISLAND_SLEEPING);
      cs.staticIndex = static_cast<int>(statics.size());
      statics.push_back({ct, cs.stamp, c});
      // Asks the transform to report its moves, which moveWatchedStatics then picks up.
      ct->watchMoves(true);
    }
    if (bs) {
      world->addCollisionObject(&o, group, maskOf(group));
    } else {
      addStaticObject(o, group);
      wakeNear(&o);
    }
  }
  cs.inWorld = true;
}

// Statics are known to the broadphase only, not listed in Bullet's world: its per-step
// walks over that list (bounds, islands, kinematic poses) then see only what can move.
// Pairs, contacts and queries all start from the broadphase, so they find statics as
// before; a moved static's bounds are refreshed by moveStatic.
void PhysicsWorld::Impl::addStaticObject(btCollisionObject& o, int group) {
  btVector3 lo, hi;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
  o.setBroadphaseHandle(broadphase->createProxy(lo, hi, o.getCollisionShape()->getShapeType(), &o,
                                                group, maskOf(group), dispatcher.get()));
  ++staticsVersion;
}

void PhysicsWorld::Impl::removeStaticObject(btCollisionObject& o) {
  btBroadphaseProxy* proxy = o.getBroadphaseHandle();
  if (!proxy) return;
  // Drops the contact data cached for its pairs while the proxy still exists, the same order
  // Bullet uses when it removes an object.
  broadphase->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher.get());
  broadphase->destroyProxy(proxy, dispatcher.get());
  o.setBroadphaseHandle(nullptr);
  ++staticsVersion;
}

// Leaves c registered but with no body, object or shape; callers decide whether to mark it for
// resolving. The shape goes last, because the compound or the object points at it until then.
void PhysicsWorld::Impl::detach(Collider* c) {
  ColliderState& cs = st(c);
  if (!cs.inWorld) {
    cs.shape.reset();
    return;
  }
  if (cs.object) {
    if (cs.body) {
      auto& tr = cs.body->triggers;
      tr.erase(std::find(tr.begin(), tr.end(), c));
    } else {
      int i = cs.staticIndex;
      statics[i] = statics.back();
      st(statics[i].collider).staticIndex = i;
      statics.pop_back();
      cs.staticIndex = -1;
      unwatch(cs.transform);
    }
    if (cs.body) {
      world->removeCollisionObject(cs.object.get());
    } else {
      removeStaticObject(*cs.object);
      wakeNear(cs.object.get());
    }
    cs.object.reset();
  } else if (cs.body) {
    BodyState& bs = *cs.body;
    auto it = std::find(bs.solids.begin(), bs.solids.end(), c);
    int i = static_cast<int>(it - bs.solids.begin());
    bs.compound->removeChildShapeByIndex(i);  // moves the last child into i, as we do
    // Removing B from A, B, C, D leaves A, D, C in both lists; applyCom relies on equal indices.
    bs.solids[i] = bs.solids.back();
    bs.solids.pop_back();
    // Removal by index does not shrink the compound's bounds by itself.
    bs.compound->recalculateLocalAabb();
    bs.massDirty = true;
    bs.rb->activate(true);
    if (bs.inWorld) world->updateSingleAabb(bs.rb.get());
    dirty = true;
  }
  cs.body = nullptr;
  cs.inWorld = false;
  cs.shape.reset();
}

void PhysicsWorld::Impl::rebuild(Collider* c) {
  ColliderState& cs = st(c);
  if (!cs.registered) return;
  detach(c);
  markResolve(c);
}

void PhysicsWorld::Impl::flush() {
  if (!dirty || !world) return;
  dirty = false;
  for (size_t i = 0; i < colliders.size(); ++i) {
    Collider* c = colliders[i];
    if (!st(c).resolve) continue;
    detach(c);
    attach(c);
  }
  for (WheelCollider* w : wheels)
    if (w->resolve_) attachWheel(w);
  // Comes last, so mass and centre are computed once from the final set of parts, however many
  // changed.
  for (Rigidbody* r : bodies) finishBody(st(r));
  // Detaching solids above set dirty again; that work is done by now.
  dirty = false;
}

}  // namespace engine
