#pragma once
#include "src/content/bike_catalog.h"

namespace rr {

class BikeControl;

// Writes the ride settings of `info` into the bike's settings record and its body's mass.
void ApplyBikeInfo(const BikeInfo& info, BikeControl* bike);

}  // namespace rr
