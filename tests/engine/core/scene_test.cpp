/*
 * Checks how scene loads are requested, carried out and announced. The fixture registers three
 * scenes, each building one Marker, and a load listener; markers and listener write to one
 * file-level journal, so its line order shows the order of the switch. A load request takes effect
 * at the end of a frame, so the tests call frames() before looking at the result. Other cases
 * cover refused names, held asynchronous loads, objects kept across loads and the per-scene clock.
 */
#include "core_fixture.h"

using namespace engine;

namespace {
struct Journal {
  std::vector<std::string> lines;
};
Journal journal;

// Writes its calls to the journal as label plus step. Update is logged once per instance, so
// longer runs do not flood the journal.
class Marker : public Component {
 public:
  std::string label;
  void Awake() override { journal.lines.push_back(label + ".Awake"); }
  void Start() override { journal.lines.push_back(label + ".Start"); }
  void Update() override {
    if (!updated) journal.lines.push_back(label + ".Update");
    updated = true;
  }
  void OnDestroy() override { journal.lines.push_back(label + ".OnDestroy"); }
  bool updated = false;
};

void builder(const std::string& label) {
  // Fields set after AddComponent are in place before Awake.
  GameObject::Create(label)->AddComponent<Marker>()->label = label;
}
}  // namespace

class SceneTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // The journal outlives a single case, so it is emptied here, after the base set-up has reset
    // the world and before this case logs anything.
    journal.lines.clear();
    // Registration has to follow CoreTest::SetUp, which clears the scene registry.
    SceneManager::Register("A", 0, [] { builder("a"); });
    SceneManager::Register("B", 1, [] { builder("b"); });
    SceneManager::Register("C", 2, [] { builder("c"); });
    loadedId = SceneManager::AddSceneLoaded(
        [](const SceneInfo& s) { journal.lines.push_back("loaded " + s.name); });
  }
  void TearDown() override {
    SceneManager::RemoveSceneLoaded(loadedId);
    CoreTest::TearDown();
  }
  int loadedId = 0;
};

TEST_F(SceneTest, SwitchHappensAtTheEndOfTheFrameInHandOverOrder) {
  SceneManager::LoadScene("A");
  frames(2);
  // Drops the lines from loading A, so what follows holds the switch to B alone.
  journal.lines.clear();
  SceneManager::LoadScene(1);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "A");
  EXPECT_NE(GameObject::Find("a"), nullptr);
  frames(1);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "B");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
  // The new scene's Start falls in the same frame as the switch, but its first Update waits for
  // the next one.
  EXPECT_EQ(journal.lines,
            (std::vector<std::string>{"a.OnDestroy", "b.Awake", "loaded B", "b.Start"}));
  frames(1);
  EXPECT_EQ(journal.lines.back(), "b.Update");
}

TEST_F(SceneTest, SeveralRequestsInOneFrameMakeOneSwitchToTheLast) {
  SceneManager::LoadScene("A");
  SceneManager::LoadScene("C");
  SceneManager::LoadScene("B");
  frames(1);
  // Neither "a" nor "c" appears: the builders of the replaced requests never ran.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"b.Awake", "loaded B", "b.Start"}));
}

TEST_F(SceneTest, UnknownSceneLeavesTheCurrentOneRunning) {
  SceneManager::LoadScene("A");
  frames(1);
  std::vector<std::string> errors;
  int sink = Log::addSink([&](LogLevel l, const std::string& s) {
    if (l == LogLevel::Error) errors.push_back(s);
  });
  EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
  EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
  frames(2);
  // The sink holds a reference to the local errors vector, so it is removed before the ASSERT
  // below, which can leave the function early.
  Log::removeSink(sink);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "A");
  // One error from the plain load and one from the asynchronous load; the two frames run
  // afterwards add none.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("Nowhere"), std::string::npos);
}

TEST_F(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
  SceneManager::LoadScene("A");
  frames(1);
  auto op = SceneManager::LoadSceneAsync("B");
  op->allowSceneActivation = false;
  float last = 0.0f;
  // 120 frames are two seconds at 60 frames per second; progress may stand still but must not fall
  // back.
  for (int i = 0; i < 120; ++i) {
    frames(1);
    EXPECT_GE(op->progress(), last);
    last = op->progress();
  }
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(GameObject::Find("b"), nullptr);  // none of the target exists while held
  EXPECT_EQ(SceneManager::GetActiveScene().name, "A");
  op->allowSceneActivation = true;
  frames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "B");
}

TEST_F(SceneTest, DontDestroyOnLoadSurvivesTwoLoads) {
  SceneManager::LoadScene("A");
  frames(1);
  GameObject* keeper = GameObject::Create("keeper");
  GameObject::Create("child", keeper->transform());
  Marker* m = keeper->AddComponent<Marker>();
  // The scene is already running, so Awake fired inside AddComponent with an empty label. Later
  // lines carry the "k" that the checks below look for.
  m->label = "k";
  DontDestroyOnLoad(keeper);
  Ref<GameObject> ref = keeper;
  SceneManager::LoadScene("B");
  frames(1);
  SceneManager::LoadScene("C");
  frames(2);
  EXPECT_TRUE(ref);
  EXPECT_NE(keeper->transform()->Find("child"), nullptr);
  EXPECT_EQ(GameObject::Find("a"), nullptr);
  EXPECT_EQ(GameObject::Find("b"), nullptr);
  EXPECT_NE(GameObject::Find("c"), nullptr);
  int kUpdates = 0;
  for (auto& l : journal.lines) kUpdates += l == "k.Update";
  // The keeper updates through three frames and two switches, yet logs once because its updated
  // flag survives with it. A second line would mean the component had been made anew.
  EXPECT_EQ(kUpdates, 1);
  EXPECT_FALSE(std::count(journal.lines.begin(), journal.lines.end(), "k.OnDestroy"));
}

TEST_F(SceneTest, TimeSinceLevelLoadRestartsWithEachScene) {
  SceneManager::LoadScene("A");
  MainLoop::RunSeconds(1.0f);
  // The clock restarts when the switch happens, at the end of the first frame, so the reading is
  // about one frame (1/60 s) short of a second; 0.02 covers that.
  EXPECT_NEAR(Time::timeSinceLevelLoad, 1.0f, 0.02f);
  SceneManager::LoadScene("B");
  frames(1);
  frames(1);
  EXPECT_NEAR(Time::timeSinceLevelLoad, 1.0f / 60.0f, 1e-4f);
  EXPECT_GT(Time::time, 1.0f);
}

TEST_F(SceneTest, SurvivorsMadeByABuilderWakeWithTheScene) {
  SceneManager::Register("Boot", 5, [] {
    GameObject* g = GameObject::Create("services");
    // Builder objects wake after the builder returns, so the label is in place for "s.Awake", even
    // though the object is moved out of the scene's ownership first.
    g->AddComponent<Marker>()->label.assign(1, 's');
    DontDestroyOnLoad(g);
  });
  SceneManager::LoadScene("Boot");
  frames(2);
  EXPECT_EQ(journal.lines,
            (std::vector<std::string>{"s.Awake", "loaded Boot", "s.Start", "s.Update"}));
}
