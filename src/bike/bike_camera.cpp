/*
 * Places the camera for the ridden bike and fills the speed, gear, rev and nitro displays. Update
 * first makes sure the bike's components belong to the current target, then handles keys,
 * refreshes the displays, eases the field of view and works out the landing jolt. Last it picks
 * one of three placements: looking at the rider after a crash, one of the bike's own viewpoints,
 * or the chase view. The chase pitch and distance depend on the field of view, so that is settled
 * first.
 */
#include "src/bike/bike_camera.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/physics/rigidbody.h"
// The wheel contact header needs the shape type complete for its inline override.
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "engine/physics/wheel_collider.h"
#include "src/bike/bike_control.h"
#include "src/bike/bike_fx.h"
#include "src/bike/police_lights.h"
#include "src/bike/ride_bindings.h"

using namespace engine;

namespace rr {

namespace {
// The y of eulerAngles() alone: the chase view needs only headings, every frame.
float headingOf(const Transform* t) {
  Quaternion q = Quaternion::Normalize(t->rotation());
  float m12 = 2.0f * (q.y * q.z - q.w * q.x);
  // Looking almost straight up or down, both arguments of the usual formula approach zero and the
  // heading would be noise, so the other matrix terms are used there.
  float yaw =
      std::fabs(Mathf::Clamp(-m12, -1.0f, 1.0f)) < 0.99999f
          ? std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y))
          : std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
  float deg = Mathf::Repeat(yaw * Mathf::Rad2Deg, 360.0f);
  // A tiny negative angle plus 360 can round to exactly 360, which is brought back to 0.
  return deg >= 360.0f ? 0.0f : deg;
}

// A landing jolts the view for this long, harder the faster the bike came down.
constexpr float kShakeSeconds = 0.45f;
// Shorter hops, such as a wheel pair skipping over a bump, cause no jolt.
constexpr float kMinAirTime = 0.25f;
constexpr float kRestingFov = 60.0f;
}  // namespace

// Speed 0 gives 60 degrees, 40 gives about 74.6, and the curve levels off towards 90. Negative
// speeds are clamped to 60.
float BikeCamera::FieldOfViewFor(float speed) {
  // Most of the widening comes early: the usual 25 to 40 km/h already read as speed.
  return Mathf::Clamp(60.0f + 30.0f * (1.0f - std::exp(-speed / 60.0f)), 60.0f, 90.0f);
}

// Counts air time while neither wheel touches and remembers the fastest fall; the first frame back
// on the ground turns these into a jolt. A crash clears both without one.
void BikeCamera::followLandings(float dt) {
  bool air = bikeScript && !bikeScript->crash;
  if (air)
    for (const auto& w : bikeScript->wheels)
      if (w.collider && w.collider->isGrounded()) air = false;
  if (air) {
    airTime_ += dt;
    if (myRigidbody) fallSpeed_ = Mathf::Max(fallSpeed_, -myRigidbody->velocity().y);
  } else {
    if (airTime_ >= kMinAirTime && bikeScript && !bikeScript->crash) {
      // Falling at 4 m/s gives 0.19, and from 8 m/s up it stays at 0.30.
      shakeSize_ = 0.08f + 0.22f * Mathf::Clamp01(fallSpeed_ / 8.0f);
      shakeAge_ = 0.0f;
    }
    airTime_ = 0.0f;
    fallSpeed_ = 0.0f;
  }
  shake_ = Vector3::zero();
  if (shakeSize_ <= 0.0f) return;
  shakeAge_ += dt;
  // The square of this scales the jolt, so half way through a quarter of it is left.
  float left = 1.0f - shakeAge_ / kShakeSeconds;
  if (left <= 0.0f) {
    shakeSize_ = 0.0f;
    return;
  }
  // Mostly up and down, as the suspension takes the blow; the same every run.
  float a = shakeSize_ * left * left;
  shake_ = transform()->up() * (a * std::sin(shakeAge_ * 55.0f)) +
           transform()->right() * (0.4f * a * std::sin(shakeAge_ * 37.0f + 1.0f));
}

void BikeCamera::Awake() {
  _instance = this;
}

void BikeCamera::OnDestroy() {
  if (_instance.get() == this) _instance.reset();
}

void BikeCamera::Start() {
  takeTarget();
}

// Everything taken from the bike is taken again whenever the camera follows another one.
void BikeCamera::takeTarget() {
  // Update compares this with target to notice a change of bike.
  takenFrom_ = target;
  if (!target) {
    bikeScript.reset();
    myRigidbody.reset();
    return;
  }
  bikeScript = target->gameObject()->GetComponent<BikeControl>();
  myRigidbody = target->gameObject()->GetComponent<Rigidbody>();
  if (bikeScript) {
    cameraSwitchView = bikeScript->bikeSetting.cameraSwitchView;
    BikerMan = bikeScript->bikeSetting.bikerMan;
  }
}

void BikeCamera::BikeAccelForward(float amount) {
  if (bikeScript) bikeScript->accelFwd = amount;
}
void BikeCamera::BikeAccelBack(float amount) {
  if (bikeScript) bikeScript->accelBack = amount;
}
void BikeCamera::BikeSteer(float amount) {
  if (bikeScript) bikeScript->steerAmount = amount;
}
void BikeCamera::BikeHandBrake(bool HBrakeing) {
  if (bikeScript) bikeScript->brake = HBrakeing;
}
void BikeCamera::BikeShift(bool Shifting) {
  if (bikeScript) bikeScript->shift = Shifting;
}

void BikeCamera::RestBike() {
  // MoveTowards in Update lands on exactly 0, so the comparison holds; until then, two seconds
  // after a push, further requests are ignored.
  if (restTime != 0.0f || !myRigidbody) return;
  Rigidbody* rb = myRigidbody;
  rb->AddForce(Vector3::up() * 500000.0f);
  rb->AddForce(Vector3(1.0f, 0.0f, 0.0f) * 500000.0f);
  rb->MoveRotation(Quaternion::Euler(0.0f, rb->rotation().eulerAngles().y, 0.0f));
  restTime = 2.0f;
}

void BikeCamera::CameraSwitch() {
  ++Switch;
  // 0 is the chase view and 1 to n are the bike's viewpoints: with two of them the order is 0, 1,
  // 2, 0.
  if (Switch > static_cast<int>(cameraSwitchView.size())) Switch = 0;
}

void BikeCamera::PoliceLightSwitch() {
  if (!target) return;
  PoliceLights* pl = target->gameObject()->GetComponent<PoliceLights>();
  if (!pl) return;
  PLValue = PLValue + 1 < 2 ? PLValue + 1 : 0;
  pl->activeLight = PLValue == 1;
}

void BikeCamera::ShowBikeUI() {
  if (!bikeScript) return;
  const BikeControl& b = *bikeScript;
  gearst = b.currentGear;
  // Converting a NaN or an out-of-range float to an integer is undefined, so the value is bounded
  // first.
  float s = std::isfinite(b.speed) ? Mathf::Clamp(b.speed, -1e9f, 1e9f) : 0.0f;
  // The text is rebuilt only when the whole number changes; 37.9 shows as 37.
  if (long long whole = static_cast<long long>(s); whole != shownWhole_) {
    shownWhole_ = whole;
    shownSpeed_ = std::to_string(whole);
  }
  fx::setText(BikeUI.speedText, shownSpeed_);

  const Color green{0, 1, 0, 1}, red{1, 0, 0, 1};
  // One-letter gears are assigned by character: GCC 12 warns falsely (-Wrestrict) on
  // assigning these literals once inlined here.
  if (!b.bikeSetting.automaticGear) {
    if (b.NeutralGear) {
      shownGear_.assign(1, 'N'), shownGearColor_ = Color::white();
    } else if (gearst == 0) {
      shownGear_.assign(1, 'R'), shownGearColor_ = red;
    } else {
      shownGear_ = std::to_string(gearst), shownGearColor_ = green;
    }
  } else if (gearst >= 1 && b.speed > 1.0f) {
    shownGear_ = std::to_string(gearst), shownGearColor_ = green;
  } else if (b.speed <= 1.0f) {
    shownGear_.assign(1, 'N'), shownGearColor_ = Color::white();
  } else {
    shownGear_.assign(1, 'R'), shownGearColor_ = red;
  }
  fx::setText(BikeUI.GearText, shownGear_, shownGearColor_);

  float rpm = std::isfinite(b.motorRPM) ? b.motorRPM : 0.0f;
  // 2000 rpm gives -75; the dial's end at 90 is reached at 5300 rpm.
  thisAngle = Mathf::Clamp(rpm / 20.0f - 175.0f, -180.0f, 90.0f);
  if (Transform* needle = fx::transformOf(BikeUI.tachometerNeedle))
    needle->setLocalRotation(Quaternion::Euler(0.0f, 0.0f, -thisAngle));
  shownNitro_ = b.powerShift / 100.0f;
  fx::setFill(BikeUI.barShiftGUI, shownNitro_);
}

void BikeCamera::Update() {
  if (!target) return;
  if (target.get() != takenFrom_.get()) takeTarget();
  const float dt = Time::deltaTime;
  // Looked up again only when missing: added later or destroyed since.
  if (!bikeScript) bikeScript = target->gameObject()->GetComponent<BikeControl>();
  if (!myRigidbody) myRigidbody = target->gameObject()->GetComponent<Rigidbody>();

  if (RideBindings::Pressed(RideAction::Reset)) RestBike();
  if (Input::GetKeyDown(KeyCode::R) && !RideBindings::Bound(KeyCode::R)) {
    // The time scale is global and would otherwise carry over into the reloaded scene.
    Time::timeScale = 1.0f;
    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex);
  }
  if (Input::GetKeyDown(KeyCode::E) && !RideBindings::Bound(KeyCode::E)) PoliceLightSwitch();

  restTime = Mathf::MoveTowards(restTime, 0.0f, dt);
  if (RideBindings::Pressed(RideAction::Camera)) CameraSwitch();
  // The view list can shrink or hold an empty entry, so the index is checked before the placement
  // below uses it.
  if (Switch > static_cast<int>(cameraSwitchView.size()) ||
      (Switch >= 1 && !cameraSwitchView[Switch - 1]))
    Switch = 0;
  ShowBikeUI();

  float bikeSpeed = bikeScript && std::isfinite(bikeScript->speed) ? bikeScript->speed : 0.0f;
  fx::fieldOfView(gameObject(), fov_);
  fov_ = Mathf::Lerp(fov_, FieldOfViewFor(bikeSpeed), 2.0f * dt);
  fx::setFieldOfView(gameObject(), fov_);
  followLandings(dt);

  Transform* me = transform();
  if (bikeScript && bikeScript->crash) {
    if (BikerMan) {
      Vector3 d = BikerMan->position() - me->position();
      if (d.sqrMagnitude() > 1e-8f) me->LookAt(BikerMan->position());
    }
  } else if (Switch >= 1) {
    Transform* view = cameraSwitchView[Switch - 1];
    me->setPosition(view->position());
    me->setRotation(Quaternion::Slerp(me->rotation(), view->rotation(), 5.0f * dt));
  } else {
    float s = smooth > 1e-4f ? smooth : 1e-4f;
    float heading = Mathf::SmoothDampAngle(headingOf(me), headingOf(target), yVelocity, s, dt);
    // Next frame's smoothing starts from this rotation, so one NaN would stay for good; snapping
    // to the bike's heading ends it.
    if (!std::isfinite(heading)) heading = headingOf(target), yVelocity = 0.0f;
    const float halfView = Mathf::Clamp(fov_, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad;
    const float tanHalf = std::tan(halfView);
    // With the horizon at 0.375 the pitch is atan(0.25 * tan(30)), about 8.2 degrees, at a 60
    // degree view, and about 14 at 90.
    Angle = std::atan((1.0f - 2.0f * Mathf::Clamp01(horizonFromTop)) * tanHalf) * Mathf::Rad2Deg;
    // At 60 degrees this is the full 7.7, at 90 about 4.4, which keeps the bike the same size on
    // screen.
    float back = distance * std::tan(kRestingFov * 0.5f * Mathf::Deg2Rad) / tanHalf;
    me->setRotation(Quaternion::Euler(Angle, heading, 0.0f));
    me->setPosition(target->position() + Vector3(0.0f, height, 0.0f) +
                    (Quaternion::Euler(0.0f, heading, 0.0f) * Vector3::back()) * back + shake_);
  }
}

}  // namespace rr
