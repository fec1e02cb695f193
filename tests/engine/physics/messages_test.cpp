/*
 * Checks which objects get trigger and contact messages, and how often, as bodies enter, leave,
 * vanish or are switched off. The tests build a small scene from the fixture's box and ball
 * helpers, run a set number of physics steps and then compare counts. MessageLogs write to one
 * shared journal, where a prefix can tell the writers apart. The last test follows a body across a
 * scene load instead and looks at heights, a ray and the body count.
 */
#include <algorithm>

#include "physics_fixture.h"

using namespace engine;

namespace {

// A body with no gravity gliding along +x at a fixed speed.
Rigidbody* glider(const char* name, Vector3 from, float speed, bool kinematic = false) {
  Rigidbody* rb = PhysicsTest::ball(name, from, 0.4f);
  rb->setUseGravity(false);
  rb->setIsKinematic(kinematic);
  // A kinematic body ignores the speed argument and stands still until something like
  // KinematicDriver moves it.
  if (!kinematic) rb->setVelocity({speed, 0, 0});
  return rb;
}

// Moves its body by speed × 0.02 in each FixedUpdate, the step length that the fixture's seconds()
// also assumes. At speed 4 that is 0.08 a step, the pace of a glider with velocity 4.
class KinematicDriver : public Component {
 public:
  float speed = 0;
  void FixedUpdate() override {
    Rigidbody* rb = gameObject()->GetComponent<Rigidbody>();
    rb->MovePosition(rb->position() + Vector3(speed * 0.02f, 0, 0));
  }
};

// Destroys whatever trigger it enters, after a delay.
class Collector : public Component {
 public:
  float delay = 0;
  int enters = 0;
  void OnTriggerEnter(Collider* other) override {
    ++enters;
    Destroy(other->gameObject(), delay);
  }
};

}  // namespace

TEST_F(PhysicsTest, PassingThroughATriggerEntersAndExitsExactlyOnce) {
  struct Case {
    const char* name;
    bool kinematic;
    bool triggerRides;  // the trigger is on the moving body, the still thing is solid
  };
  for (Case c :
       {Case{"body through trigger", false, false}, Case{"kinematic through trigger", true, false},
        Case{"body's trigger through a solid", false, true}}) {
    // The cases share one fixture, so world and journal are both emptied here; entries left from
    // the previous case would spoil the counts.
    World::Reset();
    journal.clear();
    GameObject* still = box("ring", {0, 0, 0}, {1, 3, 3}, !c.triggerRides);
    auto* stillLog = still->AddComponent<MessageLog>(&journal, "ring:");
    Rigidbody* mover = glider("rider", {-4, 0, 0}, 4.0f, c.kinematic);
    if (c.kinematic) mover->gameObject()->AddComponent<KinematicDriver>()->speed = 4.0f;
    if (c.triggerRides) mover->gameObject()->GetComponent<SphereCollider>()->setIsTrigger(true);
    auto* moverLog = mover->gameObject()->AddComponent<MessageLog>(&journal, "rider:");
    seconds(2.5f);
    // 125 steps at 4 units a second carry the rider from -4 to about 6. The ring's half width 0.5
    // plus the radius 0.4 makes them overlap from -0.9 to 0.9, some 22 steps, which leaves room
    // for the stays.
    EXPECT_GT(mover->transform()->position().x, 4.0f) << c.name;
    EXPECT_EQ(stillLog->count("TriggerEnter rider"), 1) << c.name;
    EXPECT_EQ(stillLog->count("TriggerExit rider"), 1) << c.name;
    EXPECT_EQ(moverLog->count("TriggerEnter ring"), 1) << c.name;
    EXPECT_EQ(moverLog->count("TriggerExit ring"), 1) << c.name;
    EXPECT_GT(moverLog->stays, 5) << c.name;
    EXPECT_EQ(moverLog->count("Collision"), 0) << c.name;
  }
}

TEST_F(PhysicsTest, ATriggerDestroyedOnEntryGivesOneEnterEvenWithSeveralStepsAFrame) {
  for (float delay : {0.0f, 0.02f, 0.2f}) {
    World::Reset();
    box("coin", {0, 0, 0}, {2, 2, 2}, true);
    // With radius 0.4 the bike touches the coin's face at -1 after 0.6 s, and the 2 s run ends
    // near x = 0, still within the coin's space. It never leaves and returns, so a second enter
    // would be a repeat for the same coin.
    Rigidbody* rb = glider("bike", {-2, 0, 0}, 1.0f);
    auto* collector = rb->gameObject()->AddComponent<Collector>();
    collector->delay = delay;
    // Long frames: two or three physics steps each, all inside the coin.
    for (int i = 0; i < 40; ++i) MainLoop::Frame(0.05f);
    EXPECT_EQ(collector->enters, 1) << "delay " << delay;
    EXPECT_EQ(GameObject::Find("coin"), nullptr) << "delay " << delay;
  }
}

TEST_F(PhysicsTest, DisabledColliderNeitherTriggersNorCollides) {
  Physics::gravity = Vector3::zero();
  GameObject* zone = box("zone", {0, 0, 0}, {4, 4, 4}, true);
  auto* log = zone->AddComponent<MessageLog>(&journal);
  Rigidbody* rb = glider("sitter", {0, 0, 0}, 0.0f);
  steps(3);
  EXPECT_EQ(log->count("TriggerEnter sitter"), 1);
  EXPECT_GT(log->stays, 0);

  auto* trig = zone->GetComponent<BoxCollider>();
  trig->setEnabled(false);
  // Neither object moves from here on, so a frozen count shows that stays end with the collider
  // and not with the overlap.
  int stays = log->stays;
  steps(5);
  EXPECT_EQ(log->stays, stays);
  EXPECT_EQ(log->count("TriggerEnter"), 1);
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({0, 10, 2}, Vector3::down(), hit)) << "gone from queries too";

  trig->setEnabled(true);
  steps(2);
  EXPECT_EQ(log->count("TriggerEnter sitter"), 2) << "a new entry after enabling";

  // Same from the other side, and for a whole object going inactive.
  rb->gameObject()->GetComponent<SphereCollider>()->setEnabled(false);
  stays = log->stays;
  steps(3);
  EXPECT_EQ(log->stays, stays);
  rb->gameObject()->GetComponent<SphereCollider>()->setEnabled(true);
  steps(2);
  EXPECT_EQ(log->count("TriggerEnter sitter"), 3);
  zone->SetActive(false);
  stays = log->stays;
  steps(3);
  EXPECT_EQ(log->stays, stays);

  // A disabled solid is fallen through.
  Physics::gravity = {0, -9.81f, 0};
  // The top is at -0.5, so a solid floor would hold the ball at y = 0; one second of free fall
  // takes it to about -3.9.
  GameObject* floor = box("floor", {20, -1, 0}, {4, 1, 4});
  floor->GetComponent<BoxCollider>()->setEnabled(false);
  Rigidbody* faller = ball("faller", {20, 1, 0});
  seconds(1);
  EXPECT_LT(faller->transform()->position().y, -2.0f);
}

TEST_F(PhysicsTest, SolidContactReportsTheOtherCollidersTagAndContacts) {
  GameObject* ground = box("ground", {0, -0.5f, 0}, {10, 1, 10});
  ground->tag = "BigObstacleRock";
  auto* groundLog = ground->AddComponent<MessageLog>(&journal, "ground:");
  Rigidbody* rb = ball("ball", {0, 3, 0});
  rb->gameObject()->tag = "Player";
  auto* log = rb->gameObject()->AddComponent<MessageLog>(&journal, "ball:");
  seconds(1.5f);
  // The ball's underside falls 2.5 and lands after about 0.7 s at some 7 units a second. A single
  // enter also means that it did not bounce clear and land again.
  EXPECT_EQ(log->count("CollisionEnter ground"), 1);
  EXPECT_EQ(groundLog->count("CollisionEnter ball"), 1);
  EXPECT_EQ(log->lastTag, "BigObstacleRock");
  EXPECT_EQ(groundLog->lastTag, "Player");
  EXPECT_GE(log->lastContacts, 1);
  EXPECT_GT(log->lastNormal.y, 0.99f) << "points from the ground towards the ball";
  EXPECT_LT(groundLog->lastNormal.y, -0.99f);
  // Positive although the ball moves down: it is the other side's velocity minus its own, about 0
  // - (-7).
  EXPECT_GT(log->lastRelativeVelocity.y, 5.0f) << "the impact speed, seen from the ball";
  EXPECT_GT(log->stays, 10);

  rb->transform()->setPosition({0, 5, 0});
  steps(2);
  EXPECT_EQ(log->count("CollisionExit ground"), 1);
  EXPECT_EQ(groundLog->count("CollisionExit ball"), 1);
}

TEST_F(PhysicsTest, MessagesReachTheCollidersObjectAndItsBodysObject) {
  Physics::gravity = Vector3::zero();
  box("gate", {0, 0, 0}, {1, 4, 4}, true)->AddComponent<MessageLog>(&journal, "gate:");
  GameObject* root = GameObject::Create("bike");
  root->transform()->setPosition({-3, 0, 0});
  Rigidbody* rb = root->AddComponent<Rigidbody>();
  root->AddComponent<MessageLog>(&journal, "root:");
  // The collider sits on this child and the Rigidbody on the root, so both must hear of the gate.
  // The visual child has neither and must stay silent.
  GameObject* part = GameObject::Create("handler", root->transform());
  part->AddComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
  part->AddComponent<MessageLog>(&journal, "part:");
  GameObject* other = GameObject::Create("visual", root->transform());
  other->AddComponent<MessageLog>(&journal, "visual:");
  rb->setVelocity({3, 0, 0});
  seconds(2.5f);
  std::vector<std::string> enters;
  for (const auto& e : journal)
    if (e.find("TriggerEnter") != std::string::npos) enters.push_back(e);
  // Sorted because the order in which receivers are called is not part of the check. The gate
  // names the handler, the collider's own object, and not the bike.
  std::sort(enters.begin(), enters.end());
  EXPECT_EQ(enters, (std::vector<std::string>{"gate:TriggerEnter handler", "part:TriggerEnter gate",
                                              "root:TriggerEnter gate"}));
}

TEST_F(PhysicsTest, StaticThingsNeverMessageEachOther) {
  box("wall", {0, 0, 0}, {2, 2, 2})->AddComponent<MessageLog>(&journal);
  box("zone", {0, 0, 0}, {3, 3, 3}, true)->AddComponent<MessageLog>(&journal);
  steps(5);
  EXPECT_TRUE(journal.empty());
}

TEST_F(PhysicsTest, CopiesOfATemplateTriggerEachTriggerOnTheirOwn) {
  Physics::gravity = Vector3::zero();
  GameObject* coin = GameObject::CreateTemplate("coin");
  auto* c = coin->AddComponent<SphereCollider>();
  c->setRadius(0.5f);
  c->setIsTrigger(true);
  coin->tag = "Coin";
  // The copies stand at x = 2, 4 and 6 and are touched within 0.9 of their centres, so the bike
  // leaves one before it reaches the next.
  for (int i = 0; i < 3; ++i)
    Instantiate(coin, Vector3(2.0f + 2 * i, 0, 0), Quaternion::identity());
  Rigidbody* rb = glider("bike", {0, 0, 0}, 4.0f);
  auto* log = rb->gameObject()->AddComponent<MessageLog>(&journal);
  seconds(2.5f);
  EXPECT_EQ(log->count("TriggerEnter coin"), 3);
  EXPECT_EQ(log->count("TriggerExit coin"), 3);
  EXPECT_EQ(log->count("TriggerEnter"), 3) << "the template itself never collides";
}

TEST_F(PhysicsTest, ASceneLoadDropsTheOldScenesPhysicsAndKeepsSurvivors) {
  SceneManager::clearRegistry();
  SceneManager::Register("A", 0, [] {
    box("floorA", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody* keep = ball("survivor", {0, 5, 0});
    DontDestroyOnLoad(keep->gameObject());
  });
  SceneManager::Register("B", 1, [] { box("floorB", {0, -3.5f, 0}, {20, 1, 20}); });
  SceneManager::LoadScene("A");
  seconds(3);
  GameObject* survivor = GameObject::Find("survivor");
  ASSERT_NE(survivor, nullptr);
  // Floor A's top is at 0 and floor B's at -3; the radius 0.5 on top gives rest heights of 0.5
  // and, later, -2.5.
  EXPECT_NEAR(survivor->transform()->position().y, 0.5f, 0.02f);

  SceneManager::LoadScene("B");
  seconds(3);
  // Scene A's floor went with its scene; the survivor fell onto scene B's floor.
  EXPECT_NEAR(survivor->transform()->position().y, -2.5f, 0.02f);
  RaycastHit hit;
  // Cast beside the survivor and within the outline of both floors: floor A is the higher one and
  // would be hit first if it were still there.
  ASSERT_TRUE(Physics::Raycast({5, 10, 5}, Vector3::down(), hit));
  EXPECT_EQ(hit.gameObject()->name, "floorB");
  // The survivor alone, as floors have no Rigidbody.
  EXPECT_EQ(PhysicsWorld::get().bodyCount(), 1);
  SceneManager::clearRegistry();
}
