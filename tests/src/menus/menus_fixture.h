#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "src/game/my_game_prefs.h"
#include "src/menus/loading_manager.h"

// Every case starts from an empty world and a fresh preferences file of its own.
class MenusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    engine::World::Reset();
    engine::SceneManager::clearRegistry();
    dir_ = std::filesystem::temp_directory_path() /
           ("rr_menus_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    ASSERT_TRUE(engine::PlayerPrefs::Open(dir_));
    rr::MyGamePrefs::mi_UIPageEnableID = 1;
    rr::LoadingManager::SceneName.clear();
  }
  void TearDown() override {
    engine::World::Reset();
    engine::SceneManager::clearRegistry();
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dir_);
    engine::Log::setEcho(true);
  }
  static void frames(int n) { engine::MainLoop::RunFrames(n); }
  static void seconds(float s) { engine::MainLoop::RunSeconds(s); }
  static std::string activeScene() { return engine::SceneManager::GetActiveScene().name; }
  // A scene with nothing in it, to arrive in.
  static void registerEmpty(const std::string& name, int index) {
    engine::SceneManager::Register(name, index,
                                   [name] { engine::GameObject::Create(name + "Root"); });
  }

  std::filesystem::path dir_;
};
