#pragma once
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {
class AudioSource;
class GameObject;
class Material;
}  // namespace engine

namespace rr {

// The sense of speed beside the widening view and the landing jolt of the chase camera:
// wind that rises with the bike's speed, and streaks rushing past the lens while nitro or a
// booster pushes it. Sits on the chase camera and follows the bike that camera follows.
class SpeedEffects : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> wind;
  // Parent of the streaks (a child of the camera), shown only while they are.
  engine::Ref<engine::GameObject> mg_Streaks;
  std::vector<engine::Ref<engine::Transform>> streaks;
  // Shared by the streaks: its alpha fades them in and out.
  std::shared_ptr<engine::Material> streakLook;

  void LateUpdate() override;

  float streakStrength() const { return strength_; }

 private:
  float strength_ = 0.0f;
  std::vector<int> laps_;
};

}  // namespace rr
