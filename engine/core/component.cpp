/*
 * Connects a component to its object and the world: identity is read from the GameObject, while
 * enabling, sequences and scheduled calls are handed to World with this component as their owner.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

// The object link and life-cycle flags keep their defaults, so a copy begins unattached and not
// yet awoken.
Component::Component(const Component& o) : Object(o), enabled_(o.enabled_) {}

Component::~Component() = default;

Transform* Component::transform() const {
  return gameObject_ ? gameObject_->transform() : nullptr;
}

const std::string& Component::name() const {
  // Needs an attached component, unlike transform(), which returns null without one.
  return gameObject_->name;
}
const std::string& Component::tag() const {
  return gameObject_->tag;
}
bool Component::CompareTag(std::string_view t) const {
  return gameObject_->tag == t;
}

void Component::setEnabled(bool on) {
  // Transforms cannot be disabled, and an unchanged value does not reach the world.
  if (isTransform_ || enabled_ == on) return;
  World::get().setComponentEnabled(this, on);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

SequenceHandle Component::StartSequence(Sequence s) {
  return World::get().startSequence(this, std::move(s));
}

void Component::StopAllSequences() {
  World::get().stopSequencesOf(this);
}

void Component::scheduleInvoke(MethodKey key, std::function<void()> fn, float delay, float rate) {
  World::get().scheduleInvoke(this, key, std::move(fn), delay, rate);
}

// A null key comes from the CancelInvoke overload that names no method.
void Component::cancelInvoke(const MethodKey* key) {
  World::get().cancelInvoke(this, key);
}

bool Component::isInvoking(const MethodKey* key) const {
  return World::get().isInvoking(this, key);
}

}  // namespace engine
