#pragma once
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace rr {

// The game's non-bike sounds: jingles, music, clicks, the checkpoint chime and the
// last-seconds warning. Lives on an object that survives scene loads; the first one
// made is the one everybody plays through. Muting is the listener volume, not here.
class SoundManager : public engine::Component {
 public:
  static inline engine::Ref<SoundManager> _instance;

  engine::Ref<engine::AudioSource> LF_audioSource;
  engine::Ref<engine::AudioSource> LC_audioSource;
  engine::Ref<engine::AudioSource> Btn_audioSource;
  engine::Ref<engine::AudioSource> Menu_audioSource;
  engine::Ref<engine::AudioSource> CP_audioSource;
  engine::Ref<engine::AudioSource> InGame_audioSource;
  engine::Ref<engine::AudioSource> Timer_audioSource;

  void Awake() override;

  void StopAllSounds();
  void PlayBtn_sound();
  void PlayLF_sound();
  void PlayLC_sound();
  void PlayMenu_sound();
  void PlayCP_sound();
  // Leaves a warning that is still sounding alone, so calling it every frame plays on.
  void PlayTimer_sound();
  void PlayInGame_sound();
};

}  // namespace rr
