/*
 * Rides the riding scene frame by frame and checks how a ride's session moves between riding,
 * paused, complete, revive and failed. The fixture opens fresh preferences, registers the scenes
 * and sets up a log that outlives scene loads. ride() then writes the chosen level, loads F_Scene,
 * steps into the level and takes the session from the GameManager, so it must run before a test
 * touches `session`. The tests feed scripted input, step the main loop and compare the session's
 * state, the game state and the stored preferences with the reports that reached the log.
 */
#include "src/game/ride_session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/scripted_input.h"
#include "engine/math/mathf.h"
#include "engine/physics/box_collider.h"
#include "engine/prefs/player_prefs.h"
#include "src/bike/bike_control.h"
#include "src/game/check_point_handler.h"
#include "src/game/game_manager.h"
#include "src/game/in_game_ui_handler.h"
#include "src/game/timer_handler.h"
#include "src/scenes/riding_scene.h"
#include "src/shared/ad_service.h"
#include "src/shared/my_game_prefs.h"
#include "tests/src/game/ride_moves.h"
#include "tests/support/test_folder.h"

using namespace engine;
using namespace rr;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
using State = RideSession::State;

// The ad framework as the ride sees it: every report, in order.
class ReportLog : public Component, public AdService {
 public:
  // Entries read kind, name, level, such as "page Pause 1". The tests compare whole strings, so a
  // change of format here must be matched there.
  std::vector<std::string> reports;

  void Awake() override { Provide(this, this); }
  void OnDestroy() override { Withdraw(this); }
  void RunActions(PageType p, int level, int) override {
    reports.push_back("page " + std::string(NameOf(p)) + " " + std::to_string(level));
  }
  void RunActions(Actiontype a, int level, int) override {
    reports.push_back("action " + std::string(NameOf(a)) + " " + std::to_string(level));
  }
  void ShowToast(const std::string&) override {}
  void ShowMoreGames() override {}
};

// The shipped riding scene, ridden with the keyboard.
class RideSessionTest : public ::testing::Test {
 protected:
  // The registry is cleared before the riding scenes are registered, and the preferences are open
  // before a level is written to them. The folder is fresh for each test, so coins and unlocked
  // levels never carry over.
  void SetUp() override {
    Log::setEcho(false);
    World::Reset();
    SceneManager::clearRegistry();
    dir_ = FreshTestFolder("rr-session");
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    Application::assetsPath = std::filesystem::path(RR_SOURCE_DIR) / "assets";
    ScriptedInput::releaseAll();
    RegisterRidingScenes();
    GameObject* ads = GameObject::Create("Ads");
    // A ride loads F_Scene and then the level's scene. Without this the log would go with the
    // first load and `log` would dangle.
    DontDestroyOnLoad(ads);
    log = ads->AddComponent<ReportLog>();
  }
  void TearDown() override {
    ScriptedInput::releaseAll();
    World::Reset();
    // A test that stops on a failed assertion while paused leaves the scale at 0, which would
    // freeze the next test's ride.
    Time::timeScale = 1.0f;
    PlayerPrefs::Close();
    std::filesystem::remove_all(dir_);
    Log::setEcho(true);
  }

  // The level travels through the preferences, so it is written before the load. A failed
  // assertion here leaves just this helper, and the calling test runs on with `session` still
  // null.
  void ride(int level) {
    PlayerPrefs::SetInt(MyGamePrefs::Selected_Level, level);
    ASSERT_TRUE(SceneManager::LoadScene("F_Scene"));
    MainLoop::Frame(0.0f);
    MainLoop::Frame(kFrame);  // F_Scene hands over to the level's scene
    MainLoop::Frame(kFrame);
    ASSERT_TRUE(GameManager::_instance && CheckPointHandler::_instance && BikeControl::_instance);
    session = &GameManager::_instance->session();
  }
  // Full throttle, steering for the ring that is due, until `done` or `seconds` have passed.
  template <class Done>
  static bool rideFor(float seconds, Done done) {
    ScriptedInput::setAxis("Vertical", 1.0f);
    Transform* bike = BikeControl::_instance->transform();
    for (float t = 0.0f; t < seconds; t += kFrame) {
      if (done()) return true;
      CheckPointHandler* rings = CheckPointHandler::_instance;
      if (rings && !rings->CheckpointList.empty() && rings->mg_NextCheckpoint) {
        Vector3 to = rings->mg_NextCheckpoint->transform()->position() - bike->position();
        // The bearing of the ring from the z axis, less the bike's heading, taken the short way
        // round. Heading 350 with the ring at 10 gives 20, not -340.
        float yaw =
            Mathf::DeltaAngle(bike->eulerAngles().y, std::atan2(to.x, to.z) * Mathf::Rad2Deg);
        // Steering grows with the error and is full from 10 degrees on: 4 degrees off steers 0.4,
        // 20 degrees off steers 1.
        ScriptedInput::setAxis("Horizontal", Mathf::Clamp(yaw / 10.0f, -1.0f, 1.0f));
      }
      MainLoop::Frame(kFrame);
    }
    return done();
  }
  static void run(float seconds) { MainLoop::RunSeconds(seconds, kFrame); }
  static void escape() {
    ScriptedInput::pressKey(KeyCode::Escape);
    MainLoop::RunFrames(2, kFrame);
  }
  // Copies the reports from index `from` on. `from` must not exceed the log's size, so tests take
  // it from an earlier size.
  std::vector<std::string> reportsSince(size_t from) const {
    return {log->reports.begin() + static_cast<long>(from), log->reports.end()};
  }

  ReportLog* log = nullptr;
  RideSession* session = nullptr;
  std::filesystem::path dir_;
};

}  // namespace

// Escape pauses and resumes while riding; once the last ring is taken it pauses no more,
// the win is reported 2 s later and its page opens at 2.5 s, once, however often the
// finish or the win is signalled again.
TEST_F(RideSessionTest, LastRingDecidesTheWinWhichIsReportedThenShownOnce) {
  // Starting from zero, the total after the win is the reward itself.
  PlayerPrefs::SetInt(MyGamePrefs::TotalCoins, 0);
  ride(1);
  EXPECT_EQ(session->state(), State::Riding);
  ASSERT_EQ(log->reports, (std::vector<std::string>{"page InGame 1"}));

  // The goal is never met, so this rides the full 2 s before the pause.
  rideFor(2.0f, [] { return false; });
  escape();
  EXPECT_EQ(session->state(), State::Paused);
  EXPECT_EQ(GameManager::_instance->m_GameState, e_GameState::GamePlay);
  run(1.0f);
  EXPECT_EQ(Time::timeScale, 0.0f);
  escape();
  EXPECT_EQ(session->state(), State::Riding);
  EXPECT_EQ(Time::timeScale, 1.0f);
  // Index 0 is the page report from the level's start, checked above.
  EXPECT_EQ(reportsSince(1), (std::vector<std::string>{"page Pause 1", "page InGame 1"}));

  ASSERT_TRUE(rideFor(60.0f, [] { return CheckPointHandler::_instance->CheckpointList.empty(); }))
      << "the ride took every ring";
  // Taken before the win is reported, so what follows this index belongs to the finish.
  size_t finish = log->reports.size();
  EXPECT_EQ(session->state(), State::Complete);
  EXPECT_EQ(GameManager::_instance->m_GameState, e_GameState::GamePlay)
      << "the game state reads LC once the page opens";
  EXPECT_FALSE(BikeControl::_instance->activeControl);
  EXPECT_FALSE(TimerHandler::_instance->TimerCanRun);
  EXPECT_FALSE(session->TakeLastRing()) << "the finish is taken once";
  escape();
  EXPECT_FALSE(session->Pause()) << "no pause past the last ring";
  EXPECT_FALSE(session->paused());
  EXPECT_FALSE(InGameUIHandler::_instance->mg_Pause->activeSelf());

  // The two frames of escape() count too: about 1.93 s since the ring here, 2.13 s after the next
  // run and 2.63 s after the last, on either side of the 2 s and 2.5 s marks.
  run(1.9f);
  EXPECT_EQ(reportsSince(finish), std::vector<std::string>{});
  run(0.2f);
  EXPECT_EQ(reportsSince(finish), (std::vector<std::string>{"action Lvl_Win 1"}));
  EXPECT_EQ(GameManager::_instance->m_GameState, e_GameState::GamePlay);
  run(0.5f);
  EXPECT_EQ(GameManager::_instance->m_GameState, e_GameState::LC);
  EXPECT_EQ(reportsSince(finish), (std::vector<std::string>{"action Lvl_Win 1", "page LCPage 1"}));
  int paid = PlayerPrefs::GetInt(MyGamePrefs::TotalCoins, 0);
  EXPECT_EQ(paid, session->reward());
  EXPECT_GT(paid, 0);
  EXPECT_EQ(PlayerPrefs::GetInt(MyGamePrefs::UnlockedLevels, 1), 2);

  EXPECT_FALSE(session->Complete()) << "a second win pays nothing";
  // Longer than the 2.5 s a win needs, so a second report or page would have shown by now.
  run(3.0f);
  EXPECT_EQ(PlayerPrefs::GetInt(MyGamePrefs::TotalCoins, 0), paid);
  EXPECT_EQ(reportsSince(finish), (std::vector<std::string>{"action Lvl_Win 1", "page LCPage 1"}));
}

// A crash offers the revive; its countdown running out declines it: the fail is reported,
// then its page, once. A failed ride takes no revive, no second fail and no win.
TEST_F(RideSessionTest, CrashThenTheCountdownFailsTheRideForGood) {
  ride(1);
  Transform* bike = BikeControl::_instance->transform();
  GameObject* barrier = GameObject::Create("Barrier");
  barrier->tag = "Obstacle";
  // Turned with the bike, the box lies 8 wide across its path and 1 deep along it.
  barrier->transform()->SetPositionAndRotation(
      bike->position() + bike->forward() * 12.0f + Vector3(0, 1, 0), bike->rotation());
  auto* box = barrier->AddComponent<BoxCollider>();
  box->setSize({8, 3, 1});
  box->setIsTrigger(true);
  size_t start = log->reports.size();
  ScriptedInput::setAxis("Vertical", 1.0f);
  // Gives up after 600 frames, 10 s of riding, so a missed barrier fails the next assertion
  // instead of hanging.
  for (int i = 0; i < 60 * 10 && session->state() != State::Revive; ++i) MainLoop::Frame(kFrame);
  ASSERT_EQ(session->state(), State::Revive);
  EXPECT_EQ(session->stopReason(), "CRASHED");
  EXPECT_FALSE(TimerHandler::_instance->TimerCanRun);
  ScriptedInput::clearAxis("Vertical");
  Destroy(barrier);

  // The countdown takes 5 s; the extra 0.2 s leaves room for the fail and its page.
  run(5.2f);  // the revive page's countdown
  EXPECT_EQ(session->state(), State::Failed);
  EXPECT_EQ(GameManager::_instance->m_GameState, e_GameState::LF);
  EXPECT_EQ(reportsSince(start), (std::vector<std::string>{"action Lvl_Fail 1", "page LFPage 1"}));

  // The bike crashes again after the fail.
  rr::testing::SetBikeOn(rr::testing::PlaceBarrier(bike->position() + Vector3(0, 1, 0)));
  // SetBikeOn has already stepped the loop through a physics step, so the contact has had its
  // chance to change the state.
  EXPECT_EQ(session->state(), State::Failed);
  EXPECT_FALSE(session->OfferRevive()) << "a failed ride takes no revive";
  EXPECT_FALSE(session->DeclineRevive()) << "nor a second fail";
  EXPECT_FALSE(session->Revive());
  EXPECT_FALSE(session->TakeLastRing());
  EXPECT_FALSE(session->Complete());
  EXPECT_EQ(session->state(), State::Failed);
  EXPECT_EQ(reportsSince(start), (std::vector<std::string>{"action Lvl_Fail 1", "page LFPage 1"}));
  EXPECT_EQ(PlayerPrefs::GetInt(MyGamePrefs::UnlockedLevels, 1), 1) << "a fail unlocks nothing";
}
