/*
 * Keeps the player's keys, mouse, touches, axes and tilt as one shared state that changes mainly
 * once per frame and is read through static queries. Backends queue raw events; at the frame's
 * start beginFrame clears the one-frame flags, applies the queue in order, then moves the smoothed
 * axes and works out the acceleration from the result. Listeners are called while events are being
 * applied, so what they queue waits for the next frame. A release can be held back a frame so that
 * its press is seen. Key bindings, listeners and the sensor's status survive a reset; the rest is
 * dropped.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/input/gamepad.h"
#include "engine/input/input_devices.h"
#include "engine/input/input_system.h"
#include "engine/math/mathf.h"

namespace engine {

namespace {

struct AxisDef {
  const char* name;
  Input::AxisKeys keys;
};
// Keys come in the order positive, its alternate, negative, its alternate, then the two pad
// buttons, where PadButton::Count means none.
constexpr AxisDef kAxes[] = {
    {"Horizontal",
     {KeyCode::RightArrow, KeyCode::D, KeyCode::LeftArrow, KeyCode::A, PadButton::Count,
      PadButton::Count}},
    {"Vertical",
     {KeyCode::UpArrow, KeyCode::W, KeyCode::DownArrow, KeyCode::S, PadButton::Count,
      PadButton::Count}},
};

// The keys in force; outside State, since a rebinding outlives the game state.
Input::AxisKeys& axisKeys(size_t at) {
  // Filled entry by entry, so a new row in kAxes needs its keys added here too; otherwise that
  // axis starts with no keys at all.
  static Input::AxisKeys keys[std::size(kAxes)] = {kAxes[0].keys, kAxes[1].keys};
  return keys[at];
}
// Both rates are in units per second: at 3, an axis goes from 0 to 1 in a third of a second.
constexpr float kSensitivity = 3.0f;
constexpr float kGravity = 3.0f;

struct ButtonDef {
  const char* name;
  KeyCode key, alt;
};
constexpr ButtonDef kButtons[] = {
    {"Jump", KeyCode::Space, KeyCode::None},      {"Fire1", KeyCode::LeftControl, KeyCode::Mouse0},
    {"Fire2", KeyCode::LeftAlt, KeyCode::Mouse1}, {"Submit", KeyCode::Return, KeyCode::KeypadEnter},
    {"Cancel", KeyCode::Escape, KeyCode::None},
};

using Keys = std::bitset<kKeyCodeCount>;

struct State {
  // held lasts until a release; down and up mark changes in the current frame only; used marks
  // presses already claimed through UseKeyDown.
  Keys held, down, up, used;
  std::vector<Input::Raw> queue;
  float axis[std::size(kAxes)] = {};
  // std::less<> lets find take a string_view without building a string for each query.
  std::map<std::string, float, std::less<>> axisOverride;
  Vector2 mouse;
  bool mouseSeen = false;
  Vector2 scroll;
  bool backgrounded = false;
  std::vector<Touch> touches;
  bool accelOverridden = false;
  Vector3 accelOverride;
  Vector3 accel;
  float keyTilt = 0.0f;
  bool keysTiltedLast = false;
  bool sensorOpen = false;
  // Stops a failed open from being tried, and logged, again every frame.
  bool sensorTried = false;
  std::set<std::string, std::less<>> warned;
  std::map<int, Input::PointerListener> listeners;
  int nextListener = 1;
};

State& state() {
  static State s;
  return s;
}

// Game code may read input before anything registered the module (tests).
State& live() {
  // Costs almost nothing after the first call, which sets a flag that makes later ones return at
  // once.
  InputSystem::Register();
  return state();
}

size_t idx(KeyCode k) {
  return static_cast<size_t>(k);
}

void warnOnce(std::string_view what, std::string_view name) {
  State& s = state();
  // The kind is part of the key, so an axis and a button with the same wrong name each get their
  // own warning. A state reset empties the set, and a name can then be logged again.
  std::string key = std::string(what) + ":" + std::string(name);
  if (s.warned.insert(key).second) Log::Warning("Input: no ", what, " named \"", name, "\"");
}

// Returns null without logging and leaves the index untouched; callers decide whether an unknown
// name deserves a warning.
const AxisDef* findAxis(std::string_view name, size_t* at) {
  for (size_t i = 0; i < std::size(kAxes); ++i)
    if (name == kAxes[i].name) {
      *at = i;
      return &kAxes[i];
    }
  return nullptr;
}

const ButtonDef* findButton(std::string_view name) {
  for (const ButtonDef& b : kButtons)
    if (name == b.name) return &b;
  warnOnce("button", name);
  return nullptr;
}

// Only alt is tested for None, so each row of kButtons must have a real first key.
bool anyOf(const Keys& k, const ButtonDef& b) {
  return k[idx(b.key)] || (b.alt != KeyCode::None && k[idx(b.alt)]);
}

// Opposite directions held together cancel to 0. An alternate of None reads as not held, because
// pressKey never sets that bit.
float rawAxis(const State& s, size_t at) {
  const Input::AxisKeys& a = axisKeys(at);
  auto padHeld = [](PadButton b) { return b != PadButton::Count && Gamepad::GetButton(b); };
  float v = 0.0f;
  if (s.held[idx(a.positive)] || s.held[idx(a.altPositive)] || padHeld(a.padPositive)) v += 1.0f;
  if (s.held[idx(a.negative)] || s.held[idx(a.altNegative)] || padHeld(a.padNegative)) v -= 1.0f;
  return v;
}

// Unknown ids give None, which pressKey and releaseKey ignore.
KeyCode mouseKey(int pointerId) {
  switch (pointerId) {
    case -1:
      return KeyCode::Mouse0;
    case -2:
      return KeyCode::Mouse1;
    case -3:
      return KeyCode::Mouse2;
    default:
      return KeyCode::None;
  }
}

void notify(const PointerEvent& e) {
  // A copy: a listener may add or remove listeners.
  auto listeners = state().listeners;
  // Runs in order of id, oldest listener first. One removed during this loop still receives the
  // current event.
  for (auto& [id, fn] : listeners) fn(e);
}

// Skips finished touches, so a finger that lifts and lands again within a frame gets a second
// entry instead of reviving the old one.
Touch* findTouch(State& s, int id) {
  for (Touch& t : s.touches)
    if (t.fingerId == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
      return &t;
  return nullptr;
}

void pressKey(State& s, KeyCode k) {
  // A repeated key-down while the key is held must not set down again, or auto-repeat would look
  // like new presses.
  if (k == KeyCode::None || s.held[idx(k)]) return;
  s.held[idx(k)] = true;
  s.down[idx(k)] = true;
}

void releaseKey(State& s, KeyCode k) {
  // A release without a matching press sets no up flag, so game code never sees an up for a key
  // that was not held.
  if (k == KeyCode::None || !s.held[idx(k)]) return;
  s.held[idx(k)] = false;
  s.up[idx(k)] = true;
}

// Lets go of everything, telling the UI, so nothing stays pressed when the
// window loses focus.
void releaseAll(State& s) {
  // Runs before the keys are released below, since held is what tells which buttons owe the
  // listeners an Up. Here b = 2 gives pointer -3, the middle button.
  for (int b = 0; b < 3; ++b) {
    KeyCode mk = mouseKey(-1 - b);
    if (s.held[idx(mk)]) notify({PointerPhase::Up, s.mouse, -1 - b});
  }
  for (int k = 0; k < kKeyCodeCount; ++k) releaseKey(s, static_cast<KeyCode>(k));
  for (Touch& t : s.touches) {
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
    // The touch stays in the list as Canceled for the rest of this frame; the next beginFrame
    // removes it.
    t.phase = TouchPhase::Canceled;
    notify({PointerPhase::Up, t.position, t.fingerId});
  }
}

void apply(State& s, const Input::Raw& r) {
  using R = Input::Raw;
  switch (r.type) {
    case R::KeyDown:
      pressKey(s, r.key);
      break;
    case R::KeyUp:
      releaseKey(s, r.key);
      break;
    case R::Scroll:
      s.scroll += r.pos;
      break;
    case R::FocusLost:
      releaseAll(s);
      Gamepad::ReleaseAllHeld();
      break;
    case R::Background:
      releaseAll(s);
      Gamepad::ReleaseAllHeld();
      s.backgrounded = true;
      break;
    case R::PointerDown:
    case R::PointerUp:
    case R::PointerMove: {
      PointerPhase phase = r.type == R::PointerDown ? PointerPhase::Down
                           : r.type == R::PointerUp ? PointerPhase::Up
                                                    : PointerPhase::Move;
      if (r.pointerId < 0) {
        s.mouse = r.pos;
        s.mouseSeen = true;
        if (phase == PointerPhase::Move) s.keysTiltedLast = false;
        if (phase == PointerPhase::Down) pressKey(s, mouseKey(r.pointerId));
        if (phase == PointerPhase::Up) releaseKey(s, mouseKey(r.pointerId));
      } else {
        Touch* t = findTouch(s, r.pointerId);
        if (phase == PointerPhase::Down) {
          // Leaves the whole switch, so listeners are not told about the duplicate either.
          if (t) break;  // already down: a duplicate from the device
          s.touches.push_back({r.pointerId, r.pos, {}, TouchPhase::Began});
        } else if (!t) {
          break;  // a finger we never saw go down
        } else {
          // Adds up over several moves in one frame: from x 10 to 14 to 20 gives 4 + 6 = 10.
          t->deltaPosition += r.pos - t->position;
          t->position = r.pos;
          // A touch that moves in its first frame stays Began, or game code would miss its start.
          if (phase == PointerPhase::Up)
            t->phase = TouchPhase::Ended;
          else if (t->phase != TouchPhase::Began)
            t->phase = TouchPhase::Moved;
        }
      }
      // Comes last, so a listener that queries Input already sees this event's effect.
      if (r.notify) notify({phase, r.pos, r.pointerId});
      break;
    }
  }
}

// Which key or finger an event is about, for keeping per-device order.
int channelOf(const Input::Raw& r) {
  using R = Input::Raw;
  if (r.type == R::KeyDown || r.type == R::KeyUp) return static_cast<int>(r.key);
  if (r.type == R::PointerDown || r.type == R::PointerUp || r.type == R::PointerMove) {
    // Mouse pointers share the channel of their button's key code. Plain moves use pointer -1, so
    // they also wait behind a deferred left-button release.
    if (r.pointerId < 0) return static_cast<int>(mouseKey(r.pointerId));
    // Fingers are numbered after the key codes, so finger 0 cannot share a channel with a key.
    return kKeyCodeCount + r.pointerId;
  }
  // No channel: scrolling, focus loss and going to the background are never deferred.
  return -1;
}

bool isRelease(const Input::Raw& r) {
  return r.type == Input::Raw::KeyUp || r.type == Input::Raw::PointerUp;
}

// Meant for releases only. Began is enough for fingers, because beginFrame turns older touches
// Stationary before applying events.
bool wentDownThisFrame(const State& s, const Input::Raw& r) {
  if (r.type == Input::Raw::KeyUp) return s.down[idx(r.key)];
  if (r.pointerId < 0) return s.down[idx(mouseKey(r.pointerId))];
  for (const Touch& t : s.touches)
    if (t.fingerId == r.pointerId && t.phase == TouchPhase::Began) return true;
  return false;
}

// Sources in order of priority: the scripted override, zero off Android, the sensor, then the
// mouse or A/D.
void updateAcceleration(State& s, float dt) {
  if (s.accelOverridden) {
    s.accel = s.accelOverride;
    return;
  }
  if (Application::platform != RuntimePlatform::Android) {
    s.accel = Vector3::zero();
    return;
  }
  // Waits for devices to exist, so a backend attached later still gets its attempt.
  if (!s.sensorTried && Input::devices()) Input::OpenAccelerometer();
  if (s.sensorOpen) {
    Vector3 g;
    if (Input::devices()->ReadAcceleration(g)) {
      s.accel = g;
      return;
    }
  }
  // No sensor: the desk stands in for the phone.
  float target = 0.0f;
  if (s.held[idx(KeyCode::D)]) target += 1.0f;
  if (s.held[idx(KeyCode::A)]) target -= 1.0f;
  if (target != 0.0f) s.keysTiltedLast = true;
  s.keyTilt =
      Mathf::MoveTowards(s.keyTilt, target, (target != 0.0f ? kSensitivity : kGravity) * dt);
  float x = 0.0f;
  if (s.keysTiltedLast) {
    x = s.keyTilt;
  } else if (s.mouseSeen && Input::screenSize.x > 0.0f) {
    // Maps the window's width to -1..1: at x = 960 in a 1280-pixel window, 0.75 * 2 - 1 = 0.5.
    x = Mathf::Clamp(s.mouse.x / Input::screenSize.x * 2.0f - 1.0f, -1.0f, 1.0f);
  }
  // Keeps the vector one g long: x = 0.5 gives y = -0.866. The max keeps the root's argument from
  // going negative.
  s.accel = {x, -std::sqrt(std::max(0.0f, 1.0f - x * x)), 0.0f};
}

}  // namespace

// ---------------------------------------------------------------- queries

bool Input::GetKey(KeyCode k) {
  // Count is not a key, and the bitset's operator[] does not check its index.
  return k != KeyCode::Count && live().held[idx(k)];
}
bool Input::GetKeyDown(KeyCode k) {
  return k != KeyCode::Count && live().down[idx(k)];
}
bool Input::GetKeyUp(KeyCode k) {
  return k != KeyCode::Count && live().up[idx(k)];
}

namespace {
// Turns the name into a key code before asking f; an unknown name gives false without calling f.
template <class F>
bool byName(std::string_view name, F f) {
  auto k = KeyCodeFromName(name);
  if (!k) {
    warnOnce("key", name);
    return false;
  }
  return f(*k);
}
}  // namespace

bool Input::GetKey(std::string_view n) {
  return byName(n, [](KeyCode k) { return GetKey(k); });
}
bool Input::GetKeyDown(std::string_view n) {
  return byName(n, [](KeyCode k) { return GetKeyDown(k); });
}
bool Input::GetKeyUp(std::string_view n) {
  return byName(n, [](KeyCode k) { return GetKeyUp(k); });
}
// Claims the press only among callers of this method; GetKeyDown stays true for the whole frame.
// beginFrame clears the claims.
bool Input::UseKeyDown(KeyCode k) {
  State& s = live();
  if (!GetKeyDown(k) || s.used[idx(k)]) return false;
  s.used[idx(k)] = true;
  return true;
}
bool Input::UseBack() {
  // Stops at Escape when that press is still free, leaving the pad's B unclaimed for a later
  // caller.
  return UseKeyDown(KeyCode::Escape) || Gamepad::UseButtonDown(PadButton::B);
}
bool Input::anyKey() {
  return live().held.any();
}
bool Input::anyKeyDown() {
  return live().down.any();
}

void Input::SetAxisKeys(std::string_view name, const AxisKeys& keys) {
  size_t at = 0;
  if (findAxis(name, &at))
    axisKeys(at) = keys;
  else
    warnOnce("axis", name);
}

Input::AxisKeys Input::GetAxisKeys(std::string_view name) {
  size_t at = 0;
  // Unlike SetAxisKeys, gives empty bindings for an unknown name without logging.
  return findAxis(name, &at) ? axisKeys(at) : AxisKeys{};
}

// The pad's share of an axis: the left stick steers, the triggers ride and brake.
static float padAxis(std::string_view name) {
  if (name == "Horizontal") return Gamepad::GetAxis(PadAxis::LeftX);
  // Both triggers pulled equally cancel out.
  if (name == "Vertical")
    return Gamepad::GetAxis(PadAxis::RightTrigger) - Gamepad::GetAxis(PadAxis::LeftTrigger);
  return 0.0f;
}

float Input::GetAxis(std::string_view name) {
  State& s = live();
  // An override wins outright: the pad is not added, and the name need not be a known axis.
  if (auto it = s.axisOverride.find(name); it != s.axisOverride.end()) return it->second;
  size_t at = 0;
  if (!findAxis(name, &at)) {
    warnOnce("axis", name);
    return 0.0f;
  }
  // Keys and pad add up, so the sum needs clamping: 1 from a key plus 0.5 from the stick gives 1.
  return Mathf::Clamp(s.axis[at] + padAxis(name), -1.0f, 1.0f);
}

float Input::GetAxisRaw(std::string_view name) {
  State& s = live();
  if (auto it = s.axisOverride.find(name); it != s.axisOverride.end()) return it->second;
  size_t at = 0;
  if (!findAxis(name, &at)) {
    warnOnce("axis", name);
    return 0.0f;
  }
  // Skips only the smoothing of the keys; the pad's share can still make this a fraction such as
  // 0.4.
  return Mathf::Clamp(rawAxis(s, at) + padAxis(name), -1.0f, 1.0f);
}

bool Input::GetButton(std::string_view name) {
  const ButtonDef* b = findButton(name);
  return b && anyOf(live().held, *b);
}
bool Input::GetButtonDown(std::string_view name) {
  const ButtonDef* b = findButton(name);
  return b && anyOf(live().down, *b);
}
// True when either key is released, even while the other still holds the button down.
bool Input::GetButtonUp(std::string_view name) {
  const ButtonDef* b = findButton(name);
  return b && anyOf(live().up, *b);
}

Vector3 Input::mousePosition() {
  return Vector3(live().mouse);
}
bool Input::GetMouseButton(int b) {
  return b >= 0 && b < 3 && GetKey(mouseKey(-1 - b));
}
bool Input::GetMouseButtonDown(int b) {
  return b >= 0 && b < 3 && GetKeyDown(mouseKey(-1 - b));
}
bool Input::GetMouseButtonUp(int b) {
  return b >= 0 && b < 3 && GetKeyUp(mouseKey(-1 - b));
}
Vector2 Input::mouseScrollDelta() {
  return live().scroll;
}

bool Input::wentToBackground() {
  return live().backgrounded;
}

int Input::touchCount() {
  return static_cast<int>(live().touches.size());
}
Touch Input::GetTouch(int i) {
  const auto& t = live().touches;
  return i >= 0 && i < static_cast<int>(t.size()) ? t[static_cast<size_t>(i)] : Touch{};
}
const std::vector<Touch>& Input::touches() {
  // Refers to the live list, whose entries change when the next frame begins; copy a touch to keep
  // it longer.
  return live().touches;
}

Vector3 Input::acceleration() {
  return live().accel;
}
bool Input::accelerometerOpen() {
  return state().sensorOpen;
}

int Input::AddPointerListener(PointerListener listener) {
  State& s = live();
  // Ids are never reused, even across resets, so a stale id cannot remove someone else's listener.
  int id = s.nextListener++;
  s.listeners[id] = std::move(listener);
  return id;
}

void Input::RemovePointerListener(int id) {
  state().listeners.erase(id);
}

// ---------------------------------------------------------------- frame

void Input::enqueue(const Raw& r) {
  State& s = live();
  // Many mouse moves per frame: only the newest position matters.
  if (r.type == Raw::PointerMove && !s.queue.empty()) {
    Raw& last = s.queue.back();
    // Merges only with the newest queued event, so a move never jumps over a press or release.
    // notify must match, or a move meant for listeners could vanish into a silent one.
    if (last.type == Raw::PointerMove && last.pointerId == r.pointerId && last.notify == r.notify) {
      last.pos = r.pos;
      return;
    }
  }
  s.queue.push_back(r);
}

void Input::setAxisOverride(std::string_view name, const float* value) {
  State& s = live();
  if (!value) {
    if (auto it = s.axisOverride.find(name); it != s.axisOverride.end()) s.axisOverride.erase(it);
    return;
  }
  // NaN and infinity become 0, keeping them out of game code that reads the axis.
  float v = std::isfinite(*value) ? Mathf::Clamp(*value, -1.0f, 1.0f) : 0.0f;
  s.axisOverride[std::string(name)] = v;
}

void Input::clearAxisOverrides() {
  live().axisOverride.clear();
}

void Input::setAccelerationOverride(const Vector3* value) {
  State& s = live();
  s.accelOverridden = value != nullptr;
  if (value) s.accelOverride = value->isFinite() ? *value : Vector3::zero();
}

void Input::beginFrame(float dt) {
  State& s = state();
  s.used.reset();
  // Runs before the queue is taken below, so events the devices queue here count in this frame.
  if (devices_) devices_->BeginFrame();
  Gamepad::beginFrame();
  s.down.reset();
  s.up.reset();
  s.scroll = Vector2::zero();
  s.backgrounded = false;
  // Finished touches have been readable for a frame by now. This must precede the phase reset
  // below, which would make them look alive.
  std::erase_if(s.touches, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vector2::zero();
  }

  // Takes the queue out first: listeners may enqueue during the loop, which would otherwise change
  // the vector being walked.
  std::vector<Raw> events = std::move(s.queue);
  s.queue.clear();

  // A release of something that went down this very frame waits for the next
  // frame (and so does everything after it on that key or finger), so game
  // code sees every press for at least one frame.
  std::vector<Raw> carry;
  std::set<int> deferred;
  for (const Raw& r : events) {
    int ch = channelOf(r);
    // For down, up, down of one key in a single queue, the first down is applied and the other two
    // are carried. In the next frame both apply, since the key's down flag has been cleared.
    if (ch >= 0 && (deferred.count(ch) || (isRelease(r) && wentDownThisFrame(s, r)))) {
      deferred.insert(ch);
      carry.push_back(r);
      continue;
    }
    apply(s, r);
  }
  // Carried events go first, as they are older than what listeners queued.
  carry.insert(carry.end(), s.queue.begin(), s.queue.end());  // queued by listeners
  s.queue = std::move(carry);

  for (size_t i = 0; i < std::size(kAxes); ++i) {
    float target = rawAxis(s, i);
    float& v = s.axis[i];
    if (target != 0.0f) {
      // From -0.5 toward 1 with dt 0.1, the axis drops to 0 and then reaches 0.3 in the same
      // frame.
      if (v * target < 0.0f) v = 0.0f;  // snap: reversing starts from the middle
      v = Mathf::MoveTowards(v, target, kSensitivity * dt);
    } else {
      v = Mathf::MoveTowards(v, 0.0f, kGravity * dt);
    }
  }
  // Needs this frame's keys and mouse position, so it follows the event loop.
  updateAcceleration(s, dt);
}

void Input::resetState() {
  Gamepad::resetState();
  State& s = state();
  // The device and the app's wiring outlive the game state.
  bool sensor = s.sensorOpen;
  bool tried = s.sensorTried;
  auto listeners = std::move(s.listeners);
  // Kept with the listeners; restarting at 1 would let a new listener overwrite a surviving one.
  int next = s.nextListener;
  s = State{};
  s.sensorOpen = sensor;
  s.sensorTried = tried;
  s.listeners = std::move(listeners);
  s.nextListener = next;
}

// ---------------------------------------------------------------- accelerometer

bool Input::OpenAccelerometer() {
  State& s = state();
  // Set before the attempt, so a failure counts as tried too.
  s.sensorTried = true;
  if (s.sensorOpen) return true;
  if (devices_ && devices_->OpenAccelerometer()) {
    s.sensorOpen = true;
    return true;
  }
  Log::Info("Tilt: no accelerometer; the mouse across the window (or A/D) tilts the phone");
  return false;
}

void Input::CloseAccelerometer() {
  State& s = state();
  if (s.sensorOpen && devices_) devices_->CloseAccelerometer();
  s.sensorOpen = false;
  // Lets the next Android frame that has devices try to open the sensor again.
  s.sensorTried = false;
}

}  // namespace engine
