/*
 * Turns raw pad events into button and axis state that stays readable for a whole frame. The
 * Device calls and the window's focus loss append to a queue, and beginFrame drains it into one
 * shared PadState that the getters read. The one-frame flags are rebuilt there too, so beginFrame
 * has to run once per frame, before anything asks for presses or releases. Nothing here locks, so
 * all calls belong on one thread.
 */
#include "engine/input/gamepad.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_devices.h"

namespace engine {

namespace {

constexpr int kButtons = static_cast<int>(PadButton::Count);
constexpr int kAxes = static_cast<int>(PadAxis::Count);

// The type is kept as an int because Gamepad::Raw is private and can't be named here.
struct Event {
  int type;
  int index;
  float value;
  std::string name;
};

struct PadState {
  // Follows the queued events, so it trails the device flag until the next beginFrame.
  bool connected = false;
  std::string name;
  // Only held lasts across frames; beginFrame clears the other three.
  std::array<bool, kButtons> held{}, down{}, up{}, used{};
  std::array<float, kAxes> axis{};
  bool disconnected = false;
  bool anyInput = false;
  float rumble = 0.0f;
  std::vector<Event> queue;
  bool device = false;  // a real pad is plugged in
};

PadState& pad() {
  static PadState s;
  return s;
}

// Indexed by PadButton, so the order must match the enum.
constexpr const char* kNames[kButtons] = {"a",
                                          "b",
                                          "x",
                                          "y",
                                          "back",
                                          "start",
                                          "leftstick",
                                          "rightstick",
                                          "leftshoulder",
                                          "rightshoulder",
                                          "dpup",
                                          "dpdown",
                                          "dpleft",
                                          "dpright"};

// Sticks lose their dead zone and rescale to reach 1 at the rim; triggers their first
// tenth, where a resting trigger often sits.
float shape(int axis, float v) {
  // Relies on the triggers being the last axes in PadAxis.
  bool trigger = axis >= static_cast<int>(PadAxis::LeftTrigger);
  float dz = trigger ? 0.1f : Gamepad::kDeadZone;
  float m = std::fabs(v);
  // NaN fails every comparison and would slip past the dead zone test, hence the explicit finite
  // check.
  if (!std::isfinite(v) || m <= dz) return 0.0f;
  // A stick at 0.6 gives (0.6 - 0.2) / 0.8 = 0.5; a trigger at 0.55 gives 0.45 / 0.9 = 0.5.
  float out = std::min((m - dz) / (1.0f - dz), 1.0f);
  return v < 0 ? -out : out;
}

// Only buttons that were held get an up edge, so idle ones report no release.
void releaseAll(PadState& s) {
  for (int i = 0; i < kButtons; ++i)
    if (s.held[i]) {
      s.held[i] = false;
      s.up[i] = true;
    }
  s.axis.fill(0.0f);
}

}  // namespace

bool Gamepad::connected() {
  return pad().connected;
}
const std::string& Gamepad::name() {
  return pad().name;
}

bool Gamepad::GetButton(PadButton b) {
  return b != PadButton::Count && pad().held[static_cast<int>(b)];
}
bool Gamepad::GetButtonDown(PadButton b) {
  return b != PadButton::Count && pad().down[static_cast<int>(b)];
}
bool Gamepad::GetButtonUp(PadButton b) {
  return b != PadButton::Count && pad().up[static_cast<int>(b)];
}
bool Gamepad::UseButtonDown(PadButton b) {
  // GetButtonDown also rejects Count, which keeps the index below in range.
  if (!GetButtonDown(b)) return false;
  bool& used = pad().used[static_cast<int>(b)];
  if (used) return false;
  used = true;
  return true;
}
float Gamepad::GetAxis(PadAxis a) {
  return a == PadAxis::Count ? 0.0f : pad().axis[static_cast<int>(a)];
}
bool Gamepad::disconnectedThisFrame() {
  return pad().disconnected;
}
bool Gamepad::anyInputThisFrame() {
  return pad().anyInput;
}

void Gamepad::Rumble(float low, float high, float seconds) {
  PadState& s = pad();
  // Without a connected pad the previously remembered strength stays.
  if (!s.connected) return;
  s.rumble = std::max(low, high);
  // A pad connected only through queued events has its strength recorded but never reaches the
  // devices.
  if (s.device && Input::devices()) Input::devices()->Rumble(low, high, seconds);
}
float Gamepad::lastRumbleStrength() {
  return pad().rumble;
}

const char* Gamepad::ButtonName(PadButton b) {
  return b == PadButton::Count ? "" : kNames[static_cast<int>(b)];
}
PadButton Gamepad::ButtonFromName(const std::string& n) {
  for (int i = 0; i < kButtons; ++i)
    if (n == kNames[i]) return static_cast<PadButton>(i);
  return PadButton::Count;
}

void Gamepad::enqueue(Raw type, int index, float value, const std::string& name) {
  pad().queue.push_back({static_cast<int>(type), index, value, name});
}

void Gamepad::beginFrame() {
  PadState& s = pad();
  s.down.fill(false);
  s.up.fill(false);
  s.used.fill(false);
  s.disconnected = false;
  s.anyInput = false;
  std::vector<Event> events = std::move(s.queue);
  // A moved-from vector has unspecified contents, so it is emptied explicitly.
  s.queue.clear();
  // A release of a press from this same frame waits for the next, so every press is
  // seen held for a frame.
  std::vector<Event> carry;
  for (const Event& e : events) {
    // With down and up queued together, this frame shows down and held; the next has cleared down,
    // so the carried release passes this test and raises up.
    if (static_cast<Raw>(e.type) == Raw::ButtonUp && e.index >= 0 && e.index < kButtons &&
        s.down[e.index]) {
      carry.push_back(e);
      continue;
    }
    switch (static_cast<Raw>(e.type)) {
      case Raw::Connect:
        s.connected = true;
        s.name = e.name;
        break;
      case Raw::Disconnect:
        // A disconnect without a connected pad must not raise the one-frame flag.
        if (!s.connected) break;
        releaseAll(s);
        s.connected = false;
        s.disconnected = true;
        break;
      case Raw::ButtonDown:
        if (e.index < 0 || e.index >= kButtons || !s.connected) break;
        // A repeated press of a held button gives no new down edge, yet still counts as input.
        if (!s.held[e.index]) s.down[e.index] = true;
        s.held[e.index] = true;
        s.anyInput = true;
        break;
      case Raw::ButtonUp:
        // After a release of everything, the button's own late release finds it not held and adds
        // no second up edge.
        if (e.index < 0 || e.index >= kButtons || !s.held[e.index]) break;
        s.held[e.index] = false;
        s.up[e.index] = true;
        break;
      case Raw::Axis:
        if (e.index < 0 || e.index >= kAxes || !s.connected) break;
        s.axis[e.index] = shape(e.index, e.value);
        // Tested after shaping, so a stick resting at 0.15 doesn't count as input.
        if (s.axis[e.index] != 0.0f) s.anyInput = true;
        break;
      case Raw::ReleaseAll:
        releaseAll(s);
        break;
    }
  }
  // Carried releases go to the front, so they apply before anything that arrives later, such as a
  // new press of the same button.
  s.queue.insert(s.queue.begin(), carry.begin(), carry.end());
}

void Gamepad::resetState() {
  PadState& s = pad();
  // The device outlives the game state; what it holds does not.
  s.held.fill(false);
  s.down.fill(false);
  s.up.fill(false);
  s.used.fill(false);
  s.axis.fill(0.0f);
  s.queue.clear();
  s.disconnected = false;
  s.rumble = 0.0f;
  // A pad without a device behind it is forgotten here, while a real one stays connected under its
  // name.
  if (!s.device) {
    s.connected = false;
    s.name.clear();
  }
}

void Gamepad::DeviceConnected(const std::string& name) {
  // Set at once, while the visible connection waits in the queue for the next frame.
  pad().device = true;
  enqueue(Raw::Connect, 0, 0, name);
}

void Gamepad::DeviceDisconnected() {
  pad().device = false;
  enqueue(Raw::Disconnect);
}

void Gamepad::DeviceButton(PadButton b, bool down) {
  if (b != PadButton::Count) enqueue(down ? Raw::ButtonDown : Raw::ButtonUp, static_cast<int>(b));
}

void Gamepad::DeviceAxis(PadAxis a, float value) {
  if (a != PadAxis::Count) enqueue(Raw::Axis, static_cast<int>(a), std::clamp(value, -1.0f, 1.0f));
}

}  // namespace engine
