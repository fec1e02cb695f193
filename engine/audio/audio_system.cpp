/*
 * Keeps sources and mixer in step, once in each direction per frame. OnFrameBegin pulls playback
 * state from the mixer into the sounding sources, and OnRender pushes their settings back.
 * Registered sources stay in sources_ for life, while sounding_ holds just those with a voice or
 * one-shot. The mixer's mutex guards the exchange with a device thread.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {

AudioSystem& AudioSystem::get() {
  static AudioSystem instance;
  return instance;
}

AudioSystem::~AudioSystem() {
  alive_ = false;
  Close();
}

bool AudioSystem::Open(AudioDevice* device) {
  AudioSystem& s = get();
  World::AddModule(&s);
  s.registered_ = true;
  Close();
  if (!device) return false;
  // Deferred clips of the voices already playing are made before the device first renders.
  {
    std::lock_guard<std::mutex> lock(s.mixer_.mutex());
    // Set before the device opens, as its thread may render at once. The lock is released first
    // because rendering takes the same mutex.
    s.mixer_.setDeviceLocked(true);
  }
  int rate = device->Open(s.mixer_);
  if (rate <= 0) {
    std::lock_guard<std::mutex> lock(s.mixer_.mutex());
    s.mixer_.setDeviceLocked(false);
    return false;
  }
  s.device_ = device;
  s.rate_ = rate;
  return true;
}

void AudioSystem::Close() {
  AudioSystem& s = get();
  if (!s.device_) return;
  // The device stops before the flag drops, and without the lock held, or a render waiting for the
  // mutex could keep Close from returning.
  s.device_->Close();
  {
    std::lock_guard<std::mutex> lock(s.mixer_.mutex());
    s.mixer_.setDeviceLocked(false);
  }
  s.device_ = nullptr;
  s.rate_ = 0;
}

bool AudioSystem::deviceOpen() {
  return get().device_ != nullptr;
}
int AudioSystem::outputRate() {
  return get().rate_;
}

void AudioSystem::add(AudioSource* s) {
  // Lets sources be driven even if Open is never called.
  if (!registered_) {
    World::AddModule(this);
    registered_ = true;
  }
  sources_.push_back(s);
}

void AudioSystem::remove(AudioSource* s) {
  std::erase(sources_, s);
  if (s->listed_) std::erase(sounding_, s);
}

void AudioSystem::sounding(AudioSource* s) {
  if (s->listed_) return;
  s->listed_ = true;
  sounding_.push_back(s);
}

void AudioSystem::OnFrameBegin() {
  // Real elapsed time, not game time: music and jingles play on through pauses.
  if (!device_) mixer_.advance(Time::unscaledDeltaTime);
  // Taken only after advance, which locks this non-recursive mutex itself.
  std::lock_guard<std::mutex> lock(mixer_.mutex());
  std::erase_if(sounding_, [](AudioSource* s) {
    s->pullLocked();
    s->listed_ = s->voice_ || !s->oneShots_.empty();
    return !s->listed_;
  });
}

void AudioSystem::OnRender() {
  // Pushed first, so a device that renders in Update hears this frame's settings.
  pushAll();
  if (device_) device_->Update();
}

void AudioSystem::pushAll() {
  std::lock_guard<std::mutex> lock(mixer_.mutex());
  mixer_.setMasterLocked(AudioListener::volume, AudioListener::pause);
  for (AudioSource* s : sounding_) s->pushLocked();
}

void AudioSystem::OnReset() {
  AudioListener::volume = 1.0f;
  AudioListener::pause = false;
  std::lock_guard<std::mutex> lock(mixer_.mutex());
  for (AudioSource* s : sources_) s->stopLocked();
  // A flag left true would make sounding return early, and a surviving source would never be
  // synced again.
  for (AudioSource* s : sounding_) s->listed_ = false;
  sounding_.clear();
  mixer_.clearLocked();
  mixer_.setMasterLocked(1.0f, false);
}

}  // namespace engine
