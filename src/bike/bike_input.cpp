/*
 * Forwards device reads to the engine's Input, translating the local Key enum on the way so that
 * callers need no engine key codes.
 */
#include "src/bike/bike_input.h"

#include "engine/input/input.h"

namespace rr::bike_input {

namespace {
// The switch has no default case: a value added to Key without its own case falls through to None,
// and held and pressed would then query None instead of the intended key.
engine::KeyCode code(Key k) {
  switch (k) {
    case Key::PageUp:
      return engine::KeyCode::PageUp;
    case Key::PageDown:
      return engine::KeyCode::PageDown;
    case Key::LeftShift:
      return engine::KeyCode::LeftShift;
    case Key::RightShift:
      return engine::KeyCode::RightShift;
    case Key::B:
      return engine::KeyCode::B;
    case Key::G:
      return engine::KeyCode::G;
    case Key::R:
      return engine::KeyCode::R;
    case Key::E:
      return engine::KeyCode::E;
    case Key::C:
      return engine::KeyCode::C;
    case Key::O:
      return engine::KeyCode::O;
  }
  return engine::KeyCode::None;
}
}  // namespace
float axis(const char* name) {
  return engine::Input::GetAxis(name);
}
bool button(const char* name) {
  return engine::Input::GetButton(name);
}
bool held(Key k) {
  return engine::Input::GetKey(code(k));
}
bool pressed(Key k) {
  return engine::Input::GetKeyDown(code(k));
}
float accelerationX() {
  return engine::Input::acceleration().x;
}

}  // namespace rr::bike_input
