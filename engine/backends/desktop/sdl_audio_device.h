#pragma once
#include "engine/audio/audio_device.h"

namespace engine {

// The desktop's sound: SDL's default output device, fed from SDL's audio thread.
class SdlAudioDevice final : public AudioDevice {
 public:
  static SdlAudioDevice& get();

  int Open(AudioMixer& mixer) override;
  void Close() override;

 private:
  SdlAudioDevice() = default;
  static void fill(void* self, unsigned char* stream, int len);

  AudioMixer* mixer_ = nullptr;
  unsigned device_ = 0;
  int rate_ = 0;
};

}  // namespace engine
