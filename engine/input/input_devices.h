#pragma once
#include "engine/math/vector3.h"

namespace engine {

// The player's devices as the backend in use reaches them, beyond the events it queues
// for the next frame (Input::enqueue, the Gamepad::Device* calls): the accelerometer and
// the pad's motors. Without devices (headless) input comes only from ScriptedInput.
class InputDevices {
 public:
  virtual ~InputDevices() = default;
  // Main thread, as every frame begins, before what was queued is applied.
  virtual void BeginFrame() {}
  // False when there is none; the mouse across the window then stands in. Logs which
  // accelerometer it opened.
  virtual bool OpenAccelerometer() = 0;
  virtual void CloseAccelerometer() = 0;
  // Gravity in g as a phone in landscape reports it (see Input::acceleration); false
  // when the accelerometer gave no reading.
  virtual bool ReadAcceleration(Vector3& g) = 0;
  // Shakes the connected pad where it has motors: strengths 0..1, for that long.
  virtual void Rumble(float lowFrequency, float highFrequency, float seconds) = 0;
};

}  // namespace engine
