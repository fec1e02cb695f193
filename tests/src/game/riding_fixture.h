/*
 * Base for tests that ride a real level: it registers the riding scenes, and ride() takes a level
 * and a bike through the preferences and F_Scene into the level's own scene. SetUp and TearDown
 * wrap those of LevelTest.
 */
#pragma once
#include "engine/input/scripted_input.h"
#include "engine/render/renderer.h"
#include "engine/ui/pointer_wiring.h"
#include "src/scenes/riding_scene.h"
#include "tests/src/game/level_fixture.h"

namespace rr::testing {

// The real riding scenes with the shipped levels, bikes and HUD.
class RidingTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    engine::ScriptedInput::releaseAll();
    RegisterRidingScenes();
  }
  // The scene options and the renderer flag outlive a test, so they go back to fixed values here,
  // whatever the test chose.
  void TearDown() override {
    engine::ScriptedInput::releaseAll();
    engine::PointerWiring::Disconnect();
    RidingSceneOptions::get() = RidingSceneOptions{};
    engine::Renderer::instance().buildWhenHeadless = true;
    LevelTest::TearDown();
  }
  void ride(int level, int bike = 0) {
    engine::PlayerPrefs::SetInt(MyGamePrefs::Selected_Level, level);
    engine::PlayerPrefs::SetInt(MyGamePrefs::Selected_Bike, bike);
    ASSERT_TRUE(engine::SceneManager::LoadScene("F_Scene"));
    engine::MainLoop::Frame(0.0f);
    engine::MainLoop::Frame(1.0f / 60.0f);  // F_Scene hands over to the level's scene
    engine::MainLoop::Frame(1.0f / 60.0f);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, MyGamePrefs::SceneForLevel(level));
    ASSERT_TRUE(LevelManager::_instance && GameManager::_instance && CheckPointHandler::_instance);
    ASSERT_TRUE(BikeControl::_instance && CollisionHandler::_instance);
  }
  // Call it after ride(), which asserts that the instance exists.
  static CollisionHandler* handler() { return CollisionHandler::_instance.get(); }
};

}  // namespace rr::testing
