#pragma once
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

// One playing clip. Fields are shared between the game thread and the device
// thread: touch them only while holding AudioMixer::mutex().
struct AudioVoice {
  AudioClipPtr clip;
  double position = 0.0;  // clip frames
  float volume = 1.0f;    // 0..1, mute already applied
  float pitch = 1.0f;     // 0..kMaxPitch
  bool loop = false;
  bool paused = false;
  bool released = false;  // stopped: fades out, then finishes
  bool finished = false;  // the mixer has let go of it
  float gain = 0.0f;      // where the de-click ramp currently is (mixer-owned)
};

// Sums voices into the output, resampling each by its pitch with linear
// interpolation. The device thread calls render(); headless runs call advance(),
// which moves playback on by the same rules without producing samples.
class AudioMixer {
 public:
  static constexpr float kMaxPitch = 16.0f;

  std::mutex& mutex() { return mutex_; }

  // The voice plays from its position until it ends, loops, or is released. With a
  // device mixing, its clip is made first if it is a deferred one.
  void addLocked(std::shared_ptr<AudioVoice> v);
  // Whether a device thread renders from now on; when it starts, the clips of the
  // voices already playing are made.
  void setDeviceLocked(bool on);
  void clearLocked();
  size_t voiceCountLocked() const { return voices_.size(); }

  // Listener state, also under the lock.
  void setMasterLocked(float volume, bool paused);

  // Interleaved float output, `channels` 1 or 2. Takes the lock.
  void render(float* out, int frames, int outRate, int channels);
  // Moves every voice on by `seconds` of playback. Takes the lock.
  void advance(double seconds);

 private:
  // Returns false once the voice has run off its end.
  static bool wrap(AudioVoice& v);

  std::mutex mutex_;
  std::vector<std::shared_ptr<AudioVoice>> voices_;
  float master_ = 1.0f;
  bool paused_ = false;
  bool device_ = false;
};

}  // namespace engine
