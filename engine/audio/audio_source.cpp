/*
 * Turns play, pause and stop calls into voices shared with the mixer, and keeps flags so that
 * isPlaying needs no lock. Settings travel to the voices through pushLocked; the end of playback
 * and the position come back through pullLocked. The Locked methods need the mixer's mutex held,
 * since a device mixes on its own thread. Starting a sound also puts the source on the system's
 * sounding list, which is how it gets these syncs.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_system.h"

namespace engine {

namespace {
float clamp01(float v) {
  // The finite test comes first because std::clamp lets NaN through. Infinity therefore gives 0
  // here, not 1.
  return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
// A broken pitch (NaN from upstream maths) plays at normal speed rather than
// freezing or racing the clip.
float safePitch(float p) {
  return std::isfinite(p) ? std::clamp(p, 0.0f, AudioMixer::kMaxPitch) : 1.0f;
}
}  // namespace

AudioSource::AudioSource() {
  AudioSystem::get().add(this);
}

AudioSource::AudioSource(const AudioSource& o)
    : Component(o),
      clip(o.clip),
      volume(o.volume),
      pitch(o.pitch),
      loop(o.loop),
      mute(o.mute),
      playOnAwake(o.playOnAwake) {
  // Copying does not run the default constructor, so the copy registers itself.
  AudioSystem::get().add(this);
}

AudioSource::~AudioSource() {
  if (!AudioSystem::alive()) return;
  AudioSystem& sys = AudioSystem::get();
  {
    std::lock_guard<std::mutex> lock(sys.mixer().mutex());
    stopLocked();
  }
  sys.remove(this);
}

void AudioSource::Play() {
  if (!clip || !isActiveAndEnabled()) return;
  std::lock_guard<std::mutex> lock(AudioSystem::get().mixer().mutex());
  // Resuming needs the same clip and an unfinished voice; a paused source whose clip was
  // reassigned starts the new one from the beginning.
  if (paused_ && voice_ && !voice_->finished && voice_->clip == clip) {
    voice_->paused = false;
    paused_ = false;
    return;
  }
  if (voice_) voice_->released = true;
  voice_ = std::make_shared<AudioVoice>();
  // The clip must be set before pushLocked, which drops a voice whose clip differs from the
  // source's. pushLocked in turn runs before addLocked, so the voice reaches the mixer with its
  // volume, pitch and loop already set.
  voice_->clip = clip;
  pushLocked();
  AudioSystem::get().mixer().addLocked(voice_);
  AudioSystem::get().sounding(this);
  playing_ = !voice_->finished;
  paused_ = false;
  position_ = 0.0;
}

void AudioSource::PlayOneShot(AudioClipPtr shot, float volumeScale) {
  if (!shot || !isActiveAndEnabled()) return;
  std::lock_guard<std::mutex> lock(AudioSystem::get().mixer().mutex());
  auto v = std::make_shared<AudioVoice>();
  v->clip = std::move(shot);
  oneShots_.push_back(v);
  oneShotScales_.push_back(clamp01(volumeScale));
  pushLocked();
  AudioSystem::get().mixer().addLocked(v);
  AudioSystem::get().sounding(this);
  shotsPlaying_ = true;
}

void AudioSource::Stop() {
  std::lock_guard<std::mutex> lock(AudioSystem::get().mixer().mutex());
  stopLocked();
}

// For callers that already hold the mixer's mutex, which is not recursive. It leaves listed_
// alone; the next frame's sync takes the silent source off the list.
void AudioSource::stopLocked() {
  if (voice_) voice_->released = true;
  for (auto& v : oneShots_) v->released = true;
  voice_.reset();
  oneShots_.clear();
  oneShotScales_.clear();
  playing_ = paused_ = shotsPlaying_ = false;
  position_ = 0.0;
}

void AudioSource::Pause() {
  if (!voice_ || paused_) return;
  std::lock_guard<std::mutex> lock(AudioSystem::get().mixer().mutex());
  voice_->paused = true;
  paused_ = true;
}

void AudioSource::UnPause() {
  if (!voice_ || !paused_) return;
  std::lock_guard<std::mutex> lock(AudioSystem::get().mixer().mutex());
  voice_->paused = false;
  paused_ = false;
}

bool AudioSource::isPlaying() const {
  // Comparing clips makes a reassignment count at once, before pushLocked has released the old
  // voice. The flags date from the last sync, so a voice that has just ended may still count until
  // the next pull.
  bool main = playing_ && !paused_ && voice_ && voice_->clip == clip;
  return main || shotsPlaying_;
}

float AudioSource::time() const {
  if (!voice_) return 0.0f;
  std::lock_guard<std::mutex> lock(AudioSystem::get().mixer().mutex());
  if (voice_->finished) return 0.0f;
  return static_cast<float>(voice_->position / voice_->clip->frequency());
}

void AudioSource::setTime(float seconds) {
  if (!voice_ || !std::isfinite(seconds)) return;
  std::lock_guard<std::mutex> lock(AudioSystem::get().mixer().mutex());
  const double frames = voice_->clip->samples();
  // Positions are in frames, and the last frame is the limit: with 48000 frames at 48000 Hz, 2
  // seconds asks for 96000 and gets 47999.
  voice_->position = std::clamp(static_cast<double>(seconds) * voice_->clip->frequency(), 0.0,
                                frames > 0 ? frames - 1 : 0.0);
  position_ = voice_->position;
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

// Both run each frame for the sources with a voice or a one-shot.
void AudioSource::pullLocked() {
  if (!voice_ && oneShots_.empty()) {
    shotsPlaying_ = false;
    return;
  }
  if (voice_ && voice_->finished) {
    voice_.reset();
    playing_ = paused_ = false;
    position_ = 0.0;
  } else if (voice_) {
    position_ = voice_->position;
  }
  // Runs backwards so that erasing does not shift entries still to be visited. Both vectors lose
  // the same index, which keeps each scale beside its voice.
  for (size_t i = oneShots_.size(); i-- > 0;) {
    if (oneShots_[i]->finished) {
      oneShots_.erase(oneShots_.begin() + static_cast<std::ptrdiff_t>(i));
      oneShotScales_.erase(oneShotScales_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  shotsPlaying_ = !oneShots_.empty();
}

void AudioSource::pushLocked() {
  if (!voice_ && oneShots_.empty()) return;
  // A new clip on a playing source ends the old one, as a fresh assignment should.
  if (voice_ && voice_->clip != clip) {
    voice_->released = true;
    voice_.reset();
    playing_ = paused_ = false;
    position_ = 0.0;
  }
  const float base = mute ? 0.0f : clamp01(volume);
  const float p = safePitch(pitch);
  if (voice_) {
    voice_->volume = base;
    voice_->pitch = p;
    voice_->loop = loop;
  }
  for (size_t i = 0; i < oneShots_.size(); ++i) {
    // With volume 0.5 and a scale of 0.4 the one-shot plays at 0.2; a muted source gives 0.
    oneShots_[i]->volume = base * oneShotScales_[i];
    oneShots_[i]->pitch = p;
  }
}

}  // namespace engine
