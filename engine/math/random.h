#pragma once
#include <cstdint>

namespace engine {

// One seedable generator for the main thread, so a seeded run replays exactly.
class Random {
 public:
  static void InitState(uint32_t seed);
  // Seeds from the system's entropy source and returns the seed, one InitState takes back:
  // never 0, and within a 32-bit signed integer so a setting or an option can hold it.
  static uint32_t InitStateFromEntropy();
  // The seed of the last InitState (5489, the generator's own, before any).
  static uint32_t seed();
  // Integers: max excluded (min when max <= min). Floats: both ends included.
  static int Range(int min, int max);
  static float Range(float min, float max);
  static float value();
};

}  // namespace engine
