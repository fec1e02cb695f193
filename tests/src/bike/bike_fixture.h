#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
// The wheel contact header needs the shape type complete for its inline override.
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "engine/physics/wheel_collider.h"
#include "engine/prefs/player_prefs.h"
#include "src/bike/bike_camera.h"
#include "src/bike/bike_control.h"
#include "src/scenes/track_scene.h"
#include "src/shared/my_game_prefs.h"
#include "tests/support/test_folder.h"

namespace rr::testing {

// The test track, loaded for real and stepped one physics step per frame. Touch
// controls (a phone build with on-screen buttons) unless a test picks others.
class BikeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    engine::World::Reset();
    TrackSceneOptions::get() = TrackSceneOptions{};
    TrackSceneOptions::get().plainBike = true;
    dir = FreshTestFolder("rr-bike");
    ASSERT_TRUE(engine::PlayerPrefs::Open(dir));
    engine::Application::platform = engine::RuntimePlatform::Android;
    RegisterTrackScene();
  }
  void TearDown() override {
    engine::World::Reset();
    engine::Application::platform = engine::RuntimePlatform::Desktop;
    engine::Time::timeScale = 1.0f;
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
    engine::Log::setEcho(true);
  }

  void load() {
    ASSERT_TRUE(engine::SceneManager::LoadScene("track"));
    engine::MainLoop::Frame(0.0f);
    bike = BikeControl::_instance;
    cam = BikeCamera::_instance;
    ASSERT_TRUE(bike);
    ASSERT_TRUE(cam);
    steps(1);  // the bike reads its control mode in its first frame
  }
  // Lets the bike settle on its springs before a test rides it.
  void settle(float seconds = 1.0f) { steps(static_cast<int>(seconds / 0.02f)); }
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine::MainLoop::Frame(0.02f);
  }
  engine::Rigidbody& rb() { return *bike->myRigidbody; }
  engine::WheelCollider& rear() { return *bike->wheels[1].collider; }
  engine::WheelCollider& front() { return *bike->wheels[0].collider; }
  float forwardSpeed() {
    return engine::Vector3::Dot(rb().velocity(), bike->transform()->forward());
  }

  std::filesystem::path dir;
  BikeControl* bike = nullptr;
  BikeCamera* cam = nullptr;
};

inline bool allFinite(const BikeControl& b) {
  for (float v : {b.speed, b.accel, b.steer, b.steer2, b.slip, b.motorRPM, b.wantedRPM, b.curTorque,
                  b.powerShift, b.Wheelie, b.MotorRotation, b.Pitch, b.curTorqueCol})
    if (!std::isfinite(v)) return false;
  return true;
}

}  // namespace rr::testing
