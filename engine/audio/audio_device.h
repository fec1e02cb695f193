#pragma once

namespace engine {

class AudioMixer;

// A sound output of the backend in use: it plays what the mixer renders. The desktop's
// pulls samples from a thread of its own; one without threads renders in Update.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Starts playing what `mixer` renders (AudioMixer::render, from any thread); returns the
  // output rate in Hz, or 0, after one log line saying why, when there is no sound.
  virtual int Open(AudioMixer& mixer) = 0;
  // Returns once the mixer is no longer called.
  virtual void Close() = 0;
  // Main thread, once a frame while open, after the sources have been synced.
  virtual void Update() {}
};

}  // namespace engine
