#include "engine/audio/audio_clip.h"

#include <cmath>

#include "engine/core/log.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples,
                                             int channels, int frequency) {
  std::shared_ptr<AudioClip> clip(new AudioClip());
  if (channels < 1 || channels > 2) {
    Log::Warning("AudioClip \"", name, "\": ", channels, " channels is not supported; using mono");
    channels = 1;
  }
  if (frequency <= 0) {
    Log::Warning("AudioClip \"", name, "\": sample rate ", frequency, " is not valid; using 44100");
    frequency = 44100;
  }
  if (samples.size() % channels != 0) samples.resize(samples.size() - samples.size() % channels);
  // A stray NaN would poison the whole mix, so it is silenced here once.
  // (A select, not a branch, so the pass vectorises.)
  for (float& s : samples) s = std::isfinite(s) ? s : 0.0f;
  clip->name_ = std::move(name);
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  clip->frames_ = static_cast<int>(samples.size() / channels);
  clip->data_ = std::move(samples);
  return clip;
}

}  // namespace engine
