#pragma once

namespace engine {

// One frame: fixed physics steps from an accumulator, Update, scheduled calls and
// sequences, LateUpdate, drawing, then deferred destruction and scene switches.
class MainLoop {
 public:
  static void Frame(float unscaledDeltaTime);
  // Headless runs: fixed frame time, as fast as the CPU allows. Stops early on Quit.
  static void RunFrames(int frames, float frameTime = 1.0f / 60.0f);
  static void RunSeconds(float gameSeconds, float frameTime = 1.0f / 60.0f);
  // Longest frame the clock accepts, so a stall does not run hundreds of steps.
  static inline float maximumDeltaTime = 1.0f / 3.0f;
  static void reset();
};

}  // namespace engine
