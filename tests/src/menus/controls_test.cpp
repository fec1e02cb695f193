#include "engine/core/application.h"
#include "engine/input/gamepad.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/text.h"
#include "menus_fixture.h"
#include "src/bike/bike_control.h"
#include "src/bike/ride_bindings.h"
#include "src/menus/controls_page.h"
#include "src/menus/ui_handler.h"
#include "src/scenes/track_scene.h"

using namespace engine;
using rr::RideAction;
using rr::RideBindings;

namespace {

class ControlsTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    ScriptedInput::releaseAll();
    Application::platform = RuntimePlatform::Desktop;
  }
  void TearDown() override {
    ScriptedInput::padDisconnect();
    ScriptedInput::releaseAll();
    MenusTest::TearDown();
    RideBindings::Load();  // the next case starts from the defaults again
  }
  static rr::ControlsPage* page() { return rr::ControlsPage::_instance.get(); }
  static std::string keyShown(RideAction a) {
    return textOf(page()->Text_Keys[static_cast<int>(a)].get());
  }
  static std::string padShown(RideAction a) {
    return textOf(page()->Text_Pads[static_cast<int>(a)].get());
  }
  static void rebind(RideAction a, KeyCode k) {
    press(rr::ControlsPage::RowButtonName(a));
    ScriptedInput::pressKey(k);
    frames(3);
  }
  // The program again from the start: the store reopened, a fresh world, the test track.
  void restartAndRide() {
    World::Reset();
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    rr::RegisterTrackScene();
    ASSERT_TRUE(SceneManager::LoadScene("track"));
    frames(30);
    bike = rr::BikeControl::_instance;
    ASSERT_TRUE(bike);
  }
  float accelWhileHeld(KeyCode k) {
    ScriptedInput::holdKey(k);
    frames(30);
    float a = bike->accel;
    ScriptedInput::releaseKey(k);
    frames(60);
    return a;
  }
  rr::BikeControl* bike = nullptr;
};

TEST_F(ControlsTest, ARowTakesTheNextKeyAndTheBikeRidesOnItAfterARestart) {
  registerGameScenes();
  open("F_Menu");
  press("Btn_Settings");
  seconds(1);
  press("Btn_KeyBindings");
  ASSERT_TRUE(page()->IsOpen());
  EXPECT_EQ(keyShown(RideAction::Throttle), "Up");
  EXPECT_EQ(padShown(RideAction::Throttle), "D-pad up");

  rebind(RideAction::Throttle, KeyCode::I);
  EXPECT_EQ(keyShown(RideAction::Throttle), "I");
  // A key another action holds swaps: nitro takes B, the booster gets Left Shift.
  rebind(RideAction::Nitro, KeyCode::B);
  EXPECT_EQ(keyShown(RideAction::Nitro), "B");
  EXPECT_EQ(keyShown(RideAction::Booster), "Left Shift");
  // Escape cancels the wait and leaves the key as it was; the next Escape closes the page
  // and leaves the settings up.
  rebind(RideAction::Camera, KeyCode::Escape);
  EXPECT_EQ(keyShown(RideAction::Camera), "C");
  EXPECT_EQ(page()->waiting(), RideAction::Count);
  EXPECT_TRUE(page()->IsOpen());
  // A pad button binds the pad side, swapping too.
  ScriptedInput::padConnect();
  press(rr::ControlsPage::RowButtonName(RideAction::HandBrake));
  ScriptedInput::padPress(PadButton::Y);
  frames(3);
  EXPECT_EQ(padShown(RideAction::HandBrake), "Y");
  EXPECT_EQ(padShown(RideAction::Camera), "A");
  ScriptedInput::pressKey(KeyCode::Escape);
  frames(3);
  EXPECT_FALSE(page()->IsOpen());
  EXPECT_EQ(rr::UI_Handler::_instance->currentPage(), 2);

  restartAndRide();
  EXPECT_FLOAT_EQ(accelWhileHeld(KeyCode::I), 1.0f);
  EXPECT_FLOAT_EQ(accelWhileHeld(KeyCode::UpArrow), 0.0f);  // the old key is free
  EXPECT_FLOAT_EQ(accelWhileHeld(KeyCode::W), 0.0f);        // and so is its alternate
  ScriptedInput::holdKey(KeyCode::B);
  frames(2);
  EXPECT_TRUE(bike->shift);
  ScriptedInput::releaseKey(KeyCode::B);
  EXPECT_FALSE(bike->_isBoosterEnable);
  ScriptedInput::pressKey(KeyCode::LeftShift);
  frames(3);
  EXPECT_TRUE(bike->_isBoosterEnable);
}

TEST_F(ControlsTest, ResetToDefaultsGivesEveryActionItsFirstKeyBack) {
  registerGameScenes();
  open("F_Menu");
  press("Btn_Settings");
  seconds(1);
  press("Btn_KeyBindings");
  rebind(RideAction::Reset, KeyCode::T);
  ASSERT_TRUE(PlayerPrefs::HasKey(RideBindings::kPrefKey));
  press("Btn_ControlsDefaults");
  EXPECT_EQ(keyShown(RideAction::Reset), "G");
  EXPECT_FALSE(PlayerPrefs::HasKey(RideBindings::kPrefKey));
  press("Btn_ControlsBack");
  EXPECT_FALSE(page()->IsOpen());
}

TEST_F(ControlsTest, PauseTakingAKeyNeverHandsEscapeToAnotherAction) {
  registerGameScenes();
  open("F_Menu");
  press("Btn_Settings");
  seconds(1);
  press("Btn_KeyBindings");
  // The action that loses its key to pause gets its own default back.
  rebind(RideAction::Throttle, KeyCode::I);
  rebind(RideAction::Pause, KeyCode::I);
  EXPECT_EQ(keyShown(RideAction::Pause), "I");
  EXPECT_EQ(keyShown(RideAction::Throttle), "Up");
  // From Escape, camera would have to take its own default, the key asked for: refused.
  press("Btn_ControlsDefaults");
  rebind(RideAction::Pause, KeyCode::C);
  EXPECT_EQ(keyShown(RideAction::Pause), "Escape");
  EXPECT_EQ(keyShown(RideAction::Camera), "C");
}

TEST_F(ControlsTest, ADamagedStoreFallsBackToTheDefaultForWhatItSpoils) {
  struct Case {
    const char* stored;
    KeyCode throttle, nitro;
    PadButton nitroPad;
  } cases[] = {
      {"throttle=nosuchkey=dpup|nitro=q=b", KeyCode::UpArrow, KeyCode::Q, PadButton::B},
      {"garbage", KeyCode::UpArrow, KeyCode::LeftShift, PadButton::B},
      {"throttle=q=dpup|nitro=q=b", KeyCode::UpArrow, KeyCode::Q, PadButton::B},
      {"throttle=escape=dpup|nitro=left shift=zz", KeyCode::UpArrow, KeyCode::LeftShift,
       PadButton::B},
      {"throttle===dpup|nitro=;=y|camera=c=b", KeyCode::Equals, KeyCode::Semicolon, PadButton::Y},
  };
  for (const Case& c : cases) {
    PlayerPrefs::SetString(RideBindings::kPrefKey, c.stored);
    RideBindings::Load();
    EXPECT_EQ(RideBindings::Get(RideAction::Throttle).key, c.throttle) << c.stored;
    EXPECT_EQ(RideBindings::Get(RideAction::Nitro).key, c.nitro) << c.stored;
    EXPECT_EQ(RideBindings::Get(RideAction::Nitro).pad, c.nitroPad) << c.stored;
    for (int i = 0; i < rr::kRideActionCount; ++i)
      EXPECT_NE(RideBindings::Get(static_cast<RideAction>(i)).key, KeyCode::None) << c.stored;
  }
  // The bike still rides on the default key of a spoilt entry.
  PlayerPrefs::SetString(RideBindings::kPrefKey, "throttle=nosuchkey=dpup");
  restartAndRide();
  EXPECT_FLOAT_EQ(accelWhileHeld(KeyCode::UpArrow), 1.0f);
}

}  // namespace
