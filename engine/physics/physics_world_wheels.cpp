// Wheel contacts of the physics world: which body each one drives.
#include <algorithm>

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

// Only lists the wheel; its body is found later by attachWheel, which clears resolve_.
void PhysicsWorld::Impl::addWheel(WheelCollider* w) {
  if (w->registered_ || !w->gameObject() || w->gameObject()->destroyRequested()) return;
  ensureWorld();
  w->registered_ = true;
  w->listIndex_ = static_cast<int>(wheels.size());
  wheels.push_back(w);
  w->resolve_ = true;
  dirty = true;
}

void PhysicsWorld::Impl::detachWheel(WheelCollider* w) {
  if (!w->body_) return;
  BodyState& bs = *w->body_;
  bs.wheels.erase(std::find(bs.wheels.begin(), bs.wheels.end(), w));
  // stepWheels pairs wheels[i] with work[i], so both lists must keep the same length.
  bs.work.resize(bs.wheels.size());
  // attachWheel turned deactivation off for the body. Bullet's plain setActivationState doesn't
  // leave that state, so it is forced once the last wheel goes.
  if (bs.wheels.empty() && bs.inWorld && !bs.owner->isKinematic_)
    bs.rb->forceActivationState(ACTIVE_TAG);
  w->body_ = nullptr;
}

void PhysicsWorld::Impl::removeWheel(WheelCollider* w) {
  if (!w->registered_) return;
  detachWheel(w);
  int i = w->listIndex_;
  // The last wheel fills the gap and learns its new index. If w is itself the last, it is given i
  // here, which is why its index is reset to -1 only afterwards.
  wheels[i] = wheels.back();
  wheels[i]->listIndex_ = i;
  wheels.pop_back();
  w->listIndex_ = -1;
  w->registered_ = false;
  w->resolve_ = false;
  w->grounded_ = false;
}

void PhysicsWorld::Impl::attachWheel(WheelCollider* w) {
  w->resolve_ = false;
  Rigidbody* body = findBody(w);
  BodyState* bs = body ? &st(body) : nullptr;
  // An unchanged body keeps its entry and its place in the list.
  if (bs == w->body_) return;
  detachWheel(w);
  if (!bs) return;
  bs->wheels.push_back(w);
  bs->work.resize(bs->wheels.size());
  w->body_ = bs;
  if (!body->isKinematic_) bs->rb->forceActivationState(DISABLE_DEACTIVATION);
}

}  // namespace engine
