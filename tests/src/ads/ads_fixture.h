#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/settings.h"
#include "engine/prefs/player_prefs.h"
#include "engine/services/desktop_ad_network.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "src/ads/ad_controller.h"
#include "src/ads/ad_manager.h"
#include "src/ads/dont_destroy_on_load.h"
#include "src/game/callbacks_controller.h"
#include "src/services/game_settings.h"
#include "src/shared/my_game_prefs.h"
#include "tests/support/test_folder.h"

namespace rr::testing {

// The framework's services on a surviving object, the desktop ad network behind them
// (the test plays the viewer), a fresh preferences file and an empty scene to start in.
class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    engine::Application::isHeadless = true;
    engine::Application::assetsPath = std::filesystem::path(RR_SOURCE_DIR) / "assets";
    engine::Settings::clear();
    DefineGameSettings();
    engine::Settings::setFloat("ads.latency", 0.05f);
    engine::Settings::setString("ads.viewer.mode", "player");
    engine::Settings::setBool("ads.lockstep", true);
    // The built-in ad configuration: the remote documents would override what a case sets.
    engine::Settings::setBool("remote.enabled", false);
    engine::SceneManager::clearRegistry();
    engine::World::Reset();  // the network too, with the settings above
    dir_ = FreshTestFolder("rr_ads");
    ASSERT_TRUE(engine::PlayerPrefs::Open(dir_));
    engine::SceneManager::Register("Empty", 7, [] { engine::GameObject::Create("Nothing"); });
    engine::SceneManager::LoadScene("Empty");
    engine::MainLoop::RunFrames(1);
  }
  void TearDown() override {
    engine::World::Reset();
    engine::SceneManager::clearRegistry();
    engine::Settings::clear();
    net().applySettings();
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dir_);
    engine::Log::setEcho(true);
  }

  // The services as the first scene carries them, with the stored record's reset.
  void makeServices() {
    engine::GameObject* s = engine::GameObject::Create("Services");
    s->AddComponent<DontDestroyOnLoad>();
    ads = s->AddComponent<AdManager>();
    ads->M_Ad_Configs.InitValues();
    ac = s->AddComponent<AdController>();
    const auto& ids = engine::AdNetwork::sampleUnitIds();
    ac->AdmobInterstialID = ids.interstitial;
    ac->AdmobRewardedID = ids.rewarded;
    ac->AdmobBannerID = ids.banner;
    s->AddComponent<CallbacksController>();
    frames(1);
  }

  static engine::DesktopAdNetwork& net() { return engine::DesktopAdNetwork::instance(); }
  static void frames(int n) { engine::MainLoop::RunFrames(n); }
  static void seconds(float s) { engine::MainLoop::RunSeconds(s); }
  static engine::DesktopAdNetwork::FullScreen onScreen() { return net().screen().fullScreen; }
  // Frames until the condition holds; false after `limit` frames.
  template <class F>
  static bool until(F f, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (f()) return true;
      frames(1);
    }
    return f();
  }
  bool rewardedReady() const { return ac->AdmobRewardedAd && ac->AdmobRewardedAd->isLoaded(); }
  bool interstitialReady() const {
    return ac->AdmobInterstitialAd && ac->AdmobInterstitialAd->isLoaded();
  }
  static int coins() { return engine::PlayerPrefs::GetInt(MyGamePrefs::TotalCoins, 0); }

  // A real pointer press on the centre of the button of that name that a player can
  // reach: on screen and on top.
  static void press(const std::string& name) {
    for (engine::Button* b : engine::FindObjectsOfType<engine::Button>()) {
      if (b->gameObject()->name != name || !b->ReachableByPointer()) continue;
      engine::EventSystem::Click(
          b->gameObject()->GetComponent<engine::RectTransform>()->screenCenter());
      frames(1);
      return;
    }
    ADD_FAILURE() << "no pressable button " << name;
  }

  AdManager* ads = nullptr;
  AdController* ac = nullptr;
  std::filesystem::path dir_;
};

}  // namespace rr::testing
