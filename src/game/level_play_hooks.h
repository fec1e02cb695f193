#pragma once

namespace rr {

// Fills in what the bike below asks of level play (RideHooks): the level's checkpoint
// handler installs it when it wakes.
class LevelPlayHooks {
 public:
  static void Install();
};

}  // namespace rr
