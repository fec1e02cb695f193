/*
 * Loads the demo scene afresh for each case and runs its first frames, then checks what the last
 * frame drew and how the status text answers clicks, finding text and button by name in the live
 * scene.
 */
#include "src/scenes/demo_scene.h"

#include "engine/render/renderer.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;

namespace {
class DemoSceneTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    rr::RegisterDemoScene();
    SceneManager::LoadScene("demo");
    MainLoop::RunFrames(10);  // the fire has started
  }
  static Text* status() { return GameObject::Find(rr::kDemoStatusName)->GetComponent<Text>(); }
  // Measured anew at each call, so a rectangle kept from before a resize no longer tells where to
  // click.
  static Rect buttonRect() {
    return GameObject::Find(rr::kDemoButtonName)->GetComponent<RectTransform>()->screenRect();
  }
};
}  // namespace

TEST_F(DemoSceneTest, HasTerrainMeshesParticlesAndAUi) {
  const DrawList& l = Renderer::instance().lastDrawList();
  ASSERT_EQ(l.passes.size(), 1u);
  EXPECT_GT(l.stats.renderersVisible, 10);
  EXPECT_GT(l.stats.triangles, 4000);
  EXPECT_LT(l.stats.triangles, 20000);  // inside the software renderer's budget
  EXPECT_GT(l.stats.particles, 0);
  EXPECT_GT(l.ui.triangleCount(), 100u);
  EXPECT_EQ(status()->text, rr::kDemoStatusStart);
}

TEST_F(DemoSceneTest, ClickingTheButtonChangesTheText) {
  EventSystem::Click(buttonRect().center());
  EXPECT_EQ(status()->text, "Clicked 1 time");
  EventSystem::Click(buttonRect().center());
  EXPECT_EQ(status()->text, "Clicked 2 times");
  // Beside the button nothing happens.
  EventSystem::Click({buttonRect().xMax() + 20, buttonRect().center().y});
  EXPECT_EQ(status()->text, "Clicked 2 times");
}

TEST_F(DemoSceneTest, TheButtonStaysClickableAtAnotherWindowSize) {
  Rect at720 = buttonRect();
  Screen::SetResolution(1920, 1080);
  // The new size gets a frame before the button is measured again.
  MainLoop::RunFrames(1);
  Rect at1080 = buttonRect();
  // The button scales with the window height, 1080 / 720 = 1.5, and stays centred across it, at
  // 1920 / 2 = 960.
  EXPECT_NEAR(at1080.width, at720.width * 1.5f, 0.01f);
  EXPECT_NEAR(at1080.center().x, 960, 0.01f);
  EventSystem::Click(at1080.center());
  EXPECT_EQ(status()->text, "Clicked 1 time");
}
