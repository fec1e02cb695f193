#pragma once
#include <string>

#include "app/options.h"

namespace rr {

// What a bike of the garage does on the test track, ridden through the input path: the
// speed it gathers in 15 s from rest, the distance it stops in from 25 m/s, the fastest
// it holds round a 30 m circle. The garage's bars are drawn from these.
struct BikeStats {
  float speed = 0.0f;      // m/s after 15 s
  float stopping = 0.0f;   // m
  float cornering = 0.0f;  // m/s
  // The bars these give, 0..1.
  float speedBar() const;
  float brakingBar() const;
  float handlingBar() const;
};

BikeStats MeasureBike(int bike);

// `--bike-stats`: measures every bike, prints them beside their bars in assets/bikes.json
// and the bars the measurements give; exit code 1 when a bar is more than 0.05 off.
int RunBikeStats(const Options& opt);

}  // namespace rr
