/*
 * Turns input into drive, braking and steering, and poses the bike to match. The physics step
 * reads input and shifts gears, then goes over both wheels to gather revs, set brakes and place
 * the axles; the resulting engine speed picks an efficiency factor for a second pass that sets
 * drive torque and steering. The frame step handles key presses and leans the body from the steer,
 * speed and shifting values left by the physics step. The camera, the rider and the level's end
 * act on it through public fields and methods.
 */
#include "src/bike/bike_control.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
// The wheel contact header needs the shape type complete for its inline override.
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "engine/input/input.h"
#include "engine/physics/wheel_collider.h"
#include "src/bike/bike_fx.h"
#include "src/bike/ride_bindings.h"
#include "src/shared/ad_service.h"
#include "src/shared/game_names.h"
#include "src/shared/my_game_prefs.h"
#include "src/shared/ride_hooks.h"

using namespace engine;

namespace rr {

namespace {
// Both fallbacks come from the member initialisers, so the defaults are kept in one place.
const std::vector<float> kDefaultGears = BikeControl::BikeSetting{}.gears;
const std::vector<float> kDefaultEfficiency = BikeControl{}.efficiencyTable;

// The rear stiffness divides by the slip factor, which starts a ride at 0: below 1 it
// would multiply the tyre's grip (twentyfold in the first steps), and the first second's
// drive torque would rear the bike up.
constexpr float kMinSlip = 1.0f;
constexpr float kWheelieSpeedEpsilon = 0.01f;

// Many values here are blended with their own last value, so a single NaN would never fade out; it
// is replaced where it would enter.
float finiteOr(float v, float fallback = 0.0f) {
  return std::isfinite(v) ? v : fallback;
}
}  // namespace

// Index 0 is reverse and 1 the first forward gear, so a list with fewer than two entries cannot be
// driven and the default is used.
const std::vector<float>& BikeControl::gearsInUse() const {
  return bikeSetting.gears.size() >= 2 ? bikeSetting.gears : kDefaultGears;
}

const std::vector<float>& BikeControl::efficiencyInUse() const {
  return efficiencyTable.empty() ? kDefaultEfficiency : efficiencyTable;
}

float BikeControl::gearRatio() const {
  const auto& g = gearsInUse();
  int last = static_cast<int>(g.size()) - 1;
  return g[Mathf::Clamp(currentGear, 0, last)];
}

// The contact goes on a new child of the bike rather than on the wheel model, so it does not spin
// with it. Without a wheel the component comes back with no collider, and the later passes skip
// it.
BikeControl::WheelComponent BikeControl::SetWheelComponent(Transform* wheel, Transform* axle,
                                                           bool drive, float maxSteer,
                                                           float /*pos_y*/) {
  WheelComponent w;
  if (!wheel) return w;
  GameObject* obj = GameObject::Create(wheel->gameObject()->name + " WheelCol", transform());
  obj->transform()->setPosition(wheel->position());
  obj->transform()->setEulerAngles(transform()->eulerAngles());
  w.pos_y = obj->transform()->localPosition().y;
  w.wheel = wheel;
  w.axle = axle;
  w.drive = drive;
  w.collider = obj->AddComponent<WheelCollider>();
  w.maxSteer = maxSteer;
  w.startPos = axle ? axle->localPosition() : Vector3::zero();
  return w;
}

void BikeControl::Awake() {
  _instance = this;
  RideBindings::Load();
  if (bikeSetting.automaticGear) NeutralGear = false;
  myRigidbody = gameObject()->GetComponent<Rigidbody>();
  // The bars' resting rotation; balance() multiplies the steering angle onto it, so their built-in
  // tilt is kept.
  if (bikeSetting.bikeSteer) SteerRotation = bikeSetting.bikeSteer->localRotation();

  wheels[0] = SetWheelComponent(bikeWheels.wheels.wheelFront, bikeWheels.wheels.AxleFront, false,
                                bikeSetting.maxSteerAngle, 0.0f);
  wheels[1] =
      SetWheelComponent(bikeWheels.wheels.wheelBack, bikeWheels.wheels.AxleBack, true, 0.0f, 0.0f);
  for (auto& w : wheels) {
    if (!w.collider) continue;
    Transform* t = w.collider->transform();
    Vector3 p = t->localPosition();
    // Puts both contacts in the bike's middle plane, even when the wheel models sit off centre.
    t->setLocalPosition({0.0f, p.y, p.z});
  }
  const WheelSetting& s = bikeWheels.setting;
  for (auto& w : wheels) {
    if (!w.collider) continue;
    WheelCollider* c = w.collider;
    c->setSuspensionDistance(s.Distance);
    JointSpring spring = c->suspensionSpring();
    spring.spring = bikeSetting.springs;
    spring.damper = bikeSetting.dampers;
    c->setSuspensionSpring(spring);
    c->setRadius(s.Radius);
    c->setMass(s.Weight);
    // the extremum value stays as the contact has it
    auto shaped = [&](WheelFrictionCurve f, float asymptoteValue, float extremumSlip,
                      float asymptoteSlip) {
      f.asymptoteValue = asymptoteValue;
      f.extremumSlip = extremumSlip;
      f.asymptoteSlip = asymptoteSlip;
      f.stiffness = bikeSetting.stiffness;
      return f;
    };
    c->setForwardFriction(shaped(c->forwardFriction(), 0.5f, 0.4f, 0.8f));
    c->setSidewaysFriction(shaped(c->sidewaysFriction(), 0.75f, 0.2f, 0.5f));
  }
}

void BikeControl::OnDestroy() {
  if (_instance.get() == this) _instance.reset();
}

// ---------------------------------------------------------------- physics step

void BikeControl::FixedUpdate() {
  if (!myRigidbody) return;
  const float dt = Time::deltaTime;
  Rigidbody* rb = myRigidbody;

  // While riding, roll is kept from the physics and balance() supplies the lean; a crash frees the
  // body to tumble. The centre of mass is set again here because wheelPass moves it while the bike
  // is in the air.
  if (!crash) {
    rb->setConstraints(RigidbodyConstraints::FreezeRotationZ);
    rb->setCenterOfMass(bikeSetting.shiftCentre);
  } else {
    rb->setConstraints(RigidbodyConstraints::None);
    rb->setCenterOfMass(Vector3::zero());
  }

  // Without control speed is not measured either and keeps its last value. The zero throttle makes
  // wheelPass hold the wheels with its resting brake torque.
  if (activeControl) {
    readInput();
  } else {
    accel = 0.0f;
    steer = 0.0f;
    shift = false;
    brake = false;
  }

  // With a 0.02 second step this takes off 200, so a speed of 100 counts as -100 for the rest of
  // the step; readInput measures it afresh in the next one.
  if (brake) speed -= 10000.0f * dt;

  updateBrakeLights();
  // Runs before the throttle may change sign below, so here a positive accel still means the rider
  // asks to go forward.
  if (bikeSetting.automaticGear) automaticGearbox();

  // Backward is set when nearly standing and stays set while gear 0 is in. In that state the
  // throttle is turned round, so pulling back becomes positive drive and wheelPass does not take
  // it for braking. The limit scales with the reverse ratio: an entry of -10 would allow speeds
  // below 100.
  if (speed < 1.0f) Backward = true;
  if (currentGear == 0 && Backward) {
    if (speed < gearsInUse()[0] * -10.0f) accel = -accel;
  } else {
    Backward = false;
  }

  // Closes a tenth of the gap per step: full throttle heads for 5500 and reaches about 3580 after
  // ten steps from rest. torquePass cuts the drive of a wheel turning faster than this.
  wantedRPM = accel * 5500.0f * 0.1f + wantedRPM * 0.9f;

  float rpmSum = 0.0f;
  int rpmCount = 0;
  for (int i = 0; i < 2; ++i) wheelPass(i, rpmSum, rpmCount);

  // The rear wheel alone is driven as Awake sets it up, so the sum is normally one wheel's value.
  float average = rpmCount >= 2 ? rpmSum / static_cast<float>(rpmCount) : rpmSum;
  motorRPM = motorRPM * 0.95f + std::fabs(average * gearRatio()) * 0.05f;
  motorRPM = finiteOr(motorRPM);
  // Dropping back to 5200 makes the revs bounce at the limit instead of resting on it.
  if (motorRPM > 5500.0f) motorRPM = 5200.0f;

  const auto& table = efficiencyInUse();
  float step = efficiencyTableStep > 0.0f ? efficiencyTableStep : 250.0f;
  int last = static_cast<int>(table.size()) - 1;
  // With a step of 250, 1100 rpm falls in band 4; revs beyond the table use its last entry.
  int band = Mathf::Clamp(static_cast<int>(motorRPM / step), 0, last);
  float factor = table[band];
  float ratio = gearRatio();
  // Has to follow the wheel pass, which resets the brake torque and would wipe the braking that
  // torquePass applies above the speed limit.
  for (int i = 0; i < 2; ++i) torquePass(i, factor, ratio);

  engineSound();
}

void BikeControl::readInput() {
  // The display speed is 2.7 times metres per second, or 4.7 when boosted: 10 m/s reads as 27 or
  // 47. It is a magnitude, so it carries no direction.
  speed = myRigidbody->velocity().magnitude() * (_isBoosterEnable ? 4.7f : 2.7f);
  switch (controlMode) {
    case ControlMode::Tilt:
      // The forward button wins when both are held.
      accel = accelFwd != 0.0f ? accelFwd : accelBack;
      Tiltval = finiteOr(Input::acceleration().x);
      steer = Tiltval * 1.8f;
      break;
    case ControlMode::touch:
      accel = accelFwd != 0.0f ? accelFwd : accelBack;
      // Moves by 0.07 per physics step, so going from straight to the full 1.2 takes 18 steps.
      steer = Mathf::MoveTowards(steer, finiteOr(steerAmount) * (mb_InWater ? 1.0f : 1.2f), 0.07f);
      break;
    case ControlMode::simple:
      accel = 0.0f;
      shift = false;
      brake = false;
      if (!crash) {
        steer = Mathf::MoveTowards(steer, finiteOr(Input::GetAxis("Horizontal")), 0.1f);
        accel = Input::GetAxis("Vertical");
        brake = RideBindings::Held(RideAction::HandBrake);
        shift = RideBindings::Held(RideAction::Nitro);
      } else {
        steer = 0.0f;
      }
      break;
  }
  accel = finiteOr(accel);
  steer = finiteOr(steer);
  speed = finiteOr(speed);
}

void BikeControl::updateBrakeLights() {
  float target = (accel < 0.0f || speed < 1.0f) ? 8.0f : 0.0f;
  for (auto& l : bikeLights.brakeLights)
    fx::setIntensity(l, Mathf::Lerp(fx::intensity(l), target, 0.1f));
}

// Leaving or entering gear 0 depends on the rider's direction at low speed, the other changes on
// revs. Low revs shift down from gear 2 or higher, so slowing down alone does not select reverse.
void BikeControl::automaticGearbox() {
  if (currentGear == 0 && accel > 0.0f) {
    if (speed < 5.0f) ShiftUp();
  } else if (currentGear == 1 && accel < 0.0f) {
    if (speed < 1.0f) ShiftDown();
  } else {
    if (motorRPM > bikeSetting.shiftUpRPM && accel > 0.0f && speed > 10.0f && !brake) {
      ShiftUp();
    } else if (motorRPM < bikeSetting.shiftDownRPM && currentGear >= 2) {
      ShiftDown();
    }
  }
}

void BikeControl::wheelPass(int index, float& rpmSum, int& rpmCount) {
  WheelComponent& w = wheels[index];
  WheelCollider* col = w.collider;
  if (!col) return;
  const float dt = Time::deltaTime;
  const bool rear = index == 1;
  const float colRpm = finiteOr(col->rpm());

  // In neutral, or when braking in the lowest gears, the revs follow the throttle instead of the
  // wheel.
  if (w.drive) {
    float value;
    if (NeutralGear) {
      value = bikeSetting.idleRPM * 2.0f * accel;
    } else if (brake && currentGear < 2) {
      value = accel * bikeSetting.idleRPM;
    } else {
      value = colRpm;
    }
    rpmSum += value;
    ++rpmCount;
  }

  if (w.wheel) {
    WheelShape& shape = wheelShapes_[index];
    // The lookup is kept per wheel and repeated when the wheel model changes or no collider was
    // found.
    if (shape.of.get() != w.wheel.get() || !shape.plain) {
      shape.of = w.wheel;
      shape.plain = w.wheel->gameObject()->GetComponent<Collider>();
    }
    if (Collider* plain = shape.plain) plain->setEnabled(crash);
  }
  // In a crash the rolling contact gives way to the wheel model's own collider, so the fallen bike
  // rests on its wheels as plain shapes.
  col->setEnabled(!crash);

  // Pulling back brakes both wheels, the hand brake alone just the rear one.
  if ((brake || accel < 0.0f) && (accel < 0.0f || rear)) {
    if (brake && accel > 0.0f) {
      // Throttle against the hand brake raises or lowers slip towards slipBrake; the rear grip
      // below is divided by it.
      slip = Mathf::Lerp(slip, bikeSetting.slipBrake, accel * 0.01f);
    } else {
      slip = Mathf::Lerp(slip, 1.0f, speed > 1.0f ? 0.002f : 0.02f);
    }
    // Zero wanted revs make torquePass cut the drive to a wheel that is still turning.
    wantedRPM = 0.0f;
    col->setBrakeTorque(bikeSetting.brakePower);
    // Goes back to the angle stored while last rolling freely, so a braked wheel looks locked.
    w.rotation = w_rotate;
  } else if (brake && accel >= 0.0f && !rear) {
    // the hand brake holds the rear wheel only
  } else {
    // With no throttle a brake torque of 3000 slows the bike and holds it at rest.
    col->setBrakeTorque(accel == 0.0f ? 3000.0f : 0.0f);
    slip = Mathf::Lerp(slip, 1.0f, 0.02f);
    w_rotate = w.rotation;
  }

  if (rear) {
    float s = Mathf::Max(finiteOr(slip, 1.0f), kMinSlip);
    // A slip of 2 halves the rear grip. The front wheel keeps the stiffness it got in Awake.
    float stiff = bikeSetting.stiffness / s;
    WheelFrictionCurve fwd = col->forwardFriction();
    fwd.stiffness = stiff;
    col->setForwardFriction(fwd);
    WheelFrictionCurve side = col->sidewaysFriction();
    side.stiffness = stiff;
    col->setSidewaysFriction(side);
  }

  if (_isBoosterEnable) nitroFlows();
  // Nitro needs gear 2 or higher, a speed above 30 and shifmotor, which blocks it after running
  // dry. While boosted the charge does not refill.
  if (shift && currentGear >= 2 && speed > 30.0f && shifmotor) {
    nitroFlows();
  } else if (!_isBoosterEnable) {
    nitroRests();
  }

  // 60 rpm over a 0.02 second step turns the wheel by 7.2 degrees.
  w.rotation = Mathf::Repeat(w.rotation + dt * colRpm * 360.0f / 60.0f, 360.0f);
  if (w.wheel) w.wheel->setLocalRotation(Quaternion::Euler(w.rotation, 0.0f, 0.0f));

  Vector3 lp = w.axle ? w.axle->localPosition() : Vector3::zero();
  const float distance = bikeWheels.setting.Distance;
  float height;
  WheelHit hit;
  bool hitGround = col->GetGroundHit(hit);
  // While a wheelie is shown the front wheel is treated as off the ground, whatever its contact
  // says.
  if (hitGround && (rear || Wheelie == 0.0f)) {
    groundEffects(index);
    float centre =
        w.wheel ? Vector3::Dot(w.wheel->position() - hit.point, transform()->up()) : 0.0f;
    // Moves the axle so the model's tyre meets the ground: a wheel centre 0.40 above the contact
    // with a radius of 0.35 lowers it by 0.05. The clamp keeps it within the suspension's travel.
    height = lp.y - (centre - col->radius());
    height = Mathf::Clamp(finiteOr(height, w.startPos.y), w.startPos.y - distance,
                          w.startPos.y + distance);
    myRigidbody->setAngularDrag(crash ? 0.0f : 10.0f);
    // Both passes write this and the rear wheel comes second, so after the step it tells of the
    // rear wheel.
    grounded = true;
  } else {
    grounded = false;
    if (Particle[index]) fx::setEmission(fx::particles(Particle[index]), false);
    height = w.startPos.y - distance;
    bool front = wheels[0].collider && wheels[0].collider->isGrounded();
    bool back = wheels[1].collider && wheels[1].collider->isGrounded();
    // With both wheels up the bike is pulled down harder and may turn more freely. Both passes get
    // here, so the force is added twice per step when both contacts exist.
    if (!front && !back) {
      myRigidbody->setCenterOfMass(Vector3(0.0f, 0.2f, 0.0f));
      myRigidbody->setAngularDrag(1.0f);
      myRigidbody->AddForce(Vector3(0.0f, -10000.0f, 0.0f));
    }
  }
  if (w.axle) w.axle->setLocalPosition({lp.x, height, lp.z});
}

// Called from wheelPass, so it runs for both wheels in a step. The charge then drains at 20 per
// second in all, and a full 100 lasts about five seconds; boosting with shift held drains it
// faster.
void BikeControl::nitroFlows() {
  const float dt = Time::deltaTime;
  shifting = true;
  // An empty charge locks the nitro until nitroRests has refilled it past 20, so it cannot flicker
  // on and off near zero.
  if (powerShift == 0.0f) shifmotor = false;
  powerShift = Mathf::MoveTowards(powerShift, 0.0f, 10.0f * dt);
  // The extra power lasts only as long as there is charge, even if the boost keeps this running.
  curTorque = powerShift > 0.0f ? bikeSetting.shiftPower : bikeSetting.bikePower;
  AudioSource* n = bikeSounds.nitro;
  fx::setVolume(n, Mathf::Lerp(fx::volume(n), 1.0f, 10.0f * dt));
  if (n && !fx::isPlaying(n)) fx::play(n);
  float target = powerShift > 0.0f ? 50.0f : 0.0f;
  for (ParticleSystem* p : {bikeParticles.shiftParticle1.get(), bikeParticles.shiftParticle2.get()})
    fx::setEmissionRate(p, Mathf::Lerp(fx::emissionRate(p), target, 10.0f * dt));
}

// The counterpart of nitroFlows, also run for both wheels: the charge regains 10 per second in
// all, so the lock at 20 opens after about two seconds from empty.
void BikeControl::nitroRests() {
  const float dt = Time::deltaTime;
  shifting = false;
  if (powerShift > 20.0f) shifmotor = true;
  powerShift = Mathf::MoveTowards(powerShift, 100.0f, 5.0f * dt);
  curTorque = bikeSetting.bikePower;
  AudioSource* n = bikeSounds.nitro;
  if (n) {
    fx::setVolume(n, Mathf::MoveTowards(fx::volume(n), 0.0f, 2.0f * dt));
    if (fx::volume(n) == 0.0f) fx::stop(n);
  }
  for (ParticleSystem* p : {bikeParticles.shiftParticle1.get(), bikeParticles.shiftParticle2.get()})
    fx::setEmissionRate(p, Mathf::Lerp(fx::emissionRate(p), 0.0f, 10.0f * dt));
}

void BikeControl::groundEffects(int index) {
  // Water is detected further down, so without this prefab the bike does not notice it either.
  if (!bikeParticles.brakeParticlePrefab) return;
  const float dt = Time::deltaTime;
  WheelComponent& w = wheels[index];
  WheelCollider* col = w.collider;
  // The dust object is made on the wheel's first ground contact and then reused.
  if (!Particle[index]) {
    Vector3 at = w.wheel ? w.wheel->position() : transform()->position();
    GameObject* dust =
        Instantiate(bikeParticles.brakeParticlePrefab.get(), at, Quaternion::identity());
    if (!dust) return;
    dust->name = "WheelParticle";
    dust->transform()->SetParent(transform());
    fx::addAudioSource(dust);
    Particle[index] = dust;
  }
  GameObject* dust = Particle[index];
  DustParts& parts = dustParts_[index];
  // The parts are looked up again only if the dust object was replaced or one of them is missing.
  if (parts.of.get() != dust || !parts.particles || !parts.sound) {
    parts.of = dust;
    parts.particles = fx::particles(dust);
    parts.sound = dust->GetComponent<AudioSource>();
  }
  ParticleSystem* ps = parts.particles;
  AudioSource* sound = parts.sound;

  WheelHit hit;
  col->GetGroundHit(hit);
  // A static empty string lets the tag be held by reference, with no copy made per step.
  static const std::string kNoTag;
  const std::string& groundTag = hit.collider ? hit.collider->gameObject()->tag : kNoTag;
  const float sideSlip = std::fabs(finiteOr(hit.sidewaysSlip));
  bool dusty = false;
  for (const HitGround& g : bikeSetting.hitGround) {
    // Ground whose tag is not listed leaves dusty false and the water state as it was.
    if (g.tag != groundTag) continue;
    dusty = g.grounded;
    if (groundTag == Tags::kWater) {
      SetWheelsonWater();
    } else {
      if (mg_WaterEffect) mg_WaterEffect->SetActive(false);
      mb_InWater = false;
    }
    if (mg_WaterEffect) mg_WaterEffect->SetActive(mb_InWater);
    if ((brake || sideSlip > 0.5f) && speed > 1.0f) {
      // A skid changes the clip at once, while the rolling sound waits until the current clip has
      // ended.
      fx::setClip(sound, g.brakeSound);
    } else if (fx::clip(sound) != g.groundSound.get() && !fx::isPlaying(sound)) {
      fx::setClip(sound, g.groundSound);
    }
    fx::setStartColor(ps, GroundColor);
  }

  // Rolling over dusty ground comes first, then skidding, and otherwise the dust stops and its
  // sound fades.
  if (dusty && speed > 5.0f && !brake) {
    fx::setEmission(ps, true);
    fx::setVolume(sound, 0.5f);
    if (!fx::isPlaying(sound)) fx::play(sound);
  } else if (brake || sideSlip > 0.6f) {
    if (speed > 1.0f) {
      if (accel < 0.0f || index == 1) {
        if (!fx::isPlaying(sound)) fx::play(sound);
        fx::setEmission(ps, true);
        // The skid's volume grows with speed: 0.5 at 30, full from 60 up.
        fx::setVolume(sound, Mathf::Clamp(speed / 60.0f, 0.0f, 1.0f));
      }
    } else {
      fx::setEmission(ps, false);
      fx::setVolume(sound, Mathf::Lerp(fx::volume(sound), 0.0f, 10.0f * dt));
    }
  } else {
    fx::setEmission(ps, false);
    fx::setVolume(sound, Mathf::Lerp(fx::volume(sound), 0.0f, 10.0f * dt));
  }
}

void BikeControl::torquePass(int index, float factor, float ratio) {
  WheelComponent& w = wheels[index];
  WheelCollider* col = w.collider;
  if (!col) return;
  if (w.drive) {
    // The limits hold for the driven wheel's own speed too: a wheel spun up past a limit
    // would push the bike past it long after the drive is cut.
    float wheelSpeed = std::fabs(col->rpm()) * 2.0f * Mathf::PI / 60.0f * col->radius() *
                       (_isBoosterEnable ? 4.7f : 2.7f);
    // A wheel of radius 0.3 at 600 rpm runs at about 18.8 m/s, which counts as 51 unboosted.
    float fastest = Mathf::Max(speed, wheelSpeed);
    if (std::fabs(col->rpm()) > std::fabs(wantedRPM)) {
      col->setMotorTorque(0.0f);
    } else {
      curTorqueCol = finiteOr(col->motorTorque());
      if (brake || accel == 0.0f || NeutralGear) {
        col->setMotorTorque(0.0f);
      } else if ((fastest < bikeSetting.LimitForwardSpeed && currentGear > 0) ||
                 (fastest < bikeSetting.LimitBackwardSpeed && currentGear == 0)) {
        // Nine tenths of the last torque carry over, so steady drive builds up towards ten times
        // the first term. A cut to 0 makes it build up anew.
        col->setMotorTorque(finiteOr(curTorque * ratio * factor + curTorqueCol * 0.9f));
      } else {
        col->setMotorTorque(0.0f);
        // Holds the bike back above the limit until the next wheelPass sets the brake torque
        // again.
        col->setBrakeTorque(2000.0f);
      }
    }
  }
  float msa = bikeSetting.maxSteerAngle >= 1.0f ? bikeSetting.maxSteerAngle : 1.0f;
  // Steering narrows with speed: with a maximum of 30 degrees the full angle holds up to speed 30
  // and halves at 60. The rear wheel's maxSteer is 0, so it stays straight.
  col->setSteerAngle(finiteOr(steer * (w.maxSteer / Mathf::Clamp(speed / msa, 1.0f, msa))));
}

void BikeControl::engineSound() {
  const BikeSetting& s = bikeSetting;
  float range = s.shiftUpRPM - s.idleRPM;
  // Written this way round the test also catches a NaN range, which would spoil the pitch.
  if (!(range > 0.0f)) range = 4000.0f - 700.0f;
  // Idle revs give 1.2 and the shift-up revs 2.2.
  Pitch = Mathf::Clamp((motorRPM - s.idleRPM) / range + 1.2f, 1.0f, 10.0f);
  // Counts physics steps, not seconds: the 1.0 set by ShiftUp lasts ten steps, the 2.0 set by
  // ShiftDown twenty.
  shiftTime = Mathf::MoveTowards(shiftTime, 0.0f, 0.1f);
  AudioSource* idle = bikeSounds.IdleEngine;
  AudioSource* low = bikeSounds.LowEngine;
  AudioSource* high = bikeSounds.HighEngine;
  if (Pitch == 1.0f || currentGear == 0) {
    fx::setVolume(idle, Mathf::Lerp(fx::volume(idle), 1.0f, 0.1f));
    fx::setVolume(low, Mathf::Lerp(fx::volume(low), 0.5f, 0.1f));
    fx::setVolume(high, Mathf::Lerp(fx::volume(high), 0.0f, 0.1f));
  } else {
    fx::setVolume(idle, Mathf::Lerp(fx::volume(idle), 1.8f - Pitch, 0.1f));
    // The high engine sound takes over when the revs rise or throttle is given, but not until the
    // gear change has run out.
    if ((Pitch > PitchDelay || accel > 0.0f) && shiftTime == 0.0f) {
      fx::setVolume(low, Mathf::Lerp(fx::volume(low), 0.0f, 0.2f));
      fx::setVolume(high, Mathf::Lerp(fx::volume(high), 1.0f, 0.2f));
    } else {
      fx::setVolume(low, Mathf::Lerp(fx::volume(low), 1.0f, 0.2f));
      fx::setVolume(high, Mathf::Lerp(fx::volume(high), 0.0f, 0.2f));
    }
    fx::setPitch(high, Pitch);
    fx::setPitch(low, Pitch);
    PitchDelay = Pitch;
  }
}

// ---------------------------------------------------------------- gearbox

void BikeControl::ShiftUp() {
  float t = Time::timeSinceLevelLoad;
  int last = static_cast<int>(gearsInUse().size()) - 1;
  if (t < shiftDelay || currentGear >= last) return;
  fx::play(bikeSounds.switchGear.get());
  if (bikeSetting.automaticGear || currentGear != 0) {
    ++currentGear;
  } else if (NeutralGear) {
    currentGear = 1;
    NeutralGear = false;
  } else {
    NeutralGear = true;
  }
  shiftDelay = t + 1.0f;
  shiftTime = 1.0f;
}

// The same path downwards: gear 1 goes to neutral, and neutral to reverse by clearing the flag. In
// reverse nothing happens. The next shift may follow after 0.1 seconds.
void BikeControl::ShiftDown() {
  float t = Time::timeSinceLevelLoad;
  if (t < shiftDelay || (currentGear <= 0 && !NeutralGear)) return;
  fx::play(bikeSounds.switchGear.get());
  if (bikeSetting.automaticGear) {
    --currentGear;
  } else if (currentGear == 0) {
    NeutralGear = false;
  } else if (currentGear >= 2) {
    --currentGear;
  } else if (!NeutralGear) {
    currentGear = 0;
    NeutralGear = true;
  }
  shiftTime = 2.0f;
  shiftDelay = t + 0.1f;
}

// Called after wheelPass has set the wheel's rotation, so the slow turning set here is what shows.
void BikeControl::SetWheelsonWater() {
  mb_InWater = true;
  if (mg_WaterEffect) mg_WaterEffect->SetActive(true);
  const float dt = Time::deltaTime;
  for (auto& w : wheels) {
    w.rotation = Mathf::Repeat(w.rotation + dt * 360.0f / 60.0f, 360.0f);
    if (!w.wheel) continue;
    // Afloat the wheels turn slowly about their axles, backwards when reversing.
    w.wheel->setLocalRotation(
        Quaternion::Euler(Backward ? -w.rotation : w.rotation / 15.0f, 0.0f, 0.0f));
  }
}

// ---------------------------------------------------------------- frame

void BikeControl::updateControlMode() {
  if (Application::platform == RuntimePlatform::Android) {
    controlMode = MyGamePrefs::_iControlls == 1 ? ControlMode::touch : ControlMode::Tilt;
  } else {
    controlMode = ControlMode::simple;
  }
}

void BikeControl::Update() {
  updateControlMode();
  if (activeControl && !bikeSetting.automaticGear) {
    if (RideBindings::Pressed(RideAction::ShiftUp)) ShiftUp();
    if (RideBindings::Pressed(RideAction::ShiftDown)) ShiftDown();
  }
  balance();
  turnArrow();
  if (Input::GetKeyDown(KeyCode::O) && !RideBindings::Bound(KeyCode::O))
    bikeSetting.showNormalGizmos = !bikeSetting.showNormalGizmos;
  updateOutline();
  if (RideBindings::Pressed(RideAction::Booster)) Enable_Booster();
}

void BikeControl::balance() {
  const float dt = Time::deltaTime;
  const BikeSetting& s = bikeSetting;
  steer2 = Mathf::LerpAngle(steer2, -(steer * s.maxSteerAngle), dt * 10.0f);
  // The lean grows with speed up to 100: full steering with a maxSteerAngle of 30 and a maxTurn of
  // 1.5 leans 22.5 degrees at speed 50, and not at all at rest.
  MotorRotation = Mathf::LerpAngle(
      MotorRotation, steer2 * s.maxTurn * Mathf::Clamp(speed / 100.0f, 0.0f, 1.0f), dt * 5.0f);
  steer2 = finiteOr(steer2);
  MotorRotation = finiteOr(MotorRotation);
  const float steerAngle = wheels[0].collider ? finiteOr(wheels[0].collider->steerAngle()) : 0.0f;
  if (s.bikeSteer && wheels[0].collider)
    s.bikeSteer->setLocalRotation(SteerRotation * Quaternion::Euler(0.0f, steerAngle, 0.0f));
  // The front wheel turns with the bars.
  if (wheels[0].axle) wheels[0].axle->setLocalRotation(Quaternion::Euler(0.0f, steerAngle, 0.0f));
  if (!crash) {
    Transform* me = transform();
    float z = me->eulerAngles().z;
    // Past 90 degrees of roll the nearer resting position is upside down, so the bike is levelled
    // to 180 instead of being swung right over.
    flipRotate = (z > 90.0f && z < 270.0f) ? 180.0f : 0.0f;
    float maxW = Mathf::Max(s.maxWheelie, 0.0f);
    Wheelie = Mathf::Clamp(finiteOr(Wheelie), 0.0f, maxW);
    if (shifting) {
      // The front rises more slowly at speed, at half of speedWheelie per second at 100. The
      // threshold keeps the division away from zero.
      if (speed > kWheelieSpeedEpsilon) Wheelie += s.speedWheelie * dt / (speed / 50.0f);
    } else {
      Wheelie = Mathf::MoveTowards(Wheelie, 0.0f, s.speedWheelie * 2.0f * dt * 1.3f);
    }
    Wheelie = Mathf::Clamp(finiteOr(Wheelie), 0.0f, maxW);
    // Without a parent the local angles are the world ones, taken just above.
    float localZ = me->parent() ? me->localEulerAngles().z : z;
    const float roll = MotorRotation + (flipRotate - localZ);
    deltaRotation1 = Quaternion::Euler(-Wheelie, 0.0f, roll);
    // Cancels the body's own roll: 5 degrees becomes a turn of -5. The visible lean goes to
    // MainBody and the wheel frame, so the physics body stays level.
    deltaRotation2 = Quaternion::Euler(0.0f, 0.0f, flipRotate - localZ);
    if (myRigidbody) myRigidbody->MoveRotation(myRigidbody->rotation() * deltaRotation2);
    if (s.MainBody) s.MainBody->setLocalRotation(deltaRotation1);
    // The wheels lean with the body, about the same line on the ground.
    if (Transform* frame = wheelFrame())
      frame->setLocalRotation(Quaternion::Euler(0.0f, 0.0f, roll));
  } else {
    // The crashed body tumbles by itself, and a leftover lean would be added to that.
    if (s.MainBody) s.MainBody->setLocalRotation(Quaternion::identity());
    if (Transform* frame = wheelFrame()) frame->setLocalRotation(Quaternion::identity());
    Wheelie = 0.0f;
  }
}

// The object carrying both axles, when it is one of the bike's own parts (never the bike
// itself, whose body must not roll).
Transform* BikeControl::wheelFrame() const {
  Transform* a = wheels[0].axle ? wheels[0].axle->parent() : nullptr;
  Transform* b = wheels[1].axle ? wheels[1].axle->parent() : nullptr;
  if (!a || a != b || a == transform()) return nullptr;
  return a;
}

void BikeControl::updateOutline() {
  // The outline is made when first shown, then merely switched on and off.
  if (bikeSetting.showNormalGizmos && !outline) {
    outline = fx::makeOutline(transform(), {0.0f, 1.0f / 1.6f, 0.0f}, {0.5f, 1.0f, 2.5f},
                              bikeSetting.shiftCentre, 0.2f, Color(1.0f, 0.0f, 0.0f, 0.5f));
  }
  if (outline && outline->activeSelf() != bikeSetting.showNormalGizmos)
    outline->SetActive(bikeSetting.showNormalGizmos);
}

void BikeControl::turnArrow() {
  Vector3 cp;
  if (!mg_NavigateArrow || !RideHooks::NextCheckpointPosition ||
      !RideHooks::NextCheckpointPosition(cp))
    return;
  Transform* a = mg_NavigateArrow->transform();
  Vector3 from = a->position();
  // Taking the arrow's own height keeps it level, whatever the height of the checkpoint.
  Vector3 to{cp.x, from.y, cp.z};
  if ((to - from).sqrMagnitude() < 1e-6f) return;  // right above it: no heading to take
  a->LookAt(to);
}

void BikeControl::LateUpdate() {
  faceArrow();
}

// After the camera has moved: the face points where the arrow heads, as seen on screen.
void BikeControl::faceArrow() {
  Camera* cam = Camera::main();
  if (!mg_ArrowFace || !mg_NavigateArrow || !cam || !mg_NavigateArrow->activeInHierarchy()) return;
  Transform* face = mg_ArrowFace;
  Vector3 toCamera = cam->transform()->position() - face->position();
  if (toCamera.sqrMagnitude() < 1e-6f) return;
  toCamera = toCamera.normalized();
  Vector3 heads = mg_NavigateArrow->transform()->forward();
  // Removes the part of the heading along the line of sight, leaving the direction as it appears
  // on screen.
  Vector3 along = heads - toCamera * Vector3::Dot(heads, toCamera);
  // Along the line of sight: up the screen for a ring ahead, down for one behind.
  if (along.sqrMagnitude() < 1e-4f) {
    Vector3 up = cam->transform()->up() * (Vector3::Dot(heads, toCamera) > 0.0f ? -1.0f : 1.0f);
    along = up - toCamera * Vector3::Dot(up, toCamera);
    if (along.sqrMagnitude() < 1e-6f) return;
  }
  // The face's forward axis follows the heading and its up axis points at the camera.
  face->setRotation(Quaternion::LookRotation(along.normalized(), toCamera));
}

// ---------------------------------------------------------------- booster, level end

ParticleSystem* BikeControl::boosterParticles() const {
  return boosterEffect ? boosterEffect.get() : fx::cameraEffect(1);
}

void BikeControl::Enable_Booster() {
  fx::play(boosterParticles());
  // The normal limit is saved on the first press only; a second press during the boost would save
  // the doubled one. With a limit of 100 it goes to 200 and later back to 100.
  if (!_isBoosterEnable) {
    _prevForwardSpeed = bikeSetting.LimitForwardSpeed;
    bikeSetting.LimitForwardSpeed *= 2.0f;
  }
  _isBoosterEnable = true;
  // Drops the pending end, so a repeated press gives a full two seconds from now.
  CancelInvoke(&BikeControl::Disable_Booster);
  Invoke(&BikeControl::Disable_Booster, 2.0f);
}

void BikeControl::Disable_Booster() {
  // Without a boost running no saved limit applies, so the current one is left alone.
  if (_isBoosterEnable) bikeSetting.LimitForwardSpeed = _prevForwardSpeed;
  _isBoosterEnable = false;
  fx::stop(boosterParticles());
}

void BikeControl::Show_LCCam() {
  if (mg_LCCam) mg_LCCam->SetActive(true);
  // No ring is due any more: the arrow would point at the last one, large in the view.
  if (mg_NavigateArrow) mg_NavigateArrow->SetActive(false);
  // readInput is skipped once activeControl is false, so these zeros last, and the resting brake
  // torque brings the bike to a halt.
  speed = 0.0f;
  currentGear = 0;
  activeControl = false;
}

void BikeControl::Call_LCAd() {
  if (AdService* ads = AdService::Get())
    ads->RunActions(Actiontype::Lvl_Win, MyGamePrefs::SelectedLevel(), 0);
}

void BikeControl::OnCollisionEnter(const Collision& /*c*/) {
  fx::play(bikeSounds.lowCrash.get());
  // The pad shakes only while the rider is in control, not after the level has ended.
  if (activeControl) engine::Gamepad::Rumble(0.5f, 0.3f, 0.25f);
}

}  // namespace rr
