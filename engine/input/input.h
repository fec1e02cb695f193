#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "engine/input/gamepad.h"
#include "engine/input/key_code.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

class InputDevices;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;       // pixels, origin bottom-left
  Vector2 deltaPosition;  // since the last frame
  TouchPhase phase = TouchPhase::Began;
};

enum class PointerPhase { Down, Up, Move };

// One pointer event for the UI. pointerId: -1 left mouse button (also plain mouse
// moves), -2 right, -3 middle; 0 and up: touch fingers.
struct PointerEvent {
  PointerPhase phase = PointerPhase::Move;
  Vector2 position;  // pixels, origin bottom-left
  int pointerId = -1;
};

// What the player's devices say, frame by frame. Everything that happened since
// the last frame is applied when the frame begins (InputSystem), so a key
// pressed between two frames reads as GetKeyDown for exactly one frame, and a
// press and release within one frame still shows the key held for a frame.
//
// Axes "Horizontal" (left/right arrows, A/D) and "Vertical" (up/down arrows,
// W/S) move toward the keys' direction at 3 units per second and fall back to 0
// at 3 per second; pressing the opposite way snaps to 0 first. They run on real
// frame time, so menus driven by axes still respond while the game is paused.
// Buttons: "Jump" space, "Fire1" left ctrl or left mouse, "Fire2" left alt or
// right mouse, "Submit" return or keypad enter, "Cancel" escape.
//
// Pointer events also go to every pointer listener, in order, as the frame
// begins; engine::PointerWiring (engine/ui) is the listener that hands them to the UI.
class Input {
 public:
  static bool GetKey(KeyCode k);
  static bool GetKeyDown(KeyCode k);
  static bool GetKeyUp(KeyCode k);
  // By name, e.g. "page up"; an unknown name reads false (and is logged once).
  static bool GetKey(std::string_view name);
  static bool GetKeyDown(std::string_view name);
  static bool GetKeyUp(std::string_view name);
  // A key press that one reader acts on: true once, for the first caller in the frame
  // (Escape closes one page, not the page and the one under it).
  static bool UseKeyDown(KeyCode k);
  // The Back key of menus: Escape or a pad's B, used up by the first caller.
  static bool UseBack();
  static bool anyKey();
  static bool anyKeyDown();

  // Which keys (and pad buttons, beside the sticks and triggers) drive an axis; a game
  // that lets players rebind sets them. Alternates may be None. Kept across resets of the
  // game state; an unknown axis name is ignored (and logged once).
  struct AxisKeys {
    KeyCode positive = KeyCode::None, altPositive = KeyCode::None;
    KeyCode negative = KeyCode::None, altNegative = KeyCode::None;
    PadButton padPositive = PadButton::Count, padNegative = PadButton::Count;
  };
  static void SetAxisKeys(std::string_view name, const AxisKeys& keys);
  static AxisKeys GetAxisKeys(std::string_view name);

  static float GetAxis(std::string_view name);     // smoothed, -1..1
  static float GetAxisRaw(std::string_view name);  // -1, 0 or 1 from the keys
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);

  static Vector3 mousePosition();          // pixels, origin bottom-left, z = 0
  static bool GetMouseButton(int button);  // 0 left, 1 right, 2 middle
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 mouseScrollDelta();

  // The game went to the background since the last frame: its window lost focus, or its
  // tab was hidden. Held keys let go, as they do on focus loss; a ride pauses.
  static bool wentToBackground();

  static int touchCount();
  static Touch GetTouch(int index);  // a default touch when out of range
  static const std::vector<Touch>& touches();

  // Device acceleration in g as a phone in landscape reports it: x positive when
  // tilted to the right, about -1..1. Desktop: zero unless scripted. Phone
  // platform: a real accelerometer when the devices have one, else the mouse's horizontal
  // position across the window (or the A/D keys, whichever was used last).
  static Vector3 acceleration();
  static bool accelerometerOpen();

  // Window size in pixels; pointer positions are flipped and scaled with it.
  // The app keeps it current (window resize events also update it).
  static inline Vector2 screenSize{1280.0f, 720.0f};

  // Opens the devices' accelerometer for the phone platform; logs one line either way.
  // Tried automatically on the first phone-platform frame when there are devices.
  static bool OpenAccelerometer();
  static void CloseAccelerometer();

  // The player's devices of the backend start-up chose; null (headless): none.
  static void UseDevices(InputDevices* devices) { devices_ = devices; }
  static InputDevices* devices() { return devices_; }

  using PointerListener = std::function<void(const PointerEvent&)>;
  // Listeners stay across World::Reset (they are wiring, not game state).
  static int AddPointerListener(PointerListener listener);
  static void RemovePointerListener(int id);

  // What a backend queues for the next frame start (enqueue).
  struct Raw {
    // FocusLost lets held keys go; Background also means the player left the game.
    enum Type {
      KeyDown,
      KeyUp,
      PointerDown,
      PointerUp,
      PointerMove,
      Scroll,
      FocusLost,
      Background
    };
    Type type = KeyDown;
    KeyCode key = KeyCode::None;
    int pointerId = -1;
    Vector2 pos;
    bool notify = true;  // false: mouse events the system made up from touches
    static Raw keyEvent(Type t, KeyCode k) { return {t, k, -1, {}, true}; }
    static Raw pointer(Type t, int id, Vector2 at, bool notify = true) {
      return {t, KeyCode::None, id, at, notify};
    }
    static Raw other(Type t, Vector2 v = {}) { return {t, KeyCode::None, -1, v, true}; }
  };
  // Main thread: what the devices did since the last frame, applied when the next begins.
  static void enqueue(const Raw& r);

 private:
  friend class InputSystem;
  friend class ScriptedInput;
  static inline InputDevices* devices_ = nullptr;
  static void setAxisOverride(std::string_view name, const float* value);
  static void clearAxisOverrides();
  static void setAccelerationOverride(const Vector3* value);
  static void beginFrame(float dt);
  static void resetState();
};

}  // namespace engine
