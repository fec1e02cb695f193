#pragma once
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

struct AudioVoice;

// Plays a clip. Fields may be changed at any time; the mixer picks them up once
// per frame. Sources play on in real time whatever the time scale; they stop
// when their object is deactivated or the source disabled, and a play-on-awake
// source starts again when enabled.
class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  float volume = 1.0f;  // clamped to 0..1 when mixed
  float pitch = 1.0f;   // playback speed; 0..16 (negative plays as 0)
  bool loop = false;
  bool mute = false;  // keeps playing, silently
  bool playOnAwake = true;

  AudioSource();
  AudioSource(const AudioSource& o);  // settings only: a copy starts silent
  ~AudioSource() override;

  // From the start; a paused source resumes instead. Ignored without a clip or
  // while the source is not active and enabled.
  void Play();
  void Stop();  // also ends one-shots
  void Pause();
  void UnPause();
  // Plays the clip once on top of whatever plays, following this source's
  // volume (times volumeScale), pitch and mute.
  void PlayOneShot(AudioClipPtr shot, float volumeScale = 1.0f);

  // True from Play until the clip ends (length / pitch seconds later) or Stop;
  // false while paused. One-shots count. Reassigning `clip` stops playback.
  bool isPlaying() const;
  // Playback position of the main clip in seconds.
  float time() const;
  void setTime(float seconds);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  // Called by the audio system with the mixer locked.
  void pullLocked();
  void pushLocked();
  void stopLocked();

  std::shared_ptr<AudioVoice> voice_;
  std::vector<std::shared_ptr<AudioVoice>> oneShots_;
  std::vector<float> oneShotScales_;
  bool playing_ = false;  // main voice, as of the last sync
  bool paused_ = false;
  bool shotsPlaying_ = false;
  bool listed_ = false;  // in the audio system's sounding list
  double position_ = 0.0;
};

}  // namespace engine
