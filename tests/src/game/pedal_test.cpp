#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/scene_manager.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "src/bike/bike_camera.h"
#include "src/bike/bike_control.h"
#include "src/game/in_game_ui_handler.h"
#include "src/scenes/hud_builder.h"
#include "src/scenes/track_scene.h"
#include "src/shared/my_game_prefs.h"
#include "tests/src/game/hud_fixture.h"

using namespace engine;
using namespace rr;

namespace {

// The HUD's pedals on the test track's real bike, pressed with the pointer.
class PedalTest : public rr::testing::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    Application::platform = RuntimePlatform::Android;
    RegisterTrackScene();
    ASSERT_TRUE(SceneManager::LoadScene("track"));
    MainLoop::Frame(0.0f);
    ui = BuildHud();
    MainLoop::RunFrames(2, 0.02f);
    bike = BikeControl::_instance.get();
    ASSERT_NE(bike, nullptr);
    ASSERT_TRUE(BikeCamera::_instance);
  }
  void TearDown() override {
    Application::platform = RuntimePlatform::Desktop;
    HudTest::TearDown();
  }
  Vector2 At(const std::string& name) {
    return ui.button(name)->gameObject()->GetComponent<RectTransform>()->screenCenter();
  }
  HudRefs ui;
  BikeControl* bike = nullptr;
};

TEST_F(PedalTest, PedalsHoldWhilePressedAndLetGoWhenTheirGroupIsHidden) {
  EventSystem::PointerDown(At("Btn_Accel"), 0);
  EventSystem::PointerDown(At("Btn_Left"), 1);
  MainLoop::Frame(0.02f);
  EXPECT_EQ(bike->accelFwd, 1.0f);
  EXPECT_EQ(bike->steerAmount, -1.0f);
  EventSystem::PointerUp(At("Btn_Left"), 1);
  MainLoop::Frame(0.02f);
  EXPECT_EQ(bike->steerAmount, 0.0f);
  EXPECT_EQ(bike->accelFwd, 1.0f) << "the other finger still holds";

  // Switching to tilt while steering and throttle are held: the steering pedals vanish
  // and let go; the throttle stays on screen, since tilt rides on it, and keeps holding.
  EventSystem::PointerDown(At("Btn_Right"), 1);
  MainLoop::Frame(0.02f);
  EXPECT_EQ(bike->steerAmount, 1.0f);
  EventSystem::Click(At("Btn_Controlls"), 2);  // a third finger
  MainLoop::Frame(0.02f);
  EXPECT_EQ(MyGamePrefs::_iControlls, 0);
  EXPECT_EQ(bike->steerAmount, 0.0f);
  EXPECT_FALSE(ui.button("Btn_Right")->gameObject()->activeSelf());
  for (const char* kept : {"Btn_Accel", "Btn_Brake", "Btn_Nitro", "Btn_HandBrake", "Btn_Reset"})
    EXPECT_TRUE(ui.button(kept)->gameObject()->activeSelf()) << kept;
  EXPECT_EQ(bike->accelFwd, 1.0f);
  EventSystem::PointerUp(At("Btn_Accel"), 0);
  MainLoop::Frame(0.02f);
  EXPECT_EQ(bike->accelFwd, 0.0f);
}

TEST_F(PedalTest, NitroHandBrakeAndResetHaveTheirOwnPedals) {
  EventSystem::PointerDown(At("Btn_Nitro"), 0);
  MainLoop::Frame(0.02f);
  EXPECT_TRUE(bike->shift);
  EventSystem::PointerUp(At("Btn_Nitro"), 0);
  MainLoop::Frame(0.02f);
  EXPECT_FALSE(bike->shift);

  EventSystem::PointerDown(At("Btn_HandBrake"), 0);
  MainLoop::Frame(0.02f);
  EXPECT_TRUE(bike->brake);
  EventSystem::PointerUp(At("Btn_HandBrake"), 0);
  MainLoop::Frame(0.02f);
  EXPECT_FALSE(bike->brake);

  auto* rb = bike->gameObject()->GetComponent<Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EventSystem::PointerDown(At("Btn_Reset"), 0);
  MainLoop::Frame(0.02f);
  EventSystem::PointerUp(At("Btn_Reset"), 0);
  MainLoop::Frame(0.02f);
  EXPECT_GT(rb->velocity().y, 1.0f) << "the reset push lifts the bike";
}

}  // namespace

namespace {

// On the desktop the pedals keep out of the way until the settings or a touch ask for them.
class DesktopPedalTest : public rr::testing::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    RegisterTrackScene();
  }
  void TearDown() override {
    engine::ScriptedInput::releaseAll();
    HudTest::TearDown();
  }
  GameObject* build() {
    EXPECT_TRUE(SceneManager::LoadScene("track"));
    MainLoop::Frame(0.0f);
    ui = BuildHud();
    MainLoop::RunFrames(2, 0.02f);
    return ui.button("Btn_Accel")->gameObject();
  }
  HudRefs ui;
};

TEST_F(DesktopPedalTest, HiddenUntilTheSettingOrATouchShowsThem) {
  GameObject* accel = build();
  EXPECT_FALSE(accel->activeInHierarchy());
  // A mouse click is no touch: the pedals stay away.
  engine::ScriptedInput::tap({640, 360});
  MainLoop::RunFrames(2, 0.02f);
  EXPECT_FALSE(accel->activeInHierarchy());
  // A finger on the screen brings them back at once.
  engine::ScriptedInput::pointerDown({640, 360}, 0);
  MainLoop::RunFrames(1, 0.02f);
  EXPECT_TRUE(accel->activeInHierarchy());
  engine::ScriptedInput::pointerUp({640, 360}, 0);

  rr::MyGamePrefs::_iOnScreenControls = 1;
  accel = build();
  EXPECT_TRUE(accel->activeInHierarchy());
}

}  // namespace
