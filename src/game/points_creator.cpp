/*
 * Lets an author click out a level's path: each press drops a marker on the ground as a child of
 * this object, and the save key writes the children's positions out as rings.
 */
#include "src/game/points_creator.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "src/game/level_links.h"

using namespace engine;

namespace rr {

void PointsCreator::Update() {
  Vector3 screen;
  if (links::PointerPressed(screen)) DropAt(screen);
  if (links::SaveKeyPressed()) SaveRings();
}

bool PointsCreator::DropAt(Vector3 screenPoint) {
  Vector3 from;
  if (!links::ScreenToWorld(Cam.get(), screenPoint, from)) return false;
  Vector3 hit;
  if (!links::RaycastDown(from, 1000.0f, hit)) return false;
  if (!pathPoint) return false;
  GameObject* marker = Instantiate(pathPoint.get(), transform());
  if (!marker) return false;
  marker->SetActive(true);
  // Raises the marker 0.8 above the hit point: ground at height 2 puts it at 2.8.
  marker->transform()->setPosition(hit + Vector3(0.0f, 0.8f, 0.0f));
  return true;
}

std::vector<Vector3> PointsCreator::markers() const {
  std::vector<Vector3> out;
  // Child order becomes ring order, and any other child would be saved as a ring too.
  for (Transform* ch : transform()->children()) out.push_back(ch->position());
  return out;
}

bool PointsCreator::SaveRings() const {
  if (levelFile.empty()) return false;
  return links::WriteRings(levelFile, markers(), ringSize);
}

}  // namespace rr
