#include <string>

#include "engine/input/scripted_input.h"
#include "engine/physics/box_collider.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/text.h"
#include "src/bike/bike_control.h"
#include "src/game/game_manager.h"
#include "src/game/in_game_ui_handler.h"
#include "src/game/revive_page.h"
#include "src/scenes/riding_scene.h"
#include "tests/src/ads/pages_fixture.h"
#include "tests/src/game/ride_moves.h"

using namespace engine;
using namespace rr;

namespace {

// The riding scene's video buttons, pressed like a player presses them, with the desktop
// network's scripted viewer watching each video to its end (5 s).
class RideVideosTest : public rr::testing::PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    Settings::setString("ads.viewer.mode", "scripted");
    net().applySettings();
    RegisterRidingScenes();
    SceneManager::Register("Loading", 2, [] { GameObject::Create("LoadingRoot"); });
    SceneManager::Register("F_Menu", 1, [] { GameObject::Create("MenuRoot"); });
    openFramework();
    PlayerPrefs::SetInt(MyGamePrefs::Selected_Level, 1);
    PlayerPrefs::SetInt(MyGamePrefs::UnlockedLevels, 1);
    ASSERT_TRUE(SceneManager::LoadScene("Forest"));
    frames(5);
    hud = InGameUIHandler::_instance.get();
    ASSERT_TRUE(hud);
    // The first action report of a run preloads a video; here the test asks for it.
    AdManager::instance->RequestRewardVideo();
    ASSERT_TRUE(until([] {
      AdController* ac = AdController::Instance.get();
      return ac->AdmobRewardedAd && ac->AdmobRewardedAd->isLoaded();
    }));
  }
  void TearDown() override {
    ScriptedInput::releaseAll();
    PagesTest::TearDown();
  }
  static e_GameState state() { return GameManager::_instance->m_GameState; }
  // A barrier across the road ahead of the bike, ridden into with the throttle held;
  // the hand brake goes down in the last metres and stays down through the crash.
  static void crashBraking() {
    Transform* bike = BikeControl::_instance->transform();
    GameObject* barrier = GameObject::Create("Barrier");
    barrier->tag = "Obstacle";
    Vector3 at = bike->position() + bike->forward() * 14.0f + Vector3(0, 1, 0);
    barrier->transform()->SetPositionAndRotation(at, bike->rotation());
    auto* box = barrier->AddComponent<BoxCollider>();
    box->setSize({8, 3, 1});
    box->setIsTrigger(true);
    ScriptedInput::holdKey(KeyCode::UpArrow);
    ASSERT_TRUE(until([&] {
      if ((bike->position() - at).magnitude() < 6.0f) ScriptedInput::holdKey(KeyCode::Space);
      return state() == e_GameState::Revive;
    }));
    ScriptedInput::releaseKey(KeyCode::UpArrow);
    engine::Destroy(barrier);
    seconds(1.0f);
    ScriptedInput::releaseKey(KeyCode::Space);
    frames(2);
  }
  // Set down on a barrier off the route: the crash that offers the revive.
  static void crash() {
    Transform* start = GameManager::_instance->mt_BikePos[0];
    rr::testing::SetBikeOn(rr::testing::PlaceBarrier(start->position() - start->forward() * 30.0f));
    ASSERT_EQ(state(), e_GameState::Revive);
  }
  static std::string focus() {
    Button* b = FocusNavigator::focused();
    return FocusNavigator::highlightShown() && b ? b->gameObject()->name : "none";
  }
  static void space() {
    ScriptedInput::pressKey(KeyCode::Space);
    frames(3);
  }
  InGameUIHandler* hud = nullptr;
};

TEST_F(RideVideosTest, DoubleRewardPaysTheLevelRewardAgainOnlyAfterTheVideo) {
  PlayerPrefs::SetInt(MyGamePrefs::TotalCoins, 500);
  rr::testing::TakeAllRings();
  seconds(5.5f);
  int reward = hud->mi_LevelReward;
  ASSERT_GT(reward, 0);
  ASSERT_EQ(coins(), 500 + reward);
  press("Btn_DoubleReward");
  ASSERT_TRUE(until(videoOnScreen, 5));
  seconds(4.0f);
  EXPECT_EQ(coins(), 500 + reward) << "paid before the video ended";
  ASSERT_TRUE(until([&] { return coins() != 500 + reward; }, 240));
  EXPECT_EQ(coins(), 500 + 2 * reward);
  EXPECT_EQ(hud->Text_LevelReward->text, std::to_string(2 * reward));
  EXPECT_EQ(hud->Text_TotalReward->text, std::to_string(500 + 2 * reward));
  EXPECT_FALSE(visible("Btn_DoubleReward"));
}

TEST_F(RideVideosTest, ReviveCountdownHoldsWhileTheVideoPlaysAndTheRideGoesOn) {
  crash();
  seconds(1.0f);
  ASSERT_EQ(state(), e_GameState::Revive);
  press("Btn_WatchResume");
  ASSERT_TRUE(until(videoOnScreen, 5));
  // Longer than the countdown's 5 s: the ride must not fail behind the video.
  ASSERT_TRUE(until([] { return !videoOnScreen(); }, 600));
  EXPECT_NE(state(), e_GameState::LF);
  ASSERT_TRUE(until([] { return state() == e_GameState::GamePlay; }, 30));
  EXPECT_FALSE(RevivePage::IsRevive);
}

TEST_F(RideVideosTest, SpaceFromTheRideNeverChoosesOnTheReviveOffer) {
  crashBraking();
  // The brake held through the crash and let go on the page pressed nothing.
  EXPECT_EQ(state(), e_GameState::Revive);
  EXPECT_EQ(focus(), "none");
  // The first Space shows the focus, the next one presses it.
  space();
  EXPECT_FALSE(videoOnScreen());
  EXPECT_EQ(state(), e_GameState::Revive);
  EXPECT_EQ(focus(), "Btn_WatchResume");
  space();
  ASSERT_TRUE(until(videoOnScreen, 5));
  ASSERT_TRUE(until([] { return state() == e_GameState::GamePlay; }, 600));
  // A second crash in the ride: the highlight of the first offer went with the ride.
  crashBraking();
  EXPECT_EQ(focus(), "none");
  space();
  EXPECT_FALSE(videoOnScreen());
  EXPECT_EQ(state(), e_GameState::Revive);
  EXPECT_EQ(focus(), "Btn_WatchResume");
}

TEST_F(RideVideosTest, SkipLevelOpensTheNextLevelAfterTheVideo) {
  crash();
  seconds(1.0f);
  press("Btn_ReviveCancel");
  seconds(1.5f);
  ASSERT_EQ(state(), e_GameState::LF);
  press("Btn_SkipLevel");
  ASSERT_TRUE(until(videoOnScreen, 5));
  seconds(2.0f);
  EXPECT_EQ(PlayerPrefs::GetInt(MyGamePrefs::UnlockedLevels, 1), 1);
  ASSERT_TRUE(until([] { return PlayerPrefs::GetInt(MyGamePrefs::UnlockedLevels, 1) == 2; }, 300));
  frames(2);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Loading");
}

}  // namespace
