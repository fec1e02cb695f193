#pragma once
#include <vector>

#include "engine/audio/audio_device.h"

namespace engine {

// Sound in a browser: the mixer's output queued on one OpenAL source (emscripten's OpenAL
// plays it through Web Audio). There is no audio thread: Update, once a frame, renders as
// many buffers as the source has played, so a few buffers are always waiting. Until the
// browser lets the page make sound (the player's first touch or click) the mixer still
// moves on with the clock, so sounds end when they would have.
class OpenAlAudioDevice final : public AudioDevice {
 public:
  static OpenAlAudioDevice& get();

  int Open(AudioMixer& mixer) override;
  void Close() override;
  void Update() override;

 private:
  OpenAlAudioDevice() = default;
  void queue(unsigned buffer, int frames);

  AudioMixer* mixer_ = nullptr;
  void* device_ = nullptr;   // ALCdevice*
  void* context_ = nullptr;  // ALCcontext*
  unsigned source_ = 0;
  std::vector<unsigned> buffers_;
  int rate_ = 0;
  double lastUpdate_ = 0;  // ms, while the browser keeps the sound off
  std::vector<float> mix_;
  std::vector<short> pcm_;
};

}  // namespace engine
