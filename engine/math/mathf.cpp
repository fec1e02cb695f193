/*
 * Scalar maths for movement, angles and conversion. The angle functions reduce a turn to its
 * shortest signed form through Repeat and DeltaAngle, then reuse the plain linear versions.
 */
#include "engine/math/mathf.h"

#include <climits>

namespace engine {

// The lower bound is tested last and so wins: Clamp(5, 10, 0) goes to 0, then to 10. NaN fails
// both tests and passes through.
float Mathf::Clamp(float v, float min, float max) {
  if (v > max) v = max;
  if (v < min) v = min;
  return v;
}

int Mathf::Clamp(int v, int min, int max) {
  if (v > max) v = max;
  if (v < min) v = min;
  return v;
}

float Mathf::InverseLerp(float a, float b, float v) {
  if (a == b) return 0.0f;
  return Clamp01((v - a) / (b - a));
}

float Mathf::Repeat(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  // Floor makes negative input wrap upward: Repeat(-30, 360) is -30 + 360 = 330. The clamp below
  // absorbs rounding, so the result can equal length.
  float r = t - std::floor(t / length) * length;
  return Clamp(r, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  // PingPong(5, 3) wraps 5 within 6, then gives 3 - |5 - 3| = 1.
  return length - std::fabs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  // The result lies in (-180, 180]: from 10 to 350 the wrapped 340 becomes -20.
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float Mathf::LerpAngle(float a, float b, float t) {
  return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  // Returns target as given, so going from 350 to 10 ends at 10 and not at 370.
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                        float deltaTime, float maxSpeed) {
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = Max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Approximates e^-x, which stays between 0 and 1 however long the frame is.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // Having passed the target, the value lands on it and the velocity becomes 0.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    currentVelocity = (output - originalTo) / deltaTime;
  }
  return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                             float deltaTime, float maxSpeed) {
  target = current + DeltaAngle(current, target);
  return SmoothDamp(current, target, currentVelocity, smoothTime, deltaTime, maxSpeed);
}

bool Mathf::Approximately(float a, float b) {
  // The tolerance is relative, with a fixed floor so that values near zero can still match.
  return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), 1.1920929e-7f * 8.0f);
}

int Mathf::ToInt(double v) {
  if (std::isnan(v)) return 0;
  // Casting an out-of-range double to int is undefined, so both limits are handled before the
  // cast.
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

}  // namespace engine
