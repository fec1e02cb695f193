#pragma once
#include <string_view>

#include "engine/input/gamepad.h"
#include "engine/input/key_code.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

// Input from code, for tests and the autopilot. Keys and pointers take the
// devices' path and take effect when the next frame begins; axis and
// acceleration overrides apply at once.
class ScriptedInput {
 public:
  static void holdKey(KeyCode k);
  static void releaseKey(KeyCode k);
  // Down in the next frame, up in the one after.
  static void pressKey(KeyCode k);

  // Virtual buttons by name ("Jump", "Fire1", ...): their first key.
  static void holdButton(std::string_view name);
  static void releaseButton(std::string_view name);
  static void pressButton(std::string_view name);

  // Replaces an axis's smoothed (and raw) value, clamped to -1..1, until cleared.
  static void setAxis(std::string_view name, float value);
  static void clearAxis(std::string_view name);

  // Replaces the device acceleration on any platform until cleared.
  static void setAcceleration(Vector3 a);
  static void clearAcceleration();

  // Screen points in pixels, origin bottom-left. pointerId -1 is the left mouse
  // button, 0 and up are fingers.
  static void pointerDown(Vector2 at, int pointerId = -1);
  static void pointerMove(Vector2 at, int pointerId = -1);
  static void pointerUp(Vector2 at, int pointerId = -1);
  // Down in the next frame, up in the one after: a click on whatever is there.
  static void tap(Vector2 at, int pointerId = -1);

  // A game controller: plugged in or out, its buttons and its axes (sticks -1..1 with
  // up and right positive, triggers 0..1), through the pad's own frame-start path.
  static void padConnect(std::string_view name = "Scripted pad");
  static void padDisconnect();
  static void padHold(PadButton b);
  static void padRelease(PadButton b);
  static void padPress(PadButton b);
  static void padAxis(PadAxis a, float value);

  // Lets go of every key, button and pointer (telling the UI) and drops overrides.
  static void releaseAll();
};

}  // namespace engine
