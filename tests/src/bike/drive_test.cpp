#include <algorithm>

#include "engine/math/mathf.h"
#include "engine/render/light.h"
#include "src/content/bike_catalog.h"
#include "tests/src/bike/bike_fixture.h"

using namespace engine;

namespace rr::testing {
namespace {

TEST_F(BikeTest, NewBikeStartsInReverseRatioWithCentredWheelContacts) {
  load();
  // Index 0 is the reverse ratio, so the six ratios give five forward gears. Neutral shares index
  // 0 and is told apart by NeutralGear.
  EXPECT_EQ(bike->currentGear, 0);
  EXPECT_FALSE(bike->NeutralGear);
  EXPECT_EQ(bike->bikeSetting.gears.size(), 6u);
  for (auto& w : bike->wheels) {
    ASSERT_TRUE(w.collider);
    EXPECT_FLOAT_EQ(w.collider->transform()->localPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(w.collider->radius(), 0.3f);
    EXPECT_FLOAT_EQ(w.collider->forwardFriction().asymptoteValue, 0.5f);
    EXPECT_FLOAT_EQ(w.collider->sidewaysFriction().extremumSlip, 0.2f);
  }
  // Wheel 0 is the front one, which steers and does not drive; wheel 1 is the rear one, which
  // drives and does not steer.
  EXPECT_FALSE(bike->wheels[0].drive);
  EXPECT_TRUE(bike->wheels[1].drive);
  EXPECT_FLOAT_EQ(bike->wheels[0].maxSteer, 30.0f);
  EXPECT_FLOAT_EQ(bike->wheels[1].maxSteer, 0.0f);
  // the trigger handler slot is the third child
  EXPECT_EQ(bike->transform()->GetChild(2)->gameObject()->name, "CollisionHandler");
}

TEST_F(BikeTest, ManualGearboxStartsInNeutral) {
  TrackSceneOptions::get().automaticGear = false;
  load();
  EXPECT_TRUE(bike->NeutralGear);
  EXPECT_EQ(bike->currentGear, 0);
}

TEST_F(BikeTest, ThrottleFromRestEngagesFirstGearAndRidesForward) {
  load();
  settle();
  float z0 = bike->transform()->position().z;
  cam->BikeAccelForward(1.0f);
  steps(1);
  EXPECT_EQ(bike->currentGear, 1);
  EXPECT_GT(rear().motorTorque(), 0.0f);
  // After a single step the first efficiency entry still applies, so the torque is 1080 times that
  // entry.
  EXPECT_FLOAT_EQ(rear().motorTorque(), 120.0f * 9.0f * bike->efficiencyTable[0]);
  steps(150);
  EXPECT_GT(bike->transform()->position().z - z0, 5.0f);
  EXPECT_GT(forwardSpeed(), 3.0f);
  EXPECT_TRUE(allFinite(*bike));
}

TEST_F(BikeTest, PullingBackAtRestReversesUntilTheBackwardLimit) {
  load();
  settle();
  float z0 = bike->transform()->position().z;
  cam->BikeAccelBack(-1.0f);
  steps(1);
  EXPECT_EQ(bike->currentGear, 0);
  EXPECT_TRUE(bike->Backward);
  EXPECT_GT(bike->accel, 0.0f);  // inverted: the reverse ratio turns it backwards
  EXPECT_LT(rear().motorTorque(), 0.0f);
  steps(100);
  EXPECT_LT(bike->transform()->position().z - z0, -1.0f);

  // above display speed 60 the torque pass cuts reverse drive
  rb().setVelocity(bike->transform()->forward() * -30.0f);
  bike->wantedRPM = 1e6f;
  steps(1);
  // The display runs at about 2.7 times the speed in m/s, so 30 m/s backwards reads about 81. The
  // reading is positive in reverse too.
  EXPECT_GT(bike->speed, 60.0f);
  EXPECT_EQ(rear().motorTorque(), 0.0f);
}

// Held at full reverse on flat ground no bike of the garage passes the backward limit: its
// driven wheel, spun up far past it, used to push the stronger bikes on to 76 and 87.
TEST_F(BikeTest, FullReverseStaysUnderTheBackwardLimitOnEveryBike) {
  const int bikes = static_cast<int>(BikeCatalog::Get().bikes.size());
  ASSERT_GT(bikes, 1);
  for (int b = 0; b < bikes; ++b) {
    SCOPED_TRACE(b);
    World::Reset();
    RegisterTrackScene();
    TrackSceneOptions& o = TrackSceneOptions::get();
    o.plainBike = false;
    o.bike = b;
    o.startYaw = 180.0f;  // backwards runs down the long straight
    load();
    settle();
    cam->BikeAccelBack(-1.0f);
    float fastest = 0.0f;
    for (int i = 0; i < 500; ++i) {
      steps(1);
      fastest = std::max(fastest, rb().velocity().magnitude() * 2.7f);
    }
    EXPECT_GT(fastest, 30.0f);  // it did reverse
    EXPECT_LE(fastest, bike->bikeSetting.LimitBackwardSpeed + 1.0f);
  }
}

// A ride starts with no tyre slip, by which the rear stiffness divides: the first second's
// reverse drive used to rear the strongest bike 50 degrees up.
TEST_F(BikeTest, ReversingFromTheFirstStepKeepsTheNoseDown) {
  TrackSceneOptions& o = TrackSceneOptions::get();
  o.plainBike = false;
  o.bike = static_cast<int>(BikeCatalog::Get().bikes.size()) - 1;
  load();
  cam->BikeAccelBack(-1.0f);
  const float yaw = bike->transform()->eulerAngles().y;
  float steepest = 0.0f, turned = 0.0f;
  for (int i = 0; i < 50; ++i) {
    steps(1);
    Vector3 f = bike->transform()->forward();
    steepest = std::max(steepest, std::asin(std::clamp(f.y, -1.0f, 1.0f)) * Mathf::Rad2Deg);
    turned =
        std::max(turned, std::fabs(Mathf::DeltaAngle(yaw, bike->transform()->eulerAngles().y)));
  }
  EXPECT_GT(forwardSpeed(), -30.0f);
  EXPECT_LT(forwardSpeed(), -2.0f);  // it did reverse
  EXPECT_LT(steepest, 15.0f);
  EXPECT_LT(turned, 2.0f);
}

TEST_F(BikeTest, AboveTheForwardLimitTheDriveWheelBrakes) {
  for (bool booster : {false, true}) {
    SCOPED_TRACE(booster);
    // SetUp runs once for the whole test, so the second ride needs its own reset to get a fresh
    // bike without the first ride's speed and gear.
    World::Reset();
    RegisterTrackScene();
    load();
    settle(0.5f);
    cam->BikeAccelForward(1.0f);
    steps(5);
    ASSERT_GE(bike->currentGear, 1);
    if (booster) bike->Enable_Booster();
    // 82 m/s reads 221 on the display, 385 with the booster's factor
    rb().setVelocity(bike->transform()->forward() * 82.0f);
    bike->wantedRPM = 1e6f;
    steps(1);
    // Without the booster 221 is just past the limit of 220, so drive is cut and the wheel brakes.
    // With it 385 stays under 440, so the drive goes on.
    if (!booster) {
      EXPECT_GT(bike->speed, 220.0f);
      EXPECT_EQ(rear().motorTorque(), 0.0f);
      EXPECT_EQ(rear().brakeTorque(), 2000.0f);
    } else {
      EXPECT_LT(bike->speed, 440.0f);  // the booster doubles the limit
      EXPECT_NE(rear().motorTorque(), 0.0f);
    }
  }
}

TEST_F(BikeTest, HandBrakeLightsUpAndDropsFirstGearToReverseWhenPullingBack) {
  load();
  settle();
  cam->BikeAccelForward(1.0f);
  steps(1);
  ASSERT_EQ(bike->currentGear, 1);
  cam->BikeAccelForward(0.0f);
  // Sixty steps are 1.2 s. Letting go of the throttle does not leave first gear by itself, which
  // the next check confirms.
  steps(60);  // past the gear-change guard, rolling out
  ASSERT_EQ(bike->currentGear, 1);
  cam->BikeAccelBack(-1.0f);
  cam->BikeHandBrake(true);
  steps(1);
  // The hand brake pulls the displayed speed below 1, and that lets first gear drop to reverse
  // while the back pedal is held.
  EXPECT_LT(bike->speed, 1.0f);
  EXPECT_EQ(bike->currentGear, 0);
  ASSERT_FALSE(bike->bikeLights.brakeLights.empty());
  EXPECT_GT(bike->bikeLights.brakeLights[0]->intensity, 0.0f);
  // full lock: the speed seen in the step is far below maxSteerAngle
  cam->BikeSteer(1.0f);
  steps(20);
  // The angle is the steer value times the front wheel's 30 degrees. Touch steering can go above
  // 1, so a steer of 1.2 turns the wheel 36 degrees.
  EXPECT_NEAR(front().steerAngle(), bike->steer * 30.0f, 1e-3f);
  EXPECT_GT(bike->steer, 1.0f);
}

TEST_F(BikeTest, EngineSpeedNeverPassesTheRevLimiter) {
  load();
  settle(0.5f);
  cam->BikeAccelForward(1.0f);
  float most = 0.0f;
  // Twelve seconds at full throttle, sampled after every step so that a brief overshoot during a
  // gear change is seen too.
  for (int i = 0; i < 600; ++i) {
    steps(1);
    most = std::max(most, bike->motorRPM);
  }
  EXPECT_LE(most, 5500.0f);
  EXPECT_GE(bike->currentGear, 2);
  // a computed 5600 is cut to 5200
  bike->motorRPM = 5900.0f;
  rb().setVelocity(bike->transform()->forward() * 40.0f);
  steps(1);
  EXPECT_LE(bike->motorRPM, 5500.0f);
}

TEST_F(BikeTest, ManualGearboxWalksReverseNeutralFirstWithItsGuards) {
  TrackSceneOptions::get().automaticGear = false;
  load();
  // Reverse and neutral both have gear index 0, so the two values have to be checked together.
  auto at = [&](int gear, bool neutral) {
    EXPECT_EQ(bike->currentGear, gear);
    EXPECT_EQ(bike->NeutralGear, neutral);
  };
  steps(10);
  bike->ShiftDown();  // neutral -> reverse
  at(0, false);
  bike->ShiftDown();  // refused in reverse
  at(0, false);
  steps(6);  // past the 0.1 s guard
  // Refused although the guard has run out: reverse is the bottom of the gearbox.
  bike->ShiftDown();
  at(0, false);
  bike->ShiftUp();  // reverse -> neutral
  at(0, true);
  // The wait depends on the shift before. After an upshift it is a second: 25 steps are 0.5 s and
  // refused, 26 more make 1.02 s and pass. After a downshift 0.1 s is enough, so six steps do.
  steps(25);
  bike->ShiftUp();  // refused within a second
  at(0, true);
  steps(26);
  bike->ShiftUp();  // neutral -> first
  at(1, false);
  steps(51);
  bike->ShiftDown();  // first -> neutral
  at(0, true);
  bike->ShiftUp();  // refused within 0.1 s
  at(0, true);
  steps(6);
  bike->ShiftUp();
  at(1, false);
  // Five upshifts from first gear: four reach index 5, the last of the six ratios, and the fifth
  // has nowhere to go.
  for (int g = 2; g <= 6; ++g) {
    steps(51);
    bike->ShiftUp();
  }
  at(5, false);  // refused at the last gear
}

TEST_F(BikeTest, NitroDrainsAndRefillsPerWheelAndReArmsAboveTwenty) {
  load();
  settle(0.5f);
  cam->BikeAccelForward(1.0f);
  steps(250);
  // Nitro is tested from a forward gear at speed, with the reserve armed and full, so the amounts
  // below start from exactly 100.
  ASSERT_GE(bike->currentGear, 2);
  ASSERT_GT(bike->speed, 30.0f);
  ASSERT_TRUE(bike->shifmotor);
  ASSERT_FLOAT_EQ(bike->powerShift, 100.0f);
  cam->BikeShift(true);
  steps(50);
  // One second costs 20, which is 0.4 a step or 0.2 for each of the two wheels. Refilling runs at
  // half that rate, so the next second brings back 10.
  EXPECT_NEAR(bike->powerShift, 80.0f, 0.05f);
  EXPECT_TRUE(bike->shifting);
  EXPECT_FLOAT_EQ(bike->curTorque, bike->bikeSetting.shiftPower);
  cam->BikeShift(false);
  steps(50);
  EXPECT_NEAR(bike->powerShift, 90.0f, 0.05f);
  EXPECT_FALSE(bike->shifting);

  // an empty reserve disarms nitro until it has refilled past 20
  bike->powerShift = 0.0f;
  cam->BikeShift(true);
  steps(1);
  EXPECT_FALSE(bike->shifmotor);
  cam->BikeShift(false);
  steps(95);  // 19 after 1.9 s
  EXPECT_FALSE(bike->shifmotor);
  // Ten more steps add 2, taking the reserve to about 21 and over the threshold.
  steps(10);
  EXPECT_TRUE(bike->shifmotor);
}

TEST_F(BikeTest, BoosterDoublesTheLimitOnceForTwoSeconds) {
  load();
  bike->Enable_Booster();
  EXPECT_FLOAT_EQ(bike->bikeSetting.LimitForwardSpeed, 440.0f);
  steps(50);
  bike->Enable_Booster();  // restarts the two seconds, no second doubling
  EXPECT_FLOAT_EQ(bike->bikeSetting.LimitForwardSpeed, 440.0f);
  // These 90 steps end 2.8 s after the first call but 1.8 s after the second, so the booster is
  // still on only because the time was restarted. The next 15 steps pass two seconds.
  steps(90);
  EXPECT_TRUE(bike->_isBoosterEnable);
  steps(15);
  EXPECT_FALSE(bike->_isBoosterEnable);
  EXPECT_FLOAT_EQ(bike->bikeSetting.LimitForwardSpeed, 220.0f);
  EXPECT_GE(bike->Wheelie, 0.0f);
  EXPECT_LE(bike->Wheelie, bike->bikeSetting.maxWheelie);
  EXPECT_TRUE(allFinite(*bike));
}

TEST_F(BikeTest, BothWheelsInTheAirPushTheBodyDownTwice) {
  TrackSceneOptions::get().start = {0, 30, 0};
  load();
  // Taken after load(), which has already run a step, so the difference covers exactly one step of
  // falling.
  Vector3 v0 = rb().velocity();
  steps(1);
  ASSERT_FALSE(front().isGrounded());
  ASSERT_FALSE(rear().isGrounded());
  float dv = rb().velocity().y - v0.y;
  // Each airborne wheel adds 10000 of downward force. Both together, divided by the mass, are
  // added to gravity and multiplied by the 0.02 s step.
  float expected = -(9.81f + 2.0f * 10000.0f / rb().mass()) * 0.02f;
  EXPECT_NEAR(dv, expected, 0.05f);
  EXPECT_FALSE(bike->grounded);
}

TEST_F(BikeTest, UpsideDownIsRolledToHalfTurn) {
  // High enough that the ground does not touch the bike and disturb its roll.
  TrackSceneOptions::get().start = {0, 20, 0};
  load();
  rb().MoveRotation(Quaternion::Euler(0, 0, 200));
  steps(1);
  steps(1);
  float z = bike->transform()->eulerAngles().z;
  EXPECT_NEAR(z, 180.0f, 1.0f);
  EXPECT_FLOAT_EQ(bike->flipRotate, 180.0f);
}

TEST_F(BikeTest, WheelieStaysInRangeWhateverTheSpeed) {
  load();
  settle(0.5f);
  for (float s : {0.0f, -300.0f, 1e-6f, 0.5f}) {
    // With control off the bike does not recompute its displayed speed, so zero, negative and tiny
    // values can be forced on it.
    bike->activeControl = false;  // keeps the forced display speed
    bike->speed = s;
    bike->Enable_Booster();
    for (int i = 0; i < 5; ++i) {
      bike->speed = s;
      steps(1);
      EXPECT_TRUE(std::isfinite(bike->Wheelie)) << s;
      EXPECT_GE(bike->Wheelie, 0.0f) << s;
      EXPECT_LE(bike->Wheelie, 40.0f) << s;
    }
  }
}

TEST_F(BikeTest, DegenerateSceneDataAndInputsStayFinite) {
  load();
  settle(0.5f);
  BikeControl::BikeSetting& s = bike->bikeSetting;
  // Empty lists, a zero table step and equal idle and shift-up speeds would give zero divisors or
  // indexes into nothing if used unchecked.
  s.maxSteerAngle = 0.0f;
  s.gears = {};
  s.shiftUpRPM = s.idleRPM;
  bike->efficiencyTable = {};
  bike->efficiencyTableStep = 0.0f;
  bike->slip = 0.0f;
  cam->BikeAccelForward(1.0f);
  cam->BikeSteer(1e30f);
  steps(30);
  EXPECT_TRUE(allFinite(*bike));
  // NaN follows a huge but finite input. Steering and torque carry over from step to step, so one
  // NaN let through would stay in them.
  cam->BikeSteer(std::nanf(""));
  cam->BikeAccelForward(std::nanf(""));
  steps(30);
  EXPECT_TRUE(allFinite(*bike));
  EXPECT_TRUE(rb().velocity().isFinite());
  // a step of zero length
  Time::timeScale = 0.0f;
  steps(3);
  // Called directly because frames at a time scale of zero may not reach a physics step.
  bike->FixedUpdate();
  Time::timeScale = 1.0f;
  EXPECT_TRUE(allFinite(*bike));
}

}  // namespace
}  // namespace rr::testing
