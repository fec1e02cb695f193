#include "core_fixture.h"

using namespace engine;

TEST_F(CoreTest, LifeCycleRunsInEngineOrder) {
  auto& j = journal_;
  GameObject* go = GameObject::Create("a");
  go->AddComponent<Recorder>(&j);
  EXPECT_EQ(j, (std::vector<std::string>{"Awake", "OnEnable"}));  // at once when active
  frames(1);
  EXPECT_EQ(j, (std::vector<std::string>{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
  go->SetActive(false);
  go->SetActive(true);
  Destroy(go);
  EXPECT_EQ(j.back(), "OnEnable");  // destruction waits for the end of the frame
  frames(1);
  EXPECT_EQ(j, (std::vector<std::string>{"Awake", "OnEnable", "Start", "Update", "LateUpdate",
                                         "OnDisable", "OnEnable", "OnDisable", "OnDestroy"}));
}

TEST_F(CoreTest, InactiveObjectsWaitForAwakeAndChildrenFollowParents) {
  auto& j = journal_;
  GameObject* parent = GameObject::Create("p");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("c", parent->transform());
  child->AddComponent<Recorder>(&j, "c.");
  parent->AddComponent<Recorder>(&j, "p.");
  EXPECT_TRUE(j.empty());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);  // Awake/OnEnable of the whole subtree before returning
  EXPECT_EQ(j, (std::vector<std::string>{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
}

// Creates an object with a Recorder during its own first Update.
class Spawner : public Component {
 public:
  std::vector<std::string>* j;
  Recorder* spawned = nullptr;
  void Update() override {
    if (spawned) return;
    j->push_back("spawn");
    spawned = GameObject::Create("late")->AddComponent<Recorder>(j, "late.");
  }
};

TEST_F(CoreTest, ObjectsCreatedDuringAFrameStartBeforeTheirFirstUpdate) {
  auto& j = journal_;
  GameObject::Create("s")->AddComponent<Spawner>()->j = &j;
  frames(1);
  EXPECT_EQ(j, (std::vector<std::string>{"spawn", "late.Awake", "late.OnEnable"}));
  frames(1);
  EXPECT_EQ(j, (std::vector<std::string>{"spawn", "late.Awake", "late.OnEnable", "late.Start",
                                         "late.Update", "late.LateUpdate"}));
}

TEST_F(CoreTest, SafeReferencesReadAbsentAfterDestroy) {
  GameObject* go = GameObject::Create("x");
  GameObject* kid = GameObject::Create("k", go->transform());
  Recorder* r = kid->AddComponent<Recorder>();
  Ref<GameObject> refGo = go;
  Ref<Recorder> refComp = r;
  static Ref<Recorder> staticInstance;  // how controllers keep their instance
  staticInstance = r;
  Destroy(go);
  EXPECT_TRUE(refGo);  // still there until the frame ends
  frames(1);
  EXPECT_FALSE(refGo);
  EXPECT_FALSE(refComp);
  EXPECT_FALSE(staticInstance);
  EXPECT_EQ(refComp.get(), nullptr);
  EXPECT_EQ(World::get().activeScene()->objectCount(), 0);
}

TEST_F(CoreTest, DelayedDestroyUsesGameTime) {
  Ref<GameObject> go = GameObject::Create("x");
  Destroy(go.get(), 0.5f);
  frames(20);
  EXPECT_TRUE(go);
  Time::timeScale = 0.0f;
  frames(100);
  EXPECT_TRUE(go);
  Time::timeScale = 1.0f;
  frames(15);
  EXPECT_FALSE(go);
}

TEST_F(CoreTest, FixedStepsFollowTheClockAndStopAtTimeScaleZero) {
  Recorder* r = GameObject::Create("x")->AddComponent<Recorder>();
  MainLoop::RunSeconds(1.0f);
  EXPECT_NEAR(r->fixedCount, 50, 1);
  Time::timeScale = 0.0f;
  int before = r->fixedCount, updates = r->updateCount;
  frames(30);
  EXPECT_EQ(r->fixedCount, before);
  EXPECT_EQ(r->updateCount, updates + 30);  // frames still run, with deltaTime 0
  EXPECT_EQ(Time::deltaTime, 0.0f);
  EXPECT_GT(Time::unscaledDeltaTime, 0.0f);
}

TEST_F(CoreTest, InstantiateCopiesComponentsAndChildren) {
  GameObject* tmpl = GameObject::CreateTemplate("coin");
  tmpl->tag = "Coin";
  GameObject::Create("shine", tmpl->transform())->transform()->setLocalPosition({0, 1, 0});
  auto* rec = tmpl->AddComponent<Recorder>();
  rec->updateCount = 7;
  EXPECT_FALSE(tmpl->activeInHierarchy());
  GameObject* copy = Instantiate(tmpl, Vector3(5, 0, 0), Quaternion::identity());
  EXPECT_TRUE(copy->activeInHierarchy());
  EXPECT_EQ(copy->tag, "Coin");
  ASSERT_EQ(copy->transform()->childCount(), 1);
  EXPECT_EQ(copy->transform()->GetChild(0)->position(), Vector3(5, 1, 0));
  ASSERT_NE(copy->GetComponent<Recorder>(), nullptr);
  EXPECT_NE(copy->GetComponent<Recorder>(), rec);
  EXPECT_EQ(copy->GetComponent<Recorder>()->updateCount, 7);
  EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);  // templates are not found
}

TEST_F(CoreTest, TransformHierarchyKeepsWorldPose) {
  GameObject* a = GameObject::Create("a");
  a->transform()->setPosition({10, 0, 0});
  a->transform()->setRotation(Quaternion::Euler(0, 90, 0));
  a->transform()->setLocalScale({2, 2, 2});
  GameObject* b = GameObject::Create("b");
  b->transform()->setPosition({10, 0, 5});
  b->transform()->SetParent(a->transform());
  EXPECT_EQ(b->transform()->position(), Vector3(10, 0, 5));
  EXPECT_EQ(b->transform()->lossyScale(), Vector3(1, 1, 1));
  a->transform()->setPosition({0, 0, 0});
  EXPECT_EQ(b->transform()->position(), Vector3(0, 0, 5));
  EXPECT_EQ(a->transform()->Find("b"), b->transform());
  b->transform()->SetParent(nullptr, false);
  EXPECT_EQ(b->transform()->position(), b->transform()->localPosition());
  // Looking at its own position changes nothing (no NaN).
  Quaternion before = b->transform()->rotation();
  b->transform()->LookAt(b->transform()->position());
  EXPECT_TRUE(b->transform()->rotation() == before);
}
