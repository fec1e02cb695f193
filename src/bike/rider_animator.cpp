#include "src/bike/rider_animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/math/mathf.h"

using namespace engine;

namespace rr {

float RiderAnimator::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

bool RiderAnimator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void RiderAnimator::TakeRestPose() {
  Transform* t = torso ? torso.get() : transform();
  rest_ = t->localRotation();
  rested_ = true;
}

void RiderAnimator::Awake() {
  if (!rested_) TakeRestPose();
}

Vector3 RiderAnimator::Bend(Vector3 root, Vector3 target, float first, float second, Vector3 pole) {
  Vector3 to = target - root;
  float d = to.magnitude();
  if (d < 1e-5f) return root + pole.normalized() * first;
  Vector3 dir = to / d;
  // Out of reach the limb points straight at the target; folded, it keeps a sliver of bend.
  float reach = std::clamp(d, std::fabs(first - second) + 1e-3f, first + second - 1e-4f);
  float along = (first * first + reach * reach - second * second) / (2.0f * reach);
  float across = std::sqrt(std::max(0.0f, first * first - along * along));
  Vector3 side = pole - dir * Vector3::Dot(pole, dir);
  if (side.sqrMagnitude() < 1e-8f) side = Vector3::Cross(dir, Vector3::right());
  return root + dir * along + side.normalized() * across;
}

void RiderAnimator::ReachForGrips() {
  Transform* self = transform();
  Transform* body = torso ? torso.get() : self;
  for (const Arm& arm : arms) {
    if (!arm.upper || !arm.fore || !arm.grip) continue;
    // Everything in the rider's own space: the bones are its children.
    Vector3 shoulder = self->InverseTransformPoint(body->TransformPoint(arm.shoulder));
    Vector3 grip = self->InverseTransformPoint(arm.grip->position());
    Vector3 elbow =
        Bend(shoulder, grip, upperArmLength, foreArmLength, {arm.side * 0.8f, -0.6f, -0.4f});
    Vector3 hand = elbow + (grip - elbow).normalized() * foreArmLength;
    arm.upper->setLocalPosition(shoulder);
    arm.upper->setLocalRotation(Quaternion::LookRotation(elbow - shoulder, Vector3::up()));
    arm.fore->setLocalPosition(elbow);
    arm.fore->setLocalRotation(Quaternion::LookRotation(hand - elbow, Vector3::up()));
  }
}

void RiderAnimator::LateUpdate() {
  Transform* t = torso ? torso.get() : transform();
  float right = GetFloat("right");
  float speed = GetFloat("speed");
  if (!std::isfinite(right)) right = 0.0f;
  if (!std::isfinite(speed)) speed = 0.0f;
  // The lean into the turn builds up as the bike's own lean does, not at once.
  float want = Mathf::Clamp(right, -1.5f, 1.5f) * -leanPerSteer;
  lean_ = Mathf::Lerp(lean_, want, Mathf::Clamp01(Time::deltaTime * 5.0f));
  float crouch = Mathf::Clamp(std::fabs(speed) / 200.0f, 0.0f, 1.0f) * crouchAtSpeed;
  if (!GetBool("grounded")) crouch = crouchAtSpeed * 1.5f;  // tuck in the air
  // Rolled about the rider's own heading, so a rider bent over the tank leans as far as one
  // sitting up.
  t->setLocalRotation(Quaternion::Euler(0.0f, 0.0f, lean_) * rest_ *
                      Quaternion::Euler(crouch, 0.0f, 0.0f));
  ReachForGrips();
}

}  // namespace rr
