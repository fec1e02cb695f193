#pragma once
#include <cstdint>

namespace engine {

// One seedable generator for the main thread, so a seeded run replays exactly.
class Random {
 public:
  static void InitState(uint32_t seed);
  // Integers: max excluded (min when max <= min). Floats: both ends included.
  static int Range(int min, int max);
  static float Range(float min, float max);
  static float value();
};

}  // namespace engine
