#pragma once
#include <gtest/gtest.h>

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
#include "engine/platform/settings.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "src/game/sound_manager.h"
#include "src/menus/loading_manager.h"
#include "src/remote/xml_reader.h"
#include "src/scenes/garage_scene.h"
#include "src/scenes/launch_scene.h"
#include "src/scenes/loading_scene.h"
#include "src/scenes/menu_scene.h"
#include "src/shared/my_game_prefs.h"
#include "tests/support/test_folder.h"

// Every case starts from an empty world and a fresh preferences file of its own.
class MenusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    engine::World::Reset();
    engine::SceneManager::clearRegistry();
    dir_ = FreshTestFolder("rr_menus");
    ASSERT_TRUE(engine::PlayerPrefs::Open(dir_));
    // ctest runs us from the build folder: the bikes and levels come from the sources.
    engine::Application::assetsPath = std::filesystem::path(RR_SOURCE_DIR) / "assets";
    rr::MyGamePrefs::mi_UIPageEnableID = 1;
    rr::LoadingManager::SceneName.clear();
    // The menus play on the built-in ad configuration: no remote documents, no menu ad.
    engine::Settings::define(rr::XMLReader::kEnabledSetting, false);
  }
  void TearDown() override {
    engine::World::Reset();
    engine::SceneManager::clearRegistry();
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dir_);
    engine::Log::setEcho(true);
  }
  static void frames(int n) { engine::MainLoop::RunFrames(n); }
  static int coins() { return engine::PlayerPrefs::GetInt(rr::MyGamePrefs::TotalCoins, 0); }
  static void setCoins(int c) { engine::PlayerPrefs::SetInt(rr::MyGamePrefs::TotalCoins, c); }

  // The real menu scenes, and empty stand-ins for the riding scenes.
  static void registerGameScenes() {
    rr::RegisterLoadingScene();
    rr::RegisterMenuScene();
    rr::RegisterGarageScene();
    registerEmpty("Forest", 4);
    registerEmpty("Snow", 5);
  }
  // Loads a scene and lets its page transitions settle.
  static void open(const std::string& scene) {
    engine::SceneManager::LoadScene(scene);
    frames(60);
    ASSERT_EQ(activeScene(), scene);
  }

  // The active button of that name that a pointer can reach: visible on screen,
  // not scaled away, interactable.
  static engine::Button* findButton(const std::string& name) {
    // Slid off the screen, clipped by a scrolling window or covered: not pressable.
    for (engine::Button* b : engine::FindObjectsOfType<engine::Button>())
      if (b->gameObject()->name == name && b->ReachableByPointer()) return b;
    return nullptr;
  }
  // A real pointer press and release on the button's centre, as a player does it.
  static void press(const std::string& name) {
    engine::Button* b = findButton(name);
    ASSERT_NE(b, nullptr) << "no pressable button \"" << name << "\"";
    engine::Vector2 at = b->gameObject()->GetComponent<engine::RectTransform>()->screenCenter();
    engine::EventSystem::Click(at);
    frames(1);
  }
  static std::string textOf(engine::Text* t) { return t ? t->text : std::string("<none>"); }
  static void seconds(float s) { engine::MainLoop::RunSeconds(s); }
  static std::string activeScene() { return engine::SceneManager::GetActiveScene().name; }
  // A scene with nothing in it, to arrive in.
  static void registerEmpty(const std::string& name, int index) {
    engine::SceneManager::Register(name, index,
                                   [name] { engine::GameObject::Create(name + "Root"); });
  }

  std::filesystem::path dir_;
};
