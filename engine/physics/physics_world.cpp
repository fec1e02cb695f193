// The physics module: the Bullet world's life, the step and the module's operations.
#include "engine/physics/physics_world.h"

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

int physics_detail::maskOf(int group) {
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

void PhysicsWorld::Impl::ensureWorld() {
  World::AddModule(self);
  Transform::moveHook = &Impl::staticMoved;
  if (world) return;
  // Bullet's default pools hold 4096 contact manifolds and pair algorithms, about 4 MB
  // touched page by page at every world made; a ride uses a few dozen, and past the
  // pool Bullet takes them from the heap.
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  config = std::make_unique<btDefaultCollisionConfiguration>(info);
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

void PhysicsWorld::Impl::destroyWorld() {
  pairs.clear();
  for (Transform* t : movedStatics) t->clearMoveNote();
  movedStatics.clear();
  world.reset();
  solver.reset();
  broadphase.reset();
  dispatcher.reset();
  config.reset();
}

void PhysicsWorld::Impl::step(float dt) {
  flush();
  applyGravitySetting();
  syncIn();
  prepareBodies(dt);
  for (Rigidbody* r : bodies) {
    BodyState& bs = st(r);
    if (bs.inWorld && !bs.wheels.empty() && !r->isKinematic_)
      stepWheels(bs, *world, staticsVersion, dt);
  }
  world->stepSimulation(dt, 0, dt);
  ++steps;
  syncOut();
  pairs.gather(*dispatcher);
  pairs.dispatch(generation);
}

void PhysicsWorld::Impl::dropAll(bool keepPersistent) {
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
  // Every component of every object leaving passes here (a whole scene at a switch or
  // a reset): the casts are the cached ones.
  for (const auto& c : obj.components()) {
    Component* comp = c.get();
    if (auto* w = detail::componentCast<WheelCollider>(comp))
      impl_->removeWheel(w);
    else if (auto* col = detail::componentCast<Collider>(comp))
      impl_->removeCollider(col);
    else if (auto* rb = detail::componentCast<Rigidbody>(comp))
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

}  // namespace engine
