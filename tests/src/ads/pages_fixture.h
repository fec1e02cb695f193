#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/address_opener.h"
#include "engine/platform/settings.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/screen.h"
#include "engine/services/desktop_ad_network.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "src/ads/ad_controller.h"
#include "src/ads/ad_manager.h"
#include "src/ads/dont_destroy_on_load.h"
#include "src/game/callbacks_controller.h"
#include "src/scenes/framework_pop_ups.h"
#include "src/services/game_settings.h"
#include "src/shared/my_game_prefs.h"
#include "src/ui/toast_handler.h"
#include "tests/support/test_folder.h"

namespace rr::testing {

// A fresh world and preference store per case; assets from the source tree.
class PagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    engine::Application::isHeadless = true;
    // The desktop ad network with a quick fill; the test plays the viewer.
    engine::Settings::clear();
    DefineGameSettings();
    engine::Settings::setFloat("ads.latency", 0.05f);
    engine::Settings::setString("ads.viewer.mode", "player");
    engine::Settings::setBool("ads.lockstep", true);
    engine::World::Reset();
    engine::SceneManager::clearRegistry();
    dir_ = FreshTestFolder("rr-pages");
    ASSERT_TRUE(engine::PlayerPrefs::Open(dir_));
    engine::Application::assetsPath = std::filesystem::path(RR_SOURCE_DIR) / "assets";
    engine::Time::timeScale = 1.0f;
    engine::AddressOpener::reset();
  }
  void TearDown() override {
    engine::World::Reset();
    engine::SceneManager::clearRegistry();
    engine::Settings::clear();
    net().applySettings();
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dir_);
    engine::Time::timeScale = 1.0f;
    engine::Log::setEcho(true);
  }

  // A scene with the framework's services and pop-ups as the first scene has them (but
  // not the first scene: no launch flow), plus whatever `more` adds.
  void openFramework(std::function<void()> more = {}) {
    engine::SceneManager::Register("Pages", 7, [more] {
      engine::GameObject* services = engine::GameObject::Create("FrameworkServices");
      services->AddComponent<DontDestroyOnLoad>();
      auto* ads = services->AddComponent<AdManager>();
      ads->M_Ad_Configs.Load(Ad_Configs::DefaultFile());
      auto* ac = services->AddComponent<AdController>();
      const auto& ids = engine::AdNetwork::sampleUnitIds();
      ac->AdmobInterstialID = ids.interstitial;
      ac->AdmobRewardedID = ids.rewarded;
      ac->AdmobBannerID = ids.banner;
      services->AddComponent<CallbacksController>();
      BuildFrameworkPopUps(ads);
      if (more) more();
    });
    ASSERT_TRUE(engine::SceneManager::LoadScene("Pages"));
    frames(2);
    ASSERT_TRUE(AdManager::instance);
  }

  static engine::DesktopAdNetwork& net() { return engine::DesktopAdNetwork::instance(); }
  static bool videoOnScreen() {
    return net().screen().fullScreen == engine::DesktopAdNetwork::FullScreen::Rewarded;
  }
  // Frames until the condition holds; false after `limit` frames.
  template <class F>
  static bool until(F f, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (f()) return true;
      frames(1);
    }
    return f();
  }
  // The text the toast shows, or "(hidden)".
  static std::string toast();

  static void frames(int n) { engine::MainLoop::RunFrames(n); }
  // Real seconds, at 60 frames a second: the same at any time scale.
  static void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
  static int coins() { return engine::PlayerPrefs::GetInt(MyGamePrefs::TotalCoins, 0); }

  // The button of that name a pointer can reach: on screen, not scaled away, on top.
  static engine::Button* findButton(const std::string& name) {
    for (engine::Button* b : engine::FindObjectsOfType<engine::Button>())
      if (b->gameObject()->name == name && b->ReachableByPointer()) return b;
    return nullptr;
  }
  // A real pointer press and release on the button's centre.
  static void press(const std::string& name) {
    engine::Button* b = findButton(name);
    ASSERT_NE(b, nullptr) << "no pressable button \"" << name << "\"";
    engine::EventSystem::Click(
        b->gameObject()->GetComponent<engine::RectTransform>()->screenCenter());
    frames(1);
  }
  static bool visible(const std::string& name) { return findButton(name) != nullptr; }

  std::filesystem::path dir_;
};

inline std::string PagesTest::toast() {
  ToastHandler* t = ToastHandler::Instance.get();
  if (!t || !t->showing()) return "(hidden)";
  return t->ToastTxt->text;
}

}  // namespace rr::testing
