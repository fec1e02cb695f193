/*
 * Subscribes one listener to the input module and forwards each pointer event to the EventSystem
 * call for its phase.
 */
#include "engine/ui/pointer_wiring.h"

#include "engine/input/input.h"
#include "engine/ui/event_system.h"

namespace engine {

namespace {
// Id of the current subscription; negative means not connected, which is how repeated calls to
// Connect or Disconnect do nothing.
int listener = -1;
}  // namespace

void PointerWiring::Connect() {
  if (listener >= 0) return;
  listener = Input::AddPointerListener([](const PointerEvent& e) {
    switch (e.phase) {
      case PointerPhase::Down:
        EventSystem::PointerDown(e.position, e.pointerId);
        break;
      case PointerPhase::Up:
        EventSystem::PointerUp(e.position, e.pointerId);
        break;
      case PointerPhase::Move:
        EventSystem::PointerMove(e.position, e.pointerId);
        break;
    }
  });
}

void PointerWiring::Disconnect() {
  if (listener < 0) return;
  Input::RemovePointerListener(listener);
  listener = -1;
}

}  // namespace engine
