/*
 * Checks the ad manager and its controller against the desktop ad network, moving time on with
 * frames(), seconds() and until(). LaunchFlowTest loads the first scene and follows the timed path
 * to the menu, while PageActionsTest makes the services directly and reports pages and actions
 * through RunActions. Page reports request ads and action reports show them, so the tests compare
 * the manager's configuration and stamps, the controller's flags and what the network has on the
 * screen. Launch and visit counts live in PlayerPrefs, which the tests clear separately from the
 * world.
 */
#include "ads_fixture.h"
#include "engine/net/network.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/ui/text.h"
#include "src/scenes/garage_scene.h"
#include "src/scenes/launch_scene.h"
#include "src/scenes/loading_scene.h"
#include "src/scenes/menu_scene.h"

using engine::AdFault;
using engine::DesktopAdNetwork;
using engine::PlayerPrefs;
using engine::SceneManager;

namespace rr::testing {
namespace {

std::string activeScene() {
  return SceneManager::GetActiveScene().name;
}

// Registers the scenes that a launch can reach. manager() reads the static instance afresh on each
// call, because a world reset followed by a new first scene puts another object behind it.
class LaunchFlowTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    RegisterLaunchScene();
    RegisterMenuScene();
    RegisterLoadingScene();
    RegisterGarageScene();
  }
  static AdManager* manager() { return AdManager::instance; }
};

TEST_F(LaunchFlowTest, TheFirstSceneCountsTheLaunchShowsProgressAndOpensTheMenuAfterThreeSeconds) {
  struct Case {
    const char* name;
    int storedSessions;   // -1: never launched
    bool pictureArrives;  // a menu-ad picture is there when the welcome page reopens the way
    float menuBy;         // seconds after launch by which the menu is up
  } cases[] = {
      {"first launch", -1, false, 3.6f},
      {"fifth launch", 4, false, 3.6f},
      {"menu-ad picture already there", 0, true, 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::World::Reset();
    PlayerPrefs::DeleteAll();
    // The key is left out for a first launch, since a missing count and a stored 0 are different
    // starts.
    if (c.storedSessions >= 0) PlayerPrefs::SetInt("SessionCount", c.storedSessions);
    engine::Screen::setKeepAwake(false);
    SceneManager::LoadScene(0);
    frames(2);
    ASSERT_TRUE(manager());
    EXPECT_TRUE(engine::Screen::keepAwake()) << "the display stays awake while the game runs";
    // The manager keeps the count from before this launch and the store gets one more: 4 and 5 on
    // the fifth launch, 0 and 1 on the first.
    int sessions = c.storedSessions < 0 ? 0 : c.storedSessions;
    EXPECT_EQ(manager()->launch().SessionCount, sessions);
    EXPECT_EQ(PlayerPrefs::GetInt("SessionCount", -1), sessions + 1);
    EXPECT_EQ(manager()->gameObject()->name, "AdManager");
    if (c.pictureArrives) {
      // The 1 s here and the 0.5 s below add up to menuBy, well short of the usual 3 s: with a
      // picture present, LoadFirstScene opens the menu early.
      seconds(1.0f);
      manager()->MenuAdTexture = engine::Texture::White();
      manager()->LoadFirstScene();
      seconds(0.5f);
    } else {
      seconds(2.8f);
      EXPECT_EQ(activeScene(), "Launch") << "the menu waits 3 s";
      // The shown figure climbs 0.1 % a frame towards a point between 30 and 70 %.
      auto* text = engine::GameObject::Find("LoadingTxt")->GetComponent<engine::Text>();
      // stoi stops at the percent sign; the next check rebuilds the whole string, so stray
      // characters after the number would fail.
      int shown = std::stoi(text->text.substr(std::string("Loading ").size()));
      EXPECT_EQ(text->text, "Loading " + std::to_string(shown) + "%");
      EXPECT_EQ(shown, std::min(manager()->launch()._tempLoading,
                                static_cast<int>(manager()->launch().DummyLoadingvalue * 100.0f)));
      // At 60 frames a second 2.8 s is 168 frames, or 16.8 %, cut to 16. The upper limit is the
      // highest point the climb can aim at.
      EXPECT_GE(shown, 16);
      EXPECT_LE(shown, 70);
      seconds(c.menuBy - 2.8f);
    }
    EXPECT_EQ(activeScene(), "F_Menu");
    EXPECT_TRUE(manager()->launch().IsMenuLoaded);
    EXPECT_FALSE(engine::GameObject::Find("LoadingTxt")) << "the loading display went";
  }
}

TEST_F(LaunchFlowTest, TheLaunchActionIsTriedOnceThreeSecondsAfterTheMenuLoaded) {
  SceneManager::LoadScene(0);
  frames(2);
  AdManager* am = manager();
  // As a remote configuration may: the launch action on, from the first level.
  am->M_Ad_Configs.M_Ad_ButtonAction[0].IsActive = true;
  am->M_Ad_Configs.AdStartFromlvl = 0;
  ASSERT_TRUE(until([] { return activeScene() == "F_Menu"; }));
  EXPECT_FALSE(am->banner().IsForceHideBannerAd) << "banners allowed once the menu is up";
  float menuAt = engine::Time::time;
  // The waits of 2.9 s and then 0.2 s bracket the 3 s delay: the action must still be on just
  // before it and off just after.
  seconds(2.9f);
  EXPECT_TRUE(am->M_Ad_Configs.M_Ad_ButtonAction[0].IsActive);
  EXPECT_FALSE(AdController::Instance->IsRewardAdRequested);
  seconds(0.2f);
  // Nothing was loaded: nothing shows, the action is off, the delay restarts now.
  EXPECT_FALSE(am->M_Ad_Configs.M_Ad_ButtonAction[0].IsActive);
  EXPECT_NEAR(am->M_Ad_Configs.LastAdShownTime, menuAt + 3.0f, 0.05f);
  EXPECT_EQ(onScreen(), DesktopAdNetwork::FullScreen::None);
  EXPECT_TRUE(AdController::Instance->IsRewardAdRequested) << "the run's first preload";

  // Later scene loads schedule nothing more.
  am->M_Ad_Configs.M_Ad_ButtonAction[0].IsActive = true;
  // A second run of the check would switch the action off and move the stamp, so both are recorded
  // here to reveal it. The 4 s wait outlasts the 3 s delay.
  float stamp = am->M_Ad_Configs.LastAdShownTime;
  SceneManager::LoadScene("Upgrade");
  seconds(4.0f);
  EXPECT_EQ(am->M_Ad_Configs.LastAdShownTime, stamp);
  EXPECT_TRUE(am->M_Ad_Configs.M_Ad_ButtonAction[0].IsActive);
}

TEST_F(LaunchFlowTest, ASecondManagerGoesAndAManagerOutsideTheFirstSceneRunsNoLaunch) {
  SceneManager::LoadScene(0);
  ASSERT_TRUE(until([] { return activeScene() == "F_Menu"; }));
  AdManager* first = manager();
  SceneManager::LoadScene(0);  // the first scene once more
  frames(3);
  SceneManager::LoadScene("F_Menu");
  seconds(5.0f);
  EXPECT_EQ(manager(), first);
  EXPECT_EQ(engine::FindObjectsOfType<AdManager>().size(), 1u);
  EXPECT_EQ(PlayerPrefs::GetInt("SessionCount", 0), 1) << "one launch counted";

  // A manager made in any other scene answers reports and starts nothing.
  engine::World::Reset();
  PlayerPrefs::DeleteAll();
  std::string here = activeScene();
  makeServices();
  frames(240);
  EXPECT_EQ(activeScene(), here);
  EXPECT_FALSE(PlayerPrefs::HasKey("SessionCount"));
  EXPECT_FALSE(ads->launch().IsLaunchAdChecked);
  SceneManager::LoadScene("F_Menu");
  seconds(4.0f);
  EXPECT_FALSE(ads->launch().IsLaunchAdChecked);
}

// Reports as the pages make them, answered by the desktop network.
class PageActionsTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    makeServices();
  }
  // Leaves the ad up for 2.1 s before closing it, then runs three frames so that the controller
  // has handled the close when the test looks. The time spent here also counts towards AdDelay.
  void closeInterstitial() {
    seconds(2.1f);
    net().close();
    frames(3);
  }
};

TEST_F(PageActionsTest, InterstitialsAreRequestedOnPagesAndShownOnActionsByDelayAndLevel) {
  ads->M_Ad_Configs.AdDelay = 10;
  ads->M_Ad_Configs.AdStartFromlvl = 3;
  // With a delay of 10, a stamp of -10 means that the delay is over from time 0, so only the level
  // can hold the first ad back.
  ads->M_Ad_Configs.LastAdShownTime = -10.0f;
  // The in-game page of the level before the first one asks already...
  ads->RunActions(PageType::InGame, 2, 0);
  EXPECT_TRUE(ac->IsInterstitialAdRequested);
  ASSERT_TRUE(until([&] { return interstitialReady(); }));
  ads->RunActions(PageType::InGame, 2, 0);
  EXPECT_EQ(net().stats().loadsRequested, 1) << "one load while one is on its way or ready";
  // ...but its win shows nothing: the level is too low, and the clock is not stamped.
  ads->RunActions(Actiontype::Lvl_Win, 2, 0);
  EXPECT_EQ(onScreen(), DesktopAdNetwork::FullScreen::None);
  EXPECT_EQ(ads->M_Ad_Configs.LastAdShownTime, -10.0f);
  // The next level's win shows it.
  ads->RunActions(PageType::InGame, 3, 0);
  ads->RunActions(Actiontype::Lvl_Win, 3, 0);
  EXPECT_EQ(onScreen(), DesktopAdNetwork::FullScreen::Interstitial);
  float shownAt = ads->M_Ad_Configs.LastAdShownTime;
  EXPECT_NEAR(shownAt, engine::Time::time, 1e-4);
  closeInterstitial();
  EXPECT_FALSE(ac->AdmobInterstitialAd) << "a closed interstitial is dropped";

  // Within the delay: requested, ready, not shown, not stamped.
  ads->RunActions(PageType::InGame, 3, 0);
  ASSERT_TRUE(until([&] { return interstitialReady(); }));
  ads->RunActions(Actiontype::Lvl_Fail, 3, 0);
  EXPECT_EQ(onScreen(), DesktopAdNetwork::FullScreen::None);
  EXPECT_EQ(ads->M_Ad_Configs.LastAdShownTime, shownAt);
  // The delay is game time: a paused game does not wait it out.
  engine::Time::timeScale = 0.0f;
  // At 60 a second these frames would be 15 s, more than the delay of 10, but with a time scale of
  // 0 they add nothing to game time.
  engine::MainLoop::RunFrames(900);
  engine::Time::timeScale = 1.0f;
  ads->RunActions(Actiontype::Lvl_Fail, 3, 0);
  EXPECT_EQ(onScreen(), DesktopAdNetwork::FullScreen::None);
  seconds(10.0f);
  ads->RunActions(Actiontype::Lvl_Fail, 3, 0);
  EXPECT_EQ(onScreen(), DesktopAdNetwork::FullScreen::Interstitial);
  closeInterstitial();

  // One that fails to show counts as closed: the next page asks for a fresh one.
  ads->RunActions(PageType::InGame, 4, 0);
  ASSERT_TRUE(until([&] { return interstitialReady(); }));
  // Waits past the delay, so that the injected fault is what keeps the ad from showing.
  seconds(11.0f);
  net().injectFault(AdFault::FailShow);
  ads->RunActions(Actiontype::Lvl_Win, 4, 0);
  frames(3);
  EXPECT_FALSE(ac->AdmobInterstitialAd);
  EXPECT_FALSE(ac->IsInterstitialAdRequested);
  int64_t before = net().stats().loadsRequested;
  ads->RunActions(PageType::InGame, 4, 0);
  EXPECT_EQ(net().stats().loadsRequested, before + 1);

  // An action switched off shows nothing; ads off requests nothing.
  ads->M_Ad_Configs.M_Ad_ButtonAction[static_cast<size_t>(Actiontype::Lvl_Fail)].IsActive = false;
  ads->RunActions(PageType::InGame, 5, 0);
  ASSERT_TRUE(until([&] { return interstitialReady(); }));
  seconds(11.0f);
  ads->RunActions(Actiontype::Lvl_Fail, 5, 0);
  EXPECT_EQ(onScreen(), DesktopAdNetwork::FullScreen::None);
  // The same loaded ad shows for the win, which proves that neither the delay nor the level held
  // back the Lvl_Fail report.
  ads->RunActions(Actiontype::Lvl_Win, 5, 0);
  EXPECT_EQ(onScreen(), DesktopAdNetwork::FullScreen::Interstitial) << "the win still may";
  closeInterstitial();
  ads->M_Ad_Configs.IsAdsOn = 0;
  int64_t loads = net().stats().loadsRequested;
  // The last ad was closed, so with ads on this report would start a load.
  ads->RunActions(PageType::InGame, 6, 0);
  EXPECT_EQ(net().stats().loadsRequested, loads);
}

TEST_F(PageActionsTest, TheBannerFollowsEachPageWithOneViewAcrossFailures) {
  auto banner = [] { return net().screen().bannerVisible; };
  // Until the menu or a ride is reported, nothing asks for a banner.
  ads->RunActions(PageType::Pause, 1, 0);
  EXPECT_FALSE(ac->IsBannerAdRequested);
  ads->RunActions(PageType::Menu, 1, 0);
  // Set before the Pause report, so it hits the first banner load; the retry comes with the next
  // Pause report.
  net().injectFault(AdFault::FailLoad);
  ads->RunActions(PageType::Pause, 1, 0);
  EXPECT_TRUE(ac->IsBannerAdRequested);
  ASSERT_TRUE(until([&] { return !ac->IsBannerAdRequested; }));
  EXPECT_FALSE(ac->AdmobBannerView) << "a failed view goes before the retry";
  EXPECT_FALSE(banner());
  ads->RunActions(PageType::Pause, 1, 0);
  ASSERT_TRUE(until([&] { return ac->IsAdmobBannerAdLoaded; }));
  frames(2);
  EXPECT_TRUE(banner());
  EXPECT_TRUE(ac->IsShowingAdmobBannerAd);
  ads->RunActions(PageType::InGame, 1, 0);
  EXPECT_FALSE(banner());
  // Hiding keeps the loaded view, so coming back needs no further load. The three loads counted
  // below are the failed banner, the good one and the InGame page's interstitial.
  ads->RunActions(PageType::Pause, 1, 0);
  EXPECT_TRUE(banner());
  EXPECT_EQ(net().stats().loadsRequested, 2 + 1) << "two banner loads and one interstitial";

  // Loaded while its page is already gone: hidden at once.
  engine::World::Reset();
  makeServices();
  ads->RunActions(PageType::Menu, 1, 0);
  ads->RunActions(PageType::Pause, 1, 0);
  // Reported before the load ends, so the banner arrives when the current page no longer wants it.
  ads->RunActions(PageType::Settings, 1, 0);
  ASSERT_TRUE(until([&] { return ac->IsAdmobBannerAdLoaded; }));
  frames(2);
  EXPECT_FALSE(banner());
  EXPECT_FALSE(ac->IsShowingAdmobBannerAd);
}

TEST_F(PageActionsTest, VisitCountersPersistAndValuesOutsideTheEnumerationsAreIgnored) {
  struct Step {
    PageType page;
    const char* key;
    int storedAfter;
  } steps[] = {
      {PageType::LvlSelection, "LevelsPageNavigationCount", 2},
      {PageType::LvlSelection, "LevelsPageNavigationCount", 3},
      {PageType::Upgrade, "UpgradePageNavigationCount", 2},
      {PageType::LvlSelection, "LevelsPageNavigationCount", 4},
  };
  // The first visit stores 2, so a missing count is taken as 1. The Upgrade visit in between
  // leaves the level page's key at 3, and PageNavigateCount follows whichever page was reported
  // last.
  for (const Step& s : steps) {
    ads->RunActions(s.page, 1, 0);
    EXPECT_EQ(PlayerPrefs::GetInt(s.key, 0), s.storedAfter) << s.key;
    EXPECT_EQ(ads->PageNavigateCount, s.storedAfter);
  }
  // The reports below carry level 1, so a 7 that stays shows that they were dropped before their
  // level was taken over.
  ads->CurrentLevel = 7;
  ads->RunActions(static_cast<PageType>(10), 1, 0);
  ads->RunActions(static_cast<PageType>(-1), 1, 0);
  ads->RunActions(static_cast<Actiontype>(9), 1, 0);
  EXPECT_EQ(ads->CurrentLevel, 7) << "not a page nor an action: ignored";
  EXPECT_FALSE(ac->IsRewardAdRequested);
}

}  // namespace
}  // namespace rr::testing

namespace rr::testing {
namespace {

// In these cases network 1 alone enters the interstitial order, once per entry: {1, 1} gives 2 and
// {2, 3} gives 0.
TEST_F(PageActionsTest, RotationBookkeepingAndThePromotionAddress) {
  struct Case {
    std::vector<int> interstitials, banners;
    size_t order;  // networks in the adapter's interstitial order
  } cases[] = {{{1}, {1}, 1}, {{1, 1}, {1, 2, 3}, 2}, {{2, 3}, {}, 0}};
  for (const Case& c : cases) {
    ads->M_Ad_Configs.RotationAdsList = c.interstitials;
    ads->M_Ad_Configs.RotationBannerAdsList = c.banners;
    // Cleared first, so the check below proves that SetInitialAdIndex itself sets the flag in each
    // case.
    ads->banner().IsForceHideBannerAd = false;
    ads->SetInitialAdIndex();
    EXPECT_EQ(ac->Interstital_Pref_Order.size(), c.order);
    EXPECT_EQ(ac->possibleInterstitialRequestTypeCount, static_cast<int>(c.order));
    EXPECT_EQ(ads->AdIndexAtRAdsList, -1);
    EXPECT_EQ(ads->AdIndexAtBannerAdsList, 0) << "from -1 to 0 whatever the list's length";
    EXPECT_TRUE(ads->banner().IsForceHideBannerAd);
    EXPECT_EQ(ads->M_Ad_Configs.LastAdShownTime, -static_cast<float>(ads->M_Ad_Configs.AdDelay));
  }
  // Whatever the lists say, the one network serves.
  ads->RunActions(PageType::InGame, 1, 0);
  EXPECT_TRUE(ac->IsInterstitialAdRequested);

  // The host is stored under the publisher's name and ends in a slash, so the path follows it
  // directly. A publisher value of 3 or a category value of 8 gives an empty string instead of a
  // partial address.
  engine::Settings::setString("remote.promotionHost.Tidewick", "https://tidewick.example/");
  EXPECT_EQ(AdManager::PromotionUrl(e_publisher::Tidewick, GameCategory::Match3),
            "https://tidewick.example/PromotionXmls/Match3.xml");
  EXPECT_EQ(AdManager::PromotionUrl(static_cast<e_publisher>(3), GameCategory::Racing), "");
  EXPECT_EQ(AdManager::PromotionUrl(e_publisher::Harborlane, static_cast<GameCategory>(8)), "");
}

}  // namespace
}  // namespace rr::testing
