#pragma once
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine {
class ParticleSystem;
class GameObject;
}  // namespace engine

namespace rr {

class CheckPointHandler;

// The bike's sense of the level: rings, coins, boosters, fail triggers and obstacles.
class CollisionHandler : public engine::Component {
 public:
  static inline engine::Ref<CollisionHandler> _instance;

  engine::Ref<CheckPointHandler> scr_CheckpointHandler;
  engine::Ref<engine::GameObject> mg_BlastEffect;
  bool _bTriggered = false;
  int CheckPoints_Count = 0;
  engine::Ref<engine::ParticleSystem> CollectParticle;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnCollisionEnter(const engine::Collision& c) override;

 private:
  // The game events behind the two hooks, by the other object.
  void TriggerEntered(engine::GameObject* other);
  void ContactWith(engine::GameObject* other);
};

}  // namespace rr
