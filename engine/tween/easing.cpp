/*
 * Maps progress t to an eased value with closed formulas and no stored state. Evaluate settles
 * both ends first, then picks the formula for the curve; the helpers above it supply the power,
 * bounce and elastic shapes. Many Out curves are the In curve mirrored, 1 - f(1 - t), and the
 * in-out curves join two half-size pieces at t = 0.5.
 */
#include "engine/tween/easing.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;

// Four parabolas that meet at the value 1. As n is d squared, the first is (2.75t)^2 and reaches 1
// at t = 1/2.75; the second has its low point 0.75 at 1.5/2.75 and is back at 1 at 2/2.75.
// Changing n or d alone opens jumps between the pieces.
float outBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float inPow(float t, int n) {
  float r = 1.0f;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}
float outPow(float t, int n) {
  return 1.0f - inPow(1.0f - t, n);
}
float inOutPow(float t, int n) {
  return t < 0.5f ? inPow(2.0f * t, n) / 2.0f : 1.0f - inPow(2.0f - 2.0f * t, n) / 2.0f;
}

// The quarter-period shift s turns the sine into a negative cosine, so the result is 2^(10u) *
// cos(2 pi u / period), which is 1 at t = 1 but not quite 0 at t = 0.
float elasticIn(float t, float period) {
  float s = period / 4.0f;
  float u = t - 1.0f;
  return -std::pow(2.0f, 10.0f * u) * std::sin((u - s) * 2.0f * kPi / period);
}

}  // namespace

float Easing::Evaluate(Ease ease, float t) {
  // The formulas rely on these two returns: InExpo would give 2^-10 instead of 0 at t = 0, and the
  // circle curves would take roots of negative numbers outside 0..1.
  if (!(t > 0.0f)) return 0.0f;  // also NaN
  if (t >= 1.0f) return ease == Ease::Punch ? 0.0f : 1.0f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return inPow(t, 2);
    case Ease::OutQuad:
      return outPow(t, 2);
    case Ease::InOutQuad:
      return inOutPow(t, 2);
    case Ease::InCubic:
      return inPow(t, 3);
    case Ease::OutCubic:
      return outPow(t, 3);
    case Ease::InOutCubic:
      return inOutPow(t, 3);
    case Ease::InQuart:
      return inPow(t, 4);
    case Ease::OutQuart:
      return outPow(t, 4);
    case Ease::InOutQuart:
      return inOutPow(t, 4);
    case Ease::InQuint:
      return inPow(t, 5);
    case Ease::OutQuint:
      return outPow(t, 5);
    case Ease::InOutQuint:
      return inOutPow(t, 5);
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
      return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
      return (1.0f - std::cos(kPi * t)) / 2.0f;
    case Ease::InExpo:
      return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
      return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                      : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc:
      return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
      return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                      : (std::sqrt(1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t)) + 1.0f) / 2.0f;
    case Ease::InBounce:
      return 1.0f - outBounce(1.0f - t);
    case Ease::OutBounce:
      return outBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.0f - outBounce(1.0f - 2.0f * t)) / 2.0f
                      : (1.0f + outBounce(2.0f * t - 1.0f)) / 2.0f;
    case Ease::InBack:
      return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      float u = t - 1.0f;
      return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      constexpr float s = kBack * 1.525f;
      float u = 2.0f * t;
      if (u < 1.0f) return u * u * ((s + 1.0f) * u - s) / 2.0f;
      u -= 2.0f;
      return (u * u * ((s + 1.0f) * u + s) + 2.0f) / 2.0f;
    }
    case Ease::InElastic:
      return elasticIn(t, 0.3f);
    case Ease::OutElastic:
      return 1.0f - elasticIn(1.0f - t, 0.3f);
    case Ease::InOutElastic:
      return t < 0.5f ? elasticIn(2.0f * t, 0.45f) / 2.0f
                      : 1.0f - elasticIn(2.0f - 2.0f * t, 0.45f) / 2.0f;
    case Ease::Spring: {
      float u = 1.0f - t;
      return 1.0f - u * u * u * u * std::cos(2.5f * kPi * t);
    }
    case Ease::Punch: {
      // Dividing by 0.9 makes the fade factor 1 at t = 0.1, where the sine has its first crest.
      float u = (1.0f - t) / 0.9f;
      return std::sin(5.0f * kPi * t) * u * u * u;
    }
  }
  // Reached only for a value outside the enum, which acts as Linear, matching Name.
  return t;
}

const char* Easing::Name(Ease ease) {
  // Indexed by the enum's number, so the entries must keep the enum's order.
  static const char* const kNames[kEaseCount] = {
      "Linear",       "InQuad",  "OutQuad",  "InOutQuad",  "InCubic",   "OutCubic",
      "InOutCubic",   "InQuart", "OutQuart", "InOutQuart", "InQuint",   "OutQuint",
      "InOutQuint",   "InSine",  "OutSine",  "InOutSine",  "InExpo",    "OutExpo",
      "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InBounce",  "OutBounce",
      "InOutBounce",  "InBack",  "OutBack",  "InOutBack",  "InElastic", "OutElastic",
      "InOutElastic", "Spring",  "Punch"};
  int i = static_cast<int>(ease);
  return i >= 0 && i < kEaseCount ? kNames[i] : "Linear";
}

}  // namespace engine
