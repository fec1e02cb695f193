#pragma once

namespace engine {

// Hands every pointer event of the input module (mouse, touches, scripted pointers) to the
// event system, as the frame begins. The game connects it once at start-up; a test that
// presses through the input module connects the same wiring, so a break in it shows there.
class PointerWiring {
 public:
  // Connecting twice still delivers each event once.
  static void Connect();
  static void Disconnect();
};

}  // namespace engine
