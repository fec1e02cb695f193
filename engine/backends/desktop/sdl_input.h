#pragma once
#include "engine/input/input_devices.h"

union SDL_Event;
struct _SDL_Sensor;

namespace engine {

// The desktop's input: turns the window's keyboard, mouse, touch, controller and resize
// events into input for the next frame, and reaches SDL's accelerometer and the pad's
// motors.
class SdlInput final : public InputDevices {
 public:
  static SdlInput& get();
  // The window passes every event of its event pump here.
  static void Handle(const SDL_Event& e);

  // Opens the controllers once SDL's video is up.
  void BeginFrame() override;
  bool OpenAccelerometer() override;
  void CloseAccelerometer() override;
  bool ReadAcceleration(Vector3& g) override;
  void Rumble(float lowFrequency, float highFrequency, float seconds) override;

 private:
  SdlInput() = default;
  _SDL_Sensor* sensor_ = nullptr;
  bool padOpened_ = false;
};

}  // namespace engine
