#pragma once
#include "engine/math/color.h"

namespace rr {

// What a bike looks like beyond its paint (assets/bikes.json gives body and accent):
// each bike of the garage has its own frame, bodywork, exhaust and wheels, so the ten
// tell apart at a glance on the turntable and on the road.
enum class BikeFrame { Standard, Dirt, Naked, Adventure, Cruiser, Sport };
enum class BikeFairing { None, Nose, Half, Full };
enum class BikeExhaust { Low, High, Underseat, Twin, Side };

struct BikeLook {
  BikeFrame frame = BikeFrame::Standard;
  BikeFairing fairing = BikeFairing::None;
  BikeExhaust exhaust = BikeExhaust::Low;
  engine::Color trim;      // frame, rims and stripes
  engine::Color helmet;    // the rider's helmet on this bike
  float tyre = 0.24f;      // the tyre's share of the wheel's radius (the outer radius is fixed)
  float rearWidth = 1.0f;  // rear tyre width against the front's
  int spokes = 5;          // cast spokes; 0: wire wheels
  bool panniers = false, topBox = false, wing = false, winglets = false;
  bool numberPlate = false;

  // The look of bike `index` of the garage (0..9; beyond, the table repeats).
  static const BikeLook& ForBike(int index);
};

}  // namespace rr
