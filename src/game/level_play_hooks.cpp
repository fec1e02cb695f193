#include "src/game/level_play_hooks.h"

#include "src/game/check_point_handler.h"
#include "src/game/in_game_ui_handler.h"
#include "src/game/timer_handler.h"
#include "src/shared/ride_hooks.h"

namespace rr {

namespace {

void rideFinished() {
  if (TimerHandler::_instance) TimerHandler::_instance->TimerCanRun = false;
  if (InGameUIHandler::_instance) InGameUIHandler::_instance->Schedule_LC(2.5f);
}

bool nextCheckpointPosition(engine::Vector3& out) {
  CheckPointHandler* rings = CheckPointHandler::_instance.get();
  return rings && rings->NextCheckpointPosition(out);
}

}  // namespace

void LevelPlayHooks::Install() {
  RideHooks::RideFinished = &rideFinished;
  RideHooks::NextCheckpointPosition = &nextCheckpointPosition;
}

}  // namespace rr
