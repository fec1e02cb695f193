#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/address_opener.h"
#include "engine/services/analytics_app.h"
#include "engine/services/analytics_service.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "src/ads/ad_manager.h"
#include "src/game/collision_handler.h"
#include "src/game/game_manager.h"
#include "src/game/in_game_ui_handler.h"
#include "src/game/level_manager.h"
#include "src/game/revive_page.h"
#include "src/game/sound_manager.h"
#include "src/game/timer_handler.h"
#include "src/menus/loading_manager.h"
#include "src/scenes/riding_scene.h"
#include "src/services/firebase_controller.h"
#include "src/shared/my_game_prefs.h"
#include "src/ui/page_anim_handler.h"
#include "src/ui/ui_icons.h"
#include "tests/src/ads/pages_fixture.h"
#include "tests/src/game/ride_moves.h"

using namespace engine;
using namespace rr;
using rr::testing::HazardTrigger;
using rr::testing::PlaceBarrier;
using rr::testing::SetBikeOn;
using rr::testing::TakeAllRings;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The shipped riding scene with the first scene's services beside it (the ad manager on
// the desktop ad network, analytics), ridden, crashed and pressed as a player does, with
// the test in front of every video.
class HudSceneTest : public rr::testing::PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    AudioSystem::Open(nullptr);
    AudioListener::volume = 1.0f;
    RegisterRidingScenes();
    SceneManager::Register("Loading", 2, [] { GameObject::Create("LoadingRoot"); });
    SceneManager::Register("F_Menu", 1, [] { GameObject::Create("MenuRoot"); });
    RevivePage::videoShowing = nullptr;
    // Analytics up before the ride, the way the first scene leaves it.
    AnalyticsService::config().dataDir = dir_;
    openFramework([] {
      GameObject* analytics = GameObject::Create("Analytics");
      analytics->AddComponent<FirebaseController>();
      engine::DontDestroyOnLoad(analytics);
    });
    AnalyticsService::WaitForCheck();
    frames(1);  // the check's answer is taken in on the main thread
    ASSERT_TRUE(FindObjectOfType<FirebaseController>()->IsFirebaseInitialized());
    // The built-in record, with a banner on the level-complete page as well, so that the
    // banner flag tells which page was reported last.
    ads = AdManager::instance.get();
    ads->M_Ad_Configs.InitValues();
    ads->M_Ad_Configs.M_Ad_BannerAtPage[static_cast<size_t>(PageType::LCPage)].IsActive = true;
  }
  void TearDown() override {
    ScriptedInput::releaseAll();
    AnalyticsService::Shutdown();
    AnalyticsService::config() = {};
    PagesTest::TearDown();
    AudioListener::volume = 1.0f;
  }

  void Ride(int level = 3) {
    PlayerPrefs::SetInt(MyGamePrefs::Selected_Level, level);
    ASSERT_TRUE(SceneManager::LoadScene("F_Scene"));
    frames(3);  // F_Scene hands over to the level's scene
    hud = InGameUIHandler::_instance.get();
    gm = GameManager::_instance.get();
    timer = TimerHandler::_instance.get();
    ASSERT_TRUE(hud && gm && timer && CheckPointHandler::_instance);
    barriers = 0;
  }
  static void Run(float s) { MainLoop::RunSeconds(s, kFrame); }

  // Rings and coins as the bike takes them, in the level's order.
  static void TakeRings(int n) {
    for (int i = 0; i < n; ++i) SetBikeOn(CheckPointHandler::_instance->mg_NextCheckpoint.get());
  }
  static void CollectCoins(int n) {
    Transform* coins = LevelManager::_instance->currentLevelRoot()->transform()->Find("Coins");
    ASSERT_TRUE(coins && coins->childCount() >= n);
    std::vector<Ref<GameObject>> due;
    for (int i = 0; i < n; ++i) due.emplace_back(coins->GetChild(i)->gameObject());
    for (auto& coin : due) SetBikeOn(coin.get());
  }
  // Into a barrier off the route, a new one each time.
  void Crash() {
    Transform* start = gm->mt_BikePos[LevelManager::_instance->mi_SelectedLevel];
    Vector3 at =
        start->position() - start->forward() * 30.0f + start->right() * (12.0f * barriers++);
    SetBikeOn(PlaceBarrier(at + Vector3(0, 1, 0)));
  }

  // The player in front of the video the last press asked for: watched to its end, or
  // closed before it.
  enum class Viewer { Finish, CloseEarly };
  static void Watch(Viewer v) {
    ASSERT_TRUE(until(videoOnScreen, 60)) << "no video came on screen";
    ASSERT_TRUE(v == Viewer::Finish ? net().finish() : net().close());
    frames(5);
  }
  // A video is loaded and waiting, as the ride's first report leaves one.
  static void VideoReady() {
    auto ready = [] {
      AdController* ac = AdController::Instance.get();
      return ac && ac->AdmobRewardedAd && ac->AdmobRewardedAd->isLoaded();
    };
    if (!ready()) AdManager::instance->RequestRewardVideo();
    ASSERT_TRUE(until(ready));
  }
  void WatchFor(const std::string& button, Viewer v) {
    VideoReady();
    Press(button);
    Watch(v);
  }
  // A press on a button, once the player has closed an interstitial that covers it.
  static void Press(const std::string& button) {
    if (net().screen().fullScreen == DesktopAdNetwork::FullScreen::Interstitial) {
      ASSERT_TRUE(until([] { return net().screen().closable; }, 600));
      ASSERT_TRUE(net().close());
      frames(2);
    }
    press(button);
  }

  static bool Recorded(const std::string& event) {
    auto app = AnalyticsApp::DefaultInstance();
    if (!app) return false;
    for (const auto& e : app->RecentEvents(256))
      if (e.name == event) return true;
    return false;
  }
  // The game's last event, past those the ad network logs of its own.
  static std::string LastGameEvent() {
    auto app = AnalyticsApp::DefaultInstance();
    if (!app) return {};
    std::string last;
    for (const auto& e : app->RecentEvents(256))
      if (e.name.rfind("Admob_", 0) != 0) last = e.name;
    return last;
  }
  int CoinsStored() const { return PlayerPrefs::GetInt(MyGamePrefs::TotalCoins, 0); }
  GameObject* PageObj(const Ref<PageAnimHandler>& p) const { return p->gameObject(); }
  RevivePage* Revive() const { return hud->revivePage(); }

  AdManager* ads = nullptr;
  InGameUIHandler* hud = nullptr;
  GameManager* gm = nullptr;
  TimerHandler* timer = nullptr;
  int barriers = 0;
};

TEST_F(HudSceneTest, StartSetsUpTheRideAndEveryCountShowsOnTheHud) {
  PlayerPrefs::SetInt(MyGamePrefs::TotalCoins, 1234);
  Ride(4);
  EXPECT_EQ(PlayerPrefs::GetString(MyGamePrefs::LevelStars), "00000000000000000000");
  EXPECT_EQ(AudioListener::volume, 1.0f);
  EXPECT_TRUE(SoundManager::_instance->InGame_audioSource->isPlaying());
  EXPECT_EQ(ads->CurrentLevel, 4) << "the in-game page reports the level it starts";
  EXPECT_FALSE(ads->banner().IsShowBannerAd);
  EXPECT_FALSE(ads->banner().IsForceHideBannerAd);
  EXPECT_TRUE(Recorded("InGame_4"));
  for (auto& t : hud->Text_TotalCash) EXPECT_EQ(t->text, "1234");
  EXPECT_EQ(hud->Im_Sound->sprite, UiIcons::SoundOn());
  for (auto& b : hud->_gControllBtns) EXPECT_TRUE(b->activeSelf());

  // The ring label grows, flies to the counter, shrinks and is home again for the next.
  Vector3 home = hud->_tinitPos->position();
  TakeRings(1);
  EXPECT_TRUE(SoundManager::_instance->CP_audioSource->isPlaying());
  Run(0.3f);
  EXPECT_NEAR(hud->_gCollecteText->transform()->localScale().x, 1.0f, 0.05f);
  Run(0.6f);
  EXPECT_EQ(hud->_gCollecteText->transform()->localScale().x, 0.0f);
  EXPECT_EQ(hud->_gCollecteText->transform()->position(), home);
  TakeRings(2);
  EXPECT_EQ(hud->Text_CPCollect->text, "3/9");
  CollectCoins(12);
  EXPECT_EQ(hud->Text_Coins->text, "12");
}

// A press on any of the HUD's named buttons plays the click, before whatever it does.
TEST_F(HudSceneTest, EveryPressOnTheHudClicks) {
  Ride();
  AudioSource* click = SoundManager::_instance->Btn_audioSource.get();
  ASSERT_TRUE(click);
  for (const char* name : {"Btn_Controlls", "Btn_Pause", "Btn_Resume", "Btn_Controlls"}) {
    click->Stop();
    Press(name);
    EXPECT_TRUE(click->isPlaying()) << name;
  }
}

TEST_F(HudSceneTest, PauseFreezesAfterHalfASecondAndResumeRestoresOnlyWhatItMuted) {
  Ride();
  Press("Btn_Pause");
  EXPECT_TRUE(hud->mg_Pause->activeSelf());
  EXPECT_EQ(ads->CurrentLevel, 1);
  EXPECT_TRUE(ads->banner().IsShowBannerAd) << "the pause page reported: it has the banner";
  Run(0.4f);
  EXPECT_EQ(Time::timeScale, 1.0f) << "the ride goes on for half a second";
  Run(0.2f);
  EXPECT_EQ(Time::timeScale, 0.0f);
  EXPECT_EQ(AudioListener::volume, 0.0f);
  float frozen = timer->TimeInSec;
  MainLoop::RunFrames(30, kFrame);
  EXPECT_EQ(timer->TimeInSec, frozen);
  EXPECT_EQ(gm->m_GameState, e_GameState::GamePlay) << "pausing is no game state";
  Press("Btn_Resume");
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_EQ(AudioListener::volume, 1.0f);
  EXPECT_FALSE(hud->mg_Pause->activeSelf());

  // Sound switched off while riding: the next pause mutes nothing and resume leaves it off.
  Press("Btn_Sound");
  EXPECT_EQ(MyGamePrefs::_iSoundStatus, 0);
  EXPECT_EQ(AudioListener::volume, 0.0f);
  EXPECT_EQ(hud->Im_Sound->sprite, UiIcons::SoundOff());
  Press("Btn_Pause");
  Run(0.6f);
  EXPECT_FALSE(hud->pauseMuted());
  Press("Btn_Resume");
  EXPECT_EQ(AudioListener::volume, 0.0f);
  Press("Btn_Sound");
  EXPECT_EQ(AudioListener::volume, 1.0f);
}

TEST_F(HudSceneTest, ResumeInsideTheHalfSecondCancelsTheFreeze) {
  Ride();
  Press("Btn_Pause");
  Run(0.2f);
  Press("Btn_Resume");
  Run(1.0f);
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_EQ(AudioListener::volume, 1.0f);
  EXPECT_FALSE(hud->mg_Pause->activeSelf());
}

TEST_F(HudSceneTest, ControlSchemeButtonSwapsPictureAndPedals) {
  Ride();
  Press("Btn_Controlls");
  EXPECT_EQ(MyGamePrefs::_iControlls, 0);
  EXPECT_EQ(hud->im_Controlls->sprite, UiIcons::ControlTilt());
  for (auto& b : hud->_gControllBtns) EXPECT_FALSE(b->activeSelf());
  Press("Btn_Controlls");
  EXPECT_EQ(MyGamePrefs::_iControlls, 1);
  EXPECT_EQ(hud->im_Controlls->sprite, UiIcons::ControlButtons());
  for (auto& b : hud->_gControllBtns) EXPECT_TRUE(b->activeSelf());
}

// Level 3: seven rings, twelve coins and a base reward of 200.
TEST_F(HudSceneTest, LevelCompletePaysRewardPlusTenPerCoinAndTheVideoDoublesItOnce) {
  PlayerPrefs::SetInt(MyGamePrefs::TotalCoins, 1000);
  PlayerPrefs::SetInt(MyGamePrefs::UnlockedLevels, 3);
  Ride(3);
  CollectCoins(12);
  // The bike passes the last ring: complete page 2.5 s later, and no fail in between.
  TakeAllRings();
  Run(1.0f);
  SetBikeOn(HazardTrigger(0));
  EXPECT_EQ(gm->m_GameState, e_GameState::GamePlay) << "a finished ride is past failing";
  Run(1.4f);
  EXPECT_FALSE(PageObj(hud->mg_LC)->activeSelf());
  Run(0.2f);
  EXPECT_EQ(gm->m_GameState, e_GameState::LC);
  EXPECT_TRUE(PageObj(hud->mg_LC)->activeSelf());
  EXPECT_FALSE(hud->mg_PlayArea->activeSelf());
  EXPECT_EQ(hud->mi_CurrentLevel, 3);
  EXPECT_EQ(PlayerPrefs::GetInt(MyGamePrefs::UnlockedLevels), 4);
  EXPECT_TRUE(SoundManager::_instance->LC_audioSource->isPlaying());
  EXPECT_FALSE(SoundManager::_instance->InGame_audioSource->isPlaying());
  EXPECT_EQ(ads->CurrentLevel, 3);
  EXPECT_TRUE(ads->banner().IsShowBannerAd) << "the level-complete page reported";
  EXPECT_TRUE(Recorded("LC_3"));

  Run(1.0f);  // counting up
  EXPECT_EQ(CoinsStored(), 1320);
  EXPECT_LT(hud->mi_LevelReward, 320);
  EXPECT_GT(hud->mi_LevelReward, 0);
  Run(1.3f);
  EXPECT_EQ(hud->Text_LevelReward->text, "320");
  EXPECT_EQ(hud->Text_TotalReward->text, "1320");
  EXPECT_EQ(hud->Text_CheckPoint_Count->text, "7");
  for (auto& t : hud->Text_TotalCash) EXPECT_EQ(t->text, "1320");

  WatchFor("Btn_DoubleReward", Viewer::CloseEarly);
  EXPECT_EQ(CoinsStored(), 1320) << "a video closed early pays nothing";
  WatchFor("Btn_DoubleReward", Viewer::Finish);
  EXPECT_EQ(CoinsStored(), 1640);
  EXPECT_EQ(hud->Text_LevelReward->text, "640");
  EXPECT_FALSE(hud->mg_BtnDbleReward->activeSelf()) << "the doubling is offered once";
  EXPECT_TRUE(Recorded("WatchVideo_DbleRew_LC"));
  Run(3.0f);
  EXPECT_EQ(CoinsStored(), 1640);
  EXPECT_EQ(PlayerPrefs::GetInt(MyGamePrefs::UnlockedLevels), 4);
}

TEST_F(HudSceneTest, DoubleRewardDuringTheCountUpPaysTheWholeRewardAndStopsCounting) {
  PlayerPrefs::SetInt(MyGamePrefs::TotalCoins, 0);
  Ride(3);
  CollectCoins(12);
  TakeAllRings();
  Run(2.6f);
  ASSERT_EQ(gm->m_GameState, e_GameState::LC);
  Run(0.6f);
  VideoReady();
  ASSERT_LT(hud->mi_LevelReward, 320) << "still counting";
  Press("Btn_DoubleReward");
  Watch(Viewer::Finish);
  EXPECT_EQ(CoinsStored(), 640);
  Run(2.0f);
  EXPECT_EQ(hud->Text_LevelReward->text, "640") << "the count-up does not overwrite it";
  EXPECT_EQ(hud->Text_TotalReward->text, "640") << "the total shows the doubled balance";
}

TEST_F(HudSceneTest, RewardAndDoubleRewardStopAtTheLargestBalanceInsteadOfWrapping) {
  PlayerPrefs::SetInt(MyGamePrefs::TotalCoins, INT_MAX - 100);
  Ride(3);
  CollectCoins(12);  // 320 coins: more than the headroom
  TakeAllRings();
  Run(2.6f + 2.5f);
  EXPECT_EQ(CoinsStored(), INT_MAX);
  EXPECT_EQ(hud->Text_TotalReward->text, std::to_string(INT_MAX));
  for (auto& t : hud->Text_TotalCash) EXPECT_EQ(t->text, std::to_string(INT_MAX));
  WatchFor("Btn_DoubleReward", Viewer::Finish);
  EXPECT_EQ(CoinsStored(), INT_MAX);
}

TEST_F(HudSceneTest, UnlockRulesAndWhereNextLevelGoes) {
  struct Case {
    int level, unlocked, unlockedAfter, menuPage;
  };
  const Case cases[] = {{5, 5, 6, 6}, {5, 6, 6, 6}, {3, 7, 7, 6}, {20, 20, 20, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    PlayerPrefs::SetInt(MyGamePrefs::UnlockedLevels, c.unlocked);
    Ride(c.level);
    TakeAllRings();
    Run(2.6f);
    ASSERT_EQ(gm->m_GameState, e_GameState::LC);
    EXPECT_EQ(PlayerPrefs::GetInt(MyGamePrefs::UnlockedLevels), c.unlockedAfter);
    Run(1.0f);
    Press("Btn_NextLevel");  // grown in by its page: takes the click at full size
    EXPECT_EQ(MyGamePrefs::mi_UIPageEnableID, c.menuPage);
    EXPECT_EQ(LoadingManager::SceneName, "F_Menu");
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Loading");
  }
}

TEST_F(HudSceneTest, ReviveCountdownRunningOutFailsTheLevelAndShowsTheCheckpoints) {
  Ride(3);
  TakeRings(2);
  Crash();
  EXPECT_EQ(gm->m_GameState, e_GameState::Revive);
  EXPECT_EQ(hud->Text_ReviveReason->text, "CRASHED") << "the clock had time left";
  EXPECT_FALSE(timer->TimerCanRun);
  EXPECT_TRUE(PageObj(hud->mg_Revive)->activeSelf());
  EXPECT_TRUE(RevivePage::IsRevive);
  Run(2.5f);
  EXPECT_NEAR(Revive()->ReviveImage->fillAmount, 0.5f, 0.02f);
  EXPECT_EQ(gm->m_GameState, e_GameState::Revive);
  Run(2.6f);
  EXPECT_EQ(gm->m_GameState, e_GameState::LF);
  EXPECT_FALSE(RevivePage::IsRevive);
  EXPECT_FALSE(PageObj(hud->mg_Revive)->activeSelf());
  EXPECT_TRUE(PageObj(hud->mg_LF)->activeSelf());
  EXPECT_FALSE(hud->mg_PlayArea->activeSelf());
  EXPECT_EQ(hud->Text_LF_CheckPoint_count->text, "2/7");
  EXPECT_EQ(hud->Text_LF_Reason->text, "CRASHED");
  EXPECT_TRUE(SoundManager::_instance->LF_audioSource->isPlaying());
  // The fail action tried an interstitial (it stamps the ad clock), then the fail page
  // (no banner) was reported, then its event.
  EXPECT_EQ(ads->CurrentLevel, 3);
  EXPECT_GT(ads->M_Ad_Configs.LastAdShownTime, 0.0f);
  EXPECT_FALSE(ads->banner().IsShowBannerAd);
  EXPECT_EQ(LastGameEvent(), "LF_3");
  // Another crash cannot bring the offer back to a failed ride.
  Crash();
  EXPECT_EQ(gm->m_GameState, e_GameState::LF);
}

TEST_F(HudSceneTest, GrantedReviveResumesWithThirtySecondsAndWorksAgain) {
  Ride(3);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Into a barrier, then onto the level's hazard: each counts again after a grant.
    if (round == 0)
      Crash();
    else
      SetBikeOn(HazardTrigger(0));
    ASSERT_EQ(gm->m_GameState, e_GameState::Revive);
    Run(1.0f);
    WatchFor("Btn_WatchResume", Viewer::CloseEarly);
    EXPECT_EQ(gm->m_GameState, e_GameState::Revive) << "a video closed early changes nothing";
    Run(1.0f);
    EXPECT_LT(RevivePage::temptimer, 3.1f) << "the countdown went on";
    WatchFor("Btn_WatchResume", Viewer::Finish);
    EXPECT_EQ(gm->m_GameState, e_GameState::GamePlay);
    EXPECT_FALSE(RevivePage::IsRevive);
    EXPECT_EQ(RevivePage::temptimer, Revive()->time);
    EXPECT_FALSE(PageObj(hud->mg_Revive)->activeSelf());
    EXPECT_TRUE(Recorded("WatchVideo_Resume"));
    Run(0.5f);
    EXPECT_TRUE(timer->TimerCanRun);
    EXPECT_NEAR(timer->TimeInSec, 29.5f, 0.15f);
  }
  // The thirty seconds run out as the level's own time does: the revive is offered again.
  Run(29.0f);
  EXPECT_EQ(gm->m_GameState, e_GameState::GamePlay);
  Run(0.7f);
  EXPECT_EQ(gm->m_GameState, e_GameState::Revive);
  EXPECT_FALSE(timer->TimerCanRun);
}

TEST_F(HudSceneTest, CountdownHoldsWhileAVideoShowsAndAZeroTimeExpiresAtOnce) {
  Ride(3);
  Crash();
  Run(2.0f);  // three seconds of the countdown left
  VideoReady();
  Press("Btn_WatchResume");
  ASSERT_TRUE(until(videoOnScreen, 60));
  Run(4.0f);  // past the end of the countdown, short of the video's end
  EXPECT_EQ(gm->m_GameState, e_GameState::Revive);
  ASSERT_TRUE(net().close());  // the player gives up on it
  Run(3.1f);
  EXPECT_EQ(gm->m_GameState, e_GameState::LF);

  Ride(3);
  Revive()->time = 0.0f;  // a revive page authored without a countdown
  Crash();
  Run(3 * kFrame);
  EXPECT_EQ(gm->m_GameState, e_GameState::LF);
}

TEST_F(HudSceneTest, SkipLevelUnlocksOnlyTheHighestOpenLevelAndGoesToLevelSelection) {
  struct Case {
    int level, unlocked, unlockedAfter;
  };
  for (const Case& c : {Case{4, 4, 5}, Case{2, 4, 4}, Case{20, 20, 20}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    PlayerPrefs::SetInt(MyGamePrefs::UnlockedLevels, c.unlocked);
    MyGamePrefs::mi_UIPageEnableID = 1;
    Ride(c.level);
    Crash();
    Run(1.0f);
    Press("Btn_ReviveCancel");
    ASSERT_EQ(gm->m_GameState, e_GameState::LF);
    EXPECT_EQ(PlayerPrefs::GetInt(MyGamePrefs::UnlockedLevels), c.unlocked)
        << "failing pays nothing";
    Run(1.5f);
    WatchFor("Btn_SkipLevel", Viewer::CloseEarly);
    EXPECT_EQ(PlayerPrefs::GetInt(MyGamePrefs::UnlockedLevels), c.unlocked);
    WatchFor("Btn_SkipLevel", Viewer::Finish);
    EXPECT_EQ(PlayerPrefs::GetInt(MyGamePrefs::UnlockedLevels), c.unlockedAfter);
    EXPECT_EQ(MyGamePrefs::mi_UIPageEnableID, 6);
    EXPECT_TRUE(Recorded("WatchVideo_Skip_LF"));
  }
}

// Out of the pause page, and out of a failed ride's page: the clock runs again, the trip
// goes through the loading scene to the page it names.
TEST_F(HudSceneTest, EveryWayOutRestoresTheClockAndNamesItsTarget) {
  struct Case {
    bool paused;  // else failed
    const char* button;
    const char* target;
    int page;  // 0: not a menu trip
  };
  const Case cases[] = {{true, "Btn_Home", "F_Menu", 1},   {true, "Btn_PauseRetry", "Forest", 0},
                        {false, "Btn_Home", "F_Menu", 1},  {false, "Btn_Retry", "F_Menu", 6},
                        {false, "Btn_Store", "F_Menu", 3}, {false, "Btn_PauseRetry", "Forest", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.paused ? "paused, " : "failed, ") + c.button);
    MyGamePrefs::mi_UIPageEnableID = 99;
    Ride(3);
    if (c.paused) {
      Press("Btn_Pause");
      Run(0.6f);
      ASSERT_EQ(Time::timeScale, 0.0f);
    } else {
      Crash();
      Run(1.0f);
      Press("Btn_ReviveCancel");
      Run(1.5f);
      ASSERT_EQ(gm->m_GameState, e_GameState::LF);
    }
    Press(c.button);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(LoadingManager::SceneName, c.target);
    if (c.page) {
      EXPECT_EQ(MyGamePrefs::mi_UIPageEnableID, c.page);
    }
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Loading");
    MainLoop::RunFrames(30, kFrame);
    EXPECT_EQ(Time::timeScale, 1.0f) << "no freeze left pending";
  }
  Ride(3);
  Press("Btn_Pause");
  Run(0.6f);
  AddressOpener::reset();
  Press("Btn_MG");
  EXPECT_EQ(AddressOpener::openedCount(), 1);
  EXPECT_EQ(AddressOpener::lastOpened().rfind("https://play.google.com/store/apps/dev?id=", 0), 0u)
      << AddressOpener::lastOpened();
}

}  // namespace
