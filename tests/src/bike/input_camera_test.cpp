/*
 * Feeds the bike through the camera's control methods, the on-screen buttons or its own fields,
 * then checks what riding, displays, dust, sound, camera and arrow make of it. Scene options and
 * the level preference are set before load(), and steps() or settle() then run the frames in which
 * input takes effect. The displays are refreshed by calling ShowBikeUI() directly, so values
 * written into the bike are shown before a step can change them.
 */
#include <functional>

#include "engine/audio/audio_source.h"
#include "engine/math/mathf.h"
#include "engine/render/particle_system.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "src/bike/police_lights.h"
#include "src/game/check_point_handler.h"
#include "tests/src/bike/bike_fixture.h"

using namespace engine;

namespace rr::testing {
namespace {

// No platform is set before the first check, so the fixture starts as a phone. The stored scheme
// is still 0 when the platform becomes Desktop, yet the mode turns to simple: on the desktop the
// stored scheme has no say.
TEST_F(BikeTest, ControlModeFollowsTheStoredSchemeOnPhonesOnly) {
  load();
  steps(1);
  EXPECT_EQ(bike->controlMode, ControlMode::touch);
  MyGamePrefs::_iControlls = 0;
  steps(1);
  EXPECT_EQ(bike->controlMode, ControlMode::Tilt);
  Application::platform = RuntimePlatform::Desktop;
  steps(1);
  EXPECT_EQ(bike->controlMode, ControlMode::simple);
}

// The back pedal's -1 is kept while forward outranks it. Releasing forward, by passing 0, lets
// that value through on the next step without a second press.
TEST_F(BikeTest, TouchWithBothButtonsHeldRidesForward) {
  load();
  cam->BikeAccelForward(1.0f);
  cam->BikeAccelBack(-1.0f);
  steps(1);
  EXPECT_FLOAT_EQ(bike->accel, 1.0f);
  cam->BikeAccelForward(0.0f);
  steps(1);
  EXPECT_FLOAT_EQ(bike->accel, -1.0f);
}

// One step moves the steering by 0.07. At that rate the gain of 1.2 is reached in 18 steps (1.2 /
// 0.07 is about 17.1), so 31 steps leave room to spare. In water the limit is 1.0, and steering
// already beyond it is brought back down.
TEST_F(BikeTest, TouchSteeringRampsToItsGainAndToOneInWater) {
  load();
  settle(0.3f);
  cam->BikeSteer(1.0f);
  steps(1);
  EXPECT_NEAR(bike->steer, 0.07f, 1e-5f);
  steps(30);
  EXPECT_NEAR(bike->steer, 1.2f, 1e-5f);
  bike->mb_InWater = true;  // the start ground has no surface entry, so it stays
  bike->bikeSetting.hitGround.clear();
  steps(10);
  EXPECT_NEAR(bike->steer, 1.0f, 1e-5f);
}

// Presses go through the event system at each button's screen centre, so the button's place and
// wiring are tested as well as the value. Each button must read 0 again after release, which
// matters because left and right write the same steerAmount.
TEST_F(BikeTest, OnScreenPedalsHoldTheirValueWhilePressed) {
  load();
  struct Case {
    const char* name;
    std::function<float()> read;
    float pressed;
  };
  const Case cases[] = {
      {"Btn_Forward", [&] { return bike->accelFwd; }, 1.0f},
      {"Btn_Back", [&] { return bike->accelBack; }, -1.0f},
      {"Btn_Left", [&] { return bike->steerAmount; }, -1.0f},
      {"Btn_Right", [&] { return bike->steerAmount; }, 1.0f},
      {"Btn_HandBrake", [&] { return bike->brake ? 1.0f : 0.0f; }, 1.0f},
      {"Btn_Nitro", [&] { return bike->shift ? 1.0f : 0.0f; }, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* b = GameObject::Find(c.name);
    ASSERT_TRUE(b);
    Vector2 at = b->GetComponent<RectTransform>()->screenCenter();
    EventSystem::PointerDown(at, 0);
    EXPECT_FLOAT_EQ(c.read(), c.pressed);
    EventSystem::PointerUp(at, 0);
    EXPECT_FLOAT_EQ(c.read(), 0.0f);
  }
  Vector2 reset = GameObject::Find("Btn_Reset")->GetComponent<RectTransform>()->screenCenter();
  EventSystem::PointerDown(reset, 0);
  EventSystem::PointerUp(reset, 0);
  // No step runs between the release and this check, so the lock-out still has its full two
  // seconds.
  EXPECT_FLOAT_EQ(cam->restLockout(), 2.0f);
}

// Steps last 0.02 s, so the second call comes about 0.6 s into the lock-out. It must neither push
// again nor restart the countdown. The 132 steps of the test add up to 2.64 s, past the two
// seconds, and the exact 0 at the end shows that the countdown stops there instead of going
// negative.
TEST_F(BikeTest, ResetPushesOnceInTwoSeconds) {
  load();
  settle();
  cam->RestBike();
  EXPECT_FLOAT_EQ(cam->restLockout(), 2.0f);
  steps(1);
  float vy = rb().velocity().y;
  EXPECT_GT(vy, 1.0f);
  steps(30);
  Vector3 before = rb().velocity();
  float lock = cam->restLockout();
  cam->RestBike();  // inside the lock-out: nothing
  EXPECT_FLOAT_EQ(cam->restLockout(), lock);
  steps(1);
  EXPECT_LT(rb().velocity().y, before.y + 2.5f);  // a push would add 5 m/s
  steps(100);
  EXPECT_EQ(cam->restLockout(), 0.0f);
}

// Starts on the same water strip that switches water mode on in the next test. With the dust
// option off, 200 steps of riding must leave the Particle entries empty and water mode off.
TEST_F(BikeTest, WithoutDustTemplateNoDustObjectsAndNoWaterMode) {
  TrackSceneOptions::get().dust = false;
  TrackSceneOptions::get().start = {TrackLayout::kWaterX, 0.1f, 2.0f};
  load();
  cam->BikeAccelForward(1.0f);
  steps(200);
  for (auto& p : bike->Particle) EXPECT_FALSE(p);
  EXPECT_FALSE(bike->mb_InWater);
}

TEST_F(BikeTest, WaterStripEntersWaterModeAndStreetEndsIt) {
  TrackSceneOptions::get().start = {TrackLayout::kWaterX, 0.1f, 2.0f};
  load();
  settle(0.5f);
  EXPECT_TRUE(bike->mb_InWater);
  EXPECT_TRUE(bike->Particle[0]);
  EXPECT_TRUE(bike->Particle[1]);
  EXPECT_EQ(bike->Particle[1]->name, "WheelParticle");
  // carried over to the street strip, water mode ends
  bike->transform()->setPosition({TrackLayout::kStreetX, 0.1f, 2.0f});
  // The bike was placed on the street, not ridden there, so a few steps are needed for the new
  // surface to be noticed.
  steps(10);
  EXPECT_FALSE(bike->mb_InWater);
}

TEST_F(BikeTest, DustySurfaceRaisesDustUntilTheHandBrake) {
  TrackSceneOptions::get().start = {TrackLayout::kDustX, 0.1f, 1.0f};
  load();
  settle(0.5f);
  cam->BikeAccelForward(1.0f);
  steps(150);
  // Proves the bike is really moving before the brake is applied, so the dust seen below belongs
  // to riding and its end to the brake.
  ASSERT_GT(bike->speed, 5.0f);
  ASSERT_TRUE(bike->Particle[1]);
  ParticleSystem* dust = bike->Particle[1]->GetComponentInChildren<ParticleSystem>(true);
  AudioSource* sound = bike->Particle[1]->GetComponent<AudioSource>();
  ASSERT_TRUE(dust && sound);
  EXPECT_TRUE(dust->emission.enabled);
  EXPECT_FLOAT_EQ(sound->volume, 0.5f);
  // The clip must be the one from the surface entry that matches the Particle index, here 1 for
  // both.
  EXPECT_EQ(sound->clip, bike->bikeSetting.hitGround[1].groundSound);

  // the hand brake drops the speed the step sees below 1: the dust stops and fades
  cam->BikeHandBrake(true);
  steps(3);
  EXPECT_FALSE(dust->emission.enabled);
  EXPECT_LT(sound->volume, 0.5f);
  EXPECT_GE(sound->volume, 0.0f);
}

// Most of the widening comes at the speeds ridden most, up to 90 degrees at the top.
TEST_F(BikeTest, FieldOfViewWidensWithSpeed) {
  load();
  bike->activeControl = false;  // speed keeps the value set here
  // Going from 0 to 30 adds 11.8 degrees, while going from 150 to 400 adds only 2.5. The 300 steps
  // at each speed give the view time to settle within the 0.05 tolerance.
  for (auto [speed, fov] : {std::pair{0.0f, 60.0f}, std::pair{30.0f, 71.8f},
                            std::pair{150.0f, 87.5f}, std::pair{400.0f, 90.0f}}) {
    bike->speed = speed;
    for (int i = 0; i < 300; ++i) {
      bike->speed = speed;
      steps(1);
    }
    EXPECT_NEAR(cam->fieldOfView(), fov, 0.05f) << speed;
  }
}

TEST_F(BikeTest, DisplaysShowGearSpeedRevsAndNitro) {
  load();
  steps(1);
  EXPECT_EQ(cam->shownGear(), "N");  // automatic at a standstill
  bike->currentGear = 3;
  bike->speed = 0.5f;
  cam->ShowBikeUI();
  EXPECT_EQ(cam->shownGear(), "N");
  // Shown speed drops the fraction towards zero: 42.7 gives 42 and -150.9 gives -150, while -0.5
  // gives a plain 0 without a minus sign. The automatic gear display also depends on speed, since
  // gear 3 reads N at 0.5 and 3 at 42.7.
  bike->speed = 42.7f;
  cam->ShowBikeUI();
  EXPECT_EQ(cam->shownGear(), "3");
  EXPECT_EQ(cam->shownSpeed(), "42");
  ASSERT_TRUE(cam->BikeUI.speedText);
  EXPECT_EQ(cam->BikeUI.speedText->text, "42");
  EXPECT_EQ(cam->BikeUI.GearText->text, "3");
  EXPECT_EQ(cam->BikeUI.GearText->color.g, 1.0f);
  bike->speed = -0.5f;
  cam->ShowBikeUI();
  EXPECT_EQ(cam->shownSpeed(), "0");
  bike->speed = -150.9f;
  cam->ShowBikeUI();
  EXPECT_EQ(cam->shownSpeed(), "-150");

  struct Case {
    float rpm, angle;
  };
  // The needle starts at -175 and turns 0.05 degrees per rpm: 2000 gives -175 + 100 = -75 and 5300
  // gives -175 + 265 = 90. At 5500 the sum would be 100, so the last case shows the stop at 90.
  for (Case c : {Case{0, -175}, Case{2000, -75}, Case{5300, 90}, Case{5500, 90}}) {
    bike->motorRPM = c.rpm;
    cam->ShowBikeUI();
    EXPECT_FLOAT_EQ(cam->needleAngle(), c.angle) << c.rpm;
  }
  // The nitro amount is on a scale of 100, while the bar's fill runs from 0 to 1.
  bike->powerShift = 35.0f;
  cam->ShowBikeUI();
  EXPECT_FLOAT_EQ(cam->shownNitro(), 0.35f);
  EXPECT_FLOAT_EQ(cam->BikeUI.barShiftGUI->fillAmount, 0.35f);

  // With manual gears, gear 0 stands for both reverse and neutral, and NeutralGear decides which
  // letter is shown.
  bike->bikeSetting.automaticGear = false;
  bike->NeutralGear = false;
  bike->currentGear = 0;
  cam->ShowBikeUI();
  EXPECT_EQ(cam->shownGear(), "R");
  bike->NeutralGear = true;
  cam->ShowBikeUI();
  EXPECT_EQ(cam->shownGear(), "N");
}

// Switch 0 is the chase view and 1 to 3 are the three viewpoints, so the cycle has four stops and
// Switch n uses cameraSwitchView[n - 1]. The fifth press therefore lands on element 0.
TEST_F(BikeTest, CameraSwitchCyclesTheViewpoints) {
  load();
  ASSERT_EQ(cam->cameraSwitchView.size(), 3u);
  for (int expected : {1, 2, 3, 0}) {
    cam->CameraSwitch();
    EXPECT_EQ(cam->Switch, expected);
  }
  cam->CameraSwitch();
  steps(1);
  Transform* view = cam->cameraSwitchView[0];
  EXPECT_LT(Vector3::Distance(cam->transform()->position(), view->position()), 1e-3f);
  cam->Switch = 7;  // beyond the viewpoints falls back to the chase view
  steps(1);
  EXPECT_EQ(cam->Switch, 0);
}

// At rest the chase view sits its distance behind and its height above the bike; as the
// view widens it closes in, so the bike keeps its size on screen.
TEST_F(BikeTest, ChaseViewSitsBehindAndAboveTheBike) {
  load();
  settle();
  Vector3 d = cam->transform()->position() - bike->transform()->position();
  EXPECT_NEAR(d.y, cam->height, 0.05f);
  EXPECT_NEAR(Vector3::Dot(d, bike->transform()->forward()), -cam->distance, 0.2f);
  bike->activeControl = false;
  for (int i = 0; i < 300; ++i) {
    bike->speed = 150.0f;
    steps(1);
  }
  d = cam->transform()->position() - bike->transform()->position();
  // The ratio keeps distance times the tangent of half the view angle constant. At 60 degrees it
  // is 1; at 87.5 it is about 0.577 / 0.957 = 0.60, so the camera trails at some 60 percent of its
  // distance. The height is not scaled.
  float closer =
      std::tan(30.0f * Mathf::Deg2Rad) / std::tan(cam->fieldOfView() * 0.5f * Mathf::Deg2Rad);
  EXPECT_NEAR(Vector3::Dot(d, bike->transform()->forward()), -cam->distance * closer, 0.2f);
  EXPECT_NEAR(d.y, cam->height, 0.05f);
}

// The bike's part of level complete; the ride's (the clock, the report, the page) is the
// ride session's, tested with the level.
TEST_F(BikeTest, LevelCompleteStopsInput) {
  // The throttle is still held when the level completes, so the accel of 0 one step later comes
  // from control being switched off, not from a release.
  PlayerPrefs::SetInt(MyGamePrefs::Selected_Level, 7);
  load();
  cam->BikeAccelForward(1.0f);
  steps(30);
  bike->Show_LCCam();
  EXPECT_FALSE(bike->activeControl);
  EXPECT_EQ(bike->currentGear, 0);
  steps(1);
  EXPECT_EQ(bike->accel, 0.0f);
  EXPECT_FALSE(bike->IsInvoking(&BikeControl::Call_LCAd)) << "reported by the ride's timeline";
}

TEST_F(BikeTest, TwentySecondsOfRidingAroundStayFinite) {
  load();
  for (int i = 0; i < 1000; ++i) {
    // The cycles overlap on purpose: throttle for 250 of every 300 steps, hand brake for the last
    // 19 of them, nitro for the last 49 of every 200. Checking after each step makes a failure
    // name the first step that went wrong.
    cam->BikeAccelForward(i % 300 < 250 ? 1.0f : 0.0f);
    cam->BikeSteer(std::sin(i * 0.01f));
    cam->BikeHandBrake(i % 300 > 280);
    cam->BikeShift(i % 200 > 150);
    if (i == 500) bike->Enable_Booster();
    steps(1);
    ASSERT_TRUE(allFinite(*bike)) << i;
  }
  EXPECT_TRUE(bike->transform()->position().isFinite());
  EXPECT_TRUE(std::isfinite(cam->fieldOfView()));
}

TEST_F(BikeTest, ArrowTurnsTowardsTheNextCheckpointOnlyWhileThereIsOne) {
  load();
  settle();
  Transform* arrow = bike->mg_NavigateArrow->transform();
  Quaternion rest = arrow->localRotation();
  steps(2);
  EXPECT_TRUE(arrow->localRotation() == rest);  // no checkpoint handler: left alone

  GameObject* level = GameObject::Create("Level");
  GameObject* rings = GameObject::Create("Rings", level->transform());
  CheckPointHandler* cp = level->AddComponent<CheckPointHandler>();
  cp->mg_CheckpointObj = rings;
  steps(2);
  EXPECT_TRUE(arrow->localRotation() == rest);  // an empty list
  GameObject* ring = GameObject::Create("Ring", rings->transform());
  cp->CheckpointList = {ring};
  cp->mg_NextCheckpoint = ring;
  // Without its height the offset (10, 25, 0) points along +x, which is the heading expected
  // below.
  ring->transform()->setPosition(arrow->position() + Vector3(10, 25, 0));  // right, high up
  steps(1);
  Vector3 f = arrow->forward();
  EXPECT_NEAR(f.x, 1.0f, 1e-3f);
  EXPECT_NEAR(f.y, 0.0f, 1e-3f);  // turns about the vertical only
  // Directly overhead there is no horizontal direction to turn to, so the arrow has to stay finite
  // and keep the heading it had.
  ring->transform()->setPosition(arrow->position() + Vector3(0, 5, 0));  // straight above
  steps(1);
  EXPECT_TRUE(arrow->forward().isFinite());
  EXPECT_NEAR(arrow->forward().x, 1.0f, 0.05f);
}

TEST_F(BikeTest, EngineNoteFollowsTheRevs) {
  load();
  settle();
  AudioSource* idle = bike->bikeSounds.IdleEngine;
  AudioSource* high = bike->bikeSounds.HighEngine;
  ASSERT_TRUE(idle && high);
  EXPECT_NEAR(idle->volume, 1.0f, 0.01f);  // standing: the idle note
  EXPECT_NEAR(high->volume, 0.0f, 0.01f);
  cam->BikeAccelForward(1.0f);
  steps(150);
  ASSERT_GT(bike->Pitch, 1.0f);
  EXPECT_FLOAT_EQ(high->pitch, bike->Pitch);
  EXPECT_GE(idle->volume, 0.0f);
  EXPECT_LE(idle->volume, 1.0f);
  bike->motorRPM = 5000.0f;  // 1.8 - Pitch is well below zero here
  // Called directly so that the step works from the revs just written, with no other update of the
  // frame in between.
  bike->FixedUpdate();
  EXPECT_GE(idle->volume, 0.0f);
}

TEST_F(BikeTest, LevelCompleteWithoutLevelPlayIsQuiet) {
  load();
  bike->Show_LCCam();
  // Three seconds of frames, enough for calls delayed by a short while to run after completion.
  steps(150);
  EXPECT_FALSE(bike->activeControl);
}

}  // namespace
}  // namespace rr::testing
