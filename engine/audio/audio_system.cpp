#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/backends/desktop/sdl_library.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {

namespace {
void fillDevice(void* user, Uint8* stream, int len) {
  auto* sys = static_cast<AudioSystem*>(user);
  const int channels = 2;
  const int frames = len / static_cast<int>(sizeof(float) * channels);
  sys->mixer().render(reinterpret_cast<float*>(stream), frames, AudioSystem::outputRate(),
                      channels);
}
}  // namespace

AudioSystem& AudioSystem::get() {
  static AudioSystem instance;
  return instance;
}

AudioSystem::~AudioSystem() {
  alive_ = false;
  Close();
}

namespace {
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

bool AudioSystem::Open(bool wantDevice) {
  AudioSystem& s = get();
  World::AddModule(&s);
  s.registered_ = true;
  Close();
  if (!wantDevice) return false;
  if (!soundServiceLikely()) {
    Log::Warning("Sound: no sound card or sound server found; the game plays silently");
    return false;
  }
  std::string why;
  if (!SdlLibrary::Open(why)) {
    Log::Warning("Sound: ", why, "; the game plays silently");
    return false;
  }
  if (sdl().InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning("Sound: no sound system (", sdl().GetError(), "); the game plays silently");
    return false;
  }
  SDL_AudioSpec want{};
  SDL_AudioSpec have{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;  // ~21 ms: low enough for clicks to feel instant
  want.callback = &fillDevice;
  want.userdata = &s;
  // Only the rate may differ: SDL converts anything else for us.
  SDL_AudioDeviceID dev =
      sdl().OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (dev == 0) {
    Log::Warning("Sound: no sound device (", sdl().GetError(), "); the game plays silently");
    sdl().QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  s.device_ = dev;
  s.rate_ = have.freq;
  {
    std::lock_guard<std::mutex> lock(s.mixer_.mutex());
    s.mixer_.setDeviceLocked(true);
  }
  sdl().PauseAudioDevice(dev, 0);
  Log::Info("Sound: ", sdl().GetCurrentAudioDriver(), " output at ", have.freq, " Hz");
  return true;
}

void AudioSystem::Close() {
  AudioSystem& s = get();
  if (s.device_ == 0) return;
  sdl().CloseAudioDevice(s.device_);  // waits for a running callback to return
  sdl().QuitSubSystem(SDL_INIT_AUDIO);
  {
    std::lock_guard<std::mutex> lock(s.mixer_.mutex());
    s.mixer_.setDeviceLocked(false);
  }
  s.device_ = 0;
  s.rate_ = 0;
}

bool AudioSystem::deviceOpen() {
  return get().device_ != 0;
}
int AudioSystem::outputRate() {
  return get().rate_;
}

void AudioSystem::add(AudioSource* s) {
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
  if (device_ == 0) mixer_.advance(Time::unscaledDeltaTime);
  std::lock_guard<std::mutex> lock(mixer_.mutex());
  std::erase_if(sounding_, [](AudioSource* s) {
    s->pullLocked();
    s->listed_ = s->voice_ || !s->oneShots_.empty();
    return !s->listed_;
  });
}

void AudioSystem::OnRender() {
  pushAll();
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
  for (AudioSource* s : sounding_) s->listed_ = false;
  sounding_.clear();
  mixer_.clearLocked();
  mixer_.setMasterLocked(1.0f, false);
}

}  // namespace engine
