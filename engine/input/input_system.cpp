#include "engine/input/input_system.h"

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace engine {

InputSystem& InputSystem::get() {
  static InputSystem instance;
  return instance;
}

void InputSystem::Register() {
  static bool done = false;
  if (done) return;
  done = true;
  World::AddModule(&get());
}

// Real frame time, as the pause menu still needs working axes.
void InputSystem::OnFrameBegin() {
  Input::beginFrame(Time::unscaledDeltaTime);
}

void InputSystem::OnReset() {
  Input::resetState();
}

}  // namespace engine
