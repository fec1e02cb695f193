#pragma once
#include <chrono>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/platform/settings.h"
#include "engine/services/desktop_ad_network.h"
#include "engine/ui/text.h"
#include "src/ads/ad_controller.h"
#include "src/ads/ad_manager.h"
#include "src/rewards/date_controller.h"
#include "src/scenes/launch_scene.h"
#include "src/services/game_settings.h"
#include "src/ui/toast_handler.h"
#include "tests/src/menus/menus_fixture.h"

// The real first scene with the framework's services and the reward pop-ups, the menus
// behind it, the desktop ad network with the test as the viewer, and a fresh store and
// reward clock per case.
class RewardsTest : public MenusTest {
 protected:
  void SetUp() override {
    engine::Settings::clear();
    rr::DefineGameSettings();
    engine::DesktopAdNetwork::DefineSettings();
    engine::Settings::setFloat("ads.latency", 0.05f);
    engine::Settings::setString("ads.viewer.mode", "player");
    engine::Settings::setBool("ads.lockstep", true);
    // The built-in ad configuration: no menu ad unless a case brings one.
    engine::Settings::setBool("remote.enabled", false);
    MenusTest::SetUp();  // resets the world, and the network with it
    rr::DateController::ResetClock();
    rr::RegisterLaunchScene();
    registerGameScenes();
  }
  void TearDown() override {
    rr::DateController::ResetClock();
    MenusTest::TearDown();
    engine::Settings::clear();
    net().applySettings();
  }

  // What the toast shows, or nothing while it is hidden.
  static std::string toast() {
    rr::ToastHandler* t = rr::ToastHandler::Instance.get();
    if (!t || !t->showing() || !t->ToastTxt) return "";
    return t->ToastTxt->text;
  }
  static engine::DesktopAdNetwork& net() { return engine::DesktopAdNetwork::instance(); }
  static bool videoOnScreen() {
    return net().screen().fullScreen == engine::DesktopAdNetwork::FullScreen::Rewarded;
  }
  // A rewarded video is loaded and waiting to be shown.
  static bool videoReady() {
    auto* ac = rr::AdController::Instance.get();
    return ac && ac->AdmobRewardedAd && ac->AdmobRewardedAd->isLoaded();
  }
  template <class F>
  static bool until(F f, int limit = 900) {
    for (int i = 0; i < limit && !f(); ++i) frames(1);
    return f();
  }
  enum class Viewer { Finish, CloseEarly };
  // The player in front of the video that the last press started.
  static void watch(Viewer v) {
    ASSERT_TRUE(until(videoOnScreen)) << "no video came on screen";
    if (v == Viewer::Finish)
      net().finish();
    else
      net().close();
    frames(5);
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
