#pragma once
#include <functional>

namespace engine {

// Work handed from worker and service threads to the main thread. Post may be called
// from any thread; the main loop runs what was posted at the start of the next frame,
// in posting order, before any component of that frame.
class MainThreadQueue {
 public:
  static void Post(std::function<void()> fn);
  // Runs everything posted so far (work posted while draining waits for the next call).
  static void Drain();
  // Drops what is pending (the world is being emptied).
  static void Clear();
};

}  // namespace engine
