// Poses and velocities between the scene and Bullet: what game code placed or moved goes
// in before a step, limits hold during it, the bodies' poses come out after it.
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

// Triggers are collision objects of their own, outside the compound, so nothing carries them along
// with the body. Every path that moves the body or shifts its centre of mass ends here, placing
// each one at the object's frame times its local pose.
void PhysicsWorld::Impl::placeTriggers(BodyState& bs) {
  if (bs.triggers.empty()) return;
  btTransform obj = bs.objectFrame();
  for (Collider* c : bs.triggers) st(c).object->setWorldTransform(obj * st(c).local);
}

// Makes the body follow a Transform that game code changed. Velocities are left alone; pose,
// stamp, scale, bounds and triggers are brought up to date.
void PhysicsWorld::Impl::teleport(BodyState& bs) {
  Transform* t = bs.owner->transform();
  Vector3 p = t->position();
  Quaternion q = t->rotation();
  if (!p.isFinite() || !finite(q)) {
    Log::Warning("Rigidbody on '", bs.owner->name(),
                 "' was placed at a non-finite pose; keeping its last good one");
    // The Transform gets the body's current pose back, and the stamp is taken after that write.
    // Otherwise the next syncIn would read this repair as another move.
    btTransform obj = bs.objectFrame();
    t->SetPositionAndRotation(fromBt(obj.getOrigin()), fromBt(obj.getRotation()));
    bs.stamp = chainStamp(t, nullptr);
    return;
  }
  btTransform obj(toBt(q), toBt(p));
  btTransform com = bs.comFrame(obj);
  bs.rb->setWorldTransform(com);
  // Setting both transforms leaves no distance between the start and end of the step, so a
  // teleported kinematic body gains no velocity from the jump.
  bs.rb->setInterpolationWorldTransform(com);
  bs.rb->activate(true);
  // Recorded as already written, so syncOut leaves the Transform alone unless the step moves the
  // body away from here.
  bs.written = obj;
  bs.stamp = chainStamp(t, nullptr);
  if (t->lossyScale() != bs.builtScale) {
    bs.builtScale = t->lossyScale();
    // Loops over copies so that iteration stays valid if rebuild edits the lists.
    for (Collider* c : std::vector<Collider*>(bs.solids)) rebuild(c);
    for (Collider* c : std::vector<Collider*>(bs.triggers)) rebuild(c);
    flush();
  }
  world->updateSingleAabb(bs.rb.get());
  placeTriggers(bs);
}

// Consumes the targets stored by MovePosition and MoveRotation. Each flag counts on its own: with
// only a position set, the current rotation stays. Clearing both makes a target last for one step.
void PhysicsWorld::Impl::applyMove(BodyState& bs) {
  if (!bs.movePosition && !bs.moveRotation) return;
  btTransform obj = bs.objectFrame();
  if (bs.movePosition) obj.setOrigin(bs.targetPosition);
  if (bs.moveRotation) obj.setRotation(bs.targetRotation);
  bs.movePosition = bs.moveRotation = false;
  btTransform com = bs.comFrame(obj);
  bs.rb->setWorldTransform(com);
  // A kinematic body keeps where it was as the start of its sweep, so Bullet gives it
  // the velocity that carries it there and it pushes what is in the way.
  if (!bs.owner->isKinematic_) bs.rb->setInterpolationWorldTransform(com);
  bs.rb->activate(true);
  world->updateSingleAabb(bs.rb.get());
  placeTriggers(bs);
}

// A part whose chain moved takes its new pose within the body; one that changed scale
// or left the body is built again instead. True when the body's compound needs the pose.
bool PhysicsWorld::Impl::refreshPart(Collider* c, Transform* bodyT) {
  ColliderState& cs = st(c);
  uint64_t s = chainStamp(cs.transform, bodyT);
  if (s == cs.stamp) return false;
  // Stored before the checks below, so one change of the chain is handled once.
  cs.stamp = s;
  if (cs.transform->lossyScale() != cs.builtScale || !cs.transform->IsChildOf(bodyT)) {
    rebuild(c);
    return false;
  }
  cs.local = localPose(c, bodyT);
  return true;
}

// Parts on child objects that moved relative to their body.
void PhysicsWorld::Impl::refreshParts(BodyState& bs) {
  Transform* bt = bs.owner->transform();
  bool changed = false;
  for (size_t i = 0; i < bs.solids.size(); ++i) {
    Collider* c = bs.solids[i];
    if (!refreshPart(c, bt)) continue;
    // The index i must name the same part in solids and in the compound. The false puts off the
    // bounds, which are then recalculated once after the loop rather than for each part.
    bs.compound->updateChildTransform(static_cast<int>(i), childFrame(bs, st(c).local), false);
    changed = true;
  }
  if (changed) {
    bs.compound->recalculateLocalAabb();
    world->updateSingleAabb(bs.rb.get());
  }
  for (Collider* c : bs.triggers) refreshPart(c, bt);
}

// Brings a collider without a body to its Transform's new pose. A changed scale, or a Rigidbody
// now found for it, calls for a rebuild instead of a move.
void PhysicsWorld::Impl::moveStatic(Collider* c) {
  ColliderState& cs = st(c);
  Transform* ct = cs.transform;
  cs.stamp = chainStamp(ct, nullptr);
  // Both stamps are set before any early return, so a pose refused as non-finite is not tried
  // again until the Transform changes once more.
  statics[cs.staticIndex].stamp = cs.stamp;
  if (ct->lossyScale() != cs.builtScale || findBody(c)) {
    rebuild(c);
    return;
  }
  btTransform t = localPose(c, nullptr);
  if (!finite(t.getOrigin())) return;
  if (t == cs.local) return;
  // Woken before and after the move: first bodies resting on the old place, which may lose their
  // support, then those near the new one.
  wakeNear(cs.object.get());
  cs.local = t;
  cs.object->setWorldTransform(t);
  world->updateSingleAabb(cs.object.get());
  // Wheel ground rays are cast with this number, so it has to change whenever static geometry
  // does.
  ++staticsVersion;
  wakeNear(cs.object.get());
}

// Order matters. A teleport sets the base pose, a pending move then overrides position, rotation
// or both, and parts are refreshed relative to the result. The centre of mass comes after that,
// and static colliders last.
void PhysicsWorld::Impl::syncIn() {
  for (Rigidbody* r : bodies) {
    BodyState& bs = st(r);
    if (!bs.inWorld) continue;
    if (chainStamp(r->transform(), nullptr) != bs.stamp) teleport(bs);
    applyMove(bs);
    refreshParts(bs);
    Vector3 com = desiredCom(*r, bs);
    if (com != bs.appliedCom) {
      applyCom(bs, com);
      placeTriggers(bs);
    }
  }
  moveWatchedStatics();
  flush();
}

// Only queues the Transform; the collider itself moves in the next syncIn.
void PhysicsWorld::Impl::staticMoved(Transform* t) {
  PhysicsWorld::get().impl_->movedStatics.push_back(t);
}

void PhysicsWorld::Impl::unwatch(Transform* t) {
  t->watchMoves(false);
  // While something else still watches this Transform, its note and queue entry must stay. After
  // the last watch ends, the entry is erased so that moveWatchedStatics can't follow a pointer to
  // a Transform that is gone.
  if (t->watched()) return;
  t->clearMoveNote();
  movedStatics.erase(std::remove(movedStatics.begin(), movedStatics.end(), t), movedStatics.end());
}

// Only the static colliders whose transforms said they moved.
void PhysicsWorld::Impl::moveWatchedStatics() {
  if (movedStatics.empty()) return;
  std::vector<Transform*> moved;
  // Swapping first gives moves reported during the loop an empty list to land in. A Transform
  // queued twice does no harm: the second time its stamp already matches.
  moved.swap(movedStatics);
  for (Transform* t : moved) {
    t->clearMoveNote();
    for (const auto& comp : t->gameObject()->components()) {
      auto* c = dynamic_cast<Collider*>(comp.get());
      if (!c || !c->state_) continue;
      ColliderState& cs = st(c);
      if (!cs.inWorld || cs.body || cs.staticIndex < 0) continue;
      if (chainStamp(cs.transform, nullptr) != statics[cs.staticIndex].stamp) moveStatic(c);
    }
  }
}

// Replaces a non-finite velocity with a full stop; otherwise removes frozen spin and shortens
// vectors that are too long, keeping their direction. With a limit of 7, a spin of (0, 14, 0) has
// squared length 196 > 49 and is scaled by 7 / 14 to (0, 7, 0).
void PhysicsWorld::Impl::limit(BodyState& bs, bool log) {
  btRigidBody& rb = *bs.rb;
  btVector3 v = rb.getLinearVelocity();
  btVector3 w = rb.getAngularVelocity();
  if (!finite(v) || !finite(w)) {
    if (log)
      Log::Error("Rigidbody on '", bs.owner->name(), "' got a non-finite velocity; stopped it");
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    return;
  }
  auto c = bs.owner->constraints_;
  w = withoutFrozenSpin(w, rb.getWorldTransform().getBasis(), static_cast<int>(c));
  float maxW = bs.owner->maxAngularVelocity_;
  float w2 = w.length2();
  if (w2 > maxW * maxW) w *= maxW / std::sqrt(w2);
  float v2 = v.length2();
  if (v2 > kMaxLinearSpeed * kMaxLinearSpeed) v *= kMaxLinearSpeed / std::sqrt(v2);
  rb.setLinearVelocity(v);
  rb.setAngularVelocity(w);
}

void PhysicsWorld::Impl::limitVelocities() {
  for (Rigidbody* r : bodies) {
    BodyState& bs = st(r);
    if (bs.inWorld && !r->isKinematic_ && bs.rb->isActive()) limit(bs, true);
  }
}

void PhysicsWorld::Impl::prepareBodies(float dt) {
  for (Rigidbody* r : bodies) {
    BodyState& bs = st(r);
    if (!bs.inWorld) continue;
    btRigidBody& rb = *bs.rb;
    if (!r->isKinematic_ && rb.isActive()) {
      // Drag as a rate: any drag value stays stable at any step.
      rb.setLinearVelocity(rb.getLinearVelocity() / (1.0f + r->drag_ * dt));
      // With drag 100 and a step of 0.02 the divisor is 3, so a spin of 9 falls to 3. Subtracting
      // drag × step × spin would give -9 instead.
      rb.setAngularVelocity(rb.getAngularVelocity() / (1.0f + r->angularDrag_ * dt));
      limit(bs, true);
      // Forces asked for this step that would outrun every limit are cut to it.
      btVector3 f = rb.getTotalForce(), tq = rb.getTotalTorque();
      // The force that takes the body from rest to the top speed in one step.
      float maxF = kMaxLinearSpeed * r->mass_ / dt;
      bool badF = !finite(f) || f.length() > maxF;
      bool badT = !finite(tq) || tq.length() > 1e12f;
      if (badF || badT) {
        // Clears force and torque together, so both are added again, each cut to its limit. A
        // non-finite one is dropped without costing the other.
        rb.clearForces();
        if (finite(f)) rb.applyCentralForce(f.length() > maxF ? f * (maxF / f.length()) : f);
        if (finite(tq)) rb.applyTorque(tq.length() > 1e12f ? tq * (1e12f / tq.length()) : tq);
      }
    }
    // Kept for every body in the world, sleeping and kinematic ones included, after drag and
    // limits have been applied.
    bs.preLinear = rb.getLinearVelocity();
    bs.preAngular = rb.getAngularVelocity();
  }
}

void PhysicsWorld::Impl::syncOut() {
  for (Rigidbody* r : bodies) {
    BodyState& bs = st(r);
    if (!bs.inWorld) continue;
    // A sleeping dynamic body hasn't moved, so its Transform needs no write.
    if (!bs.rb->isActive() && !r->isKinematic_) continue;
    btTransform obj = bs.objectFrame();
    btQuaternion q = obj.getRotation();
    if (!finite(obj.getOrigin()) || !finite(fromBt(q))) {
      Log::Error("Rigidbody on '", r->name(), "' left the finite world; put back");
      // The last written pose is the one the Transform still holds, so only the body has to be put
      // back.
      btTransform com = bs.comFrame(bs.written);
      bs.rb->setWorldTransform(com);
      bs.rb->setInterpolationWorldTransform(com);
      bs.rb->setLinearVelocity(btVector3(0, 0, 0));
      bs.rb->setAngularVelocity(btVector3(0, 0, 0));
      continue;
    }
    if (obj == bs.written) continue;
    Transform* t = r->transform();
    t->SetPositionAndRotation(fromBt(obj.getOrigin()), fromBt(q));
    bs.written = obj;
    // Taken after the write, or the next syncIn would mistake the body's own motion for a
    // teleport.
    bs.stamp = chainStamp(t, nullptr);
    placeTriggers(bs);
  }
}

}  // namespace engine
