/*
 * Stands in for the player's devices by queueing the raw events that Input and Gamepad apply at
 * the next frame start, so scripted input follows the normal frame rules. Axis and acceleration
 * overrides bypass the queue and replace the computed values until they are cleared.
 */
#include "engine/input/scripted_input.h"

#include <string>

#include "engine/core/log.h"
#include "engine/input/input.h"

namespace engine {

namespace {
// Gives the first key of the matching entry in Input's button table. An unknown name gives None,
// which Input ignores when the event is applied.
KeyCode buttonKey(std::string_view name) {
  if (name == "Jump") return KeyCode::Space;
  if (name == "Fire1") return KeyCode::LeftControl;
  if (name == "Fire2") return KeyCode::LeftAlt;
  if (name == "Submit") return KeyCode::Return;
  if (name == "Cancel") return KeyCode::Escape;
  Log::Warning("ScriptedInput: no button named \"", name, "\"");
  return KeyCode::None;
}
}  // namespace

void ScriptedInput::holdKey(KeyCode k) {
  Input::enqueue(Input::Raw::keyEvent(Input::Raw::KeyDown, k));
}
void ScriptedInput::releaseKey(KeyCode k) {
  Input::enqueue(Input::Raw::keyEvent(Input::Raw::KeyUp, k));
}
void ScriptedInput::pressKey(KeyCode k) {
  holdKey(k);
  releaseKey(k);  // the frame start keeps a release of a fresh press for the next frame
}

void ScriptedInput::padConnect(std::string_view name) {
  Gamepad::enqueue(Gamepad::Raw::Connect, 0, 0, std::string(name));
}
void ScriptedInput::padDisconnect() {
  Gamepad::enqueue(Gamepad::Raw::Disconnect);
}
void ScriptedInput::padHold(PadButton b) {
  Gamepad::enqueue(Gamepad::Raw::ButtonDown, static_cast<int>(b));
}
void ScriptedInput::padRelease(PadButton b) {
  Gamepad::enqueue(Gamepad::Raw::ButtonUp, static_cast<int>(b));
}
void ScriptedInput::padPress(PadButton b) {
  padHold(b);
  padRelease(b);
}
void ScriptedInput::padAxis(PadAxis a, float value) {
  Gamepad::enqueue(Gamepad::Raw::Axis, static_cast<int>(a), value);
}

void ScriptedInput::holdButton(std::string_view n) {
  holdKey(buttonKey(n));
}
void ScriptedInput::releaseButton(std::string_view n) {
  releaseKey(buttonKey(n));
}
void ScriptedInput::pressButton(std::string_view n) {
  pressKey(buttonKey(n));
}

// Input clamps the value to -1..1. It outranks keys and pad until clearAxis, releaseAll or a
// reset.
void ScriptedInput::setAxis(std::string_view name, float value) {
  Input::setAxisOverride(name, &value);
}
void ScriptedInput::clearAxis(std::string_view name) {
  Input::setAxisOverride(name, nullptr);
}

void ScriptedInput::setAcceleration(Vector3 a) {
  Input::setAccelerationOverride(&a);
}
void ScriptedInput::clearAcceleration() {
  Input::setAccelerationOverride(nullptr);
}

void ScriptedInput::pointerDown(Vector2 at, int id) {
  Input::enqueue(Input::Raw::pointer(Input::Raw::PointerDown, id, at));
}
void ScriptedInput::pointerMove(Vector2 at, int id) {
  Input::enqueue(Input::Raw::pointer(Input::Raw::PointerMove, id, at));
}
void ScriptedInput::pointerUp(Vector2 at, int id) {
  Input::enqueue(Input::Raw::pointer(Input::Raw::PointerUp, id, at));
}
// Both events are queued together, but the frame start holds the release back: finger 0 shows
// Began in one frame and Ended in the next.
void ScriptedInput::tap(Vector2 at, int id) {
  pointerDown(at, id);
  pointerUp(at, id);
}

// The axis overrides go at once, while keys, mouse buttons and touches let go when the next frame
// start applies the queued event.
void ScriptedInput::releaseAll() {
  Input::enqueue(Input::Raw::other(Input::Raw::FocusLost));
  Input::clearAxisOverrides();
  clearAcceleration();
}

}  // namespace engine
