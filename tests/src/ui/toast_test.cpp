/*
 * Raises messages through AdManager and reads the strip's text back through the fixture, which
 * gives "(hidden)" while no toast is up. Time passes by stepping frames, so the tests can look
 * just before and just after the two seconds run out, when a second message arrives, and when the
 * scene changes.
 */
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "src/ads/ad_manager.h"
#include "src/scenes/framework_pop_ups.h"
#include "src/ui/toast_handler.h"
#include "tests/src/ads/pages_fixture.h"

using namespace engine;
using namespace rr;

namespace {

class ToastTest : public rr::testing::PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    openFramework();
  }
  static void show(const std::string& msg) {
    AdManager::instance->ShowToast(msg);
    frames(1);
  }
  static std::string shown() { return toast(); }
};

TEST_F(ToastTest, HidesAfterTwoSecondsOfRealTimeWhetherOrNotTheGameIsPaused) {
  // At scale 0 game time stands still, so a toast timed by it would never go away.
  for (float scale : {1.0f, 0.0f}) {
    SCOPED_TRACE(scale);
    EXPECT_EQ(shown(), "(hidden)") << "the toast starts hidden";
    Time::timeScale = scale;
    show("1000 coins added successfully");
    seconds(1.8f);
    EXPECT_EQ(shown(), "1000 coins added successfully");
    seconds(0.4f);
    EXPECT_EQ(shown(), "(hidden)");
    // The scale is static and would otherwise stay at 0 after the paused round.
    Time::timeScale = 1.0f;
  }
}

TEST_F(ToastTest, ASecondToastReplacesTheTextAndStartsItsTimeAgain) {
  show("Reward ad not available now");
  seconds(1.5f);
  show("Congratulations! New Bike Unlocked.");
  seconds(1.0f);
  // 2.5 s after the first: still up, with the second text.
  EXPECT_EQ(shown(), "Congratulations! New Bike Unlocked.");
  // The second toast is now about 2.2 s old, past its own two seconds.
  seconds(1.2f);
  EXPECT_EQ(shown(), "(hidden)");
  // An empty message still shows the strip.
  show("");
  EXPECT_TRUE(ToastHandler::Instance->showing());
}

TEST_F(ToastTest, AMessageEndsWithTheSceneThatRaisedIt) {
  SceneManager::Register("Next", 8, [] { GameObject::Create("NextRoot"); });
  show("1000 coins added successfully");
  ASSERT_EQ(shown(), "1000 coins added successfully");
  SceneManager::LoadScene("Next");
  frames(1);
  EXPECT_EQ(shown(), "(hidden)");
  // The strip itself lives on for the next message.
  show("Reward ad not available now");
  EXPECT_EQ(shown(), "Reward ad not available now");
}

}  // namespace
