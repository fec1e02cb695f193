#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <typeinfo>

#include "engine/core/object.h"
#include "engine/core/sequence.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

// Identifies a member function for CancelInvoke / IsInvoking.
struct MethodKey {
  const std::type_info* type = nullptr;
  std::array<unsigned char, 2 * sizeof(void*)> bytes{};
  bool operator==(const MethodKey& o) const { return type == o.type && bytes == o.bytes; }
  template <class C>
  static MethodKey of(void (C::*m)()) {
    static_assert(sizeof(m) <= sizeof(std::array<unsigned char, 2 * sizeof(void*)>));
    MethodKey k;
    k.type = &typeid(C);
    std::memcpy(k.bytes.data(), &m, sizeof(m));
    return k;
  }
};

// Base of everything attached to a GameObject. Life cycle: Awake (once, when the
// object is first active), OnEnable, Start (once, before the first Update), then
// FixedUpdate every physics step, Update and LateUpdate every frame; OnDisable when
// disabled or deactivated; OnDestroy last.
class Component : public Object {
 public:
  Component() = default;
  Component(const Component& o);
  Component& operator=(const Component&) = delete;
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view t) const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled and on an active object.
  bool isActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The defaults do nothing and note that this type has none of its own, so the world
  // stops calling them (most components have no per-frame work). An override calls
  // its own base's version, never these.
  virtual void FixedUpdate() { noStep_[kFixedStep] = true; }
  virtual void Update() { noStep_[kUpdateStep] = true; }
  virtual void LateUpdate() { noStep_[kLateStep] = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerStay(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*c*/) {}
  virtual void OnCollisionStay(const Collision& /*c*/) {}
  virtual void OnCollisionExit(const Collision& /*c*/) {}

  // Scheduled calls: keep running while the object is inactive; end with
  // CancelInvoke or this component's destruction. Game time (time scale applies).
  template <class C>
  void Invoke(void (C::*method)(), float seconds) {
    scheduleInvoke(
        MethodKey::of(method), [this, method] { (static_cast<C*>(this)->*method)(); }, seconds,
        -1.0f);
  }
  template <class C>
  void InvokeRepeating(void (C::*method)(), float seconds, float rate) {
    scheduleInvoke(
        MethodKey::of(method), [this, method] { (static_cast<C*>(this)->*method)(); }, seconds,
        rate);
  }
  template <class C>
  void CancelInvoke(void (C::*method)()) {
    MethodKey k = MethodKey::of(method);
    cancelInvoke(&k);
  }
  void CancelInvoke() { cancelInvoke(nullptr); }
  template <class C>
  bool IsInvoking(void (C::*method)()) const {
    MethodKey k = MethodKey::of(method);
    return isInvoking(&k);
  }
  bool IsInvoking() const { return isInvoking(nullptr); }

  // Runs the sequence at once up to its first wait. Refused (returns an ended handle)
  // while the object is inactive.
  SequenceHandle StartSequence(Sequence s);
  void StopSequence(const SequenceHandle& h) { h.stop(); }
  void StopAllSequences();

  // Makes a copy of this component for Instantiate (set by AddComponent).
  using Cloner = std::unique_ptr<Component> (*)(const Component&);
  Cloner cloner() const { return cloner_; }

 private:
  void scheduleInvoke(MethodKey key, std::function<void()> fn, float delay, float rate);
  void cancelInvoke(const MethodKey* key);
  bool isInvoking(const MethodKey* key) const;

  // The per-frame steps, each with its own list in the world.
  enum Step { kFixedStep, kUpdateStep, kLateStep, kSteps };

  friend class GameObject;
  friend class World;
  friend class Transform;
  GameObject* gameObject_ = nullptr;
  Cloner cloner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool registered_ = false;  // enabled on an active object
  bool destroying_ = false;
  bool isTransform_ = false;
  bool noStep_[kSteps] = {};             // the type has no work of its own for that step
  int stepSlot_[kSteps] = {-1, -1, -1};  // index in that step's list while in it
};

}  // namespace engine
