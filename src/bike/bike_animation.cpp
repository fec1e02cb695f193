/*
 * Keeps the rider seated on the bike and feeds the rider's animator. Awake looks up the components
 * and stores the rider's local pose as the seat, so that pose must be right by then. While timer
 * is 0, Update freezes the ragdoll, restores the seat and rights a crashed bike, then passes on
 * speed, steering and ground contact. Reset_Bike and LC_Action write straight into BikeControl's
 * speed and gear.
 */
#include "src/bike/bike_animation.h"

#include <cstring>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "src/bike/bike_control.h"
#include "src/bike/rider_animator.h"

using namespace engine;

namespace rr {

void BikeAnimation::Awake() {
  _instance = this;
  if (myBike) {
    BikeScript = myBike->gameObject()->GetComponent<BikeControl>();
    bikeRigidbody = myBike->gameObject()->GetComponent<Rigidbody>();
  }
  if (player) {
    animator = player->gameObject()->GetComponent<RiderAnimator>();
    myPosition = player->localPosition();
    myRotation = player->localRotation();
  }
  // The hands reach for the IK points (the grips of the bars).
  if (animator && ikActive) {
    if (IKPoints.rightHand) animator->arms[0].grip = IKPoints.rightHand;
    if (IKPoints.leftHand) animator->arms[1].grip = IKPoints.leftHand;
  }
  DisableRagdoll(true);
}

void BikeAnimation::OnDestroy() {
  // Another rider may have registered itself since, and its entry has to stay.
  if (_instance.get() == this) _instance.reset();
}

void BikeAnimation::DisableRagdoll(bool active) {
  collectRagdoll();
  applyRagdoll(active);
}

void BikeAnimation::collectRagdoll() {
  ragdollOf_ = player;
  ragdollBodies_.clear();
  ragdollShapes_.clear();
  if (!player) return;
  for (Rigidbody* rb : player->gameObject()->GetComponentsInChildren<Rigidbody>(true))
    ragdollBodies_.emplace_back(rb);
  for (Collider* c : player->gameObject()->GetComponentsInChildren<Collider>(true))
    ragdollShapes_.emplace_back(c);
}

// With true the bodies answer to physics and their colliders are on; with false they are kinematic
// with colliders off, as a seated rider needs.
void BikeAnimation::applyRagdoll(bool active) {
  if (!player) return;
  for (Rigidbody* rb : ragdollBodies_)
    if (rb) rb->setIsKinematic(!active);
  for (Collider* c : ragdollShapes_)
    if (c) c->setEnabled(active);
}

void BikeAnimation::seatRider() {
  if (!player || !BikeScript || !BikeScript->bikeSetting.MainBody) return;
  if (player->parent() != BikeScript->bikeSetting.MainBody.get())
    player->SetParent(BikeScript->bikeSetting.MainBody, false);
  // Setting the pose marks the rider's whole tree as moved, so only a changed pose is set;
  // the comparison is bitwise, as the transform stores the rotation normalised.
  const Vector3 lp = player->localPosition();
  if (std::memcmp(&lp, &myPosition, sizeof lp) != 0) player->setLocalPosition(myPosition);
  const Quaternion lr = player->localRotation(), seat = myRotation.normalized();
  if (std::memcmp(&lr, &seat, sizeof lr) != 0) player->setLocalRotation(myRotation);
}

void BikeAnimation::straightenCrashedBike() {
  if (!BikeScript || !BikeScript->crash) return;
  if (bikeRigidbody) {
    bikeRigidbody->AddForce(Vector3::up() * 10000.0f);
    // Keeps the heading and drops pitch and roll.
    bikeRigidbody->MoveRotation(
        Quaternion::Euler(0.0f, bikeRigidbody->rotation().eulerAngles().y, 0.0f));
  }
  BikeScript->crash = false;
}

void BikeAnimation::Update() {
  const float dt = Time::deltaTime;
  if (timer != 0.0f) timer = Mathf::MoveTowards(timer, 0.0f, dt);
  if (timer == 0.0f) {
    if (animator) animator->setEnabled(true);
    // A rider swapped in since Awake has other bodies, so the lists are rebuilt before they are
    // applied.
    if (ragdollOf_ != player) collectRagdoll();
    applyRagdoll(false);
    seatRider();
    straightenCrashedBike();
  }
  if (!animator || !animator->enabled() || !BikeScript) return;
  const BikeControl& b = *BikeScript;
  // The grounded read here is the value left by the previous frame.
  if (b.speed > 50.0f && grounded) {
    steer = b.steer;
  } else {
    steer = Mathf::MoveTowards(steer, 0.0f, 10.0f * dt);
  }
  if (b.grounded) {
    grounded = true;
    groundedTime = 2.0f;
  } else {
    // Contact may lapse briefly: 2.0 drained at 10 per second gives 0.2 seconds before the
    // animator sees the bike as airborne.
    groundedTime = Mathf::MoveTowards(groundedTime, 0.0f, 10.0f * dt);
    if (groundedTime == 0.0f) grounded = false;
  }
  // Reversing is shown as a negative speed; in water in gear 0 the last value is held instead.
  if (b.Backward && b.currentGear < 1) {
    if (!(b.currentGear == 0 && b.mb_InWater)) speed = -b.speed;
  } else {
    speed = b.speed;
  }
  animator->SetFloat("speed", speed);
  animator->SetFloat("right", steer);
  animator->SetBool("grounded", grounded);
}

void BikeAnimation::Reset_Bike() {
  // A kinematic body ignores forces, so this comes before the push in straightenCrashedBike.
  if (bikeRigidbody) bikeRigidbody->setIsKinematic(false);
  if (animator) animator->setEnabled(true);
  DisableRagdoll(false);
  if (BikeScript) {
    BikeScript->currentGear = 0;
    BikeScript->speed = 0.0f;
  }
  if (player && BikeScript && BikeScript->bikeSetting.MainBody)
    player->SetParent(BikeScript->bikeSetting.MainBody, true);
  straightenCrashedBike();
}

void BikeAnimation::LC_Action() {
  if (BikeScript) {
    BikeScript->speed = 0.0f;
    BikeScript->currentGear = 0;
  }
  if (BikeControl* ridden = BikeControl::_instance) {
    // The tilt and touch modes take accelBack as the throttle while accelFwd is 0.
    ridden->brake = true;
    ridden->accelBack = -1.0f;
  }
}

}  // namespace rr
