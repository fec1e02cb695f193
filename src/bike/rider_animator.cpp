#include "src/bike/rider_animator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/time.h"
#include "engine/math/mathf.h"

using namespace engine;

namespace rr {

float RiderAnimator::GetFloat(std::string_view name) const {
  const float* v = find(floats_, name);
  return v ? *v : 0.0f;
}

bool RiderAnimator::GetBool(std::string_view name) const {
  const bool* v = find(bools_, name);
  return v && *v;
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

namespace {

// A child's point in its parent's space.
Vector3 up(const Transform* t, Vector3 p) {
  return t->localPosition() + t->localRotation() * Vector3::Scale(p, t->localScale());
}
// A point of the parent's space in a child's.
Vector3 down(const Transform* t, Vector3 p) {
  Vector3 s = t->localScale();
  Vector3 q = Quaternion::Inverse(t->localRotation()) * (p - t->localPosition());
  return {q.x / s.x, q.y / s.y, q.z / s.z};
}

}  // namespace

void RiderAnimator::ReachForGrips() {
  Transform* self = transform();
  Transform* body = torso ? torso.get() : self;
  for (int i = 0; i < 2; ++i) {
    const Arm& arm = arms[i];
    if (!arm.upper || !arm.fore || !arm.grip) continue;
    // Everything in the rider's own space, the bones' parent. The rig is a torso on the
    // rider and grips on a handlebar beside it, so the poses of those few transforms do;
    // anything else goes through the world.
    Vector3 shoulder = body == self ? arm.shoulder
                       : body->parent() == self
                           ? up(body, arm.shoulder)
                           : self->InverseTransformPoint(body->TransformPoint(arm.shoulder));
    const Transform* bar = arm.grip->parent();
    Vector3 grip = bar && self->parent() && bar->parent() == self->parent()
                       ? down(self, up(bar, arm.grip->localPosition()))
                       : self->InverseTransformPoint(arm.grip->position());
    // The same pose as last time wants the same arms.
    if (reached_[i] && std::memcmp(&shoulder, &from_[i], sizeof shoulder) == 0 &&
        std::memcmp(&grip, &to_[i], sizeof grip) == 0)
      continue;
    reached_[i] = true;
    from_[i] = shoulder;
    to_[i] = grip;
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
  // A roll about the rider's heading and a bow about its right, one angle each.
  float r = lean_ * 0.5f * Mathf::Deg2Rad, c = crouch * 0.5f * Mathf::Deg2Rad;
  Quaternion roll{0.0f, 0.0f, std::sin(r), std::cos(r)}, bow{std::sin(c), 0.0f, 0.0f, std::cos(c)};
  t->setLocalRotation(roll * rest_ * bow);
  ReachForGrips();
}

}  // namespace rr
