#pragma once
#include <filesystem>

union SDL_Event;

namespace engine {

// The desktop's game controller: SDL's game-controller layer, with its built-in mapping
// database and the user's own mappings, feeding the input module's pad.
class SdlGamepad {
 public:
  // Opens the controller subsystem and the user's mappings once, when SDL is up; pads
  // already plugged in announce themselves as added devices on the next event pump.
  static void Open(const std::filesystem::path& userMappings);
  static void Handle(const SDL_Event& e);
  static void Rumble(float lowFrequency, float highFrequency, float seconds);
};

}  // namespace engine
