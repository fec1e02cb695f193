#pragma once
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class AudioSource;
class AudioClip;
class Light;
}  // namespace engine

namespace rr {

// Flashing red and blue lights with a siren, on the bikes that have them.
class PoliceLights : public engine::Component {
 public:
  bool activeLight = false;
  float time = 20.0f;
  engine::Ref<engine::AudioSource> policeAudioSource;
  std::vector<std::shared_ptr<const engine::AudioClip>> policeAudioClips;
  std::vector<engine::Ref<engine::Light>> RedLights;
  std::vector<engine::Ref<engine::Light>> BlueLights;

  void Awake() override;
  void Update() override;

  int step() const { return lightNum; }

 private:
  std::shared_ptr<const engine::AudioClip> randomClip() const;
  void setLights(const std::vector<engine::Ref<engine::Light>>& lights, bool on);

  float timer = 0.0f;
  int lightNum = 1;
};

}  // namespace rr
