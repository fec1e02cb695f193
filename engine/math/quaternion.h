#pragma once
#include "engine/math/vector3.h"

namespace engine {

// Rotations. Left-handed, +Y up, degrees at the interface. Euler(x, y, z) rotates
// about z first, then x, then y.
struct Quaternion {
  float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

  static Quaternion AngleAxis(float degrees, Vector3 axis);
  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  static Quaternion Inverse(Quaternion q);
  static Quaternion Normalize(Quaternion q);
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
  static constexpr float Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static float Angle(Quaternion a, Quaternion b);

  // Each component in 0..360.
  Vector3 eulerAngles() const;
  Quaternion normalized() const { return Normalize(*this); }
  void ToAngleAxis(float& degrees, Vector3& axis) const;

  Quaternion operator*(Quaternion o) const;
  Vector3 operator*(Vector3 v) const;
  // Same rotation within float noise (q and -q are the same rotation).
  bool operator==(Quaternion o) const { return Dot(*this, o) > 0.999999f || Dot(*this, o) < -0.999999f; }
  bool operator!=(Quaternion o) const { return !(*this == o); }
};

}  // namespace engine
