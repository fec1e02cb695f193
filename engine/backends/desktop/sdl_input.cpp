/*
 * Translates SDL events into Input::Raw records for the input queue, and gives the engine the
 * accelerometer and rumble. Handle is the entry point: controller events go on to SdlGamepad, keys
 * are mapped by fromSdl and mouse positions by fromWindow. Positions are scaled by
 * Input::screenSize, which a resize event updates, so events after it in the same pump use the new
 * size. The pad and the accelerometer each start an SDL subsystem of their own, but neither loads
 * the SDL library if it is not open yet.
 */
#include "engine/backends/desktop/sdl_input.h"

#include <cstdint>

#include "engine/backends/desktop/sdl_gamepad.h"
#include "engine/backends/desktop/sdl_library.h"
#include "engine/core/log.h"
#include "engine/core/storage_folders.h"
#include "engine/input/input.h"

namespace engine {

namespace {

// Window points to screen pixels: rows count from the bottom, and a high-DPI
// drawable has more pixels than the window has points.
Vector2 fromWindow(Uint32 windowId, float x, float y) {
  // With a window of 800x600 points and a screen of 1600x1200 pixels both scales are 2, so the
  // point (100, 50) becomes (200, 1100). When the window is unknown or has no size, the scales
  // stay 1 and only y is flipped.
  float sx = 1.0f, sy = 1.0f;
  if (SDL_Window* w = SdlLibrary::isOpen() ? sdl().GetWindowFromID(windowId) : nullptr) {
    int ww = 0, wh = 0;
    sdl().GetWindowSize(w, &ww, &wh);
    if (ww > 0 && wh > 0) {
      sx = Input::screenSize.x / static_cast<float>(ww);
      sy = Input::screenSize.y / static_cast<float>(wh);
    }
  }
  return {x * sx, Input::screenSize.y - y * sy};
}

KeyCode fromSdl(SDL_Keycode k) {
  // The three ranges are mapped by offset, so SDLK_c, two after SDLK_a, gives KeyCode::A + 2. This
  // needs the letters, digits and F1 to F12 to stay consecutive and in order in KeyCode.
  if (k >= SDLK_a && k <= SDLK_z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_RETURN:
      return KeyCode::Return;
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_AC_BACK:
      return KeyCode::Escape;  // the phone's Back button
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_INSERT:
      return KeyCode::Insert;
    case SDLK_HOME:
      return KeyCode::Home;
    case SDLK_END:
      return KeyCode::End;
    case SDLK_PAGEUP:
      return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
      return KeyCode::PageDown;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    case SDLK_COMMA:
      return KeyCode::Comma;
    case SDLK_PERIOD:
      return KeyCode::Period;
    case SDLK_MINUS:
      return KeyCode::Minus;
    case SDLK_EQUALS:
      return KeyCode::Equals;
    case SDLK_SLASH:
      return KeyCode::Slash;
    case SDLK_BACKSLASH:
      return KeyCode::Backslash;
    case SDLK_SEMICOLON:
      return KeyCode::Semicolon;
    case SDLK_QUOTE:
      return KeyCode::Quote;
    case SDLK_BACKQUOTE:
      return KeyCode::Backquote;
    case SDLK_LEFTBRACKET:
      return KeyCode::LeftBracket;
    case SDLK_RIGHTBRACKET:
      return KeyCode::RightBracket;
    case SDLK_KP_ENTER:
      return KeyCode::KeypadEnter;
    case SDLK_KP_PLUS:
      return KeyCode::KeypadPlus;
    case SDLK_KP_MINUS:
      return KeyCode::KeypadMinus;
    default:
      // Handle drops keys that map to None.
      return KeyCode::None;
  }
}

Vector3 fromSensor(const float d[3]) {
  // SDL reports the reaction to gravity in m/s^2 along the device's natural
  // (portrait) axes; games want gravity in g along the screen's axes.
  constexpr float g = SDL_STANDARD_GRAVITY;
  float x = d[0], y = d[1];
  // Asked on every reading, because the screen can turn while the sensor's axes stay fixed to the
  // device. In landscape, gravity's reaction of 9.80665 on the device's x axis moves to the
  // screen's y axis, and the final negation gives (0, -1, 0): one g straight down the screen.
  switch (sdl().GetDisplayOrientation(0)) {
    case SDL_ORIENTATION_LANDSCAPE:
      x = -d[1], y = d[0];
      break;
    case SDL_ORIENTATION_LANDSCAPE_FLIPPED:
      x = d[1], y = -d[0];
      break;
    case SDL_ORIENTATION_PORTRAIT_FLIPPED:
      x = -d[0], y = -d[1];
      break;
    default:
      break;
  }
  return {-x / g, -y / g, -d[2] / g};
}

}  // namespace

SdlInput& SdlInput::get() {
  // Never destroyed: the input module may reach it to the end.
  static SdlInput& input = *new SdlInput;
  return input;
}

void SdlInput::BeginFrame() {
  // Checked each frame until SDL's video is up, after which Open is called once. isUp does not
  // load SDL, so a run without a window keeps going without it.
  if (padOpened_ || !SdlLibrary::isUp(SDL_INIT_VIDEO)) return;
  padOpened_ = true;
  SdlGamepad::Open(StorageFolders::current().configDir() / "gamecontrollerdb.txt");
}

bool SdlInput::OpenAccelerometer() {
  if (sensor_) return true;
  if (SdlLibrary::isOpen() && sdl().InitSubSystem(SDL_INIT_SENSOR) == 0) {
    for (int i = 0; i < sdl().NumSensors(); ++i) {
      if (sdl().SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
      // A sensor that will not open is passed over and the search goes on with the next one.
      sensor_ = sdl().SensorOpen(i);
      if (sensor_) {
        Log::Info("Tilt: accelerometer \"", sdl().SensorGetDeviceName(i), "\"");
        return true;
      }
    }
    // No accelerometer could be opened, so the reference to the subsystem taken above is given
    // back. On success it is held until CloseAccelerometer.
    sdl().QuitSubSystem(SDL_INIT_SENSOR);
  }
  return false;
}

void SdlInput::CloseAccelerometer() {
  if (!sensor_) return;
  // The sensor is closed while its subsystem is still running. Clearing sensor_ afterwards makes a
  // second close do nothing and lets OpenAccelerometer start over.
  sdl().SensorClose(sensor_);
  sdl().QuitSubSystem(SDL_INIT_SENSOR);
  sensor_ = nullptr;
}

bool SdlInput::ReadAcceleration(Vector3& g) {
  float d[3] = {0, 0, 0};
  // On failure g keeps the value the caller had in it.
  if (!sensor_ || sdl().SensorGetData(sensor_, d, 3) != 0) return false;
  g = fromSensor(d);
  return true;
}

void SdlInput::Rumble(float low, float high, float seconds) {
  SdlGamepad::Rumble(low, high, seconds);
}

void SdlInput::Handle(const SDL_Event& e) {
  using Raw = Input::Raw;
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
      SdlGamepad::Handle(e);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key sends repeated key-down events; only the first press is queued.
      if (e.key.repeat) break;
      KeyCode k = fromSdl(e.key.keysym.sym);
      if (k == KeyCode::None) break;
      Input::enqueue(Raw::keyEvent(e.type == SDL_KEYDOWN ? Raw::KeyDown : Raw::KeyUp, k));
      break;
    }
    case SDL_MOUSEMOTION: {
      // Movement carries id -1, the same as the left button, so moves and left presses belong to
      // one pointer. The last argument is false for motion that SDL derived from a touch.
      Input::enqueue(Raw::pointer(
          Raw::PointerMove, -1, fromWindow(e.motion.windowID, float(e.motion.x), float(e.motion.y)),
          e.motion.which != SDL_TOUCH_MOUSEID));
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Mouse buttons take negative ids and fingers take ids from 0 up, so the two cannot be
      // confused. Here 0 only marks a button that has no id, and the event is dropped before it
      // could pass for a finger.
      int id = e.button.button == SDL_BUTTON_LEFT     ? -1
               : e.button.button == SDL_BUTTON_RIGHT  ? -2
               : e.button.button == SDL_BUTTON_MIDDLE ? -3
                                                      : 0;
      if (id == 0) break;
      // Touches reach the UI as fingers; SDL's mouse copy of them only moves the mouse state.
      Input::enqueue(
          Raw::pointer(e.type == SDL_MOUSEBUTTONDOWN ? Raw::PointerDown : Raw::PointerUp, id,
                       fromWindow(e.button.windowID, float(e.button.x), float(e.button.y)),
                       e.button.which != SDL_TOUCH_MOUSEID));
      break;
    }
    case SDL_MOUSEWHEEL:
      Input::enqueue(
          Raw::other(Raw::Scroll, {static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)}));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      Raw::Type t = e.type == SDL_FINGERDOWN ? Raw::PointerDown
                    : e.type == SDL_FINGERUP ? Raw::PointerUp
                                             : Raw::PointerMove;
      // Finger ids are large and arbitrary; keep them small and non-negative.
      int id = static_cast<int>(static_cast<uint64_t>(e.tfinger.fingerId) & 0x3fffffff);
      // SDL gives finger positions as fractions from the top left, so y = 0.25 on a screen 1200
      // high becomes 900, counted from the bottom.
      Vector2 pos{e.tfinger.x * Input::screenSize.x, (1.0f - e.tfinger.y) * Input::screenSize.y};
      Input::enqueue(Raw::pointer(t, id, pos));
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Input::enqueue(Raw::other(Raw::Background));
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        // The event's size is in window points. For an OpenGL window it is replaced by the
        // drawable's size in pixels, which is larger on a high-DPI display.
        int w = e.window.data1, h = e.window.data2;
        if (SDL_Window* win =
                SdlLibrary::isOpen() ? sdl().GetWindowFromID(e.window.windowID) : nullptr)
          if (sdl().GetWindowFlags(win) & SDL_WINDOW_OPENGL) sdl().GL_GetDrawableSize(win, &w, &h);
        Input::screenSize = {static_cast<float>(w), static_cast<float>(h)};
      }
      break;
    default:
      break;
  }
}

}  // namespace engine
