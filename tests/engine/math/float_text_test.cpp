#include "engine/math/float_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

using namespace engine;

namespace {
// The desktop's standard library writes floats itself: the reference.
std::string reference(float f) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  return ec == std::errc() ? std::string(buf, end) : std::string("?");
}
}  // namespace

TEST(ShortestFloatText, WritesWhatToCharsWrites) {
  using L = std::numeric_limits<float>;
  const float cases[] = {
      0.8f,          0.1f,          -0.0f,      0.0f,    1.0f,          100000.0f, 1e7f,
      1e10f,         123456.7f,     1e-5f,      0.001f,  3.4028235e38f, L::min(),  L::denorm_min(),
      -2.5f,         16777216.0f,   8388608.5f, 1.5e-7f, 9.999999e-4f,  0.3f,      1e21f,
      L::infinity(), -L::infinity()};
  for (float f : cases) EXPECT_EQ(ShortestFloatText(f), reference(f)) << std::bit_cast<uint32_t>(f);
  EXPECT_EQ(ShortestFloatText(0.8f), "0.8");
  EXPECT_EQ(ShortestFloatText(1e10f), "1e+10");
  EXPECT_EQ(ShortestFloatText(-0.0f), "-0");
}

// Every exponent, with mantissas at and next to the powers of two, where the gap below
// a float is half the gap above it, and a spread in between.
TEST(ShortestFloatText, MatchesAcrossTheWholeRange) {
  int mismatches = 0;
  for (uint32_t exp = 0; exp < 255; ++exp)
    for (uint32_t mant : {0u, 1u, 2u, 3u, 0x7fffffu, 0x7ffffeu, 0x400000u, 0x123457u, 0x6a09e6u}) {
      for (uint32_t step = 0; step < 8; ++step) {
        uint32_t bits = (exp << 23) | ((mant + step * 0x10001u) & 0x7fffffu);
        float f = std::bit_cast<float>(bits);
        if (ShortestFloatText(f) != reference(f) && ++mismatches <= 5)
          ADD_FAILURE() << bits << ": " << ShortestFloatText(f) << " vs " << reference(f);
      }
    }
  EXPECT_EQ(mismatches, 0);
}
