#include "src/game/sound_manager.h"

#include "engine/core/game_object.h"

namespace rr {

namespace {
void play(const engine::Ref<engine::AudioSource>& s) {
  if (s) s->Play();
}
void stop(const engine::Ref<engine::AudioSource>& s) {
  if (s) s->Stop();
}
}  // namespace

void SoundManager::Awake() {
  if (_instance && _instance.get() != this && !transform()->parent()) {
    // A riding scene opened again brings its own manager; only the first is ever
    // used, so a spare root would pile up among the survivors on every retry.
    engine::Destroy(gameObject());
    return;
  }
  if (!_instance) _instance = this;
  engine::DontDestroyOnLoad(gameObject());
}

void SoundManager::StopAllSounds() {
  stop(LF_audioSource);
  stop(LC_audioSource);
  stop(Menu_audioSource);
  stop(InGame_audioSource);
  stop(Btn_audioSource);
  stop(CP_audioSource);
  stop(Timer_audioSource);
}

void SoundManager::PlayBtn_sound() {
  play(Btn_audioSource);
}
void SoundManager::PlayLF_sound() {
  play(LF_audioSource);
}
void SoundManager::PlayLC_sound() {
  play(LC_audioSource);
}
void SoundManager::PlayMenu_sound() {
  play(Menu_audioSource);
}
void SoundManager::PlayCP_sound() {
  play(CP_audioSource);
}
void SoundManager::PlayInGame_sound() {
  play(InGame_audioSource);
}

void SoundManager::PlayTimer_sound() {
  if (Timer_audioSource && !Timer_audioSource->isPlaying()) Timer_audioSource->Play();
}

}  // namespace rr
