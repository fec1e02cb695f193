#include "src/game/timer_handler.h"
#include "tests/src/game/level_fixture.h"

using namespace engine;

namespace rr::testing {

namespace {
CollisionHandler* handler() {
  return CollisionHandler::_instance.get();
}
// A thing of the level with a collider, clear of the rings and the start.
GameObject* placed(const char* name, const char* tag, Vector3 at, bool trigger = true,
                   Transform* parent = nullptr) {
  GameObject* g = GameObject::Create(name, parent);
  g->tag = tag;
  g->transform()->setPosition(at);
  auto* box = g->AddComponent<BoxCollider>();
  box->setSize({2, 1.5f, 2});
  box->setCenter({0, 0.75f, 0});
  box->setIsTrigger(trigger);
  return g;
}
// A hazard with its fail trigger, as the riding scenes build them.
GameObject* hazard(const char* name, Vector3 at) {
  GameObject* h = GameObject::Create(name);
  h->tag = "Hazard";
  h->transform()->setPosition(at);
  return placed("LFTrigger", "LFTrigger", at, true, h->transform());
}
}  // namespace

TEST_F(LevelTest, RingsOutOfOrderAreIgnoredAndTheSkippedRingStaysDue) {
  loadMini();  // level 1: three rings
  CheckPointHandler* cp = CheckPointHandler::_instance;
  ASSERT_EQ(cp->CheckpointList.size(), 3u);
  GameObject* second = ring(1);
  GameObject* third = ring(2);
  ASSERT_EQ(cp->mg_NextCheckpoint.get(), ring(0));
  SetBikeOn(ring(0));
  EXPECT_EQ(cp->mg_NextCheckpoint.get(), second);

  SetBikeOn(third);
  EXPECT_EQ(cp->mg_NextCheckpoint.get(), second);
  EXPECT_EQ(handler()->CheckPoints_Count, 1);
  Vector3 arrow;
  ASSERT_TRUE(cp->NextCheckpointPosition(arrow));
  EXPECT_EQ(arrow, second->transform()->position());

  SetBikeOn(second);
  EXPECT_EQ(handler()->CheckPoints_Count, 2);
  EXPECT_EQ(cp->mg_NextCheckpoint.get(), third);
  // Taken rings go 0.2 s later; the ignored one stays.
  Ref<GameObject> taken(second);
  MainLoop::RunSeconds(0.25f);
  EXPECT_FALSE(taken);
  EXPECT_TRUE(cp->mg_NextCheckpoint);
}

TEST_F(LevelTest, RingsCountOnlyWhileRidingAndOnlyOnce) {
  loadMini();
  CheckPointHandler* cp = CheckPointHandler::_instance;
  GameManager* gm = GameManager::_instance;
  SetBikeOn(hazard("Spikes", {-40, 0, 0}));
  ASSERT_EQ(gm->m_GameState, e_GameState::Revive);
  SetBikeOn(ring(0));
  EXPECT_EQ(handler()->CheckPoints_Count, 0) << "not while the revive is offered";
  EXPECT_EQ(cp->CheckpointList.size(), 3u);
  // A new ride of the level.
  loadMini();
  cp = CheckPointHandler::_instance;
  ASSERT_EQ(GameManager::_instance->m_GameState, e_GameState::GamePlay);
  GameObject* last = ring(2);
  SetBikeOn(ring(0));
  SetBikeOn(ring(1));
  SetBikeOn(last);
  EXPECT_TRUE(cp->CheckpointList.empty());
  // A second entry into the last ring within its 0.2 s changes nothing.
  SetBikeAtStart();
  SetBikeOn(last);
  EXPECT_EQ(handler()->CheckPoints_Count, 3);
  EXPECT_EQ(cp->mg_NextCheckpoint.get(), last);
  // The last ring lingers for its 0.2 s, but the arrow no longer points at it.
  Vector3 arrow;
  EXPECT_FALSE(cp->NextCheckpointPosition(arrow));
}

// The last ring stops the clock: on a clock that would run out before the complete page,
// the page still comes, and no revive is offered on the way.
TEST_F(LevelTest, TheLastRingStopsTheClockBeforeItCanRunOut) {
  PlayerPrefs::SetInt(MyGamePrefs::Selected_Level, MiniLevelScene::kShortClockLevel);
  loadMini();
  TimerHandler* timer = TimerHandler::_instance;
  ASSERT_TRUE(timer && timer->TimerCanRun);
  ASSERT_LT(timer->TimeInSec, 2.5f);
  TakeAllRings();
  const float left = timer->TimeInSec;
  EXPECT_GT(left, 0.0f);
  for (int f = 0; f < 60 * 3; ++f) {
    MainLoop::Frame(1.0f / 60.0f);
    ASSERT_NE(GameManager::_instance->m_GameState, e_GameState::Revive) << "frame " << f;
  }
  EXPECT_EQ(GameManager::_instance->m_GameState, e_GameState::LC);
  EXPECT_EQ(timer->TimeInSec, left);
}

// Once a revive is granted they count again: HudSceneTest watches its video.
TEST_F(LevelTest, TwoFailTriggersCountOnceWhileTheReviveIsOffered) {
  loadMini();
  GameManager* gm = GameManager::_instance;
  GameObject* triggerA = hazard("SpikesA", {-40, 0, 0});
  GameObject* triggerB = hazard("SpikesB", {-40, 0, 30});
  GameObject* blast = GameObject::CreateTemplate("Blast");
  handler()->mg_BlastEffect = blast;
  Ref<GameObject> a(triggerA->transform()->parent()->gameObject());
  Ref<GameObject> b(triggerB->transform()->parent()->gameObject());

  SetBikeOn(triggerA);
  EXPECT_TRUE(handler()->_bTriggered);
  SetBikeOn(triggerB);
  MainLoop::RunSeconds(1.1f);
  EXPECT_FALSE(a) << "the hazard that fired goes after a second";
  EXPECT_TRUE(b) << "the second hazard did not count";
  EXPECT_EQ(GameObject::Find("Blast(Clone)"), nullptr);

  EXPECT_EQ(gm->m_GameState, e_GameState::Revive) << "the offer is showing";
}

TEST_F(LevelTest, FailTriggerWithoutAHazardTakesItselfAway) {
  loadMini();
  Ref<GameObject> lone(placed("LFTrigger", "LFTrigger", {-40, 0, 0}));
  SetBikeOn(lone.get());
  EXPECT_TRUE(handler()->_bTriggered);
  MainLoop::RunSeconds(1.1f);
  EXPECT_FALSE(lone);
}

TEST_F(LevelTest, ObstacleTagsSolidContainsTriggerExact) {
  struct Case {
    const char* tag;
    bool contact;  // solid contact, else trigger entry
    bool fails;
  };
  const Case cases[] = {{"RockObstacle", true, true},   {"Obstacle", true, true},
                        {"ObstacleWall", true, true},   {"Rock", true, false},
                        {"RockObstacle", false, false}, {"Obstacle", false, true},
                        {"obstacle", true, false}};
  for (const Case& c : cases) {
    World::Reset();
    loadMini();
    SetBikeOn(placed("Thing", c.tag, {-40, 0, 0}, !c.contact));
    EXPECT_EQ(handler()->_bTriggered, c.fails) << c.tag << (c.contact ? " contact" : " trigger");
  }
}

TEST_F(LevelTest, CoinsAndBoostersCountOnceAndGo) {
  loadMini();
  Ref<GameObject> coin(placed("Coin", "Coin", {-40, 0, 0}));
  Ref<GameObject> booster(placed("Booster", "Booster", {-40, 0, 30}));
  SetBikeOn(coin.get());
  SetBikeOn(booster.get());
  MainLoop::RunSeconds(0.15f);
  EXPECT_FALSE(coin);
  EXPECT_FALSE(booster);
  EXPECT_FALSE(handler()->_bTriggered);
}

}  // namespace rr::testing
