/*
 * Samples the easing curves as plain functions of progress, with no world or frames involved.
 * Fixed points pin down single curves, and the mirror and symmetry checks then carry those results
 * over to the rest of each family. Curves that leave the 0 to 1 range are checked by their
 * extremes, found by dense sampling; the back curves have no fixed points, so their size is tested
 * only there.
 */
#include "engine/tween/easing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using engine::Ease;
using engine::Easing;

namespace {

// Loops over all curves need the enumerators to run from 0 to kEaseCount - 1 without gaps.
Ease easeAt(int i) {
  return static_cast<Ease>(i);
}

// Takes 10001 samples, both ends included. The result can fall slightly short of the true peak, so
// callers compare with a tolerance or a margin.
float maxOver(Ease e, float from = 0.0f, float to = 1.0f) {
  float m = -1e9f;
  for (int i = 0; i <= 10000; ++i)
    m = std::max(m, Easing::Evaluate(e, from + (to - from) * i / 10000));
  return m;
}
float minOver(Ease e, float from = 0.0f, float to = 1.0f) {
  float m = 1e9f;
  for (int i = 0; i <= 10000; ++i)
    m = std::min(m, Easing::Evaluate(e, from + (to - from) * i / 10000));
  return m;
}

}  // namespace

TEST(EasingTest, EveryCurveStartsAndEndsExactlyAndClampsProgress) {
  for (int i = 0; i < engine::kEaseCount; ++i) {
    Ease e = easeAt(i);
    SCOPED_TRACE(Easing::Name(e));
    // Punch swings out and returns, so its end value is its start value.
    float end = e == Ease::Punch ? 0.0f : 1.0f;
    EXPECT_EQ(Easing::Evaluate(e, 0.0f), 0.0f);
    EXPECT_EQ(Easing::Evaluate(e, 1.0f), end);
    EXPECT_EQ(Easing::Evaluate(e, -0.5f), 0.0f);
    EXPECT_EQ(Easing::Evaluate(e, 3.0f), end);
    // NaN counts as no progress; it neither spreads into the result nor jumps to the end.
    EXPECT_EQ(Easing::Evaluate(e, NAN), 0.0f);
    // no curve jumps: neighbouring samples stay close
    for (int k = 0; k < 1000; ++k) {
      float a = Easing::Evaluate(e, k / 1000.0f), b = Easing::Evaluate(e, (k + 1) / 1000.0f);
      ASSERT_LT(std::fabs(a - b), 0.08f) << "at t=" << k / 1000.0f;
    }
  }
}

// In most families the in-out value at 0.25 is half the in value at 0.5: InQuad gives 0.25 there,
// so InOutQuad gives 0.125. Elastic breaks this because its in-out form has a longer period.
TEST(EasingTest, KnownValues) {
  struct Case {
    Ease e;
    float t, want;
  } cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuart, 0.25f, 0.03125f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InOutQuint, 0.25f, 0.015625f},
      {Ease::InSine, 0.5f, 0.29289322f},
      {Ease::OutSine, 0.5f, 0.70710678f},
      {Ease::InOutSine, 0.25f, 0.14644661f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InCirc, 0.5f, 0.13397460f},
      {Ease::OutCirc, 0.5f, 0.86602540f},
      {Ease::InOutCirc, 0.25f, 0.0669873f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::InOutBounce, 0.25f, 0.1171875f},
      // elastic: 1 + 2^-1.5 at half a period (0.3) in, 1 + 2^-2.25 / 2 for in-out (0.45)
      {Ease::OutElastic, 0.15f, 1.35355339f},
      {Ease::InElastic, 0.85f, -0.35355339f},
      {Ease::InOutElastic, 0.6125f, 1.10511205f},
      {Ease::Spring, 0.2f, 1.0f},
      {Ease::Punch, 0.1f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Easing::Name(c.e));
    EXPECT_NEAR(Easing::Evaluate(c.e, c.t), c.want, 2e-6f);
  }
}

TEST(EasingTest, OutMirrorsInAndInOutIsPointSymmetric) {
  struct Family {
    Ease in, out, inOut;
  } families[] = {
      {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
      {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
      {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
      {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
      {Ease::InSine, Ease::OutSine, Ease::InOutSine},
      {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
      {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
      {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
      {Ease::InBack, Ease::OutBack, Ease::InOutBack},
      {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
  };
  for (const Family& f : families) {
    SCOPED_TRACE(Easing::Name(f.in));
    for (int k = 0; k <= 100; ++k) {
      float t = k / 100.0f;
      // For example, OutQuad at 0.25 must be 1 - InQuad(0.75) = 1 - 0.5625 = 0.4375.
      EXPECT_NEAR(Easing::Evaluate(f.out, t), 1.0f - Easing::Evaluate(f.in, 1.0f - t), 1e-5f);
      EXPECT_NEAR(Easing::Evaluate(f.inOut, t), 1.0f - Easing::Evaluate(f.inOut, 1.0f - t), 1e-5f);
    }
    // The loop already passes 0.5, but with a tolerance ten times looser.
    EXPECT_NEAR(Easing::Evaluate(f.inOut, 0.5f), 0.5f, 1e-6f);
  }
}

TEST(EasingTest, OvershootingCurvesHaveTheirShape) {
  // back with s = 1.70158 dips by the classic 10 %
  EXPECT_NEAR(minOver(Ease::InBack), -0.1002f, 1e-3f);
  EXPECT_NEAR(maxOver(Ease::OutBack), 1.1002f, 1e-3f);
  // Nearly as deep as InBack's dip, although each half covers only half the height, so this is not
  // InBack scaled down.
  EXPECT_NEAR(minOver(Ease::InOutBack), -0.0998f, 2e-3f);
  // bounce touches the ground at each hop and never goes through it
  EXPECT_LE(maxOver(Ease::OutBounce), 1.0f);
  EXPECT_GE(minOver(Ease::InBounce), 0.0f);
  // The parabolas meet the ground here: 2.75 squared is 7.5625, and 7.5625 * (1 / 2.75)^2 = 1.
  for (float hop : {1.0f / 2.75f, 2.5f / 2.75f})
    EXPECT_NEAR(Easing::Evaluate(Ease::OutBounce, hop), 1.0f, 1e-5f);
  // spring: one clear overshoot, then settles on 1 without further big swings
  float springPeak = maxOver(Ease::Spring);
  EXPECT_GT(springPeak, 1.15f);
  EXPECT_LT(springPeak, 1.2f);
  // The upper limit starts later than the lower one, as the curve may still be above 1.01 between
  // 0.5 and 0.6.
  EXPECT_GT(minOver(Ease::Spring, 0.5f, 1.0f), 0.99f);
  EXPECT_LT(maxOver(Ease::Spring, 0.6f, 1.0f), 1.01f);
  // punch: out to the full amount, back through the start, fading to nothing
  EXPECT_NEAR(maxOver(Ease::Punch), 1.0f, 0.03f);
  EXPECT_LT(minOver(Ease::Punch), -0.4f);
  EXPECT_LT(std::fabs(Easing::Evaluate(Ease::Punch, 0.95f)), 0.01f);
}
