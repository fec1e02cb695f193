#include "app/ring_pilot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/steering_hand.h"

// The wheel contact header needs the shape type complete for its inline override.
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/scripted_input.h"
#include "engine/math/mathf.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "src/bike/bike_control.h"
#include "src/game/check_point_handler.h"

using namespace engine;

namespace rr {

namespace {

// Shares of the tyres' grip the plan counts on: what the bike holds with room left to
// correct, and what braking on locked wheels sheds, though never more than the most it
// sheds braking only while the front wheel stays down (braking lifts it).
constexpr float kLateralShare = 0.5f;
constexpr float kBrakingShare = 0.9f;
constexpr float kMostBraking = 7.5f;  // m/s²
// Past something that ends the ride no faster than through a turn of this radius (m), so
// a slip of the line stays a slip; onto a ramp no faster than this (m/s), so the landing
// is where the line goes on.
constexpr float kNearBlockerRadius = 200.0f;
constexpr float kJumpSpeed = 24.0f;
// Turning round, or far off the way to go: a speed the bike turns tightly at.
constexpr float kTurningSpeed = 6.0f;
// Wheel slip the throttle aims at while gaining speed: the tyre pulls hardest there.
constexpr float kDriveSlip = 0.45f;
constexpr float kGravity = 9.81f;
// The engine's wheel speed target at full throttle (the bike's wanted rpm).
constexpr float kFullThrottleRpm = 5500.0f;
constexpr float kCoast = 0.03f;  // a whisker of throttle: rolls freely without engine brake

Vector3 Flat(Vector3 v) {
  return {v.x, 0, v.z};
}

}  // namespace

RideLimits RingPilot::LimitsOf(const BikeControl& bike) {
  RideLimits l;
  const WheelCollider* front = bike.wheels[0].collider.get();
  float side = 1.0f, rolling = 0.5f;
  if (front) {
    WheelFrictionCurve s = front->sidewaysFriction(), f = front->forwardFriction();
    side = s.extremumValue * s.stiffness;
    rolling = f.asymptoteValue * f.stiffness;
  }
  l.lateral = kLateralShare * side * kGravity;
  l.braking = std::min(kBrakingShare * rolling * kGravity, kMostBraking);
  l.topSpeed = 100.0f;
  l.nearBlocker = std::sqrt(l.lateral * kNearBlockerRadius);
  l.jump = kJumpSpeed;
  return l;
}

RingPilot::RingPilot(BikeControl* bike, CheckPointHandler* rings, LevelMap map)
    : bike_(bike), rings_(rings), map_(std::move(map)) {
  if (bike) limits_ = LimitsOf(*bike);
}

void RingPilot::replan(bool rejoin) {
  BikeControl* bc = bike_.get();
  Transform* t = bc->transform();
  Vector3 heading = Flat(t->forward());
  float v = 0.0f;
  if (Rigidbody* rb = bc->myRigidbody.get(); rb && Flat(rb->velocity()).magnitude() > 2.0f) {
    heading = Flat(rb->velocity());
    v = heading.magnitude();
  }
  // Off the line with the due ring still ahead: back onto the line a second or so on, so
  // the way back is no tighter than the line itself.
  Vector3 via;
  bool viaSet = false;
  if (rejoin && !plan_.empty()) {
    size_t back = at_ + static_cast<size_t>(Mathf::Clamp(v * 1.2f, 12.0f, 45.0f));
    if (back + 8 < plan_.firstRingSample()) via = plan_.point(back), viaSet = true;
  }
  std::vector<Vector3> rings;
  for (const auto& r : rings_->CheckpointList)
    if (r) rings.push_back(r->transform()->position());
  plan_.Build(t->position(), heading, rings, map_, limits_, viaSet ? &via : nullptr);
  at_ = 0;
  ringsLeft_ = rings_->CheckpointList.size();
  plannedAt_ = clock_;
}

void RingPilot::Step() {
  BikeControl* bc = bike_.get();
  CheckPointHandler* cp = rings_.get();
  if (!bc || !cp || !bc->myRigidbody) return;
  const float dt = Time::fixedDeltaTime;
  clock_ += dt;
  if (cp->CheckpointList.empty()) {
    ScriptedInput::setAxis("Horizontal", 0.0f);
    ScriptedInput::setAxis("Vertical", kCoast);
    return;
  }
  Transform* t = bc->transform();
  Vector3 pos = Flat(t->position());
  Rigidbody* rb = bc->myRigidbody;
  float v = Flat(rb->velocity()).magnitude();

  if (plan_.empty() || cp->CheckpointList.size() != ringsLeft_) replan(false);
  at_ = plan_.Nearest(pos, at_);
  // Off the line: a new line from here back onto it.
  float off = (plan_.point(at_) - pos).magnitude();
  if (off > 3.0f && !turningBack_ && clock_ - plannedAt_ > 0.5f) {
    replan(true);
    at_ = plan_.Nearest(pos, at_);
  }
  // Past the due ring without it counting: turn round at walking pace until facing it,
  // then a new line from there.
  if (at_ > plan_.firstRingSample() + 4) turningBack_ = true;
  float towardsRing = 0.0f;
  if (GameObject* ring = cp->CheckpointList[0].get())
    towardsRing = SignedYaw(Flat(t->forward()), Flat(ring->transform()->position()) - pos);
  if (turningBack_ && std::fabs(towardsRing) < 20.0f) {
    turningBack_ = false;
    replan(false);
    at_ = plan_.Nearest(pos, at_);
  }

  // Steering: a point ahead on the line, the further the faster.
  size_t ahead = static_cast<size_t>(Mathf::Clamp(4.0f + 0.35f * v, 5.0f, 25.0f));
  float err = 0.0f;
  float steer = hand_.Steer(*bc, plan_.point(at_ + ahead), limits_.lateral, dt, err);
  if (turningBack_) {
    err = towardsRing;
    steer = towardsRing > 0.0f ? 1.0f : -1.0f;
  }

  // Throttle: the speed the line allows a little ahead, gained without wheel spin, shed
  // with the brake only while the front wheel stays down (braking lifts it).
  float wanted = plan_.SlowestAhead(at_, static_cast<size_t>(2.0f + v * 0.3f));
  if (std::fabs(err) > 45.0f || turningBack_) wanted = std::min(wanted, kTurningSpeed);
  const WheelCollider* rear = bc->wheels[1].collider.get();
  const WheelCollider* front = bc->wheels[0].collider.get();
  float radius = rear ? rear->radius() : 0.3f;
  auto throttleFor = [&](float wheelSpeed) {
    float rpm = wheelSpeed * 60.0f / (2.0f * Mathf::PI * radius);
    return Mathf::Clamp(rpm / kFullThrottleRpm, kCoast, 1.0f);
  };
  float noseUp = std::asin(Mathf::Clamp(t->forward().y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  bool frontDown = front && front->isGrounded() && noseUp < 1.5f;
  // Drive keeps weight on the front wheel, which does the turning: the throttle holds the
  // speed with as much wheel slip as that takes, and only a clear excess is braked off,
  // in a straight line while the front wheel stays down.
  float speedError = wanted - v;
  driveIntegral_ = Mathf::Clamp(driveIntegral_ + 0.05f * speedError * dt, 0.0f, 0.15f);
  float slipWanted = Mathf::Clamp(0.1f * speedError + driveIntegral_, 0.0f, kDriveSlip);
  float throttle = throttleFor((1.0f + slipWanted) * std::max(v, 1.5f));
  bool straight = std::fabs(steer) < 0.35f;
  if (speedError < -1.5f && ((frontDown && straight) || std::fabs(err) > 45.0f)) {
    throttle = -1.0f;
    driveIntegral_ = 0.0f;
  }

  // Circling an aim point inside the turning circle: straighten out and come again.
  circling_ = std::fabs(err) > 100.0f ? circling_ + dt : 0.0f;
  if (circling_ > 3.0f) straightFor_ = 1.2f, circling_ = 0.0f;
  if (straightFor_ > 0.0f) {
    straightFor_ -= dt;
    steer = 0.0f;
    throttle = 0.3f;
  }
  // Stuck against something: back off, steering the other way.
  slowFor_ = (v < 1.0f && clock_ > 2.0f) ? slowFor_ + dt : 0.0f;
  if (slowFor_ > 2.0f && reverseFor_ <= 0.0f) reverseFor_ = 1.2f;
  if (reverseFor_ > 0.0f) {
    reverseFor_ -= dt;
    throttle = -1.0f;
    steer = -steer;
  }
  if (static_cast<int>(clock_ / dt + 0.5f) % 25 == 0)
    Log::Debug("autopilot: t ", clock_, " pos (", pos.x, ", ", pos.z, ") v ", v, " wanted ", wanted,
               " off ", off, " err ", err, " steer ", steer, " throttle ", throttle, " front ",
               frontDown ? "down" : "up");
  ScriptedInput::setAxis("Horizontal", steer);
  ScriptedInput::setAxis("Vertical", throttle);
}

}  // namespace rr
