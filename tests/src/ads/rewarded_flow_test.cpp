#include <optional>

#include "ads_fixture.h"
#include "engine/ui/text.h"
#include "src/ads/ad_break_pop_handler.h"
#include "src/menus/menu_handler.h"
#include "src/scenes/framework_pop_ups.h"
#include "src/scenes/garage_scene.h"
#include "src/scenes/loading_scene.h"
#include "src/scenes/menu_scene.h"
#include "src/ui/toast_handler.h"

using engine::AdFault;
using engine::DesktopAdNetwork;

namespace rr::testing {
namespace {

// Rewarded videos the way a player gets them: the menu's free-coins button, the ad
// manager, the adapter and the desktop network, with the test as the viewer.
class RewardedFlowTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    RegisterMenuScene();
    RegisterLoadingScene();
    RegisterGarageScene();
    makeServices();
  }
  // The menu, and the first action report that issues the run's first preload.
  void openMenu() {
    engine::SceneManager::LoadScene("F_Menu");
    frames(60);
    press("Btn_Play");
    frames(30);
    press("Btn_Home");
    frames(30);
  }
  void pressWatchVideo() {
    press("Btn_FreeCash");
    frames(30);
    press("WatchVideo");
  }
  enum class Viewer { Finish, CloseEarly };
  void view(Viewer v) {
    ASSERT_TRUE(until([] { return onScreen() == DesktopAdNetwork::FullScreen::Rewarded; }));
    if (v == Viewer::Finish)
      net().finish();
    else
      net().close();
    frames(5);
  }
};

TEST_F(RewardedFlowTest, OnlyAVideoThatRewardedAndClosedPaysAndItPaysOnce) {
  openMenu();
  struct Case {
    const char* name;
    std::optional<AdFault> fault;
    Viewer viewer;
    int pays;
  } cases[] = {
      {"watched to the end", std::nullopt, Viewer::Finish, 1000},
      {"closed early", std::nullopt, Viewer::CloseEarly, 0},
      {"every notification twice", AdFault::Duplicate, Viewer::Finish, 1000},
      {"reward after the close", AdFault::RewardAfterClose, Viewer::Finish, 1000},
      {"closed without the reward", AdFault::CloseWithoutReward, Viewer::Finish, 0},
      {"duplicated, closed early", AdFault::Duplicate, Viewer::CloseEarly, 0},
      {"failed to show", AdFault::FailShow, Viewer::Finish, 0},
      {"watched again", std::nullopt, Viewer::Finish, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each video that ends, however it ends, preloads the next.
    ASSERT_TRUE(until([&] { return rewardedReady(); }));
    int before = coins();
    if (c.fault) net().injectFault(*c.fault);
    pressWatchVideo();
    if (c.fault == AdFault::FailShow) {
      frames(5);
      EXPECT_EQ(onScreen(), DesktopAdNetwork::FullScreen::None);
    } else {
      view(c.viewer);
    }
    frames(30);  // late or repeated notifications have had their chance
    EXPECT_EQ(coins() - before, c.pays);
    EXPECT_EQ(ads->rewarded().Pending(), c.pays == 0)
        << "a paid callback is gone; an unpaid one waits to be replaced";
    press("Btn_Home");
    frames(30);
  }
}

TEST_F(RewardedFlowTest, ASecondRequestReplacesTheFirstAndACallbackMayAskForMore) {
  openMenu();
  ASSERT_TRUE(until([&] { return rewardedReady(); }));
  int first = 0, second = 0, third = 0;
  ads->ShowRewardVideoWithCallback([&](bool r) { first += r ? 1 : 100; });
  ASSERT_TRUE(until([] { return onScreen() == DesktopAdNetwork::FullScreen::Rewarded; }));
  // Asked again while the first plays: nothing else is ready, so the second waits for
  // this one's outcome.
  ads->ShowRewardVideoWithCallback([&](bool r) {
    second += r ? 1 : 100;
    ads->ShowRewardVideoWithCallback([&](bool r2) { third += r2 ? 1 : 100; });
  });
  net().finish();
  frames(10);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(third, 0);
  EXPECT_TRUE(ads->rewarded().Pending()) << "the request made inside the callback is kept";
  ASSERT_TRUE(until([] { return onScreen() == DesktopAdNetwork::FullScreen::None; }));
}

TEST_F(RewardedFlowTest, AFailedPreloadIsAskedAgainOnTheNextPressWithoutPlayingItself) {
  BuildFrameworkPopUps(ads);
  net().injectFault(AdFault::FailLoad);
  openMenu();
  ASSERT_TRUE(until([&] { return !ac->IsRewardAdRequested; }));
  EXPECT_FALSE(rewardedReady());
  pressWatchVideo();
  ASSERT_TRUE(ToastHandler::Instance);
  EXPECT_EQ(ToastHandler::Instance->ToastTxt->text, "Reward ad not available now");
  EXPECT_TRUE(ac->IsRewardAdRequested) << "asked for one more";
  ASSERT_TRUE(until([&] { return rewardedReady(); }));
  frames(5);
  EXPECT_EQ(onScreen(), DesktopAdNetwork::FullScreen::None) << "it waits for the next press";
  int before = coins();
  press("WatchVideo");
  view(Viewer::Finish);
  EXPECT_EQ(coins() - before, 1000);
}

TEST_F(RewardedFlowTest, AdBreakModeLoadsOnRequestUnderTheNoticeAndPlaysAsSoonAsLoaded) {
  BuildFrameworkPopUps(ads);
  frames(1);
  auto noticeOpen = [] { return AdBreakPopHandler::Instance->IsOpened; };
  openMenu();
  ASSERT_TRUE(until([&] { return rewardedReady(); }));
  ads->M_Ad_Configs.IsRwdAdBreakEnabled = 1;
  // A video already loaded plays at once.
  int before = coins();
  pressWatchVideo();
  view(Viewer::Finish);
  EXPECT_EQ(coins() - before, 1000);
  EXPECT_FALSE(ac->IsRewardAdRequested) << "ad-break mode preloads nothing";
  EXPECT_FALSE(ac->AdmobRewardedAd);
  EXPECT_FALSE(noticeOpen());

  // Nothing loaded: the press opens the notice and requests one, which plays when it
  // arrives; its close closes the notice.
  before = coins();
  press("Btn_Home");
  frames(30);
  pressWatchVideo();
  EXPECT_TRUE(ac->IsRewardAdRequested);
  EXPECT_TRUE(noticeOpen());
  view(Viewer::Finish);
  EXPECT_FALSE(noticeOpen());
  EXPECT_EQ(coins() - before, 1000);

  // A failed load leaves the notice up for the player to close; the player closing it
  // while a video loads means that video waits for the next press.
  net().injectFault(AdFault::FailLoad);
  press("WatchVideo");
  ASSERT_TRUE(until([&] { return !ac->IsRewardAdRequested; }));
  EXPECT_TRUE(noticeOpen());
  AdBreakPopHandler::Instance->CloseByPlayer();
  press("WatchVideo");
  ASSERT_TRUE(noticeOpen());
  AdBreakPopHandler::Instance->CloseByPlayer();
  ASSERT_TRUE(until([&] { return rewardedReady(); }));
  frames(5);
  EXPECT_EQ(onScreen(), DesktopAdNetwork::FullScreen::None);
  before = coins();
  press("WatchVideo");
  view(Viewer::Finish);
  EXPECT_EQ(coins() - before, 1000);
}

}  // namespace
}  // namespace rr::testing
