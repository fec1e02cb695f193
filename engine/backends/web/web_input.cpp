/*
 * Browser callbacks turn key, mouse, wheel, touch and focus events into Raw records queued on
 * Input, while the pad and the motion sensor are read when asked. Pointer positions depend on two
 * shared values: the placement PollPage stores and Input::screenSize, which WebCanvas refreshes
 * just before it polls the page. Attach registers the callbacks once and takes a first placement.
 * BeginFrame compares the pad with the state last passed on and reports the differences to
 * Gamepad, so a lost pad's state has to be cleared before another is served.
 */
#include "engine/backends/web/web_input.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/window.h"

namespace engine {

namespace {

using Raw = Input::Raw;
constexpr const char* kCanvas = "#canvas";

// KeyboardEvent.code names the key's place; letters follow the layout's labels
// (KeyboardEvent.key), as on the desktop.
KeyCode fromKey(const EmscriptenKeyboardEvent& e) {
  std::string_view key = e.key, code = e.code;
  // On a French layout the key at place "KeyQ" reports key "a" and gives KeyCode::A. Shift or caps
  // lock changes only the case, so both ranges lead to the same codes and a release matches its
  // press.
  if (key.size() == 1) {
    char c = key[0];
    if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a'));
    if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'));
  }
  // Taken by place, so Shift or a layout with symbols on this row still gives the digit: "Digit7"
  // becomes Alpha0 + 7. This needs Alpha0 to Alpha9 to be consecutive, as the letters and F keys
  // must be.
  if (code.size() == 6 && code.substr(0, 5) == "Digit")
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (code[5] - '0'));
  // The digit check keeps other names starting with F out. "F10" parses as 10 and gives F1 + 9;
  // "F13" is past the range and ends as None.
  if (code.size() >= 2 && code[0] == 'F' && code[1] >= '1' && code[1] <= '9') {
    int n = std::atoi(e.code + 1);
    if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
  }
  struct Name {
    const char* code;
    KeyCode key;
  };
  static const Name names[] = {
      {"Backspace", KeyCode::Backspace},
      {"Tab", KeyCode::Tab},
      {"Enter", KeyCode::Return},
      {"Escape", KeyCode::Escape},
      {"BrowserBack", KeyCode::Escape},
      {"Space", KeyCode::Space},
      {"Delete", KeyCode::Delete},
      {"Insert", KeyCode::Insert},
      {"Home", KeyCode::Home},
      {"End", KeyCode::End},
      {"PageUp", KeyCode::PageUp},
      {"PageDown", KeyCode::PageDown},
      {"ArrowUp", KeyCode::UpArrow},
      {"ArrowDown", KeyCode::DownArrow},
      {"ArrowRight", KeyCode::RightArrow},
      {"ArrowLeft", KeyCode::LeftArrow},
      {"ShiftLeft", KeyCode::LeftShift},
      {"ShiftRight", KeyCode::RightShift},
      {"ControlLeft", KeyCode::LeftControl},
      {"ControlRight", KeyCode::RightControl},
      {"AltLeft", KeyCode::LeftAlt},
      {"AltRight", KeyCode::RightAlt},
      {"Comma", KeyCode::Comma},
      {"Period", KeyCode::Period},
      {"Minus", KeyCode::Minus},
      {"Equal", KeyCode::Equals},
      {"Slash", KeyCode::Slash},
      {"Backslash", KeyCode::Backslash},
      {"Semicolon", KeyCode::Semicolon},
      {"Quote", KeyCode::Quote},
      {"Backquote", KeyCode::Backquote},
      {"BracketLeft", KeyCode::LeftBracket},
      {"BracketRight", KeyCode::RightBracket},
      {"NumpadEnter", KeyCode::KeypadEnter},
      {"NumpadAdd", KeyCode::KeypadPlus},
      {"NumpadSubtract", KeyCode::KeypadMinus},
  };
  for (const Name& n : names)
    if (code == n.code) return n.key;
  return KeyCode::None;
}

// Keys the browser keeps for itself (reload, its tools, full screen): the game reads them
// but does not take them away.
bool browserKey(const EmscriptenKeyboardEvent& e, KeyCode k) {
  // With a modifier held the key may be a browser shortcut such as Ctrl+R, so the page keeps it
  // even though the game also sees it.
  if (e.ctrlKey || e.metaKey || e.altKey) return true;
  return k == KeyCode::F5 || k == KeyCode::F11 || k == KeyCode::F12 || k == KeyCode::Tab;
}

// Returning EM_TRUE cancels the browser's default action for the key. Keys the table does not know
// are neither queued nor cancelled.
EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void*) {
  KeyCode k = fromKey(*e);
  if (k == KeyCode::None) return EM_FALSE;
  bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
  // Auto-repeat queues nothing, so a held key is one KeyDown and one KeyUp. Repeats still reach
  // the return below, or a held arrow or Space would scroll the page.
  if (!e->repeat) {
    if (down && k == KeyCode::F3) Window::setShowFps(!Window::showFps());
    Input::enqueue(Raw::keyEvent(down ? Raw::KeyDown : Raw::KeyUp, k));
  }
  return browserKey(*e, k) ? EM_FALSE : EM_TRUE;
}

// Page coordinates (CSS pixels) to the canvas's pixels, rows from the bottom.
Vector2 toCanvas(long clientX, long clientY) {
  // With left 100, width 800 and a screen 1600 wide, clientX 300 gives (300 - 100) / 800 * 1600 =
  // 400. Nothing is clamped: a drag that leaves the canvas gives positions outside the screen.
  const WebInput::Placement& p = WebInput::get().placement();
  float x = static_cast<float>((clientX - p.left) / p.width) * Input::screenSize.x;
  float y = static_cast<float>((clientY - p.top) / p.height) * Input::screenSize.y;
  return {x, Input::screenSize.y - y};
}

// The browser numbers left 0, middle 1 and right 2. Negative ids keep the mouse apart from
// fingers, whose ids start at 0; here 0 marks a button that onMouse ignores.
int mouseId(unsigned short button) {
  switch (button) {
    case 0:
      return -1;
    case 2:
      return -2;
    case 1:
      return -3;
    default:
      return 0;
  }
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void*) {
  Vector2 at = toCanvas(e->clientX, e->clientY);
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    // A move carries the left button's id whichever button is held.
    Input::enqueue(Raw::pointer(Raw::PointerMove, -1, at));
    return EM_FALSE;
  }
  int id = mouseId(e->button);
  if (id == 0) return EM_FALSE;
  Input::enqueue(
      Raw::pointer(type == EMSCRIPTEN_EVENT_MOUSEDOWN ? Raw::PointerDown : Raw::PointerUp, id, at));
  // The canvas keeps the right button's menu to itself.
  return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

EM_BOOL onWheel(int, const EmscriptenWheelEvent* e, void*) {
  // A line of scroll for each notch, down negative as on the desktop.
  double dy = e->deltaY, dx = e->deltaX;
  // Pixel deltas are taken as 100 to a notch: deltaY 100 becomes 1 and is queued as -1. Line and
  // page deltas pass unscaled.
  if (e->deltaMode == DOM_DELTA_PIXEL) {
    dy /= 100.0;
    dx /= 100.0;
  }
  Input::enqueue(Raw::other(Raw::Scroll, {static_cast<float>(dx), static_cast<float>(-dy)}));
  return EM_TRUE;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void*) {
  // A cancelled touch falls into the last case and counts as a release, so a finger the browser
  // takes over is not left held.
  Raw::Type t = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? Raw::PointerDown
                : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? Raw::PointerMove
                                                     : Raw::PointerUp;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& p = e->touches[i];
    // The list also holds fingers that did not change. Without this check a second finger landing
    // would send another PointerDown for the first.
    if (!p.isChanged) continue;
    // Finger ids are the browser's; keep them small and non-negative.
    int id = static_cast<int>(static_cast<uint32_t>(p.identifier) & 0x3fffffff);
    Input::enqueue(Raw::pointer(t, id, toCanvas(p.clientX, p.clientY)));
  }
  // Taken, so the page neither scrolls nor makes mouse clicks of it.
  return EM_TRUE;
}

EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void*) {
  Input::enqueue(Raw::other(Raw::Background));
  return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  // Only hiding is reported; coming back queues nothing. Switching tabs can also blur the window,
  // so Background may be queued twice.
  if (e->hidden) Input::enqueue(Raw::other(Raw::Background));
  return EM_FALSE;
}

// clang-format off
EM_JS(void, canvasPlacement, (double* out), { Module.ringrider.placement(out >> 3); });
EM_JS(int, motionOpen, (), { return Module.ringrider.tiltOpen() ? 1 : 0; });
EM_JS(void, motionClose, (), { Module.ringrider.tiltClose(); });
// The shift turns a byte address into an index of 8-byte doubles: address 4096 becomes 512. The
// caller provides room for four values.
EM_JS(int, motionRead, (double* out), { return Module.ringrider.tiltRead(out >> 3) ? 1 : 0; });
EM_JS(void, padRumble, (int index, double low, double high, double ms), {
  Module.ringrider.rumble(index, low, high, ms);
});
// clang-format on

// The standard mapping's buttons, in its order.
constexpr PadButton kStandardButtons[] = {
    PadButton::A,
    PadButton::B,
    PadButton::X,
    PadButton::Y,
    PadButton::LeftShoulder,
    PadButton::RightShoulder,
    PadButton::Count,
    PadButton::Count,
    PadButton::Back,
    PadButton::Start,
    PadButton::LeftStick,
    PadButton::RightStick,
    PadButton::DpadUp,
    PadButton::DpadDown,
    PadButton::DpadLeft,
    PadButton::DpadRight,
};

}  // namespace

WebInput& WebInput::get() {
  // Never deleted, so the browser's callbacks can reach it for as long as the page runs.
  static WebInput& input = *new WebInput;
  return input;
}

void WebInput::Attach() {
  if (attached_) return;
  attached_ = true;
  const char* win = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_keydown_callback(win, nullptr, EM_TRUE, onKey);
  emscripten_set_keyup_callback(win, nullptr, EM_TRUE, onKey);
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, onMouse);
  // Moves and releases off the canvas still count, so a held button is let go.
  emscripten_set_mouseup_callback(win, nullptr, EM_TRUE, onMouse);
  emscripten_set_mousemove_callback(win, nullptr, EM_TRUE, onMouse);
  emscripten_set_wheel_callback(kCanvas, nullptr, EM_TRUE, onWheel);
  emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, onTouch);
  emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, onTouch);
  emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, onTouch);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, onTouch);
  emscripten_set_blur_callback(win, nullptr, EM_TRUE, onBlur);
  emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, onVisibility);
  // Without this, a pointer event before the first frame would be mapped with the default 1 by 1
  // placement.
  PollPage();
}

void WebInput::PollPage() {
  double p[4];
  canvasPlacement(p);
  placement_ = {p[0], p[1], p[2], p[3]};
}

void WebInput::BeginFrame() {
  samplePad();
}

void WebInput::samplePad() {
  // The count and status calls below read the snapshot taken here, so it must come first. If
  // sampling fails, the last reported state stands.
  if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
  int count = emscripten_get_num_gamepads();
  EmscriptenGamepadEvent e;
  // The pad served goes: the next one connected takes its place.
  if (pad_ >= 0 &&
      (pad_ >= count || emscripten_get_gamepad_status(pad_, &e) != EMSCRIPTEN_RESULT_SUCCESS ||
       !e.connected)) {
    Gamepad::DeviceDisconnected();
    pad_ = -1;
    // Cleared so the next pad is compared with a pad at rest. Otherwise a button held on both
    // would look unchanged and its press would never be reported.
    buttons_.fill(false);
    axes_.fill(0.0f);
  }
  if (pad_ < 0) {
    // The search runs in the same frame as a loss, and a pad found here is also read below in that
    // frame.
    for (int i = 0; i < count; ++i) {
      if (emscripten_get_gamepad_status(i, &e) != EMSCRIPTEN_RESULT_SUCCESS || !e.connected)
        continue;
      if (std::strcmp(e.mapping, "standard") != 0) continue;  // its buttons could be anywhere
      pad_ = i;
      Gamepad::DeviceConnected(e.id);
      Log::Info("Pad: \"", e.id, "\"");
      break;
    }
    if (pad_ < 0) return;
  }
  if (emscripten_get_gamepad_status(pad_, &e) != EMSCRIPTEN_RESULT_SUCCESS) return;
  for (int b = 0; b < e.numButtons && b < static_cast<int>(std::size(kStandardButtons)); ++b) {
    PadButton button = kStandardButtons[b];
    // Count marks the triggers, which are read as axes below. It is also one past the end of
    // buttons_, so it must be skipped before indexing.
    if (button == PadButton::Count) continue;
    bool down = e.digitalButton[b];
    bool& was = buttons_[static_cast<size_t>(button)];
    if (down != was) Gamepad::DeviceButton(button, down);
    was = down;
  }
  // Passes on exact changes with no dead zone, so small stick noise goes through to Gamepad.
  auto axis = [&](PadAxis a, double v) {
    float& was = axes_[static_cast<size_t>(a)];
    float now = static_cast<float>(v);
    if (now != was) Gamepad::DeviceAxis(a, now);
    was = now;
  };
  // Sticks: up positive, as the engine reads them; triggers are buttons 6 and 7.
  if (e.numAxes >= 2) {
    axis(PadAxis::LeftX, e.axis[0]);
    axis(PadAxis::LeftY, -e.axis[1]);
  }
  if (e.numAxes >= 4) {
    axis(PadAxis::RightX, e.axis[2]);
    axis(PadAxis::RightY, -e.axis[3]);
  }
  if (e.numButtons >= 8) {
    axis(PadAxis::LeftTrigger, e.analogButton[6]);
    axis(PadAxis::RightTrigger, e.analogButton[7]);
  }
}

bool WebInput::OpenAccelerometer() {
  if (motionOpen_) return true;
  // A failed open leaves the flag false, so a later call tries again.
  motionOpen_ = motionOpen() != 0;
  if (motionOpen_) Log::Info("Tilt: the device's motion sensor, through the browser");
  return motionOpen_;
}

void WebInput::CloseAccelerometer() {
  if (!motionOpen_) return;
  motionClose();
  motionOpen_ = false;
}

bool WebInput::ReadAcceleration(Vector3& g) {
  double m[4];
  // On failure g keeps the caller's value. On success m holds the three axes and, last, the
  // screen's angle in degrees.
  if (!motionOpen_ || !motionRead(m)) return false;
  // The reaction to gravity in m/s^2 along the device's natural (portrait) axes, turned
  // to the screen's axes by the angle the screen is turned counter-clockwise; games want
  // gravity in g.
  constexpr double kGravity = 9.80665;
  double x = m[0], y = m[1];
  // The remainder keeps its sign in C++, so -90 stays -90 and each turn needs both spellings; 450
  // becomes 90.
  switch (static_cast<int>(std::lround(m[3])) % 360) {
    case 90:
    case -270:
      // Turned to 90 with the device's x axis pointing up, m is (9.80665, 0, 0): x becomes 0, y
      // 9.80665, and g comes out as (0, -1, 0), down the screen.
      x = -m[1], y = m[0];
      break;
    case 270:
    case -90:
      x = m[1], y = -m[0];
      break;
    case 180:
    case -180:
      x = -m[0], y = -m[1];
      break;
    default:
      break;
  }
  // The sensor reports the push against gravity, hence the minus signs: a device held upright in
  // portrait reads y = 9.80665 and also gives (0, -1, 0).
  g = {static_cast<float>(-x / kGravity), static_cast<float>(-y / kGravity),
       static_cast<float>(-m[2] / kGravity)};
  return true;
}

void WebInput::Rumble(float low, float high, float seconds) {
  // With no pad served the request is dropped, not kept for the next pad. The page takes
  // milliseconds, so 0.25 seconds is sent as 250.
  if (pad_ < 0) return;
  padRumble(pad_, low, high, seconds * 1000.0);
}

}  // namespace engine
