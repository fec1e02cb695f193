#include "src/game/next_ring_marker.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/matrix4x4.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "src/bike/bike_camera.h"
#include "src/bike/bike_control.h"
#include "src/game/check_point_handler.h"

using namespace engine;

namespace rr {

namespace {

constexpr int kSightEvery = 12;

void show(RectTransform* r, bool on) {
  if (r && r->gameObject()->activeSelf() != on) r->gameObject()->SetActive(on);
}

// Canvas units per pixel of the canvas the marker's parts are on.
float unitsPerPixel(const RectTransform* r) {
  const Canvas* c = r ? r->canvas() : nullptr;
  return c && c->scaleFactor() > 0.0f ? 1.0f / c->scaleFactor() : 1.0f;
}

}  // namespace

void NextRingMarker::hide() {
  show(mg_EdgeMarker, false);
  show(mg_ArrowLabel, false);
  offScreen_ = hidden_ = false;
}

void NextRingMarker::LateUpdate() {
  CheckPointHandler* rings = CheckPointHandler::_instance.get();
  BikeControl* bike = BikeCamera::_instance ? BikeCamera::_instance->bike() : nullptr;
  Camera* cam = Camera::main();
  Vector3 ring;
  if (!rings || !rings->NextCheckpointPosition(ring) || !bike || !cam) return hide();

  distance_ = Vector3::Distance(bike->transform()->position(), ring);
  int metres = static_cast<int>(std::lround(std::min(distance_, 99999.0f)));
  if (metres != shownMetres_) {
    shownMetres_ = metres;
    std::string s = std::to_string(metres) + " m";
    if (Text_EdgeDistance) Text_EdgeDistance->text = s;
    if (Text_ArrowDistance) Text_ArrowDistance->text = s;
  }

  const Rect view = cam->pixelRect();
  // Both parts sit on the play area, anchored at its lower-left corner: canvas units are
  // pixels over the canvas's scale.
  const float units = unitsPerPixel(mg_ArrowLabel ? mg_ArrowLabel.get() : mg_EdgeMarker.get());
  // Camera space (z ahead) and the pixel a point in front of the camera lands on.
  const Matrix4x4 toCamera = cam->worldToCameraMatrix();
  const float tanY = std::tan(Mathf::Clamp(cam->fieldOfView, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad);
  const float tanX = tanY * cam->aspect();
  auto pixel = [&](Vector3 c) {
    float z = std::max(c.z, 1e-4f);
    return Vector2(view.x + (c.x / (z * tanX) + 1.0f) * 0.5f * view.width,
                   view.y + (c.y / (z * tanY) + 1.0f) * 0.5f * view.height);
  };

  // The distance rides over the arrow wherever the arrow is in view.
  bool label = false;
  if (GameObject* arrow = bike->mg_NavigateArrow;
      arrow && arrow->activeInHierarchy() && mg_ArrowLabel) {
    Vector3 c = toCamera.MultiplyPoint3x4(arrow->transform()->position() + Vector3(0, 0.62f, 0));
    Vector2 at = pixel(c);
    if (c.z > cam->nearClipPlane && view.Contains(at)) {
      label = true;
      // Moves of less than half a unit would not show.
      Vector2 want = at * units;
      if ((want - labelAt_).sqrMagnitude() > 0.25f)
        mg_ArrowLabel->setAnchoredPosition(labelAt_ = want);
    }
  }
  show(mg_ArrowLabel, label);

  Vector3 v = toCamera.MultiplyPoint3x4(ring);
  const bool behind = v.z <= cam->nearClipPlane;
  Vector2 onScreen = pixel(v);
  const bool wasOffScreen = offScreen_;
  offScreen_ = behind || !view.Contains(onScreen);
  if (offScreen_) {
    hidden_ = false;
  } else if (Time::frameCount % kSightEvery == 0 || wasOffScreen || !(ring == sightOf_)) {
    sightOf_ = ring;
    // Behind a hill, a tree or a wall of the level: the bike's own body does not count.
    // A long ray over the terrain is dear, and sight changes slowly: a few times a second.
    hidden_ = false;
    Vector3 from = cam->transform()->position(), to = ring - from;
    float reach = to.magnitude() - 1.0f;
    RaycastHit hit;
    if (reach > 0.0f &&
        Physics::Raycast(from, to / (reach + 1.0f), hit, reach, Physics::DefaultRaycastLayers,
                         QueryTriggerInteraction::Ignore)) {
      Rigidbody* body = hit.collider ? hit.collider->attachedRigidbody() : nullptr;
      hidden_ = !body || body->gameObject() != bike->gameObject();
    }
  }
  if (!(offScreen_ || hidden_) || !mg_EdgeMarker) {
    show(mg_EdgeMarker, false);
    return;
  }

  // The band the marker keeps to, in pixels.
  const float k = 1.0f / units;
  float x0 = view.xMin() + sideClear * k, x1 = view.xMax() - sideClear * k;
  float y1 = view.yMax() - topClear * k, y0 = std::min(view.yMin() + bottomClear * k, y1);
  Vector2 centre{(x0 + x1) * 0.5f, (y0 + y1) * 0.5f};
  Vector2 place, dir;
  if (behind) {
    // Turn round: to the side the ring is on, level with the band's middle.
    dir = {v.x >= 0.0f ? 1.0f : -1.0f, 0.0f};
    place = {dir.x > 0 ? x1 : x0, centre.y};
  } else {
    Vector2 p = onScreen;
    dir = p - centre;
    if (dir.sqrMagnitude() < 1e-6f) dir = {0.0f, -1.0f};
    // Along the line from the band's middle to the ring, up to the band's edge.
    float t = 1.0f;
    if (dir.x > 0) t = std::min(t, (x1 - centre.x) / dir.x);
    if (dir.x < 0) t = std::min(t, (x0 - centre.x) / dir.x);
    if (dir.y > 0) t = std::min(t, (y1 - centre.y) / dir.y);
    if (dir.y < 0) t = std::min(t, (y0 - centre.y) / dir.y);
    place = centre + dir * std::max(t, 0.0f);
    // A hidden ring inside the band: the marker stands over it and points down at it.
    if (!offScreen_ && p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1) place = p, dir = {0, -1};
  }
  pointing_ = dir.normalized();
  mg_EdgeMarker->setAnchoredPosition(place * units);
  if (mt_EdgePointer)
    mt_EdgePointer->transform()->setLocalRotation(
        Quaternion::Euler(0, 0, std::atan2(pointing_.y, pointing_.x) * Mathf::Rad2Deg - 90.0f));
  show(mg_EdgeMarker, true);
}

}  // namespace rr
