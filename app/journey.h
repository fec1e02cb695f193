#pragma once
#include "app/options.h"

namespace rr {

// `--autopilot journey --levels N`: plays levels 1..N from the first scene the way a
// player would, pressing buttons by name through menu, level selection, garage and
// ride, buying a bike whenever the coins allow. Prints its progress and, at the end,
// the coins, unlocked levels and owned bikes. Exit 0 when every level was completed.
int RunJourney(const Options& opt);

}  // namespace rr
