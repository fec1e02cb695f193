#pragma once

#include "engine/math/vector3.h"

namespace rr {

class BikeControl;

// The autopilot's steering: the steering axis that takes the bike towards a point ahead
// along an arc no tighter than `lateral` (m/s²) allows, holding the yaw rate that arc asks
// for against the bike's own. It keeps what the yaw rate has asked for so far, so one hand
// steers one ride.
class SteeringHand {
 public:
  // The axis value (-1..1) for the next physics step of `dt` seconds; `err` gets the angle
  // from the bike's course to the point, degrees, positive to the right.
  float Steer(const BikeControl& bike, engine::Vector3 aim, float lateral, float dt, float& err);
  void Reset() { yawIntegral_ = 0.0f; }

 private:
  float yawIntegral_ = 0.0f;  // radians of steering the yaw rate has asked for so far
};

// Signed angle from a to b about +y, degrees (positive: b lies to the right).
float SignedYaw(engine::Vector3 a, engine::Vector3 b);

}  // namespace rr
