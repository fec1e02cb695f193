/*
 * Poses the torso from named parameters that other code sets. Awake stores the rest rotation, and
 * each LateUpdate builds the pose from it afresh, so leans never add up.
 */
#include "src/bike/rider_animator.h"

#include <cmath>

#include "engine/math/mathf.h"

using namespace engine;

namespace rr {

float RiderAnimator::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

bool RiderAnimator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  // An unset flag reads false, so the rider stays tucked until "grounded" is set.
  return it != bools_.end() && it->second;
}

void RiderAnimator::Awake() {
  Transform* t = torso ? torso.get() : transform();
  rest_ = t->localRotation();
}

void RiderAnimator::LateUpdate() {
  Transform* t = torso ? torso.get() : transform();
  float right = GetFloat("right");
  float speed = GetFloat("speed");
  if (!std::isfinite(right)) right = 0.0f;
  if (!std::isfinite(speed)) speed = 0.0f;
  float lean = Mathf::Clamp(right, -1.5f, 1.5f) * -leanPerSteer;
  // Speed 100 gives half the crouch, 7.5 degrees by default, and reversing counts the same.
  float crouch = Mathf::Clamp(std::fabs(speed) / 200.0f, 0.0f, 1.0f) * crouchAtSpeed;
  if (!GetBool("grounded")) crouch = crouchAtSpeed * 1.5f;  // tuck in the air
  t->setLocalRotation(rest_ * Quaternion::Euler(crouch, 0.0f, lean));
}

}  // namespace rr
