#pragma once
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Decoded sound: interleaved float PCM in -1..1. Immutable once made, so the
// mixer thread can read it while game code holds it (a deferred clip is made on the
// game thread before the mixer thread reads it).
class AudioClip {
 public:
  // Bad arguments (no channels, rate not positive, a partial last frame) are
  // fixed up and logged rather than failing: a clip is always playable.
  static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples,
                                           int channels, int frequency);
  // `count` raw floats of a file from byte `offset` on, mapped instead of read: a page
  // is only read from disk, and only takes memory, once something plays it. Null when
  // the file is no regular file, cannot be mapped or holds fewer floats. The file must
  // not shrink while the clip lives (writers replace such files by renaming, which
  // leaves the mapping be). The samples are checked when first prepared: a file holding
  // values that are not finite is not played; the clip takes what `remake` makes instead
  // (its stray values silenced, as for every clip), or the file's samples cleaned when
  // there is no `remake`, and says so in one warning.
  static std::shared_ptr<AudioClip> MapFile(std::string name, const std::filesystem::path& file,
                                            size_t offset, size_t count, int channels,
                                            int frequency,
                                            std::function<std::vector<float>()> remake = {});
  // `frames` frames made by `make` when first needed: before a sound device mixes the
  // clip (the mixer asks as a voice of it starts) or when its samples are read. A sound
  // made in code then costs nothing where nothing hears it (headless). What `make`
  // returns is cut or padded with silence to the frames promised.
  static std::shared_ptr<AudioClip> Deferred(std::string name, int frames, int channels,
                                             int frequency,
                                             std::function<std::vector<float>()> make);
  // Makes a deferred clip's samples now, or checks a mapped file's; nothing for any
  // other clip. On the game thread.
  void Prepare() const {
    if (make_ || unchecked_) makeNow();
  }
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Frames per channel.
  int samples() const { return frames_; }
  float length() const { return static_cast<float>(frames_) / static_cast<float>(frequency_); }
  // As made, or as the mapped file holds them once checked.
  std::span<const float> data() const {
    Prepare();
    return {samples_, count_};
  }
  // Channel c of frame i; frames beyond the end, and values that are not finite, read
  // as silence.
  float sample(int frame, int channel) const {
    if (frame < 0 || frame >= frames_) return 0.0f;
    Prepare();  // made already wherever a device mixes
    float s =
        samples_[static_cast<size_t>(frame) * channels_ + (channel < channels_ ? channel : 0)];
    return std::isfinite(s) ? s : 0.0f;
  }

 private:
  AudioClip() = default;
  // Checks and fixes the format as Create promises; returns the usable sample count.
  size_t setFormat(size_t count, int channels, int frequency);
  void makeNow() const;
  // Samples made in code or remade: fitted to the frames promised, stray values silenced.
  void own(std::vector<float> samples) const;
  std::string name_;
  // Filled once by makeNow for a deferred clip, before any device thread reads them.
  mutable std::function<std::vector<float>()> make_;
  // A mapped file not yet looked through for stray values; `make_` then holds its remake.
  mutable bool unchecked_ = false;
  mutable std::vector<float> owned_;
  mutable const float* samples_ = nullptr;
  mutable size_t count_ = 0;
  void* mapping_ = nullptr;
  size_t mappedBytes_ = 0;
  std::string mappedFile_;
  int channels_ = 1;
  int frequency_ = 44100;
  int frames_ = 0;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
