#pragma once
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/core/engine_module.h"

namespace engine {

class AudioDevice;
class AudioSource;

// Drives every audio source. With a device (the backend's), the device mixes; without
// one (headless, or no sound card) the null driver advances each playing
// source by the frame's real elapsed time, so sounds end when they would have.
class AudioSystem : public EngineModule {
 public:
  static AudioSystem& get();

  // Plays through `device` when one is given; otherwise, or when it cannot play (one
  // log line says why), the null driver. Returns whether a device is open.
  static bool Open(AudioDevice* device);
  static void Close();
  static bool deviceOpen();
  // Output sample rate of the device; 0 with the null driver.
  static int outputRate();

  AudioMixer& mixer() { return mixer_; }

  void OnFrameBegin() override;
  void OnRender() override;
  void OnReset() override;

  // Sources register themselves for their whole life.
  void add(AudioSource* s);
  void remove(AudioSource* s);
  // A source that starts a voice or a one-shot joins the frame's sync until it has
  // neither; silent sources cost the frame nothing. Called with the mixer locked.
  void sounding(AudioSource* s);
  static bool alive() { return alive_; }

  ~AudioSystem() override;

 private:
  AudioSystem() = default;
  void pushAll();

  AudioMixer mixer_;
  std::vector<AudioSource*> sources_;
  std::vector<AudioSource*> sounding_;
  AudioDevice* device_ = nullptr;
  int rate_ = 0;
  bool registered_ = false;
  static inline bool alive_ = true;  // sources may outlive the system at exit
};

}  // namespace engine
