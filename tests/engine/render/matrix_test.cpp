/*
 * Checks the matrix type mainly by what it does to points, set against the same result from
 * quaternions, plain arithmetic or its own inverse. The tests share only the tolerance helper and
 * build their inputs from constants, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/matrix4x4.h"

using namespace engine;

namespace {
void expectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Matrix4x4Test, RotationAgreesWithQuaternions) {
  const Quaternion qs[] = {Quaternion::Euler(30, 0, 0), Quaternion::Euler(0, 75, 0),
                           Quaternion::Euler(10, -40, 125), Quaternion::AngleAxis(200, {1, 2, 3})};
  for (Quaternion q : qs)
    for (Vector3 v : {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0.3f, -2, 5)})
      expectNear(Matrix4x4::Rotate(q).MultiplyVector(v), q * v);
}

TEST(Matrix4x4Test, TrsAppliesScaleThenRotationThenTranslation) {
  Quaternion q = Quaternion::Euler(0, 90, 0);
  Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, q, {2, 3, 4});
  Vector3 p(1, 1, 1);
  // Scaling first gives (2, 3, 4), and the quarter turn about y then swaps x and z up to sign.
  // Rotating first would leave 2 on x and 4 on z, so the unequal scales expose a wrong order.
  expectNear(m.MultiplyPoint3x4(p), Vector3(1, 2, 3) + q * Vector3(2, 3, 4));
  Matrix4x4 inv;
  ASSERT_TRUE(m.TryInverse(inv));
  expectNear(inv.MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
  EXPECT_TRUE((m * inv).isIdentity());
}

TEST(Matrix4x4Test, SingularMatricesHaveNoInverse) {
  Matrix4x4 zeroScale = Matrix4x4::TRS({5, 0, 0}, Quaternion::identity(), {0, 1, 1});
  // Filled with a recognisable value beforehand, so that a failed inversion that still wrote to
  // its output would show.
  Matrix4x4 out = Matrix4x4::Translate({7, 7, 7});
  EXPECT_FALSE(zeroScale.TryInverse(out));
  EXPECT_TRUE(out == Matrix4x4::Translate({7, 7, 7}));  // untouched
  EXPECT_TRUE(zeroScale.inverse() == Matrix4x4::zero());
  EXPECT_FLOAT_EQ(zeroScale.determinant(), 0.0f);
}

TEST(Matrix4x4Test, PerspectiveMapsNearAndFarToTheClipRange) {
  Matrix4x4 p = Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.5f, 100);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, 0.5f}).z, -1.0f, 1e-5f);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, 100}).z, 1.0f, 1e-4f);
  // A point on the upper edge of the view at distance 10.
  float top = 10 * std::tan(30 * 3.14159265f / 180);
  // Half of the 60 degree field is 30 degrees, so the edge lies at 10 * tan 30, about 5.77, and
  // must land on y = 1.
  EXPECT_NEAR(p.MultiplyPoint({0, top, 10}).y, 1.0f, 1e-4f);
  // Degenerate settings give a usable matrix rather than NaN.
  EXPECT_TRUE(Matrix4x4::Perspective(60, 0, 1, 1).isIdentity());
}

TEST(Matrix4x4Test, ViewMatrixPutsTheCameraAtTheOriginLookingAlongZ) {
  Vector3 pos(3, 4, -5);
  Quaternion rot = Quaternion::Euler(20, 30, 0);
  Matrix4x4 v = Matrix4x4::View(pos, rot);
  expectNear(v.MultiplyPoint3x4(pos), Vector3::zero());
  expectNear(v.MultiplyPoint3x4(pos + rot * Vector3(0, 0, 7)), Vector3(0, 0, 7));
}
