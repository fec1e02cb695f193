#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/exact_ray.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

namespace engine {

using namespace physics_detail;

namespace {

constexpr float kMaxLinearSpeed = 1000.0f;  // m/s; beyond this only broken input gets us
constexpr float kContactSlop = 0.01f;       // solid contacts count this far apart
constexpr float kSleepLinear = 0.05f;
constexpr float kSleepAngular = 0.05f;
constexpr float kFriction = 0.6f;

int maskOf(int group) {
  switch (group) {
    case kDynamic:
    case kBodyTrigger:
      return kAllGroups;
    case kKinematic:
      return kDynamic | kStaticTrigger | kBodyTrigger;
    case kStatic:
      return kDynamic | kBodyTrigger;
    case kStaticTrigger:
      return kDynamic | kKinematic | kBodyTrigger;
  }
  return 0;
}

// Bullet lets us adjust velocities between the solver and integration: frozen axes and
// speed limits are enforced there so the solver's result cannot sneak past them.
class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using Hook = void (*)(void*);
  DynamicsWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s,
                btCollisionConfiguration* c, Hook hook, void* ctx)
      : btDiscreteDynamicsWorld(d, b, s, c), hook_(hook), ctx_(ctx) {}

 protected:
  void integrateTransforms(btScalar timeStep) override {
    hook_(ctx_);
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
  }

 private:
  Hook hook_;
  void* ctx_;
};

// Parts of one body never pair with each other.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    const BodyState* b0 = bodyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const BodyState* b1 = bodyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    return !b0 || b0 != b1;
  }
};

bool acceptsLayer(const Collider* c, int layerMask) {
  int layer = c->gameObject()->layer;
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
    return o->getUserIndex() == kBodyOwner;
  }
  bool acceptPart(const btCollisionObject* o, int child) const override {
    return o->getUserIndex() == kColliderOwner || accept(colliderOf(o, child));
  }
  void record(const btCollisionObject* o, int child, float fraction, const btVector3& n) override {
    RaycastHit h;
    h.point = fromBt(from_.lerp(to_, fraction));
    h.normal = fromBt(n);
    h.distance = fraction * length;
    h.collider = colliderOf(o, child);
    if (all) {
      all->push_back(h);
      return;
    }
    if (m_collisionObject && fraction >= m_closestHitFraction) return;
    m_closestHitFraction = fraction;
    m_collisionObject = o;
    best = h;
  }
};

Vector3 absScale(Vector3 s) {
  return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Lookups shared with the wheels.

Collider* physics_detail::colliderOf(const btCollisionObject* o, int child) {
  if (!o) return nullptr;
  if (o->getUserIndex() == kColliderOwner) return static_cast<Collider*>(o->getUserPointer());
  if (o->getUserIndex() != kBodyOwner) return nullptr;
  auto* cs = static_cast<const btCompoundShape*>(o->getCollisionShape());
  int n = cs->getNumChildShapes();
  if (child < 0 || child >= n) child = n == 1 ? 0 : -1;
  return child >= 0 ? static_cast<Collider*>(cs->getChildShape(child)->getUserPointer()) : nullptr;
}

const BodyState* physics_detail::bodyOf(const btCollisionObject* o) {
  if (!o) return nullptr;
  if (o->getUserIndex() == kBodyOwner) return static_cast<const BodyState*>(o->getUserPointer());
  if (o->getUserIndex() == kColliderOwner)
    return static_cast<const Collider*>(o->getUserPointer())->state_->body;
  return nullptr;
}

// ---------------------------------------------------------------------------------------

struct PhysicsWorld::Impl {
  struct RawPair {
    uint64_t idA, idB;
    Collider* a;
    Collider* b;
    const btPersistentManifold* manifold;
    bool flip;  // a is the manifold's body 1
    bool trigger;
  };
  struct ActivePair {
    uint64_t idA = 0, idB = 0;
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool trigger = false;
    uint32_t contactStart = 0, contactCount = 0;
    Vector3 relativeVelocity, impulse;  // as seen from a
  };
  enum class Kind { Enter, Stay, Exit };
  struct Event {
    Kind kind;
    ActivePair pair;
    GameObject* objA;
    GameObject* bodyObjA;
    GameObject* objB;
    GameObject* bodyObjB;
    Rigidbody* bodyA;
    Rigidbody* bodyB;
  };

  PhysicsWorld* self = nullptr;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<DynamicsWorld> world;
  PairFilter filter;

  std::vector<Rigidbody*> bodies;
  std::vector<Collider*> colliders;
  std::vector<StaticWatch> statics;
  std::vector<WheelCollider*> wheels;
  bool dirty = false;
  uint64_t generation = 0;
  int steps = 0;
  Vector3 appliedGravity{0, -9.81f, 0};
  bool gravityWarned = false;

  std::vector<RawPair> raw;
  std::vector<ActivePair> prev, cur;
  std::vector<ContactPoint> contacts;
  std::vector<Event> events;

  static BodyState& st(Rigidbody* r) { return *r->state_; }
  static ColliderState& st(Collider* c) { return *c->state_; }

  // ---- world life ------------------------------------------------------------------

  void ensureWorld() {
    World::AddModule(self);
    if (world) return;
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<DynamicsWorld>(
        dispatcher.get(), broadphase.get(), solver.get(), config.get(),
        [](void* ctx) { static_cast<Impl*>(ctx)->limitVelocities(); }, this);
    world->getPairCache()->setOverlapFilterCallback(&filter);
    // Statics never move on their own; we refresh the few that game code moves.
    world->setForceUpdateAllAabbs(false);
    appliedGravity = Physics::gravity.isFinite() ? Physics::gravity : Vector3(0, -9.81f, 0);
    world->setGravity(toBt(appliedGravity));
  }

  void destroyWorld() {
    prev.clear();
    cur.clear();
    raw.clear();
    contacts.clear();
    world.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    config.reset();
  }

  bool empty() const { return bodies.empty() && colliders.empty() && wheels.empty(); }

  // ---- bodies ------------------------------------------------------------------------

  static Rigidbody* findBody(const Component* c) {
    for (Transform* t = c->transform(); t; t = t->parent()) {
      Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>();
      if (rb && rb->state_->registered) return rb;
    }
    return nullptr;
  }

  static btVector3 linearFactor(const Rigidbody& r) {
    auto c = r.constraints_;
    return {HasConstraint(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
            HasConstraint(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
            HasConstraint(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
  }

  static Vector3 desiredCom(const Rigidbody& r, const BodyState& bs) {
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

  static btTransform childFrame(const BodyState& bs, const btTransform& local) {
    return btTransform(local.getBasis(), local.getOrigin() - toBt(bs.appliedCom));
  }

  void applyCom(BodyState& bs, Vector3 com) {
    if (com == bs.appliedCom) return;
    btTransform obj = bs.objectFrame();
    btVector3 w = bs.rb->getAngularVelocity();
    btVector3 oldCom = bs.rb->getCenterOfMassPosition();
    bs.appliedCom = com;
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

  void applyMass(BodyState& bs) {
    Rigidbody& r = *bs.owner;
    btRigidBody& rb = *bs.rb;
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (r.isKinematic_) {
      rb.setMassProps(0.0f, btVector3(0, 0, 0));
      rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      rb.setLinearVelocity(btVector3(0, 0, 0));
      rb.setAngularVelocity(btVector3(0, 0, 0));
    } else {
      btVector3 inertia(0.1f, 0.1f, 0.1f);
      inertia *= r.mass_;
      if (bs.compound->getNumChildShapes() > 0)
        bs.compound->calculateLocalInertia(r.mass_, inertia);
      float floor = 1e-4f * r.mass_;
      inertia.setMax(btVector3(floor, floor, floor));
      bs.inertia = inertia;
      rb.setCollisionFlags(flags);
      rb.setMassProps(r.mass_, inertia);
      btVector3 inv = rb.getInvInertiaDiagLocal();
      auto c = r.constraints_;
      if (HasConstraint(c, RigidbodyConstraints::FreezeRotationX)) inv.setX(0);
      if (HasConstraint(c, RigidbodyConstraints::FreezeRotationY)) inv.setY(0);
      if (HasConstraint(c, RigidbodyConstraints::FreezeRotationZ)) inv.setZ(0);
      rb.setInvInertiaDiagLocal(inv);
      rb.setLinearFactor(linearFactor(r));
      rb.updateInertiaTensor();
      applyGravityFlag(bs);
    }
    bs.massDirty = false;
  }

  void applyGravityFlag(BodyState& bs) {
    btRigidBody& rb = *bs.rb;
    if (bs.owner->useGravity_) {
      rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      rb.setGravity(toBt(appliedGravity));
    } else {
      rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      rb.setGravity(btVector3(0, 0, 0));
    }
  }

  void finishBody(BodyState& bs) {
    if (bs.massDirty) {
      applyMass(bs);
      applyCom(bs, desiredCom(*bs.owner, bs));
    }
  }

  void addBodyToWorld(BodyState& bs) {
    int group = bs.owner->isKinematic_ ? kKinematic : kDynamic;
    world->addRigidBody(bs.rb.get(), group, maskOf(group));
    if (bs.owner->isKinematic_ || !bs.wheels.empty())
      bs.rb->forceActivationState(DISABLE_DEACTIVATION);
    else
      bs.rb->forceActivationState(ACTIVE_TAG);
    bs.inWorld = true;
  }

  void wakeNear(const btVector3& lo, const btVector3& hi) {
    for (Rigidbody* r : bodies) {
      BodyState& bs = st(r);
      if (!bs.inWorld || bs.rb->isActive()) continue;
      btVector3 a, b;
      bs.rb->getAabb(a, b);
      if (TestAabbAgainstAabb2(a, b, lo, hi)) bs.rb->activate(true);
    }
  }
  void wakeNear(btCollisionObject* o) {
    btVector3 lo, hi;
    o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
    wakeNear(lo - btVector3(0.1f, 0.1f, 0.1f), hi + btVector3(0.1f, 0.1f, 0.1f));
  }

  void addBody(Rigidbody* r) {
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
    bs.massDirty = true;

    // Colliders and wheels below it may now belong to it.
    for (Collider* c : colliders)
      if (c->transform()->IsChildOf(t)) markResolve(c);
    for (WheelCollider* w : wheels)
      if (w->transform()->IsChildOf(t)) w->resolve_ = true;
    dirty = true;
  }

  void removeBody(Rigidbody* r) {
    BodyState& bs = st(r);
    if (!bs.registered) return;
    if (bs.inWorld && !r->isKinematic_) {
      r->velocity_ = fromBt(bs.rb->getLinearVelocity());
      r->angularVelocity_ = fromBt(bs.rb->getAngularVelocity());
    }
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
    int i = bs.listIndex;
    bodies[i] = bodies.back();
    st(bodies[i]).listIndex = i;
    bodies.pop_back();
    bs.listIndex = -1;
    bs.registered = false;
    dirty = true;
  }

  // ---- colliders ---------------------------------------------------------------------

  void markResolve(Collider* c) {
    st(c).resolve = true;
    dirty = true;
  }

  static btTransform localPose(const Collider* c, const Transform* bodyT) {
    const Transform* ct = c->transform();
    Vector3 off = Vector3::Scale(c->shapeOffset(), ct->lossyScale());
    Quaternion cr = c->followsRotation() ? ct->rotation() : Quaternion::identity();
    Vector3 wp = ct->position() + cr * off;
    if (!bodyT) return btTransform(toBt(cr), toBt(wp));
    Quaternion bi = Quaternion::Inverse(bodyT->rotation());
    return btTransform(toBt(bi * cr), toBt(bi * (wp - bodyT->position())));
  }

  void addCollider(Collider* c) {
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

  void removeCollider(Collider* c) {
    ColliderState& cs = st(c);
    if (!cs.registered) return;
    BodyState* body = cs.body;
    detach(c);
    purgePairs(c);
    int i = cs.listIndex;
    colliders[i] = colliders.back();
    st(colliders[i]).listIndex = i;
    colliders.pop_back();
    cs.listIndex = -1;
    cs.registered = false;
    cs.resolve = false;
    if (body) dirty = true;
  }

  void attach(Collider* c) {
    ColliderState& cs = st(c);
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
        o.forceActivationState(DISABLE_DEACTIVATION);
        bs->triggers.push_back(c);
        cs.body = bs;
      } else {
        group = c->isTrigger() ? kStaticTrigger : kStatic;
        o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                            (c->isTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        o.setWorldTransform(cs.local);
        o.forceActivationState(ISLAND_SLEEPING);
        cs.staticIndex = static_cast<int>(statics.size());
        statics.push_back({ct, cs.stamp, c});
      }
      world->addCollisionObject(&o, group, maskOf(group));
      if (!bs) wakeNear(&o);
    }
    cs.inWorld = true;
  }

  void detach(Collider* c) {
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
      }
      world->removeCollisionObject(cs.object.get());
      if (!cs.body) wakeNear(cs.object.get());
      cs.object.reset();
    } else if (cs.body) {
      BodyState& bs = *cs.body;
      auto it = std::find(bs.solids.begin(), bs.solids.end(), c);
      int i = static_cast<int>(it - bs.solids.begin());
      bs.compound->removeChildShapeByIndex(i);  // moves the last child into i, as we do
      bs.solids[i] = bs.solids.back();
      bs.solids.pop_back();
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

  void rebuild(Collider* c) {
    ColliderState& cs = st(c);
    if (!cs.registered) return;
    detach(c);
    markResolve(c);
  }

  void purgePairs(Collider* c) {
    prev.erase(std::remove_if(prev.begin(), prev.end(),
                              [c](const ActivePair& p) { return p.a == c || p.b == c; }),
               prev.end());
  }

  // ---- wheels ------------------------------------------------------------------------

  void addWheel(WheelCollider* w) {
    if (w->registered_ || !w->gameObject() || w->gameObject()->destroyRequested()) return;
    ensureWorld();
    w->registered_ = true;
    w->listIndex_ = static_cast<int>(wheels.size());
    wheels.push_back(w);
    w->resolve_ = true;
    dirty = true;
  }

  void detachWheel(WheelCollider* w) {
    if (!w->body_) return;
    BodyState& bs = *w->body_;
    bs.wheels.erase(std::find(bs.wheels.begin(), bs.wheels.end(), w));
    bs.work.resize(bs.wheels.size());
    if (bs.wheels.empty() && bs.inWorld && !bs.owner->isKinematic_)
      bs.rb->forceActivationState(ACTIVE_TAG);
    w->body_ = nullptr;
  }

  void removeWheel(WheelCollider* w) {
    if (!w->registered_) return;
    detachWheel(w);
    int i = w->listIndex_;
    wheels[i] = wheels.back();
    wheels[i]->listIndex_ = i;
    wheels.pop_back();
    w->listIndex_ = -1;
    w->registered_ = false;
    w->resolve_ = false;
    w->grounded_ = false;
  }

  void attachWheel(WheelCollider* w) {
    w->resolve_ = false;
    Rigidbody* body = findBody(w);
    BodyState* bs = body ? &st(body) : nullptr;
    if (bs == w->body_) return;
    detachWheel(w);
    if (!bs) return;
    bs->wheels.push_back(w);
    bs->work.resize(bs->wheels.size());
    w->body_ = bs;
    if (!body->isKinematic_) bs->rb->forceActivationState(DISABLE_DEACTIVATION);
  }

  // ---- structure ---------------------------------------------------------------------

  void flush() {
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
    for (Rigidbody* r : bodies) finishBody(st(r));
    dirty = false;
  }

  // ---- transforms in -----------------------------------------------------------------

  void placeTriggers(BodyState& bs) {
    if (bs.triggers.empty()) return;
    btTransform obj = bs.objectFrame();
    for (Collider* c : bs.triggers) st(c).object->setWorldTransform(obj * st(c).local);
  }

  void teleport(BodyState& bs) {
    Transform* t = bs.owner->transform();
    Vector3 p = t->position();
    Quaternion q = t->rotation();
    if (!p.isFinite() || !finite(q)) {
      Log::Warning("Rigidbody on '", bs.owner->name(),
                   "' was placed at a non-finite pose; keeping its last good one");
      btTransform obj = bs.objectFrame();
      t->SetPositionAndRotation(fromBt(obj.getOrigin()), fromBt(obj.getRotation()));
      bs.stamp = chainStamp(t, nullptr);
      return;
    }
    btTransform obj(toBt(q), toBt(p));
    btTransform com = bs.comFrame(obj);
    bs.rb->setWorldTransform(com);
    bs.rb->setInterpolationWorldTransform(com);
    bs.rb->activate(true);
    bs.written = obj;
    bs.stamp = chainStamp(t, nullptr);
    if (t->lossyScale() != bs.builtScale) {
      bs.builtScale = t->lossyScale();
      for (Collider* c : std::vector<Collider*>(bs.solids)) rebuild(c);
      for (Collider* c : std::vector<Collider*>(bs.triggers)) rebuild(c);
      flush();
    }
    world->updateSingleAabb(bs.rb.get());
    placeTriggers(bs);
  }

  void applyMove(BodyState& bs) {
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

  // Parts on child objects that moved relative to their body.
  void refreshParts(BodyState& bs) {
    Transform* bt = bs.owner->transform();
    bool changed = false;
    for (size_t i = 0; i < bs.solids.size(); ++i) {
      Collider* c = bs.solids[i];
      ColliderState& cs = st(c);
      uint64_t s = chainStamp(cs.transform, bt);
      if (s == cs.stamp) continue;
      cs.stamp = s;
      if (cs.transform->lossyScale() != cs.builtScale || !cs.transform->IsChildOf(bt)) {
        rebuild(c);
        continue;
      }
      cs.local = localPose(c, bt);
      bs.compound->updateChildTransform(static_cast<int>(i), childFrame(bs, cs.local), false);
      changed = true;
    }
    if (changed) {
      bs.compound->recalculateLocalAabb();
      world->updateSingleAabb(bs.rb.get());
    }
    for (Collider* c : bs.triggers) {
      ColliderState& cs = st(c);
      uint64_t s = chainStamp(cs.transform, bt);
      if (s == cs.stamp) continue;
      cs.stamp = s;
      if (cs.transform->lossyScale() != cs.builtScale || !cs.transform->IsChildOf(bt)) {
        rebuild(c);
        continue;
      }
      cs.local = localPose(c, bt);
    }
  }

  void moveStatic(Collider* c) {
    ColliderState& cs = st(c);
    Transform* ct = cs.transform;
    cs.stamp = chainStamp(ct, nullptr);
    statics[cs.staticIndex].stamp = cs.stamp;
    if (ct->lossyScale() != cs.builtScale || findBody(c)) {
      rebuild(c);
      return;
    }
    btTransform t = localPose(c, nullptr);
    if (!finite(t.getOrigin())) return;
    if (t == cs.local) return;
    wakeNear(cs.object.get());
    cs.local = t;
    cs.object->setWorldTransform(t);
    world->updateSingleAabb(cs.object.get());
    wakeNear(cs.object.get());
  }

  void syncIn() {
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
    for (size_t i = 0; i < statics.size(); ++i)
      if (chainStamp(statics[i].transform, nullptr) != statics[i].stamp)
        moveStatic(statics[i].collider);
    flush();
  }

  void applyGravitySetting() {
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
    for (Rigidbody* r : bodies) {
      BodyState& bs = st(r);
      if (!bs.inWorld || r->isKinematic_) continue;
      applyGravityFlag(bs);
      bs.rb->activate(true);
    }
  }

  // ---- velocities ----------------------------------------------------------------------

  static void limit(BodyState& bs, bool log) {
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

  void limitVelocities() {
    for (Rigidbody* r : bodies) {
      BodyState& bs = st(r);
      if (bs.inWorld && !r->isKinematic_ && bs.rb->isActive()) limit(bs, true);
    }
  }

  void prepareBodies(float dt) {
    for (Rigidbody* r : bodies) {
      BodyState& bs = st(r);
      if (!bs.inWorld) continue;
      btRigidBody& rb = *bs.rb;
      if (!r->isKinematic_ && rb.isActive()) {
        // Drag as a rate: any drag value stays stable at any step.
        rb.setLinearVelocity(rb.getLinearVelocity() / (1.0f + r->drag_ * dt));
        rb.setAngularVelocity(rb.getAngularVelocity() / (1.0f + r->angularDrag_ * dt));
        limit(bs, true);
        // Forces asked for this step that would outrun every limit are cut to it.
        btVector3 f = rb.getTotalForce(), tq = rb.getTotalTorque();
        float maxF = kMaxLinearSpeed * r->mass_ / dt;
        bool badF = !finite(f) || f.length() > maxF;
        bool badT = !finite(tq) || tq.length() > 1e12f;
        if (badF || badT) {
          rb.clearForces();
          if (finite(f)) rb.applyCentralForce(f.length() > maxF ? f * (maxF / f.length()) : f);
          if (finite(tq)) rb.applyTorque(tq.length() > 1e12f ? tq * (1e12f / tq.length()) : tq);
        }
      }
      bs.preLinear = rb.getLinearVelocity();
      bs.preAngular = rb.getAngularVelocity();
    }
  }

  // ---- transforms out ----------------------------------------------------------------

  void syncOut() {
    for (Rigidbody* r : bodies) {
      BodyState& bs = st(r);
      if (!bs.inWorld) continue;
      if (!bs.rb->isActive() && !r->isKinematic_) continue;
      btTransform obj = bs.objectFrame();
      btQuaternion q = obj.getRotation();
      if (!finite(obj.getOrigin()) || !finite(fromBt(q))) {
        Log::Error("Rigidbody on '", r->name(), "' left the finite world; put back");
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
      bs.stamp = chainStamp(t, nullptr);
      placeTriggers(bs);
    }
  }

  // ---- messages ----------------------------------------------------------------------

  static Vector3 pointVelocity(const Collider* c, const btVector3& p) {
    const BodyState* bs = c->state_->body;
    if (!bs || !bs->rb) return {};
    if (bs->owner->isKinematic_)
      return fromBt(bs->rb->getVelocityInLocalPoint(p - bs->rb->getCenterOfMassPosition()));
    return fromBt(bs->preLinear + bs->preAngular.cross(p - bs->rb->getCenterOfMassPosition()));
  }

  static bool keyLess(const ActivePair& x, const ActivePair& y) {
    if (x.idA != y.idA) return x.idA < y.idA;
    if (x.idB != y.idB) return x.idB < y.idB;
    return x.trigger < y.trigger;
  }

  void gatherPairs() {
    raw.clear();
    int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
      const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
      int np = m->getNumContacts();
      if (np == 0) continue;
      const btCollisionObject* o0 = m->getBody0();
      const btCollisionObject* o1 = m->getBody1();
      bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
      float lim = trigger ? 0.0f : kContactSlop;
      bool touching = false;
      for (int k = 0; k < np && !touching; ++k)
        touching = m->getContactPoint(k).getDistance() <= lim;
      if (!touching) continue;
      const btManifoldPoint& p = m->getContactPoint(0);
      Collider* a = colliderOf(o0, p.m_index0);
      Collider* b = colliderOf(o1, p.m_index1);
      if (!a || !b || a == b) continue;
      RawPair r{a->GetInstanceID(), b->GetInstanceID(), a, b, m, false, trigger};
      if (r.idA > r.idB) {
        std::swap(r.idA, r.idB);
        std::swap(r.a, r.b);
        r.flip = true;
      }
      raw.push_back(r);
    }
    std::sort(raw.begin(), raw.end(), [](const RawPair& x, const RawPair& y) {
      if (x.idA != y.idA) return x.idA < y.idA;
      if (x.idB != y.idB) return x.idB < y.idB;
      return x.trigger < y.trigger;
    });

    cur.clear();
    contacts.clear();
    for (size_t i = 0; i < raw.size();) {
      size_t j = i;
      while (j < raw.size() && raw[j].idA == raw[i].idA && raw[j].idB == raw[i].idB &&
             raw[j].trigger == raw[i].trigger)
        ++j;
      ActivePair ap;
      ap.idA = raw[i].idA;
      ap.idB = raw[i].idB;
      ap.a = raw[i].a;
      ap.b = raw[i].b;
      ap.trigger = raw[i].trigger;
      if (!ap.trigger) {
        ap.contactStart = static_cast<uint32_t>(contacts.size());
        btVector3 impulse(0, 0, 0);
        for (size_t k = i; k < j; ++k) {
          const btPersistentManifold* m = raw[k].manifold;
          float sign = raw[k].flip ? -1.0f : 1.0f;  // Bullet's normal points at body 0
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
            contacts.push_back(cp);
            impulse += nrm * mp.getAppliedImpulse();
          }
        }
        ap.contactCount = static_cast<uint32_t>(contacts.size()) - ap.contactStart;
        ap.impulse = fromBt(impulse);
        btVector3 at = ap.contactCount ? toBt(contacts[ap.contactStart].point)
                                       : toBt(ap.a->transform()->position());
        ap.relativeVelocity = pointVelocity(ap.b, at) - pointVelocity(ap.a, at);
        // The other side's view follows right after: same points, turned around.
        for (uint32_t q = 0; q < ap.contactCount; ++q) {
          ContactPoint cp = contacts[ap.contactStart + q];
          cp.normal = -cp.normal;
          std::swap(cp.thisCollider, cp.otherCollider);
          contacts.push_back(cp);
        }
      }
      cur.push_back(ap);
      i = j;
    }

    events.clear();
    size_t i = 0, j = 0;
    while (i < prev.size() || j < cur.size()) {
      if (j == cur.size() || (i < prev.size() && keyLess(prev[i], cur[j]))) {
        ActivePair gone = prev[i++];
        gone.contactCount = 0;
        gone.relativeVelocity = gone.impulse = Vector3();
        events.push_back(makeEvent(Kind::Exit, gone));
      } else if (i == prev.size() || keyLess(cur[j], prev[i])) {
        events.push_back(makeEvent(Kind::Enter, cur[j++]));
      } else {
        events.push_back(makeEvent(Kind::Stay, cur[j++]));
        ++i;
      }
    }
    std::swap(prev, cur);
  }

  static Event makeEvent(Kind k, const ActivePair& p) {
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

  bool sendTo(GameObject* obj, Kind kind, bool trigger, Collider* other, const Collision& c,
              uint64_t gen) {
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
      if (gen != generation) return false;
    }
    return true;
  }

  bool deliver(const Event& e, uint64_t gen) {
    const ActivePair& p = e.pair;
    const ContactPoint* base = contacts.data();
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
    if (e.bodyObjA && e.bodyObjA != e.objA && !sendTo(e.bodyObjA, e.kind, p.trigger, p.b, toA, gen))
      return false;
    if (!sendTo(e.objB, e.kind, p.trigger, p.a, toB, gen)) return false;
    if (e.bodyObjB && e.bodyObjB != e.objB && !sendTo(e.bodyObjB, e.kind, p.trigger, p.a, toB, gen))
      return false;
    return true;
  }

  void dispatch() {
    uint64_t gen = generation;
    for (Kind k : {Kind::Exit, Kind::Enter, Kind::Stay})
      for (size_t i = 0; i < events.size(); ++i)
        if (events[i].kind == k && !deliver(events[i], gen)) return;
  }

  // ---- step --------------------------------------------------------------------------

  void step(float dt) {
    flush();
    applyGravitySetting();
    syncIn();
    prepareBodies(dt);
    for (Rigidbody* r : bodies) {
      BodyState& bs = st(r);
      if (bs.inWorld && !bs.wheels.empty() && !r->isKinematic_) stepWheels(bs, *world, dt);
    }
    world->stepSimulation(dt, 0, dt);
    ++steps;
    syncOut();
    gatherPairs();
    dispatch();
  }

  void dropAll(bool keepPersistent) {
    Scene* keep = World::get().persistentScene();
    auto leaving = [&](Component* c) {
      return !keepPersistent || !c->gameObject() || c->gameObject()->scene() != keep;
    };
    for (WheelCollider* w : std::vector<WheelCollider*>(wheels))
      if (leaving(w)) removeWheel(w);
    for (Collider* c : std::vector<Collider*>(colliders))
      if (leaving(c)) removeCollider(c);
    for (Rigidbody* r : std::vector<Rigidbody*>(bodies))
      if (leaving(r)) removeBody(r);
    if (empty()) destroyWorld();
  }
};

// ---------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  impl_->self = this;
}
PhysicsWorld::~PhysicsWorld() = default;

// Never destroyed: components may still unregister while other statics shut down.
struct PhysicsWorld::Holder {
  union {
    PhysicsWorld world;
  };
  Holder() : world() {}
  ~Holder() {}
};

PhysicsWorld& PhysicsWorld::get() {
  static Holder holder;
  return holder.world;
}

void PhysicsWorld::OnFixedStep(float dt) {
  if (!impl_->world) return;
  if (!(dt > 0.0f) || !std::isfinite(dt)) return;  // a zero or broken step moves nothing
  impl_->step(dt);
}

void PhysicsWorld::OnObjectDestroying(GameObject& obj) {
  if (!impl_->world) return;
  for (const auto& c : obj.components()) {
    Component* comp = c.get();
    if (auto* w = dynamic_cast<WheelCollider*>(comp))
      impl_->removeWheel(w);
    else if (auto* col = dynamic_cast<Collider*>(comp))
      impl_->removeCollider(col);
    else if (auto* rb = dynamic_cast<Rigidbody*>(comp))
      impl_->removeBody(rb);
  }
}

void PhysicsWorld::OnSceneUnloading() {
  impl_->dropAll(true);
}

void PhysicsWorld::OnReset() {
  impl_->dropAll(false);
  impl_->destroyWorld();
  ++impl_->generation;
  impl_->steps = 0;
  Physics::gravity = {0.0f, -9.81f, 0.0f};
  Physics::queriesHitTriggers = true;
}

int PhysicsWorld::stepCount() const {
  return impl_->steps;
}
int PhysicsWorld::bodyCount() const {
  return static_cast<int>(impl_->bodies.size());
}
int PhysicsWorld::colliderCount() const {
  int n = 0;
  for (Collider* c : impl_->colliders) n += c->state_->inWorld ? 1 : 0;
  return n;
}
bool PhysicsWorld::hasWorld() const {
  return impl_->world != nullptr;
}

void PhysicsWorld::add(Rigidbody* rb) {
  impl_->addBody(rb);
}
void PhysicsWorld::remove(Rigidbody* rb) {
  impl_->removeBody(rb);
}
void PhysicsWorld::add(Collider* c) {
  impl_->addCollider(c);
}
void PhysicsWorld::remove(Collider* c) {
  impl_->removeCollider(c);
}
void PhysicsWorld::add(WheelCollider* w) {
  impl_->addWheel(w);
}
void PhysicsWorld::remove(WheelCollider* w) {
  impl_->removeWheel(w);
}
void PhysicsWorld::rebuild(Collider* c) {
  impl_->rebuild(c);
}

void PhysicsWorld::bodySettingsChanged(Rigidbody* rb, bool structural) {
  BodyState& bs = *rb->state_;
  if (!bs.inWorld) return;
  if (structural) {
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

void PhysicsWorld::prepareQueries() {
  if (!impl_->world) return;
  impl_->flush();
  // Queries see what game code placed since the last step.
  for (Rigidbody* r : impl_->bodies) {
    BodyState& bs = *r->state_;
    if (!bs.inWorld) continue;
    if (chainStamp(r->transform(), nullptr) != bs.stamp) impl_->teleport(bs);
  }
  for (size_t i = 0; i < impl_->statics.size(); ++i)
    if (chainStamp(impl_->statics[i].transform, nullptr) != impl_->statics[i].stamp)
      impl_->moveStatic(impl_->statics[i].collider);
  impl_->flush();
}

bool PhysicsWorld::raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                           bool hitTriggers, RaycastHit* closest, std::vector<RaycastHit>* all) {
  if (!impl_->world) return false;
  if (!origin.isFinite() || !direction.isFinite() || !(maxDistance > 0.0f)) return false;
  float len = direction.magnitude();
  if (len < 1e-12f) return false;
  prepareQueries();
  float length = std::min(maxDistance, Physics::kMaxRayLength);
  btVector3 from = toBt(origin);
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
