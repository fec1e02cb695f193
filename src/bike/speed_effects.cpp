#include "src/bike/speed_effects.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/render/material.h"
#include "src/bike/bike_camera.h"
#include "src/bike/bike_control.h"

using namespace engine;

namespace rr {

namespace {

// Streaks fly from this far ahead of the lens to this near, on a tube around the view's axis.
constexpr float kFar = 14.0f, kNear = 1.5f;
constexpr float kMaxAlpha = 0.55f;

// Repeatable scatter, so a ride looks the same every run and draws on no game random.
float scatter(int i, int lap, float salt) {
  float s = std::sin(static_cast<float>(i) * 12.9898f + static_cast<float>(lap) * 78.233f + salt) *
            43758.5453f;
  return s - std::floor(s);
}

void placeStreak(Transform* t, int i, int lap, float z) {
  float a = scatter(i, lap, 0.0f) * 2.0f * Mathf::PI;
  // Born a third of the way out from the view's middle or further, they stream outwards
  // as they come near: never across the bike and the road ahead.
  float r = 2.6f + scatter(i, lap, 3.1f) * 4.0f;
  t->setLocalPosition({std::cos(a) * r * 1.6f, std::sin(a) * r, z});
}

}  // namespace

void SpeedEffects::LateUpdate() {
  const float dt = Time::deltaTime;
  BikeControl* bike = BikeCamera::_instance ? BikeCamera::_instance->bike() : nullptr;
  float speed = bike && std::isfinite(bike->speed) ? Mathf::Max(bike->speed, 0.0f) : 0.0f;
  bool riding = bike && !bike->crash && bike->activeControl;

  if (AudioSource* w = wind) {
    float want = riding ? 0.55f * Mathf::Clamp01((speed - 12.0f) / 70.0f) : 0.0f;
    w->volume = Mathf::MoveTowards(w->volume, want, 1.5f * dt);
    w->pitch = 0.8f + 0.5f * Mathf::Clamp01(speed / 120.0f);
    if (w->volume > 0.0f && !w->isPlaying()) w->Play();
  }

  bool pushed = riding && (bike->_isBoosterEnable || bike->shifting) && speed > 20.0f;
  strength_ = Mathf::MoveTowards(strength_, pushed ? 1.0f : 0.0f, 3.0f * dt);
  if (mg_Streaks && mg_Streaks->activeSelf() != (strength_ > 0.0f))
    mg_Streaks->SetActive(strength_ > 0.0f);
  if (streakLook) streakLook->color.a = kMaxAlpha * strength_;
  if (strength_ <= 0.0f) return;
  if (laps_.size() != streaks.size()) {
    laps_.assign(streaks.size(), 0);
    for (size_t i = 0; i < streaks.size(); ++i)
      if (Transform* t = streaks[i])
        placeStreak(
            t, static_cast<int>(i), 0,
            kNear + (kFar - kNear) * static_cast<float>(i) / static_cast<float>(streaks.size()));
  }
  // Faster than the ground goes by: they are a feeling, not scenery.
  float rush = 24.0f + speed * 0.5f;
  for (size_t i = 0; i < streaks.size(); ++i) {
    Transform* t = streaks[i];
    if (!t) continue;
    float z = t->localPosition().z - rush * dt;
    if (z < kNear)
      placeStreak(t, static_cast<int>(i), ++laps_[i], z + (kFar - kNear));
    else
      t->setLocalPosition({t->localPosition().x, t->localPosition().y, z});
  }
}

}  // namespace rr
