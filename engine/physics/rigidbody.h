#pragma once
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

namespace physics_detail {
struct BodyState;
}

enum class ForceMode {
  Force,           // newtons, applied over the step (mass matters)
  Acceleration,    // metres per second squared, over the step (mass ignored)
  Impulse,         // newton-seconds, at once
  VelocityChange,  // metres per second, at once (mass ignored)
};

// Position freezes are in world axes; rotation freezes are about the body's own axes,
// so freezing z stops the roll whichever way the body heads.
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 1 << 1,
  FreezePositionY = 1 << 2,
  FreezePositionZ = 1 << 3,
  FreezeRotationX = 1 << 4,
  FreezeRotationY = 1 << 5,
  FreezeRotationZ = 1 << 6,
  FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
  FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

// A simulated body. Colliders on its object and on child objects make up its shape.
// The Transform and the body stay in step both ways: the body writes its pose after
// every step, and setting the Transform from game code teleports the body (velocity
// kept; set it to zero yourself if you want a standstill).
class Rigidbody : public Component {
 public:
  Rigidbody();
  Rigidbody(const Rigidbody& o);
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void setMass(float kg);
  float drag() const { return drag_; }
  void setDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float drag);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on);
  bool isKinematic() const { return isKinematic_; }
  void setIsKinematic(bool on);
  RigidbodyConstraints constraints() const { return constraints_; }
  void setConstraints(RigidbodyConstraints c);
  // Radians per second; spinning faster is cut back every step.
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void setMaxAngularVelocity(float radiansPerSecond);

  Vector3 velocity() const;
  void setVelocity(Vector3 v);
  // World axes, radians per second.
  Vector3 angularVelocity() const;
  void setAngularVelocity(Vector3 w);

  // Local to the object. Until set, the centre of the colliders; ResetCenterOfMass
  // goes back to that.
  Vector3 centerOfMass() const;
  void setCenterOfMass(Vector3 local);
  void ResetCenterOfMass();
  Vector3 worldCenterOfMass() const;
  // Inertia about the centre of mass along the body's own axes, as the colliders give it.
  Vector3 inertiaTensor() const;

  Vector3 position() const;
  Quaternion rotation() const;
  // Take effect at the next physics step, however many frames come before it: the last
  // call wins, and position() and rotation() show the pose of the last step until then.
  // Kinematic bodies travel there during that step (pushing what they meet); dynamic
  // bodies are placed there and keep their velocity.
  void MovePosition(Vector3 position);
  void MoveRotation(Quaternion rotation);

  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vector3 localTorque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 force, Vector3 worldPosition, ForceMode mode = ForceMode::Force);
  Vector3 GetPointVelocity(Vector3 worldPoint) const;

  bool IsSleeping() const;
  void WakeUp();
  void Sleep();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class Collider;
  friend class WheelCollider;
  bool inWorld() const;
  void refuse(const char* what, const std::string& got, const char* rule) const;

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  float maxAngularVelocity_ = 7.0f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  bool customCenterOfMass_ = false;
  Vector3 centerOfMass_;  // the custom one, or the computed one
  Vector3 velocity_;      // kept while the body is outside the world
  Vector3 angularVelocity_;
  std::unique_ptr<physics_detail::BodyState> state_;
};

}  // namespace engine
