/*
 * Feeds SDL game-controller events into the engine's Gamepad and sends rumble the other way. One
 * process-wide SdlPad holds the single controller in use: a device added while none is held claims
 * it, and later button, axis and removal events count only if their instance id matches. Open has
 * to come first, since it starts the SDL subsystem that produces these events.
 */
#include "engine/backends/desktop/sdl_gamepad.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/backends/desktop/sdl_library.h"
#include "engine/core/log.h"
#include "engine/core/regular_file.h"
#include "engine/input/gamepad.h"

namespace engine {

namespace {

struct SdlPad {
  // Non-null exactly while a pad is held; instance is then SDL's id for it, and otherwise -1.
  SDL_GameController* controller = nullptr;
  SDL_JoystickID instance = -1;
  bool opened = false;
};
SdlPad& sdlPad() {
  static SdlPad s;
  return s;
}

PadButton fromSdlButton(int b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
      return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
      return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
      return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
      return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START:
      return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return PadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return PadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return PadButton::DpadRight;
    // Buttons without an engine counterpart, such as the guide button, become Count, which Handle
    // passes on like any other value.
    default:
      return PadButton::Count;
  }
}

PadAxis fromSdlAxis(int a) {
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return PadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
      return PadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      return PadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      return PadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      return PadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      return PadAxis::RightTrigger;
    default:
      return PadAxis::Count;
  }
}

}  // namespace

void SdlGamepad::Open(const std::filesystem::path& userMappings) {
  SdlPad& s = sdlPad();
  if (s.opened) return;
  // Set before anything can fail, so a failed start is not tried again and the mappings are added
  // at most once.
  s.opened = true;
  if (sdl().InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Info("Gamepad: controllers unavailable (", sdl().GetError(), ")");
    return;
  }
  if (!userMappings.empty()) {
    // Read by us, not by SDL, so a folder or a FIFO in its place is refused, not waited on.
    RegularFile file(userMappings);
    // The memory stream made below only points into text, which therefore has to outlive the call;
    // the final argument 1 makes SDL free the stream itself.
    std::optional<std::string> text = file.ReadAll();
    if (!text) {
      // A mappings file that does not exist is skipped without a log line; other read failures are
      // reported.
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
}

void SdlGamepad::Handle(const SDL_Event& e) {
  SdlPad& s = sdlPad();
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      if (s.controller) return;
      // For an added device, which is a device index, while the later events carry an instance id.
      // The id is therefore looked up here and kept for their comparisons.
      SDL_GameController* c = sdl().GameControllerOpen(e.cdevice.which);
      if (!c) return;
      s.controller = c;
      s.instance = sdl().JoystickInstanceID(sdl().GameControllerGetJoystick(c));
      const char* n = sdl().GameControllerName(c);
      Log::Info("Gamepad: \"", n ? n : "controller", "\" connected");
      Gamepad::DeviceConnected(n ? n : "controller");
      return;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
      if (!s.controller || e.cdevice.which != s.instance) return;
      sdl().GameControllerClose(s.controller);
      s.controller = nullptr;
      s.instance = -1;
      Log::Info("Gamepad: disconnected");
      Gamepad::DeviceDisconnected();
      return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (e.cbutton.which != s.instance) return;
      Gamepad::DeviceButton(fromSdlButton(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
      return;
    case SDL_CONTROLLERAXISMOTION: {
      if (e.caxis.which != s.instance) return;
      PadAxis a = fromSdlAxis(e.caxis.axis);
      // Stick values run from -32768 to 32767, so 16384 becomes about 0.5, or -0.5 on a y axis
      // after the flip below. Triggers start at 0 and stay between 0 and 1.
      float v = e.caxis.value / 32767.0f;
      // SDL's sticks point down for positive y; ours point up.
      if (a == PadAxis::LeftY || a == PadAxis::RightY) v = -v;
      Gamepad::DeviceAxis(a, v);
      return;
    }
    default:
      return;
  }
}

void SdlGamepad::Rumble(float low, float high, float seconds) {
  SdlPad& s = sdlPad();
  if (!s.controller) return;
  // Strengths are limited to 0..1 and scaled to 16 bits, so 0.5 becomes 32767. The time is limited
  // to five seconds and passed in milliseconds, so 0.25 becomes 250.
  auto u16 = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
  sdl().GameControllerRumble(s.controller, u16(low), u16(high),
                             static_cast<Uint32>(std::clamp(seconds, 0.0f, 5.0f) * 1000.0f));
}

}  // namespace engine
