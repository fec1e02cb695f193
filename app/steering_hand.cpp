#include "app/steering_hand.h"

#include <algorithm>
#include <cmath>

// The wheel contact header needs the shape type complete for its inline override.
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/physics/rigidbody.h"
#include "src/bike/bike_control.h"

using namespace engine;

namespace rr {

namespace {

constexpr float kWheelbase = 1.5f;
// How the bike's turn falls behind its steering with speed (s²/m), and how hard the
// steering makes up the yaw rate still missing.
constexpr float kUndersteer = 0.005f;
constexpr float kYawP = 2.0f;
constexpr float kYawI = 2.0f;
// The arc may ask this much more than the plan counts on, to get back onto the line.
constexpr float kCorrection = 1.3f;

Vector3 Flat(Vector3 v) {
  return {v.x, 0, v.z};
}

}  // namespace

float SignedYaw(Vector3 a, Vector3 b) {
  float d = (std::atan2(b.x, b.z) - std::atan2(a.x, a.z)) * Mathf::Rad2Deg;
  while (d > 180.0f) d -= 360.0f;
  while (d < -180.0f) d += 360.0f;
  return d;
}

float SteeringHand::Steer(const BikeControl& bike, Vector3 aim, float lateral, float dt,
                          float& err) {
  const Transform* t = bike.transform();
  const Rigidbody* rb = bike.myRigidbody.get();
  Vector3 pos = Flat(t->position());
  Vector3 vel = rb ? Flat(rb->velocity()) : Vector3::zero();
  float v = vel.magnitude();
  Vector3 to = Flat(aim) - pos;
  float dist = std::max(to.magnitude(), 1.0f);
  Vector3 course = v > 3.0f ? vel / v : Flat(t->forward()).normalized();
  err = SignedYaw(course, to);
  // Pure pursuit: the arc through the point tangent to the course.
  float curvature = 2.0f * std::sin(err * Mathf::Deg2Rad) / dist;
  if (v > 4.0f) {
    float most = kCorrection * lateral / (v * v);
    curvature = Mathf::Clamp(curvature, -most, most);
  }
  // The bike turns less than its wheel points, the more so the faster (its tyres slip and
  // its body resists turning); the first answer to a turn of the wheel is nearly the
  // wheel's own and fades as the tyres take up the slip, so the fast part of the yaw rate
  // error works on that and the slow part on the rest.
  float yawRate = rb ? rb->angularVelocity().y : 0.0f;
  float perAngle = 1.0f / (kWheelbase + kUndersteer * v * v);  // curvature per radian
  float rateError = v * curvature - yawRate;
  float angle = curvature / perAngle;
  if (v > 4.0f) {
    yawIntegral_ =
        Mathf::Clamp(yawIntegral_ + kYawI * rateError / (v * perAngle) * dt, -0.1f, 0.1f);
    angle += kYawP * rateError * kWheelbase / v + yawIntegral_;
  } else {
    yawIntegral_ = 0.0f;
  }
  // Full lock up to the display speed of the largest steer angle, less above it.
  const float msa = std::max(bike.bikeSetting.maxSteerAngle, 1.0f);
  float lock = msa / Mathf::Clamp(bike.speed / msa, 1.0f, msa);
  float steer = Mathf::Clamp(angle * Mathf::Rad2Deg / lock, -1.0f, 1.0f);
  if (std::fabs(err) > 60.0f) steer = err > 0 ? 1.0f : -1.0f;
  return steer;
}

}  // namespace rr
