#pragma once
#include <cstdint>

#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"

class btCollisionWorld;

namespace engine {

namespace physics_detail {
struct BodyState;
void stepWheels(BodyState& body, btCollisionWorld& world, uint64_t staticsVersion, float dt);
}  // namespace physics_detail

// Tyre grip against slip: rises from 0 to the extremum (where it is flat), falls
// smoothly to the asymptote and stays there. Values are multiples of the wheel's load.
struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1.0f;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1.0f;

  // Grip factor at a slip (sign ignored), stiffness included.
  float Evaluate(float slip) const;
};

// The suspension spring. Each wheel carries its share of the body's weight (its sprung
// mass, from where the centre of mass sits between the wheels) at the rest point; the
// spring adds spring × compression beyond it and the damper damper × compression speed.
// targetPosition is the rest point along the travel, 1 at full extension and 0 at full
// compression.
struct JointSpring {
  float spring = 35000.0f;
  float damper = 4500.0f;
  float targetPosition = 0.5f;
};

struct WheelHit {
  Vector3 point;
  Vector3 normal;
  Vector3 forwardDir;
  Vector3 sidewaysDir;
  float force = 0.0f;  // suspension force, newtons
  // Negative while the wheel drives harder than the ground moves, positive braking.
  float forwardSlip = 0.0f;
  // Slip angle in radians, positive sliding towards sidewaysDir.
  float sidewaysSlip = 0.0f;
  Collider* collider = nullptr;
};

// A wheel contact of our own on the Rigidbody above it. Each step it casts a ray from
// its object (plus center) along the body's down axis over suspension travel plus radius,
// pushes the body up with the spring and damper, spins the wheel from motor torque, brake
// torque and the tyre's reaction, and applies slip-based tyre forces at the contact. It
// has no collision shape of its own and only works under a dynamic body (elsewhere it
// stays in the air). Bad settings are refused with a log line and the previous value kept.
class WheelCollider : public Collider {
 public:
  WheelCollider() = default;
  WheelCollider(const WheelCollider& o);

  Vector3 center() const { return center_; }
  void setCenter(Vector3 c);
  float radius() const { return radius_; }
  void setRadius(float r);  // positive
  float mass() const { return mass_; }
  void setMass(float kg);  // positive; the wheel's spin inertia is mass × radius² / 2
  float suspensionDistance() const { return suspensionDistance_; }
  void setSuspensionDistance(float travel);  // zero or more
  JointSpring suspensionSpring() const { return spring_; }
  void setSuspensionSpring(JointSpring s);  // spring, damper >= 0, target in 0..1
  WheelFrictionCurve forwardFriction() const { return forward_; }
  void setForwardFriction(WheelFrictionCurve c);
  WheelFrictionCurve sidewaysFriction() const { return sideways_; }
  void setSidewaysFriction(WheelFrictionCurve c);
  // Newton-metres; positive drives forward.
  float motorTorque() const { return motorTorque_; }
  void setMotorTorque(float t);
  float brakeTorque() const { return brakeTorque_; }
  void setBrakeTorque(float t);  // zero or more
  // Degrees about the body's up axis; positive turns right.
  float steerAngle() const { return steerAngle_; }
  void setSteerAngle(float degrees);
  // Spin damping, newton-metres per radian per second.
  float wheelDampingRate() const { return dampingRate_; }
  void setWheelDampingRate(float rate);

  // Revolutions per minute, positive rolling forward.
  float rpm() const { return rpm_; }
  bool isGrounded() const { return grounded_; }
  // False (hit left alone) while the wheel is in the air.
  bool GetGroundHit(WheelHit& hit) const;
  // Where the wheel's centre is and how it is turned (steer and spin), for visuals.
  void GetWorldPose(Vector3& position, Quaternion& rotation) const;
  // How far the suspension is compressed, metres.
  float compression() const { return compression_; }
  // The share of the body's mass this wheel carries at rest, kilograms.
  float sprungMass() const { return sprungMass_; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  std::unique_ptr<btCollisionShape> makeShape(Vector3 scale) const override;
  Vector3 shapeOffset() const override { return center_; }

 private:
  friend class PhysicsWorld;
  friend void physics_detail::stepWheels(physics_detail::BodyState&, btCollisionWorld&, uint64_t,
                                         float);
  bool accept(const char* what, float value, bool ok, unsigned bit);
  bool acceptCurve(const char* what, const WheelFrictionCurve& c, unsigned bit);

  Vector3 center_;
  float radius_ = 0.5f;
  float mass_ = 20.0f;
  float suspensionDistance_ = 0.3f;
  JointSpring spring_;
  WheelFrictionCurve forward_;
  WheelFrictionCurve sideways_{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
  float motorTorque_ = 0.0f;
  float brakeTorque_ = 0.0f;
  float steerAngle_ = 0.0f;
  float dampingRate_ = 0.25f;

  // Results of the last step.
  float omega_ = 0.0f;  // radians per second
  float rpm_ = 0.0f;
  float spin_ = 0.0f;        // degrees, 0..360
  float extension_ = -1.0f;  // from the mount point down to the wheel centre; < 0 before any step
  float compression_ = 0.0f;
  float sprungMass_ = 0.0f;
  bool grounded_ = false;
  WheelHit hit_;
  unsigned warned_ = 0;  // settings already refused (quiet until a good value arrives)
  // Where the wheel hangs on its body, kept until its transforms change.
  Vector3 mountLocal_;
  Quaternion turnLocal_;
  Vector3 mountScale_;
  uint64_t mountStamp_ = 0;
  bool mountValid_ = false;
  physics_detail::BodyState* body_ = nullptr;
  int listIndex_ = -1;
  bool registered_ = false;
  bool resolve_ = false;
};

}  // namespace engine
