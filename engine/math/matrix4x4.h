#pragma once
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

struct Vector4 {
  float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
};

// Column-major 4x4 matrix acting on column vectors (p' = M * p), laid out as OpenGL
// expects so it can be uploaded as is. Element (row, col) lives at m[col * 4 + row].
struct Matrix4x4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static constexpr Matrix4x4 identity() { return Matrix4x4{}; }
  static Matrix4x4 zero();
  static Matrix4x4 Translate(Vector3 t);
  static Matrix4x4 Rotate(Quaternion q);
  static Matrix4x4 Scale(Vector3 s);
  static Matrix4x4 TRS(Vector3 t, Quaternion q, Vector3 s);
  // Left-handed view space (camera looks along +z) to OpenGL clip space (z in -1..1).
  static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  // World-to-camera for a camera at position with rotation (scale ignored).
  static Matrix4x4 View(Vector3 position, Quaternion rotation);

  float& operator()(int row, int col) { return m[col * 4 + row]; }
  float operator()(int row, int col) const { return m[col * 4 + row]; }
  const float* data() const { return m; }

  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector4 operator*(Vector4 v) const;
  bool operator==(const Matrix4x4& o) const;

  // Full projective transform with the divide by w (w of 0 leaves the point undivided).
  Vector3 MultiplyPoint(Vector3 p) const;
  // Affine part only: fast path for model matrices.
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  Vector3 MultiplyVector(Vector3 v) const;

  Vector4 GetColumn(int i) const { return {m[i * 4], m[i * 4 + 1], m[i * 4 + 2], m[i * 4 + 3]}; }
  Vector4 GetRow(int i) const { return {m[i], m[4 + i], m[8 + i], m[12 + i]}; }
  void SetColumn(int i, Vector4 c);

  float determinant() const;
  Matrix4x4 transpose() const;
  // A singular matrix (zero scale, degenerate projection) has no inverse: returns
  // false and leaves out untouched, so callers never divide by zero.
  bool TryInverse(Matrix4x4& out) const;
  // The inverse, or the zero matrix when singular.
  Matrix4x4 inverse() const;
  bool isIdentity() const { return *this == identity(); }
};

}  // namespace engine
