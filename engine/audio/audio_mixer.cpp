/*
 * Mixes playing voices into an output buffer, or just moves their positions on when no sound is
 * wanted. Both paths take the mutex, use wrap() to loop or end a voice, and drop finished voices
 * afterwards; the Locked methods expect the caller to hold that mutex. Voices are shared objects,
 * so the finished flag tells other holders that the mixer is done with one.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Gain changes (start, stop, volume jumps) glide over about 5 ms so they do not click.
constexpr float kRampSeconds = 0.005f;
}  // namespace

void AudioMixer::addLocked(std::shared_ptr<AudioVoice> v) {
  // Empty clips are turned away because wrap() would otherwise take a remainder by zero.
  if (!v || !v->clip || v->clip->samples() == 0) {
    if (v) v->finished = true;
    return;
  }
  // Made before the voice joins the list, so render() does not have to run a clip's maker.
  if (device_) v->clip->Prepare();
  voices_.push_back(std::move(v));
}

void AudioMixer::setDeviceLocked(bool on) {
  device_ = on;
  if (on)
    for (auto& v : voices_) v->clip->Prepare();
}

void AudioMixer::clearLocked() {
  for (auto& v : voices_) v->finished = true;
  voices_.clear();
}

void AudioMixer::setMasterLocked(float volume, bool paused) {
  // std::clamp would let NaN through, so a volume that is not finite becomes silence.
  master_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  paused_ = paused;
}

bool AudioMixer::wrap(AudioVoice& v) {
  const double len = v.clip->samples();
  if (v.position < len) return true;
  if (v.loop) {
    // A remainder, not one subtraction, since a step may span several loops: position 250.5 in a
    // clip of 100 frames becomes 50.5.
    v.position = std::fmod(v.position, len);
    return true;
  }
  v.position = len;
  return false;
}

void AudioMixer::render(float* out, int frames, int outRate, int channels) {
  std::fill(out, out + static_cast<size_t>(frames) * channels, 0.0f);
  std::lock_guard<std::mutex> lock(mutex_);
  if (outRate <= 0 || frames <= 0) return;
  // At 48000 Hz the ramp takes 240 frames, so gain moves by 1/240 per frame.
  const float rampStep = 1.0f / std::max(1.0f, kRampSeconds * outRate);
  for (auto& vp : voices_) {
    AudioVoice& v = *vp;
    // Released voices are still processed during a pause so that they can fade out and finish.
    if (v.finished || (v.paused && !v.released) || (paused_ && !v.released)) continue;
    const AudioClip& c = *v.clip;
    const int n = c.samples();
    const int cc = c.channels();
    // Clip frames per output frame: a 22050 Hz clip at pitch 2 into 44100 Hz steps by exactly 1.
    const double step = static_cast<double>(v.pitch) * c.frequency() / outRate;
    const float target = v.released ? 0.0f : v.volume * master_;
    for (int i = 0; i < frames; ++i) {
      if (v.gain < target)
        v.gain = std::min(target, v.gain + rampStep);
      else if (v.gain > target)
        v.gain = std::max(target, v.gain - rampStep);
      if (v.released && v.gain <= 0.0f) {
        v.finished = true;
        break;
      }
      const int i0 = static_cast<int>(v.position);
      const float f = static_cast<float>(v.position - i0);
      int i1 = i0 + 1;
      // Past the last frame, a loop blends into its first frame; otherwise -1 makes sample()
      // return silence.
      if (i1 >= n) i1 = v.loop ? 0 : -1;
      float l = c.sample(i0, 0);
      l += (c.sample(i1, 0) - l) * f;
      float r = l;
      if (cc == 2) {
        r = c.sample(i0, 1);
        r += (c.sample(i1, 1) - r) * f;
      }
      if (channels == 2) {
        out[2 * i] += l * v.gain;
        out[2 * i + 1] += r * v.gain;
      } else {
        out[i] += 0.5f * (l + r) * v.gain;
      }
      v.position += step;
      if (!wrap(v)) {
        v.finished = true;
        break;
      }
    }
  }
  std::erase_if(voices_, [](const auto& v) { return v->finished; });
  // Many loud voices at once may sum past full scale; clip rather than wrap.
  for (size_t i = 0, e = static_cast<size_t>(frames) * channels; i < e; ++i)
    out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::advance(double seconds) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Written as a negated comparison so that NaN also becomes 0.
  if (!(seconds > 0.0)) seconds = 0.0;
  for (auto& vp : voices_) {
    AudioVoice& v = *vp;
    // Nothing is heard here, so a released voice ends at once instead of fading.
    if (v.released) v.finished = true;
    if (v.finished || v.paused || paused_) continue;
    v.gain = v.volume * master_;
    v.position += seconds * v.pitch * v.clip->frequency();
    if (!wrap(v)) v.finished = true;
  }
  std::erase_if(voices_, [](const auto& v) { return v->finished; });
}

}  // namespace engine
