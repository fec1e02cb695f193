/*
 * Feeds scripted keys, axes and tilt to the bike, camera and track, then checks the state they
 * leave behind. Options that shape the ride, such as the platform or gearbox, are set before
 * load(), and steps() or settle() then runs the frames in which input takes effect. Scripted input
 * is global, so the fixture releases it both before and after a test.
 */
#include "engine/input/scripted_input.h"
#include "engine/render/light.h"
#include "src/bike/police_lights.h"
#include "tests/src/bike/bike_fixture.h"

using namespace engine;

namespace rr::testing {
namespace {

class KeyboardTest : public BikeTest {
 protected:
  void SetUp() override {
    BikeTest::SetUp();
    ScriptedInput::releaseAll();
  }
  void TearDown() override {
    ScriptedInput::releaseAll();
    BikeTest::TearDown();
  }
};

TEST_F(KeyboardTest, TiltSteersByOnePointEightWithoutClamp) {
  MyGamePrefs::_iControlls = 0;
  load();
  ScriptedInput::setAcceleration({0.8f, 0, 0});
  steps(2);
  ASSERT_EQ(bike->controlMode, ControlMode::Tilt);
  EXPECT_NEAR(bike->Tiltval, 0.8f, 1e-6f);
  // Steer is tilt times 1.8: 0.8 gives 1.44, which a clamp at 1 would cut, and -0.25 gives -0.45.
  EXPECT_NEAR(bike->steer, 1.44f, 1e-5f);
  ScriptedInput::setAcceleration({-0.25f, 0, 0});
  steps(1);
  EXPECT_NEAR(bike->steer, -0.45f, 1e-5f);
}

TEST_F(KeyboardTest, DesktopKeysRideSteerBrakeAndNitro) {
  Application::platform = RuntimePlatform::Desktop;
  load();
  settle(0.5f);
  ScriptedInput::setAxis("Vertical", 1.0f);
  ScriptedInput::setAxis("Horizontal", 1.0f);
  steps(1);
  EXPECT_EQ(bike->controlMode, ControlMode::simple);
  EXPECT_FLOAT_EQ(bike->accel, 1.0f);
  EXPECT_NEAR(bike->steer, 0.1f, 1e-6f);  // keyboard steering rate per step
  // At 0.1 per step full lock needs ten steps, so twenty more also prove that the value stops at
  // 1.0.
  steps(20);
  EXPECT_NEAR(bike->steer, 1.0f, 1e-6f);
  ScriptedInput::holdKey(KeyCode::LeftShift);
  ScriptedInput::holdButton("Jump");
  steps(1);
  EXPECT_TRUE(bike->shift);
  EXPECT_TRUE(bike->brake);
  ASSERT_FALSE(bike->bikeLights.brakeLights.empty());
  EXPECT_GT(bike->bikeLights.brakeLights[0]->intensity, 0.0f);
}

TEST_F(KeyboardTest, PageKeysShiftOnlyAManualGearbox) {
  load();
  steps(5);
  ScriptedInput::pressKey(KeyCode::PageUp);
  steps(3);
  EXPECT_EQ(bike->currentGear, 0);  // automatic: the keys do nothing

  // The gearbox option is set before load(), so the second half runs on a newly built track
  // instead of changing the first bike.
  World::Reset();
  RegisterTrackScene();
  TrackSceneOptions::get().automaticGear = false;
  load();
  steps(5);
  ScriptedInput::pressKey(KeyCode::PageUp);
  steps(3);
  EXPECT_EQ(bike->currentGear, 1);
  EXPECT_FALSE(bike->NeutralGear);
  steps(10);
  ScriptedInput::pressKey(KeyCode::PageDown);
  steps(3);
  EXPECT_EQ(bike->currentGear, 1);  // inside the one-second guard
  // Only 16 steps of 0.02 s, or 0.32 s, had passed since the upshift. Fifty more carry the next
  // press beyond the guard.
  steps(50);
  ScriptedInput::pressKey(KeyCode::PageDown);
  steps(3);
  EXPECT_TRUE(bike->NeutralGear);
}

TEST_F(KeyboardTest, CameraKeysCycleViewsResetAndBoost) {
  load();
  settle(0.5f);
  for (int expected : {1, 2, 3, 0}) {
    ScriptedInput::pressKey(KeyCode::C);
    steps(2);
    EXPECT_EQ(cam->Switch, expected);
  }
  ScriptedInput::pressKey(KeyCode::G);
  steps(2);
  EXPECT_GT(cam->restLockout(), 1.9f);
  ScriptedInput::pressKey(KeyCode::B);
  steps(2);
  EXPECT_TRUE(bike->_isBoosterEnable);
}

TEST_F(KeyboardTest, OutlineKeyTogglesTheBodyAndCentreOutline) {
  load();
  // The outline object does not exist until the first press. The second press only deactivates it,
  // so the pointer stays valid.
  EXPECT_FALSE(bike->outline);
  ScriptedInput::pressKey(KeyCode::O);
  steps(2);
  ASSERT_TRUE(bike->outline);
  EXPECT_TRUE(bike->outline->activeSelf());
  EXPECT_TRUE(bike->bikeSetting.showNormalGizmos);
  ScriptedInput::pressKey(KeyCode::O);
  steps(2);
  EXPECT_FALSE(bike->outline->activeSelf());
}

TEST_F(KeyboardTest, ReloadKeyRestoresTimeScaleAndRebuildsTheTrack) {
  load();
  // With game time stopped, the reload key must still be read and must set the scale back to 1.
  Time::timeScale = 0.0f;
  Ref<BikeControl> before = bike;
  ScriptedInput::pressKey(KeyCode::R);
  steps(3);
  EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
  ASSERT_TRUE(BikeControl::_instance);
  // The reference to the old bike reads as null once that bike is destroyed, which proves a
  // rebuild and not a mere reset.
  EXPECT_FALSE(before);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "track");
}

}  // namespace
}  // namespace rr::testing
