#include "engine/physics/heightfield_shape.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

using engine::physics_detail::HeightfieldShape;

namespace {

constexpr int resX = 40, resZ = 30;

// Rolling ground with steps, in cells of 2 × 1.25 and heights × 1.5.
std::unique_ptr<HeightfieldShape> RollingField() {
  auto heights = std::make_shared<std::vector<float>>(resX * resZ);
  for (int z = 0; z < resZ; ++z)
    for (int x = 0; x < resX; ++x)
      (*heights)[z * resX + x] =
          1.5f * std::sin(x * 0.4f) * std::cos(z * 0.3f) + 0.3f * ((x * z) % 3);
  auto shape = std::make_unique<HeightfieldShape>(heights, resX, resZ, -1.5f, 2.1f);
  shape->setLocalScaling(btVector3(2.0f, 1.5f, 1.25f));
  return shape;
}

}  // namespace

// The terrain's own ray test must find exactly what Bullet's finds through the same
// shape (hit or not, same fraction and normal to the bit): wheels stand on it.
TEST(HeightfieldShapeTest, RaysHitExactlyWhatBulletsRayTestHits) {
  auto field = RollingField();
  HeightfieldShape& shape = *field;
  btCollisionObject object;
  object.setCollisionShape(&shape);
  const btTransform pose(btQuaternion::getIdentity(), btVector3(3, -1, 7));
  object.setWorldTransform(pose);
  const btVector3 half(resX - 1.0f, 0.0f, (resZ - 1) * 1.25f / 2);

  auto lane = [](float v, float first, float cell) {
    return first + std::round((v - first) / cell) * cell;
  };
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  enum Kind { Wheel, OnLane, OnCorner, Long, Flat, Upward, Outside, Tiny, kKinds };
  int hits = 0;
  for (int i = 0; i < 20000; ++i) {
    const Kind kind = static_cast<Kind>(i % kKinds);
    btVector3 a = pose.getOrigin() + btVector3(u(rng) * half.x(), u(rng) * 3, u(rng) * half.z());
    btVector3 d(u(rng) * 0.05f, -0.5f, u(rng) * 0.05f);
    switch (kind) {
      case Wheel:
        break;
      case OnLane:
        a.setX(lane(a.x(), pose.getOrigin().x() - half.x(), 2.0f));
        d = {u(rng) * 0.3f, -0.5f, 0};
        break;
      case OnCorner:
        a.setX(lane(a.x(), pose.getOrigin().x() - half.x(), 2.0f));
        a.setZ(lane(a.z(), pose.getOrigin().z() - half.z(), 1.25f));
        d = {0, -0.5f, 0};
        break;
      case Long:
        d = {u(rng) * 30, u(rng) * 5, u(rng) * 30};
        break;
      case Flat:
        d = {u(rng) * 4, u(rng) * 0.01f, u(rng) * 4};
        break;
      case Upward:
        d = {u(rng) * 0.5f, 0.5f, u(rng) * 0.5f};
        break;
      case Outside:
        a += btVector3(half.x() * 2.5f, 0, 0);
        d = {-half.x() * 2, -1, 0};
        break;
      case Tiny:
        d *= 1e-4f;
        break;
      case kKinds:
        break;
    }
    btTransform from(btQuaternion::getIdentity(), a), to(btQuaternion::getIdentity(), a + d);
    btCollisionWorld::ClosestRayResultCallback theirs(a, a + d), ours(a, a + d);
    btCollisionWorld::rayTestSingle(from, to, &object, &shape, pose, theirs);
    shape.rayTest(from, to, &object, pose, ours);
    ASSERT_EQ(ours.hasHit(), theirs.hasHit()) << "ray " << i << " kind " << kind;
    if (!theirs.hasHit()) continue;
    ++hits;
    ASSERT_EQ(std::memcmp(&ours.m_closestHitFraction, &theirs.m_closestHitFraction, 4), 0)
        << "ray " << i << " kind " << kind;
    ASSERT_EQ(std::memcmp(&ours.m_hitNormalWorld, &theirs.m_hitNormalWorld, 12), 0)
        << "ray " << i << " kind " << kind;
  }
  EXPECT_GT(hits, 2500);
}

// The triangles under a box feed the contacts of every body part resting over the terrain:
// the shape's own walk must hand out Bullet's triangles, in Bullet's order, with Bullet's
// part and triangle indices, to the bit.
TEST(HeightfieldShapeTest, TrianglesUnderABoxAreExactlyBulletsInItsOrder) {
  auto field = RollingField();
  const HeightfieldShape& shape = *field;

  struct Record : btTriangleCallback {
    std::vector<uint32_t> out;  // vertex bits, then the part and triangle indices
    void processTriangle(btVector3* v, int part, int index) override {
      for (int i = 0; i < 3; ++i)
        for (int a = 0; a < 3; ++a) out.push_back(std::bit_cast<uint32_t>(v[i][a]));
      out.push_back(static_cast<uint32_t>(part));
      out.push_back(static_cast<uint32_t>(index));
    }
  };
  const btVector3 half(resX - 1.0f, 0.0f, (resZ - 1) * 1.25f / 2);
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  size_t triangles = 0;
  int empty = 0;
  for (int i = 0; i < 5000; ++i) {
    // Boxes of a body part's size and larger, inside, across and beyond the field; their
    // bottoms below, among and above the heights; some with corners on grid lanes.
    btVector3 centre(u(rng) * half.x() * 1.3f, u(rng) * 4.0f, u(rng) * half.z() * 1.3f);
    if (i % 4 == 0) centre.setX(std::round(centre.x()));
    btVector3 size(std::fabs(u(rng)) * (i % 7 == 0 ? 30.0f : 3.0f), std::fabs(u(rng)) * 2.0f,
                   std::fabs(u(rng)) * (i % 5 == 0 ? 20.0f : 3.0f));
    const btVector3 lo = centre - size * 0.5f, hi = centre + size * 0.5f;
    Record theirs, ours;
    shape.btHeightfieldTerrainShape::processAllTriangles(&theirs, lo, hi);
    shape.processAllTriangles(&ours, lo, hi);
    ASSERT_EQ(ours.out, theirs.out) << "box " << i;
    triangles += theirs.out.size() / 11;
    empty += theirs.out.empty() ? 1 : 0;
  }
  EXPECT_GT(triangles, 20000u);
  EXPECT_GT(empty, 500);
}
