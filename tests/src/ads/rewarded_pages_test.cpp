/*
 * Plays rewarded videos through the buttons of the garage, the watch-to-unlock pop-up and the
 * sample scenes, then checks coins, toasts, labels and stored unlocks. A test opens the framework
 * first and then loads its scene, since the pages reach the ads through the shared AdManager and
 * AdController instances. Loading and showing are separate steps: a video is requested, polled
 * with videoReady, started by a press, and ended by the test through net().finish() or
 * net().close(). Payment arrives some frames after that ending, so results are polled with until,
 * while things that must not happen are checked after a fixed wait.
 */
#include <string>
#include <vector>

#include "engine/prefs/player_prefs.h"
#include "engine/ui/text.h"
#include "src/ads/ad_break_pop_handler.h"
#include "src/ads/in_game_sample.h"
#include "src/ads/level_complete_sample.h"
#include "src/ads/watch_to_unlock_pop_up.h"
#include "src/game/revive_page.h"
#include "src/menus/upgrade_manager.h"
#include "src/rewards/coins_added_pop_up.h"
#include "src/scenes/garage_scene.h"
#include "src/scenes/reward_pages.h"
#include "src/scenes/sample_scenes.h"
#include "tests/src/ads/pages_fixture.h"

using namespace engine;
using namespace rr;

namespace {

constexpr const char* kNoVideo = "Reward ad not available now";

// Videos asked for by the game's and the framework's pages, played by the desktop network
// with the test as the viewer.
class RewardedPagesTest : public rr::testing::PagesTest {
 protected:
  void openGarage() {
    RegisterGarageScene();
    openFramework();
    ASSERT_TRUE(SceneManager::LoadScene("Upgrade"));
    frames(60);
    ASSERT_TRUE(UpgradeManager::_instance);
  }
  // Checks the controller and its ad for null first, so it can be polled while no video object
  // exists.
  static bool videoReady() {
    AdController* ac = AdController::Instance.get();
    return ac && ac->AdmobRewardedAd && ac->AdmobRewardedAd->isLoaded();
  }
  static bool noticeOpen() {
    // The flag alone would not show that the notice is on screen, so its object must be active in
    // the hierarchy too.
    return AdBreakPopHandler::Instance && AdBreakPopHandler::Instance->IsOpened &&
           AdBreakPopHandler::Instance->gameObject()->activeInHierarchy();
  }
  // fill 0: every load fails (test adverts always fill, so as a fault).
  static void setNetwork(float latency, float fill) {
    // Only the sign of fill matters: 0.5 acts like 1. The fault list is written in both cases, so
    // an empty list replaces a failLoad left by an earlier call, and applySettings comes after all
    // three values are stored.
    Settings::setFloat("ads.latency", latency);
    Settings::setStringList(
        "ads.faults", fill > 0 ? std::vector<std::string>{} : std::vector<std::string>{"failLoad"});
    Settings::setFloat("ads.faultRate", 1.0f);
    net().applySettings();
  }
  // Reads the label the player sees rather than the stored balance, so a payment that never
  // refreshed the page would be noticed.
  static std::string garageCoins() { return UpgradeManager::_instance->Text_TotalCash[0]->text; }
};

TEST_F(RewardedPagesTest, GarageFreeCoinsPayThroughTheVideoAndTheToastSaysSo) {
  PlayerPrefs::SetInt(MyGamePrefs::TotalCoins, 200);
  openGarage();
  // Nothing preloaded yet: the press is told so, and asks for a video for next time.
  press("WatchVideo");
  EXPECT_EQ(toast(), kNoVideo);
  EXPECT_FALSE(videoOnScreen()) << "a video asked for that way must not play by itself";
  ASSERT_TRUE(until(videoReady));
  EXPECT_FALSE(videoOnScreen());

  press("WatchVideo");
  ASSERT_TRUE(until(videoOnScreen, 5));
  // videoShowing is a callable that may be unset, so it is tested before it is called.
  EXPECT_TRUE(RevivePage::videoShowing && RevivePage::videoShowing());
  frames(30);
  EXPECT_EQ(coins(), 200) << "paid before the video ended";
  ASSERT_TRUE(net().finish());
  // Waits for any change rather than for 1200, so a wrong amount fails the next check with its
  // value instead of timing out here. The sum is 200 + 1000.
  ASSERT_TRUE(until([] { return coins() != 200; }, 10));
  EXPECT_EQ(coins(), 1200);
  EXPECT_EQ(garageCoins(), "1200");
  EXPECT_EQ(toast(), "1000 coins added successfully");
  EXPECT_FALSE(RevivePage::videoShowing());

  // The next one is preloaded after the close; closed early, it pays nothing.
  ASSERT_TRUE(until(videoReady));
  press("WatchVideo");
  ASSERT_TRUE(until(videoOnScreen, 5));
  ASSERT_TRUE(net().close());
  // An absent payment cannot be polled for, so a full second is given for one to turn up.
  seconds(1.0f);
  EXPECT_EQ(coins(), 1200);
}

TEST_F(RewardedPagesTest, WithNothingToFillEveryPressShowsTheToastAndPaysNothing) {
  setNetwork(0.05f, 0.0f);
  openGarage();
  for (int i = 0; i < 3; ++i) {
    press("WatchVideo");
    EXPECT_EQ(toast(), kNoVideo);
    // Half a second is ten times the 0.05 s latency, which leaves each failed load time to end
    // before the next press asks again.
    seconds(0.5f);
    EXPECT_FALSE(videoOnScreen());
  }
  EXPECT_EQ(coins(), 0);
}

TEST_F(RewardedPagesTest, AdBreakNoticeCoversTheWaitAndItsCloseStopsTheVideoComingLater) {
  struct Case {
    const char* name;
    float latency, fill;
    bool playerCloses;  // presses the notice's close before the load ends
  };
  const Case cases[] = {{"loads and plays", 0.05f, 1.0f, false},
                        {"closed while loading", 1.0f, 1.0f, true},
                        {"fails to load", 0.05f, 0.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Runs the fixture again by hand so that no notice, loaded video or balance carries over
    // between cases. The first case also discards the fixture that the framework had just set up.
    TearDown();
    SetUp();
    PlayerPrefs::SetInt(MyGamePrefs::TotalCoins, 0);
    setNetwork(c.latency, c.fill);
    openGarage();
    AdManager::instance->M_Ad_Configs.IsRwdAdBreakEnabled = 1;

    press("WatchVideo");
    EXPECT_TRUE(noticeOpen());
    EXPECT_TRUE(RevivePage::videoShowing()) << "the revive countdown holds under the notice";
    if (!c.playerCloses) {
      ASSERT_TRUE(until(videoOnScreen, 30));
      ASSERT_TRUE(net().finish());
      ASSERT_TRUE(until([] { return coins() == 1000; }, 10));
      EXPECT_FALSE(noticeOpen()) << "the video's close closes the notice";
      continue;
    }
    // 0.3 s falls between the two latencies: the failing load (0.05 s) is already over, the slow
    // one (1 s) is still under way.
    seconds(0.3f);
    EXPECT_TRUE(noticeOpen()) << "still waiting (or failed): the notice stays";
    press("Btn_AdBreakClose");
    EXPECT_FALSE(noticeOpen());
    EXPECT_FALSE(RevivePage::videoShowing());
    // With the 0.3 s above this makes 1.8 s since the press, past the 1 s latency, so the slow
    // video has arrived and had its chance to start.
    seconds(1.5f);
    EXPECT_FALSE(videoOnScreen()) << "a video the player stopped waiting for never starts";
    EXPECT_EQ(coins(), 0);
    // Of the cases that get this far, only the one closed while loading has a video to play; the
    // failing one ends here with no coins.
    if (c.fill > 0) {
      // Loaded in the meantime: the next press plays it at once.
      ASSERT_TRUE(videoReady());
      press("WatchVideo");
      ASSERT_TRUE(until(videoOnScreen, 3));
      ASSERT_TRUE(net().finish());
      ASSERT_TRUE(until([] { return coins() == 1000; }, 10));
    }
  }
}

TEST_F(RewardedPagesTest, WatchToUnlockUnlocksExactlyTheOfferedBikeWhenTheVideoIsWatched) {
  // One character per bike, by index: bike 0 is owned and the first locked one is index 1.
  PlayerPrefs::SetString(MyGamePrefs::UnlockedBikes, "1000000000");
  openGarage();
  WatchToUnlockPopUp* pop = WatchToUnlockPopUp::instance.get();
  ASSERT_TRUE(pop);
  pop->Open();
  frames(60);
  ASSERT_EQ(pop->SelectedUpgradeIndex, 1);
  press("Btn_WatchToUnlock");
  EXPECT_EQ(toast(), kNoVideo);
  ASSERT_TRUE(until(videoReady));
  press("Btn_WatchToUnlock");
  ASSERT_TRUE(until(videoOnScreen, 5));
  // Bike 2 bought in the garage while the video plays: it stays bought.
  PlayerPrefs::SetString(MyGamePrefs::UnlockedBikes, "1010000000");
  ASSERT_TRUE(net().finish());
  ASSERT_TRUE(until([pop] { return !pop->gameObject()->activeSelf(); }, 10));
  // The unlock must set its own position in the string as stored now: 1010000000 becomes
  // 1110000000. Writing back a copy taken when the pop-up opened would give 1100000000 and lose
  // bike 2.
  EXPECT_EQ(PlayerPrefs::GetString(MyGamePrefs::UnlockedBikes, ""), "1110000000");
  EXPECT_EQ(toast(), "Congratulations! New Bike Unlocked.");
  EXPECT_FALSE(AdManager::instance->Upgrades_N_Camera->activeSelf());
  pop->Open();
  // Indexes 0 to 2 are now owned, so the next offer is 3.
  EXPECT_EQ(pop->SelectedUpgradeIndex, 3);
}

TEST_F(RewardedPagesTest, ABikeUnlockedByAVideoIsReadyToRideInTheGarageAtOnce) {
  PlayerPrefs::SetString(MyGamePrefs::UnlockedBikes, "1000000000");
  openGarage();
  // Puts the garage on the very bike the pop-up will offer, so its Buy button has to give way to
  // Play without the bike being selected again.
  press("Btn_NextBike");
  frames(30);
  ASSERT_TRUE(visible("Btn_Buy"));
  WatchToUnlockPopUp* pop = WatchToUnlockPopUp::instance.get();
  ASSERT_TRUE(pop);
  pop->Open();
  frames(60);
  ASSERT_EQ(pop->SelectedUpgradeIndex, 1);
  press("Btn_WatchToUnlock");
  ASSERT_TRUE(until(videoReady));
  press("Btn_WatchToUnlock");
  ASSERT_TRUE(until(videoOnScreen, 5));
  ASSERT_TRUE(net().finish());
  ASSERT_TRUE(until([pop] { return !pop->gameObject()->activeSelf(); }, 10));
  frames(30);
  EXPECT_FALSE(visible("Btn_Buy"));
  EXPECT_TRUE(visible("Btn_Play"));
}

TEST_F(RewardedPagesTest, SampleMenuReportsItsPageAfterTheMenuAdDelay) {
  RegisterSampleScenes();
  openFramework();
  AdManager::instance->menuAdDelay = 1.0f;
  ASSERT_TRUE(SceneManager::LoadScene("MenuSample"));
  frames(1);
  ASSERT_EQ(AdManager::instance->CurrentLevel, 0);
  // The checks sit on both sides of the 1 s delay: 0.9 s is too early, 0.9 + 0.2 = 1.1 s is past
  // it.
  seconds(0.9f);
  EXPECT_EQ(AdManager::instance->CurrentLevel, 0) << "reported early";
  seconds(0.2f);
  EXPECT_EQ(AdManager::instance->CurrentLevel, 1);
}

TEST_F(RewardedPagesTest, SampleMenuVideoOpensTheCoinsAddedPopUpWithItsCoins) {
  RegisterSampleScenes();
  openFramework();
  BuildRewardPages(*AdManager::instance);
  frames(1);
  ASSERT_TRUE(SceneManager::LoadScene("MenuSample"));
  frames(2);
  // Requested directly and awaited, so that the button press finds a video and plays it at once.
  AdManager::instance->RequestRewardVideo();
  ASSERT_TRUE(until(videoReady));
  press("Btn_WatchVideo");
  ASSERT_TRUE(until(videoOnScreen, 5));
  ASSERT_TRUE(net().finish());
  CoinsAddedPopUp* pop = CoinsAddedPopUp::instance.get();
  ASSERT_TRUE(pop);
  ASSERT_TRUE(until([pop] { return pop->gameObject()->activeSelf(); }, 10));
  EXPECT_EQ(pop->RewardDesc->text, "1000");
  EXPECT_EQ(pop->Desc->text, "Thank you for Watching!");
}

TEST_F(RewardedPagesTest, SampleLevelCompleteDoublesForAVideoAndNextReportsTheNextLevel) {
  RegisterSampleScenes();
  openFramework();
  // A static that outlives the scene, so it is set before loading, and the scene reports level 3
  // from it. The Next press leaves it at 4.
  InGameSample::CurrentLvl = 3;
  ASSERT_TRUE(SceneManager::LoadScene("InGameSample"));
  frames(2);
  EXPECT_EQ(AdManager::instance->CurrentLevel, 3);
  EXPECT_FALSE(visible("Btn_LC")) << "the level buttons wait 3 s";
  seconds(3.1f);
  press("Btn_LC");
  frames(40);
  LevelCompleteSample* lc = LevelCompleteSample::instance.get();
  ASSERT_TRUE(lc);
  EXPECT_EQ(lc->CoinsTxt->text, "Reward:500");
  AdManager::instance->RequestRewardVideo();
  ASSERT_TRUE(until(videoReady));
  press("Btn_DoubleReward");
  ASSERT_TRUE(until(videoOnScreen, 5));
  ASSERT_TRUE(net().finish());
  // The video doubles this level's own 500 coins; the label is compared once the field has
  // changed.
  ASSERT_TRUE(until([lc] { return lc->LvlCompleteCoins == 1000; }, 10));
  EXPECT_EQ(lc->CoinsTxt->text, "Reward:1000");
  press("Btn_Next");
  frames(2);
  EXPECT_EQ(InGameSample::CurrentLvl, 4);
  EXPECT_EQ(AdManager::instance->CurrentLevel, 4);
}

}  // namespace
