#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "src/shared/game_names.h"

namespace engine {
class Rigidbody;
class WheelCollider;
class Collider;
class Light;
class AudioSource;
class AudioClip;
class ParticleSystem;
}  // namespace engine

namespace rr {

// updateControlMode picks the mode again every frame, so a value written elsewhere does not last.
enum class ControlMode { simple = 1, touch = 2, Tilt = 3 };

// The motorbike: a rigid body on two wheel contacts, an engine with a gearbox, nitro,
// a booster and water handling. The physics body never rolls; lean and wheelie are
// visual rotations of `MainBody`.
class BikeControl : public engine::Component {
 public:
  struct ConnectWheel {
    engine::Ref<engine::Transform> wheelFront, wheelBack, AxleFront, AxleBack;
  };
  struct WheelSetting {
    float Radius = 0.3f;
    float Weight = 1000.0f;
    float Distance = 0.2f;
  };
  struct BikeWheels {
    ConnectWheel wheels;
    WheelSetting setting;
  };
  struct BikeLights {
    std::vector<engine::Ref<engine::Light>> brakeLights;
  };
  struct BikeSounds {
    engine::Ref<engine::AudioSource> IdleEngine, LowEngine, HighEngine, lowCrash, nitro, switchGear;
  };
  struct BikeParticles {
    engine::Ref<engine::GameObject> brakeParticlePrefab;
    engine::Ref<engine::ParticleSystem> shiftParticle1, shiftParticle2;
  };
  struct HitGround {
    std::string tag = Tags::kStreet;
    // True for ground that throws up dust when ridden faster than 5; it does not tell whether a
    // wheel is touching.
    bool grounded = false;
    std::shared_ptr<const engine::AudioClip> brakeSound;
    std::shared_ptr<const engine::AudioClip> groundSound;
    engine::Color brakeColor{0, 0, 0, 0};
  };
  struct BikeSetting {
    bool showNormalGizmos = false;
    std::vector<HitGround> hitGround;
    engine::Ref<engine::Transform> bikerMan;
    std::vector<engine::Ref<engine::Transform>> cameraSwitchView;
    engine::Ref<engine::Transform> MainBody;
    engine::Ref<engine::Transform> bikeSteer;
    // In degrees. A negative value counts as 0 and rules wheelies out.
    float maxWheelie = 40.0f;
    float speedWheelie = 30.0f;
    // The value slip moves towards under hand brake and throttle together. Slip divides the rear
    // stiffness, so a higher number here means a looser rear wheel.
    float slipBrake = 3.0f;
    float springs = 35000.0f;
    float dampers = 4000.0f;
    float bikePower = 120.0f;
    float shiftPower = 150.0f;
    float brakePower = 8000.0f;
    engine::Vector3 shiftCentre{0.0f, -0.6f, 0.0f};
    float maxSteerAngle = 30.0f;
    float maxTurn = 1.5f;
    float shiftDownRPM = 1500.0f;
    float shiftUpRPM = 4000.0f;
    float idleRPM = 700.0f;
    float stiffness = 1.0f;
    bool automaticGear = true;
    // Indexed by currentGear. Entry 0 is reverse and has to be negative to push the bike
    // backwards.
    std::vector<float> gears{-10.0f, 9.0f, 6.0f, 4.5f, 3.0f, 2.5f};
    float LimitBackwardSpeed = 60.0f;
    float LimitForwardSpeed = 220.0f;
  };
  struct WheelComponent {
    engine::Ref<engine::Transform> wheel;
    engine::Ref<engine::Transform> axle;
    engine::Ref<engine::WheelCollider> collider;
    engine::Vector3 startPos;
    float rotation = 0.0f;
    float maxSteer = 0.0f;
    bool drive = false;
    float pos_y = 0.0f;
  };

  // The bike that woke last; it is cleared when that bike is destroyed.
  static inline engine::Ref<BikeControl> _instance;

  ControlMode controlMode = ControlMode::simple;
  bool activeControl = true;
  bool mb_InWater = false;
  bool mb_TakeDiversion = false;
  engine::Ref<engine::GameObject> mg_NavigateArrow;
  // The arrow's look: flat, pointing along its forward, its face turned to the camera
  // every frame so it reads as an arrow from the chase view.
  engine::Ref<engine::Transform> mg_ArrowFace;
  engine::Ref<engine::GameObject> mg_WaterEffect;
  engine::Ref<engine::GameObject> mg_LCCam;
  BikeWheels bikeWheels;
  BikeLights bikeLights;
  BikeSounds bikeSounds;
  BikeParticles bikeParticles;
  // Dust objects, 0 for the front wheel and 1 for the rear, empty until that wheel first touches
  // ground.
  std::array<engine::Ref<engine::GameObject>, 4> Particle{};
  BikeSetting bikeSetting;
  // The handlebar's rotation at rest; balance applies the steering angle on top of it.
  engine::Quaternion SteerRotation;
  bool grounded = true;
  // Lean in degrees, eased towards steer2 scaled by speed.
  float MotorRotation = 0.0f;
  bool crash = false;
  float steer = 0.0f;
  bool brake = false;
  float slip = 0.0f;
  bool Backward = false;
  float steer2 = 0.0f;
  float accel = 0.0f;
  // Whether nitro may be used. After running dry it takes about 2 seconds of refilling, at 10 a
  // second with two wheels, to come back on.
  bool shifmotor = false;
  float curTorque = 100.0f;
  // Nitro left, from 0 to 100.
  float powerShift = 100.0f;
  bool shift = false;
  float flipRotate = 0.0f;
  // Scaled from the length of the velocity, so it does not show direction. Only the hand brake
  // takes it below zero.
  float speed = 0.0f;
  std::vector<float> efficiencyTable{0.6f,  0.65f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f,  1.0f,
                                     1.0f,  0.95f, 0.8f, 0.7f,  0.6f, 0.5f,  0.45f, 0.4f,
                                     0.36f, 0.33f, 0.3f, 0.2f,  0.1f, 0.05f};
  float efficiencyTableStep = 250.0f;
  // Level time before which no further gear change is accepted.
  float shiftDelay = 0.0f;
  float Pitch = 0.0f;
  float PitchDelay = 0.0f;
  // Drops by 0.1 per physics step; the high engine sound has to wait until it reaches 0.
  float shiftTime = 0.0f;
  int currentGear = 0;
  // Tells the two meanings of gear 0 apart: neutral when on, reverse when off.
  bool NeutralGear = true;
  float motorRPM = 0.0f;
  float wantedRPM = 0.0f;
  // Shared by both wheels: the angle last stored by a wheel that was not braking.
  float w_rotate = 0.0f;
  engine::Ref<engine::Rigidbody> myRigidbody;
  bool shifting = false;
  float Wheelie = 0.0f;
  engine::Quaternion deltaRotation1, deltaRotation2;
  float accelFwd = 0.0f;
  float accelBack = 0.0f;
  float steerAmount = 0.0f;
  std::array<WheelComponent, 2> wheels{};
  engine::Color GroundColor{0.55f, 0.45f, 0.3f, 1.0f};
  bool _isBoosterEnable = false;
  float Tiltval = 0.0f;
  float curTorqueCol = 0.0f;
  // Meaningful only while the booster is on.
  float _prevForwardSpeed = 0.0f;

  // The booster's running effect; unset, the main camera's child at index 1 plays it.
  engine::Ref<engine::ParticleSystem> boosterEffect;
  // Outline of the body box and the centre of mass, shown while `showNormalGizmos` is
  // set (key O toggles it).
  engine::Ref<engine::GameObject> outline;

  WheelComponent SetWheelComponent(engine::Transform* wheel, engine::Transform* axle, bool drive,
                                   float maxSteer, float pos_y);
  void ShiftUp();
  void ShiftDown();
  void SetWheelsonWater();
  void Enable_Booster();
  void Disable_Booster();
  // Level complete, for the bike: the finish camera, and no more input. The ride session
  // calls it at the last ring and schedules Call_LCAd, the win's report, 2 s later.
  void Show_LCCam();
  void Call_LCAd();

  void Awake() override;
  void FixedUpdate() override;
  void Update() override;
  void LateUpdate() override;
  void OnCollisionEnter(const engine::Collision& c) override;
  void OnDestroy() override;

  // The gear ratios and efficiency table in force: the scene's, or the defaults when the
  // scene's are too short to drive with.
  const std::vector<float>& gearsInUse() const;
  const std::vector<float>& efficiencyInUse() const;
  float gearRatio() const;

 private:
  void readInput();
  void updateBrakeLights();
  void automaticGearbox();
  void wheelPass(int index, float& rpmSum, int& rpmCount);
  void torquePass(int index, float factor, float ratio);
  void nitroFlows();
  void nitroRests();
  void groundEffects(int index);
  void engineSound();
  void balance();
  void turnArrow();
  void faceArrow();
  void updateControlMode();
  void updateOutline();
  engine::Transform* wheelFrame() const;
  engine::ParticleSystem* boosterParticles() const;

  // The dust object's parts, found once per object rather than every step.
  struct DustParts {
    engine::Ref<engine::GameObject> of;
    engine::Ref<engine::ParticleSystem> particles;
    engine::Ref<engine::AudioSource> sound;
  };
  std::array<DustParts, 2> dustParts_{};
  // The wheel's own collider, used once crashed, found once per wheel.
  struct WheelShape {
    engine::Ref<engine::Transform> of;
    engine::Ref<engine::Collider> plain;
  };
  std::array<WheelShape, 2> wheelShapes_{};
};

}  // namespace rr
