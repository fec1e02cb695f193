#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {
class Rigidbody;
class Collider;
class AudioSource;
}  // namespace engine

namespace rr {

class BikeControl;
class RiderAnimator;

// The rider on the bike: sits on `MainBody`, follows the bike's steering, speed and
// ground contact through the rider's animator, and is put back after a reset.
class BikeAnimation : public engine::Component {
 public:
  struct IKPointsClass {
    engine::Ref<engine::Transform> rightHand, leftHand, rightFoot, leftFoot;
  };

  static inline engine::Ref<BikeAnimation> _instance;

  engine::Ref<RiderAnimator> animator;
  bool ikActive = false;
  float RestTime = 5.0f;
  IKPointsClass IKPoints;
  engine::Ref<engine::Transform> myBike;
  engine::Ref<engine::Transform> player;
  engine::Ref<engine::Transform> eventPoint;
  engine::Ref<engine::AudioSource> crashSound;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Collects the rider's parts afresh, so parts added since are included.
  void DisableRagdoll(bool active);
  void Reset_Bike();
  void LC_Action();

 private:
  void seatRider();
  void straightenCrashedBike();
  void collectRagdoll();
  void applyRagdoll(bool active);

  engine::Ref<engine::Rigidbody> bikeRigidbody;
  engine::Ref<BikeControl> BikeScript;
  engine::Vector3 myPosition;
  engine::Quaternion myRotation;
  float timer = 0.0f;
  float steer = 0.0f;
  float speed = 0.0f;
  float groundedTime = 0.0f;
  bool grounded = true;
  // The rider's parts, collected once rather than every frame.
  engine::Ref<engine::Transform> ragdollOf_;
  std::vector<engine::Ref<engine::Rigidbody>> ragdollBodies_;
  std::vector<engine::Ref<engine::Collider>> ragdollShapes_;
};

}  // namespace rr
