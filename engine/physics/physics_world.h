#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/engine_module.h"
#include "engine/math/vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class WheelCollider;
struct RaycastHit;

// The physics module: one Bullet world for the loaded scene, created when the first
// physics component is enabled. Each fixed step it moves bodies that game code placed
// or moved (MovePosition / MoveRotation), runs the wheels, steps Bullet once by exactly
// the step length, writes the bodies' poses back to their Transforms and then sends
// trigger and contact messages.
class PhysicsWorld : public EngineModule {
 public:
  // Registers the module with the World the first time a component needs it.
  static PhysicsWorld& get();

  void OnFixedStep(float dt) override;
  void OnObjectDestroying(GameObject& obj) override;
  void OnSceneUnloading() override;
  void OnReset() override;

  // Steps done since the world was last emptied (tools and tests).
  int stepCount() const;
  int bodyCount() const;
  int colliderCount() const;  // colliders in the world, including body parts
  bool hasWorld() const;

 private:
  friend class Rigidbody;
  friend class Collider;
  friend class WheelCollider;
  friend class Physics;
  struct Impl;
  struct Holder;

  PhysicsWorld();
  ~PhysicsWorld() override;

  void add(Rigidbody* rb);
  void remove(Rigidbody* rb);
  void add(Collider* c);
  void remove(Collider* c);
  void add(WheelCollider* w);
  void remove(WheelCollider* w);
  void rebuild(Collider* c);  // its shape or trigger flag changed
  void bodySettingsChanged(Rigidbody* rb, bool structural);
  void prepareQueries();
  bool raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
               bool hitTriggers, RaycastHit* closest, std::vector<RaycastHit>* all);

  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
