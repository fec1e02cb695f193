/*
 * Turns mouse clicks into marker objects under this component's transform, and on F5 hands their
 * positions to the level writer. The transform's child list is the only store of the rings: child
 * order becomes ring order, and a child added by other means would be written as a ring too.
 */
#include "src/editor/points_creator.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "src/content/level_data.h"

using namespace engine;

namespace rr {

void PointsCreator::Update() {
  if (Input::GetMouseButtonDown(0)) DropAt(Input::mousePosition());
  if (Input::GetKeyDown(KeyCode::F5)) SaveRings();
}

bool PointsCreator::DropAt(Vector3 screenPoint) {
  if (!Cam || !pathPoint) return false;
  // Halfway down the view ray: for the top-down authoring camera that is straight
  // above the ground under the pointer.
  screenPoint.z = std::max(Cam->nearClipPlane, Cam->transform()->position().y * 0.5f);
  // A camera at height 40 gives a depth of 20; a camera at or below height zero falls back to the
  // near plane.
  Vector3 from = Cam->ScreenToWorldPoint(screenPoint);
  RaycastHit hit;
  if (!Physics::Raycast(from, Vector3(0, -1, 0), hit, 1000.0f, Physics::DefaultRaycastLayers,
                        QueryTriggerInteraction::Ignore))
    return false;
  GameObject* marker = Instantiate(pathPoint.get(), transform());
  if (!marker) return false;
  marker->SetActive(true);
  // The 0.8 lift ends up in the saved rings, because markers() reads these positions back.
  marker->transform()->setPosition(hit.point + Vector3(0.0f, 0.8f, 0.0f));
  return true;
}

std::vector<Vector3> PointsCreator::markers() const {
  std::vector<Vector3> out;
  for (Transform* ch : transform()->children()) out.push_back(ch->position());
  return out;
}

bool PointsCreator::SaveRings() const {
  if (levelFile.empty()) return false;
  std::vector<Vector3> points = markers();
  std::string error;
  if (!WriteLevelRings(levelFile, points, ringSize, error)) {
    Log::Error(error);
    return false;
  }
  Log::Info("wrote ", points.size(), " rings to ", levelFile);
  return true;
}

}  // namespace rr
