#pragma once
#include <functional>

#include "engine/math/vector3.h"

namespace rr {

// The bike reaches the level-play controllers (timer, HUD, checkpoints) only through
// these slots. Level play fills them when its controllers exist and empties
// them when they go; an empty slot is skipped, so the test track rides alone.
struct BikeHooks {
  // Stops the level countdown (TimerCanRun = false).
  static inline std::function<void()> stopLevelTimer;
  // Asks the HUD to schedule its level-complete page after the given seconds.
  static inline std::function<void(float)> scheduleLevelComplete;
  // Writes the next checkpoint's world position; false while there is none.
  static inline std::function<bool(engine::Vector3&)> nextCheckpoint;

  static void clear() {
    stopLevelTimer = nullptr;
    scheduleLevelComplete = nullptr;
    nextCheckpoint = nullptr;
  }
};

}  // namespace rr
