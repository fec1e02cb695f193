/*
 * Draws integers and floats from one Mersenne Twister, made on first use. InitState sets the
 * remembered seed and the generator together, so the same calls in the same order repeat a run.
 */
#include "engine/math/random.h"

#include <random>

namespace engine {

namespace {
uint32_t currentSeed = std::mt19937::default_seed;
std::mt19937& generator() {
  static std::mt19937 gen(currentSeed);
  return gen;
}
}  // namespace

void Random::InitState(uint32_t seed) {
  currentSeed = seed;
  generator().seed(seed);
}

uint32_t Random::InitStateFromEntropy() {
  std::random_device entropy;
  uint32_t seed = std::uniform_int_distribution<uint32_t>(1, 0x7fffffffu)(entropy);
  InitState(seed);
  return seed;
}

uint32_t Random::seed() {
  return currentSeed;
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  std::uniform_int_distribution<int> d(min, max - 1);
  return d(generator());
}

float Random::Range(float min, float max) {
  if (max < min) std::swap(min, max);
  // Draw on a closed grid so both ends can occur.
  constexpr uint32_t kSteps = 1u << 24;
  std::uniform_int_distribution<uint32_t> d(0, kSteps);
  // Whole numbers up to 2^24 fit a float exactly, so no draw is rounded: 0 gives a factor of 0,
  // 2^23 gives 0.5.
  return min + (max - min) * (static_cast<float>(d(generator())) / kSteps);
}

float Random::value() {
  return Range(0.0f, 1.0f);
}

}  // namespace engine
