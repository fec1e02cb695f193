/*
 * Drives wheel colliders through a real physics world and checks what the springs, tyres and
 * torques do to a two-wheel rig. A typical test lays down ground, builds the rig with makeRig,
 * lets it settle, then attaches a Driver whose closure feeds torque, brake, steer or force into
 * the rig before each physics step. Those closures hold references to the test's locals, so a test
 * changes an input between two runs of simulated time just by assigning a variable. Expected
 * figures are worked out from mass, spring rate, radius and wheelbase, with tolerances for tyre
 * slip and settling.
 */
#include <cmath>

#include "engine/physics/wheel_collider.h"
#include "physics_fixture.h"

using namespace engine;

namespace {

constexpr float kRadius = 0.3f;
constexpr float kTravel = 0.2f;
constexpr float kHalfBase = 0.7f;

// A chassis on two wheel contacts, one behind the other, roll frozen: the bike's shape,
// with the bike's wheel settings.
struct Rig {
  GameObject* chassis;
  Rigidbody* rb;
  WheelCollider* front;
  WheelCollider* rear;

  float speed() const { return rb->velocity().magnitude(); }
  // The wheel speed that rolling without slip would give: forward speed over circumference, per
  // minute. At 3 m/s this is 3 / 1.885 * 60, about 95.5 rpm. Only the velocity along the chassis
  // counts, so sideways sliding and falling add nothing, and rolling backwards gives a negative
  // result.
  float groundRpm() const {
    return Vector3::Dot(rb->velocity(), chassis->transform()->forward()) /
           (2 * Mathf::PI * kRadius) * 60.0f;
  }
};

// Builds the rig at a position and heading. The returned Rig holds plain pointers and frees
// nothing.
Rig makeRig(Vector3 at, float mass = 200.0f, float yaw = 0.0f) {
  Rig r;
  r.chassis = GameObject::Create("chassis");
  r.chassis->transform()->SetPositionAndRotation(at, Quaternion::Euler(0, yaw, 0));
  r.rb = r.chassis->AddComponent<Rigidbody>();
  r.rb->setMass(mass);
  // Two wheels in one line give no support sideways, so without this the rig would topple over.
  r.rb->setConstraints(RigidbodyConstraints::FreezeRotationZ);
  // Midway between the wheels, so both carry the same load, and low: 0.1 m above the ground at
  // rest, which keeps pitching under drive and brake small.
  r.rb->setCenterOfMass({0, -0.3f, 0});
  auto* body = r.chassis->AddComponent<BoxCollider>();
  body->setCenter({0, 0.35f, 0});
  // The underside of this box is 0.2 m above the chassis origin, so the body stays clear of the
  // ground and the wheels alone carry the rig.
  body->setSize({0.4f, 0.3f, 1.6f});
  auto wheel = [&](const char* name, float z) {
    GameObject* g = GameObject::Create(name, r.chassis->transform());
    g->transform()->setLocalPosition({0, 0, z});
    auto* w = g->AddComponent<WheelCollider>();
    w->setSuspensionDistance(kTravel);
    // Read, change, write back: only the rate and damper are replaced, so targetPosition keeps its
    // default of 0.5, which the rest heights in these tests depend on.
    JointSpring s = w->suspensionSpring();
    s.spring = 35000;
    s.damper = 4000;
    w->setSuspensionSpring(s);
    w->setRadius(kRadius);
    // Makes the spin inertia 1000 * 0.3² / 2 = 45 kg·m². Seen from the rim, each wheel resists a
    // change of speed like another 500 kg, far more than the 200 kg chassis.
    w->setMass(1000);
    return w;
  };
  r.front = wheel("front", kHalfBase);
  r.rear = wheel("rear", -kHalfBase);
  return r;
}

GameObject* ground() {
  // The box is 1 m thick and centred at -0.5, which puts its top at y = 0, so heights in the tests
  // are heights above the ground.
  return PhysicsTest::box("ground", {0, -0.5f, 0}, {400, 1, 400});
}

// Sets wheel inputs before every physics step.
class Driver : public Component {
 public:
  std::function<void()> fn;
  void FixedUpdate() override {
    if (fn) fn();
  }
};

// Wheel spin is checked along with the body, because a wheel can run off to infinity or NaN while
// the chassis still looks sound.
bool finiteRig(const Rig& r) {
  return r.chassis->transform()->position().isFinite() && r.rb->velocity().isFinite() &&
         r.rb->angularVelocity().isFinite() && std::isfinite(r.front->rpm()) &&
         std::isfinite(r.rear->rpm());
}

}  // namespace

TEST_F(PhysicsTest, NewWheelContactStartsFromTheUsualDefaults) {
  auto* w = GameObject::Create("w")->AddComponent<WheelCollider>();
  // Values a float holds exactly, such as 0.5 and 20, are compared exactly; decimals such as 0.3
  // and 0.4 allow the few last-place units of EXPECT_FLOAT_EQ.
  EXPECT_EQ(w->radius(), 0.5f);
  EXPECT_EQ(w->mass(), 20.0f);
  EXPECT_FLOAT_EQ(w->suspensionDistance(), 0.3f);
  EXPECT_EQ(w->suspensionSpring().spring, 35000.0f);
  EXPECT_EQ(w->suspensionSpring().damper, 4500.0f);
  EXPECT_EQ(w->suspensionSpring().targetPosition, 0.5f);
  WheelFrictionCurve f = w->forwardFriction(), s = w->sidewaysFriction();
  EXPECT_FLOAT_EQ(f.extremumSlip, 0.4f);
  EXPECT_EQ(f.extremumValue, 1.0f);
  EXPECT_FLOAT_EQ(f.asymptoteSlip, 0.8f);
  EXPECT_EQ(f.asymptoteValue, 0.5f);
  EXPECT_EQ(f.stiffness, 1.0f);
  EXPECT_FLOAT_EQ(s.extremumSlip, 0.2f);
  EXPECT_EQ(s.extremumValue, 1.0f);
  EXPECT_EQ(s.asymptoteSlip, 0.5f);
  EXPECT_EQ(s.asymptoteValue, 0.75f);
  EXPECT_EQ(s.stiffness, 1.0f);
  EXPECT_EQ(w->motorTorque(), 0.0f);
  EXPECT_EQ(w->brakeTorque(), 0.0f);
  EXPECT_EQ(w->steerAngle(), 0.0f);
  EXPECT_FALSE(w->isGrounded());
}

TEST_F(PhysicsTest, FrictionCurveHasItsExtremumAndAsymptote) {
  // The third curve has a stiffness of 1/3, which shows that stiffness scales the value and leaves
  // the slip axis alone: its peak of 1/3 still lies at slip 0.4.
  for (WheelFrictionCurve c : {WheelFrictionCurve{}, WheelFrictionCurve{0.2f, 1, 0.5f, 0.75f, 1},
                               WheelFrictionCurve{0.4f, 1, 0.8f, 0.5f, 1.0f / 3.0f}}) {
    EXPECT_EQ(c.Evaluate(0), 0.0f);
    EXPECT_NEAR(c.Evaluate(c.extremumSlip), c.extremumValue * c.stiffness, 1e-6f);
    // Slip is signed but the curve is even: it returns a magnitude, and the caller has to supply
    // the direction.
    EXPECT_NEAR(c.Evaluate(-c.extremumSlip), c.extremumValue * c.stiffness, 1e-6f);
    EXPECT_NEAR(c.Evaluate(c.asymptoteSlip), c.asymptoteValue * c.stiffness, 1e-6f);
    // Beyond the asymptote the curve is flat, so a locked or wildly spinning wheel keeps this much
    // grip.
    EXPECT_NEAR(c.Evaluate(c.asymptoteSlip * 5), c.asymptoteValue * c.stiffness, 1e-6f);
    float last = 0;
    for (float s = 0.01f; s <= c.extremumSlip; s += 0.01f) {
      EXPECT_GT(c.Evaluate(s), last) << "rises to the extremum";
      last = c.Evaluate(s);
    }
    // For the second curve this is slip 0.35, where the value must lie strictly between 0.75 and
    // 1, so a curve that jumps from one level to the other fails.
    float mid = c.Evaluate((c.extremumSlip + c.asymptoteSlip) / 2);
    EXPECT_LT(mid, c.extremumValue * c.stiffness);
    EXPECT_GT(mid, c.asymptoteValue * c.stiffness);
  }
}

TEST_F(PhysicsTest, RigSettlesOnItsSuspensionAtTheCompressionItsWeightImplies) {
  for (float mass : {60.0f, 200.0f, 1000.0f}) {
    // The previous pass's Driver refers to that pass's r, which no longer exists, so the old rig
    // must be gone before another step runs.
    World::Reset();
    ground();
    Rig r = makeRig({0, 0.8f, 0}, mass);
    seconds(3);
    ASSERT_TRUE(r.front->isGrounded() && r.rear->isGrounded()) << mass;
    // Each wheel carries half (the centre of mass is midway): at rest on the target point.
    EXPECT_NEAR(r.front->sprungMass(), mass / 2, mass * 1e-3f);
    // The same for every mass, since the spring carries the sprung mass at its target point. If
    // the spring alone held the weight, 60 kg would press it in by 294 / 35000 = 8 mm and 1000 kg
    // by 4905 / 35000 = 140 mm.
    EXPECT_NEAR(r.front->compression(), 0.5f * kTravel, 2e-3f) << mass;
    EXPECT_NEAR(r.rear->compression(), 0.5f * kTravel, 2e-3f) << mass;
    EXPECT_LT(r.speed(), 1e-3f) << mass;
    EXPECT_NEAR(r.chassis->transform()->position().y, kRadius + 0.5f * kTravel, 3e-3f) << mass;
    WheelHit hit;
    ASSERT_TRUE(r.rear->GetGroundHit(hit));
    EXPECT_NEAR(hit.force, mass / 2 * 9.81f, mass * 0.05f) << mass;
    EXPECT_EQ(hit.collider->gameObject()->name, "ground");

    // Extra weight sinks it by what the springs give: 2000 N over two 35000 N/m springs.
    r.chassis->AddComponent<Driver>()->fn = [&] { r.rb->AddForce({0, -2000, 0}); };
    seconds(2);
    // Extra load does work against the spring rate: 1000 N per wheel adds 0.0286 m to the resting
    // 0.1 m, so about 0.129 m of the 0.2 m travel, again whatever the mass.
    EXPECT_NEAR(r.rear->compression(), 0.5f * kTravel + 1000.0f / 35000, 2e-3f) << mass;
    EXPECT_LT(r.speed(), 1e-3f) << mass;
  }
}

TEST_F(PhysicsTest, SprungMassFollowsTheCentreOfMass) {
  ground();
  Rig r = makeRig({0, 0.8f, 0});
  r.rb->setCenterOfMass({0, -0.3f, 0.35f});  // halfway to the front wheel
  seconds(3);
  // Lever rule over the 1.4 m wheelbase: the centre of mass is 1.05 m from the rear wheel, so the
  // front carries 200 * 1.05 / 1.4 = 150 kg and the rear the remaining 50 kg.
  EXPECT_NEAR(r.front->sprungMass(), 150.0f, 0.5f);
  EXPECT_NEAR(r.rear->sprungMass(), 50.0f, 0.5f);
  // Three times the load at the front, yet equal compression, so the rig stays level.
  EXPECT_NEAR(r.front->compression(), 0.1f, 3e-3f);
  EXPECT_NEAR(r.rear->compression(), 0.1f, 3e-3f);
}

TEST_F(PhysicsTest, MotorTorqueAcceleratesAndRpmMatchesGroundSpeed) {
  ground();
  Rig r = makeRig({0, 0.45f, 0});
  seconds(1);
  // The bike's 1000 kg wheels are heavy flywheels: grip, not torque, sets the pace.
  float torque = 400;
  r.chassis->AddComponent<Driver>()->fn = [&] { r.rear->setMotorTorque(torque); };
  seconds(3);
  EXPECT_GT(r.speed(), 2.0f);
  EXPECT_NEAR(r.chassis->transform()->position().x, 0.0f, 0.05f) << "runs straight";
  WheelHit hit;
  ASSERT_TRUE(r.rear->GetGroundHit(hit));
  EXPECT_LT(hit.forwardSlip, 0.0f) << "driving slip is negative";
  // The driven wheel has to turn faster than the ground passes; this is the same slip as the
  // negative forwardSlip above, seen from the spin side.
  EXPECT_GT(r.rear->rpm(), r.groundRpm());
  EXPECT_GT(Vector3::Dot(hit.forwardDir, Vector3::forward()), 0.999f);

  torque = 0;  // coast: the wheels' spin settles on the ground's speed
  seconds(2);
  // A higher bound than under power, although the torque is gone: the rear wheel was turning too
  // fast and gives its surplus spin back to the chassis as push.
  EXPECT_GT(r.speed(), 2.5f);
  EXPECT_NEAR(r.front->rpm(), r.groundRpm(), 0.01f * r.groundRpm());
  EXPECT_NEAR(r.rear->rpm(), r.groundRpm(), 0.01f * r.groundRpm());
  Vector3 pos;
  Quaternion rot;
  r.rear->GetWorldPose(pos, rot);
  EXPECT_NEAR(pos.y, kRadius, 5e-3f) << "the wheel's centre sits a radius above the ground";
  EXPECT_NEAR(pos.z, r.rear->transform()->position().z, 5e-3f);
}

TEST_F(PhysicsTest, BrakeTorqueStopsTheRigAndHoldsIt) {
  ground();
  Rig r = makeRig({0, 0.45f, 0});
  float motor = 3000, brake = 0;
  // The closure reads motor and brake by reference, so the assignments further down take effect
  // from the next step without a new Driver.
  r.chassis->AddComponent<Driver>()->fn = [&] {
    r.rear->setMotorTorque(motor);
    r.front->setBrakeTorque(brake);
    r.rear->setBrakeTorque(brake);
  };
  seconds(4);
  ASSERT_GT(r.speed(), 2.5f);
  motor = 0;
  brake = 3000;
  seconds(4);
  EXPECT_LT(r.speed(), 0.02f);
  EXPECT_NEAR(r.rear->rpm(), 0.0f, 0.5f);
  Vector3 stopped = r.chassis->transform()->position();
  seconds(1);
  // A brake that only slowed the wheel could pass the speed check and still let the rig creep; a
  // second of standing within 5 mm rules that out.
  EXPECT_LT(Vector3::Distance(stopped, r.chassis->transform()->position()), 0.005f);
}

TEST_F(PhysicsTest, FrontSteerTurnsTheRig) {
  for (float steer : {15.0f, -15.0f}) {
    World::Reset();
    ground();
    Rig r = makeRig({0, 0.45f, 0});
    float angle = 0;
    r.chassis->AddComponent<Driver>()->fn = [&] {
      // Power is cut at 4 m/s, so the turn is measured near a known speed.
      r.rear->setMotorTorque(r.speed() < 4.0f ? 2000.0f : 0.0f);
      // A push helps the heavy wheels up to speed. It ends once a steer angle is set, so that
      // during the turn the tyres alone move the rig.
      if (r.speed() < 4.0f && angle == 0) r.rb->AddForce(r.chassis->transform()->forward() * 2000);
      r.front->setSteerAngle(angle);
    };
    seconds(3);
    angle = steer;
    float yaw0 = r.chassis->transform()->eulerAngles().y;
    seconds(1);
    // DeltaAngle takes the short way round, so a left turn from 0° to 320° reads as -40 and not as
    // 320. Multiplying by the sign of steer then makes a correct turn positive for both
    // directions.
    float turned = Mathf::DeltaAngle(yaw0, r.chassis->transform()->eulerAngles().y);
    // Kinematic rate at this speed is v / (wheelbase / tan δ): about 45°/s; tyres slip some.
    EXPECT_GT(turned * Mathf::Sign(steer), 20.0f) << steer;
    EXPECT_LT(turned * Mathf::Sign(steer), 60.0f) << steer;
    EXPECT_GT(r.chassis->transform()->up().y, 0.99f) << "roll stays frozen in the turn";
    EXPECT_EQ(r.front->steerAngle(), steer);
  }
}

TEST_F(PhysicsTest, RigLeavesTheGroundOverARampAndLandsWithoutNaN) {
  ground();
  // Tilted by 15°, the near edge of the top face lies about 0.09 m below the ground, so the wheels
  // roll on without hitting a kerb, and the far edge is about 2 m up near z = 24.
  GameObject* ramp = box("ramp", {0, 0.7f, 20}, {4, 0.5f, 8});
  ramp->transform()->setRotation(Quaternion::Euler(-15, 0, 0));
  Rig r = makeRig({0, 0.45f, 0});
  bool flew = false, landed = false;
  float minUp = 1;
  r.chassis->AddComponent<Driver>()->fn = [&] {
    // Towed up to speed (the heavy wheels accelerate slowly), then over the ramp on its own.
    r.rear->setMotorTorque(2000.0f);
    if (r.chassis->transform()->position().z < 12) r.rb->AddForce({0, 0, 3000});
    bool air = !r.front->isGrounded() && !r.rear->isGrounded();
    // The position test keeps contact lost at the start or on the way up from counting as the
    // jump. Landing counts only once flew is set.
    if (air && r.chassis->transform()->position().z > 22) flew = true;
    if (flew && r.front->isGrounded() && r.rear->isGrounded()) landed = true;
    minUp = std::min(minUp, r.chassis->transform()->up().y);
    // A failed ASSERT here leaves only the closure, not the test, so the final state is checked
    // again at the end.
    ASSERT_TRUE(finiteRig(r));
  };
  seconds(6);
  EXPECT_TRUE(flew);
  EXPECT_TRUE(landed);
  EXPECT_GT(r.chassis->transform()->position().z, 30.0f);
  // An up.y of 0.5 is a tilt of 60°, so the rig may pitch in flight but must not tip over.
  EXPECT_GT(minUp, 0.5f);
  EXPECT_TRUE(finiteRig(r));
}

// Wheels keep what they may stand on between steps; whatever appears, moves or goes away
// under them counts from the next step on.
TEST_F(PhysicsTest, WheelsStandOnWhatIsUnderThemNow) {
  // Its top is at y = 2, so the rig comes to rest with its origin near 2.4.
  GameObject* first = box("first", {0, 1.5f, 0}, {4, 1, 4});
  Rig r = makeRig({0, 2.5f, 0});
  seconds(2);
  ASSERT_TRUE(r.front->isGrounded() && r.rear->isGrounded());
  auto standsOn = [&](const char* name) {
    WheelHit f, b;
    // The order matters: a hit's collider is read only after GetGroundHit has succeeded for both
    // wheels.
    return r.front->GetGroundHit(f) && r.rear->GetGroundHit(b) &&
           f.collider->gameObject()->name == name && b.collider->gameObject()->name == name;
  };
  EXPECT_TRUE(standsOn("first"));

  first->transform()->setPosition({40, 1.5f, 0});
  steps(1);
  EXPECT_FALSE(r.front->isGrounded() || r.rear->isGrounded()) << "moved away";

  GameObject* second = box("second", {0, 1.5f, 0}, {4, 1, 4});
  steps(1);
  EXPECT_TRUE(standsOn("second")) << "created under the wheels";

  Destroy(second);
  // A removal is given two steps to show, where a move or a new box gets one.
  steps(2);
  EXPECT_FALSE(r.front->isGrounded() || r.rear->isGrounded()) << "destroyed";

  GameObject* lift = box("lift", {0, 1.5f, 0}, {4, 1, 4});
  // Kinematic, so gravity does not pull the box away from under the rig.
  lift->AddComponent<Rigidbody>()->setIsKinematic(true);
  steps(1);
  EXPECT_TRUE(standsOn("lift")) << "a moving body";
  // The top of this box is now at 1.9, below the 2.0 of lift, so the wheels can reach it only
  // after lift has gone.
  first->transform()->setPosition({0, 1.4f, 0});
  Destroy(lift);
  steps(2);
  EXPECT_TRUE(standsOn("first")) << "moved back under the wheels";
}

TEST_F(PhysicsTest, WheelRefusesBadSettingsOnceAndSurvivesHugeTorques) {
  ground();
  Rig r = makeRig({0, 0.45f, 0});
  WheelCollider* w = r.rear;
  // Each setter must turn the bad value down and keep the old one. Repeating the calls 50 times
  // makes 100 refused radii, which the count below needs to show that the warning is not repeated.
  for (int i = 0; i < 50; ++i) {
    w->setRadius(0);
    w->setRadius(-1);
    w->setMass(std::nanf(""));
    w->setMass(0);
    w->setMotorTorque(std::nanf(""));
    w->setBrakeTorque(-5);
    w->setSteerAngle(INFINITY);
    w->setSuspensionSpring({std::nanf(""), 4000, 0.5f});
    // A spring is refused as a whole: here the rate and damper are fine and only the target of 2
    // lies outside the travel.
    w->setSuspensionSpring({35000, 4000, 2});
    w->setForwardFriction({0, 1, 0.8f, 0.5f, 1});
    w->setSidewaysFriction({0.2f, 1, 0.5f, 0.75f, std::nanf("")});
  }
  EXPECT_EQ(w->radius(), kRadius);
  EXPECT_EQ(w->mass(), 1000.0f);
  EXPECT_EQ(w->motorTorque(), 0.0f);
  EXPECT_EQ(w->brakeTorque(), 0.0f);
  EXPECT_EQ(w->steerAngle(), 0.0f);
  EXPECT_EQ(w->suspensionSpring().spring, 35000.0f);
  EXPECT_EQ(w->suspensionSpring().targetPosition, 0.5f);
  EXPECT_FLOAT_EQ(w->forwardFriction().extremumSlip, 0.4f);
  EXPECT_EQ(w->sidewaysFriction().stiffness, 1.0f);
  int radiusLines = 0;
  for (const auto& l : warnings) radiusLines += l.find("radius") != std::string::npos;
  EXPECT_EQ(radiusLines, 1) << "said once, not every step";
  EXPECT_TRUE(warned("'rear'"));

  // Huge but finite, so the setter accepts it, unlike NaN and infinity above; the simulation
  // itself has to cope.
  float motor = 1e30f, brake = 0;
  r.chassis->AddComponent<Driver>()->fn = [&] {
    r.rear->setMotorTorque(motor);
    r.rear->setBrakeTorque(brake);
    r.front->setBrakeTorque(brake);
  };
  seconds(2);
  EXPECT_TRUE(finiteRig(r));
  EXPECT_LT(r.speed(), 60.0f) << "grip, not torque, limits the push";
  motor = 0;
  brake = 1e30f;
  seconds(3);
  EXPECT_TRUE(finiteRig(r));
  // Such a brake must stop the spin at zero. Applied as a plain torque over a step, it would fling
  // the wheel round the other way.
  EXPECT_NEAR(r.rear->rpm(), 0.0f, 1e-3f);
  EXPECT_LT(r.speed(), 0.05f);
  // A zero step changes nothing and breaks nothing.
  PhysicsWorld::get().OnFixedStep(0.0f);
  EXPECT_TRUE(finiteRig(r));
}

TEST_F(PhysicsTest, WheelInTheAirSpinsFromTorqueAndBrakeStopsIt) {
  // Without gravity the rig hovers at y = 50, so no contact or fall disturbs the spin.
  Physics::gravity = Vector3::zero();
  Rig r = makeRig({0, 50, 0});
  float motor = 450, brake = 0;
  r.chassis->AddComponent<Driver>()->fn = [&] {
    r.rear->setMotorTorque(motor);
    r.rear->setBrakeTorque(brake);
  };
  seconds(1);
  EXPECT_FALSE(r.rear->isGrounded());
  WheelHit hit;
  EXPECT_FALSE(r.rear->GetGroundHit(hit));
  // Spin inertia m r² / 2 = 45: 450 N·m for a second, less the small spin damping.
  float expected = 450.0f / 45.0f * (60.0f / (2 * Mathf::PI));
  // 450 / 45 is 10 rad/s², so 10 rad/s after one second, or about 95.5 rpm. The 1% margin covers
  // the damping.
  EXPECT_NEAR(r.rear->rpm(), expected, 0.01f * expected);
  motor = 0;
  brake = 100000;
  steps(1);
  // Exactly zero after a single step: the brake could take off 100000 / 45, about 2222 rad/s each
  // second, while only about 10 rad/s are left, so the result has to be clamped and not overshoot.
  EXPECT_EQ(r.rear->rpm(), 0.0f);
  Vector3 pos;
  Quaternion rot;
  r.rear->GetWorldPose(pos, rot);
  // With nothing to press it up, the wheel hangs 0.2 m below its mount, at 49.8.
  EXPECT_NEAR(pos.y, 50 - kTravel, 1e-3f) << "hangs at full travel";
}
