/*
 * Runs the loading scene between empty target scenes and checks its timing, the percentage it
 * shows and where it ends up. A target name is kept in a static, then the loading scene opens,
 * waits two seconds, starts the asynchronous load, feeds its progress to the bar and hands over.
 * The simulated load time is static too, so tests that change it put it back at their end.
 */
#include <cmath>

#include "menus_fixture.h"
#include "src/menus/loading_manager.h"
#include "src/menus/loading_progress_bar.h"

using rr::LoadingManager;
using rr::LoadingProgressBar;

namespace {

class LoadingTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    engine::SceneManager::Register(LoadingManager::kLoadingScene, 2, [] {
      auto* root = engine::GameObject::Create("LoadingCanvas");
      auto* bar = engine::GameObject::Create("ProgressBar", root->transform())
                      ->AddComponent<LoadingProgressBar>();
      root->AddComponent<LoadingManager>()->ProgressBar = bar;
    });
    registerEmpty("F_Menu", 1);
    registerEmpty("Upgrade", 3);
    errors_ = 0;
    // The sink captures this, so TearDown has to remove it before the fixture is destroyed;
    // otherwise a later log line would call into a dead object.
    sink_ = engine::Log::addSink([this](engine::LogLevel level, const std::string&) {
      if (level == engine::LogLevel::Error) ++errors_;
    });
  }
  void TearDown() override {
    engine::Log::removeSink(sink_);
    MenusTest::TearDown();
  }
  // Asks for the loading scene the way every screen does and lets the switch happen.
  void enterLoading(const std::string& target) {
    LoadingManager::LoadViaLoadingScene(target);
    frames(1);
    ASSERT_EQ(activeScene(), LoadingManager::kLoadingScene);
    ASSERT_TRUE(LoadingManager::myScript);
  }
  int errors_ = 0;
  int sink_ = 0;
};

TEST_F(LoadingTest, LoadStartsOnlyAfterTwoSecondsEvenWhenTheGameWasPaused) {
  // Scene switches from a paused ride arrive with time scale 0; the tiniest scene would
  // otherwise be ready at once.
  engine::SceneManager::simulatedLoadSeconds = 0.0f;
  engine::Time::timeScale = 0.0f;
  enterLoading("Upgrade");
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
  LoadingManager* lm = LoadingManager::myScript;
  // Stops at 1.95 s, just short of the two-second mark, so frame length does not tip the loop over
  // it. The half second that follows covers the rest.
  while (engine::Time::timeSinceLevelLoad < 1.95f) {
    frames(1);
    ASSERT_EQ(activeScene(), LoadingManager::kLoadingScene);
    EXPECT_FALSE(lm->AsyncOp) << "at " << engine::Time::timeSinceLevelLoad << " s";
    EXPECT_EQ(lm->LoadingPer, 0.0f);
  }
  seconds(0.5f);
  EXPECT_EQ(activeScene(), "Upgrade");
  engine::SceneManager::simulatedLoadSeconds = 0.3f;
}

TEST_F(LoadingTest, PercentFollowsTheLoadWholeAndCappedThenHandsOver) {
  engine::SceneManager::simulatedLoadSeconds = 0.5f;
  enterLoading("Upgrade");
  LoadingManager* lm = LoadingManager::myScript;
  LoadingProgressBar* bar = lm->ProgressBar;
  seconds(1.99f);
  std::vector<float> shown;
  bool sawReady = false;
  for (int i = 0; i < 120 && activeScene() == LoadingManager::kLoadingScene; ++i) {
    frames(1);
    // The manager belongs to the loading scene, so lm must not be read once another scene is
    // active.
    if (activeScene() != LoadingManager::kLoadingScene) break;
    if (!lm->AsyncOp) continue;
    float reported = lm->AsyncOp->progress() * 100.0f;
    if (!sawReady) {
      EXPECT_EQ(lm->LoadingPer, std::trunc(lm->LoadingPer));
      EXPECT_LE(lm->LoadingPer, 90.0f);
      EXPECT_LE(lm->LoadingPer, reported + 1e-3f);
      EXPECT_EQ(bar->mf_Percentage, lm->LoadingPer);
      shown.push_back(lm->LoadingPer);
    } else {
      // After the hand-over is allowed the bar keeps its last value.
      EXPECT_EQ(bar->mf_Percentage, shown.back());
    }
    // Updated after the checks, so the frame that first allows the hand-over is still checked and
    // recorded as a normal one. This also means shown has an entry before shown.back() is read.
    sawReady = sawReady || lm->Is_ReadyToLoad;
  }
  EXPECT_EQ(activeScene(), "Upgrade");
  ASSERT_GE(shown.size(), 3u) << "the bar should move through several values";
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  engine::SceneManager::simulatedLoadSeconds = 0.3f;
}

TEST_F(LoadingTest, TargetThatCannotBeLoadedGoesToTheMenuWithAnError) {
  // The loading scene is registered, yet as its own target it would lead back to itself, so it is
  // refused like an unknown name.
  for (const char* target : {"", "NoSuchScene", LoadingManager::kLoadingScene}) {
    SCOPED_TRACE(std::string("target \"") + target + "\"");
    errors_ = 0;
    enterLoading(target);
    seconds(2.5f);
    EXPECT_EQ(activeScene(), "F_Menu");
    EXPECT_GE(errors_, 1);
  }
}

TEST_F(LoadingTest, SceneNameSurvivesSoLoadingAgainReachesTheSameScene) {
  enterLoading("Upgrade");
  seconds(3.0f);
  ASSERT_EQ(activeScene(), "Upgrade");
  engine::SceneManager::LoadScene(LoadingManager::kLoadingScene);
  frames(1);
  seconds(3.0f);
  EXPECT_EQ(activeScene(), "Upgrade");
  EXPECT_EQ(errors_, 0);
}

TEST(LoadingFigures, PercentCaptionAndFill) {
  // Worked in float the way the bar is fed: 0.9 reads 90, not 89.
  EXPECT_EQ(LoadingManager::WholePercent(0.9f), 90.0f);
  // 42.99 is cut down to 42, not rounded to 43.
  EXPECT_EQ(LoadingManager::WholePercent(0.4299f), 42.0f);
  EXPECT_EQ(LoadingManager::WholePercent(NAN), 0.0f);
  EXPECT_EQ(LoadingProgressBar::Caption(42.9f), "Loading 42%");
  EXPECT_EQ(LoadingProgressBar::Caption(0.0f), "Loading 0%");
  struct {
    // The fill is the percentage divided by 100 and held within 0 and 1, so 150 gives 1 and -5
    // gives 0. NaN fails every ordered comparison, yet it has to come out as 0 too.
    float pct, fill;
  } cases[] = {{0, 0}, {42, 0.42f}, {100, 1}, {150, 1}, {-5, 0}, {NAN, 0}};
  for (auto c : cases) EXPECT_FLOAT_EQ(LoadingProgressBar::Fill(c.pct), c.fill) << c.pct;
}

}  // namespace
