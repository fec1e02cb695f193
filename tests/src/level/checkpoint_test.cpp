/*
 * Feeds rings, fail triggers, obstacles and pickups straight into the collision handler's
 * TriggerEntered and ContactWith, so a test decides the order of events without steering a bike
 * into them. The outcome is read back from the handler's count and its triggered flag, and from
 * the checkpoint handler's list and the ring it holds as due. Effects that come with a delay are
 * checked by running the main loop just past it. The last test takes the authoring side: it drops
 * markers through a camera, saves them into a copy of a level file and loads that copy again.
 */
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "src/content/level_data.h"
#include "src/editor/points_creator.h"
#include "tests/src/level/level_fixture.h"

using namespace engine;

namespace rr::testing {

namespace {
CollisionHandler* handler() {
  return CollisionHandler::_instance.get();
}
// The handler judges an object by its tag, so that is set apart from the name. Without a parent
// the object is a root, the case of a fail trigger that has no hazard above it.
GameObject* tagged(const char* name, const char* tag, Transform* parent = nullptr) {
  GameObject* g = GameObject::Create(name, parent);
  g->tag = tag;
  return g;
}
}  // namespace

TEST_F(LevelTest, RingsOutOfOrderAreIgnoredAndTheSkippedRingStaysDue) {
  loadMini();  // level 1: three rings
  CheckPointHandler* cp = CheckPointHandler::_instance;
  ASSERT_EQ(cp->CheckpointList.size(), 3u);
  GameObject* second = ring(1);
  GameObject* third = ring(2);
  ASSERT_EQ(cp->mg_NextCheckpoint.get(), ring(0));
  handler()->TriggerEntered(ring(0));
  EXPECT_EQ(cp->mg_NextCheckpoint.get(), second);

  // The second ring is due, so entering the third must leave the count at 1 and the arrow's target
  // on the second.
  handler()->TriggerEntered(third);
  EXPECT_EQ(cp->mg_NextCheckpoint.get(), second);
  EXPECT_EQ(handler()->CheckPoints_Count, 1);
  Vector3 arrow;
  ASSERT_TRUE(cp->NextCheckpointPosition(arrow));
  EXPECT_EQ(arrow, second->transform()->position());

  handler()->TriggerEntered(second);
  EXPECT_EQ(handler()->CheckPoints_Count, 2);
  EXPECT_EQ(cp->mg_NextCheckpoint.get(), third);
  // Taken rings go 0.2 s later; the ignored one stays.
  Ref<GameObject> taken(second);
  // 0.25 s is just past the 0.2 s delay. The Ref turns false once its object is destroyed, which a
  // raw pointer could not show.
  MainLoop::RunSeconds(0.25f);
  EXPECT_FALSE(taken);
  EXPECT_TRUE(cp->mg_NextCheckpoint);
}

TEST_F(LevelTest, RingsCountOnlyWhileRidingAndOnlyOnce) {
  loadMini();
  CheckPointHandler* cp = CheckPointHandler::_instance;
  // Outside GamePlay an entry must leave the ring in the list as well as uncounted, so that the
  // same ring can still be taken below.
  GameManager::_instance->m_GameState = e_GameState::Revive;
  handler()->TriggerEntered(ring(0));
  EXPECT_EQ(handler()->CheckPoints_Count, 0);
  EXPECT_EQ(cp->CheckpointList.size(), 3u);
  GameManager::_instance->m_GameState = e_GameState::GamePlay;
  GameObject* last = ring(2);
  handler()->TriggerEntered(ring(0));
  handler()->TriggerEntered(ring(1));
  handler()->TriggerEntered(last);
  EXPECT_TRUE(cp->CheckpointList.empty());
  // A second entry into the last ring within its 0.2 s changes nothing.
  handler()->TriggerEntered(last);
  EXPECT_EQ(handler()->CheckPoints_Count, 3);
  EXPECT_EQ(cp->mg_NextCheckpoint.get(), last);
  // The last ring lingers for its 0.2 s, but the arrow no longer points at it.
  Vector3 arrow;
  EXPECT_FALSE(cp->NextCheckpointPosition(arrow));
}

TEST_F(LevelTest, TwoFailTriggersCountOnceUntilARevive) {
  loadMini();
  GameManager* gm = GameManager::_instance;
  GameObject* hazardA = tagged("SpikesA", "Hazard");
  GameObject* triggerA = tagged("LFTrigger", "LFTrigger", hazardA->transform());
  GameObject* hazardB = tagged("SpikesB", "Hazard");
  GameObject* triggerB = tagged("LFTrigger", "LFTrigger", hazardB->transform());
  GameObject* blast = GameObject::CreateTemplate("Blast");
  handler()->mg_BlastEffect = blast;
  // Refs, because the test has to ask after the hazards once they may have been destroyed.
  Ref<GameObject> a(hazardA), b(hazardB);

  handler()->TriggerEntered(triggerA);
  EXPECT_TRUE(handler()->_bTriggered);
  handler()->TriggerEntered(triggerB);
  // The removal is due one second after the trigger, so 1.1 s is enough to see which of the two
  // hazards was scheduled.
  MainLoop::RunSeconds(1.1f);
  EXPECT_FALSE(a) << "the hazard that fired goes after a second";
  EXPECT_TRUE(b) << "the second hazard did not count";
  EXPECT_EQ(GameObject::Find("Blast(Clone)"), nullptr);

  // Resuming clears the flag that made the handler ignore triggerB, so the same trigger counts on
  // its next entry.
  gm->m_GameState = e_GameState::Revive;  // the offer is showing
  gm->Call_ResumeGame();
  EXPECT_FALSE(handler()->_bTriggered);
  handler()->TriggerEntered(triggerB);
  EXPECT_TRUE(handler()->_bTriggered);
  MainLoop::RunSeconds(1.1f);
  EXPECT_FALSE(b);
}

TEST_F(LevelTest, FailTriggerWithoutAHazardTakesItselfAway) {
  loadMini();
  // With no parent to remove, the trigger object itself has to go after the same second.
  Ref<GameObject> lone(tagged("LFTrigger", "LFTrigger"));
  handler()->TriggerEntered(lone.get());
  MainLoop::RunSeconds(1.1f);
  EXPECT_FALSE(lone);
}

TEST_F(LevelTest, ObstacleTagsSolidContainsTriggerExact) {
  struct Case {
    const char* tag;
    bool contact;  // solid contact, else trigger entry
    bool fails;
  };
  // Solid contact looks for "Obstacle" anywhere in the tag, so "ObstacleWall" fails the ride;
  // trigger entry wants the whole tag, so "RockObstacle" does not. Case matters: "obstacle" is
  // harmless.
  const Case cases[] = {{"RockObstacle", true, true},   {"Obstacle", true, true},
                        {"ObstacleWall", true, true},   {"Rock", true, false},
                        {"RockObstacle", false, false}, {"Obstacle", false, true},
                        {"obstacle", true, false}};
  for (const Case& c : cases) {
    // The triggered flag stays set after a fail, so each case needs a fresh world or it would
    // inherit the result of the one before.
    World::Reset();
    loadMini();
    GameObject* o = tagged("Thing", c.tag);
    if (c.contact)
      handler()->ContactWith(o);
    else
      handler()->TriggerEntered(o);
    EXPECT_EQ(handler()->_bTriggered, c.fails) << c.tag << (c.contact ? " contact" : " trigger");
  }
}

TEST_F(LevelTest, CoinsAndBoostersCountOnceAndGo) {
  loadMini();
  Ref<GameObject> coin(tagged("Coin", "Coin"));
  Ref<GameObject> booster(tagged("Booster", "Booster"));
  handler()->TriggerEntered(coin.get());
  handler()->TriggerEntered(booster.get());
  MainLoop::RunSeconds(0.15f);
  EXPECT_FALSE(coin);
  EXPECT_FALSE(booster);
  EXPECT_FALSE(handler()->_bTriggered);
}

}  // namespace rr::testing

namespace rr::testing {

// Authoring: clicks on the ground drop markers; the save writes them as the rings.
TEST_F(LevelTest, PathMarkersBecomeTheLevelsRings) {
  loadMini();
  GameObject* camObj = GameObject::Create("EditorCamera");
  // The camera looks straight down from above x = 30, z = 0, so a click at the centre of the
  // screen must land there. That is where the expected values of the first marker come from.
  camObj->transform()->SetPositionAndRotation({30, 100, 0}, Quaternion::Euler(90, 0, 0));
  Camera* cam = camObj->AddComponent<Camera>();
  GameObject* marker = GameObject::CreateTemplate("PathPoint");
  PointsCreator* pc = GameObject::Create("PointsCreator")->AddComponent<PointsCreator>();
  pc->Cam = cam;
  pc->pathPoint = marker;
  std::filesystem::path file = dir / "level_02.json";
  // SaveRings writes to the file it is given, so the test works on a copy in its own folder and
  // leaves the shipped level alone.
  std::filesystem::copy_file(LevelFilePath(2), file);
  pc->levelFile = file.string();

  Vector2 size{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  ASSERT_TRUE(pc->DropAt({size.x * 0.5f, size.y * 0.5f, 0}));
  ASSERT_TRUE(pc->DropAt({size.x * 0.75f, size.y * 0.5f, 0}));
  // The point lies 40 screen heights up, where its ray misses the ground; no marker may be added,
  // hence the two markers below.
  EXPECT_FALSE(pc->DropAt({size.x * 0.5f, size.y * 40.0f, 0})) << "beyond the ground";
  std::vector<Vector3> m = pc->markers();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_NEAR(m[0].x, 30.0f, 0.05f);
  EXPECT_NEAR(m[0].y, 0.8f, 0.01f);
  EXPECT_NEAR(m[0].z, 0.0f, 0.05f);
  EXPECT_GT(m[1].x, 31.0f);
  ASSERT_TRUE(pc->SaveRings());
  std::string err;
  auto d = LoadLevelData(file, err);
  ASSERT_TRUE(d) << err;
  ASSERT_EQ(d->rings.size(), 2u);
  EXPECT_NEAR(d->rings[0].position.x, m[0].x, 0.01f);
  EXPECT_FALSE(d->coins.empty()) << "the rest of the level is kept";
}

}  // namespace rr::testing
