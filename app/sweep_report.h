#pragma once
#include <string>
#include <vector>

#include "app/autopilot.h"

namespace rr {

// One ride of a sweep: the level, the bike, the simulated display rate and how it ended
// (`error` says why there is no result, when a worker died on it).
struct SweepRide {
  int level = 0;
  int bike = 0;
  float frameRate = 60.0f;
  RideResult result;
  std::string error;
  bool completed() const { return error.empty() && result.completed; }
};

// What a sweep found, as a table for the terminal and as a page of heat maps: the time
// left per level and bike at each frame rate, the levels whose margin falls outside the
// band, and the slowest and fastest bike of each level.
class SweepReport {
 public:
  struct Setup {
    std::vector<int> levels, bikes;
    std::vector<float> frameRates;
    std::vector<std::string> bikeNames;  // by bike index
    float low = 0.15f, high = 0.60f;     // the band of time left, shares of the clock
    int jobs = 1;
    double wallSeconds = 0.0;
  };

  SweepReport(Setup setup, std::vector<SweepRide> rides);

  bool allCompleted() const;
  int completedCount() const;
  const std::vector<SweepRide>& rides() const { return rides_; }
  // The ride of that level, bike and rate, or null when the sweep had none.
  const SweepRide* Find(int level, int bike, float frameRate) const;

  std::string Table(float frameRate) const;
  std::string Html() const;

 private:
  std::string cellText(const SweepRide* r) const;
  Setup setup_;
  std::vector<SweepRide> rides_;
};

}  // namespace rr
