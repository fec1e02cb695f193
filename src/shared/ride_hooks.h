#pragma once
#include "engine/math/vector3.h"

namespace rr {

// What the bike asks of the level play above it. Level play installs it when any of its
// parts wakes; a bike on its own (the garage, a bench) finds it empty and rides on.
struct RideHooks {
  // Where the next ring stands, for the bike's arrow; false when there is none.
  static inline bool (*NextCheckpointPosition)(engine::Vector3& out) = nullptr;
};

}  // namespace rr
