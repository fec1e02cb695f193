#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/math/vector3.h"

namespace engine {
class Camera;
}

namespace rr {

// Level authoring: a click on the ground drops a path marker; the save key writes the
// markers out as the level's rings.
class PointsCreator : public engine::Component {
 public:
  engine::Ref<engine::Camera> Cam;
  engine::Ref<engine::GameObject> pathPoint;

  // Where and on which key the markers are written as rings (empty file: no saving).
  std::string levelFile;
  float ringSize = 6.0f;

  void Update() override;

  // Drops a marker under the screen point; false on a miss.
  bool DropAt(engine::Vector3 screenPoint);
  // Writes the markers, in the order dropped, as the rings of levelFile.
  bool SaveRings() const;
  std::vector<engine::Vector3> markers() const;
};

}  // namespace rr
