/*
 * Plays a scripted gamepad against the bike and camera on the Desktop platform, and checks
 * buttons, gear shifts and the throttle shared with the keyboard. The fixture connects the pad
 * before each test and disconnects it before the base teardown. Input is set first, then a few
 * frames are stepped, and only then is the result read.
 */
#include <functional>

#include "engine/input/gamepad.h"
#include "engine/input/scripted_input.h"
#include "tests/src/bike/bike_fixture.h"

using namespace engine;

namespace rr::testing {
namespace {

class PadTest : public BikeTest {
 protected:
  void SetUp() override {
    BikeTest::SetUp();
    ScriptedInput::releaseAll();
    Application::platform = RuntimePlatform::Desktop;
    ScriptedInput::padConnect();
  }
  void TearDown() override {
    ScriptedInput::padDisconnect();
    ScriptedInput::releaseAll();
    BikeTest::TearDown();
  }
};

TEST_F(PadTest, EveryRidingButtonDrivesItsAction) {
  struct Case {
    PadButton button;
    bool hold;  // held (hand brake, nitro) or pressed once
    std::function<bool(BikeControl&, BikeCamera&)> done;
  };
  const Case cases[] = {
      {PadButton::A, true, [](BikeControl& b, BikeCamera&) { return b.brake; }},
      {PadButton::B, true, [](BikeControl& b, BikeCamera&) { return b.shift; }},
      {PadButton::X, false, [](BikeControl& b, BikeCamera&) { return b._isBoosterEnable; }},
      {PadButton::Y, false, [](BikeControl&, BikeCamera& c) { return c.Switch == 1; }},
      {PadButton::Back, false, [](BikeControl&, BikeCamera& c) { return c.restLockout() > 1.9f; }},
  };
  for (const Case& c : cases) {
    // Each button gets a fresh track, so an effect left by the previous case cannot satisfy the
    // next check.
    World::Reset();
    RegisterTrackScene();
    ScriptedInput::padConnect();
    load();
    settle(0.5f);
    // The condition must be false before the press, or finding it true afterwards would prove
    // nothing.
    ASSERT_FALSE(c.done(*bike, *cam)) << Gamepad::ButtonName(c.button);
    if (c.hold)
      ScriptedInput::padHold(c.button);
    else
      ScriptedInput::padPress(c.button);
    steps(2);
    EXPECT_TRUE(c.done(*bike, *cam)) << Gamepad::ButtonName(c.button);
    ScriptedInput::padRelease(c.button);
    steps(2);
  }
}

TEST_F(PadTest, ShouldersShiftAManualGearbox) {
  TrackSceneOptions::get().automaticGear = false;
  load();
  steps(5);
  ScriptedInput::padPress(PadButton::RightShoulder);
  steps(3);
  EXPECT_EQ(bike->currentGear, 1);
  // Sixty steps of 0.02 s make 1.2 s, enough to outlast the one-second guard between shifts.
  steps(60);
  ScriptedInput::padPress(PadButton::LeftShoulder);
  steps(3);
  EXPECT_TRUE(bike->NeutralGear);
}

// Keyboard and pad add up in one axis instead of fighting over the bike.
TEST_F(PadTest, TriggerAndKeysMixInTheThrottle) {
  load();
  settle(0.5f);
  ScriptedInput::padAxis(PadAxis::RightTrigger, 0.5f);
  steps(2);
  // The dead zone alters the raw 0.5, so the expected throttle is read back from the pad. The
  // lower bound keeps a zero reading from passing.
  float half = Gamepad::GetAxis(PadAxis::RightTrigger);  // past the dead zone
  ASSERT_GT(half, 0.2f);
  EXPECT_NEAR(bike->accel, half, 1e-4f);
  ScriptedInput::padAxis(PadAxis::LeftTrigger, 0.5f);
  // Equal pulls on both triggers cancel out: half minus half is 0.
  steps(2);
  EXPECT_NEAR(bike->accel, 0.0f, 1e-4f);
  ScriptedInput::padAxis(PadAxis::LeftTrigger, 0.0f);
  // The right trigger is still at half here, so the key's full 1.0 comes on top of it.
  ScriptedInput::holdKey(KeyCode::UpArrow);
  steps(30);
  EXPECT_NEAR(bike->accel, 1.0f, 1e-4f);  // clamped, not 1.5
}

}  // namespace
}  // namespace rr::testing
