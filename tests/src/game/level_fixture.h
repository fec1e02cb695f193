/*
 * Builds a small riding scene in code and gives level tests a fixture to run it in. SetUp starts
 * from an empty world and a fresh preference folder and only registers the scene, so a test can
 * store its preferences before loadMini() loads it. Loading runs the scene builder, and two frames
 * later the managers are reachable through their static instances. The remaining helpers read the
 * level roots and rings through those instances, so they need loadMini() first.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/prefs/player_prefs.h"
#include "src/bike/bike_control.h"
#include "src/game/check_point_handler.h"
#include "src/game/collision_handler.h"
#include "src/game/game_manager.h"
#include "src/game/level_manager.h"
#include "src/scenes/hud_builder.h"
#include "src/scenes/riding_scene.h"
#include "src/scenes/track_scene.h"
#include "src/shared/my_game_prefs.h"
#include "tests/src/game/ride_moves.h"
#include "tests/support/test_folder.h"

namespace rr::testing {

// What a small test scene holds: eight level roots with a few rings each (level 4 has
// none, level 8 a clock of two seconds), two bikes with the riding scenes' trigger shell, the
// riding scenes' HUD, flat ground, and no sound manager: its rides go on without sounds.
struct MiniLevelScene {
  static constexpr int kLevels = 8;
  static constexpr int kShortClockLevel = 8;  // two seconds to ride it
  // Takes a zero-based index: 0 gives 3 rings, 1 gives 4, 2 gives 3, and 3 is the exception with
  // none.
  static int ringsOf(int index) { return index == 3 ? 0 : 3 + index % 2; }

  static void Build() {
    using namespace engine;
    GameObject* gmObj = GameObject::Create("GameManager");
    GameManager* gm = gmObj->AddComponent<GameManager>();
    GameObject* lmObj = GameObject::Create("LevelManager");
    LevelManager* lm = lmObj->AddComponent<LevelManager>();
    // Rewards are indexed by level number, unlike the zero-based roots, times and start poses, so
    // entry 0 stays 0.
    gm->mi_LevelRewards.assign(21, 0);
    for (int i = 0; i < kLevels; ++i) {
      GameObject* root = GameObject::Create("Level_" + std::to_string(i + 1));
      GameObject* rings = GameObject::Create("Checkpoints", root->transform());
      for (int r = 0; r < ringsOf(i); ++r) {
        GameObject* ring = GameObject::Create("Ring" + std::to_string(r + 1), rings->transform());
        ring->tag = "Ring";
        ring->transform()->setPosition({0, 2, 20.0f * (r + 1)});
        auto* gate = ring->AddComponent<BoxCollider>();
        gate->setSize({4, 4, 1.5f});
        gate->setIsTrigger(true);
      }
      CheckPointHandler* cp = root->AddComponent<CheckPointHandler>();
      cp->mg_CheckpointObj = rings;
      GameObject* start = GameObject::Create("Start", root->transform());
      // Each level gets its own start pose, so a bike's place tells which level put it there:
      // index 2 starts at x 20, z -10, turned 30 degrees.
      start->transform()->SetPositionAndRotation({10.0f * i, 0.5f, -5.0f * i},
                                                 Quaternion::Euler(0, 15.0f * i, 0));
      root->SetActive(false);
      lm->mg_Levels.emplace_back(root);
      // Seconds by index: 30 for the first level, 40 for the second, up to 90 for the seventh; the
      // eighth gets 2 instead of 100.
      lm->mi_LevelTimes.push_back(i == kShortClockLevel - 1 ? 2 : 30 + 10 * i);
      gm->mt_BikePos.emplace_back(start->transform());
      gm->mi_LevelRewards[i + 1] = 100 * (i + 1);
    }
    for (int b = 0; b < 2; ++b) {
      BikeControl* bike = BuildBike({0, 0.05f, 0}, 0);
      AddTriggerShell(*bike);
      bike->gameObject()->SetActive(false);
      gm->mg_Bikes.emplace_back(bike->gameObject());
    }
    BuildHud();
    GameObject* ground = GameObject::Create("Ground");
    ground->tag = "street";
    // The box is one unit high and centred half a unit down, which puts its top at y = 0, just
    // under the bikes.
    ground->transform()->setPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->setSize({400, 1, 400});
  }
};

class LevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    engine::World::Reset();
    engine::SceneManager::clearRegistry();
    dir = FreshTestFolder("rr-level");
    ASSERT_TRUE(engine::PlayerPrefs::Open(dir));
    engine::Application::assetsPath = std::filesystem::path(RR_SOURCE_DIR) / "assets";
    engine::SceneManager::Register("mini", 50, MiniLevelScene::Build);
  }
  void TearDown() override {
    // Objects go while the preference store is still open, and the store closes before its folder
    // is deleted.
    engine::World::Reset();
    engine::Time::timeScale = 1.0f;
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
    engine::Log::setEcho(true);
  }

  // A failed assertion here leaves only this helper; the calling test runs on unless it checks for
  // the failure.
  void loadMini() {
    ASSERT_TRUE(engine::SceneManager::LoadScene("mini"));
    engine::MainLoop::Frame(0.0f);
    engine::MainLoop::Frame(1.0f / 60.0f);
    ASSERT_TRUE(LevelManager::_instance);
    ASSERT_TRUE(GameManager::_instance);
  }
  std::vector<bool> activeRoots() const {
    std::vector<bool> out;
    for (auto& r : LevelManager::_instance->mg_Levels) out.push_back(r && r->activeSelf());
    return out;
  }
  // The expected value for activeRoots() when one level is on; index is zero-based and must be
  // below count.
  static std::vector<bool> only(int index, int count = MiniLevelScene::kLevels) {
    std::vector<bool> v(static_cast<size_t>(count), false);
    v[static_cast<size_t>(index)] = true;
    return v;
  }
  // Zero-based, so ring(0) is the object named "Ring1"; n must be below the current level's ring
  // count.
  static engine::GameObject* ring(int n) {
    auto* h = CheckPointHandler::_instance.get();
    return h->mg_CheckpointObj->transform()->GetChild(n)->gameObject();
  }

  std::filesystem::path dir;
};

}  // namespace rr::testing
