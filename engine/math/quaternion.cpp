/*
 * Builds, blends and takes apart rotations held as quaternions. Directions and axes are normalised
 * before use, and degenerate ones lead to the identity instead of a division by zero. The blends
 * rest on the dot product, which for unit quaternions is the cosine of half the angle between the
 * two rotations. RotateTowards joins the two sides: it measures with Angle and steps with
 * SlerpUnclamped.
 */
#include "engine/math/quaternion.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

namespace {
float wrap360(float deg) {
  float r = Mathf::Repeat(deg, 360.0f);
  // A tiny negative angle can wrap to exactly 360, as 360 - 1e-9 rounds to 360 in a float; folding
  // that to 0 keeps the range half open.
  return r >= 360.0f ? 0.0f : r;
}

Quaternion fromBasis(Vector3 xa, Vector3 ya, Vector3 za) {
  // Columns of the rotation matrix are the rotated axes.
  float m00 = xa.x, m01 = ya.x, m02 = za.x;
  float m10 = xa.y, m11 = ya.y, m12 = za.y;
  float m20 = xa.z, m21 = ya.z, m22 = za.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch divides by four times the component it takes from the diagonal, and the tests
  // choose one that is well away from zero. A half turn about y has the diagonal -1, 1, -1: the
  // trace is -1, so the y branch runs with s = 4 and gives y = 1, w = 0.
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return Quaternion::Normalize(q);
}
}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 n = axis.normalized();
  if (n.sqrMagnitude() == 0.0f) return identity();
  float half = degrees * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

namespace {
// AngleAxis about the x (0), y (1) or z (2) axis: the same numbers to the bit, without
// normalising an axis that is already a unit one (exactly). +0 degrees gives the
// identity without the sine and cosine (most Euler calls leave two angles at zero).
template <int Axis>
Quaternion axisTurn(float degrees) {
  // -0 takes the long way, because its sine is -0 and the signs of the zeros would differ from the
  // identity's.
  if (degrees == 0.0f && !std::signbit(degrees)) return Quaternion::identity();
  float half = degrees * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(half);
  float n[3] = {0.0f, 0.0f, 0.0f};
  n[Axis] = 1.0f;
  return {n[0] * s, n[1] * s, n[2] * s, std::cos(half)};
}
}  // namespace

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
  return axisTurn<1>(ey) * axisTurn<0>(ex) * axisTurn<2>(ez);
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0.0f) return identity();
  Vector3 r = Vector3::Cross(up, f);
  // As f has unit length, this is the squared length of up times the squared sine of the angle
  // between them, so a zero up lands here too.
  if (r.sqrMagnitude() < 1e-12f) {
    // Looking straight along up: any right vector perpendicular to forward will do.
    r = Vector3::Cross(std::fabs(f.x) < 0.9f ? Vector3::right() : Vector3::forward(), f);
    r = Vector3::Cross(f, r);
  }
  r = r.normalized();
  Vector3 u = Vector3::Cross(f, r);
  return fromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.normalized(), b = to.normalized();
  float d = Vector3::Dot(a, b);
  if (d > 0.999999f) return identity();
  // For opposite directions both the cross product and 1 + d vanish, so a half turn about some
  // perpendicular axis is built instead. Crossing with right fails when a lies along x, and then
  // up serves.
  if (d < -0.999999f) {
    Vector3 axis = Vector3::Cross(Vector3::right(), a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  // The cross product has length sin θ and w is 1 + cos θ, which stand in the ratio of sin(θ/2) to
  // cos(θ/2), so normalising halves the angle. At 90 degrees, (0, 0, 1, 1) becomes a 45 degree
  // half angle.
  return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float d = Dot(a, b);
  // q and -q are the same rotation; negating b takes the shorter way round.
  if (d < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Close together, sin(theta) nears zero and the weights below would lose their precision, so a
  // straight blend stands in.
  if (d > 0.9995f) {
    return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t});
  }
  float theta = std::acos(Mathf::Clamp(d, -1.0f, 1.0f));
  float s = std::sin(theta);
  float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
  return Normalize(
      {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
  return Normalize(
      {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  float d = std::fabs(Dot(Normalize(a), Normalize(b)));
  // The cutoff reads angles under about 0.16 degrees as zero, and RotateTowards then lands on its
  // target.
  if (d > 0.999999f) return 0.0f;
  return std::acos(Mathf::Min(d, 1.0f)) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // With 90 degrees to go and a limit of 30, t is 1/3. A negative limit gives a negative t and
  // turns away from the target.
  return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegrees / angle));
}

Vector3 Quaternion::eulerAngles() const {
  Quaternion q = Normalize(*this);
  // Rotation matrix entries needed for the z-x-y decomposition.
  float m02 = 2.0f * (q.x * q.z + q.w * q.y);
  float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
  float m12 = 2.0f * (q.y * q.z - q.w * q.x);
  float m10 = 2.0f * (q.x * q.y + q.w * q.z);
  float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
  float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
  float m20 = 2.0f * (q.x * q.z - q.w * q.y);
  // Rounding can push the entry just past 1, where asin would return NaN.
  float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
  float ex, ey, ez;
  ex = std::asin(sx);
  if (std::fabs(sx) < 0.99999f) {
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // Within about 0.26 degrees of x = ±90, y and z turn about nearly the same axis and cannot be
    // told apart, so z is set to 0 and y takes the whole turn.
    ey = std::atan2(-m20, m00);
    ez = 0.0f;
  }
  return {wrap360(ex * Mathf::Rad2Deg), wrap360(ey * Mathf::Rad2Deg), wrap360(ez * Mathf::Rad2Deg)};
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
  Quaternion q = Normalize(*this);
  float s = std::sqrt(Mathf::Max(0.0f, 1.0f - q.w * q.w));
  degrees = 2.0f * std::acos(Mathf::Clamp(q.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  // s is the sine of the half angle; near zero the axis is undefined, so right stands in for it.
  axis = s < 1e-6f ? Vector3::right() : Vector3{q.x / s, q.y / s, q.z / s};
}

}  // namespace engine
