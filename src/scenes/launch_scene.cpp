/*
 * Builds the first scene: a loading canvas and one long-lived object carrying the framework's
 * services. BuildLaunchScene makes the canvas, calls BuildFrameworkServices and then hands the
 * canvas and its percentage text to the AdManager it gets back. On the way, ApplyIdentity and
 * ApplyAdUnits copy values from the settings into the two ad components. RegisterLaunchScene ties
 * the builder to build index 0.
 */
#include "src/scenes/launch_scene.h"

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/settings.h"
#include "engine/ui/text.h"
#include "src/ads/ad_controller.h"
#include "src/ads/ad_manager.h"
#include "src/ads/dont_destroy_on_load.h"
#include "src/ads/menu_pop_up_queue.h"
#include "src/game/callbacks_controller.h"
#include "src/menus/menu_widgets.h"
#include "src/remote/xml_reader.h"
#include "src/rewards/date_controller.h"
#include "src/rewards/reward_offers.h"
#include "src/scenes/framework_pop_ups.h"
#include "src/scenes/platform_services.h"
#include "src/scenes/promotion_pages.h"
#include "src/scenes/reward_pages.h"
#include "src/shared/game_names.h"

namespace rr {

using engine::Color;
using engine::GameObject;
using W = MenuWidgets;
using S = MenuStyle;

namespace {

// An undefined key gives an empty string, so callers need no check of their own.
std::string setting(const std::string& key) {
  return engine::Settings::defined(key) ? engine::Settings::getString(key) : std::string();
}

// Who publishes the game and where its documents live come from the settings.
void ApplyIdentity(AdManager* ads) {
  // A name the lookup does not know leaves the manager's present value in place; the category
  // below works the same way.
  if (auto p = PublisherNamed(setting("publisher"))) ads->m_publisher = *p;
  if (auto c = GameCategoryNamed(setting("category"))) ads->Game_Category = *c;
  // Only the exact word "portrait" turns this off. An undefined setting reads as empty and so
  // counts as landscape.
  ads->b_IslandScape = setting("orientation") != "portrait";
  ads->AllCommonUrl =
      AdManager::RemoteHost(setting("remote.configHost")) + "/ads2018/allcomman.xml";
}

void ApplyAdUnits(AdController* ac) {
  ac->AdmobInterstialID = setting("ads.unit.interstitial");
  ac->AdmobRewardedID = setting("ads.unit.rewarded");
  ac->AdmobBannerID = setting("ads.unit.banner");
  ac->AdmobAppOpenID = setting("ads.unit.appOpen");
  // The two optional keys are tested first, so leaving them out keeps the controller's own
  // defaults, unlike the unit ids above, which become empty.
  if (engine::Settings::defined("ads.testMode"))
    ac->IsAdMobTest = engine::Settings::getBool("ads.testMode");
  if (engine::Settings::defined("ads.testDevices"))
    ac->testDeviceIds = engine::Settings::getStringList("ads.testDevices");
}

void BuildLaunchScene() {
  // The loading display belongs to this scene only: it goes with it once the menu is up.
  GameObject* canvas = W::Canvas("LaunchCanvas", 20);
  W::Backdrop("Backdrop", canvas, Color::Hex(0x15324f), Color::Hex(0x2f7f8f));
  W::Label("Title", canvas, "RING RIDER", 84, S::kWhite, {0.5f, 0.5f}, {0, 120}, {900, 110}, true);
  engine::Text* percent = W::Label("LoadingTxt", canvas, "Loading 0%", 30, S::kGold, {0.5f, 0.5f},
                                   {0, -80}, {480, 44}, true);

  AdManager* ads = BuildFrameworkServices();
  // Set only once the services are built, so nothing that runs while they are being added can
  // count on the loading display.
  ads->Loading = canvas;
  ads->LoadingTxt = percent;
}

}  // namespace

AdManager* BuildFrameworkServices() {
  // The framework's services, alive for the whole run.
  GameObject* services = GameObject::Create("FrameworkServices");
  // Everything added to this one object shares its lifetime; the launch canvas is a separate
  // object and does not.
  services->AddComponent<DontDestroyOnLoad>();
  // The manager comes first because the reward pages and pop-ups built below take it as an
  // argument.
  auto* ads = services->AddComponent<AdManager>();
  ApplyIdentity(ads);
  ads->M_Ad_Configs.Load(Ad_Configs::DefaultFile());
  ApplyAdUnits(services->AddComponent<AdController>());
  services->AddComponent<CallbacksController>();
  services->AddComponent<DateController>();
  services->AddComponent<MenuPopUpQueue>();
  services->AddComponent<RewardOffers>();
  BuildRewardPages(*ads);
  AddPlatformServices(services);
  BuildFrameworkPopUps(ads);
  services->AddComponent<XMLReader>();
  BuildPromotionPages();
  return ads;
}

void RegisterLaunchScene() {
  engine::SceneManager::Register(SceneNames::kLaunch, 0, BuildLaunchScene);
}

}  // namespace rr
