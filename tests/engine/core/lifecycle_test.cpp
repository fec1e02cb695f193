#include <functional>
#include <utility>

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

// Logs only the steps it has; may switch another component off from its Update.
class StepLogger : public Component {
 public:
  StepLogger(std::vector<std::string>* j, std::string id) : j_(j), id_(std::move(id)) {}
  Component* switchOff = nullptr;

 protected:
  void log(const char* step) { j_->push_back(id_ + step); }

 private:
  std::vector<std::string>* j_;
  std::string id_;
};
class UpdateOnly : public StepLogger {
 public:
  using StepLogger::StepLogger;
  void Update() override {
    log("U");
    if (switchOff) switchOff->setEnabled(false);
  }
};
class LateOnly : public StepLogger {
 public:
  using StepLogger::StepLogger;
  void LateUpdate() override { log("L"); }
};
class BothSteps : public StepLogger {
 public:
  using StepLogger::StepLogger;
  void Update() override { log("U"); }
  void LateUpdate() override { log("L"); }
};

TEST_F(CoreTest, EachStepCallsItsComponentsInTheOrderTheyWereEnabled) {
  auto& j = journal_;
  GameObject* go = GameObject::Create("x");
  auto* a = go->AddComponent<UpdateOnly>(&j, "a");
  auto* b = go->AddComponent<LateOnly>(&j, "b");
  auto* c = go->AddComponent<BothSteps>(&j, "c");
  frames(2);  // the second frame runs on the lists the first one trimmed
  EXPECT_EQ(j, (std::vector<std::string>{"aU", "cU", "bL", "cL", "aU", "cU", "bL", "cL"}));
  j.clear();
  a->setEnabled(false);
  a->setEnabled(true);  // re-enabled: last in its step, still absent from the others
  b->setEnabled(false);
  b->setEnabled(true);
  frames(1);
  EXPECT_EQ(j, (std::vector<std::string>{"cU", "aU", "cL", "bL"}));
  j.clear();
  a->switchOff = c;  // off after its Update ran: skipped in the late step of this frame
  frames(1);
  EXPECT_EQ(j, (std::vector<std::string>{"cU", "aU", "bL"}));
  j.clear();
  c->setEnabled(true);
  a->switchOff = nullptr;
  frames(1);
  EXPECT_EQ(j, (std::vector<std::string>{"aU", "cU", "bL", "cL"}));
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

namespace {
// A pop-up's wiring: references into its own hierarchy and one to the scene outside.
struct Wiring : engine::Component {
  Ref<GameObject> child;
  Ref<Transform> childTransform;
  Ref<Recorder> sibling;
  Ref<GameObject> outside;
  std::vector<Ref<GameObject>> list;
  std::function<Recorder*()> onClick;
};
}  // namespace

TEST_F(CoreTest, InstantiatePointsReferencesInsideTheTemplateAtTheirCopies) {
  GameObject* scene = GameObject::Create("Canvas");
  GameObject* tmpl = GameObject::CreateTemplate("PopUp");
  GameObject* close = GameObject::Create("Close", tmpl->transform());
  Recorder* rec = tmpl->AddComponent<Recorder>();
  auto* w = tmpl->AddComponent<Wiring>();
  w->child = close;
  w->childTransform = close->transform();
  w->sibling = rec;
  w->outside = scene;
  w->list = {close, scene, tmpl};
  Ref<Recorder> captured(rec);
  w->onClick = [captured] { return captured.get(); };

  GameObject* copy = Instantiate(tmpl, scene->transform());
  auto* cw = copy->GetComponent<Wiring>();
  ASSERT_NE(cw, nullptr);
  GameObject* copiedClose = copy->transform()->GetChild(0)->gameObject();
  EXPECT_EQ(cw->child.get(), copiedClose);
  EXPECT_EQ(cw->childTransform.get(), copiedClose->transform());
  EXPECT_EQ(cw->sibling.get(), copy->GetComponent<Recorder>());
  EXPECT_EQ(cw->outside.get(), scene) << "references outside the template stay";
  ASSERT_EQ(cw->list.size(), 3u);
  EXPECT_EQ(cw->list[0].get(), copiedClose);
  EXPECT_EQ(cw->list[1].get(), scene);
  EXPECT_EQ(cw->list[2].get(), copy);
  EXPECT_EQ(cw->onClick(), copy->GetComponent<Recorder>());
  // The template keeps its own wiring, and a copy of a copy points into itself.
  EXPECT_EQ(w->child.get(), close);
  EXPECT_EQ(w->onClick(), rec);
  GameObject* second = Instantiate(copy);
  EXPECT_EQ(second->GetComponent<Wiring>()->child.get(),
            second->transform()->GetChild(0)->gameObject());
  // Once the copy is gone, so are the references into it.
  Ref<Wiring> keep(cw);
  Ref<GameObject> keptChild = cw->child;
  Destroy(copy);
  frames(1);
  EXPECT_FALSE(keep);
  EXPECT_FALSE(keptChild);
}

namespace {
// Copies its wiring in the body of its copy constructor, by assignment, as a component
// with other work to do on copying may.
struct AssignedWiring : engine::Component {
  Ref<GameObject> child;
  Ref<engine::Component> part;  // filled from a reference of a derived type
  Ref<GameObject> outside;
  AssignedWiring() = default;
  AssignedWiring(const AssignedWiring& o) : Component(o) {
    child = o.child;
    Ref<Recorder> sibling(static_cast<Recorder*>(o.part.get()));
    part = sibling;
    outside = o.outside;
  }
};
}  // namespace

TEST_F(CoreTest, InstantiatePointsAssignedReferencesAtTheCopiesToo) {
  GameObject* scene = GameObject::Create("Canvas");
  GameObject* tmpl = GameObject::CreateTemplate("PopUp");
  GameObject* close = GameObject::Create("Close", tmpl->transform());
  auto* rec = tmpl->AddComponent<Recorder>();
  auto* w = tmpl->AddComponent<AssignedWiring>();
  w->child = close;
  w->part = rec;
  w->outside = scene;

  GameObject* copy = Instantiate(tmpl, scene->transform());
  auto* cw = copy->GetComponent<AssignedWiring>();
  ASSERT_NE(cw, nullptr);
  EXPECT_EQ(cw->child.get(), copy->transform()->GetChild(0)->gameObject());
  EXPECT_EQ(cw->part.get(), copy->GetComponent<Recorder>());
  EXPECT_EQ(cw->outside.get(), scene) << "references outside the template stay";
  EXPECT_EQ(w->child.get(), close) << "the template keeps its own";
}

// Following a reference that is absent ends the program naming the type, in release
// builds too, instead of reading through a null pointer.
TEST_F(CoreTest, FollowingAnAbsentReferenceEndsWithTheTypesName) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Ref<Recorder> never;
  EXPECT_DEATH(never->updateCount = 1, "a reference to Recorder was followed while absent");
  Ref<GameObject> gone = GameObject::Create("x");
  Destroy(gone.get());
  frames(1);
  EXPECT_DEATH((*gone).name = "y", "a reference to engine::GameObject was followed while absent");
}

namespace {
// Reads safe references while it is being destroyed, as an OnDestroy's callees may.
struct Watcher : engine::Component {
  static inline Ref<Watcher> instance;
  static inline std::vector<std::string>* seen = nullptr;
  Ref<Recorder> sibling;
  ~Watcher() override {
    if (!seen) return;
    seen->push_back(instance ? "self present" : "self absent");
    seen->push_back(sibling ? "sibling present" : "sibling absent");
  }
};
}  // namespace

TEST_F(CoreTest, ReferencesReadAbsentOnceDestructionStarts) {
  std::vector<std::string> seen;
  Watcher::seen = &seen;
  for (bool wholeObject : {true, false}) {
    SCOPED_TRACE(wholeObject ? "object destroyed" : "component destroyed");
    seen.clear();
    GameObject* go = GameObject::Create("x");
    auto* rec = go->AddComponent<Recorder>();
    auto* w = go->AddComponent<Watcher>();
    w->sibling = rec;
    Watcher::instance = w;
    Ref<Recorder> keep(rec);
    if (wholeObject)
      Destroy(go);
    else
      Destroy(w);
    frames(1);
    // Every part of a destroyed object is gone for its destructors; a lone component
    // leaves its siblings.
    EXPECT_EQ(seen, (std::vector<std::string>{"self absent",
                                              wholeObject ? "sibling absent" : "sibling present"}));
    EXPECT_EQ(static_cast<bool>(keep), !wholeObject);
  }
  Watcher::seen = nullptr;
}

// A parent's repeated moves are marked down the tree once until something below reads a
// pose or needs telling again: a watcher whose note was cleared, or one added since.
TEST_F(CoreTest, AParentsMovesReachWatchedChildrenWhoseNoteWasCleared) {
  static std::vector<Transform*> noted;
  noted.clear();
  auto* const savedHook = Transform::moveHook;
  Transform::moveHook = [](Transform* t) { noted.push_back(t); };
  Transform* a = GameObject::Create("a")->transform();
  Transform* b = GameObject::Create("b", a)->transform();
  Transform* c = GameObject::Create("c", b)->transform();
  c->watchMoves(true);
  a->setLocalPosition({1, 0, 0});
  a->setLocalPosition({2, 0, 0});
  EXPECT_EQ(noted, std::vector<Transform*>{c}) << "one note until it is cleared";
  c->clearMoveNote();
  a->setLocalPosition({3, 0, 0});
  EXPECT_EQ(noted, (std::vector<Transform*>{c, c})) << "nothing read a pose in between";
  b->watchMoves(true);
  a->setLocalPosition({4, 0, 0});
  EXPECT_EQ(noted.back(), b) << "watched after the last mark";
  EXPECT_EQ(c->position(), Vector3(4, 0, 0));
  a->setLocalPosition({5, 0, 0});
  EXPECT_EQ(c->position(), Vector3(5, 0, 0)) << "a read ends the mark";
  b->watchMoves(false);
  c->watchMoves(false);
  Transform::moveHook = savedHook;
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
