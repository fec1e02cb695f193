/*
 * Runs a twelve-step flash pattern and keeps a siren in line with it. Awake starts the siren, then
 * each Update either darkens and mutes everything or advances the pattern and unmutes. Switching
 * off leaves the timer and step alone, so the pattern resumes where it stopped.
 */
#include "src/bike/police_lights.h"

#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "src/bike/bike_fx.h"

using namespace engine;

namespace rr {

namespace {
constexpr float kLightOn = 8.0f;
}

std::shared_ptr<const AudioClip> PoliceLights::randomClip() const {
  if (policeAudioClips.empty()) return nullptr;
  int last = static_cast<int>(policeAudioClips.size()) - 1;
  // The clamp keeps the index valid whether or not Range includes its upper end.
  return policeAudioClips[Mathf::Clamp(Random::Range(0, last + 1), 0, last)];
}

void PoliceLights::setLights(const std::vector<Ref<Light>>& lights, bool on) {
  for (const auto& l : lights) fx::setIntensity(l, on ? kLightOn : 0.0f);
}

void PoliceLights::Awake() {
  auto c = randomClip();
  if (!c) return;  // a siren without clips stays silent
  fx::setClip(policeAudioSource, c);
  fx::play(policeAudioSource.get());
}

void PoliceLights::Update() {
  AudioSource* siren = policeAudioSource;
  if (!activeLight) {
    // The mute flag also marks this as done, so a new clip is drawn once per switch-off, not every
    // frame.
    if (siren && !fx::mute(siren)) {
      if (auto c = randomClip()) fx::setClip(siren, c);
      fx::setMute(siren, true);
    }
    setLights(RedLights, false);
    setLights(BlueLights, false);
    return;
  }
  // Falls from 1 to 0 at `time` per second: at 20 a step lasts about 0.05 s and a round about 0.6
  // s.
  timer = Mathf::MoveTowards(timer, 0.0f, Time::deltaTime * time);
  if (timer == 0.0f) {
    timer = 1.0f;
    lightNum = lightNum >= 12 ? 1 : lightNum + 1;
  }
  if (siren && !policeAudioClips.empty()) {
    fx::setMute(siren, false);
    if (!fx::isPlaying(siren)) fx::play(siren);
  }
  switch (lightNum) {
    case 1:
    case 3:
      setLights(RedLights, true);
      setLights(BlueLights, false);
      break;
    case 5:
    case 7:
      setLights(BlueLights, true);
      setLights(RedLights, false);
      break;
    case 2:
    case 4:
    case 6:
    case 8:
      setLights(RedLights, false);
      setLights(BlueLights, false);
      break;
    // Steps 9 to 12 leave the lights dark, as step 8 set them.
    default:
      break;
  }
}

}  // namespace rr
