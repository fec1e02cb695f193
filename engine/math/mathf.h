/*
 * Stateless float and int helpers shared by the maths code. The short ones are defined inline and
 * the rest in mathf.cpp; the float-to-int roundings all go through ToInt, and the clamped blends
 * through Clamp01.
 */
#pragma once
#include <cmath>
#include <limits>

namespace engine {

// Scalar helpers with the exact semantics game code relies on: clamped lerps,
// non-overshooting moves, defined float-to-int conversion.
struct Mathf {
  static constexpr float PI = 3.14159265358979f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 180.0f / PI;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  // The smallest positive float, not a tolerance for comparing results; Approximately serves that
  // purpose.
  static constexpr float Epsilon = 1.401298e-45f;

  static float Abs(float v) { return std::fabs(v); }
  static float Min(float a, float b) { return a < b ? a : b; }
  static float Max(float a, float b) { return a > b ? a : b; }
  static int Min(int a, int b) { return a < b ? a : b; }
  static int Max(int a, int b) { return a > b ? a : b; }
  // Zero counts as positive, so the result is never 0.
  static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
  static float Sqrt(float v) { return std::sqrt(v); }
  static float Pow(float b, float e) { return std::pow(b, e); }
  static float Sin(float r) { return std::sin(r); }
  static float Cos(float r) { return std::cos(r); }
  static float Atan2(float y, float x) { return std::atan2(y, x); }

  // With min above max the result is min.
  static float Clamp(float v, float min, float max);
  static int Clamp(int v, int min, int max);
  static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // Where v lies between a and b, from 0 to 1. The ends may be in falling order: InverseLerp(20,
  // 10, 15) is -5 / -10 = 0.5. Equal ends give 0.
  static float InverseLerp(float a, float b, float v);
  static float LerpAngle(float a, float b, float t);
  static float MoveTowards(float current, float target, float maxDelta);
  static float MoveTowardsAngle(float current, float target, float maxDelta);
  static float DeltaAngle(float current, float target);
  // Wraps t into 0..length; a length that is zero, negative or NaN gives 0.
  static float Repeat(float t, float length);
  static float PingPong(float t, float length);
  static float SmoothStep(float from, float to, float t);
  // currentVelocity is state the caller keeps between calls: pass the same variable each frame,
  // starting from 0 for a value at rest.
  static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                          float deltaTime, float maxSpeed = Infinity);
  static float SmoothDampAngle(float current, float target, float& currentVelocity,
                               float smoothTime, float deltaTime, float maxSpeed = Infinity);
  static bool Approximately(float a, float b);

  // Defined for every input: NaN gives 0, values beyond int range clamp.
  static int ToInt(double v);
  // Rounds toward minus infinity, unlike a cast: -1.5 gives -2, where ToInt alone gives -1.
  static int FloorToInt(float v) { return ToInt(std::floor(static_cast<double>(v))); }
  static int CeilToInt(float v) { return ToInt(std::ceil(static_cast<double>(v))); }
  // In the default rounding mode, halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  static int RoundToInt(float v) { return ToInt(std::nearbyint(static_cast<double>(v))); }
  static bool IsFinite(float v) { return std::isfinite(v); }
};

}  // namespace engine
