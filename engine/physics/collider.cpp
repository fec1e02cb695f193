/*
 * Ties a collider's life to the physics world: enabling adds it, disabling removes it, and a
 * changed setting has it rebuilt while it is registered. What physics knows about it sits in
 * state_, which each collider owns alone.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

Collider::Collider() : state_(std::make_unique<physics_detail::ColliderState>()) {}

// A copy gets a state of its own, so it does not take over the source's registration or body.
Collider::Collider(const Collider& o)
    : Component(o),
      isTrigger_(o.isTrigger_),
      state_(std::make_unique<physics_detail::ColliderState>()) {}

// Covers a collider destroyed while still registered.
Collider::~Collider() {
  if (state_->registered) PhysicsWorld::get().remove(this);
}

void Collider::OnEnable() {
  PhysicsWorld::get().add(this);
}
void Collider::OnDisable() {
  PhysicsWorld::get().remove(this);
}

void Collider::setIsTrigger(bool on) {
  if (isTrigger_ == on) return;
  isTrigger_ = on;
  shapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
  return state_->body ? state_->body->owner : nullptr;
}

void Collider::shapeChanged() {
  if (state_->registered) PhysicsWorld::get().rebuild(this);
}

void Collider::refuse(const char* what, const char* rule) const {
  Log::Warning("Collider on '", gameObject() ? gameObject()->name : std::string("?"), "': ", what,
               " must be ", rule, "; keeping the previous value");
}

}  // namespace engine
