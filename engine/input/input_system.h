#pragma once
#include "engine/core/engine_module.h"

namespace engine {

// Turns the input gathered since the last frame into this frame's state, before
// any component runs. Register once at start-up (reading input registers it too).
class InputSystem : public EngineModule {
 public:
  static InputSystem& get();
  static void Register();

  void OnFrameBegin() override;
  void OnReset() override;

 private:
  InputSystem() = default;
};

}  // namespace engine
