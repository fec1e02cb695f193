// Bodies of the physics world: registration, mass, centre of mass and gravity.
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

// Keeps one Bullet body per registered Rigidbody, with a compound shape that holds its solid parts
// and is centred on the centre of mass, not on the object's origin. addBody creates the body and
// enters it into the world at once but leaves its mass marked dirty; the next flush attaches the
// colliders below it and then runs finishBody, which settles inertia and centre. removeBody undoes
// this and marks the parts for resolving anew. The bodies list and each listIndex must stay in
// step.
Rigidbody* PhysicsWorld::Impl::findBody(const Component* c) {
  for (Transform* t = c->transform(); t; t = t->parent()) {
    Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>();
    if (rb && rb->state_->registered) return rb;
  }
  return nullptr;
}

btVector3 PhysicsWorld::Impl::linearFactor(const Rigidbody& r) {
  auto c = r.constraints_;
  return {HasConstraint(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
          HasConstraint(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
          HasConstraint(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}

// Averages the parts' origins in the object's frame, weighted by the volume of their bounding
// boxes. Parts of 1x1x1 at x = 0 and 1x1x3 at x = 4 give (0 + 12) / 4 = 3. The small floor on the
// volume keeps flat shapes from making the total zero.
Vector3 PhysicsWorld::Impl::desiredCom(const Rigidbody& r, const BodyState& bs) {
  if (r.customCenterOfMass_) return r.centerOfMass_;
  if (bs.solids.empty()) return {};
  // Centre of the parts, weighted by their size.
  btVector3 sum(0, 0, 0);
  float total = 0.0f;
  for (Collider* c : bs.solids) {
    ColliderState& cs = st(c);
    btVector3 lo, hi;
    cs.shape->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 e = hi - lo;
    float vol = std::max(e.x() * e.y() * e.z(), 1e-9f);
    sum += cs.local.getOrigin() * vol;
    total += vol;
  }
  return fromBt(sum / total);
}

btTransform PhysicsWorld::Impl::childFrame(const BodyState& bs, const btTransform& local) {
  return btTransform(local.getBasis(), local.getOrigin() - toBt(bs.appliedCom));
}

void PhysicsWorld::Impl::applyCom(BodyState& bs, Vector3 com) {
  if (com == bs.appliedCom) return;
  // Takes the object's pose under the old centre; comFrame below turns it into a body pose under
  // the new one, so the object itself stays put.
  btTransform obj = bs.objectFrame();
  btVector3 w = bs.rb->getAngularVelocity();
  btVector3 oldCom = bs.rb->getCenterOfMassPosition();
  bs.appliedCom = com;
  // Child i of the compound is solids[i]. Only the last update recomputes the compound's bounds,
  // so many parts cost one pass.
  for (size_t i = 0; i < bs.solids.size(); ++i)
    bs.compound->updateChildTransform(static_cast<int>(i), childFrame(bs, st(bs.solids[i]).local),
                                      i + 1 == bs.solids.size());
  btTransform t = bs.comFrame(obj);
  bs.rb->setWorldTransform(t);
  bs.rb->setInterpolationWorldTransform(t);
  // The new centre moves as that point of the body moved.
  if (!bs.owner->isKinematic_)
    bs.rb->setLinearVelocity(bs.rb->getLinearVelocity() + w.cross(t.getOrigin() - oldCom));
  if (bs.inWorld) world->updateSingleAabb(bs.rb.get());
}

void PhysicsWorld::Impl::applyMass(BodyState& bs) {
  Rigidbody& r = *bs.owner;
  btRigidBody& rb = *bs.rb;
  int flags = rb.getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (r.isKinematic_) {
    rb.setMassProps(0.0f, btVector3(0, 0, 0));
    // Bullet's setMassProps marks a body of zero mass as static, so the flags have to be written
    // after it.
    rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
  } else {
    btVector3 inertia(0.1f, 0.1f, 0.1f);
    inertia *= r.mass_;
    if (bs.compound->getNumChildShapes() > 0) bs.compound->calculateLocalInertia(r.mass_, inertia);
    float floor = 1e-4f * r.mass_;
    inertia.setMax(btVector3(floor, floor, floor));
    bs.inertia = inertia;
    rb.setCollisionFlags(flags);
    rb.setMassProps(r.mass_, inertia);
    // setMassProps has just refilled the inverse inertia, so frozen axes are zeroed again on every
    // call: a zero inverse means no torque turns the body about that axis. updateInertiaTensor
    // then carries the result to world space.
    btVector3 inv = rb.getInvInertiaDiagLocal();
    auto c = r.constraints_;
    if (HasConstraint(c, RigidbodyConstraints::FreezeRotationX)) inv.setX(0);
    if (HasConstraint(c, RigidbodyConstraints::FreezeRotationY)) inv.setY(0);
    if (HasConstraint(c, RigidbodyConstraints::FreezeRotationZ)) inv.setZ(0);
    rb.setInvInertiaDiagLocal(inv);
    rb.setLinearFactor(linearFactor(r));
    rb.updateInertiaTensor();
    // Bullet stores gravity as a force, mass times acceleration, so it is set again once the mass
    // is known.
    applyGravityFlag(bs);
  }
  bs.massDirty = false;
}

void PhysicsWorld::Impl::applyGravityFlag(BodyState& bs) {
  btRigidBody& rb = *bs.rb;
  if (bs.owner->useGravity_) {
    rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(toBt(appliedGravity));
  } else {
    // The flag is needed besides the zero gravity, because addRigidBody and the world's setGravity
    // would otherwise give the body the world's value again.
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(btVector3(0, 0, 0));
  }
}

void PhysicsWorld::Impl::applyGravitySetting() {
  if (Physics::gravity == appliedGravity) return;
  if (!Physics::gravity.isFinite()) {
    if (!gravityWarned)
      Log::Warning("Physics::gravity is not finite; keeping (", appliedGravity.x, ", ",
                   appliedGravity.y, ", ", appliedGravity.z, ")");
    gravityWarned = true;
    return;
  }
  gravityWarned = false;
  appliedGravity = Physics::gravity;
  world->setGravity(toBt(appliedGravity));
  // Bullet's own setGravity passes over sleeping bodies, so each dynamic body is set here and
  // woken to react.
  for (Rigidbody* r : bodies) {
    BodyState& bs = st(r);
    if (!bs.inWorld || r->isKinematic_) continue;
    applyGravityFlag(bs);
    bs.rb->activate(true);
  }
}

void PhysicsWorld::Impl::finishBody(BodyState& bs) {
  if (bs.massDirty) {
    applyMass(bs);
    applyCom(bs, desiredCom(*bs.owner, bs));
  }
}

void PhysicsWorld::Impl::addBodyToWorld(BodyState& bs) {
  int group = bs.owner->isKinematic_ ? kKinematic : kDynamic;
  world->addRigidBody(bs.rb.get(), group, maskOf(group));
  // Kinematic and wheeled bodies may not fall asleep. The state is forced because
  // setActivationState leaves a body in DISABLE_DEACTIVATION as it is, so one re-added as dynamic
  // would never sleep again.
  if (bs.owner->isKinematic_ || !bs.wheels.empty())
    bs.rb->forceActivationState(DISABLE_DEACTIVATION);
  else
    bs.rb->forceActivationState(ACTIVE_TAG);
  bs.inWorld = true;
}

// Wakes sleeping bodies whose bounds touch the box; they would otherwise stay frozen in place when
// a support goes.
void PhysicsWorld::Impl::wakeNear(const btVector3& lo, const btVector3& hi) {
  for (Rigidbody* r : bodies) {
    BodyState& bs = st(r);
    if (!bs.inWorld || bs.rb->isActive()) continue;
    btVector3 a, b;
    bs.rb->getAabb(a, b);
    if (TestAabbAgainstAabb2(a, b, lo, hi)) bs.rb->activate(true);
  }
}

void PhysicsWorld::Impl::wakeNear(btCollisionObject* o) {
  btVector3 lo, hi;
  o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
  wakeNear(lo - btVector3(0.1f, 0.1f, 0.1f), hi + btVector3(0.1f, 0.1f, 0.1f));
}

void PhysicsWorld::Impl::addBody(Rigidbody* r) {
  BodyState& bs = st(r);
  if (bs.registered || !r->gameObject() || r->gameObject()->destroyRequested()) return;
  ensureWorld();
  bs.owner = r;
  bs.registered = true;
  bs.listIndex = static_cast<int>(bodies.size());
  bodies.push_back(r);

  bs.compound = std::make_unique<btCompoundShape>();
  Transform* t = r->transform();
  Quaternion q = t->rotation();
  Vector3 p = t->position();
  if (!p.isFinite() || !finite(q)) {
    Log::Warning("Rigidbody on '", r->name(), "' starts at a non-finite pose; using the origin");
    p = {};
    q = Quaternion::identity();
  }
  bs.appliedCom = r->customCenterOfMass_ ? r->centerOfMass_ : Vector3();
  btTransform obj(toBt(q), toBt(p));
  btRigidBody::btRigidBodyConstructionInfo info(r->mass_, nullptr, bs.compound.get(),
                                                btVector3(0.1f, 0.1f, 0.1f) * r->mass_);
  info.m_startWorldTransform = bs.comFrame(obj);
  info.m_friction = kFriction;
  info.m_restitution = 0.0f;
  info.m_linearDamping = 0.0f;
  info.m_angularDamping = 0.0f;
  info.m_linearSleepingThreshold = kSleepLinear;
  info.m_angularSleepingThreshold = kSleepAngular;
  bs.rb = std::make_unique<btRigidBody>(info);
  bs.rb->setUserIndex(kBodyOwner);
  bs.rb->setUserPointer(&bs);
  // Must come before applyMass, whose gravity flag it would wipe.
  bs.rb->setFlags(0);  // no gyroscopic terms: they would turn a frozen axis
  bs.written = obj;
  bs.builtScale = t->lossyScale();
  bs.stamp = chainStamp(t, nullptr);
  bs.movePosition = bs.moveRotation = false;
  applyMass(bs);
  if (!r->isKinematic_) {
    bs.rb->setLinearVelocity(toBt(r->velocity_) * linearFactor(*r));
    bs.rb->setAngularVelocity(toBt(r->angularVelocity_));
  }
  addBodyToWorld(bs);
  // applyMass cleared this, but no parts are attached yet; setting it again makes the next flush
  // redo mass and centre.
  bs.massDirty = true;

  // Colliders and wheels below it may now belong to it.
  for (Collider* c : colliders)
    if (c->transform()->IsChildOf(t)) markResolve(c);
  for (WheelCollider* w : wheels)
    if (w->transform()->IsChildOf(t)) w->resolve_ = true;
  dirty = true;
}

void PhysicsWorld::Impl::removeBody(Rigidbody* r) {
  BodyState& bs = st(r);
  if (!bs.registered) return;
  if (bs.inWorld && !r->isKinematic_) {
    // addBody starts from these fields, so a body that is removed and added again keeps its
    // motion.
    r->velocity_ = fromBt(bs.rb->getLinearVelocity());
    r->angularVelocity_ = fromBt(bs.rb->getAngularVelocity());
  }
  // Walks a copy because detach erases from solids. detach also needs the compound and the Bullet
  // body, so both are released only afterwards.
  for (Collider* c : std::vector<Collider*>(bs.solids)) {
    detach(c);
    markResolve(c);
  }
  for (Collider* c : std::vector<Collider*>(bs.triggers)) {
    detach(c);
    markResolve(c);
  }
  for (WheelCollider* w : bs.wheels) {
    w->body_ = nullptr;
    w->resolve_ = true;
    w->grounded_ = false;
  }
  bs.wheels.clear();
  bs.work.clear();
  if (bs.inWorld) {
    world->removeRigidBody(bs.rb.get());
    wakeNear(bs.rb.get());
  }
  bs.inWorld = false;
  bs.rb.reset();
  bs.compound.reset();
  // Fills the gap with the last body. When r is itself the last, the next lines write i into its
  // own index, so -1 must be set after them.
  int i = bs.listIndex;
  bodies[i] = bodies.back();
  st(bodies[i]).listIndex = i;
  bodies.pop_back();
  bs.listIndex = -1;
  bs.registered = false;
  dirty = true;
}

void PhysicsWorld::bodySettingsChanged(Rigidbody* rb, bool structural) {
  BodyState& bs = *rb->state_;
  if (!bs.inWorld) return;
  if (structural) {
    // The broadphase group and mask are fixed when a body is added, so a change between kinematic
    // and dynamic takes it out and puts it back.
    impl_->world->removeRigidBody(bs.rb.get());
    bs.inWorld = false;
    impl_->applyMass(bs);
    impl_->addBodyToWorld(bs);
    // Kinematic bodies may not carry wheels' forces, but keep them attached.
  } else {
    impl_->applyMass(bs);
  }
  bs.rb->activate(true);
}

}  // namespace engine
