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

// Rides one level headless through scripted input: the bike steers towards the next ring
// and around hazards and obstacles. The riding scenes must be registered.
RideResult RideLevel(int level, int bike);
// Rides the level of the riding scene already running, one `frame` call a frame (false:
// the game ended), until the last ring is passed, the ride fails, or `stop` (when
// given) holds; then lets go of every input.
RideResult RideCurrentLevel(const std::function<bool()>& frame,
                            const std::function<bool()>& stop = nullptr);
std::string DescribeRide(const RideResult& r);

// `--autopilot --level N --bike B` or `--autopilot --all-levels`: prints one line per ride
// (and a table for all levels); exit code 0 only when every ride completed.
int RunAutopilot(const Options& opt);

}  // namespace rr
