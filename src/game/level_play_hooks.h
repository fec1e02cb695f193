#pragma once

namespace rr {

// Fills in what the bike below asks of level play (RideHooks). Each part of level play that
// the bike reaches installs it when it wakes, so the bike finds the hooks whichever of those
// parts a scene has.
class LevelPlayHooks {
 public:
  static void Install();
};

}  // namespace rr
