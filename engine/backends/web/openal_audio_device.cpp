/*
 * Plays the mixer's output by cycling a fixed set of buffers through one OpenAL source. Open fills
 * and queues them all, then Update refills the ones the source has finished and Close tears
 * everything down. The mixer pointer doubles as the mark of an open device, so after a failed Open
 * or a Close, Update does nothing.
 */
#include "engine/backends/web/openal_audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"

namespace engine {

namespace {
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;  // about 21 ms at 48 kHz
constexpr int kBuffers = 6;          // what waits ahead of the speaker: about 0.13 s

// Whether the browser lets the page's sound play yet.
// clang-format off
EM_JS(int, soundRunning, (), { return Module.ringrider.soundRunning() ? 1 : 0; });
// clang-format on
}  // namespace

OpenAlAudioDevice& OpenAlAudioDevice::get() {
  // Allocated and never deleted, so no destructor runs at exit and the reference stays good.
  static OpenAlAudioDevice& device = *new OpenAlAudioDevice;
  return device;
}

int OpenAlAudioDevice::Open(AudioMixer& mixer) {
  Close();
  ALCdevice* device = alcOpenDevice(nullptr);
  ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
  if (!context || !alcMakeContextCurrent(context)) {
    Log::Warning("Sound: this browser gives no Web Audio; the game plays silently");
    if (context) alcDestroyContext(context);
    if (device) alcCloseDevice(device);
    return 0;
  }
  ALCint rate = 0;
  alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
  if (rate <= 0) rate = 48000;
  alGenSources(1, &source_);
  buffers_.assign(kBuffers, 0);
  alGenBuffers(kBuffers, buffers_.data());
  device_ = device;
  context_ = context;
  rate_ = rate;
  // Must be set, like rate_, before the first queue() below, which renders through both.
  mixer_ = &mixer;
  for (ALuint b : buffers_) queue(b, kBufferFrames);
  alSourcePlay(source_);
  lastUpdate_ = emscripten_get_now();
  Log::Info("Sound: Web Audio output at ", rate_, " Hz");
  return rate_;
}

void OpenAlAudioDevice::queue(unsigned buffer, int frames) {
  mix_.resize(static_cast<size_t>(frames) * kChannels);
  pcm_.resize(mix_.size());
  mixer_->render(mix_.data(), frames, rate_, kChannels);
  // Clamping first keeps a loud mix from wrapping around in 16 bits: 1.5 becomes 1.0 and then
  // 32767, and -1.0 becomes -32767.
  for (size_t i = 0; i < mix_.size(); ++i)
    pcm_[i] = static_cast<short>(std::lround(std::clamp(mix_[i], -1.0f, 1.0f) * 32767.0f));
  alBufferData(buffer, AL_FORMAT_STEREO16, pcm_.data(), static_cast<ALsizei>(pcm_.size() * 2),
               rate_);
  alSourceQueueBuffers(source_, 1, &buffer);
}

void OpenAlAudioDevice::Update() {
  if (!mixer_) return;
  double now = emscripten_get_now();
  if (!soundRunning()) {
    // Nothing plays yet; the mixer is moved on by the time that passed, in silence.
    int frames = static_cast<int>(std::min(0.25, (now - lastUpdate_) / 1000.0) * rate_);
    // The step above is capped at a quarter second: at 48000 Hz a 20 ms gap renders 960 frames,
    // while a 2 s gap renders 12000 and the rest is skipped.
    lastUpdate_ = now;
    if (frames > 0) {
      mix_.resize(static_cast<size_t>(frames) * kChannels);
      mixer_->render(mix_.data(), frames, rate_, kChannels);
    }
    return;
  }
  lastUpdate_ = now;
  ALint played = 0;
  alGetSourcei(source_, AL_BUFFERS_PROCESSED, &played);
  // The source returns its oldest buffer first and queue() puts it at the tail, so playback order
  // holds. With two played, 2048 new frames are rendered.
  while (played-- > 0) {
    ALuint b = 0;
    alSourceUnqueueBuffers(source_, 1, &b);
    queue(b, kBufferFrames);
  }
  // A source that ran dry (a long frame) stops; it starts again with what is queued.
  ALint state = 0;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  if (state != AL_PLAYING) alSourcePlay(source_);
}

void OpenAlAudioDevice::Close() {
  if (!context_) return;
  // The order matters: a buffer still queued on a source cannot be deleted, and both deletions
  // need the context that is released next.
  alSourceStop(source_);
  alDeleteSources(1, &source_);
  alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(static_cast<ALCdevice*>(device_));
  context_ = device_ = nullptr;
  source_ = 0;
  buffers_.clear();
  mixer_ = nullptr;
  rate_ = 0;
}

}  // namespace engine
