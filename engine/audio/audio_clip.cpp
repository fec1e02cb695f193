/*
 * Builds clips whose samples are given at once, made on first need, or mapped from a file.
 * Whatever the source, readers go through samples_ and count_, which point into either owned_ or
 * the mapping. Prepare leads to makeNow, which settles a pending clip once and then leaves it
 * alone. That step writes mutable fields without a lock, so it has to be finished before another
 * thread reads the clip.
 */
#include "engine/audio/audio_clip.h"

#include <sys/mman.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/regular_file.h"

namespace engine {

size_t AudioClip::setFormat(size_t count, int channels, int frequency) {
  if (channels < 1 || channels > 2) {
    Log::Warning("AudioClip \"", name_, "\": ", channels, " channels is not supported; using mono");
    channels = 1;
  }
  if (frequency <= 0) {
    Log::Warning("AudioClip \"", name_, "\": sample rate ", frequency,
                 " is not valid; using 44100");
    frequency = 44100;
  }
  // Uses the corrected channel count, so this has to follow the checks above. Seven stereo samples
  // become 6, which is 3 frames.
  count -= count % static_cast<size_t>(channels);
  channels_ = channels;
  frequency_ = frequency;
  frames_ = static_cast<int>(count / static_cast<size_t>(channels));
  return count;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples,
                                             int channels, int frequency) {
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->setFormat(samples.size(), channels, frequency);
  // A stray NaN would poison the whole mix, so it is silenced here once.
  clip->own(std::move(samples));
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Deferred(std::string name, int frames, int channels,
                                               int frequency,
                                               std::function<std::vector<float>()> make) {
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  // A channel count of 0 counts as 1 here, matching setFormat's fallback to mono, so the promised
  // frames survive; negative frames give an empty clip.
  size_t wanted =
      static_cast<size_t>(std::max(0, frames)) * static_cast<size_t>(std::max(1, channels));
  clip->setFormat(wanted, channels, frequency);
  if (clip->frames_ > 0) clip->make_ = std::move(make);
  return clip;
}

void AudioClip::own(std::vector<float> samples) const {
  // Needs frames_ and channels_ set beforehand, so every caller runs setFormat first.
  samples.resize(static_cast<size_t>(frames_) * static_cast<size_t>(channels_), 0.0f);
  // (A select, not a branch, so the pass vectorises.)
  for (float& s : samples) s = std::isfinite(s) ? s : 0.0f;
  owned_ = std::move(samples);
  samples_ = owned_.data();
  count_ = owned_.size();
}

void AudioClip::makeNow() const {
  // Cleared before the call so that Prepare finds nothing left to do. A moved-from std::function
  // has no specified state, hence the explicit null.
  auto make = std::move(make_);
  make_ = nullptr;
  if (!unchecked_) return own(make());
  unchecked_ = false;
  // One pass over the whole file, once, as it is first heard: a clip that is never
  // played is never read.
  const float* end = samples_ + count_;
  if (std::all_of(samples_, end, [](float s) { return std::isfinite(s); })) return;
  Log::Warning("AudioClip \"", name_, "\": ", mappedFile_, " holds samples that are not finite; ",
               make ? "made again" : "those are silenced");
  // Without a remake the mapped samples are copied first, since own repoints samples_ at its own
  // buffer. The mapping itself stays until the destructor.
  own(make ? make() : std::vector<float>(samples_, end));
}

std::shared_ptr<AudioClip> AudioClip::MapFile(std::string name, const std::filesystem::path& file,
                                              size_t offset, size_t count, int channels,
                                              int frequency,
                                              std::function<std::vector<float>()> remake) {
  // The mapping starts on a page boundary, so the float pointer is aligned exactly when the offset
  // is: 44 passes, 46 does not.
  if (offset % alignof(float) != 0) return nullptr;
  RegularFile f(file);
  if (!f || f.size() == 0 || f.size() < offset + count * sizeof(float)) return nullptr;
  const size_t bytes = static_cast<size_t>(f.size());
  // Maps from the start of the file because mmap accepts only page-aligned file offsets; the byte
  // offset is added to the pointer instead. The mapping remains valid after the descriptor is
  // closed.
  void* map = ::mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE, f.fd(), 0);
  if (map == MAP_FAILED) return nullptr;
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->mapping_ = map;
  clip->mappedBytes_ = bytes;
  clip->mappedFile_ = file.string();
  clip->samples_ = reinterpret_cast<const float*>(static_cast<const char*>(map) + offset);
  clip->count_ = clip->setFormat(count, channels, frequency);
  clip->unchecked_ = clip->count_ > 0;
  clip->make_ = std::move(remake);
  return clip;
}

AudioClip::~AudioClip() {
  if (mapping_) ::munmap(mapping_, mappedBytes_);
}

}  // namespace engine
