#pragma once
#include "engine/math/vector3.h"

namespace rr {

// What the bike asks of the level play above it. The level's checkpoint handler installs it
// when it wakes; a bike on its own (the garage, a bench) finds it empty and rides on.
struct RideHooks {
  // Where the next ring stands, for the bike's arrow; false when there is none.
  static inline bool (*NextCheckpointPosition)(engine::Vector3& out) = nullptr;
};

}  // namespace rr
