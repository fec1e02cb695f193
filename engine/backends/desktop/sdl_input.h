#pragma once

union SDL_Event;

namespace engine {

// SDL backend of the input module: turns the window's keyboard, mouse, touch and
// resize events into input for the next frame.
class SdlInput {
 public:
  // The app passes every event of its event pump here.
  static void Handle(const SDL_Event& e);
};

}  // namespace engine
