#pragma once
#include <chrono>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "src/ads/ad_manager.h"
#include "src/rewards/date_controller.h"
#include "src/scenes/launch_scene.h"
#include "tests/src/menus/menus_fixture.h"

// The real first scene with the framework's services and the reward pop-ups, the menus
// behind it, and a fresh store and reward clock per case.
class RewardsTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    rr::DateController::ResetClock();
    rr::RegisterLaunchScene();
    registerGameScenes();
  }
  void TearDown() override {
    rr::DateController::ResetClock();
    MenusTest::TearDown();
  }

  // A start of the game, up to its menu with every entrance played.
  static void launch() {
    engine::World::Reset();
    engine::SceneManager::LoadScene("Launch");
    seconds(4.5f);
    ASSERT_EQ(activeScene(), "F_Menu");
  }
  // Another visit of the menu scene, and long enough for an offer to come in.
  static void visitMenu() {
    engine::SceneManager::LoadScene("F_Menu");
    seconds(2.5f);
  }
  static engine::GameObject* popUp(const std::string& name) {
    engine::GameObject* canvas = engine::GameObject::Find("RewardCanvas");
    if (!canvas) return nullptr;
    engine::Transform* t = canvas->transform()->Find(name);
    return t ? t->gameObject() : nullptr;
  }
  static bool showing(const std::string& name) {
    engine::GameObject* p = popUp(name);
    return p && p->activeInHierarchy();
  }
  static std::string textAt(const std::string& path) {
    engine::GameObject* p = popUp(path);
    auto* t = p ? p->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "<none>";
  }
  // Both stored moments `age` old.
  static void ageMoments(rr::DateController::TimeSpan offline, rr::DateController::TimeSpan daily) {
    using rr::DateController;
    engine::PlayerPrefs::SetString(DateController::kOfflineKey,
                                   DateController::Encode(DateController::Now() - offline));
    engine::PlayerPrefs::SetString(DateController::kDailyGiftKey,
                                   DateController::Encode(DateController::Now() - daily));
  }
};
