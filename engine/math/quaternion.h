#pragma once
#include <cmath>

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
  bool operator==(Quaternion o) const {
    return Dot(*this, o) > 0.999999f || Dot(*this, o) < -0.999999f;
  }
  bool operator!=(Quaternion o) const { return !(*this == o); }
};

// Inline: these run for every transform read and physics sync.
inline Quaternion Quaternion::Inverse(Quaternion q) {
  float n = Dot(q, q);
  if (n <= 0.0f) return identity();
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

inline Quaternion Quaternion::Normalize(Quaternion q) {
  float m = std::sqrt(Dot(q, q));
  if (m < 1e-12f || !std::isfinite(m)) return identity();
  return {q.x / m, q.y / m, q.z / m, q.w / m};
}

inline Quaternion Quaternion::operator*(Quaternion o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
          w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

inline Vector3 Quaternion::operator*(Vector3 v) const {
  // v' = v + 2w(q×v) + 2q×(q×v)
  Vector3 qv{x, y, z};
  Vector3 t = Vector3::Cross(qv, v) * 2.0f;
  return v + t * w + Vector3::Cross(qv, t);
}

}  // namespace engine
