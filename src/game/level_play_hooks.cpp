/*
 * Points the RideHooks slot at a function that looks the checkpoint handler up on each call and
 * answers false without one.
 */
#include "src/game/level_play_hooks.h"

#include "src/game/check_point_handler.h"
#include "src/shared/ride_hooks.h"

namespace rr {

namespace {

bool nextCheckpointPosition(engine::Vector3& out) {
  CheckPointHandler* rings = CheckPointHandler::_instance.get();
  return rings && rings->NextCheckpointPosition(out);
}

}  // namespace

void LevelPlayHooks::Install() {
  RideHooks::NextCheckpointPosition = &nextCheckpointPosition;
}

}  // namespace rr
