#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Decoded sound: interleaved float PCM in -1..1. Immutable once made, so the
// mixer thread can read it while game code holds it.
class AudioClip {
 public:
  // Bad arguments (no channels, rate not positive, a partial last frame) are
  // fixed up and logged rather than failing: a clip is always playable.
  static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples,
                                           int channels, int frequency);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Frames per channel.
  int samples() const { return frames_; }
  float length() const { return static_cast<float>(frames_) / static_cast<float>(frequency_); }
  const std::vector<float>& data() const { return data_; }
  // Channel c of frame i; frames beyond the end read as silence.
  float sample(int frame, int channel) const {
    if (frame < 0 || frame >= frames_) return 0.0f;
    return data_[static_cast<size_t>(frame) * channels_ + (channel < channels_ ? channel : 0)];
  }

 private:
  AudioClip() = default;
  std::string name_;
  std::vector<float> data_;
  int channels_ = 1;
  int frequency_ = 44100;
  int frames_ = 0;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
