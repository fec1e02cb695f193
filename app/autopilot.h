#pragma once
#include <functional>
#include <string>

#include "app/options.h"

namespace rr {

// How one autopilot ride ended.
struct RideResult {
  int level = 0;
  int bike = 0;
  bool completed = false;
  bool handedOver = false;  // the stop condition held before an outcome
  float timeUsed = 0.0f;
  float timeAllowed = 0.0f;
  int rings = 0, ringsTotal = 0;
  int coins = 0, coinsTotal = 0;
  std::string reason;    // why a ride failed
  int maxTriangles = 0;  // most triangles a frame drew (0 when drawing is off)
  float timeLeftShare() const {
    return timeAllowed > 0.0f ? (timeAllowed - timeUsed) / timeAllowed : 0.0f;
  }
};

// Rides one level headless through scripted input, the autopilot deciding once a physics
// step (RingPilot). The riding scenes must be registered.
RideResult RideLevel(int level, int bike);
// Rides the level of the riding scene already running, one `frame` call a frame (false:
// the game ended), until the last ring is passed, the ride fails, or `stop` (when
// given) holds; then lets go of every input.
RideResult RideCurrentLevel(const std::function<bool()>& frame,
                            const std::function<bool()>& stop = nullptr);
std::string DescribeRide(const RideResult& r);
// On purpose: steers the bike of the running ride onto the nearest hazard until the ride
// fails on it (true), or gives up after `seconds` of game time. False when the level has
// no hazard.
bool RideIntoHazard(const std::function<bool()>& frame, float seconds = 30.0f);
// At walking pace through the due ring, to pick a ride up again where it stopped; false
// when it was not passed within `seconds`.
bool RideThroughNextRing(const std::function<bool()>& frame, float seconds = 30.0f);
// Ground distance from the bike to the nearest hazard of the running level (huge: none).
float DistanceToHazard();

// `--autopilot --level N --bike B` or `--autopilot --all-levels`: prints one line per ride
// (and a table for all levels); exit code 0 only when every ride completed.
int RunAutopilot(const Options& opt);

}  // namespace rr
