/*
 * Arithmetic on three floats, passed by value. The length helpers all rest on sqrMagnitude, and
 * those that normalise or project test for a near-zero length first, while plain operator/ divides
 * by whatever it is given. Equality has a tolerance, so a == b and b == c do not imply a == c.
 * Angles are in degrees.
 */
#pragma once
#include <cmath>

#include "engine/math/vector2.h"

namespace engine {

struct Vector3 {
  float x = 0.0f, y = 0.0f, z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
  constexpr explicit Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }

  // 0 is x and 1 is y; every other index lands on z, with no range check.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vector3& operator-=(Vector3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  Vector3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  Vector3& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }
  // Equal within 1e-5, as game code compares positions.
  bool operator==(Vector3 o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
  // A NaN component makes the comparison inside == false, so such a vector differs even from
  // itself.
  bool operator!=(Vector3 o) const { return !(*this == o); }
  constexpr explicit operator Vector2() const { return {x, y}; }

  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // A vector no longer than 1e-5 gives zero, not a unit vector, so a caller that needs a direction
  // must allow for that.
  Vector3 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? *this / m : zero();
  }
  void Normalize() { *this = normalized(); }
  bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Argument order sets the sign: Cross(right, up) is forward, Cross(up, right) is back.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return a + (b - a) * t;
  }
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float m = d.magnitude();
    // Returning the target itself ends the motion exactly, without overshoot. The zero test still
    // matters when maxDelta is negative, as it prevents 0 / 0.
    if (m <= maxDelta || m == 0.0f) return target;
    return current + d / m * maxDelta;
  }
  static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
    float sq = v.sqrMagnitude();
    // Comparing squares spares short vectors the root. (3, 4, 0) clamped to 2 has 25 > 4, so it
    // becomes (1.2, 1.6, 0).
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
  }
  static Vector3 Project(Vector3 v, Vector3 onNormal) {
    float sq = Dot(onNormal, onNormal);
    if (sq < 1e-15f) return zero();
    // Dividing by the squared length means onNormal need not be unit length: (2, 3, 0) on (0, 2,
    // 0) gives 6 / 4 = 1.5, hence (0, 3, 0).
    return onNormal * (Dot(v, onNormal) / sq);
  }
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    // With a near-zero normal the projection is zero and v comes back unchanged.
    return v - Project(v, planeNormal);
  }
  // Unsigned angle in degrees.
  static float Angle(Vector3 from, Vector3 to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    float d = Dot(from, to) / denom;
    // Rounding can push the cosine slightly past 1 for parallel vectors, and acos would then
    // return NaN.
    d = d < -1 ? -1 : (d > 1 ? 1 : d);
    return std::acos(d) * 57.29578f;
  }
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    float a = Angle(from, to);
    // The angle is negative when the cross product points against the axis: right to up is +90
    // about forward and -90 about back.
    return Dot(axis, Cross(from, to)) < 0.0f ? -a : a;
  }
  // As std::fmin and std::fmax (a NaN gives way to the other side; between equal values
  // the second wins), written out so they inline instead of calling the maths library.
  static Vector3 Min(Vector3 a, Vector3 b) {
    return {minOf(a.x, b.x), minOf(a.y, b.y), minOf(a.z, b.z)};
  }
  static Vector3 Max(Vector3 a, Vector3 b) {
    return {maxOf(a.x, b.x), maxOf(a.y, b.y), maxOf(a.z, b.z)};
  }

 private:
  // A NaN in a needs no test of its own: the comparison is then false and b is returned.
  static float minOf(float a, float b) { return (a < b || std::isnan(b)) ? a : b; }
  static float maxOf(float a, float b) { return (a > b || std::isnan(b)) ? a : b; }
};

constexpr Vector3 operator*(float s, Vector3 v) {
  return v * s;
}

}  // namespace engine
