/*
 * Turns Bullet's contact manifolds into Enter, Stay and Exit messages. gather collects the
 * touching manifolds as id-ordered pairs, merges those of one pair, and compares the sorted result
 * with the previous step's to build events_, which dispatch then sends. Events refer to contacts_
 * by index, so dispatch has to run before the next gather refills it. prev_ carries the touching
 * pairs from step to step.
 */
#include "engine/physics/contact_tracker.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace physics_detail {

// Velocity of the collider's body at world point p, zero for a static collider. A dynamic body
// uses the velocities saved in preLinear and preAngular, because the solver has already changed
// the live ones by the time contacts are read.
Vector3 ContactTracker::pointVelocity(const Collider* c, const btVector3& p) {
  const BodyState* bs = c->state_->body;
  if (!bs || !bs->rb) return {};
  if (bs->owner->isKinematic())
    return fromBt(bs->rb->getVelocityInLocalPoint(p - bs->rb->getCenterOfMassPosition()));
  return fromBt(bs->preLinear + bs->preAngular.cross(p - bs->rb->getCenterOfMassPosition()));
}

// Must match the order of the sort in gather, since the merge there walks both lists by it. As
// trigger is part of the key, a pair that turns from solid to trigger gives an Exit and an Enter,
// not a Stay.
bool ContactTracker::keyLess(const ActivePair& x, const ActivePair& y) {
  if (x.idA != y.idA) return x.idA < y.idA;
  if (x.idB != y.idB) return x.idB < y.idB;
  return x.trigger < y.trigger;
}

void ContactTracker::gather(const btCollisionDispatcher& dispatcher) {
  raw_.clear();
  int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    int np = m->getNumContacts();
    if (np == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
    // A solid pair 0.005 apart counts as touching; a trigger pair at that distance does not.
    float lim = trigger ? 0.0f : kContactSlop;
    bool touching = false;
    for (int k = 0; k < np && !touching; ++k) touching = m->getContactPoint(k).getDistance() <= lim;
    if (!touching) continue;
    // The colliders are looked up from the first point alone, and the manifold's other points are
    // counted to the same pair.
    const btManifoldPoint& p = m->getContactPoint(0);
    Collider* a = colliderOf(o0, p.m_index0);
    Collider* b = colliderOf(o1, p.m_index1);
    if (!a || !b || a == b) continue;
    RawPair r{a->GetInstanceID(), b->GetInstanceID(), a, b, m, false, trigger};
    // The smaller id goes first, so a pair has one key whichever body Bullet lists first; flip
    // records the swap so the normal can be turned to match.
    if (r.idA > r.idB) {
      std::swap(r.idA, r.idB);
      std::swap(r.a, r.b);
      r.flip = true;
    }
    raw_.push_back(r);
  }
  std::sort(raw_.begin(), raw_.end(), [](const RawPair& x, const RawPair& y) {
    if (x.idA != y.idA) return x.idA < y.idA;
    if (x.idB != y.idB) return x.idB < y.idB;
    return x.trigger < y.trigger;
  });

  cur_.clear();
  contacts_.clear();
  for (size_t i = 0; i < raw_.size();) {
    size_t j = i;
    // A pair may have several manifolds; entries i up to j share a key and become one ActivePair.
    while (j < raw_.size() && raw_[j].idA == raw_[i].idA && raw_[j].idB == raw_[i].idB &&
           raw_[j].trigger == raw_[i].trigger)
      ++j;
    ActivePair ap;
    ap.idA = raw_[i].idA;
    ap.idB = raw_[i].idB;
    ap.a = raw_[i].a;
    ap.b = raw_[i].b;
    ap.trigger = raw_[i].trigger;
    if (!ap.trigger) {
      ap.contactStart = static_cast<uint32_t>(contacts_.size());
      btVector3 impulse(0, 0, 0);
      for (size_t k = i; k < j; ++k) {
        const btPersistentManifold* m = raw_[k].manifold;
        float sign = raw_[k].flip ? -1.0f : 1.0f;  // Bullet's normal points at body 0
        for (int q = 0; q < m->getNumContacts(); ++q) {
          const btManifoldPoint& mp = m->getContactPoint(q);
          if (mp.getDistance() > kContactSlop) continue;
          btVector3 nrm = mp.m_normalWorldOnB * sign;
          ContactPoint cp;
          cp.point = fromBt((mp.getPositionWorldOnA() + mp.getPositionWorldOnB()) * 0.5f);
          cp.normal = fromBt(nrm);
          cp.separation = mp.getDistance();
          cp.thisCollider = ap.a;
          cp.otherCollider = ap.b;
          contacts_.push_back(cp);
          // nrm points at a, so this sums the push a received; deliver negates it for b.
          impulse += nrm * mp.getAppliedImpulse();
        }
      }
      ap.contactCount = static_cast<uint32_t>(contacts_.size()) - ap.contactStart;
      ap.impulse = fromBt(impulse);
      btVector3 at = ap.contactCount ? toBt(contacts_[ap.contactStart].point)
                                     : toBt(ap.a->transform()->position());
      ap.relativeVelocity = pointVelocity(ap.b, at) - pointVelocity(ap.a, at);
      // The other side's view follows right after: same points, turned around.
      for (uint32_t q = 0; q < ap.contactCount; ++q) {
        // Copied by value because push_back may move the array. With contactStart 4 and 3
        // contacts, a's view is 4 to 6 and b's is 7 to 9, where deliver looks for it.
        ContactPoint cp = contacts_[ap.contactStart + q];
        cp.normal = -cp.normal;
        std::swap(cp.thisCollider, cp.otherCollider);
        contacts_.push_back(cp);
      }
    }
    cur_.push_back(ap);
    i = j;
  }

  events_.clear();
  size_t i = 0, j = 0;
  // Merges two sorted lists: with P, Q in prev_ and Q, R in cur_, P gets Exit, Q gets Stay and R
  // gets Enter.
  while (i < prev_.size() || j < cur_.size()) {
    if (j == cur_.size() || (i < prev_.size() && keyLess(prev_[i], cur_[j]))) {
      ActivePair gone = prev_[i++];
      // The old contactStart belongs to the last step's array, so an exit carries no points, and
      // its velocity and impulse are zero.
      gone.contactCount = 0;
      gone.relativeVelocity = gone.impulse = Vector3();
      events_.push_back(makeEvent(Kind::Exit, gone));
    } else if (i == prev_.size() || keyLess(cur_[j], prev_[i])) {
      events_.push_back(makeEvent(Kind::Enter, cur_[j++]));
    } else {
      events_.push_back(makeEvent(Kind::Stay, cur_[j++]));
      ++i;
    }
  }
  std::swap(prev_, cur_);
}

// Receivers are fixed while gathering, so a message that changes a collider's body does not
// redirect events already built.
ContactTracker::Event ContactTracker::makeEvent(Kind k, const ActivePair& p) {
  Rigidbody* ra = p.a->attachedRigidbody();
  Rigidbody* rb = p.b->attachedRigidbody();
  return Event{k,
               p,
               p.a->gameObject(),
               ra ? ra->gameObject() : nullptr,
               p.b->gameObject(),
               rb ? rb->gameObject() : nullptr,
               ra,
               rb};
}

// Returns false once a handler has changed the generation; deliver and dispatch then stop at once,
// without touching the remaining events.
bool ContactTracker::sendTo(GameObject* obj, Kind kind, bool trigger, Collider* other,
                            const Collision& c, uint64_t gen) {
  const auto& comps = obj->components();
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* comp = comps[i].get();
    if (!comp->isActiveAndEnabled()) continue;
    if (trigger) {
      if (kind == Kind::Enter)
        comp->OnTriggerEnter(other);
      else if (kind == Kind::Stay)
        comp->OnTriggerStay(other);
      else
        comp->OnTriggerExit(other);
    } else {
      if (kind == Kind::Enter)
        comp->OnCollisionEnter(c);
      else if (kind == Kind::Stay)
        comp->OnCollisionStay(c);
      else
        comp->OnCollisionExit(c);
    }
    if (gen != *generation_) return false;
  }
  return true;
}

bool ContactTracker::deliver(const Event& e, uint64_t gen) {
  const ActivePair& p = e.pair;
  const ContactPoint* base = contacts_.data();
  Collision toA;
  toA.collider = p.b;
  toA.rigidbody = e.bodyB;
  toA.relativeVelocity = p.relativeVelocity;
  toA.impulse = p.impulse;
  toA.contacts = {base + p.contactStart, p.contactCount};
  Collision toB;
  toB.collider = p.a;
  toB.rigidbody = e.bodyA;
  toB.relativeVelocity = -p.relativeVelocity;
  toB.impulse = -p.impulse;
  toB.contacts = {base + p.contactStart + p.contactCount, p.contactCount};
  if (!sendTo(e.objA, e.kind, p.trigger, p.b, toA, gen)) return false;
  // The body's object hears the message too, but only if it is not the collider's own, which would
  // otherwise get it twice.
  if (e.bodyObjA && e.bodyObjA != e.objA && !sendTo(e.bodyObjA, e.kind, p.trigger, p.b, toA, gen))
    return false;
  if (!sendTo(e.objB, e.kind, p.trigger, p.a, toB, gen)) return false;
  if (e.bodyObjB && e.bodyObjB != e.objB && !sendTo(e.bodyObjB, e.kind, p.trigger, p.a, toB, gen))
    return false;
  return true;
}

void ContactTracker::dispatch(const uint64_t& generation) {
  // The pointer follows the live counter while gen keeps its value at the start, so a reset inside
  // a handler shows up as a difference.
  generation_ = &generation;
  uint64_t gen = generation;
  for (Kind k : {Kind::Exit, Kind::Enter, Kind::Stay})
    for (size_t i = 0; i < events_.size(); ++i)
      if (events_[i].kind == k && !deliver(events_[i], gen)) return;
}

// Without its pairs in prev_, the next gather cannot build an Exit that points at a collider
// already gone.
void ContactTracker::forget(const Collider* c) {
  prev_.erase(std::remove_if(prev_.begin(), prev_.end(),
                             [c](const ActivePair& p) { return p.a == c || p.b == c; }),
              prev_.end());
}

// With prev_ empty, pairs that touch in the next step are reported as Enter, even if they touched
// before.
void ContactTracker::clear() {
  raw_.clear();
  prev_.clear();
  cur_.clear();
  contacts_.clear();
  events_.clear();
}

}  // namespace physics_detail
}  // namespace engine
