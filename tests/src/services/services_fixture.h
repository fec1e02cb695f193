#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/screen.h"
#include "engine/services/analytics_app.h"
#include "engine/services/analytics_service.h"
#include "engine/services/share_sheet.h"
#include "engine/services/social_service.h"
#include "src/services/firebase_controller.h"
#include "tests/src/menus/menus_fixture.h"

// The first scene with its platform services, in a data folder of the test's own. A
// "launch" is a fresh world over the same data folder, as when the game starts again.
class ServicesTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    engine::Screen::reset();
    engine::ShareSheet::Reset();
    engine::SocialService::config().latencyMs = 20;
  }
  void TearDown() override {
    endRun();
    engine::AnalyticsService::config() = {};
    engine::SocialService::config() = {};
    engine::Screen::reset();
    MenusTest::TearDown();
  }

  // What the end of a run does to the services.
  static void endRun() {
    engine::World::Reset();
    engine::AnalyticsService::Shutdown();
    engine::SocialService::Shutdown();
  }
  // The first scene alone (no menu to go on to), started.
  static void launchAlone() {
    engine::SceneManager::clearRegistry();
    rr::RegisterLaunchScene();
    engine::SceneManager::LoadScene(0);
    frames(1);
  }
  // The whole game from its first scene; `toMenu`: on until the menu is up.
  static void launchGame(bool toMenu = true) {
    engine::SceneManager::clearRegistry();
    registerGameScenes();
    rr::RegisterLaunchScene();
    engine::SceneManager::LoadScene(0);
    frames(1);
    if (!toMenu) return;
    for (int i = 0; i < 600 && activeScene() != "F_Menu"; ++i) frames(1);
    frames(60);
    press("Btn_WelcomeClaim");  // the first launch's gift covers the menu until taken
    frames(30);
  }
  static void relaunch(bool alone = true) {
    endRun();
    alone ? launchAlone() : launchGame(false);
  }

  // Frames until `done` or a few seconds of wall time: the services answer on threads.
  template <class F>
  static bool framesUntil(F done) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  static bool analyticsUp() {
    return rr::FirebaseController::Instance &&
           rr::FirebaseController::Instance->IsFirebaseInitialized();
  }
  static std::vector<std::string> eventNames() {
    std::vector<std::string> out;
    if (auto app = engine::AnalyticsApp::DefaultInstance())
      for (const auto& e : app->RecentEvents(1000)) out.push_back(e.name);
    return out;
  }
  // The names in the event log file, in order.
  std::vector<std::string> loggedNames() const {
    std::vector<std::string> out;
    std::ifstream in(dir_ / "events.jsonl");
    for (std::string line; std::getline(in, line);)
      out.push_back(nlohmann::json::parse(line).at("name").get<std::string>());
    return out;
  }
};
