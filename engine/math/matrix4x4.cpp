/*
 * Builds, combines, applies and inverts 4x4 transforms. Most builders start from the identity that
 * a default Matrix4x4 holds and write only the elements that differ. Products act on column
 * vectors, so in A * B the right-hand matrix is applied first. Both determinant and TryInverse
 * rest on the same adjugate helper, and inverse wraps TryInverse.
 */
#include "engine/math/matrix4x4.h"

#include <cmath>

namespace engine {

Matrix4x4 Matrix4x4::zero() {
  Matrix4x4 r;
  // A default Matrix4x4 is the identity, so its ones have to be cleared.
  for (float& v : r.m) v = 0.0f;
  return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
  Matrix4x4 r;
  r(0, 3) = t.x;
  r(1, 3) = t.y;
  r(2, 3) = t.z;
  return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
  // The formulas below hold only for a unit quaternion; any other length would distort the result.
  q = q.normalized();
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  Matrix4x4 r;
  // A 90 degree turn about y has y = w = 0.7071, so yy = wy = 0.5. That gives r(0, 0) = 0, r(0, 2)
  // = 1 and r(2, 0) = -1, which carries +z onto +x.
  r(0, 0) = 1 - 2 * (yy + zz);
  r(0, 1) = 2 * (xy - wz);
  r(0, 2) = 2 * (xz + wy);
  r(1, 0) = 2 * (xy + wz);
  r(1, 1) = 1 - 2 * (xx + zz);
  r(1, 2) = 2 * (yz - wx);
  r(2, 0) = 2 * (xz - wy);
  r(2, 1) = 2 * (yz + wx);
  r(2, 2) = 1 - 2 * (xx + yy);
  return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
  Matrix4x4 r;
  r(0, 0) = s.x;
  r(1, 1) = s.y;
  r(2, 2) = s.z;
  return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
  // Equals Translate(t) * Rotate(q) * Scale(s) without the two products. Scaling multiplies whole
  // columns, so a point is scaled along its own axes first, then rotated, then moved.
  Matrix4x4 r = Rotate(q);
  for (int row = 0; row < 3; ++row) {
    r(row, 0) *= s.x;
    r(row, 1) *= s.y;
    r(row, 2) *= s.z;
  }
  r(0, 3) = t.x;
  r(1, 3) = t.y;
  r(2, 3) = t.z;
  return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
  Matrix4x4 r = zero();
  // The cotangent of half the vertical angle: 90 degrees gives 1, and a narrower view gives more
  // and so magnifies.
  float f = 1.0f / std::tan(fovYDegrees * 0.5f * 3.14159265358979f / 180.0f);
  float depth = zFar - zNear;
  // The negated comparisons also reject NaN. A bad aspect, equal planes or an angle of 0 falls
  // back to the identity, so no infinities reach the caller.
  if (!(aspect > 0.0f) || !(std::fabs(depth) > 0.0f) || !std::isfinite(f)) return identity();
  r(0, 0) = f / aspect;
  r(1, 1) = f;
  // View z in [near, far] maps to -1..1 with w = z (camera looks along +z).
  r(2, 2) = (zFar + zNear) / depth;
  // With near 1 and far 3 the row is 2 and -3: z = 1 gives (2 - 3) / 1 = -1, and z = 3 gives (6 -
  // 3) / 3 = 1.
  r(2, 3) = -2.0f * zFar * zNear / depth;
  // Copies view z into w, so the later divide by w shrinks distant things.
  r(3, 2) = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
  Matrix4x4 r;
  float w = right - left, h = top - bottom, d = zFar - zNear;
  // A box with no extent on some axis can't be mapped, so the identity is returned in place of a
  // division by zero.
  if (w == 0.0f || h == 0.0f || d == 0.0f) return r;
  // Each axis is scaled to a length of 2 and then centred: for 0 to 800, x becomes x / 400 - 1, so
  // 0 lands on -1 and 800 on 1.
  r(0, 0) = 2.0f / w;
  r(1, 1) = 2.0f / h;
  r(2, 2) = 2.0f / d;
  r(0, 3) = -(right + left) / w;
  r(1, 3) = -(top + bottom) / h;
  r(2, 3) = -(zFar + zNear) / d;
  return r;
}

Matrix4x4 Matrix4x4::View(Vector3 position, Quaternion rotation) {
  // Inverse of a rigid transform: transpose the rotation, rotate the negated position.
  Matrix4x4 r = Rotate(Quaternion::Inverse(rotation.normalized()));
  // The offset must be turned by the inverse rotation before it is stored; with it, the camera's
  // own position maps to the origin.
  Vector3 t = r.MultiplyVector(-position);
  r(0, 3) = t.x;
  r(1, 3) = t.y;
  r(2, 3) = t.z;
  return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  // The product is built in a separate matrix because each element still needs the operands' old
  // values, which is what makes a = a * b work.
  Matrix4x4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0.0f;
      for (int k = 0; k < 4; ++k) s += (*this)(row, k) * o(k, c);
      r(row, c) = s;
    }
  return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
          m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
          m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
          m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

// The tolerance is absolute for each element, so large elements must match almost exactly.
// isIdentity relies on this comparison.
bool Matrix4x4::operator==(const Matrix4x4& o) const {
  for (int i = 0; i < 16; ++i)
    if (std::fabs(m[i] - o.m[i]) > 1e-6f) return false;
  return true;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  Vector4 r = (*this) * Vector4{p.x, p.y, p.z, 1.0f};
  if (r.w == 0.0f) return {r.x, r.y, r.z};
  return {r.x / r.w, r.y / r.w, r.z / r.w};
}

// Skips the bottom row and the divide, so it is right only when that row is 0, 0, 0, 1. Points
// going through a Perspective matrix need MultiplyPoint.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
          m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves out the translation column, so directions and offsets are turned and scaled but not
// moved.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

// There is no range check: i must be 0 to 3.
void Matrix4x4::SetColumn(int i, Vector4 c) {
  m[i * 4] = c.x;
  m[i * 4 + 1] = c.y;
  m[i * 4 + 2] = c.z;
  m[i * 4 + 3] = c.w;
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int c = 0; c < 4; ++c) r(row, c) = (*this)(c, row);
  return r;
}

namespace {
// Cofactor expansion; inv receives the adjugate, the return value is the determinant.
float adjugate(const float* a, float* inv) {
  // The arrays must not overlap, since a is read until the last line. The same formulas serve
  // row-major and column-major storage, because the inverse of a transpose is the transpose of the
  // inverse.
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
           a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
            a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
           a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Expands along a[0] to a[3], whose cofactors were stored in inv[0], inv[4], inv[8] and inv[12],
  // so this has to come last.
  return a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
}
}  // namespace

float Matrix4x4::determinant() const {
  float inv[16];
  return adjugate(m, inv);
}

bool Matrix4x4::TryInverse(Matrix4x4& out) const {
  float inv[16];
  float det = adjugate(m, inv);
  // The limit applies to the determinant, which falls with the cube of a uniform scale: a scale of
  // 1e-7 gives 1e-21 and inverts, while 1e-9 gives 1e-27 and counts as singular. NaN fails the
  // test too.
  if (!(std::fabs(det) > 1e-24f) || !std::isfinite(det)) return false;
  float s = 1.0f / det;
  Matrix4x4 r;
  for (int i = 0; i < 16; ++i) {
    r.m[i] = inv[i] * s;
    // Dividing by a tiny determinant can still overflow. Working in r means out is written only
    // once all the elements have passed.
    if (!std::isfinite(r.m[i])) return false;
  }
  out = r;
  return true;
}

Matrix4x4 Matrix4x4::inverse() const {
  // The zero matrix set here is what remains when TryInverse fails, so its result needs no check.
  Matrix4x4 r = zero();
  TryInverse(r);
  return r;
}

}  // namespace engine
