/*
 * Drives the focus navigator with scripted keys, a pad and a pointer over five pressable buttons
 * and one hidden one. Each step sets some input, runs frames so that the engine reads it, then
 * compares the name from focus() with the expected button. Presses are seen separately: each
 * button's listener appends its name to clicked, so a move that also pressed something would show
 * there.
 */
#include <map>
#include <string>
#include <vector>

#include "engine/core/main_loop.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_navigator.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

// A plus of buttons around a middle one, and one more hidden at zero scale.
class FocusTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    FocusNavigator::EnsureRegistered();
    // Up sits 30 to the right of Mid, so moving between them must work without exact alignment.
    // FarRight is 600 away on the same side as Right at 300, so reaching it takes two steps.
    for (auto [name, pos] : {std::pair{"Mid", Vector2{0, 0}},
                             {"Up", {30, 200}},
                             {"Down", {0, -200}},
                             {"Left", {-300, 20}},
                             {"Right", {300, -20}},
                             {"FarRight", {600, 0}}}) {
      Button* b = image(name, nullptr, pos, {120, 60})->gameObject()->AddComponent<Button>();
      b->onClick.AddListener([this, n = std::string(name)] { clicked.push_back(n); });
      buttons[name] = b;
    }
    buttons["Down"]->transform()->setLocalScale({0, 0, 0});  // a hidden page's button
  }
  // Scripted input is static and not tied to the fixture, so keys are released and two frames run
  // before the base class takes down its part.
  void TearDown() override {
    ScriptedInput::releaseAll();
    MainLoop::RunFrames(2);
    UiTest::TearDown();
  }
  // "none" means either no focused button or a hidden highlight. The focus itself may still be
  // remembered, as the pad test shows when Enter brings back Mid.
  static std::string focus() {
    Button* b = FocusNavigator::focused();
    return FocusNavigator::highlightShown() && b ? b->gameObject()->name : "none";
  }
  static void key(KeyCode k) {
    ScriptedInput::pressKey(k);
    MainLoop::RunFrames(2);
  }
  std::map<std::string, Button*> buttons;
  std::vector<std::string> clicked;
};

}  // namespace

TEST_F(FocusTest, ArrowsMoveToTheNearestPressableButtonAndEnterPressesIt) {
  EXPECT_EQ(focus(), "none");
  key(KeyCode::RightArrow);  // the first arrow shows the focus where it starts
  EXPECT_EQ(focus(), "Mid");
  struct Step {
    KeyCode key;
    const char* to;
  } steps[] = {{KeyCode::RightArrow, "Right"},    {KeyCode::RightArrow, "FarRight"},
               {KeyCode::RightArrow, "FarRight"}, {KeyCode::LeftArrow, "Right"},
               {KeyCode::LeftArrow, "Mid"},       {KeyCode::DownArrow, "Mid"},
               {KeyCode::UpArrow, "Up"},          {KeyCode::DownArrow, "Mid"},
               {KeyCode::LeftArrow, "Left"}};
  // The third step stays on FarRight because nothing lies beyond it, and the first DownArrow stays
  // on Mid because the only button below has zero scale.
  for (const Step& s : steps) {
    key(s.key);
    EXPECT_EQ(focus(), s.to);
  }
  key(KeyCode::Return);
  EXPECT_EQ(clicked, std::vector<std::string>{"Left"});
}

TEST_F(FocusTest, APadMovesAndPressesAndTheMouseHidesTheFrameUntilAKey) {
  ScriptedInput::padConnect();
  ScriptedInput::padPress(PadButton::DpadUp);
  MainLoop::RunFrames(2);
  ScriptedInput::padPress(PadButton::DpadUp);
  MainLoop::RunFrames(2);
  EXPECT_EQ(focus(), "Up");
  // The stick: one push, one step.
  ScriptedInput::padAxis(PadAxis::LeftY, -1.0f);
  MainLoop::RunFrames(5);
  ScriptedInput::padAxis(PadAxis::LeftY, 0.0f);
  MainLoop::RunFrames(1);
  EXPECT_EQ(focus(), "Mid");
  ScriptedInput::padPress(PadButton::A);
  MainLoop::RunFrames(2);
  EXPECT_EQ(clicked, std::vector<std::string>{"Mid"});

  ScriptedInput::pointerMove({10, 10});
  MainLoop::RunFrames(1);
  ScriptedInput::pointerMove({400, 300});
  MainLoop::RunFrames(1);
  EXPECT_EQ(focus(), "none");
  // Hidden, the first Enter only shows where the focus is; the next presses it.
  key(KeyCode::Return);
  EXPECT_EQ(focus(), "Mid");
  EXPECT_EQ(clicked.size(), 1u);
  key(KeyCode::Return);
  EXPECT_EQ(clicked, (std::vector<std::string>{"Mid", "Mid"}));
  // Riding: the arrows are the bike's.
  FocusNavigator::suspended = true;
  key(KeyCode::UpArrow);
  key(KeyCode::Return);
  EXPECT_EQ(focus(), "none");
  EXPECT_EQ(clicked.size(), 2u);
}
