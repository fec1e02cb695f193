#include "engine/ui/button.h"

#include "engine/core/time.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/pointer_wiring.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

class ButtonTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Image* img = image("Btn_Play", nullptr, {0, 0}, {200, 80});
    button = img->gameObject()->AddComponent<Button>();
    button->onClick.AddListener([this] { ++clicks; });
    button->onPointerDown.AddListener([this] { ++downs; });
    button->onPointerUp.AddListener([this] { ++ups; });
    centre = button->gameObject()->GetComponent<RectTransform>()->screenCenter();
  }
  void TearDown() override {
    PointerWiring::Disconnect();
    ScriptedInput::releaseAll();
    UiTest::TearDown();
  }
  Button* button = nullptr;
  Vector2 centre;
  int clicks = 0, downs = 0, ups = 0;
};

// Stands in for game code that handles presses itself (a press effect).
class PressCounter : public Component, public IPointerDownHandler {
 public:
  void OnPointerDown(PointerEventData&) override { ++presses; }
  int presses = 0;
};

}  // namespace

TEST_F(ButtonTest, PressAndReleaseOverTheButtonClicksOnce) {
  EventSystem::PointerDown(centre);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(button->isHeld());
  EXPECT_EQ(EventSystem::pressedObject(), button->gameObject());
  EventSystem::PointerUp(centre);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ups, 1);
  // Released elsewhere: the hold ends, no click.
  EventSystem::PointerDown(centre);
  EventSystem::PointerUp({10, 10});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ups, 2);
  // Pressed elsewhere and released over it: no click either.
  EventSystem::PointerDown({10, 10});
  EventSystem::PointerUp(centre);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(downs, 2);
}

TEST_F(ButtonTest, ALabelOnTheButtonPassesThePressToIt) {
  RectTransform* label = box("Label", button->transform(), {0, 0}, {200, 80});
  // The label covers the whole button and is drawn above it, so the pointer hits the label first
  // and the click has to travel up to the parent object.
  label->gameObject()->AddComponent<Text>("Play");  // a raycast target of its own
  EventSystem::Click(centre);
  EXPECT_EQ(clicks, 1);
  // Every handler on the button's object hears the press.
  PressCounter* effect = button->gameObject()->AddComponent<PressCounter>();
  // The effect was added after the first click, so it counts one press while clicks goes on to
  // two.
  EventSystem::Click(centre);
  EXPECT_EQ(effect->presses, 1);
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, NotInteractableButtonsIgnoreThePointerAndBlockWhatIsBelow) {
  button->interactable = false;
  EventSystem::Click(centre);
  EXPECT_EQ(clicks + downs + ups, 0);
  button->interactable = true;
  // The button's own flag is back on, so from here the group alone is what blocks it.
  button->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
  EventSystem::Click(centre);
  EXPECT_EQ(clicks, 0);
  // A press from code skips the pointer path, yet it must respect the group as well.
  button->Press();
  EXPECT_EQ(clicks, 0);
}

// Frame after frame the button asks what the canvas groups above it say: moved under a
// panel that forbids presses it takes none, a group that changes its mind or goes away
// counts at once, and a group of its own that ignores its parents lets it be pressed.
TEST_F(ButtonTest, CanvasGroupsAboveCountAsTheHierarchyChanges) {
  RectTransform* panel = box("Panel", nullptr, {0, 0}, {1280, 720});
  CanvasGroup* group = panel->gameObject()->AddComponent<CanvasGroup>();
  group->interactable = false;
  auto clicksAfterOne = [&] {
    MainLoop::Frame(1.0f / 60);
    int before = clicks;
    EventSystem::Click(centre);
    return clicks - before;
  };
  EXPECT_EQ(clicksAfterOne(), 1);
  button->transform()->SetParent(panel->transform());
  EXPECT_EQ(clicksAfterOne(), 0);
  EXPECT_FALSE(button->IsInteractable());
  group->interactable = true;
  EXPECT_EQ(clicksAfterOne(), 1);
  group->interactable = false;
  CanvasGroup* own = button->gameObject()->AddComponent<CanvasGroup>();
  own->ignoreParentGroups = true;
  EXPECT_EQ(clicksAfterOne(), 1);
  Destroy(own);
  EXPECT_EQ(clicksAfterOne(), 0);
  Destroy(group);
  EXPECT_EQ(clicksAfterOne(), 1);
}

TEST_F(ButtonTest, AHeldButtonThatGoesAwayReleasesItsHold) {
  EventSystem::PointerDown(centre);
  ASSERT_EQ(downs, 1);
  button->gameObject()->SetActive(false);
  // No frame runs in between: deactivating the object has to end the hold and raise onPointerUp at
  // once.
  EXPECT_EQ(ups, 1);
  EXPECT_FALSE(button->isHeld());
  // The late release finds no hold, so it adds neither a second up nor a click.
  EventSystem::PointerUp(centre);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, ColourTintFollowsHoverPressAndDisabledStates) {
  Graphic* g = button->target();
  ASSERT_NE(g, nullptr);
  // Without a fade the tint jumps to its target and can be compared right after a pointer call.
  button->colors.fadeDuration = 0;
  EventSystem::PointerMove(centre);
  EXPECT_EQ(g->currentTint(), button->colors.highlightedColor);
  EventSystem::PointerDown(centre);
  EXPECT_EQ(g->currentTint(), button->colors.pressedColor);
  EventSystem::PointerUp(centre);
  EventSystem::PointerMove({5, 5});
  EXPECT_EQ(g->currentTint(), button->colors.normalColor);
  button->interactable = false;
  // The flag changes without a pointer event, so a frame runs before the tint is read.
  MainLoop::Frame(1.0f / 60);
  EXPECT_EQ(g->currentTint(), button->colors.disabledColor);
  // Fades run on real time, so a paused game's menus still react.
  button->interactable = true;
  button->colors.fadeDuration = 0.1f;
  Time::timeScale = 0;
  // The pointer was left at (5, 5), so the tint returns to normal, not to the highlight. A fade on
  // scaled time would stand still here.
  MainLoop::RunFrames(12);
  EXPECT_EQ(g->currentTint(), button->colors.normalColor);
  // The tint is on top of the colour, which stays what the game set.
  EXPECT_EQ(g->color, Color::white());
}

// Pointers of the input module reach the button through the wiring the game connects at
// start-up: pressed in the frame the press arrives, clicked when it lifts.
TEST_F(ButtonTest, ScriptedPointersClickThroughTheGamesWiring) {
  PointerWiring::Connect();
  PointerWiring::Connect();  // once is what counts
  ScriptedInput::tap(centre);
  MainLoop::Frame(1.0f / 60);
  EXPECT_TRUE(button->isHeld());
  EXPECT_EQ(clicks, 0);
  MainLoop::Frame(1.0f / 60);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(downs, 1);
  EXPECT_FALSE(button->isHeld());

  ScriptedInput::tap(centre + Vector2(0, 300));  // beside it: nothing
  MainLoop::RunFrames(3);
  EXPECT_EQ(clicks, 1);
  // A finger works like the mouse, and held on the button is a hold until it lifts.
  ScriptedInput::pointerDown(centre, 0);
  MainLoop::RunFrames(2);
  EXPECT_TRUE(button->isHeld());
  ScriptedInput::pointerUp(centre, 0);
  MainLoop::RunFrames(1);
  EXPECT_FALSE(button->isHeld());
  EXPECT_EQ(clicks, 2);

  PointerWiring::Disconnect();
  ScriptedInput::tap(centre);
  MainLoop::RunFrames(3);
  EXPECT_EQ(clicks, 2) << "nothing reaches the UI without the wiring";
}

using ScrollbarTest = UiTest;

TEST_F(ScrollbarTest, ValueIsClampedMovesTheHandleAndFollowsDrags) {
  GameObject* barObj = image("Scrollbar", nullptr, {0, 0}, {400, 20})->gameObject();
  Scrollbar* sb = barObj->AddComponent<Scrollbar>();
  GameObject* handleObj = GameObject::Create("Handle", barObj->transform());
  RectTransform* handle = handleObj->AddComponent<RectTransform>();
  handle->StretchToParent();
  handleObj->AddComponent<Image>();
  sb->handleRect = handle;
  sb->size = 0.25f;
  std::vector<float> heard;
  sb->onValueChanged.AddListener([&](float v) { heard.push_back(v); });

  sb->setValue(0.5f);
  // The bar spans x 440 to 840. A size of 0.25 makes the handle 100 wide and leaves 300 of travel,
  // so value 0.5 shifts it by 150.
  ExpectRectNear(handle->screenRect(), {440 + 150, 350, 100, 20});
  sb->setValue(3.0f);
  EXPECT_EQ(sb->value(), 1.0f);
  // NaN compares false with both limits, so it needs its own rule: it becomes 0. Listeners hear
  // the stored value, not the one passed in.
  sb->setValue(std::nanf(""));
  EXPECT_EQ(sb->value(), 0.0f);
  EXPECT_EQ(heard, (std::vector<float>{0.5f, 1.0f, 0.0f}));
  sb->SetValueWithoutNotify(0.2f);
  EXPECT_EQ(heard.size(), 3u);

  // Press on the empty track: the handle centres there; then drag it along.
  sb->setValue(0);
  EventSystem::PointerDown({440 + 300, 360});
  // The press is at 300 / 400 = 0.75 of the track. Centring puts the handle's left edge at 0.75 -
  // 0.125 = 0.625, and dividing by the travel of 0.75 gives about 0.833.
  EXPECT_NEAR(sb->value(), (0.75f - 0.125f) / 0.75f, 1e-3f);
  EventSystem::PointerMove({440 + 100, 360});
  EXPECT_NEAR(sb->value(), (0.25f - 0.125f) / 0.75f, 1e-3f);
  EventSystem::PointerUp({440 + 100, 360});
  sb->numberOfSteps = 5;
  // Five steps allow 0, 0.25, 0.5, 0.75 and 1, so 0.3 snaps to 0.25.
  sb->setValue(0.3f);
  EXPECT_NEAR(sb->value(), 0.25f, 1e-6f);
}
