#include "src/game/ghost_rider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "src/bike/bike_control.h"
#include "src/game/time_trial.h"
#include "src/shared/my_game_prefs.h"

using namespace engine;

namespace rr {

namespace {

Vector3 flat(Vector3 v) {
  return {v.x, 0.0f, v.z};
}

}  // namespace

std::string GhostRider::FormatGap(float seconds) {
  float tenths = std::round(std::fabs(seconds) * 10.0f) / 10.0f;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%.1f s", seconds < 0.0f && tenths > 0.0f ? "\u2212" : "+",
                tenths);
  return buf;
}

void GhostRider::Start() {
  bool on = MyGamePrefs::_iGhostRide == 1;
  int level = MyGamePrefs::SelectedLevel(), bike = MyGamePrefs::SelectedBike();
  if (on) recording.Load(GhostRecording::FileFor(level, bike));
  if (recording.level != level || recording.bike != bike) recording.poses.clear();
  travelled_.assign(recording.poses.size(), 0.0f);
  for (size_t i = 1; i < recording.poses.size(); ++i)
    travelled_[i] =
        travelled_[i - 1] +
        (flat(recording.poses[i].position) - flat(recording.poses[i - 1].position)).magnitude();
  if (mg_Ghost) mg_Ghost->SetActive(false);
  showLabel(false);
}

void GhostRider::FixedUpdate() {
  if (!mg_Ghost || recording.poses.empty() || !TimeTrial::Riding()) return;
  if (step >= static_cast<int>(recording.poses.size())) {
    mg_Ghost->SetActive(false);
    return;
  }
  const GhostRecording::Pose& p = recording.poses[static_cast<size_t>(step++)];
  mg_Ghost->transform()->SetPositionAndRotation(p.position, p.rotation);
  if (!mg_Ghost->activeSelf()) mg_Ghost->SetActive(true);
  followPlayer();
  stepAside();
}

// The gap is measured along the route: how far the player has come is read off the
// recorded segment nearest the bike, looked for near the last one found (the route may
// cross itself, and a jump across the whole recording would read nonsense); the gap is
// then the time since the ghost first came that far.
void GhostRider::followPlayer() {
  BikeControl* bike = BikeControl::_instance.get();
  const int segments = static_cast<int>(recording.poses.size()) - 1;
  if (!bike || segments < 1) return;
  const Vector3 at = flat(bike->transform()->position());
  auto offRoute = [&](int k, float& along) {
    Vector3 a = flat(recording.poses[static_cast<size_t>(k)].position);
    Vector3 d = flat(recording.poses[static_cast<size_t>(k + 1)].position) - a;
    float len2 = d.sqrMagnitude();
    float t = len2 > 1e-8f ? Mathf::Clamp01(Vector3::Dot(at - a, d) / len2) : 0.0f;
    along = t * std::sqrt(len2);
    return (a + d * t - at).sqrMagnitude();
  };
  nearest_ = std::clamp(nearest_, 0, segments - 1);
  // Within 30 m of the recording either way of the last find; forward through ties, so a
  // ghost that stood still is left behind once the player rides on.
  const float window = 30.0f, from = travelled_[static_cast<size_t>(nearest_)];
  int found = nearest_;
  float along = 0.0f;
  float best = offRoute(nearest_, along);
  for (int k = nearest_ + 1; k < segments && travelled_[static_cast<size_t>(k)] - from < window;
       ++k) {
    float a = 0.0f, d = offRoute(k, a);
    if (d <= best) best = d, along = a, found = k;
  }
  for (int k = nearest_ - 1; k >= 0 && from - travelled_[static_cast<size_t>(k + 1)] < window;
       --k) {
    float a = 0.0f, d = offRoute(k, a);
    if (d < best) best = d, along = a, found = k;
  }
  nearest_ = found;
  const float reached = travelled_[static_cast<size_t>(nearest_)] + along;
  // The first step at which the ghost had come as far, between two steps.
  auto it = std::lower_bound(travelled_.begin(), travelled_.end(), reached);
  float ghostSteps = static_cast<float>(it - travelled_.begin());
  if (it != travelled_.begin() && it != travelled_.end()) {
    float lo = *(it - 1), hi = *it;
    ghostSteps -= hi > lo ? (hi - reached) / (hi - lo) : 0.0f;
  }
  gap = (static_cast<float>(step - 1) - ghostSteps) * Time::fixedDeltaTime;
}

void GhostRider::stepAside() {
  if (!mt_Look) return;
  BikeControl* bike = BikeControl::_instance.get();
  float want = 0.0f;
  if (bike) {
    Transform* g = mg_Ghost->transform();
    Vector3 toPlayer = flat(bike->transform()->position() - g->position());
    if (toPlayer.magnitude() < kOverlap) {
      // Away from the player; the side is kept while the two are nearly in line.
      float across = Vector3::Dot(toPlayer, flat(g->right()));
      if (std::fabs(across) > 0.3f) side_ = across > 0.0f ? -1.0f : 1.0f;
      want = side_ * kAside;
    }
  }
  aside = Mathf::MoveTowards(aside, want, 5.0f * Time::fixedDeltaTime);
  mt_Look->setLocalPosition({aside, 0.0f, 0.0f});
}

void GhostRider::showLabel(bool on) {
  if (mt_Label && mt_Label->gameObject()->activeSelf() != on) mt_Label->gameObject()->SetActive(on);
}

void GhostRider::LateUpdate() {
  if (!mg_Ghost || !mg_Ghost->activeInHierarchy() || !mt_Label) {
    showLabel(false);
    return;
  }
  Camera* cam = Camera::main();
  Transform* look = mt_Look ? mt_Look.get() : mg_Ghost->transform();
  Vector3 head = look->TransformPoint({0.0f, 2.25f, 0.0f});
  Vector3 screen = cam ? cam->WorldToScreenPoint(head) : Vector3();
  // Out of sight behind the camera, or too far to tell apart.
  bool visible = cam && screen.z > 0.5f && screen.z < 150.0f;
  showLabel(visible);
  if (!visible) return;
  if (Text_Gap) {
    std::string text = "GHOST " + FormatGap(gap);
    if (Text_Gap->text != text) Text_Gap->text = text;
    Text_Gap->color = gap > 0.05f ? Color::Hex(0xff8a80) : Color::Hex(0x9cf7a8);
  }
  Canvas* canvas = mt_Label->gameObject()->GetComponentInParent<Canvas>();
  float scale = canvas ? canvas->scaleFactor() : 1.0f;
  if (scale <= 0.0f) scale = 1.0f;
  mt_Label->setAnchoredPosition({screen.x / scale, screen.y / scale});
}

}  // namespace rr
