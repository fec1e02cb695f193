#include "engine/backends/desktop/sdl_audio_device.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/audio/audio_mixer.h"
#include "engine/backends/desktop/sdl_library.h"
#include "engine/core/log.h"

namespace engine {

namespace {
constexpr int kChannels = 2;

// Without a card or a sound server, asking SDL anyway makes the ALSA library print
// a screenful of errors before it fails; one line is enough.
bool soundServiceLikely() {
  if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) return true;
  std::error_code ec;
  if (std::filesystem::exists("/dev/snd", ec)) return true;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR")) {
    std::filesystem::path dir(run);
    if (std::filesystem::exists(dir / "pulse" / "native", ec) ||
        std::filesystem::exists(dir / "pipewire-0", ec))
      return true;
  }
  return false;
}
}  // namespace

SdlAudioDevice& SdlAudioDevice::get() {
  // Never destroyed: the audio system may close it at exit.
  static SdlAudioDevice& device = *new SdlAudioDevice;
  return device;
}

void SdlAudioDevice::fill(void* self, unsigned char* stream, int len) {
  auto* d = static_cast<SdlAudioDevice*>(self);
  const int frames = len / static_cast<int>(sizeof(float) * kChannels);
  d->mixer_->render(reinterpret_cast<float*>(stream), frames, d->rate_, kChannels);
}

int SdlAudioDevice::Open(AudioMixer& mixer) {
  Close();
  if (!soundServiceLikely()) {
    Log::Warning("Sound: no sound card or sound server found; the game plays silently");
    return 0;
  }
  std::string why;
  if (!SdlLibrary::Open(why)) {
    Log::Warning("Sound: ", why, "; the game plays silently");
    return 0;
  }
  if (sdl().InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning("Sound: no sound system (", sdl().GetError(), "); the game plays silently");
    return 0;
  }
  SDL_AudioSpec want{};
  SDL_AudioSpec have{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = 1024;  // ~21 ms: low enough for clicks to feel instant
  want.callback = &SdlAudioDevice::fill;
  want.userdata = this;
  // Only the rate may differ: SDL converts anything else for us.
  SDL_AudioDeviceID dev =
      sdl().OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (dev == 0) {
    Log::Warning("Sound: no sound device (", sdl().GetError(), "); the game plays silently");
    sdl().QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
  }
  device_ = dev;
  rate_ = have.freq;
  mixer_ = &mixer;
  sdl().PauseAudioDevice(dev, 0);
  Log::Info("Sound: ", sdl().GetCurrentAudioDriver(), " output at ", have.freq, " Hz");
  return rate_;
}

void SdlAudioDevice::Close() {
  if (device_ == 0) return;
  sdl().CloseAudioDevice(device_);  // waits for a running callback to return
  sdl().QuitSubSystem(SDL_INIT_AUDIO);
  device_ = 0;
  rate_ = 0;
  mixer_ = nullptr;
}

}  // namespace engine
