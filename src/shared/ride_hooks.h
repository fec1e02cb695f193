#pragma once
#include "engine/math/vector3.h"

namespace rr {

// What the bike tells the level play above it and asks of it. Level play installs both when
// any of its parts wakes; a bike on its own (the garage, a bench) finds them empty and rides on.
struct RideHooks {
  // The last ring is taken: the level clock stops and the complete page is scheduled.
  static inline void (*RideFinished)() = nullptr;
  // Where the next ring stands, for the bike's arrow; false when there is none.
  static inline bool (*NextCheckpointPosition)(engine::Vector3& out) = nullptr;
};

}  // namespace rr
