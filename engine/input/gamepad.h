#pragma once
#include <string>

namespace engine {

enum class PadButton {
  A,
  B,
  X,
  Y,
  Back,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count
};
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// The player's game controller, as the backend's devices report it (on the desktop, SDL's
// game-controller layer with its mapping database plus the user's gamecontrollerdb.txt in
// the config folder). One pad is served: the first connected, the next one when it goes.
// Like keys, everything that happened since the last frame is applied when the frame begins.
//
// Sticks read -1..1 with a dead zone, up and right positive; triggers 0..1. Pad values
// also feed the input axes: "Horizontal" gets the left stick, "Vertical" the right
// trigger minus the left one, so keys, touch and pad add up in one place.
class Gamepad {
 public:
  static bool connected();
  static const std::string& name();
  static bool GetButton(PadButton b);
  static bool GetButtonDown(PadButton b);
  static bool GetButtonUp(PadButton b);
  // A press that one reader acts on: true once, for the first caller in the frame.
  static bool UseButtonDown(PadButton b);
  static float GetAxis(PadAxis a);
  // The pad went away in the last frame (a ride pauses on it).
  static bool disconnectedThisFrame();
  // Some pad input (a button or a stick past its dead zone) came this frame.
  static bool anyInputThisFrame();

  // Shakes the pad where it has motors; remembered for tests either way.
  static void Rumble(float lowFrequency, float highFrequency, float seconds);
  static float lastRumbleStrength();

  static constexpr float kDeadZone = 0.2f;

  // Names as the mapping database and the bindings store them ("a", "dpup", ...).
  static const char* ButtonName(PadButton b);
  static PadButton ButtonFromName(const std::string& name);  // Count when unknown

  // The window lost focus: held buttons and sticks let go, as keys do.
  static void ReleaseAllHeld() { enqueue(Raw::ReleaseAll); }

  // For the backend's devices, main thread: the real pad came or went (it outlives a reset
  // of the game state, a scripted one does not), a button or an axis moved (sticks -1..1
  // with up and right positive, triggers 0..1). Applied when the next frame begins.
  static void DeviceConnected(const std::string& name);
  static void DeviceDisconnected();
  static void DeviceButton(PadButton b, bool down);
  static void DeviceAxis(PadAxis a, float value);

 private:
  friend class Input;
  friend class ScriptedInput;
  enum class Raw { Connect, Disconnect, ButtonDown, ButtonUp, Axis, ReleaseAll };
  static void enqueue(Raw type, int index = 0, float value = 0.0f, const std::string& name = {});
  static void beginFrame();
  static void resetState();
};

}  // namespace engine
