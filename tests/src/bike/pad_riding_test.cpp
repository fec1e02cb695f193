/*
 * Rides the real scene through the main loop with a scripted controller as the only input. ride()
 * stores the level, loads the scene and runs a few frames before it connects the pad, then runs
 * one more so that the connection is seen before a test moves an axis. The tests then hold axes or
 * press buttons, run frames of 1/60 s and read heading, speed, pause page and game state.
 */
#include "engine/input/gamepad.h"
#include "engine/input/scripted_input.h"
#include "engine/math/mathf.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "src/bike/bike_control.h"
#include "src/game/in_game_ui_handler.h"
#include "src/scenes/riding_scene.h"
#include "tests/src/game/level_fixture.h"

using namespace engine;

namespace rr::testing {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The shipped riding scenes, ridden with a game controller alone.
class PadRidingTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    ScriptedInput::releaseAll();
    RegisterRidingScenes();
  }
  // The pad, the held input and the scene options are global and would carry over into the next
  // test.
  void TearDown() override {
    ScriptedInput::padDisconnect();
    ScriptedInput::releaseAll();
    RidingSceneOptions::get() = RidingSceneOptions{};
    LevelTest::TearDown();
  }
  void ride(int level) {
    PlayerPrefs::SetInt(MyGamePrefs::Selected_Level, level);
    ASSERT_TRUE(SceneManager::LoadScene("F_Scene"));
    MainLoop::Frame(0.0f);
    MainLoop::Frame(kFrame);
    MainLoop::Frame(kFrame);
    ASSERT_TRUE(BikeControl::_instance && InGameUIHandler::_instance);
    ScriptedInput::padConnect();
    MainLoop::Frame(kFrame);
    bike = BikeControl::_instance;
  }
  float heading() const { return bike->transform()->eulerAngles().y; }
  float speed() const { return bike->myRigidbody->velocity().magnitude(); }
  static bool paused() {
    auto* hud = InGameUIHandler::_instance.get();
    return hud->mg_Pause && hud->mg_Pause->activeSelf();
  }
  BikeControl* bike = nullptr;
};

TEST_F(PadRidingTest, TriggerRidesAndTheStickSteers) {
  ride(1);
  float start = heading();
  ScriptedInput::padAxis(PadAxis::RightTrigger, 1.0f);
  MainLoop::RunSeconds(3.0f, kFrame);
  EXPECT_GT(speed(), 5.0f);
  // DeltaAngle takes the short way round, so a heading going from 359 to 2 counts as 3 degrees and
  // not as -357.
  EXPECT_NEAR(Mathf::DeltaAngle(start, heading()), 0.0f, 3.0f);
  ScriptedInput::padAxis(PadAxis::LeftX, 1.0f);
  MainLoop::RunSeconds(1.0f, kFrame);
  EXPECT_GT(Mathf::DeltaAngle(start, heading()), 8.0f);
  ScriptedInput::padAxis(PadAxis::LeftX, -1.0f);
  // The turn back is measured from the heading reached when the stick is reversed, not from the
  // start.
  float right = heading();
  MainLoop::RunSeconds(1.5f, kFrame);
  EXPECT_LT(Mathf::DeltaAngle(right, heading()), -8.0f);
}

TEST_F(PadRidingTest, UnpluggingThePadMidRidePausesAndStartResumes) {
  ride(1);
  ScriptedInput::padAxis(PadAxis::RightTrigger, 1.0f);
  MainLoop::RunSeconds(1.0f, kFrame);
  ASSERT_FALSE(paused());
  ScriptedInput::padDisconnect();
  MainLoop::RunFrames(2, kFrame);
  EXPECT_TRUE(paused());
  // The pause has to hold for a further 60 frames while the pad stays away. Resuming takes the
  // Start press after reconnecting.
  MainLoop::RunFrames(60, kFrame);
  EXPECT_EQ(Time::timeScale, 0.0f);
  ScriptedInput::padConnect();
  MainLoop::Frame(kFrame);
  ScriptedInput::padPress(PadButton::Start);
  MainLoop::RunFrames(3, kFrame);
  EXPECT_FALSE(paused());
  EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST_F(PadRidingTest, RidingIntoAHazardShakesThePadAndOffersTheRevive) {
  ride(1);
  Transform* t = bike->transform();
  GameObject* hazard = GameObject::Create("Barrier");
  hazard->tag = "Obstacle";
  hazard->transform()->SetPositionAndRotation(
      t->position() + t->forward() * 12.0f + Vector3(0, 1, 0), t->rotation());
  auto* box = hazard->AddComponent<BoxCollider>();
  box->setSize({8, 3, 1});
  // As a trigger the box reports the contact without stopping the bike; its width of 8 leaves room
  // for some drift over the 12 units before it.
  box->setIsTrigger(true);
  EXPECT_EQ(Gamepad::lastRumbleStrength(), 0.0f);
  ScriptedInput::padAxis(PadAxis::RightTrigger, 1.0f);
  // Allows up to 480 frames, or 8 seconds, and leaves as soon as the state changes, so the rumble
  // is read right after the hit. It was checked to be 0 before the ride.
  for (int i = 0; i < 60 * 8 && GameManager::_instance->m_GameState == e_GameState::GamePlay; ++i)
    MainLoop::Frame(kFrame);
  EXPECT_EQ(GameManager::_instance->m_GameState, e_GameState::Revive);
  EXPECT_FLOAT_EQ(Gamepad::lastRumbleStrength(), 1.0f);
}

}  // namespace
}  // namespace rr::testing
