#pragma once
#include <vector>

#include "engine/math/vector3.h"

namespace engine {
class GameObject;
}

namespace rr {

// What the autopilot knows of a level's ground: everything that ends a ride or stops the
// bike (hazards, obstacles, props) as circles sorted by x, so a query looks only at those
// within reach; where the ramps and the coins are.
struct LevelMap {
  struct Blocker {
    engine::Vector3 centre;  // y = 0
    float radius;
    int order;  // place in the level, which breaks ties between equally near ones
  };
  std::vector<Blocker> byX;
  float maxRadius = 0.0f;
  struct Jump {
    engine::Vector3 from, to;  // the ramp's low and high edge, y = 0
  };
  std::vector<Jump> jumps;
  std::vector<engine::Vector3> coins;  // y = 0

  static LevelMap Of(engine::GameObject* levelRoot);

  // The first blocker standing in the corridor from `from` to `to` (1 m back, 3 m on and
  // radius + 2.5 m aside), or -1; an index into byX, never `skip`.
  int FirstInCorridor(engine::Vector3 from, engine::Vector3 to, int skip = -1) const;
  // Indices of the blockers whose centre lies within `reach` + their radius of `p`.
  void Near(engine::Vector3 p, float reach, std::vector<int>& out) const;
};

}  // namespace rr
