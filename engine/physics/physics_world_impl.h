#pragma once
// The physics module's state, shared by the sources that implement it, one concern each:
// physics_world.cpp (the world's life and the step), physics_world_bodies.cpp,
// physics_world_colliders.cpp, physics_world_wheels.cpp, physics_world_sync.cpp (poses and
// velocities between the scene and Bullet), physics_world_queries.cpp and, for trigger and
// contact messages, contact_tracker.cpp. Only physics sources include this.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace physics_detail {

inline constexpr float kMaxLinearSpeed = 1000.0f;  // m/s; beyond this only broken input gets us
inline constexpr float kSleepLinear = 0.05f;
inline constexpr float kSleepAngular = 0.05f;
inline constexpr float kFriction = 0.6f;

// Which broadphase groups a group pairs with.
int maskOf(int group);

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
  // Bullet's pass predicts every body's pose only to compare it with the body's swept-motion
  // threshold; no body of ours sets one, so all it leaves behind is the reset hit fractions.
  void createPredictiveContacts(btScalar timeStep) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0.0f) {
        btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
        return;
      }
    }
    releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
      m_nonStaticRigidBodies[i]->setHitFraction(1.0f);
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

}  // namespace physics_detail

struct PhysicsWorld::Impl {
  PhysicsWorld* self = nullptr;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<physics_detail::DynamicsWorld> world;
  physics_detail::PairFilter filter;

  std::vector<Rigidbody*> bodies;
  std::vector<Collider*> colliders;
  std::vector<physics_detail::StaticWatch> statics;
  std::vector<Transform*> movedStatics;  // told by their transforms since the last look
  std::vector<WheelCollider*> wheels;
  bool dirty = false;
  uint64_t generation = 0;
  uint64_t staticsVersion = 1;  // counts static colliders added, removed or moved; never reset
  int steps = 0;
  Vector3 appliedGravity{0, -9.81f, 0};
  bool gravityWarned = false;
  physics_detail::ContactTracker pairs;

  static physics_detail::BodyState& st(Rigidbody* r) { return *r->state_; }
  static physics_detail::ColliderState& st(Collider* c) { return *c->state_; }
  bool empty() const { return bodies.empty() && colliders.empty() && wheels.empty(); }

  // The world's life and the step (physics_world.cpp).
  void ensureWorld();
  void destroyWorld();
  void step(float dt);
  void dropAll(bool keepPersistent);

  // Bodies (physics_world_bodies.cpp).
  static Rigidbody* findBody(const Component* c);
  static btVector3 linearFactor(const Rigidbody& r);
  static Vector3 desiredCom(const Rigidbody& r, const physics_detail::BodyState& bs);
  static btTransform childFrame(const physics_detail::BodyState& bs, const btTransform& local);
  void applyCom(physics_detail::BodyState& bs, Vector3 com);
  void applyMass(physics_detail::BodyState& bs);
  void applyGravityFlag(physics_detail::BodyState& bs);
  void applyGravitySetting();
  void finishBody(physics_detail::BodyState& bs);
  void addBodyToWorld(physics_detail::BodyState& bs);
  void wakeNear(const btVector3& lo, const btVector3& hi);
  void wakeNear(btCollisionObject* o);
  void addBody(Rigidbody* r);
  void removeBody(Rigidbody* r);

  // Colliders, and the structure they make up with the bodies (physics_world_colliders.cpp).
  void markResolve(Collider* c);
  static btTransform localPose(const Collider* c, const Transform* bodyT);
  void addCollider(Collider* c);
  void removeCollider(Collider* c);
  void addStaticObject(btCollisionObject& o, int group);
  void removeStaticObject(btCollisionObject& o);
  void attach(Collider* c);
  void detach(Collider* c);
  void rebuild(Collider* c);
  void flush();

  // Wheel contacts (physics_world_wheels.cpp).
  void addWheel(WheelCollider* w);
  void detachWheel(WheelCollider* w);
  void removeWheel(WheelCollider* w);
  void attachWheel(WheelCollider* w);

  // Poses and velocities between the scene and Bullet (physics_world_sync.cpp).
  void placeTriggers(physics_detail::BodyState& bs);
  void teleport(physics_detail::BodyState& bs);
  void applyMove(physics_detail::BodyState& bs);
  bool refreshPart(Collider* c, Transform* bodyT);
  void refreshParts(physics_detail::BodyState& bs);
  void moveStatic(Collider* c);
  void syncIn();
  static void limit(physics_detail::BodyState& bs, bool log);
  void limitVelocities();
  void prepareBodies(float dt);
  void syncOut();
  static void staticMoved(Transform* t);  // the transforms' move hook
  void unwatch(Transform* t);
  void moveWatchedStatics();
};

}  // namespace engine
