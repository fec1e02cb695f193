/*
 * Checks how the fixture's small scene turns the stored selection into an open level and a placed
 * bike, and in which game states a granted revive may act. Tests that need a certain selection
 * store it before loadMini(), because the managers take it up while the scene starts. Stored
 * levels count from 1 and bikes from 0. Where a test loads the scene more than once, it resets the
 * world first, so the _instance pointers refer to the new scene.
 */
#include <functional>

#include "engine/physics/rigidbody.h"
#include "src/game/sound_manager.h"
#include "src/game/timer_handler.h"
#include "tests/src/game/level_fixture.h"

using namespace engine;

namespace rr::testing {

TEST_F(LevelTest, NoStoredSelectionPlaysLevelOneOnBikeZeroAndWritesBothKeys) {
  loadMini();
  // The default of -1 tells a missing key from a stored 0, which is a valid bike.
  EXPECT_EQ(PlayerPrefs::GetInt(MyGamePrefs::Selected_Level, -1), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(MyGamePrefs::Selected_Bike, -1), 0);
  EXPECT_EQ(LevelManager::_instance->mi_SelectedLevel, 0);
  EXPECT_EQ(activeRoots(), only(0));
  GameManager* gm = GameManager::_instance;
  EXPECT_EQ(gm->mi_SelectedBike, 0);
  EXPECT_EQ(gm->mg_SelectedBike.get(), gm->mg_Bikes[0].get());
  EXPECT_TRUE(gm->mg_Bikes[0]->activeSelf());
  EXPECT_FALSE(gm->mg_Bikes[1]->activeSelf());
  EXPECT_EQ(gm->m_GameState, e_GameState::GamePlay);
}

TEST_F(LevelTest, StoredLevelSevenOpensOnlyRootSixAndPlacesTheBike) {
  PlayerPrefs::SetInt(MyGamePrefs::Selected_Level, 7);
  PlayerPrefs::SetInt(MyGamePrefs::Selected_Bike, 1);
  loadMini();
  EXPECT_EQ(LevelManager::_instance->mi_SelectedLevel, 6);
  EXPECT_EQ(activeRoots(), only(6));
  GameManager* gm = GameManager::_instance;
  ASSERT_EQ(gm->mg_SelectedBike.get(), gm->mg_Bikes[1].get());
  // Start positions are indexed by level, not by bike: level 7 uses entry 6 whichever bike is
  // chosen.
  Transform* start = gm->mt_BikePos[6];
  EXPECT_LT((gm->mg_SelectedBike->transform()->position() - start->position()).magnitude(), 1e-4f);
  EXPECT_LT(Quaternion::Angle(gm->mg_SelectedBike->transform()->rotation(), start->rotation()),
            0.01f);
  // The trigger handler of the chosen bike, looking at the chosen level's rings.
  ASSERT_TRUE(gm->scr_CollisionHandler);
  EXPECT_EQ(gm->scr_CollisionHandler->gameObject()->transform()->parent(),
            gm->mg_SelectedBike->transform());
  // Both links matter for counting rings: the handler must look at the current ring list, and that
  // list must sit on the root of the level that is open.
  EXPECT_EQ(gm->scr_CollisionHandler->scr_CheckpointHandler.get(),
            CheckPointHandler::_instance.get());
  EXPECT_EQ(CheckPointHandler::_instance->gameObject(),
            LevelManager::_instance->mg_Levels[6].get());
}

// A damaged store must not crash the scene: level 1 and bike 0 instead.
TEST_F(LevelTest, StoredSelectionOutsideTheSceneFallsBackToTheFirst) {
  // The pairs lie outside on both sides. Level 55 is past the end, 0 gives index -1 because levels
  // count from 1, and -4 is negative. Bike 2 also has to fall back, as the small scene does not
  // offer it.
  for (auto [level, bike] : {std::pair{55, 12}, std::pair{0, -3}, std::pair{-4, 2}}) {
    World::Reset();
    PlayerPrefs::SetInt(MyGamePrefs::Selected_Level, level);
    PlayerPrefs::SetInt(MyGamePrefs::Selected_Bike, bike);
    loadMini();
    EXPECT_EQ(LevelManager::_instance->mi_SelectedLevel, 0) << level;
    EXPECT_EQ(activeRoots(), only(0)) << level;
    EXPECT_EQ(GameManager::_instance->mi_SelectedBike, 0) << bike;
    EXPECT_TRUE(GameManager::_instance->mg_Bikes[0]->activeSelf()) << bike;
  }
}

TEST_F(LevelTest, LevelWithoutRingsFinishesAtOnce) {
  PlayerPrefs::SetInt(MyGamePrefs::Selected_Level, 4);
  loadMini();
  // Level 4 of the small scene has no rings, so no last ring can ever be taken. The finish
  // therefore has to begin during loading: control is off and the win report is already waiting.
  EXPECT_TRUE(CheckPointHandler::_instance->CheckpointList.empty());
  ASSERT_TRUE(BikeControl::_instance);
  EXPECT_FALSE(BikeControl::_instance->activeControl);
  EXPECT_TRUE(BikeControl::_instance->IsInvoking(&BikeControl::Call_LCAd));
}

// The revive grant acts only on the revive offer: while riding, in the finish delay after
// the last ring, on the complete page and once failed it changes nothing. The small scene
// has no sound manager: every one of these rides goes on without its sounds.
TEST_F(LevelTest, ResumeActsOnlyDuringTheReviveOffer) {
  auto crash = [] { SetBikeOn(PlaceBarrier({-40, 1, 0})); };
  // ride brings a fresh session into the state named in the last field, and that state must hold
  // both before and after the revive call. std::function lets lambdas of different types share one
  // table.
  struct Case {
    const char* name;
    std::function<void()> ride;
    e_GameState state;
  };
  // The waits follow the game's delays: 2.6 s after the last ring the complete page is up, and 5.2
  // s after a crash the unanswered revive offer has turned into a fail. A crash after the last
  // ring leaves the state at GamePlay.
  const Case cases[] = {
      {"riding", [] {}, e_GameState::GamePlay},
      {"finishing", [&] { TakeAllRings(), crash(); }, e_GameState::GamePlay},
      {"complete", [] { TakeAllRings(), MainLoop::RunSeconds(2.6f); }, e_GameState::LC},
      {"failed", [&] { crash(), MainLoop::RunSeconds(5.2f); }, e_GameState::LF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World::Reset();
    loadMini();
    ASSERT_FALSE(SoundManager::_instance);
    c.ride();
    GameManager* gm = GameManager::_instance;
    ASSERT_EQ(gm->m_GameState, c.state);
    // Noted just before the call. No frame runs in between, so the clock can be compared for exact
    // equality.
    const bool crashed = gm->scr_CollisionHandler->_bTriggered;
    const float clock = TimerHandler::_instance->TimeInSec;
    gm->Call_ResumeGame();
    EXPECT_EQ(gm->m_GameState, c.state);
    EXPECT_EQ(gm->scr_CollisionHandler->_bTriggered, crashed);
    EXPECT_EQ(TimerHandler::_instance->TimeInSec, clock) << "the clock keeps its time";
  }
  // The counterpart to the table: during the offer the same call does act. It returns to GamePlay,
  // clears the crash flag so that hazards can count again, and leaves exactly 30 s on the clock.
  World::Reset();
  loadMini();
  crash();
  GameManager* gm = GameManager::_instance;
  ASSERT_EQ(gm->m_GameState, e_GameState::Revive);
  gm->Call_ResumeGame();
  EXPECT_EQ(gm->m_GameState, e_GameState::GamePlay);
  EXPECT_FALSE(gm->scr_CollisionHandler->_bTriggered);
  EXPECT_EQ(TimerHandler::_instance->TimeInSec, 30.0f);
}

TEST_F(LevelTest, LevelRewardIsReadWithinItsTable) {
  loadMini();
  GameManager* gm = GameManager::_instance;
  // The argument is the level number, counted from 1. Zero, a negative number and 21, one past the
  // 20 levels, earn nothing instead of reading outside the table.
  EXPECT_EQ(gm->LevelReward(3), 300);
  EXPECT_EQ(gm->LevelReward(0), 0);
  EXPECT_EQ(gm->LevelReward(21), 0);
  EXPECT_EQ(gm->LevelReward(-1), 0);
}

}  // namespace rr::testing
