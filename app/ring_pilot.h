#pragma once
#include <cstddef>

#include "app/level_map.h"
#include "app/route_plan.h"
#include "app/steering_hand.h"
#include "engine/core/object.h"

namespace rr {

class BikeControl;
class CheckPointHandler;

// The autopilot's rider: once a physics step it looks where the bike is and sets the
// steering and throttle axes, as a player's hands would, to ride the bike at what it can
// do along a smooth line through the rings still due: as fast as its grip holds through
// each turn, braking in time for the next, feeding the throttle so the rear wheel grips
// instead of spinning.
class RingPilot {
 public:
  RingPilot(BikeControl* bike, CheckPointHandler* rings, LevelMap map);

  // Sets the axes for the next physics step.
  void Step();

  // What this bike holds, from its tyres.
  static RideLimits LimitsOf(const BikeControl& bike);

 private:
  void replan(bool rejoin);

  engine::Ref<BikeControl> bike_;
  engine::Ref<CheckPointHandler> rings_;
  LevelMap map_;
  RideLimits limits_;
  RoutePlan plan_;
  size_t at_ = 0;         // the plan's sample nearest to the bike
  size_t ringsLeft_ = 0;  // rings due when the plan was made
  float clock_ = 0.0f;    // game time of the steps taken
  float plannedAt_ = -1e9f;
  bool turningBack_ = false;  // past the due ring without it counting
  SteeringHand hand_;
  float driveIntegral_ = 0.0f;  // wheel slip the speed has asked for so far
  float slowFor_ = 0.0f, reverseFor_ = 0.0f, circling_ = 0.0f, straightFor_ = 0.0f;
};

}  // namespace rr
