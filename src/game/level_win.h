#pragma once
#include "src/game/ghost_recording.h"

namespace rr {

// What a won ride leaves behind, stored once and in an order no kill can split: the
// ride's ghost goes into place first, then the unlock, the reward, the best time and the
// stars are committed together. A kill before that commit leaves none of the win in the
// store, and never a best time without its ghost.
class LevelWin {
 public:
  int level = 0;
  int bike = 0;
  int reward = 0;         // coins for the win
  float rideTime = 0.0f;  // 0: the ride was not timed
  int stars = 0;
  const GhostRecording* ride = nullptr;  // the ride's poses, level and bike

  // Stores the win; returns whether the ride is the level's new best time.
  bool Record() const;

 private:
  // Whether the ride beats the ghost this bike keeps for the level (or it keeps none that
  // could be replayed).
  bool beatsKeptGhost() const;
};

}  // namespace rr
