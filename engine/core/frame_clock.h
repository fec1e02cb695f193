#pragma once

namespace engine {

// How long each frame of a run lasts, as the backend in use measures it: the wall time
// since the last frame in a window, a fixed step in a headless run, which then goes as
// fast as the CPU allows.
class FrameClock {
 public:
  virtual ~FrameClock() = default;
  // The run begins: the first frame lasts from now.
  virtual void Start() {}
  // The length of the frame about to run, in seconds.
  virtual float NextFrame() = 0;
};

}  // namespace engine
