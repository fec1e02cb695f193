#pragma once
#include <array>

#include "engine/input/gamepad.h"
#include "engine/input/input_devices.h"

namespace engine {

// The player's devices as a browser reports them to the page: keys from the window,
// the mouse and fingers on the canvas (each finger its own pointer, so both pedals can be
// held), the Gamepad API's first standard pad, device motion for tilt. A hidden tab or a
// window that loses focus reads as focus loss, which pauses a ride.
class WebInput final : public InputDevices {
 public:
  static WebInput& get();

  // Starts listening on the page.
  void Attach();
  // Every frame before the events are applied: where the canvas is on the page, so
  // pointer positions land on its pixels.
  void PollPage();

  void BeginFrame() override;
  bool OpenAccelerometer() override;
  void CloseAccelerometer() override;
  bool ReadAcceleration(Vector3& g) override;
  void Rumble(float lowFrequency, float highFrequency, float seconds) override;

  // The canvas on the page, in CSS pixels, and its drawing buffer in device pixels.
  struct Placement {
    double left = 0, top = 0, width = 1, height = 1;
  };
  const Placement& placement() const { return placement_; }

 private:
  WebInput() = default;
  void samplePad();

  bool attached_ = false;
  bool motionOpen_ = false;
  Placement placement_;
  // The pad being served and what it last reported.
  int pad_ = -1;
  std::array<bool, static_cast<size_t>(PadButton::Count)> buttons_{};
  std::array<float, static_cast<size_t>(PadAxis::Count)> axes_{};
};

}  // namespace engine
