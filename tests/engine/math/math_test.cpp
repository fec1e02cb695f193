/*
 * Pins down the numeric conventions that callers of the maths helpers rely on: turn order and
 * handedness of quaternions, clamping and wrapping in Mathf, and the bounds of seeded random
 * draws. The tests share no data, but Random keeps one global state, so its test seeds it first.
 * Rotated vectors are compared within a tolerance; exact comparison is kept for results that must
 * land on a value or match to the bit.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"

using namespace engine;

namespace {
// The tolerance is there because the sine and cosine of a right angle leave tiny remainders in
// float.
void expectVec(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Quaternion, EulerOrderIsZThenXThenY) {
  Quaternion q = Quaternion::Euler(30, 40, 50);
  // The rightmost factor reaches a vector first, so this product turns about z, then x, then y.
  Quaternion manual = Quaternion::AngleAxis(40, Vector3::up()) *
                      Quaternion::AngleAxis(30, Vector3::right()) *
                      Quaternion::AngleAxis(50, Vector3::forward());
  EXPECT_TRUE(q == manual);
  // Left-handed: a positive turn about up takes forward towards right.
  expectVec(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
  // A positive pitch tips the nose down; a positive roll lifts the right side.
  expectVec(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
  expectVec(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
}

// Replays rest on it: Euler gives the product of its three AngleAxis turns to the bit,
// signed zeros included, whatever shortcut it takes.
TEST(Quaternion, EulerIsItsAxisTurnsToTheBit) {
  const float angles[] = {-0.0f, 0.0f,   1e-7f,  -1e-7f,  -30.0f, 45.0f,
                          90.0f, 179.9f, 180.0f, -270.0f, 720.0f, 1e6f};
  // Comparing floats would take -0.0 and 0.0 as equal, so the four components are compared as raw
  // integers. The copy needs Quaternion to start with its four floats.
  auto bits = [](Quaternion q) {
    std::array<uint32_t, 4> b;
    std::memcpy(b.data(), &q, sizeof b);
    return b;
  };
  for (float x : angles)
    for (float y : angles)
      for (float z : angles) {
        Quaternion manual = Quaternion::AngleAxis(y, Vector3::up()) *
                            Quaternion::AngleAxis(x, Vector3::right()) *
                            Quaternion::AngleAxis(z, Vector3::forward());
        EXPECT_EQ(bits(Quaternion::Euler(x, y, z)), bits(manual)) << x << ", " << y << ", " << z;
      }
}

TEST(Quaternion, EulerAnglesRoundTripInZeroTo360) {
  const Vector3 cases[] = {{10, 20, 30},  {350, 10, 5},   {45, 270, 180}, {0, 0, 0},
                           {300, 359, 1}, {80, 120, 250}, {275, 90, 95}};
  for (Vector3 e : cases) {
    Vector3 back = Quaternion::Euler(e).eulerAngles();
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      // The bound is strict: adding 360 to a tiny negative angle such as -1e-6 rounds to 360
      // itself in float.
      EXPECT_LT(back[i], 360.0f);
    }
    // Rotations are compared, not angles, because one rotation has several triples: (45, 270, 180)
    // is the same turn as (135, 90, 0).
    EXPECT_TRUE(Quaternion::Euler(back) == Quaternion::Euler(e)) << e.x << "," << e.y << "," << e.z;
  }
}

// The pitch has to stay moderate: the same rotation can be written with pitch 180 - x and the roll
// half a turn off, which would flip the answer.
TEST(Quaternion, RollTestReadsUpsideDownBetween90And270) {
  // A body rolled past vertical, whatever its heading and moderate pitch.
  struct Case {
    float pitch, heading, roll;
    bool upsideDown;
  };
  const Case cases[] = {{0, 0, 10, false},    {0, 135, 80, false},  {0, 45, 100, true},
                        {10, 300, 180, true}, {-10, 90, 260, true}, {0, 200, 280, false}};
  for (const Case& c : cases) {
    float z = Quaternion::Euler(c.pitch, c.heading, c.roll).eulerAngles().z;
    EXPECT_EQ(z > 90 && z < 270, c.upsideDown) << "roll " << c.roll << " read " << z;
  }
}

TEST(Quaternion, LookRotationAndInverse) {
  Quaternion q = Quaternion::LookRotation(Vector3(1, 0, 1));
  expectVec(q * Vector3::forward(), Vector3(1, 0, 1).normalized());
  expectVec(q * Vector3::up(), Vector3::up());
  expectVec(Quaternion::Inverse(q) * (q * Vector3(3, -2, 5)), Vector3(3, -2, 5));
  expectVec(Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f) *
                Vector3::forward(),
            Vector3(1, 0, 1).normalized());
}

TEST(Mathf, ClampedAndExactHelpers) {
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 10 * 0.5f), 10);  // t above 1 clamps
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, -1), 0);
  // 350 + 0.5 * 20: the result is not wrapped back to 0.
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);  // the short way round
  EXPECT_EQ(Mathf::MoveTowards(0.3f, 0.0f, 0.1f * 3.0f + 0.0001f), 0.0f);
  EXPECT_EQ(Mathf::MoveTowards(0.95f, 1.0f, 0.1f), 1.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 1, 0.25f), 0.25f);
  // A plain fmod would keep the sign and give -30.
  EXPECT_FLOAT_EQ(Mathf::Repeat(-30, 360), 330);
  EXPECT_FLOAT_EQ(Mathf::Repeat(725, 360), 5);
  EXPECT_EQ(Mathf::Clamp(5.0f, 3.0f, 1.0f), 3.0f);  // min above max gives min
  EXPECT_EQ(Mathf::Clamp(0.0f, 3.0f, 1.0f), 3.0f);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
}

// In C++ casting NaN or an out-of-range float to int is undefined, so the helpers give 0 for NaN
// and the nearest int limit for the rest.
TEST(Mathf, FloatToIntIsDefinedEverywhere) {
  EXPECT_EQ(Mathf::FloorToInt(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::infinity()), INT_MAX);
  EXPECT_EQ(Mathf::CeilToInt(-1e20f), INT_MIN);
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(0.1f), 1);
  EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);  // half to even
  EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
}

TEST(Mathf, SmoothDampAngleCrossesTheSeamTheShortWay) {
  float angle = 350.0f, vel = 0.0f;
  float lowest = angle, highest = angle;
  for (int i = 0; i < 300; ++i) {
    // vel carries the speed from one step to the next, so the same variable must be passed each
    // time. The angle runs on to about 370 without wrapping, which is why the end is checked with
    // DeltaAngle.
    angle = Mathf::SmoothDampAngle(angle, 10.0f, vel, 0.3f, 0.02f);
    lowest = std::min(lowest, angle);
    highest = std::max(highest, angle);
  }
  EXPECT_NEAR(Mathf::DeltaAngle(angle, 10.0f), 0.0f, 0.01f);
  EXPECT_GE(lowest, 350.0f);  // never swung back through 180
  EXPECT_LE(highest, 370.5f);
  float v2 = 0;
  EXPECT_EQ(Mathf::SmoothDamp(1.0f, 5.0f, v2, 0.3f, 0.0f), 1.0f);  // zero step: no NaN
}

TEST(Random, SeededRangesStayInBounds) {
  Random::InitState(42);
  int first = Random::Range(0, 1000);
  Random::InitState(42);
  EXPECT_EQ(Random::Range(0, 1000), first);
  bool sawMax = false;
  for (int i = 0; i < 2000; ++i) {
    // The int range leaves out its maximum, so 2 is the highest draw; the float range may return
    // its maximum.
    int v = Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    float f = Random::Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
    sawMax |= v == 2;
  }
  EXPECT_TRUE(sawMax);
  // An empty range gives its lower bound.
  EXPECT_EQ(Random::Range(5, 5), 5);
}
