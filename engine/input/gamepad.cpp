#include "engine/input/gamepad.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/backends/desktop/sdl_library.h"
#include "engine/core/log.h"
#include "engine/core/regular_file.h"

namespace engine {

namespace {

constexpr int kButtons = static_cast<int>(PadButton::Count);
constexpr int kAxes = static_cast<int>(PadAxis::Count);

struct Event {
  int type;
  int index;
  float value;
  std::string name;
};

struct PadState {
  bool connected = false;
  std::string name;
  std::array<bool, kButtons> held{}, down{}, up{}, used{};
  std::array<float, kAxes> axis{};
  bool disconnected = false;
  bool anyInput = false;
  float rumble = 0.0f;
  std::vector<Event> queue;
  SDL_GameController* controller = nullptr;
  SDL_JoystickID instance = -1;
  bool sdlOpen = false;
};

PadState& pad() {
  static PadState s;
  return s;
}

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

int fromSdlButton(int b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      return static_cast<int>(PadButton::A);
    case SDL_CONTROLLER_BUTTON_B:
      return static_cast<int>(PadButton::B);
    case SDL_CONTROLLER_BUTTON_X:
      return static_cast<int>(PadButton::X);
    case SDL_CONTROLLER_BUTTON_Y:
      return static_cast<int>(PadButton::Y);
    case SDL_CONTROLLER_BUTTON_BACK:
      return static_cast<int>(PadButton::Back);
    case SDL_CONTROLLER_BUTTON_START:
      return static_cast<int>(PadButton::Start);
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return static_cast<int>(PadButton::LeftStick);
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return static_cast<int>(PadButton::RightStick);
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return static_cast<int>(PadButton::LeftShoulder);
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return static_cast<int>(PadButton::RightShoulder);
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return static_cast<int>(PadButton::DpadUp);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return static_cast<int>(PadButton::DpadDown);
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return static_cast<int>(PadButton::DpadLeft);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return static_cast<int>(PadButton::DpadRight);
    default:
      return -1;
  }
}

int fromSdlAxis(int a) {
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return static_cast<int>(PadAxis::LeftX);
    case SDL_CONTROLLER_AXIS_LEFTY:
      return static_cast<int>(PadAxis::LeftY);
    case SDL_CONTROLLER_AXIS_RIGHTX:
      return static_cast<int>(PadAxis::RightX);
    case SDL_CONTROLLER_AXIS_RIGHTY:
      return static_cast<int>(PadAxis::RightY);
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      return static_cast<int>(PadAxis::LeftTrigger);
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      return static_cast<int>(PadAxis::RightTrigger);
    default:
      return -1;
  }
}

// Sticks lose their dead zone and rescale to reach 1 at the rim; triggers their first
// tenth, where a resting trigger often sits.
float shape(int axis, float v) {
  bool trigger = axis >= static_cast<int>(PadAxis::LeftTrigger);
  float dz = trigger ? 0.1f : Gamepad::kDeadZone;
  float m = std::fabs(v);
  if (!std::isfinite(v) || m <= dz) return 0.0f;
  float out = std::min((m - dz) / (1.0f - dz), 1.0f);
  return v < 0 ? -out : out;
}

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
  if (!s.connected) return;
  s.rumble = std::max(low, high);
  if (s.controller) {
    auto u16 = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
    sdl().GameControllerRumble(s.controller, u16(low), u16(high),
                               static_cast<Uint32>(std::clamp(seconds, 0.0f, 5.0f) * 1000.0f));
  }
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
  s.queue.clear();
  // A release of a press from this same frame waits for the next, so every press is
  // seen held for a frame.
  std::vector<Event> carry;
  for (const Event& e : events) {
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
        if (!s.connected) break;
        releaseAll(s);
        s.connected = false;
        s.disconnected = true;
        break;
      case Raw::ButtonDown:
        if (e.index < 0 || e.index >= kButtons || !s.connected) break;
        if (!s.held[e.index]) s.down[e.index] = true;
        s.held[e.index] = true;
        s.anyInput = true;
        break;
      case Raw::ButtonUp:
        if (e.index < 0 || e.index >= kButtons || !s.held[e.index]) break;
        s.held[e.index] = false;
        s.up[e.index] = true;
        break;
      case Raw::Axis:
        if (e.index < 0 || e.index >= kAxes || !s.connected) break;
        s.axis[e.index] = shape(e.index, e.value);
        if (s.axis[e.index] != 0.0f) s.anyInput = true;
        break;
      case Raw::ReleaseAll:
        releaseAll(s);
        break;
    }
  }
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
  if (!s.controller) {
    s.connected = false;
    s.name.clear();
  }
}

void Gamepad::OpenSdl(const std::filesystem::path& userMappings) {
  PadState& s = pad();
  if (s.sdlOpen) return;
  s.sdlOpen = true;
  if (sdl().InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Info("Gamepad: controllers unavailable (", sdl().GetError(), ")");
    return;
  }
  if (!userMappings.empty()) {
    // Read by us, not by SDL, so a folder or a FIFO in its place is refused, not waited on.
    RegularFile file(userMappings);
    std::optional<std::string> text = file.ReadAll();
    if (!text) {
      if (!file.missing()) Log::Error("Gamepad: mappings not read: ", file.error());
    } else if (int n = sdl().GameControllerAddMappingsFromRW(
                   sdl().RWFromConstMem(text->data(), static_cast<int>(text->size())), 1);
               n < 0) {
      Log::Warning("Gamepad: cannot read mappings from ", userMappings.string(), ": ",
                   sdl().GetError());
    } else {
      Log::Info("Gamepad: ", n, " mappings from ", userMappings.string());
    }
  }
  // Pads already plugged in announce themselves as added devices on the next pump.
}

void Gamepad::HandleSdlEvent(const SDL_Event& e) {
  PadState& s = pad();
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      if (s.controller) return;
      SDL_GameController* c = sdl().GameControllerOpen(e.cdevice.which);
      if (!c) return;
      s.controller = c;
      s.instance = sdl().JoystickInstanceID(sdl().GameControllerGetJoystick(c));
      const char* n = sdl().GameControllerName(c);
      Log::Info("Gamepad: \"", n ? n : "controller", "\" connected");
      enqueue(Raw::Connect, 0, 0, n ? n : "controller");
      return;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
      if (!s.controller || e.cdevice.which != s.instance) return;
      sdl().GameControllerClose(s.controller);
      s.controller = nullptr;
      s.instance = -1;
      Log::Info("Gamepad: disconnected");
      enqueue(Raw::Disconnect);
      return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (e.cbutton.which != s.instance) return;
      enqueue(e.type == SDL_CONTROLLERBUTTONDOWN ? Raw::ButtonDown : Raw::ButtonUp,
              fromSdlButton(e.cbutton.button));
      return;
    case SDL_CONTROLLERAXISMOTION: {
      if (e.caxis.which != s.instance) return;
      int a = fromSdlAxis(e.caxis.axis);
      float v = e.caxis.value / 32767.0f;
      // SDL's sticks point down for positive y; ours point up.
      if (a == static_cast<int>(PadAxis::LeftY) || a == static_cast<int>(PadAxis::RightY)) v = -v;
      enqueue(Raw::Axis, a, std::clamp(v, -1.0f, 1.0f));
      return;
    }
    default:
      return;
  }
}

}  // namespace engine
