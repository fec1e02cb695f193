/*
 * Drives the input module with scripted keys, buttons, pointers and fingers, and checks what game
 * code then reads through Input. Scripted key and pointer actions are checked after frames(n) has
 * run the next frames, while setAxis and clearAxis show at once. Press and release flags last a
 * single frame, so the tests count their frames exactly. events_ gathers the pointer events in the
 * order they arrive and keeps growing through a test.
 */
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "input_fixture.h"

using namespace engine;

TEST_F(InputTest, AxesEaseTowardTheKeysAndSnapWhenReversed) {
  // dt 0.05 s: each frame moves an axis by 3 * 0.05 = 0.15.
  ScriptedInput::holdKey(KeyCode::RightArrow);
  frames(2);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-5f);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
  // Ten more steps would carry 0.3 to 1.8.
  frames(10);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);  // clamped at full
  ScriptedInput::releaseKey(KeyCode::RightArrow);
  ScriptedInput::holdKey(KeyCode::A);  // the other way, on the letter key
  frames(1);
  // One step back from 1.0 without the snap would read 0.85.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.15f, 1e-5f);  // snapped to 0 first
  ScriptedInput::releaseKey(KeyCode::A);
  frames(1);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.0f, 1e-5f);  // gravity back to rest
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);

  Time::timeScale = 0.0f;  // paused menus still get their axes
  ScriptedInput::holdKey(KeyCode::W);
  // Four steps of 0.15 make 0.6 only because the axis ignores the time scale.
  frames(4);
  EXPECT_NEAR(Input::GetAxis("Vertical"), 0.6f, 1e-5f);
  // W is still down, so the raw value is 1 - 1 = 0, and the axis falls by one step, from 0.6 to
  // 0.45, without a snap.
  ScriptedInput::holdKey(KeyCode::DownArrow);  // both ways at once cancel out
  frames(1);
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
  EXPECT_NEAR(Input::GetAxis("Vertical"), 0.45f, 1e-5f);

  // A scripted value hides the one from the keys and is clamped, here from 3 to 1. The eased 0.45
  // is kept underneath and shows again once the script lets go.
  ScriptedInput::setAxis("Vertical", 3.0f);
  EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);
  ScriptedInput::clearAxis("Vertical");
  EXPECT_NEAR(Input::GetAxis("Vertical"), 0.45f, 1e-5f);
  EXPECT_EQ(Input::GetAxis("Sideways"), 0.0f);
}

TEST_F(InputTest, KeysReportPressAndReleaseForExactlyOneFrame) {
  ScriptedInput::pressKey(KeyCode::PageUp);  // down and up before the next frame
  frames(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::PageUp));
  EXPECT_TRUE(Input::GetKey("page up"));
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::PageUp));
  frames(1);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::PageUp));
  EXPECT_FALSE(Input::GetKey(KeyCode::PageUp));
  EXPECT_TRUE(Input::GetKeyUp("page up"));
  frames(1);
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::PageUp));

  ScriptedInput::holdButton("Jump");
  ScriptedInput::holdKey(KeyCode::RightShift);
  frames(1);
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  // Holding the button by name also holds a key bound to it.
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  frames(3);
  EXPECT_TRUE(Input::GetButton("Jump"));
  EXPECT_FALSE(Input::GetButtonDown("Jump"));
  EXPECT_TRUE(Input::GetKey("right shift"));
  EXPECT_TRUE(Input::anyKey());
  EXPECT_FALSE(Input::GetButton("Warp"));
  EXPECT_FALSE(Input::GetKey("hyper"));
  ScriptedInput::releaseAll();
  frames(1);
  EXPECT_TRUE(Input::GetButtonUp("Jump"));
  EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, TapsReachTheListenersAndTheMouseState) {
  ScriptedInput::pointerMove({100, 50});
  ScriptedInput::tap({120, 80});
  frames(1);
  ASSERT_EQ(events_.size(), 2u);  // the release waits a frame after a fresh press
  EXPECT_EQ(events_[0].phase, PointerPhase::Move);
  EXPECT_EQ(events_[1].phase, PointerPhase::Down);
  EXPECT_EQ(events_[1].position, Vector2(120, 80));
  // A call that names no finger acts as the mouse, whose id is -1.
  EXPECT_EQ(events_[1].pointerId, -1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(120, 80, 0));
  frames(1);
  ASSERT_EQ(events_.size(), 3u);
  EXPECT_EQ(events_[2].phase, PointerPhase::Up);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, TouchesGoThroughTheirPhases) {
  ScriptedInput::pointerDown({10, 10}, 0);
  frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  ScriptedInput::pointerMove({30, 15}, 0);
  ScriptedInput::pointerDown({500, 300}, 1);
  frames(1);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, 5));
  frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  ScriptedInput::pointerUp({30, 15}, 0);
  frames(1);
  // An ended touch stays in the list for this one frame. After it finger 1 moves up to index 0, so
  // an index is not a finger id.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_FALSE(Input::GetMouseButton(0));  // fingers are not the mouse
  // Down, move, down and up: the stationary frame sent nothing.
  ASSERT_EQ(events_.size(), 4u);
  EXPECT_EQ(events_[3].phase, PointerPhase::Up);
  EXPECT_EQ(events_[3].pointerId, 0);
}

TEST_F(InputTest, AccelerationByPlatform) {
  ScriptedInput::pointerMove({600, 300});  // three quarters across the window
  frames(1);
  EXPECT_EQ(Input::acceleration(), Vector3::zero());  // desktops have no tilt

  Application::platform = RuntimePlatform::Android;
  std::vector<std::string> lines;
  int sink = Log::addSink([&](LogLevel, const std::string& m) { lines.push_back(m); });
  bool sensor = Input::OpenAccelerometer();
  Log::removeSink(sink);
  ASSERT_EQ(lines.size(), 1u);  // one line says where tilt comes from
  if (sensor) GTEST_SKIP() << "this machine has a real accelerometer: " << lines[0];
  EXPECT_NE(lines[0].find("no accelerometer"), std::string::npos);
  frames(1);
  // The pointer's place maps to tilt as 0.75 * 2 - 1 = 0.5.
  EXPECT_NEAR(Input::acceleration().x, 0.5f, 1e-5f);
  ScriptedInput::holdKey(KeyCode::A);  // the keys take over while used
  frames(2);
  EXPECT_NEAR(Input::acceleration().x, -0.3f, 1e-5f);
  ScriptedInput::releaseKey(KeyCode::A);
  ScriptedInput::pointerMove({0, 300});
  frames(1);
  // The eased axis is still on its way back from -0.3 here, so the pointer takes over as soon as
  // the key is up.
  EXPECT_NEAR(Input::acceleration().x, -1.0f, 1e-5f);

  ScriptedInput::setAcceleration({0.8f, -0.6f, 0.0f});
  frames(1);
  EXPECT_EQ(Input::acceleration(), Vector3(0.8f, -0.6f, 0.0f));
  Application::platform = RuntimePlatform::Desktop;
  frames(1);
  EXPECT_EQ(Input::acceleration().x, 0.8f);  // scripted wins on every platform
}
