#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/address_opener.h"
#include "engine/services/analytics_app.h"
#include "engine/services/analytics_service.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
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
#include "src/scenes/hud_builder.h"
#include "src/services/firebase_controller.h"
#include "src/services/game_settings.h"
#include "src/shared/my_game_prefs.h"
#include "src/ui/page_anim_handler.h"
#include "src/ui/ui_icons.h"
#include "tests/src/game/hud_fixture.h"

using namespace engine;
using namespace rr;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A riding scene cut down to what the HUD talks to: sounds, the ad manager, analytics,
// the session with twenty empty level roots, the bike's trigger handler and the HUD.
class HudSceneTest : public rr::testing::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    DefineGameSettings();
    Log::setDebugEnabled(true);
    sink = Log::addSink([this](LogLevel, const std::string& line) {
      if (line.rfind("analytics", 0) == 0) reports.push_back(line);
    });
    SceneManager::Register("Forest", 10, [this] { BuildRide(); });
    SceneManager::Register("F_Menu", 1, [] {});
    SceneManager::Register("Loading", 2, [] {});
    RevivePage::videoShowing = nullptr;
    // Analytics up before the ride, the way the first scene leaves it.
    AnalyticsService::config().dataDir = dir_;
    auto* fb = GameObject::Create("Analytics")->AddComponent<FirebaseController>();
    DontDestroyOnLoad(fb->gameObject());
    MainLoop::Frame(kFrame);
    AnalyticsService::WaitForCheck();
    MainLoop::Frame(kFrame);  // the check's answer is taken in on the main thread
    ASSERT_TRUE(fb->IsFirebaseInitialized());
  }
  void TearDown() override {
    AnalyticsService::Shutdown();
    AnalyticsService::config() = {};
    Log::removeSink(sink);
    Log::setDebugEnabled(false);
    RevivePage::videoShowing = nullptr;
    HudTest::TearDown();
  }

  void BuildRide() {
    if (withSound) BuildSoundManager();
    // The stored record as every load leaves it, with a banner on the level-complete page
    // as well, so that the banner flag tells which page was reported last.
    ads = GameObject::Create("Ads")->AddComponent<AdManager>();
    ads->M_Ad_Configs.InitValues();
    ads->M_Ad_Configs.M_Ad_BannerAtPage[static_cast<size_t>(PageType::LCPage)].IsActive = true;
    GameObject* session = GameObject::Create("Session");
    gm = session->AddComponent<GameManager>();
    gm->mi_LevelRewards.push_back(0);
    for (int l = 1; l <= 20; ++l) gm->mi_LevelRewards.push_back(100 * l);
    lm = session->AddComponent<LevelManager>();
    for (int l = 1; l <= 20; ++l) {
      lm->mg_Levels.emplace_back(GameObject::Create("Level" + std::to_string(l)));
      lm->mi_LevelTimes.push_back(60);
    }
    triggers = GameObject::Create("BikeTriggers")->AddComponent<CollisionHandler>();
    ui = BuildHud();
  }

  void Ride(int level = 3) {
    PlayerPrefs::SetInt(MyGamePrefs::Selected_Level, level);
    ASSERT_TRUE(SceneManager::LoadScene("Forest"));
    MainLoop::RunFrames(2, kFrame);
    ASSERT_TRUE(ui.hud);
    hud = ui.hud.get();
    ui.timer->TimeInSec = 60.0f;
    ui.timer->TimerCanRun = true;
  }
  static void Run(float s) { MainLoop::RunSeconds(s, kFrame); }

  // Presses a button the way a player does: a click at its centre on screen.
  void Click(const std::string& name) {
    Button* b = ui.button(name);
    ASSERT_NE(b, nullptr) << name;
    ASSERT_TRUE(b->gameObject()->activeInHierarchy()) << name << " is not showing";
    Vector2 at = b->gameObject()->GetComponent<RectTransform>()->screenCenter();
    EventSystem::Click(at);
    MainLoop::Frame(kFrame);
  }
  static bool Recorded(const std::string& event) {
    auto app = AnalyticsApp::DefaultInstance();
    if (!app) return false;
    for (const auto& e : app->RecentEvents(256))
      if (e.name == event) return true;
    return false;
  }
  static std::string LastEvent() {
    auto app = AnalyticsApp::DefaultInstance();
    auto last = app ? app->RecentEvents(1) : std::vector<AnalyticsEvent>{};
    return last.empty() ? std::string() : last[0].name;
  }
  bool Reported(const std::string& line) const {
    return std::find(reports.begin(), reports.end(), line) != reports.end();
  }
  int CoinsStored() const { return PlayerPrefs::GetInt(MyGamePrefs::TotalCoins, 0); }
  GameObject* PageObj(const Ref<PageAnimHandler>& p) const { return p->gameObject(); }

  bool withSound = true;
  int sink = 0;
  std::vector<std::string> reports;
  HudRefs ui;
  AdManager* ads = nullptr;
  InGameUIHandler* hud = nullptr;
  GameManager* gm = nullptr;
  LevelManager* lm = nullptr;
  CollisionHandler* triggers = nullptr;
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

  hud->TargetCP = 7;
  hud->UpdateCPText(3);
  EXPECT_EQ(hud->Text_CPCollect->text, "3/7");
  hud->_iCoinCollectedCount = 12;
  hud->UpdateCoins();
  EXPECT_EQ(hud->Text_Coins->text, "12");
  // The ring label grows, flies to the counter, shrinks and is home again for the next.
  Vector3 home = hud->_tinitPos->position();
  hud->Show_CollectText();
  EXPECT_TRUE(SoundManager::_instance->CP_audioSource->isPlaying());
  Run(0.3f);
  EXPECT_NEAR(hud->_gCollecteText->transform()->localScale().x, 1.0f, 0.05f);
  Run(0.6f);
  EXPECT_EQ(hud->_gCollecteText->transform()->localScale().x, 0.0f);
  EXPECT_EQ(hud->_gCollecteText->transform()->position(), home);
}

TEST_F(HudSceneTest, ButtonNamesAreExactAndAnUnknownOneOnlyClicks) {
  Ride();
  SoundManager::_instance->Btn_audioSource->Stop();
  for (const char* name : {"btn_pause", "BTN_PAUSE", "Btn_Pause ", "", "Btn_Unknown"}) {
    hud->OnBtnClick(name);
    EXPECT_TRUE(SoundManager::_instance->Btn_audioSource->isPlaying()) << name;
  }
  Run(0.7f);
  EXPECT_FALSE(hud->mg_Pause->activeSelf());
  EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST_F(HudSceneTest, PauseFreezesAfterHalfASecondAndResumeRestoresOnlyWhatItMuted) {
  Ride();
  Click("Btn_Pause");
  EXPECT_TRUE(hud->mg_Pause->activeSelf());
  EXPECT_EQ(ads->CurrentLevel, 1);
  EXPECT_TRUE(ads->banner().IsShowBannerAd) << "the pause page reported: it has the banner";
  Run(0.4f);
  EXPECT_EQ(Time::timeScale, 1.0f) << "the ride goes on for half a second";
  Run(0.2f);
  EXPECT_EQ(Time::timeScale, 0.0f);
  EXPECT_EQ(AudioListener::volume, 0.0f);
  float frozen = ui.timer->TimeInSec;
  MainLoop::RunFrames(30, kFrame);
  EXPECT_EQ(ui.timer->TimeInSec, frozen);
  EXPECT_EQ(gm->m_GameState, e_GameState::GamePlay) << "pausing is no game state";
  Click("Btn_Resume");
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_EQ(AudioListener::volume, 1.0f);
  EXPECT_FALSE(hud->mg_Pause->activeSelf());

  // Sound switched off while riding: the next pause mutes nothing and resume leaves it off.
  Click("Btn_Sound");
  EXPECT_EQ(MyGamePrefs::_iSoundStatus, 0);
  EXPECT_EQ(AudioListener::volume, 0.0f);
  EXPECT_EQ(hud->Im_Sound->sprite, UiIcons::SoundOff());
  Click("Btn_Pause");
  Run(0.6f);
  EXPECT_FALSE(hud->pauseMuted());
  Click("Btn_Resume");
  EXPECT_EQ(AudioListener::volume, 0.0f);
  Click("Btn_Sound");
  EXPECT_EQ(AudioListener::volume, 1.0f);
}

TEST_F(HudSceneTest, ResumeInsideTheHalfSecondCancelsTheFreeze) {
  Ride();
  hud->OnBtnClick("Btn_Pause");
  Run(0.2f);
  hud->OnBtnClick("Btn_Resume");
  Run(1.0f);
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_EQ(AudioListener::volume, 1.0f);
  EXPECT_FALSE(hud->mg_Pause->activeSelf());
}

TEST_F(HudSceneTest, ControlSchemeButtonSwapsPictureAndPedals) {
  Ride();
  Click("Btn_Controlls");
  EXPECT_EQ(MyGamePrefs::_iControlls, 0);
  EXPECT_EQ(hud->im_Controlls->sprite, UiIcons::ControlTilt());
  for (auto& b : hud->_gControllBtns) EXPECT_FALSE(b->activeSelf());
  Click("Btn_Controlls");
  EXPECT_EQ(MyGamePrefs::_iControlls, 1);
  EXPECT_EQ(hud->im_Controlls->sprite, UiIcons::ControlButtons());
  for (auto& b : hud->_gControllBtns) EXPECT_TRUE(b->activeSelf());
}

TEST_F(HudSceneTest, LevelCompletePaysRewardPlusTenPerCoinAndTheVideoDoublesItOnce) {
  PlayerPrefs::SetInt(MyGamePrefs::TotalCoins, 1000);
  PlayerPrefs::SetInt(MyGamePrefs::UnlockedLevels, 3);
  Ride(3);
  hud->_iCoinCollectedCount = 12;
  triggers->CheckPoints_Count = 7;
  // The bike passes the last ring: complete page 2.5 s later, and no fail in between.
  gm->session().TakeLastRing();
  Run(1.0f);
  hud->Call_Revive();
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
  EXPECT_EQ(CoinsStored(), 1420);
  EXPECT_LT(hud->mi_LevelReward, 420);
  EXPECT_GT(hud->mi_LevelReward, 0);
  Run(1.3f);
  EXPECT_EQ(hud->Text_LevelReward->text, "420");
  EXPECT_EQ(hud->Text_TotalReward->text, "1420");
  EXPECT_EQ(hud->Text_CheckPoint_Count->text, "7");
  for (auto& t : hud->Text_TotalCash) EXPECT_EQ(t->text, "1420");

  gm->session().OnDoubleRewardVideo(false);  // skipped video
  EXPECT_EQ(CoinsStored(), 1420);
  gm->session().OnDoubleRewardVideo(true);
  EXPECT_EQ(CoinsStored(), 1840);
  EXPECT_EQ(hud->Text_LevelReward->text, "840");
  EXPECT_FALSE(hud->mg_BtnDbleReward->activeSelf());
  EXPECT_TRUE(Recorded("WatchVideo_DbleRew_LC"));
  gm->session().OnDoubleRewardVideo(true);  // a late second callback
  EXPECT_EQ(CoinsStored(), 1840);

  hud->Call_LC();  // a second complete signal
  EXPECT_EQ(CoinsStored(), 1840);
  EXPECT_EQ(PlayerPrefs::GetInt(MyGamePrefs::UnlockedLevels), 4);
}

TEST_F(HudSceneTest, DoubleRewardDuringTheCountUpPaysTheWholeRewardAndStopsCounting) {
  PlayerPrefs::SetInt(MyGamePrefs::TotalCoins, 0);
  Ride(3);
  hud->_iCoinCollectedCount = 12;
  hud->Call_LC();
  Run(0.8f);
  ASSERT_LT(hud->mi_LevelReward, 420);
  gm->session().OnDoubleRewardVideo(true);
  EXPECT_EQ(CoinsStored(), 840);
  Run(2.0f);
  EXPECT_EQ(hud->Text_LevelReward->text, "840") << "the count-up does not overwrite it";
  EXPECT_EQ(hud->Text_TotalReward->text, "840") << "the total shows the doubled balance";
}

TEST_F(HudSceneTest, RewardAndDoubleRewardStopAtTheLargestBalanceInsteadOfWrapping) {
  PlayerPrefs::SetInt(MyGamePrefs::TotalCoins, INT_MAX - 100);
  Ride(3);
  hud->_iCoinCollectedCount = 12;  // 420 coins: more than the headroom
  hud->Call_LC();
  Run(2.5f);
  EXPECT_EQ(CoinsStored(), INT_MAX);
  EXPECT_EQ(hud->Text_TotalReward->text, std::to_string(INT_MAX));
  for (auto& t : hud->Text_TotalCash) EXPECT_EQ(t->text, std::to_string(INT_MAX));
  gm->session().OnDoubleRewardVideo(true);
  EXPECT_EQ(CoinsStored(), INT_MAX);
}

TEST_F(HudSceneTest, UnlockRulesAndWhereNextLevelGoes) {
  struct Case {
    int level, unlocked, unlockedAfter, menuPage;
  };
  const Case cases[] = {{5, 5, 6, 6}, {5, 6, 6, 6}, {3, 7, 7, 6}, {20, 20, 20, 1}};
  for (const Case& c : cases) {
    PlayerPrefs::SetInt(MyGamePrefs::UnlockedLevels, c.unlocked);
    Ride(c.level);
    hud->Call_LC();
    EXPECT_EQ(PlayerPrefs::GetInt(MyGamePrefs::UnlockedLevels), c.unlockedAfter) << c.level;
    Run(1.0f);
    Click("Btn_NextLevel");  // grown in by its page: takes the click at full size
    EXPECT_EQ(MyGamePrefs::mi_UIPageEnableID, c.menuPage) << c.level;
    EXPECT_EQ(LoadingManager::SceneName, "F_Menu");
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Loading");
  }
}

TEST_F(HudSceneTest, ReviveCountdownRunningOutFailsTheLevelAndShowsTheCheckpoints) {
  Ride(3);
  triggers->CheckPoints_Count = 2;
  hud->TargetCP = 7;
  hud->Call_Revive();
  EXPECT_EQ(gm->m_GameState, e_GameState::Revive);
  EXPECT_EQ(hud->Text_ReviveReason->text, "CRASHED") << "the clock had time left";
  EXPECT_FALSE(ui.timer->TimerCanRun);
  EXPECT_TRUE(PageObj(hud->mg_Revive)->activeSelf());
  EXPECT_TRUE(RevivePage::IsRevive);
  Run(2.5f);
  EXPECT_NEAR(ui.revive->ReviveImage->fillAmount, 0.5f, 0.02f);
  EXPECT_EQ(gm->m_GameState, e_GameState::Revive);
  reports.clear();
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
  EXPECT_EQ(LastEvent(), "LF_3");
  // A reward arriving now cannot resume a failed ride.
  gm->session().OnResumeVideo(true);
  EXPECT_EQ(gm->m_GameState, e_GameState::LF);
  hud->Call_Revive();
  EXPECT_EQ(gm->m_GameState, e_GameState::LF);
}

TEST_F(HudSceneTest, GrantedReviveResumesWithThirtySecondsAndWorksAgain) {
  Ride(3);
  for (int round = 0; round < 2; ++round) {
    triggers->_bTriggered = true;
    hud->Call_Revive();
    ASSERT_EQ(gm->m_GameState, e_GameState::Revive) << round;
    Run(1.0f);
    gm->session().OnResumeVideo(false);  // a cancelled video changes nothing
    EXPECT_EQ(gm->m_GameState, e_GameState::Revive);
    Run(1.0f);
    EXPECT_LT(RevivePage::temptimer, 3.1f) << "the countdown went on";
    gm->session().OnResumeVideo(true);
    EXPECT_EQ(gm->m_GameState, e_GameState::GamePlay);
    EXPECT_FALSE(RevivePage::IsRevive);
    EXPECT_EQ(RevivePage::temptimer, ui.revive->time);
    EXPECT_FALSE(PageObj(hud->mg_Revive)->activeSelf());
    EXPECT_TRUE(Recorded("WatchVideo_Resume"));
    Run(0.5f);
    EXPECT_TRUE(ui.timer->TimerCanRun);
    EXPECT_NEAR(ui.timer->TimeInSec, 29.5f, 0.05f);
  }
}

TEST_F(HudSceneTest, CountdownHoldsWhileAVideoShowsAndAZeroTimeExpiresAtOnce) {
  Ride(3);
  bool showing = true;
  RevivePage::videoShowing = [&] { return showing; };
  hud->Call_Revive();
  Run(8.0f);
  EXPECT_EQ(gm->m_GameState, e_GameState::Revive);
  showing = false;
  Run(5.1f);
  EXPECT_EQ(gm->m_GameState, e_GameState::LF);

  RevivePage::videoShowing = nullptr;
  Ride(3);
  ui.revive->time = 0.0f;
  hud->Call_Revive();
  Run(3 * kFrame);
  EXPECT_EQ(gm->m_GameState, e_GameState::LF);
}

TEST_F(HudSceneTest, SkipLevelUnlocksOnlyTheHighestOpenLevelAndGoesToLevelSelection) {
  struct Case {
    int level, unlocked, unlockedAfter;
  };
  for (const Case& c : {Case{4, 4, 5}, Case{2, 4, 4}, Case{20, 20, 20}}) {
    PlayerPrefs::SetInt(MyGamePrefs::UnlockedLevels, c.unlocked);
    MyGamePrefs::mi_UIPageEnableID = 1;
    Ride(c.level);
    hud->Call_Revive();
    hud->OnBtnClick("Btn_ReviveCancel");
    ASSERT_EQ(gm->m_GameState, e_GameState::LF);
    EXPECT_EQ(PlayerPrefs::GetInt(MyGamePrefs::UnlockedLevels), c.unlocked)
        << "failing pays nothing";
    gm->session().OnSkipLevelVideo(false);
    EXPECT_EQ(PlayerPrefs::GetInt(MyGamePrefs::UnlockedLevels), c.unlocked);
    gm->session().OnSkipLevelVideo(true);
    EXPECT_EQ(PlayerPrefs::GetInt(MyGamePrefs::UnlockedLevels), c.unlockedAfter) << c.level;
    EXPECT_EQ(MyGamePrefs::mi_UIPageEnableID, 6);
    EXPECT_TRUE(Recorded("WatchVideo_Skip_LF"));
  }
}

TEST_F(HudSceneTest, EveryWayOutRestoresTheClockAndNamesItsTarget) {
  struct Case {
    const char* button;
    const char* target;
    int page;  // 0: not a menu trip
  };
  const Case cases[] = {{"Btn_Home", "F_Menu", 1},
                        {"Btn_Retry", "F_Menu", 6},
                        {"Btn_Store", "F_Menu", 3},
                        {"Btn_PauseRetry", "Forest", 0}};
  for (const Case& c : cases) {
    MyGamePrefs::mi_UIPageEnableID = 99;
    Ride(3);
    hud->OnBtnClick("Btn_Pause");
    Run(0.6f);
    ASSERT_EQ(Time::timeScale, 0.0f);
    hud->OnBtnClick(c.button);
    EXPECT_EQ(Time::timeScale, 1.0f) << c.button;
    EXPECT_EQ(LoadingManager::SceneName, c.target) << c.button;
    if (c.page) {
      EXPECT_EQ(MyGamePrefs::mi_UIPageEnableID, c.page) << c.button;
    }
    MainLoop::RunFrames(1, kFrame);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Loading") << c.button;
    EXPECT_EQ(Time::timeScale, 1.0f) << "no freeze left pending: " << c.button;
  }
  Ride(3);
  AddressOpener::reset();
  hud->OnBtnClick("Btn_MG");
  EXPECT_EQ(AddressOpener::openedCount(), 1);
  EXPECT_EQ(AddressOpener::lastOpened().rfind("https://play.google.com/store/apps/dev?id=", 0), 0u)
      << AddressOpener::lastOpened();
}

TEST_F(HudSceneTest, RideWithoutASoundManagerSkipsEverySound) {
  withSound = false;
  Ride(3);
  EXPECT_FALSE(SoundManager::_instance);
  hud->OnBtnClick("Btn_Pause");
  hud->Show_CollectText();
  hud->Call_Revive();
  ui.timer->TimeInSec = 3.0f;
  Run(0.2f);
  hud->OnBtnClick("Btn_ReviveCancel");
  EXPECT_EQ(gm->m_GameState, e_GameState::LF);
}

}  // namespace
